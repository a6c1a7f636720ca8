/*
 * Runs the end of the program behind a small window. On showing, it starts closing at once or, if
 * waiting is allowed, no restore is set and the last backup is overdue, offers a backup first.
 * Both routes meet in comenzar, which queues cerrar; that waits for the window to be painted, then
 * restores the chosen backup or runs Cierre, and accepts. Since showEvent reads the options,
 * setEsperar and setRestaurar have to be called before the dialog is shown.
 */
#include "frmCerrando.h"

#include "AccionesRespaldo.h"
#include "Cierre.h"
#include "db/Respaldo.h"
#include "db/Sesion.h"
#include "forms/CursorEspera.h"
#include "forms/Imagenes.h"
#include "forms/Mensajes.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
QString textoEspere() { return QStringLiteral("Espere mientras se cierra el sistema..."); }
} // namespace

// These window flags ask for a title without a close button, and the empty reject ignores Escape,
// so the dialog ends through the accept calls in cerrar.
frmCerrando::frmCerrando(Sesion& sesion, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint), m_sesion(sesion) {
    setObjectName(QStringLiteral("frmCerrando"));
    setWindowTitle(QStringLiteral("Tolvanes"));
    auto* icono = new QLabel(this);
    icono->setPixmap(Imagenes::iconoAplicacion().pixmap(48, 48));
    m_lblEspere = new QLabel(textoEspere(), this);
    m_lblEspere->setObjectName(QStringLiteral("lblEspere"));
    QFont f = m_lblEspere->font();
    f.setBold(true);
    m_lblEspere->setFont(f);
    auto* respaldo = new QLabel(QStringLiteral("Recuerde realizar diariamente un respaldo de la información."), this);
    respaldo->setObjectName(QStringLiteral("lblRespaldo"));
    m_lblUltimoRespaldo = new QLabel(this);
    m_lblUltimoRespaldo->setObjectName(QStringLiteral("lblUltimoRespaldo"));
    m_cmdRespaldar = new QPushButton(QStringLiteral("Respaldar ahora"), this);
    m_cmdRespaldar->setObjectName(QStringLiteral("cmdRespaldar"));
    m_cmdCerrar = new QPushButton(QStringLiteral("Cerrar sin respaldar"), this);
    m_cmdCerrar->setObjectName(QStringLiteral("cmdCerrar"));
    m_cmdRespaldar->setDefault(true);
    connect(m_cmdRespaldar, &QPushButton::clicked, this, &frmCerrando::respaldarAhora);
    connect(m_cmdCerrar, &QPushButton::clicked, this, &frmCerrando::comenzar);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(m_cmdRespaldar);
    botones->addWidget(m_cmdCerrar);
    auto* textos = new QVBoxLayout;
    textos->addWidget(m_lblEspere);
    textos->addWidget(respaldo);
    textos->addWidget(m_lblUltimoRespaldo);
    textos->addLayout(botones);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(18, 18, 18, 18);
    h->setSpacing(14);
    h->addWidget(icono, 0, Qt::AlignTop);
    h->addLayout(textos);
    mostrarUltimo();
    m_cmdRespaldar->hide();
    m_cmdCerrar->hide();
}

void frmCerrando::mostrarUltimo() {
    const QDateTime ultimo = Respaldo::ultimo();
    m_lblUltimoRespaldo->setText(AccionesRespaldo::textoUltimo(ultimo));
    // The colour is set on both outcomes, so a label that was red returns to the dialog's normal
    // text colour once a new backup is made.
    QPalette p = m_lblUltimoRespaldo->palette();
    p.setColor(QPalette::WindowText,
               Respaldo::vencido(ultimo) ? QColor(150, 0, 0) : palette().color(QPalette::WindowText));
    m_lblUltimoRespaldo->setPalette(p);
}

// The button is visible just while the choice is on offer, so its visibility serves as the state.
bool frmCerrando::esperando() const { return m_cmdCerrar->isVisible(); }

void frmCerrando::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Once closing has begun, another show must neither offer the choice again nor start over.
    if (m_hecho)
        return;
    if (m_esperar && m_restaurar.isEmpty() && Respaldo::vencido(Respaldo::ultimo())) {
        // Nothing is being closed yet: the user is asked first.
        m_lblEspere->setText(QStringLiteral("El sistema se cerrará."));
        m_cmdRespaldar->show();
        m_cmdCerrar->show();
        m_cmdRespaldar->setFocus();
        return;
    }
    comenzar();
}

void frmCerrando::respaldarAhora() {
    const bool hecho = AccionesRespaldo::respaldar(m_sesion, this);
    mostrarUltimo();
    // After a failure the user chooses again: another folder, or closing without it.
    if (hecho)
        comenzar();
}

void frmCerrando::comenzar() {
    // Reached from showEvent, from either button and after a backup; m_hecho lets the first call
    // through, so cerrar is not queued twice.
    if (m_hecho)
        return;
    m_hecho = true;
    m_cmdRespaldar->hide();
    m_cmdCerrar->hide();
    m_lblEspere->setText(textoEspere());
    QTimer::singleShot(0, this, &frmCerrando::cerrar);
}

void frmCerrando::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    m_pintada = true;
}

void frmCerrando::cerrar() {
    // The work holds the loop until it ends: it starts once the window is on the screen with its
    // text (the window manager may take a while to show it), or after a second without it.
    if (!m_pintada && windowHandle() && windowHandle()->isExposed())
        repaint();
    // The counter rises only while nothing has been painted. Fifty retries 20 ms apart make up the
    // second; the next call counts 51 and goes on without the paint.
    if (!m_pintada && ++m_esperasPintura <= 50) {
        QTimer::singleShot(20, this, &frmCerrando::cerrar);
        return;
    }
    // Needed even when m_pintada is already true: that paint may have shown the backup offer, and
    // the text has changed since.
    repaint();
    QCoreApplication::processEvents();
    // A restored backup replaces the files: there is nothing of the current ones left to compact.
    if (!m_restaurar.isEmpty() && AccionesRespaldo::restaurar(m_sesion, m_restaurar)) {
        accept();
        return;
    }
    // Reached with no backup to restore, or when restoring returned false: the ordinary closing
    // then still takes place.
    Cierre::Resultado r;
    {
        CursorEspera espera;
        r = Cierre::ejecutar(m_sesion);
    }
    if (!r.cerrado)
        Mensajes::MostrarError(r.errorCierre);
    if (!r.compactado)
        Mensajes::MostrarSimple(QStringLiteral("No se pudo compactar la base"));
    // Accepted after a failed close or compaction too: the user is told, but the shutdown is not
    // held back.
    accept();
}
