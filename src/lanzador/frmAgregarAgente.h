#pragma once

#include <QDialog>

class ControlCuit;
class TextoValidado;

// Asks for a new agent's C.U.I.T. and razón social and adds it to the host's database (vexo.mdb),
// creating that database when the workstation has none yet.
class frmAgregarAgente : public QDialog {
    Q_OBJECT
public:
    explicit frmAgregarAgente(const QString& carpetaAnfitrion, QWidget* padre = nullptr);

    // Shows the dialog; answers the CUIT as stored for the agent added, empty when cancelled.
    static QString Ejecutar(const QString& carpetaAnfitrion, QWidget* padre = nullptr);

private:
    void aceptar();

    QString m_carpeta;
    QString m_agregado;
    ControlCuit* m_txtCuit;
    TextoValidado* m_txtRazonSocial;
};
