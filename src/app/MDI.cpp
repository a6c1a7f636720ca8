#include "MDI.h"

#include "AccionesRespaldo.h"
#include "CMsgIni.h"
#include "Calculadora.h"
#include "Inicio.h"
#include "PasosDelPeriodo.h"
#include "agent/frmDatosAI.h"
#include "common/Carpetas.h"
#include "common/Instalacion.h"
#include "common/Reloj.h"
#include "db/Sesion.h"
#include "declarations/frmCalendario.h"
#include "declarations/frmListaDDJJ.h"
#include "forms/Imagenes.h"
#include "forms/Mensajes.h"
#include "frmAcercaDe.h"
#include "frmAyuda.h"
#include "frmCerrando.h"
#include "frmInicioMensaje.h"
#include "operators/frmPadronOperadores.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QSessionManager>
#include <QStandardPaths>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

MDI::MDI(Sesion& sesion, QWidget* padre) : QMainWindow(padre), m_sesion(sesion) {
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(tituloBase());
    setWindowIcon(Imagenes::iconoAplicacion());
    m_area = new QMdiArea(this);
    m_area->setObjectName(QStringLiteral("areaMDI"));
    m_area->setBackground(Imagenes::colorPrincipal());
    m_area->viewport()->setMouseTracking(true);
    m_area->viewport()->installEventFilter(this);
    // F1 opens the help at the topic of whatever has the focus, in every window of the program.
    qApp->installEventFilter(this);
    setCentralWidget(m_area);
    statusBar()->setObjectName(QStringLiteral("sbEstado"));
    crearMenus();
    resize(1024, 720);
    connect(qApp, &QGuiApplication::commitDataRequest, this, &MDI::alTerminarSesion, Qt::DirectConnection);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &MDI::alSalirDelPrograma);
}

MDI::~MDI() = default;

void MDI::crearMenus() {
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("mnuArchivo"));
    m_mnuBienvenida = archivo->addAction(QStringLiteral("Pantalla de &bienvenida"));
    m_mnuBienvenida->setObjectName(QStringLiteral("mnuBienvenida"));
    m_mnuBienvenida->setCheckable(true);
    connect(m_mnuBienvenida, &QAction::triggered, this, &MDI::alternarBienvenida);
    archivo->addSeparator();
    QAction* respaldar = archivo->addAction(QStringLiteral("&Respaldar datos…"));
    respaldar->setObjectName(QStringLiteral("mnuRespaldar"));
    connect(respaldar, &QAction::triggered, this, &MDI::respaldarDatos);
    QAction* restaurar = archivo->addAction(QStringLiteral("Res&taurar respaldo…"));
    restaurar->setObjectName(QStringLiteral("mnuRestaurar"));
    connect(restaurar, &QAction::triggered, this, &MDI::restaurarRespaldo);
    archivo->addSeparator();
    QAction* salir = archivo->addAction(QStringLiteral("&Salir"));
    salir->setObjectName(QStringLiteral("mnuSalir"));
    salir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(salir, &QAction::triggered, this, [this] {
        m_salirPedido = true;
        close();
        m_salirPedido = false;
    });

    QMenu* ver = menuBar()->addMenu(QStringLiteral("&Ver"));
    ver->setObjectName(QStringLiteral("mnuVer"));
    QAction* calendario = ver->addAction(QStringLiteral("Calendario de &presentaciones"));
    calendario->setObjectName(QStringLiteral("mnuCalendario"));
    connect(calendario, &QAction::triggered, this, [this] { abrirCalendario(Reloj::hoy().year()); });
    QAction* calculadora = ver->addAction(QStringLiteral("Calcula&dora"));
    calculadora->setObjectName(QStringLiteral("mnuCalculadora"));
    connect(calculadora, &QAction::triggered, this, &MDI::abrirCalculadora);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("Ay&uda"));
    ayuda->setObjectName(QStringLiteral("mnuAyuda"));
    QAction* contenido = ayuda->addAction(QStringLiteral("&Contenido"));
    contenido->setObjectName(QStringLiteral("mnuContenido"));
    connect(contenido, &QAction::triggered, this, [this] {
        const int guardado = m_temaAyuda;
        m_temaAyuda = 0;
        mostrarAyuda(0);
        m_temaAyuda = guardado;
    });
    QAction* acerca = ayuda->addAction(QStringLiteral("Acerca &de..."));
    acerca->setObjectName(QStringLiteral("mnuAcercaDe"));
    connect(acerca, &QAction::triggered, this, &MDI::mostrarAcercaDe);
}

void MDI::graboIcono() {
    windowIcon().pixmap(32, 32).save(Carpetas::enPrograma(QStringLiteral("Tolvanes.ico")), "ICO");
}

bool MDI::cargar(const QString& lineaComando) {
    QString sinCarpeta;
    if (!Instalacion::completarCarpeta(&sinCarpeta)) {
        Mensajes::MostrarError(sinCarpeta);
        return false;
    }
    graboIcono();
    m_instancia = std::make_unique<QLockFile>(Carpetas::enPrograma(QStringLiteral("Tolvanes.lck")));
    m_instancia->setStaleLockTime(0);
    if (!m_instancia->tryLock(0)) {
        // Only a lock held by someone else means another copy; a folder that cannot be written
        // cannot take the lock at all.
        if (m_instancia->error() == QLockFile::LockFailedError)
            Mensajes::MostrarSimple(QStringLiteral("La aplicación ya está abierta."));
        else
            Mensajes::MostrarError(Inicio::mensajeCarpetaSinEscritura());
        return false;
    }

    Inicio inicio(m_sesion);
    frmAcercaDe splash(this);
    splash.setComienzo(true);
    splash.prepararInicio(&inicio, lineaComando);
    connect(&splash, &frmAcercaDe::contribuyenteCargado, this,
            [this] { setWindowTitle(tituloBase() + QStringLiteral(" - ") + m_sesion.razonSocialAgente); });
    splash.exec();
    if (splash.inicioFallido())
        return false;

    try {
        CMsgIni msg(m_sesion.referencia);
        // Nobody is waited for when the system has already asked the program to end.
        if (msg.Activo() && !m_cierrePedido) {
            frmInicioMensaje bienvenida(m_sesion.referencia, this);
            connect(&bienvenida, &frmInicioMensaje::ayudaPedida, this, [this] { mostrarAyuda(0); });
            bienvenida.exec();
        }
        QCoreApplication::processEvents();
        m_mnuBienvenida->setChecked(
            m_sesion.referencia
                .BuscarValor(QStringLiteral("msgConfig"), QStringLiteral("Activo"), QStringLiteral("1"), false)
                .toBool());
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }

    m_datosAI = new frmDatosAI(m_sesion, new frmPadronOperadores(m_sesion));
    if (m_datosAI->cargaFallida()) {
        // Its message is already shown; without the agent screen there is no work to do.
        delete m_datosAI;
        m_datosAI = nullptr;
        return false;
    }
    connect(m_datosAI, &frmDatosAI::declaracionesPedidas, this,
            [this] { frmListaDDJJ::Ejecutar(m_sesion, m_datosAI); });
    connect(m_datosAI, &frmDatosAI::pasoPedido, this, [this](ListaDeControl::Paso paso, const ClaveDDJJ& dj) {
        PasosDelPeriodo::abrir(m_sesion, paso, dj, m_datosAI);
    });
    connect(m_datosAI, &frmDatosAI::calendarioPedido, this, &MDI::abrirCalendario);
    QMdiSubWindow* sub = m_area->addSubWindow(m_datosAI, Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    sub->setObjectName(QStringLiteral("subDatosAI"));
    // The agent screen stays open behind every other one: it takes the whole area and grows with it.
    sub->showMaximized();
    m_cargado = true;
    if (m_cierrePedido)
        QTimer::singleShot(0, this, &MDI::cerrarCuandoLibre);
    return true;
}

void MDI::alternarBienvenida() {
    const bool activo = m_mnuBienvenida->isChecked();
    try {
        m_sesion.referencia.GrabarValor(QStringLiteral("msgConfig"), QStringLiteral("Activo"), QStringLiteral("1"),
                                        activo);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

void MDI::respaldarDatos() { AccionesRespaldo::respaldar(m_sesion, this); }

void MDI::restaurarRespaldo() {
    m_restaurar = AccionesRespaldo::elegirParaRestaurar(m_sesion, this);
    if (m_restaurar.isEmpty())
        return;
    // The program's own hold on the databases goes with its closing, and the restore takes its place.
    close();
    if (!m_cerrado)
        m_restaurar.clear();
}

QStringList MDI::calculadoras() {
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),         QStringLiteral("galculator"),
            QStringLiteral("mate-calc"),        QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

void MDI::abrirCalculadora() {
    if (Calculadora::abrirDelEscritorio())
        return;
    for (const QString& programa : calculadoras()) {
        const QString ruta = QStandardPaths::findExecutable(programa);
        if (!ruta.isEmpty() && QProcess::startDetached(ruta, {}))
            return;
    }
    Mensajes::MostrarError(QStringLiteral("La calculadora de Windows no está disponible."));
}

void MDI::abrirCalendario(int anio) {
    // Before the agent screen there is nobody to show it for.
    if (!m_datosAI)
        return;
    frmCalendario::Ejecutar(m_sesion, anio, m_datosAI->datosCompletos(), m_datosAI);
}

void MDI::mostrarAyuda(int tema) {
    // Over the window in use, so that a modal screen does not hide it.
    QWidget* padre = QApplication::activeWindow() ? QApplication::activeWindow() : this;
    auto* ayuda = new frmAyuda(padre);
    ayuda->setAttribute(Qt::WA_DeleteOnClose);
    ayuda->mostrarTema(tema);
    ayuda->open();
}

int MDI::temaDe(const QWidget* control) const {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        const int tema = w->property("HelpContextID").toInt();
        if (tema > 0)
            return tema;
    }
    return m_temaAyuda;
}

void MDI::mostrarAcercaDe() {
    frmAcercaDe acerca(this);
    acerca.setComienzo(false);
    acerca.exec();
}

bool MDI::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_area->viewport() && evento->type() == QEvent::MouseMove)
        Mensajes::MostrarEstado(this, QString());
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F1 &&
        objeto->isWidgetType() && !qobject_cast<frmAyuda*>(static_cast<QWidget*>(objeto)->window())) {
        mostrarAyuda(temaDe(static_cast<QWidget*>(objeto)));
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void MDI::pedirCierre() {
    if (m_cerrado)
        return;
    m_cierrePedido = true;
    const bool cerradas = cerrarVentanasModales();
    // During the start-up the splash stays: the window closes once it has loaded.
    if (!m_cargado)
        return;
    if (!cerradas) {
        m_cierrePedido = false;
        return;
    }
    cerrarCuandoLibre();
}

bool MDI::cerrarVentanasModales() {
    QPointer<QWidget> anterior;
    while (QWidget* modal = QApplication::activeModalWidget()) {
        if (modal == anterior)
            return false;
        anterior = modal;
        modal->close();
    }
    return true;
}

void MDI::cerrarCuandoLibre() {
    if (!m_cierrePedido || m_cerrado || !m_cargado)
        return;
    // The closed screens return to their callers first, which may still use the databases;
    // the shutdown runs from the program's own loop once they all have.
    if (QApplication::activeModalWidget() || QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(20, this, &MDI::cerrarCuandoLibre);
        return;
    }
    close();
    if (!m_cerrado)
        m_cierrePedido = false;
}

void MDI::alTerminarSesion(QSessionManager& gestor) {
    if (!m_cargado || m_cerrado)
        return;
    // The question about unsaved typing may be asked while the session waits.
    const bool preguntar = gestor.allowsInteraction();
    pedirCierre();
    if (preguntar)
        gestor.release();
    if (!m_cierrePedido && !m_cerrado)
        gestor.cancel();
}

void MDI::alSalirDelPrograma() {
    // An ending that did not come through this window still closes and compacts the databases;
    // it cannot be refused any more, so nothing is asked.
    if (!m_cargado || m_cerrado)
        return;
    m_sinPreguntar = true;
    close();
}

void MDI::closeEvent(QCloseEvent* e) {
    // Nothing typed is dropped by closing the program: the agent screen asks first.
    if (m_cargado && !m_cerrado && !m_sinPreguntar && m_datosAI && !m_datosAI->puedeCerrar()) {
        e->ignore();
        return;
    }
    if (m_cargado && !m_cerrado) {
        m_cerrado = true;
        frmCerrando cerrando(m_sesion, this);
        // Only the user closing the program (its menu, the window's own button) is waited for; an
        // ending asked by the system or by the program's loop never is.
        cerrando.setEsperar(!m_sinPreguntar && !m_cierrePedido && (m_salirPedido || e->spontaneous()));
        cerrando.setRestaurar(m_restaurar);
        cerrando.exec();
    }
    e->accept();
}
