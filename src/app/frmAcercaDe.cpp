/*
 * One frameless dialog serves as start-up splash and as About box, and m_comienzo decides which
 * label shows and whether input can close it. For the splash, prepararInicio has to come before
 * showing: the first show queues ejecutarInicio, which runs the steps in order and shows their
 * messages. A step that asks to end rejects the dialog; otherwise a one-second timer accepts it.
 * In the About box no step runs, and a key or mouse press closes it.
 */
#include "frmAcercaDe.h"

#include "Inicio.h"
#include "forms/CursorEspera.h"
#include "forms/Imagenes.h"
#include "forms/Mensajes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QLabel* etiqueta(QWidget* padre, const char* nombre, const QString& texto, int puntos, bool negrita = false) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    QFont f = l->font();
    f.setPointSize(puntos);
    f.setBold(negrita);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}
} // namespace

frmAcercaDe::frmAcercaDe(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcercaDe"));
    setWindowTitle(QStringLiteral("Tolvanes"));
    setFixedSize(520, 300);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Imagenes::colorPrincipal());
    pal.setColor(QPalette::WindowText, Qt::white);
    // Colours by palette, not by style sheet: a style sheet reaches the message boxes shown over
    // the splash and paints their text white on grey. The labels take the white from here.
    setPalette(pal);

    auto* lateral = new QLabel(this);
    lateral->setObjectName(QStringLiteral("imgLateral"));
    // 296 is the window's 300 less the 2-pixel layout margin above and below, which leaves the
    // border drawn in paintEvent uncovered.
    lateral->setPixmap(Imagenes::imagenLateral(QSize(130, 296)));
    lateral->setFixedSize(130, 296);

    auto* textos = new QVBoxLayout;
    textos->setContentsMargins(18, 18, 18, 14);
    textos->setSpacing(6);
    textos->addWidget(etiqueta(this, "lblTitulo", QStringLiteral("TOLVANES"), 24, true));
    textos->addWidget(etiqueta(
        this, "lblTitulo2", QStringLiteral("Agentes de Información - Sistema de Declaración de Tolvanes"), 11, true));
    textos->addWidget(etiqueta(this, "lblProvincia", QStringLiteral("Provincia de Valdeluna"), 10));
    textos->addSpacing(8);
    textos->addWidget(etiqueta(this, "lblVersion", QStringLiteral("Versión 1.0"), 10));
    textos->addWidget(etiqueta(this, "lblRelease", QStringLiteral("Release %1").arg(TOLVANES_REVISION), 10));
    textos->addStretch();
    m_lblInicializando = etiqueta(this, "lblInicializando", QString(), 10);
    m_lblDerechos = etiqueta(this, "lblDerechos", QStringLiteral("Derechos reservados"), 9);
    textos->addWidget(m_lblInicializando);
    textos->addWidget(m_lblDerechos);

    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(2, 2, 2, 2);
    fila->setSpacing(0);
    fila->addWidget(lateral);
    fila->addLayout(textos, 1);

    // Keeps the finished splash on the screen for one more second; ejecutarInicio starts it after
    // the last step.
    m_timer = new QTimer(this);
    m_timer->setInterval(1000);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { done(QDialog::Accepted); });
    setComienzo(true);
}

void frmAcercaDe::setComienzo(bool comienzo) {
    m_comienzo = comienzo;
    m_lblInicializando->setVisible(comienzo);
    m_lblDerechos->setVisible(!comienzo);
}

void frmAcercaDe::prepararInicio(Inicio* inicio, const QString& lineaComando) {
    m_inicio = inicio;
    m_lineaComando = lineaComando;
}

void frmAcercaDe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (const QScreen* pantalla = screen()) {
        const QRect area = pantalla->availableGeometry();
        // Centred in the area free of panels: with 1920 by 1040 available from 0,0, the 520 by 300
        // window goes to 700,370.
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
    // m_ejecutado keeps a later show from running the steps again. The zero timer lets showEvent
    // return first, so the steps start from the event loop.
    if (m_comienzo && m_inicio && !m_ejecutado) {
        m_ejecutado = true;
        QTimer::singleShot(0, this, &frmAcercaDe::ejecutarInicio);
    }
}

void frmAcercaDe::ejecutarInicio() {
    const auto pasos = m_inicio->pasos(m_lineaComando);
    for (size_t i = 0; i < pasos.size(); ++i) {
        Inicio::Resultado r;
        {
            // The block limits the wait cursor to the step itself, so it is gone before any
            // message box opens.
            CursorEspera espera;
            m_lblInicializando->setText(pasos[i].leyenda);
            // The step holds the event loop while it works, so its caption has to be painted
            // before it starts.
            m_lblInicializando->repaint();
            QCoreApplication::processEvents();
            r = pasos[i].ejecutar();
        }
        // Messages come before the terminar check, so a step that ends the start-up still gets to
        // say why.
        for (const Inicio::Mensaje& m : r.mensajes) {
            if (m.clase == Inicio::Clase::Error)
                Mensajes::MostrarError(m.texto);
            else if (m.clase == Inicio::Clase::Aviso)
                Mensajes::MostrarAviso(m.texto);
            else
                Mensajes::MostrarSimple(m.texto);
        }
        if (r.terminar) {
            m_fallido = true;
            // done is called directly because reject does nothing while m_comienzo is true and
            // would leave the splash open.
            done(QDialog::Rejected);
            return;
        }
        // Counting from 0, this is the third step that pasos returns: inserting or reordering
        // steps there ties the signal to a different one. It is emitted after that step's
        // messages, and not at all if the step ended the start-up.
        if (i == 2) {
            CursorEspera espera;
            Q_EMIT contribuyenteCargado();
        }
    }
    m_lblInicializando->setText(QStringLiteral("Cargando aplicación..."));
    m_timer->start();
}

void frmAcercaDe::paintEvent(QPaintEvent* e) {
    QDialog::paintEvent(e);
    QPainter pintor(this);
    pintor.setPen(QPen(QColor(0x3a, 0x46, 0x66), 2));
    // A 2-pixel pen is centred on its path, so drawing 1 pixel inside the edge keeps the whole
    // stroke within the window.
    pintor.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void frmAcercaDe::keyPressEvent(QKeyEvent* e) {
    if (m_comienzo) {
        e->accept();
        return;
    }
    done(QDialog::Accepted);
}

void frmAcercaDe::mousePressEvent(QMouseEvent* e) {
    if (m_comienzo) {
        e->accept();
        return;
    }
    done(QDialog::Accepted);
}

void frmAcercaDe::reject() {
    // Escape and the window manager's close do not interrupt the start-up.
    if (!m_comienzo)
        QDialog::reject();
}
