#include "frmCerrando.h"

#include "Cierre.h"
#include "db/Sesion.h"
#include "forms/Imagenes.h"
#include "forms/Mensajes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

frmCerrando::frmCerrando(Sesion& sesion, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_sesion(sesion) {
    setObjectName(QStringLiteral("frmCerrando"));
    setWindowTitle(QStringLiteral("Tolvanes"));
    auto* icono = new QLabel(this);
    icono->setPixmap(Imagenes::iconoAplicacion().pixmap(48, 48));
    auto* espere = new QLabel(QStringLiteral("Espere mientras se cierra el sistema..."), this);
    espere->setObjectName(QStringLiteral("lblEspere"));
    QFont f = espere->font();
    f.setBold(true);
    espere->setFont(f);
    auto* respaldo = new QLabel(QStringLiteral("Recuerde realizar diariamente un respaldo de la información."), this);
    respaldo->setObjectName(QStringLiteral("lblRespaldo"));
    auto* textos = new QVBoxLayout;
    textos->addWidget(espere);
    textos->addWidget(respaldo);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(18, 18, 18, 18);
    h->setSpacing(14);
    h->addWidget(icono, 0, Qt::AlignTop);
    h->addLayout(textos);
}

void frmCerrando::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_hecho) {
        m_hecho = true;
        QTimer::singleShot(0, this, &frmCerrando::cerrar);
    }
}

void frmCerrando::cerrar() {
    repaint();
    QCoreApplication::processEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Cierre::Resultado r = Cierre::ejecutar(m_sesion);
    QApplication::restoreOverrideCursor();
    if (!r.cerrado)
        Mensajes::MostrarError(r.errorCierre);
    if (!r.compactado)
        Mensajes::MostrarSimple(QStringLiteral("No se pudo compactar la base"));
    accept();
}
