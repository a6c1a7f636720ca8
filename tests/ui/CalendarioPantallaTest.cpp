// The agent screen's checklist of the period due and the filing calendar: what they show, what
// each of their buttons opens through the main window, and that they read again what changed.
#include "agent/frmDatosAI.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/MesesPresentados.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "app/MDI.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"
#include "declarations/frmCalendario.h"
#include "declarations/frmListaDDJJ.h"
#include "operators/frmPadronOperadores.h"
#include "output/Generacion.h"
#include "output/frmRevision.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace DeclaracionDatos;
using namespace MesesPresentados;
using ListaDeControl::Paso;

namespace {

// The demo agent (Entorno::kCuitDigitos, spelled out: the tables below are built before it).
const QString kCuit = QStringLiteral("30712345671");
// Five days before January's deadline of 15/02/2024. The remaining days and the times of reviews
// and generations expected below are worked out from this moment.
const QDateTime kHoy(QDate(2024, 2, 10), QTime(10, 0));

// An original always carries rectification number 0; the rectifications in these tests count from
// 1.
ClaveDDJJ original(int anio, int periodo) { return {kCuit, TipoDDJJ::Original, 0, anio, periodo}; }

// Whatever modal window opens is noted and closed, so that a button can be followed to where it leads.
class VentanasAbiertas {
public:
    // Object names in the order the windows opened. The list keeps growing while this object
    // lives, so a test that opens two windows finds both.
    QStringList nombres;
    // Set only by the declaration list and the review. Other windows leave it as it was, so it
    // stays empty when neither has opened.
    std::optional<ClaveDDJJ> declaracion;
    // Stays 0 until a calendar opens, which callers use to know whether there is a year to check.
    int anio = 0;
    // Runs after the window has been noted and plays the part of the user working in it. It may be
    // changed or emptied between openings.
    std::function<void(QWidget*)> alAbrirse;

private:
    // Declared last because its callback uses the members above through this: they exist before it
    // starts watching and are still there when it stops.
    CadaVezQueSeAbra<QWidget> m_modales{[this](QWidget* modal) {
        nombres << modal->objectName();
        if (auto* lista = dynamic_cast<frmListaDDJJ*>(modal))
            declaracion = lista->declaracion();
        if (auto* revision = dynamic_cast<frmRevision*>(modal))
            declaracion = revision->declaracion();
        if (auto* calendario = dynamic_cast<frmCalendario*>(modal))
            anio = calendario->anio();
        if (alAbrirse)
            alAbrirse(modal);
    }};
};

// The demo agent, whose data are complete, with February to December 2023 filed: January 2024 is
// due, and today is 10/02/2024.
class Periodo : public ::testing::Test {
protected:
    // The clock is fixed before the session starts and the data are loaded, so nothing here takes
    // its date from the machine. With filings up to December 2023, January 2024 becomes the month
    // due.
    void SetUp() override {
        Reloj::fijar(kHoy);
        entorno.apagarBienvenida();
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        hastaDiciembre2023(db());
    }
    void TearDown() override {
        sesion.cerrarTodo();
        // The clock is shared by the whole program, so a date left in it would carry over into the
        // tests that run next.
        Reloj::fijar({});
    }
    ConexionBD& db() { return sesion.declaraciones; }
    // January with its detail, generated into the agent's folder.
    void eneroGenerado() {
        // The detail has to be loaded before generating, since the generation works from what the
        // session holds for January.
        cargar(sesion, QStringLiteral("completa"), enero2024());
        const Generacion::Resultado r =
            Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), Generacion::carpetaPorDefecto(kCuit));
        // ASSERT leaves only this helper, not the test that called it, so a test that cannot go on
        // without the generation asks HasFatalFailure() afterwards.
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    }
    // Collects one label per step in step order: "lblPaso" reads lblPaso_0, lblPaso_1 and so on up
    // to kPasos - 1. A position in the result is therefore the step's number.
    QStringList textos(QWidget* f, const char* prefijo) {
        QStringList t;
        for (int i = 0; i < ListaDeControl::kPasos; ++i)
            t << control<QLabel>(f, QStringLiteral("%1_%2").arg(QLatin1String(prefijo)).arg(i))->text();
        return t;
    }
    // One flag per step in the same order, so a whole row of buttons can be compared at once.
    QList<bool> habilitados(QWidget* f) {
        QList<bool> h;
        for (int i = 0; i < ListaDeControl::kPasos; ++i)
            h << control<QAbstractButton>(f, QStringLiteral("cmdPaso_%1").arg(i))->isEnabled();
        return h;
    }
    // The main window started on this installation, with its agent screen.
    frmDatosAI* arrancar(MDI& mdi) {
        // The window opens the installation through a session of its own, so the fixture's is
        // closed first. After this call a test has to reach the data through the window's session.
        sesion.cerrarTodo();
        // A null result means the installation did not load or has no agent screen; callers must
        // check it before using it.
        if (!mdi.cargar(Entorno::kCuit))
            return nullptr;
        mdi.resize(1100, 780);
        mdi.show();
        mdi.activateWindow();
        // Keyboard and focus checks need an active window, which the window system grants in its
        // own time, so this waits up to two seconds.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&mdi, 2000));
        procesarEventos();
        return mdi.findChild<frmDatosAI*>();
    }

    // Declared before the session, so the installation is still there when the session is
    // destroyed.
    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
};

} // namespace

TEST_F(Periodo, LaListaDiceElPeriodoSuPlazoYDondeEstaCadaPaso) {
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(1000, 680);
    f.show();
    procesarEventos();
    // isHidden() asks whether the group itself was hidden, whatever the state of its parents,
    // which isVisible() would mix in.
    ASSERT_FALSE(control<QGroupBox>(&f, QStringLiteral("fmeLiquidacion"))->isHidden())
        << "the agent's data are complete";
    EXPECT_EQ(control<QLabel>(&f, QStringLiteral("lblPeriodo"))->text(),
              QStringLiteral("Período a presentar: enero de 2024"));
    EXPECT_EQ(control<QLabel>(&f, QStringLiteral("lblPlazo"))->text(),
              QStringLiteral("Vence el 15/02/2024: faltan 5 días"));
    QStringList titulos;
    for (int i = 0; i < ListaDeControl::kPasos; ++i)
        titulos << control<QAbstractButton>(&f, QStringLiteral("cmdPaso_%1").arg(i))->text();
    EXPECT_EQ(titulos,
              (QStringList{"Agente", "Declaración", "Operadores", "Detalle", "Revisión", "Generación", "Respaldo"}));
    // Without a declaration only the agent, the declaration and the backup can be opened; the four
    // steps between them work on a declaration.
    EXPECT_EQ(habilitados(&f), (QList<bool>{true, true, false, false, false, false, true}))
        << "what waits for the declaration cannot be opened; the backup of earlier generations can be made";
    EXPECT_EQ(textos(&f, "lblPaso").at(1), QStringLiteral("Falta crear la declaración original"));
    EXPECT_TRUE(control<QLabel>(&f, QStringLiteral("lblArchivo"))->isHidden());
    mostrarYCapturar(&f, QStringLiteral("lista_de_control_sin_declaracion"));

    // Everything done but the review and the backup.
    eneroGenerado();
    // Remembers a review with 1 error and 0 warnings at the fixed time, which is the text step 4
    // shows below.
    CambiosDDJJ::recordarRevision(db(), enero2024(), 1, 0);
    // The data changed behind the open screen, so it has to be told to read them again.
    f.refrescarListaDeControl();
    EXPECT_EQ(habilitados(&f), QList<bool>(ListaDeControl::kPasos, true));
    // While the agent's data are being changed nothing else is opened.
    f.ejecutar(Accion::Modificar);
    EXPECT_EQ(habilitados(&f), QList<bool>(ListaDeControl::kPasos, false));
    EXPECT_FALSE(control<QAbstractButton>(&f, QStringLiteral("cmdCalendario"))->isEnabled());
    f.ejecutar(Accion::Cancelar);
    EXPECT_EQ(habilitados(&f), QList<bool>(ListaDeControl::kPasos, true));
    const QStringList detalles = textos(&f, "lblPaso");
    EXPECT_EQ(detalles.at(3), QStringLiteral("3 vendedores, 2 compradores, 2 mercaderías"));
    EXPECT_EQ(detalles.at(4), QStringLiteral("Revisada el 10/02/2024 a las 10:00: 1 error, 0 avisos"));
    // The generation was given 15/02/2024 as its date, yet the step shows 10/02/2024 at 10:00: it
    // tells when the generation was made, by the clock.
    EXPECT_EQ(detalles.at(5), QStringLiteral("Generada el 10/02/2024 a las 10:00"));
    auto* archivo = control<QLabel>(&f, QStringLiteral("lblArchivo"));
    EXPECT_FALSE(archivo->isHidden());
    EXPECT_TRUE(archivo->text().startsWith(QStringLiteral("Archivo generado: CUIT 30712345671 - PERIODO 202401")))
        << archivo->text().toStdString();
    EXPECT_EQ(detalles.at(6), QStringLiteral("Ningún respaldo desde la generación"));
    // Once January is generated the deadline is still shown, but no longer the days left.
    EXPECT_EQ(control<QLabel>(&f, QStringLiteral("lblPlazo"))->text(), QStringLiteral("Vence el 15/02/2024"));
    mostrarYCapturar(&f, QStringLiteral("lista_de_control_generada"));
}

// Back on the agent screen from anywhere, what was done meanwhile shows.
TEST_F(Periodo, AlVolverALaPantallaDelAgenteLeeOtraVezElPeriodo) {
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    procesarEventos();
    // Written straight to the database while the screen is open, so the step is still pending on
    // the next line: the screen does not watch the data.
    crear(db(), enero2024());
    EXPECT_EQ(f.listaDeControl().paso(Paso::Creada).estado, ListaDeControl::Estado::Pendiente);
    // Sent directly instead of waiting for the window system; sendEvent() delivers it before
    // returning, so the result can be checked at once and the event can live on the stack.
    QEvent activada(QEvent::WindowActivate);
    QApplication::sendEvent(&f, &activada);
    EXPECT_EQ(f.listaDeControl().paso(Paso::Creada).estado, ListaDeControl::Estado::Hecho);
    EXPECT_EQ(control<QLabel>(&f, QStringLiteral("lblPaso_1"))->text(), QStringLiteral("Original creada"));
    EXPECT_TRUE(control<QAbstractButton>(&f, QStringLiteral("cmdPaso_2"))->isEnabled());
}

// ---- Each button, through the main window, opens its screen on January's declaration ----

struct CasoBoton {
    const char* prueba;
    // Object name of the button on the agent screen.
    const char* boton;
    const char* ventana; // the modal window it opens, by name; empty for none
    // What it asks first ("Sí" is answered); empty for nothing.
    const char* pregunta = "";
};

// The generation is the only case that asks first: the review of the loaded declaration gives 7
// warnings, which have to be accepted before the screen opens.
const CasoBoton kBotones[] = {
    {"la declaración abre la lista en ella", "cmdPaso_1", "frmListaDDJJ"},
    {"los operadores abren su elección del padrón", "cmdPaso_2", "frmPadronOperadoresGRD"},
    {"el detalle abre los operadores de la declaración", "cmdPaso_3", "frmDatosOperadores"},
    {"la revisión abre la de la declaración", "cmdPaso_4", "frmRevision"},
    {"la generación abre su pantalla una vez aceptados los avisos de la revisión", "cmdPaso_5", "frmLiqDDJJ",
     "La revisión de la declaración encontró 7 avisos. ¿Desea generarla de todos modos?"},
    {"el calendario abre el año del período", "cmdCalendario", "frmCalendario"},
    {"el agente se queda en su pantalla", "cmdPaso_0", ""},
};

// Periodo is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class BotonDelPeriodo : public Periodo, public ::testing::WithParamInterface<CasoBoton> {};

TEST_P(BotonDelPeriodo, AbreSuPantalla) {
    const CasoBoton& c = GetParam();
    eneroGenerado();
    ASSERT_FALSE(HasFatalFailure());
    // Declared before the window that refers to it, so it is destroyed after it.
    Sesion deLaVentana;
    MDI mdi(deLaVentana);
    frmDatosAI* agente = arrancar(mdi);
    ASSERT_NE(agente, nullptr) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    // Moves away from the agent's tab so that the agent step has something to do: it must bring
    // that tab back and leave the focus on Modificar.
    agente->SSDatos()->setCurrentIndex(frmDatosAI::Firmante);
    // Created after the start-up, so only what the button opens is noted.
    VentanasAbiertas abiertas;
    auto* boton = control<QAbstractButton>(agente, QString::fromUtf8(c.boton));
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->isVisible() && boton->isEnabled());
    // One "yes" waits for the question, if there is one. The cases without a question never use
    // it, and the message check at the end proves that nothing was asked.
    mensajes.grabador().respuestas = {true};
    boton->click();
    procesarEventos();
    if (*c.ventana) {
        EXPECT_EQ(abiertas.nombres, QStringList{QString::fromUtf8(c.ventana)});
    } else {
        EXPECT_TRUE(abiertas.nombres.isEmpty()) << abiertas.nombres.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(agente->SSDatos()->currentIndex(), frmDatosAI::Agente);
        EXPECT_EQ(QApplication::focusWidget(), agente->cmdMant(1)) << "on Modificar, where the data are changed";
    }
    // Only the list and the review tell which declaration they opened on; for the other windows
    // the name is all that is checked.
    if (abiertas.declaracion) {
        EXPECT_EQ(*abiertas.declaracion, enero2024());
    }
    if (abiertas.anio) {
        EXPECT_EQ(abiertas.anio, 2024);
    }
    // The whole list is compared, so an extra message fails the case as much as a missing
    // question.
    if (*c.pregunta)
        EXPECT_EQ(mensajes.textos(), QStringList{QString::fromUtf8(c.pregunta)});
    else
        EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    // TearDown closes only the fixture's session, so the window's is closed here.
    deLaVentana.cerrarTodo();
}

INSTANTIATE_TEST_SUITE_P(Casos, BotonDelPeriodo, ::testing::ValuesIn(kBotones), NombrePorDescripcion());

// The backup step asks for the folder as the menu does, and once made the step is done.
TEST_F(Periodo, ElRespaldoDespuesDeGenerarCierraLaLista) {
    eneroGenerado();
    ASSERT_FALSE(HasFatalFailure());
    QTemporaryDir destino;
    Sesion deLaVentana;
    MDI mdi(deLaVentana);
    frmDatosAI* agente = arrancar(mdi);
    ASSERT_NE(agente, nullptr);
    EXPECT_EQ(agente->listaDeControl().paso(Paso::Respaldada).estado, ListaDeControl::Estado::Pendiente);
    // The answer for the folder dialog, prepared before the click because the dialog is answered
    // while the click is still being handled.
    mensajes.grabador().carpetas = {destino.path()};
    // The generation was made at 10:00. One minute more puts the backup after it, which is what
    // the step asks for, and explains the 10:01 in the label.
    Reloj::fijar(kHoy.addSecs(60));
    agente->cmdPaso(Paso::Respaldada)->click();
    EXPECT_EQ(mensajes.grabador().inicios.size(), 1) << "the folder was asked for";
    EXPECT_EQ(agente->listaDeControl().paso(Paso::Respaldada).estado, ListaDeControl::Estado::Hecho)
        << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(control<QLabel>(agente, QStringLiteral("lblPaso_6"))->text(),
              QStringLiteral("Respaldo del 10/02/2024 a las 10:01"));
    deLaVentana.cerrarTodo();
}

// What the user does on the opened screen shows once it closes; Enter on a step opens it too.
TEST_F(Periodo, AlCerrarseLaPantallaAbiertaLaListaMuestraLoHecho) {
    Sesion deLaVentana;
    MDI mdi(deLaVentana);
    frmDatosAI* agente = arrancar(mdi);
    ASSERT_NE(agente, nullptr);
    VentanasAbiertas abiertas;
    // Creates January's original, type 1 with rectification number 0, while the list is open. It
    // goes through the window's session because arrancar() closed the fixture's.
    abiertas.alAbrirse = [&deLaVentana](QWidget*) {
        deLaVentana.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES (?, 1, 0, 2024, 1, 'No')"),
            {kCuit});
    };
    QAbstractButton* declaracion = agente->cmdPaso(Paso::Creada);
    declaracion->setFocus();
    // Return is sent to the focused button, so the step is opened by the keyboard path and not by
    // click().
    QTest::keyClick(declaracion, Qt::Key_Return);
    procesarEventos();
    EXPECT_EQ(abiertas.nombres, QStringList{QStringLiteral("frmListaDDJJ")});
    EXPECT_EQ(agente->listaDeControl().paso(Paso::Creada).estado, ListaDeControl::Estado::Hecho);
    EXPECT_EQ(control<QLabel>(agente, QStringLiteral("lblPaso_1"))->text(), QStringLiteral("Original creada"));
    EXPECT_TRUE(agente->cmdPaso(Paso::Operadores)->isEnabled());
    capturar(&mdi, QStringLiteral("ventana_principal_lista_de_control"));

    // The menu opens the calendar of this year.
    abiertas.alAbrirse = {};
    // The callback was emptied first, or opening the calendar would insert the same declaration a
    // second time.
    control<QAction>(&mdi, QStringLiteral("mnuCalendario"))->trigger();
    procesarEventos();
    EXPECT_EQ(abiertas.nombres.last(), QStringLiteral("frmCalendario"));
    // The menu gives no year, so 2024 comes from the fixed clock.
    EXPECT_EQ(abiertas.anio, 2024);
    deLaVentana.cerrarTodo();
}

// ---- The calendar ----

class CalendarioPantalla : public Periodo {
protected:
    // Months count from 1 and rows from 0, so June is row 5. Column 0 holds the month, 1 its
    // deadline, 2 the state of the original and 3 the rectifications. A cell without an item reads
    // as empty text.
    QString celda(frmCalendario& f, int mes, int columna) {
        const QTableWidgetItem* i = f.grdMeses()->item(mes - 1, columna);
        return i ? i->text() : QString();
    }
};

TEST_F(CalendarioPantalla, DoceMesesConVencimientoEstadoYRectificativas) {
    cargar(sesion, QStringLiteral("completa"), enero2024());
    // June 2023 gets two rectifications, one generated and one left open, so its cell has to show
    // two lines with different states.
    crear(db(), {kCuit, TipoDDJJ::Rectificativa, 1, 2023, 6});
    generar(db(), {kCuit, TipoDDJJ::Rectificativa, 1, 2023, 6}, QDateTime(QDate(2023, 8, 1), QTime(9, 0)));
    crear(db(), {kCuit, TipoDDJJ::Rectificativa, 2, 2023, 6});
    frmCalendario f(sesion, 2023);
    f.show();
    procesarEventos();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Calendario de presentaciones C.U.I.T. 30-71234567-1"));
    ASSERT_EQ(f.grdMeses()->rowCount(), 12);
    EXPECT_EQ(celda(f, 1, 0), QStringLiteral("Enero"));
    EXPECT_EQ(celda(f, 1, 1), QStringLiteral("15/02/2023"));
    // The filings loaded start in February 2023, so January has no original, and its deadline
    // passed a year before the fixed date.
    EXPECT_EQ(celda(f, 1, 2), QStringLiteral("Vencida: sin declaración original"));
    EXPECT_EQ(celda(f, 6, 2), QStringLiteral("Generada el 10/07/2023"));
    EXPECT_EQ(celda(f, 6, 3), QStringLiteral("Rect. 1: Generada el 01/08/2023\nRect. 2: En curso"));
    EXPECT_EQ(f.grdMeses()->currentRow(), 0) << "a year without the month due starts on January";
    mostrarYCapturar(&f, QStringLiteral("calendario_2023"));

    // Another year, written in its box: the month due is marked and chosen.
    auto* anio = control<QSpinBox>(&f, QStringLiteral("spnAnio"));
    // The text goes into the spin box's inner editor, as typing does. Until Enter is pressed the
    // table still shows 2023, so January keeps its overdue state on the next line.
    escribir(anio->findChild<QLineEdit*>(), QStringLiteral("2024"));
    EXPECT_EQ(celda(f, 1, 2), QStringLiteral("Vencida: sin declaración original")) << "not read at every digit";
    QTest::keyClick(anio, Qt::Key_Return);
    procesarEventos();
    EXPECT_TRUE(f.isVisible()) << "Enter in the year's box does not close the screen";
    EXPECT_EQ(f.anio(), 2024);
    EXPECT_EQ(celda(f, 1, 2), QStringLiteral("En curso"));
    // Only the month due is in bold, so February, the next row, serves as the contrast.
    EXPECT_TRUE(f.grdMeses()->item(0, 0)->font().bold());
    EXPECT_FALSE(f.grdMeses()->item(1, 0)->font().bold());
    EXPECT_EQ(f.grdMeses()->currentRow(), 0);
    EXPECT_EQ(control<QLabel>(&f, QStringLiteral("lblPlazo"))->text(),
              QStringLiteral("Enero de 2024 — Vence el 15/02/2024: faltan 5 días"));
    // March 2024 is still ahead of the fixed date, so having no declaration does not make it
    // overdue.
    EXPECT_EQ(celda(f, 3, 2), QStringLiteral("Sin empezar"));
    mostrarYCapturar(&f, QStringLiteral("calendario_2024"));
}

TEST_F(CalendarioPantalla, EnterAbreElMesEnLaListaYEscapeSale) {
    const ClaveDDJJ rectificativa{kCuit, TipoDDJJ::Rectificativa, 1, 2023, 1};
    // January 2023 gets a rectification and no original, the case in which the calendar has to
    // choose another declaration to open.
    crear(db(), rectificativa);
    frmCalendario f(sesion, 2023);
    f.show();
    procesarEventos();
    VentanasAbiertas abiertas;
    // What is done in the list shows in the calendar once it closes.
    abiertas.alAbrirse = [this](QWidget*) { crear(db(), original(2023, 1)); };
    f.grdMeses()->setFocus();
    f.grdMeses()->setCurrentCell(0, 0);
    QTest::keyClick(f.grdMeses(), Qt::Key_Return);
    procesarEventos();
    EXPECT_EQ(abiertas.nombres, QStringList{QStringLiteral("frmListaDDJJ")});
    ASSERT_TRUE(abiertas.declaracion.has_value());
    EXPECT_EQ(*abiertas.declaracion, rectificativa) << "a month without its original opens on its rectification";
    // The row was read again when the list closed: there is an original now, but it has not been
    // generated and its deadline has passed.
    EXPECT_EQ(celda(f, 1, 2), QStringLiteral("Vencida: original en curso"));
    EXPECT_EQ(f.grdMeses()->currentRow(), 0) << "the month stays chosen";

    // Abrir, once the original is there, opens on it.
    abiertas.alAbrirse = {};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("D")));
    procesarEventos();
    // The names add up over both openings, so 2 means that Abrir opened exactly one more window.
    EXPECT_EQ(abiertas.nombres.size(), 2);
    EXPECT_EQ(*abiertas.declaracion, original(2023, 1));

    QTest::keyClick(f.grdMeses(), Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
}

TEST_F(CalendarioPantalla, SinLosDatosDelAgenteCompletosLosMesesNoSeAbren) {
    // The last argument tells the calendar that the agent's data are not complete; the data loaded
    // by the fixture stay as they are.
    frmCalendario f(sesion, 2023, false);
    f.show();
    procesarEventos();
    VentanasAbiertas abiertas;
    EXPECT_FALSE(botonAccion(&f, QStringLiteral("D"))->isEnabled());
    f.grdMeses()->setFocus();
    // Enter on the table does not pass through the disabled button, so this path needs its own
    // refusal, and it explains the reason in a message.
    QTest::keyClick(f.grdMeses(), Qt::Key_Return);
    procesarEventos();
    EXPECT_TRUE(abiertas.nombres.isEmpty());
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("Para abrir las declaraciones juradas de un mes, complete antes los datos del agente."));
    EXPECT_EQ(celda(f, 2, 2), QStringLiteral("Generada el 10/03/2023")) << "the months are still shown";
}
