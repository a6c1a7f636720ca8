// What every plain dialog takes from its base, run against each one as its callers open it: the
// hourglass of the caller is put aside while it is open and comes back after, the strip stands at
// the right of the content, and Escape leaves it.
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "app/Anfitrion.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "fines/Multas.h"
#include "fines/frmLiqMulta.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/DialogoBotonera.h"
#include "forms/frmBuscar.h"
#include "import/frmImportacionS.h"
#include "lanzador/frmLanzador.h"
#include "output/frmLiqDDJJ.h"
#include "printing/Fichas.h"
#include "printing/Impresion.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Names the same declaration that SetUp inserts into ddjj (same cuit, rectification 0, year 2024,
// period 1), so the two must change together.
const ClaveDDJJ kMultas{QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1};

struct CasoDialogo {
    const char* prueba;
    const char* nombre; // the dialog's object name
    // Opens it as its caller does, and returns once it is closed.
    std::function<void(Sesion&)> abrir;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoDialogo for failures to print the label.
void PrintTo(const CasoDialogo& c, std::ostream* os) { *os << c.prueba; }

// The object name is compared exactly, case included: "FrmRutaXml" and "frmBuscar" differ in their
// first letter.
const CasoDialogo kDialogos[] = {
    {"generacion de la declaracion", "frmLiqDDJJ", [](Sesion& s) { frmLiqDDJJ::Ejecutar(nullptr, s, enero2024()); }},
    {"destino del documento", "FrmRutaXml",
     [](Sesion& s) {
         // This dialog is only built here; the one under test opens from its action G.
         frmLiqDDJJ generacion(s, enero2024());
         pulsarAccion(&generacion, QStringLiteral("G"));
     }},
    {"generacion de una multa", "FrmOpPresIntMul",
     [](Sesion& s) {
         // The fine is stored under kMultas before frmLiqMulta is built on that same key.
         Multas::Multa m;
         m.tipo = 1;
         m.fechaPago = QDate(2024, 2, 20);
         m.importe = 10;
         Multas::guardarMulta(s.declaraciones, kMultas, m);
         frmLiqMulta multas(s, kMultas, QStringLiteral("Multas"), true);
         pulsarAccion(&multas, QStringLiteral("FG"));
     }},
    {"importacion", "frmImportacionS",
     [](Sesion& s) { frmImportacionS::Ejecutar(nullptr, s, 4, QStringLiteral("20222333444"), enero2024()); }},
    {"impresion", "frmImpresion", [](Sesion& s) { Impresion::imprimirInforme(nullptr, s, Fichas::datosAgente(s)); }},
    {"busqueda", "frmBuscar",
     [](Sesion& s) {
         auto rs = s.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM PadronOperadores"));
         frmBuscar::Inicializo(*rs, QStringLiteral("PadronOperadores"));
     }},
    {"lanzador", "frmLanzador",
     [](Sesion&) {
         // The directory is deleted when this object goes out of scope, so it has to outlive the
         // launcher's run. The callback given to Ejecutar reports success without starting
         // anything.
         QTemporaryDir anfitrion;
         Anfitrion::crearDemo(anfitrion.path());
         ConexionBD db;
         db.Abrir(QDir(anfitrion.path()).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), {});
         db.EjecutarSQL(QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) VALUES (2001, "
                                       "'30-65432109-8', 'FERIA NORTE S.R.L.', 2)"));
         db.Cerrar();
         frmLanzador::Ejecutar(anfitrion.path(), [](const QString&, const QStringList&) { return true; });
     }},
};

class DialogoSimple : public ::testing::TestWithParam<CasoDialogo> {
protected:
    // The clock is fixed first, so the data is loaded with January 2024 as the month just ended.
    // The session must be started before anything is loaded into it.
    void SetUp() override {
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES ('30712345671', 3, 0, 2024, 1, 'No')"));
        // The review's warnings about the fixture are answered "Sí".
        mensajes.grabador().respuestas = {true, true, true};
    }
    // The clock is set through a static call and outlasts the fixture, so the fixed date is
    // dropped here.
    void TearDown() override {
        sesion.cerrarTodo();
        Reloj::fijar({});
    }

    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
};

TEST_P(DialogoSimple, SeAbreSinElRelojJuntoASuTiraYEscapeLoCierra) {
    // The flags start at their failing values, so a dialog that never opens, or has another name,
    // cannot pass.
    struct Visto {
        QString nombre;
        bool conReloj = true;
        bool tiraAlBorde = false;
        QStringList tapados; // widgets of the content that reach into the strip
        bool cerrado = false;
    } visto;
    const QString esperado = QString::fromUtf8(GetParam().nombre);
    // Registered before abrir runs, because abrir returns only after the dialog closes; these
    // checks happen while it is open.
    AlAbrirse<DialogoBotonera> dialogo([&](DialogoBotonera* d) {
        visto.nombre = d->objectName();
        if (visto.nombre != esperado)
            return;
        visto.conReloj = QApplication::overrideCursor() != nullptr;
        // Lets pending layout work finish before geometry is read.
        procesarEventos();
        const QRect tira = d->botonera()->geometry();
        // QRect::right() is left + width - 1: in a dialog 600 wide, a strip at x 480 and 120 wide
        // ends at 599, which matches.
        visto.tiraAlBorde = d->botonera()->isVisible() && tira.right() == d->width() - 1;
        // Only direct children are taken, as their geometry is in the dialog's own coordinates.
        // With a strip starting at 480, a child ending at 479 is clear and one ending at 480 at
        // the same height is listed.
        for (QWidget* w : d->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (w != d->botonera() && w->isVisible() && w->geometry().right() >= tira.left() &&
                w->geometry().intersects(tira))
                visto.tapados << w->objectName() + QLatin1Char(' ') + QString::fromUtf8(w->metaObject()->className());
        capturar(d, QStringLiteral("dialogo_%1").arg(esperado));
        // Escape goes where a real key press would, to the focused widget, so one that swallowed
        // the key would show up as a dialog left open.
        QWidget* foco = d->focusWidget();
        QTest::keyClick(foco ? foco : d, Qt::Key_Escape);
        visto.cerrado = !d->isVisible();
    });
    {
        // The inner block keeps this hourglass alive until the cursor has been checked; after its
        // end the check would prove nothing.
        CursorEspera espera;
        GetParam().abrir(sesion);
        EXPECT_NE(QApplication::overrideCursor(), nullptr) << "the caller's hourglass comes back";
    }
    EXPECT_EQ(dialogo.abierta, 1);
    EXPECT_EQ(visto.nombre, esperado);
    EXPECT_FALSE(visto.conReloj) << "the user never works under an hourglass";
    EXPECT_TRUE(visto.tiraAlBorde);
    EXPECT_TRUE(visto.tapados.isEmpty()) << visto.tapados.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(visto.cerrado);
}

// Each row of kDialogos becomes one test, and googletest requires the generated names to be
// unique.
INSTANTIATE_TEST_SUITE_P(Dialogos, DialogoSimple, ::testing::ValuesIn(kDialogos), NombrePorDescripcion());

} // namespace
