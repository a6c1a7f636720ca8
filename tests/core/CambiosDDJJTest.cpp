/*
 * Checks that a declaration is marked as changed when its detail changes after generation, and
 * that a remembered review lasts only while the reviewed detail stays the same. The tests write
 * straight to the declarations database with SQL, then read the outcome through CambiosDDJJ, the
 * declarations list and the list screen's query. Time comes from Reloj, a clock shared by the
 * whole program, which each step fixes so that stored moments can be compared exactly. The mark
 * needs an order: load, generate, then change, since a change made before the generation leaves no
 * mark.
 */
#include "db/CambiosDDJJ.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Reloj.h"
#include "db/Recordset.h"
#include "db/Respaldo.h"
#include "declarations/OperacionesDDJJ.h"
#include "output/Generacion.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Two days before kCambio, so a mark that carried the generation's time instead of the change's
// would be noticed.
const QDateTime kGeneracion(QDate(2024, 2, 10), QTime(10, 30, 15));
const QDateTime kCambio(QDate(2024, 2, 12), QTime(9, 5, 0));

class Cambios : public ::testing::Test {
protected:
    // The clock is fixed before the session opens and the data is loaded, so whatever reads Reloj
    // in those steps gets kGeneracion and not the real time.
    void SetUp() override {
        Reloj::fijar(kGeneracion);
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
    }
    // Reloj outlives the fixture, so the fixed time is replaced with an empty one; otherwise a
    // test's kCambio would still be set when the next test starts.
    void TearDown() override {
        sesion.cerrarTodo();
        Reloj::fijar({});
    }
    // Puts the clock back to kGeneracion each time, so a second generation is dated before the
    // change it follows. The mark must therefore go because a generation took place, not because
    // its time is later. A failed ASSERT here leaves only this helper: the test is recorded as
    // failed but its next lines still run.
    void generar() {
        Reloj::fijar(kGeneracion);
        const Generacion::Resultado r = Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), destino.path());
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    }
    // Matches the whole key, as one cuit can have an original and its rectifications in the same
    // period. The fallback text equals none of the expected states, so a missing declaration fails
    // the comparison.
    QString generadaEnLista(const ClaveDDJJ& dj) {
        for (const auto& f : OperacionesDDJJ::listar(sesion.declaraciones, dj.cuit))
            if (f.dj.tipo == dj.tipo && f.dj.rectificativa == dj.rectificativa && f.dj.anio == dj.anio &&
                f.dj.periodo == dj.periodo)
                return f.generada;
        return QStringLiteral("(no está)");
    }
    // What the list screen's query shows in its Generada column.
    QString generadaEnPantalla(const ClaveDDJJ& dj) {
        // The values follow the order of the question marks: first those of consultaLista, then
        // year and period. Type and rectification are not filtered and only the current row is
        // read, so this suits a period that has a single declaration.
        auto rs = sesion.declaraciones.AbrirRecordset(
            OperacionesDDJJ::consultaLista() + QStringLiteral(" AND d.Dj_Anio = ? AND d.Dj_Periodo = ? ORDER BY ") +
                OperacionesDDJJ::ordenLista(1),
            OperacionesDDJJ::parametrosLista(dj.cuit) + QVariantList{dj.anio, dj.periodo});
        return !rs->HayActual() ? QString() : rs->Valor(QStringLiteral("Generada")).toString();
    }

    // Declared before the session so that it is destroyed after it, as members go in reverse
    // order.
    Entorno entorno;
    Sesion sesion;
    QTemporaryDir destino;
};

// The sql text needs a %1, where the test puts kEnero. It must affect at least one row on its
// first run and must not fail on a second one.
struct CasoCambio {
    const char* prueba;
    const char* sql; // on the January 2024 declaration of the fixture
};

class CambioDespuesDeGenerar : public Cambios, public ::testing::WithParamInterface<CasoCambio> {};

// Has to name the same declaration as enero2024(), because the tests change rows through this
// condition and read the mark through that key. It works on ddjj and on the detail tables alike,
// since they share these column names.
const QString kEnero = QStringLiteral("cuit = '30712345671' AND Dj_TipoDJ = 1 AND Dj_NroRectif = 0 AND "
                                      "Dj_Anio = 2024 AND Dj_Periodo = 1");

} // namespace

// Every kind of change to what a generation files marks the declaration, whichever road wrote it;
// the generated state stays as stored, and a new generation starts afresh.
TEST_P(CambioDespuesDeGenerar, LaMarcaConSuMomentoHastaQueSeVuelveAGenerar) {
    const ClaveDDJJ dj = enero2024();
    generar();
    EXPECT_FALSE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, dj).has_value());
    EXPECT_EQ(generadaEnLista(dj), QStringLiteral("Si"));

    Reloj::fijar(kCambio);
    // A positive count proves that the fixture holds rows for this case, so a missing mark cannot
    // be blamed on a statement that found nothing.
    const int cambiadas = sesion.declaraciones.EjecutarSQL(QString::fromUtf8(GetParam().sql).arg(kEnero));
    ASSERT_GT(cambiadas, 0);
    Reloj::fijar(kCambio.addSecs(3600)); // a later change keeps the first one's time
    sesion.declaraciones.EjecutarSQL(QString::fromUtf8(GetParam().sql).arg(kEnero));

    // The second run was at 10:05, so finding 09:05 shows that the first moment was kept. The
    // total that grows by 1 really changes again on that run, while the deletes find nothing left.
    EXPECT_EQ(CambiosDDJJ::modificadaDesde(sesion.declaraciones, dj), std::optional<QDateTime>(kCambio));
    EXPECT_EQ(generadaEnLista(dj), QStringLiteral("Si (modificada)"));
    EXPECT_EQ(generadaEnPantalla(dj), QStringLiteral("Si (modificada)"));
    // Read straight from the table: the column still says Si, so the "(modificada)" seen above is
    // added when the state is read.
    EXPECT_EQ(sesion.declaraciones.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), kEnero, QString())
                  .toString(),
              QStringLiteral("Si"));

    generar();
    EXPECT_FALSE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, dj).has_value());
    EXPECT_EQ(generadaEnPantalla(dj), QStringLiteral("Si"));
}

// One insert, two updates and three deletes, each on a different table. The new seller takes its
// key from an existing operator so that it belongs to the declaration, and OR IGNORE lets the
// second run pass over the row already there.
INSTANTIATE_TEST_SUITE_P(
    Casos, CambioDespuesDeGenerar,
    ::testing::Values(
        CasoCambio{
            "un_vendedor_nuevo",
            "INSERT OR IGNORE INTO DatosVendedores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
            "Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado) SELECT Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, "
            "Dj_Periodo, Ope_Cuit, '20999999995', 1, 10.5 FROM DatosOperadores WHERE %1 LIMIT 1"},
        CasoCambio{"el_importe_de_un_comprador",
                   "UPDATE DatosCompradores SET Com_TotalVendido = Com_TotalVendido + 1 WHERE %1"},
        CasoCambio{"una_mercaderia_borrada", "DELETE FROM DatosMercaderias WHERE %1"},
        CasoCambio{"el_consumidor_final_de_un_operador",
                   "UPDATE DatosOperadores SET Com_TotalVendidoCF = 1234.5 WHERE %1"},
        CasoCambio{"un_puesto_borrado", "DELETE FROM DatosOperadores_UbicacionDelPuesto WHERE %1"},
        CasoCambio{"una_actividad_borrada", "DELETE FROM DatosOperadores_Naiib_Sec WHERE %1"}),
    NombreCaso());

TEST_F(Cambios, SinGenerarOEnOtraDeclaracionNoHayMarca) {
    const ClaveDDJJ enero = enero2024();
    // Not generated yet: changes are just the loading of the declaration.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias WHERE %1").arg(kEnero));
    EXPECT_FALSE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, enero).has_value());
    EXPECT_EQ(generadaEnLista(enero), QStringLiteral("No"));

    generar();
    QString error;
    // The positive result is the number of the new rectification and becomes part of its key
    // below.
    const int copia = OperacionesDDJJ::copiarDeclaracion(sesion.declaraciones, enero, &error);
    ASSERT_GT(copia, 0) << error.toStdString();
    const ClaveDDJJ rectificativa{enero.cuit, TipoDDJJ::Rectificativa, copia, 2024, 1};
    // Type 2 is the copy and the January original is type 1, so only the copy loses its buyers.
    // Neither is marked: the original was generated but not touched, the copy was touched but
    // never generated.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosCompradores WHERE Dj_TipoDJ = 2"));
    EXPECT_FALSE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, enero).has_value());
    EXPECT_FALSE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, rectificativa).has_value());
}

// The copy of a changed declaration is a new one: it does not inherit the mark.
TEST_F(Cambios, LaCopiaNoHeredaLaMarca) {
    const ClaveDDJJ enero = enero2024();
    generar();
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias WHERE %1").arg(kEnero));
    // Without a mark on the source, the check that the copy has none would prove nothing.
    ASSERT_TRUE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, enero).has_value());
    QString error;
    const int copia = OperacionesDDJJ::copiarDeclaracion(sesion.declaraciones, enero, &error);
    ASSERT_GT(copia, 0) << error.toStdString();
    EXPECT_FALSE(
        CambiosDDJJ::modificadaDesde(sesion.declaraciones, {enero.cuit, TipoDDJJ::Rectificativa, copia, 2024, 1})
            .has_value());
    EXPECT_TRUE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, enero).has_value());
}

// The moment 2024-02-12 09:05:00 is shown as day/month/year and hours:minutes, without the
// seconds.
TEST_F(Cambios, ElAvisoDeLaPantallaDeGeneracionDiceCuando) {
    EXPECT_EQ(Generacion::mensajeModificada(kCambio),
              QStringLiteral("La declaración se modificó el 12/02/2024 a las 09:05, después de su generación: el "
                             "archivo generado no tiene esos cambios. Vuelva a generarla antes de presentarla."));
}

// A file, or a backup, made before the record of changes existed: the start-up adds the table, the
// backup restores, and changes are marked from then on.
TEST_F(Cambios, UnArchivoYUnRespaldoAnterioresSeCompletan) {
    // A file from before both marks.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DROP TABLE ddjj_Revisiones"));
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DROP TABLE ddjj_Cambios"));
    QTemporaryDir respaldos;
    // Taken while both tables are absent, so the backup has neither of them.
    const Respaldo::Resultado hecho =
        Respaldo::crear(sesion.declaraciones, sesion.referencia, Entorno::kCuitDigitos, respaldos.path());
    ASSERT_TRUE(hecho.ok) << hecho.mensaje.toStdString();
    sesion.cerrarTodo();

    const Respaldo::Resultado restaurado = Respaldo::restaurar(hecho.ruta, Entorno::kCuitDigitos, entorno.programa());
    ASSERT_TRUE(restaurado.ok) << restaurado.mensaje.toStdString();

    // The fixture's data is not loaded again, so the generation below works on what the restored
    // files hold.
    entorno.iniciar(sesion);
    generar();
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias WHERE %1").arg(kEnero));
    EXPECT_TRUE(CambiosDDJJ::modificadaDesde(sesion.declaraciones, enero2024()).has_value());
}

// A review says something of a declaration only while its detail stays as reviewed; another
// declaration's changes, or its generation, leave it.
TEST_F(Cambios, LaRevisionSeRecuerdaHastaQueCambiaSuDetalle) {
    const ClaveDDJJ enero = enero2024();
    EXPECT_FALSE(CambiosDDJJ::ultimaRevision(sesion.declaraciones, enero).has_value());
    Reloj::fijar(kCambio);
    // Takes errors first and then warnings. No time is passed: the review is dated by Reloj, hence
    // kCambio below.
    CambiosDDJJ::recordarRevision(sesion.declaraciones, enero, 2, 5);
    const auto revisada = CambiosDDJJ::ultimaRevision(sesion.declaraciones, enero);
    ASSERT_TRUE(revisada.has_value());
    EXPECT_EQ(revisada->fecha, kCambio);
    EXPECT_EQ(revisada->errores, 2);
    EXPECT_EQ(revisada->avisos, 5);

    // A later review replaces the earlier one, so the 2 errors become 0.
    CambiosDDJJ::recordarRevision(sesion.declaraciones, enero, 0, 1);
    EXPECT_EQ(CambiosDDJJ::ultimaRevision(sesion.declaraciones, enero)->errores, 0);
    generar();
    // Leaves out period 1, so January's detail is as reviewed and its review must survive both
    // this and the generation.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias WHERE Dj_Periodo <> 1"));
    ASSERT_TRUE(CambiosDDJJ::ultimaRevision(sesion.declaraciones, enero).has_value());

    // One more operation for January's sellers is a change of detail, enough to make the review
    // disappear.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE DatosVendedores SET Ven_CantOperaciones = Ven_CantOperaciones + 1 WHERE %1")
            .arg(kEnero));
    EXPECT_FALSE(CambiosDDJJ::ultimaRevision(sesion.declaraciones, enero).has_value());
}
