#pragma once

#include <QObject>

class QSocketNotifier;

// The system asking the program to end (SIGTERM, SIGHUP, SIGINT) as a signal delivered on the
// event loop, where windows can be closed and the shutdown run. The handler itself only writes
// one byte into a socket pair: nothing else is safe inside it. One at a time.
class PedidoDeCierre : public QObject {
    Q_OBJECT
public:
    explicit PedidoDeCierre(QObject* padre = nullptr);
    ~PedidoDeCierre() override;

Q_SIGNALS:
    void pedido();

private:
    void leer();

    QSocketNotifier* m_aviso = nullptr;
};
