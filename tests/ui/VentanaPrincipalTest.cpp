#include "agent/frmDatosAI.h"
#include "apoyo/Entorno.h"
#include "apoyo/Montaje.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "app/MDI.h"
#include "app/frmAcercaDe.h"
#include "app/frmAyuda.h"
#include "app/frmCerrando.h"
#include "app/frmInicioMensaje.h"
#include "common/Carpetas.h"
#include "forms/Accion.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Answers modal windows that a test does not drive itself: whenever one with the given name
// is on screen, the button named is clicked.
class Respondedor {
public:
    Respondedor(QString ventana, QString boton) : m_ventana(std::move(ventana)), m_boton(std::move(boton)) {}
    QStringList vistas;

private:
    QString m_ventana, m_boton;
    CadaVezQueSeAbra<QWidget> m_modales{[this](QWidget* modal) {
                                            if (modal->objectName() != m_ventana)
                                                return;
                                            vistas << modal->objectName();
                                            if (auto* b = modal->findChild<QPushButton*>(m_boton))
                                                b->click();
                                        },
                                        true};
};

// What the user saw of a real message box: who it stood over, its text and how far apart the
// lightest and the darkest grey of its text area are (text the colour of its background reads 0).
struct CajaVista {
    QString sobre;
    QString texto;
    int contraste = 0;
};

// Answers the program's real message boxes, keeping a picture's worth of each one.
class LectorDeCajas {
public:
    LectorDeCajas() { Mensajes::instalar(nullptr); }
    ~LectorDeCajas() { Mensajes::instalar(nullptr); }
    std::vector<CajaVista> vistas;

private:
    CadaVezQueSeAbra<QMessageBox> m_cajas{[this](QMessageBox* caja) {
        const auto* etiqueta = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        CajaVista vista;
        vista.sobre = caja->parentWidget() ? caja->parentWidget()->objectName() : QString();
        vista.texto = etiqueta ? etiqueta->text() : QString();
        if (etiqueta) {
            const QImage imagen = caja->grab(etiqueta->geometry()).toImage();
            int claro = 0, oscuro = 255;
            for (int y = 0; y < imagen.height(); ++y)
                for (int x = 0; x < imagen.width(); ++x) {
                    const int gris = qGray(imagen.pixel(x, y));
                    claro = qMax(claro, gris);
                    oscuro = qMin(oscuro, gris);
                }
            vista.contraste = claro - oscuro;
        }
        vistas.push_back(vista);
        caja->buttons().first()->click();
    }};
};

// Whether a database carries the mark the shutdown leaves after compacting it.
bool cierreMarcado(const Entorno& entorno, const char* base) {
    ConexionBD db;
    if (db.Abrir(entorno.ruta(QString::fromUtf8(base)), QStringLiteral("korb"),
                 {.exclusivo = true, .soloLectura = true}) != 0)
        return false;
    const bool marcado = db.CierreMarcado();
    db.Cerrar();
    return marcado;
}

// Puts the agent screen in the middle of a change, so that closing has something to ask about.
void modificarAgente(MDI& mdi) {
    auto* agente = mdi.findChild<frmDatosAI*>();
    ASSERT_NE(agente, nullptr);
    agente->ejecutar(Accion::Modificar);
    ASSERT_TRUE(agente->editando());
}

} // namespace

TEST(VentanaPrincipal, InicioCompletoConBienvenidaYCierreConCompactacion) {
    Entorno entorno;
    MensajesDePrueba mensajes;
    Sesion sesion;
    Respondedor bienvenida(QStringLiteral("frmInicioMensaje"), QStringLiteral("cmdSalir"));
    {
        MDI mdi(sesion);
        ASSERT_TRUE(mdi.cargar(Entorno::kCuit)) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(bienvenida.vistas.size(), 1);
        EXPECT_EQ(mdi.windowTitle(), MDI::tituloBase() + QStringLiteral(" - MERCADO CONCENTRADOR DE VALDELUNA S.A."));
        EXPECT_TRUE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.ico"))));
        EXPECT_TRUE(control<QAction>(&mdi, QStringLiteral("mnuBienvenida"))->isChecked());
        ASSERT_EQ(mdi.area()->subWindowList().size(), 1);
        EXPECT_EQ(mdi.area()->subWindowList().first()->windowTitle(),
                  QStringLiteral("Datos generales C.U.I.T. 30-71234567-1"));

        mdi.resize(1100, 780);
        mdi.show();
        QTest::qWait(50);
        capturar(&mdi, QStringLiteral("ventana_principal"));

        // Leaving the welcome screen on: unchecking the menu item writes it off.
        control<QAction>(&mdi, QStringLiteral("mnuBienvenida"))->trigger();
        EXPECT_FALSE(sesion.referencia
                         .BuscarValor(QStringLiteral("MsgConfig"), QStringLiteral("Activo"), QStringLiteral("1"), true)
                         .toBool());
        mdi.close();
    }
    EXPECT_FALSE(sesion.declaraciones.Abierta());
    ConexionBD db;
    ASSERT_EQ(db.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"),
                       {.exclusivo = true, .soloLectura = true}),
              0);
    EXPECT_TRUE(db.CierreMarcado());
    db.Cerrar();
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();

    // The next start shows no welcome screen and leaves the item unchecked.
    Sesion segunda;
    MDI otra(segunda);
    ASSERT_TRUE(otra.cargar(Entorno::kCuit));
    EXPECT_EQ(bienvenida.vistas.size(), 1);
    EXPECT_FALSE(control<QAction>(&otra, QStringLiteral("mnuBienvenida"))->isChecked());
    segunda.cerrarTodo();
}

TEST(VentanaPrincipal, SegundaInstancia) {
    Entorno entorno;
    MensajesDePrueba mensajes;
    QLockFile primera(entorno.ruta(QStringLiteral("Tolvanes.lck")));
    ASSERT_TRUE(primera.tryLock(0));
    Sesion sesion;
    MDI mdi(sesion);
    EXPECT_FALSE(mdi.cargar(Entorno::kCuit));
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("La aplicación ya está abierta.")});
    EXPECT_EQ(mensajes.grabador().registros.front().tipo, Mensajes::Tipo::Simple);
}

// A program folder that cannot be written is not another copy of the program: the user is told
// what stops the start.
TEST(VentanaPrincipal, UnaCarpetaDeSoloLecturaNoEsOtraCopiaAbierta) {
    Entorno entorno;
    const Montaje soloLectura = Montaje::soloLectura(entorno.programa());
    if (!soloLectura.listo())
        GTEST_SKIP() << Montaje::razonSinMontaje();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    EXPECT_FALSE(mdi.cargar(Entorno::kCuit));
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().first().startsWith(QStringLiteral("No se puede escribir en la carpeta del sistema")))
        << mensajes.textos().first().toStdString();
}

TEST(VentanaPrincipal, UnaFallaDeInicioTerminaSinCierre) {
    Entorno entorno;
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    EXPECT_FALSE(mdi.cargar(QStringLiteral("20-12345678-6")));
    EXPECT_EQ(mensajes.textos(),
              QStringList{QStringLiteral("Imposible localizar los datos del contribuyente 20-12345678-6")});
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb"))));
}

// The boxes of a failed start-up stand over the splash: they must keep the normal colours.
namespace {
struct CasoCaja {
    const char* prueba;
    QString lineaComando;
    QString mensaje;
};
const CasoCaja kCajas[] = {
    {"contribuyente desconocido", QStringLiteral("20-12345678-6"),
     QStringLiteral("Imposible localizar los datos del contribuyente 20-12345678-6")},
    {"sin línea de comando", QString(),
     QStringLiteral("El ingreso al sistema se debe realizar por medio del módulo K.O.Rb.\n"
                    "En este equipo, empiece por «Tolvanes» en el menú de aplicaciones (tolvanes-lanzador): "
                    "allí elige el agente o agrega uno nuevo.")},
};
class CajaDeInicioFallido : public ::testing::TestWithParam<CasoCaja> {};
} // namespace

TEST_P(CajaDeInicioFallido, SeLeeSobreLaPresentacion) {
    const CasoCaja& c = GetParam();
    Entorno entorno;
    LectorDeCajas cajas;
    Sesion sesion;
    MDI mdi(sesion);
    EXPECT_FALSE(mdi.cargar(c.lineaComando));
    ASSERT_EQ(cajas.vistas.size(), 1u);
    EXPECT_EQ(cajas.vistas[0].texto, c.mensaje);
    EXPECT_EQ(cajas.vistas[0].sobre, QStringLiteral("frmAcercaDe"));
    EXPECT_GT(cajas.vistas[0].contraste, 128) << "the text must stand out from its background";
}

INSTANTIATE_TEST_SUITE_P(Casos, CajaDeInicioFallido, ::testing::ValuesIn(kCajas), NombrePorDescripcion());

// The agent screen is where every run begins: when its data cannot be read the program ends as a
// failed start-up does, after the message, without a half-loaded screen and without the shutdown.
TEST(VentanaPrincipal, UnaPantallaDelAgenteQueNoCargaTerminaSinCierre) {
    Entorno entorno;
    entorno.apagarBienvenida();
    {
        Sesion anterior;
        entorno.iniciar(anterior);
        anterior.declaraciones.EjecutarSQL(QStringLiteral("DROP TABLE DatosFirmante"));
        anterior.declaraciones.MarcarCierre(true);
        anterior.cerrarTodo();
    }
    MensajesDePrueba mensajes;
    Sesion sesion;
    {
        MDI mdi(sesion);
        EXPECT_FALSE(mdi.cargar(Entorno::kCuit));
        ASSERT_EQ(mensajes.textos().size(), 1) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mensajes.textos().first().startsWith(QStringLiteral(
            "El motor de base de datos no puede encontrar la tabla o consulta de entrada 'DatosFirmante'")))
            << mensajes.textos().first().toStdString();
        EXPECT_TRUE(mdi.area()->subWindowList().isEmpty());
        EXPECT_EQ(mdi.findChild<frmDatosAI*>(), nullptr);
        mdi.close();
    }
    sesion.cerrarTodo();
    ConexionBD db;
    ASSERT_EQ(db.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"),
                       {.exclusivo = true, .soloLectura = true}),
              0);
    EXPECT_FALSE(db.CierreMarcado()) << "the shutdown must not run";
    db.Cerrar();
    EXPECT_EQ(mensajes.textos().size(), 1);
}

TEST(VentanaPrincipal, CalculadoraAusente) {
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    // Nor a desktop entry of one.
    const QByteArray camino = qgetenv("PATH"), inicio = qgetenv("XDG_DATA_HOME"), sistema = qgetenv("XDG_DATA_DIRS");
    const QTemporaryDir sinEntradas;
    qputenv("PATH", "/sin/programas");
    qputenv("XDG_DATA_HOME", QFile::encodeName(sinEntradas.path()));
    qputenv("XDG_DATA_DIRS", QFile::encodeName(sinEntradas.path()));
    control<QAction>(&mdi, QStringLiteral("mnuCalculadora"))->trigger();
    qputenv("PATH", camino);
    qputenv("XDG_DATA_HOME", inicio);
    qputenv("XDG_DATA_DIRS", sistema);
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("La calculadora de Windows no está disponible.")});
    sesion.cerrarTodo();
}

TEST(AcercaDe, ModosDeLaVentana) {
    Entorno entorno;
    frmAcercaDe inicio;
    inicio.setComienzo(true);
    control<QLabel>(&inicio, QStringLiteral("lblInicializando"))->setText(QStringLiteral("Vinculando tablas..."));
    inicio.show();
    QTest::mouseClick(&inicio, Qt::LeftButton);
    QTest::keyClick(&inicio, Qt::Key_Escape);
    EXPECT_TRUE(inicio.isVisible()); // while starting, clicks and keys do not close it
    EXPECT_FALSE(control<QLabel>(&inicio, QStringLiteral("lblDerechos"))->isVisible());
    capturar(&inicio, QStringLiteral("inicio"));
    inicio.hide();

    frmAcercaDe acerca;
    acerca.setComienzo(false);
    acerca.show();
    EXPECT_TRUE(control<QLabel>(&acerca, QStringLiteral("lblDerechos"))->isVisible());
    EXPECT_FALSE(control<QLabel>(&acerca, QStringLiteral("lblInicializando"))->isVisible());
    EXPECT_EQ(control<QLabel>(&acerca, QStringLiteral("lblRelease"))->text().left(8), QStringLiteral("Release "));
    EXPECT_EQ(control<QLabel>(&acerca, QStringLiteral("lblTitulo"))->palette().color(QPalette::WindowText),
              QColor(Qt::white));
    capturar(&acerca, QStringLiteral("acerca_de"));
    QTest::keyClick(&acerca, Qt::Key_A);
    EXPECT_FALSE(acerca.isVisible());
    acerca.show();
    QTest::mouseClick(&acerca, Qt::LeftButton, {}, QPoint(300, 150));
    EXPECT_FALSE(acerca.isVisible());
}

TEST(Bienvenida, NoMostrarMasYCapturas) {
    Entorno entorno;
    MensajesDePrueba mensajes;
    Sesion sesion;
    entorno.iniciar(sesion);
    {
        frmInicioMensaje bienvenida(sesion.referencia);
        bienvenida.show();
        EXPECT_FALSE(control<QLabel>(&bienvenida, QStringLiteral("lblMensaje"))->text().isEmpty());
        capturar(&bienvenida, QStringLiteral("bienvenida"));
        control<QCheckBox>(&bienvenida, QStringLiteral("chkNoMostrar"))->setChecked(true);
        control<QPushButton>(&bienvenida, QStringLiteral("cmdSalir"))->click();
        EXPECT_FALSE(bienvenida.isVisible());
    }
    EXPECT_FALSE(
        sesion.referencia.BuscarValor(QStringLiteral("MsgConfig"), QStringLiteral("Activo"), QStringLiteral("1"), true)
            .toBool());
    frmCerrando cerrando(sesion);
    cerrando.adjustSize();
    capturar(&cerrando, QStringLiteral("cerrando"));
    sesion.cerrarTodo();
}

// A window manager may show the closing window a while after it is opened: nothing is closed before
// the window has been painted with its text, so it is never left blank while the work runs.
TEST(Cierre, LaVentanaDeCierreSePintaAntesDeCerrarLasBases) {
    Entorno entorno;
    MensajesDePrueba mensajes;
    Sesion sesion;
    entorno.iniciar(sesion);
    frmCerrando cerrando(sesion);
    // Paints are held back at first, as when the window is not on the screen yet.
    class Retener : public QObject {
    public:
        explicit Retener(Sesion& s) : m_sesion(s) {}
        bool eventFilter(QObject*, QEvent* evento) override {
            if (evento->type() != QEvent::Paint)
                return false;
            if (retener)
                return true;
            if (!pintada) {
                pintada = true;
                basesAbiertasAlPintar = m_sesion.declaraciones.Abierta();
            }
            return false;
        }
        bool retener = true;
        bool pintada = false;
        bool basesAbiertasAlPintar = false;

    private:
        Sesion& m_sesion;
    } retener(sesion);
    cerrando.installEventFilter(&retener);
    QTimer::singleShot(150, &cerrando, [&] {
        retener.retener = false;
        cerrando.update();
    });
    cerrando.exec();
    EXPECT_TRUE(retener.pintada);
    EXPECT_TRUE(retener.basesAbiertasAlPintar) << "the databases were closed behind a blank window";
    EXPECT_FALSE(sesion.declaraciones.Abierta()) << "and then they were closed";
}

// However the welcome screen is left, a ticked box is stored and an unticked one changes nothing.
TEST(Bienvenida, CadaSalidaGuardaLaEleccionDelUsuario) {
    struct Caso {
        const char* nombre;
        bool marcada;
        std::function<void(frmInicioMensaje&)> salir;
    } casos[] = {
        {"botón de salida con la casilla marcada", true,
         [](frmInicioMensaje& f) { control<QPushButton>(&f, QStringLiteral("cmdSalir"))->click(); }},
        {"Escape con la casilla marcada", true, [](frmInicioMensaje& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"cierre de la ventana con la casilla marcada", true, [](frmInicioMensaje& f) { f.close(); }},
        {"Escape sin marcar la casilla", false, [](frmInicioMensaje& f) { QTest::keyClick(&f, Qt::Key_Escape); }},
        {"cierre de la ventana sin marcar la casilla", false, [](frmInicioMensaje& f) { f.close(); }},
    };
    Entorno entorno;
    MensajesDePrueba mensajes;
    Sesion sesion;
    entorno.iniciar(sesion);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        sesion.referencia.EjecutarSQL(QStringLiteral("UPDATE MsgConfig SET Activo = 1"));
        {
            frmInicioMensaje bienvenida(sesion.referencia);
            bienvenida.show();
            control<QCheckBox>(&bienvenida, QStringLiteral("chkNoMostrar"))->setChecked(c.marcada);
            c.salir(bienvenida);
            EXPECT_FALSE(bienvenida.isVisible());
        }
        EXPECT_EQ(sesion.referencia
                      .BuscarValor(QStringLiteral("MsgConfig"), QStringLiteral("Activo"), QStringLiteral("1"), true)
                      .toBool(),
                  !c.marcada);
    }
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    sesion.cerrarTodo();
}

TEST(VentanaPrincipal, F1AbreLaAyudaDelControlConElFoco) {
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();
    QWidget pantalla;
    pantalla.setProperty("HelpContextID", 14);
    auto* hijo = new QPushButton(QStringLiteral("x"), &pantalla);
    auto* propio = new QPushButton(QStringLiteral("y"), &pantalla);
    propio->setProperty("HelpContextID", 51);
    EXPECT_EQ(mdi.temaDe(hijo), 14);
    EXPECT_EQ(mdi.temaDe(propio), 51);
    EXPECT_EQ(mdi.temaDe(nullptr), 0);

    pantalla.show();
    QApplication::setActiveWindow(&pantalla);
    propio->setFocus();
    QTest::keyClick(propio, Qt::Key_F1);
    frmAyuda* ayuda = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* a = qobject_cast<frmAyuda*>(w); a && a->isVisible())
            ayuda = a;
    ASSERT_NE(ayuda, nullptr);
    EXPECT_EQ(ayuda->tema(), 51);
    ayuda->close();
    sesion.cerrarTodo();
}

// A request to end from the system (a signal, the session ending) closes the program as its
// user would, shutdown included.
TEST(CierrePedido, UnSigtermTerminaElProgramaConElCierreCompleto) {
    Entorno entorno;
    QProcess programa;
    // Its instance lock is taken once it listens for the signal: from then on a SIGTERM is its own.
    ASSERT_TRUE(entorno.arrancarPrograma(programa)) << programa.readAllStandardError().toStdString();
    ::kill(pid_t(programa.processId()), SIGTERM);
    ASSERT_TRUE(programa.waitForFinished(120000));
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    EXPECT_TRUE(cierreMarcado(entorno, "Tolvanes.mdb")) << "the shutdown did not run";
    EXPECT_TRUE(cierreMarcado(entorno, "Sistema.mdb"));
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanescomp.mdb"))));
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("SistemaComp.mdb"))));
}

// A screen open over the main window is closed first and returns to whoever opened it with the
// databases still open; the shutdown runs after, from the program's own loop.
TEST(CierrePedido, LasPantallasAbiertasSeCierranAntesQueLasBases) {
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();
    bool volvio = false;
    bool basesAbiertasAlVolver = false;
    QEventLoop principal; // stands for the program's loop
    QTimer::singleShot(0, &mdi, [&] {
        QDialog pantalla(&mdi);
        pantalla.setObjectName(QStringLiteral("pantallaAbierta"));
        QTimer::singleShot(0, &mdi, &MDI::pedirCierre);
        pantalla.exec();
        volvio = true;
        basesAbiertasAlVolver = sesion.declaraciones.Abierta();
    });
    QTimer vigia;
    int vueltas = 0;
    // Bounded, so that a request that never closes fails the test instead of hanging it.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        if ((mdi.cerrado() && !QApplication::activeModalWidget()) || ++vueltas > 6000)
            principal.quit();
    });
    vigia.start(20);
    principal.exec();
    EXPECT_TRUE(volvio);
    EXPECT_TRUE(basesAbiertasAlVolver);
    EXPECT_TRUE(mdi.cerrado());
    EXPECT_FALSE(mdi.isVisible());
    EXPECT_FALSE(sesion.declaraciones.Abierta());
    EXPECT_TRUE(cierreMarcado(entorno, "Tolvanes.mdb"));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
}

// Halfway through a change the request asks like any closing; "Cancelar" keeps the program working.
TEST(CierrePedido, ConDatosAMedioModificarPreguntaYCancelarSigueTrabajando) {
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();
    modificarAgente(mdi);
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::Cancelar};
    mdi.pedirCierre();
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().first().contains(QStringLiteral("¿Desea guardarlos antes de salir?")));
    EXPECT_FALSE(mdi.cerrado());
    EXPECT_TRUE(mdi.isVisible());
    EXPECT_TRUE(sesion.declaraciones.Abierta());

    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::No};
    mdi.pedirCierre();
    EXPECT_TRUE(mdi.cerrado());
    EXPECT_FALSE(mdi.isVisible());
    EXPECT_TRUE(cierreMarcado(entorno, "Tolvanes.mdb"));
}

// However the program's loop is left, the shutdown has run by the time it returns.
namespace {
struct CasoSalida {
    const char* prueba;
    std::function<void()> salir;
    bool modificando;
};
const CasoSalida kSalidas[] = {
    {"quit con la ventana quieta", [] { QCoreApplication::quit(); }, false},
    {"exit con la ventana quieta", [] { QCoreApplication::exit(0); }, false},
    // Nothing can be refused any more: the change is dropped without a question.
    {"exit con datos a medio modificar", [] { QCoreApplication::exit(0); }, true},
};
class SalidaDelPrograma : public ::testing::TestWithParam<CasoSalida> {};
} // namespace

TEST_P(SalidaDelPrograma, SinCerrarLaVentanaCierraIgual) {
    const CasoSalida& c = GetParam();
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();
    if (c.modificando)
        modificarAgente(mdi);
    QTimer::singleShot(0, c.salir);
    QApplication::exec();
    EXPECT_TRUE(mdi.cerrado());
    EXPECT_TRUE(cierreMarcado(entorno, "Tolvanes.mdb"));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, SalidaDelPrograma, ::testing::ValuesIn(kSalidas), NombrePorDescripcion());
