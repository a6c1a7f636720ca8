#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Sesion;

// Shown while the databases are closed and compacted at the end of a run. When the user closes
// the program and the last backup is more than a day old, it waits first and offers one.
class frmCerrando : public QDialog {
    Q_OBJECT
public:
    explicit frmCerrando(Sesion& sesion, QWidget* padre = nullptr);

    // Whether it may wait for the user (not when the system asked the program to end).
    void setEsperar(bool esperar) { m_esperar = esperar; }
    // A backup to restore in place of the compaction, once the databases are closed.
    void setRestaurar(const QString& archivo) { m_restaurar = archivo; }
    bool esperando() const;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void reject() override {}

private:
    void cerrar();
    void comenzar();
    void respaldarAhora();
    void mostrarUltimo();

    Sesion& m_sesion;
    QLabel* m_lblEspere;
    QLabel* m_lblUltimoRespaldo;
    QPushButton* m_cmdRespaldar;
    QPushButton* m_cmdCerrar;
    QString m_restaurar;
    bool m_esperar = false;
    bool m_hecho = false;
    bool m_pintada = false;
    int m_esperasPintura = 0;
};
