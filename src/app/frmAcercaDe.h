#pragma once

#include <QDialog>

class QLabel;
class QTimer;
class Inicio;

// The splash that runs the start-up (comienzo true) and the About box (comienzo false).
class frmAcercaDe : public QDialog {
    Q_OBJECT
public:
    explicit frmAcercaDe(QWidget* padre = nullptr);

    bool comienzo() const { return m_comienzo; }
    void setComienzo(bool comienzo);
    // Start-up mode: the steps run when the window is shown.
    void prepararInicio(Inicio* inicio, const QString& lineaComando);
    bool inicioFallido() const { return m_fallido; }

Q_SIGNALS:
    void contribuyenteCargado();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void reject() override;

private:
    void ejecutarInicio();

    bool m_comienzo = true;
    bool m_fallido = false;
    bool m_ejecutado = false;
    Inicio* m_inicio = nullptr;
    QString m_lineaComando;
    QLabel* m_lblInicializando;
    QLabel* m_lblDerechos;
    QTimer* m_timer;
};
