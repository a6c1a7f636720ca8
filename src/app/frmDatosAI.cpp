/*
 * Fills a plain panel with the agent's name and numbers. The session is read once, in the
 * constructor, so its fields have to be loaded before the widget is built, and later changes to
 * them do not show.
 */
#include "frmDatosAI.h"

#include "Sesion.h"

#include <QLabel>
#include <QVBoxLayout>

frmDatosAI::frmDatosAI(Sesion& sesion, QWidget* padre) : QWidget(padre), m_sesion(sesion) {
    setObjectName(QStringLiteral("frmDatosAI"));
    setWindowTitle(QStringLiteral("Datos generales C.U.I.T. ") + sesion.lineaComando);
    auto* nombre = new QLabel(sesion.razonSocialAgente, this);
    nombre->setObjectName(QStringLiteral("lblRazonSocial"));
    QFont f = nombre->font();
    f.setPointSize(14);
    f.setBold(true);
    nombre->setFont(f);
    auto* nota = new QLabel(QStringLiteral("Agente de información C.U.I.T. %1 — contribuyente N° %2")
                                .arg(sesion.lineaComando)
                                .arg(sesion.nroContribuyente),
                            this);
    nota->setObjectName(QStringLiteral("lblContribuyente"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(24, 24, 24, 24);
    v->addWidget(nombre);
    v->addWidget(nota);
    // Takes up the spare height, so both labels stay together at the top.
    v->addStretch();
    resize(720, 460);
}
