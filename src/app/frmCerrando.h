#pragma once

#include <QDialog>

class Sesion;

// Shown while the databases are closed and compacted at the end of a run.
class frmCerrando : public QDialog {
    Q_OBJECT
public:
    explicit frmCerrando(Sesion& sesion, QWidget* padre = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override {}

private:
    void cerrar();

    Sesion& m_sesion;
    bool m_hecho = false;
};
