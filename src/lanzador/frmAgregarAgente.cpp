/*
 * Dialog that takes the data of one new agent and hands it to Anfitrion::agregarAgente, which
 * decides whether it is accepted. A refusal is shown and the dialog stays open; a success stores
 * the C.U.I.T. in m_agregado and closes it. Ejecutar answers from that member, so cancelling gives
 * an empty text.
 */
#include "frmAgregarAgente.h"

#include "app/Anfitrion.h"
#include "db/Bases.h"
#include "forms/ControlCuit.h"
#include "forms/Mensajes.h"
#include "forms/TextoValidado.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAgregarAgente::frmAgregarAgente(const QString& carpetaAnfitrion, QWidget* padre)
    : QDialog(padre), m_carpeta(carpetaAnfitrion) {
    setObjectName(QStringLiteral("frmAgregarAgente"));
    setWindowTitle(QStringLiteral("Agregar agente"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_txtCuit = new ControlCuit;
    // The object names and the length limit come from Anfitrion, where the adding is done, so this
    // form holds no copy of them that could drift apart.
    m_txtCuit->setObjectName(Anfitrion::kControlCuit);
    m_txtCuit->setAccessibleName(QStringLiteral("C.U.I.T. del agente"));
    m_txtCuit->setFixedWidth(130);
    m_txtRazonSocial = new TextoValidado;
    m_txtRazonSocial->setObjectName(Anfitrion::kControlRazonSocial);
    m_txtRazonSocial->setAccessibleName(QStringLiteral("Razón social del agente"));
    m_txtRazonSocial->setMaxlength(Anfitrion::kLargoRazonSocial);
    m_txtRazonSocial->setFiltroTecla(true);
    m_txtRazonSocial->setMinimumWidth(380);

    auto* campos = new QFormLayout;
    auto* lblCuit = new QLabel(QStringLiteral("&C.U.I.T.:"));
    lblCuit->setBuddy(m_txtCuit);
    auto* lblRazonSocial = new QLabel(QStringLiteral("&Razón social:"));
    lblRazonSocial->setBuddy(m_txtRazonSocial);
    campos->addRow(lblCuit, m_txtCuit);
    campos->addRow(lblRazonSocial, m_txtRazonSocial);

    // Where the agent goes: the host's database of this workstation.
    auto* destino = new QLabel(QStringLiteral("Se agregará a la base de datos del anfitrión (%1).")
                                   .arg(QDir::toNativeSeparators(QDir(m_carpeta).filePath(Bases::kAnfitrion))));
    destino->setObjectName(QStringLiteral("lblDestino"));
    destino->setWordWrap(true);
    destino->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* botones = new QDialogButtonBox;
    QPushButton* aceptar = botones->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(QStringLiteral("cmdAceptar"));
    // Enter presses Aceptar, also while the focus is in one of the text fields.
    aceptar->setDefault(true);
    QPushButton* cancelar = botones->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("cmdCancelar"));
    connect(aceptar, &QPushButton::clicked, this, &frmAgregarAgente::aceptar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* capa = new QVBoxLayout(this);
    capa->addLayout(campos);
    capa->addWidget(destino);
    capa->addWidget(botones);
    m_txtCuit->setFocus();
}

void frmAgregarAgente::aceptar() {
    Anfitrion::Contribuyente agregado;
    // The texts go as typed, with no check here; agregado receives the agent's data for the
    // success case.
    const Rechazo rechazo = Anfitrion::agregarAgente(m_carpeta, m_txtCuit->text(), m_txtRazonSocial->text(), &agregado);
    if (!rechazo.valido()) {
        Mensajes::MostrarRechazo(this, rechazo);
        // Leaving without accept() keeps what was typed, so the user can correct it and try again.
        return;
    }
    // Taken from the answer and not from the text field: the launcher compares this value with the
    // C.U.I.T. it reads back from the database to select the new row. It must be set before
    // accept() ends the dialog.
    m_agregado = agregado.cuit;
    accept();
}

QString frmAgregarAgente::Ejecutar(const QString& carpetaAnfitrion, QWidget* padre) {
    frmAgregarAgente dialogo(carpetaAnfitrion, padre);
    // The result of exec() is not needed, because m_agregado stays empty unless aceptar got
    // through.
    dialogo.exec();
    return dialogo.m_agregado;
}
