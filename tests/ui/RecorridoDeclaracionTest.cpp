// The month's work as a person does it, only through the windows: a new declaration, its
// operators chosen from the register, a seller and a good typed, buyers imported, the generation,
// a copy into a rectification, a branch emptied and the rectification deleted.
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "declarations/frmCopiarDDJJ.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmDatosVendedores.h"
#include "declarations/frmListaDDJJ.h"
#include "declarations/frmPadronOperadoresGRD.h"
#include "forms/ArbolHojas.h"
#include "forms/GrillaDatos.h"
#include "import/frmImportacionS.h"
#include "output/frmLiqDDJJ.h"
#include "output/frmRevision.h"
#include "output/frmRutaXml.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// sendEvent delivers the key synchronously and leaves ownership with the caller, so the event can
// live on the stack. Whatever the key handler does has finished when this returns, and the widget
// gets the key whether or not it has the focus.
void teclear(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A click on a missing or disabled button would pass unnoticed. Returning false for an absent,
// hidden or disabled one lets ASSERT_TRUE prove that the user could really press it at that
// moment.
bool pulsar(QWidget* f, const char* nombre) {
    auto* b = f->findChild<QAbstractButton*>(QLatin1String(nombre));
    if (!b || !b->isVisible() || !b->isEnabled())
        return false;
    b->click();
    procesarEventos();
    return true;
}

class RecorridoDeclaracion : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before the session starts, so code that asks Reloj during start-up
        // already gets 10 February 2024.
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 0)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
    }
    void TearDown() override {
        sesion.cerrarTodo();
        // The fixed time belongs to Reloj and not to this object, so it would outlast the test. A
        // null date-time is passed to undo it.
        Reloj::fijar({});
    }
    qint64 filas(const char* tabla, const ClaveDDJJ& dj) {
        // The condition and its values come from two helpers, and the placeholders are bound by
        // position, so the two must keep the same field order. The filter is the declaration
        // alone, not the operator.
        return sesion.declaraciones.ContarRegistros(QLatin1String(tabla), condicionClaveDDJJ(), valoresClaveDDJJ(dj));
    }
    // Opens a leaf of a screen's tree with the keyboard, as a user would.
    static void abrirHoja(QWidget* pantalla, const QString& clave) {
        // An ASSERT here leaves only this helper and the test goes on, so callers also check the
        // opened count of the screen they expected.
        auto* arbol = pantalla->findChild<ArbolHojas*>(QStringLiteral("tvwDatos"));
        ASSERT_TRUE(arbol);
        ASSERT_TRUE(arbol->elegir(clave));
        arbol->setFocus();
        teclear(arbol, Qt::Key_Return);
    }
    static void elegirFila(QWidget* pantalla, int fila) {
        // Rows count from zero, so row 1 is the second line of the grid. Column 0 is enough to
        // make the row current.
        auto* g = pantalla->findChild<GrillaDatos*>(QStringLiteral("grdDatos"));
        g->setCurrentIndex(g->model()->index(fila, 0));
    }

    // Members are destroyed in reverse order, so the session goes before the environment it was
    // started from. The two temporary folders are separate, so the import file never mixes with
    // the output counted in destino.
    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
    QTemporaryDir destino;
    QTemporaryDir archivos;
};

TEST_F(RecorridoDeclaracion, DeUnaDeclaracionNuevaHastaSuRectificativaEliminada) {
    Mensajes::Grabador& g = mensajes.grabador();
    frmListaDDJJ lista(sesion);
    lista.show();

    // A new declaration: January 2024, original.
    ASSERT_TRUE(pulsarAccion(&lista, QStringLiteral("A")));
    escribir(&lista, QStringLiteral("txtAño"), QStringLiteral("2024"));
    control<QComboBox>(&lista, QStringLiteral("cboperiodo"))->setCurrentIndex(0);
    auto* tipo = control<QComboBox>(&lista, QStringLiteral("cboSecuencia"));
    // The kind is found by its item data and not by its position, so the order of the combo may
    // change. findData gives -1 for a missing value, which would leave nothing chosen.
    tipo->setCurrentIndex(tipo->findData(1));
    teclear(control<QWidget>(&lista, QStringLiteral("txtAño")), Qt::Key_Return);
    ASSERT_EQ(lista.estado(), frmListaDDJJ::ConDeclaraciones) << g.ultimo().toStdString();
    // The key is kept as a copy because the list will later stand on the rectification, while the
    // final counts still need the original.
    const ClaveDDJJ original = lista.declaracion();
    ASSERT_EQ(original.anio, 2024);

    // Its operators, a seller, a good and the imported buyers.
    AlAbrirse<frmDatosOperadores> operadores([&](frmDatosOperadores* o) {
        // The watcher for an inner screen is armed inside the callback of the outer one, before
        // the action that opens it. Armed after the action, it would come too late to drive the
        // screen.
        AlAbrirse<frmPadronOperadoresGRD> eleccion([](frmPadronOperadoresGRD* e) {
            ASSERT_TRUE(pulsarAccion(e, QStringLiteral("TODOS")));
            ASSERT_TRUE(pulsarAccion(e, QStringLiteral("O")));
        });
        ASSERT_TRUE(pulsarAccion(o, QStringLiteral("IMPORTAR")));
        ASSERT_EQ(o->grdDatos()->model()->rowCount(), 2);
        // The row is made current before the leaves below are opened. The counts at the end filter
        // by declaration, so they do not show which operator the rows were stored under.
        elegirFila(o, 1);

        AlAbrirse<frmDatosVendedores> vendedores([](frmDatosVendedores* v) {
            ASSERT_TRUE(pulsarAccion(v, QStringLiteral("A")));
            escribir(v, QStringLiteral("txtVen_CUIT"), QStringLiteral("20111111112"));
            escribir(v, QStringLiteral("txtVen_CantOperaciones"), QStringLiteral("3"));
            // The decimal sign typed is a comma, the same one the import file uses.
            escribir(v, QStringLiteral("txtVen_TotalComprado"), QStringLiteral("1500,5"));
            ASSERT_TRUE(pulsarAccion(v, QStringLiteral("O")));
            // Accepting the entry is not what ends the visit: Escape closes the screen, and the
            // opening call in the outer callback can then go on.
            teclear(v, Qt::Key_Escape);
        });
        abrirHoja(o, QStringLiteral("frmDatosVendedores"));
        EXPECT_EQ(vendedores.abierta, 1);

        AlAbrirse<frmDatosMercaderias> mercaderias([](frmDatosMercaderias* m) {
            ASSERT_TRUE(pulsarAccion(m, QStringLiteral("A")));
            escribir(m, QStringLiteral("txtMer_Codigo"), QStringLiteral("MAN-01"));
            escribir(m, QStringLiteral("txtMer_Descripcion"), QStringLiteral("MANZANA"));
            escribir(m, QStringLiteral("txtMer_MedidaDescripcion"), QStringLiteral("CAJON"));
            // One value serves the five numeric fields and keeps the stock in balance: opening 10
            // plus purchases 10 less sales 10 is the closing 10.
            for (const char* c : {"txtMer_MedidaValorUnitario", "txtMer_ExistenciaInicial", "txtMer_ExistenciaFinal",
                                  "txtMer_PeriodoCompras", "txtMer_PeriodoVentas"})
                escribir(m, QLatin1String(c), QStringLiteral("10"));
            ASSERT_TRUE(pulsarAccion(m, QStringLiteral("O")));
            teclear(m, Qt::Key_Escape);
        });
        abrirHoja(o, QStringLiteral("frmDatosMercaderias"));
        EXPECT_EQ(mercaderias.abierta, 1);

        const QString ruta = QDir(archivos.path()).filePath(QStringLiteral("compradores.txt"));
        {
            // The inner block matters: the destructor of QFile flushes and closes the file, so the
            // whole text is on disk before the import reads it.
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The blanks line up the columns. In both lines the CUIT takes 11 characters, the
            // count 6 and the amount 12, 29 in all before the line end.
            f.write("20111111112     3     1500,50\r\n20333333334     1       10,10\r\n");
        }
        AlAbrirse<frmDatosCompradores> compradores([&](frmDatosCompradores* c) {
            AlAbrirse<frmImportacionS> asistente([&](frmImportacionS* w) {
                // The path is queued before the button is pressed because the file choice is
                // answered from this list and no real dialog is shown.
                mensajes.grabador().archivos << ruta;
                ASSERT_TRUE(pulsar(w, "cmdImportar"));
                ASSERT_TRUE(pulsar(w, "cmdResulAcep")) << w->informe().toStdString();
                ASSERT_TRUE(pulsar(w, "cmdAceptarR")) << w->informe().toStdString();
                // The assistant may need more than one press to leave. The loop stops as soon as
                // the window is hidden, and the limit of three keeps a window that refuses to
                // close from hanging the test.
                for (int i = 0; i < 3 && w->isVisible(); ++i)
                    pulsar(w, "cmdSalir");
            });
            ASSERT_TRUE(pulsarAccion(c, QStringLiteral("IMPORTAR")));
            EXPECT_EQ(asistente.abierta, 1);
            EXPECT_EQ(c->grdDatos()->model()->rowCount(), 2);
            teclear(c, Qt::Key_Escape);
        });
        abrirHoja(o, QStringLiteral("frmDatosCompradores"));
        EXPECT_EQ(compradores.abierta, 1);
        teclear(o, Qt::Key_Escape);
    });
    // The callbacks above have only been prepared; they run during this call. The count and the
    // table checks that follow therefore see everything typed and imported in the nested screens.
    abrirHoja(&lista, QStringLiteral("consu"));
    ASSERT_EQ(operadores.abierta, 1);
    EXPECT_EQ(filas("DatosOperadores", original), 2);
    EXPECT_EQ(filas("DatosVendedores", original), 1);
    EXPECT_EQ(filas("DatosCompradores", original), 2);
    EXPECT_EQ(filas("DatosMercaderias", original), 1);

    // The review before filing: only warnings (the register's CUITs are made up, the second operator
    // declares nothing).
    AlAbrirse<frmRevision> revision([&](frmRevision* r) {
        // Both checks prepare the next step: an error would stop the generation, while a warning
        // makes it ask, which is why one affirmative answer is queued below.
        EXPECT_EQ(r->resultado().errores(), 0);
        EXPECT_GT(r->resultado().avisos(), 0);
        mostrarYCapturar(r, QStringLiteral("Recorrido_revision"));
        teclear(r, Qt::Key_Escape);
    });
    abrirHoja(&lista, QStringLiteral("rev"));
    ASSERT_EQ(revision.abierta, 1);

    // The generation, into a chosen folder, once its warnings are accepted.
    g.respuestas = {true};
    g.carpetas = {destino.path()};
    AlAbrirse<frmLiqDDJJ> generacion([&](frmLiqDDJJ* l) {
        // The due date is typed as day/month/year and falls five days after the fixed clock, 15
        // against 10 February.
        escribir(l, QStringLiteral("txtFechaVence"), QStringLiteral("15/02/2024"));
        AlAbrirse<FrmRutaXml> ruta([](FrmRutaXml* r) {
            ASSERT_TRUE(pulsar(r, "cmdExaminar"));
            ASSERT_TRUE(pulsarAccion(r, QStringLiteral("O")));
        });
        ASSERT_TRUE(pulsarAccion(l, QStringLiteral("G")));
        EXPECT_EQ(ruta.abierta, 1);
        teclear(l, Qt::Key_Escape);
    });
    abrirHoja(&lista, QStringLiteral("liq"));
    ASSERT_EQ(generacion.abierta, 1);
    EXPECT_EQ(QDir(destino.path()).entryList({QStringLiteral("*.zip")}, QDir::Files).size(), 1)
        << g.ultimo().toStdString();
    // The flag is read from the database by the key of the original, so this proves what was
    // stored and not what a screen shows.
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(), QString(),
                               valoresClaveDDJJ(original))
                  .toString(),
              QStringLiteral("Si"));

    // A copy into rectification 1, which the list then stands on.
    AlAbrirse<frmCopiarDDJJ> copia([](frmCopiarDDJJ* c) {
        ASSERT_TRUE(pulsarAccion(c, QStringLiteral("O")));
        ASSERT_TRUE(pulsarAccion(c, QStringLiteral("S")));
    });
    ASSERT_TRUE(pulsarAccion(&lista, QStringLiteral("R")));
    ASSERT_EQ(copia.abierta, 1);
    // The key is asked for again after the copy; a type of Rectificativa with number 1 proves that
    // the list moved to the new declaration.
    const ClaveDDJJ rectificativa = lista.declaracion();
    EXPECT_EQ(rectificativa.tipo, TipoDDJJ::Rectificativa);
    EXPECT_EQ(rectificativa.rectificativa, 1);
    // The original had two buyers, so two here show that the copy took the detail rows along and
    // not just the header.
    EXPECT_EQ(filas("DatosCompradores", rectificativa), 2);

    // Its operators emptied, then the rectification deleted; the original stays whole.
    lista.tvwDatos()->elegir(QStringLiteral("consu"));
    g.respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&lista, QStringLiteral("T")));
    EXPECT_EQ(filas("DatosOperadores", rectificativa), 0);
    // The answers are set again before each action, so the deletion has its own reply whatever the
    // emptying used.
    g.respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&lista, QStringLiteral("E")));
    EXPECT_EQ(g.ultimo(), QStringLiteral("La Declaración Jurada ha sido eliminada. "));
    // The list held the original and its rectification, so one row must remain.
    EXPECT_EQ(control<GrillaDatos>(&lista, QStringLiteral("grdDatos"))->model()->rowCount(), 1);
    // Both declarations share year and period. Two buyers left here show that the deletion went by
    // the full key, with type and rectification number.
    EXPECT_EQ(filas("DatosCompradores", original), 2);
    mostrarYCapturar(&lista, QStringLiteral("Recorrido_final"));
    teclear(&lista, Qt::Key_Escape);
    EXPECT_FALSE(lista.isVisible());
}

} // namespace
