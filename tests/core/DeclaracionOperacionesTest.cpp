/*
 * Checks the operations that create, delete, copy and refill sworn declarations, along with the
 * rules for the form that starts a new one and for ordering the list. The database tests begin
 * with a session loaded with January 2024, call one operation on sesion.declaraciones and then
 * read the tables back by the five-part declaration key. Failures in the middle of an operation
 * are provoked with temporary triggers, after which the tests require the old rows back and no
 * transaction left open. The parametrised suite creates declarations from the previous period and
 * compares what they took with the operators' register as it stands at that moment.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "db/Sentencia.h"
#include "declarations/OperacionesDDJJ.h"

#include <gtest/gtest.h>

using namespace DeclaracionDatos;
namespace Op = OperacionesDDJJ;

namespace {
// Gives each database test the same starting point: the agent's data and the complete declaration
// under the January 2024 key. Tests that need another declaration insert it themselves, so the
// fixed counts they expect refer to this load.
class Operaciones : public ::testing::Test {
protected:
    void SetUp() override {
        // The session has to be started first, because both loads work through it.
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
    }
    void TearDown() override { sesion.cerrarTodo(); }

    // Counts the rows of one table that belong to a declaration. The text in extra is appended to
    // the WHERE as it is, so it must begin with " AND " and carry its values as literals: only the
    // five key values are bound. Their order in valoresClaveDDJJ has to match the order of the
    // placeholders here.
    qint64 filas(const char* tabla, const ClaveDDJJ& dj, const QString& extra = {}) {
        return sesion.declaraciones.ContarRegistros(
            QLatin1String(tabla),
            QStringLiteral("cuit = ? AND Dj_TipoDJ = ? AND Dj_NroRectif = ? AND Dj_Anio = ? AND Dj_Periodo = ?") +
                extra,
            valoresClaveDDJJ(dj));
    }
    // Reads the generated mark from the declaration's header row. A test that expects "No" from it
    // therefore also shows that the header is still there.
    QString generada(const ClaveDDJJ& dj) {
        return sesion.declaraciones
            .BuscarValor(
                QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"),
                QStringLiteral("cuit = ? AND Dj_TipoDJ = ? AND Dj_NroRectif = ? AND Dj_Anio = ? AND Dj_Periodo = ?"),
                QString(), valoresClaveDDJJ(dj))
            .toString();
    }

    // Declared before the session so that it is destroyed after it; members are destroyed in
    // reverse order.
    Entorno entorno;
    Sesion sesion;
};

// The detail tables filled for each declaration. The ddjj header is left out because some
// operations empty the detail and keep the header, so tests check it apart. The loops use both the
// declaration key and Ope_Cuit on these tables, so a table added here needs those columns.
const char* const kTablas[] = {"DatosOperadores", "DatosOperadores_Naiib_Sec", "DatosOperadores_UbicacionDelPuesto",
                               "DatosVendedores", "DatosCompradores",          "DatosMercaderias"};
} // namespace

// Covers the checks made before a declaration is created. A rejection carries the message and the
// name of the control it concerns; both are empty when the input is accepted.
TEST(OperacionesReglas, ControlesDeUnaNuevaDeclaracion) {
    struct Caso {
        const char* anio;
        int periodo, tipo;
        const char* numero;
        const char* mensaje;
        const char* control;
    };
    // Each row breaks at most one rule, and the limits are tried on both sides. Periods 0 and 13
    // are refused while 12 passes; rectification numbers 0 and 100 are refused while 1 and 99
    // pass. Type 1 is accepted with no number, but type 2 demands one, and a missing number has a
    // different message from one out of range.
    const Caso casos[] = {
        {"", 1, 1, "", "Debe Ingresar el año de la Declaración Jurada que desea presentar.", "txtAño"},
        {"2024", 0, 1, "", "Debe Seleccionar el Período de la Declaración Jurada que desea presentar.", "cboperiodo"},
        {"2024", 13, 1, "", "Debe Seleccionar el Período de la Declaración Jurada que desea presentar.", "cboperiodo"},
        {"2024", 1, 0, "", "Debe Seleccionar el tipo de Declaración Jurada.", "cboSecuencia"},
        {"2024", 1, 2, "", "Debe Ingresar el Número de Rectificativa.", "txtNroRec"},
        {"2024", 1, 2, "1", "", ""},
        {"2024", 1, 2, "99", "", ""},
        {"2024", 1, 2, "0", "El Número de Rectificativa debe estar entre 1 y 99.", "txtNroRec"},
        {"2024", 1, 2, "100", "El Número de Rectificativa debe estar entre 1 y 99.", "txtNroRec"},
        {"2024", 12, 1, "", "", ""},
    };
    for (const Caso& c : casos) {
        const Rechazo r = Op::validoNuevaDeclaracion(QLatin1String(c.anio), c.periodo, c.tipo, QLatin1String(c.numero));
        // The expected texts hold accented letters in UTF-8, hence fromUtf8 rather than
        // QLatin1String. An accepted row compares well whether the rule returns a null or an empty
        // string, since QString treats them as equal.
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje)) << c.anio << "/" << c.periodo << " " << c.tipo;
        EXPECT_EQ(r.control, QString::fromUtf8(c.control));
        // The second function returns only the text, and it must agree with the message of the
        // first for the same input.
        EXPECT_EQ(Op::verificoNuevaDeclaracion(QLatin1String(c.anio), c.periodo, c.tipo, QLatin1String(c.numero)),
                  r.mensaje);
    }
}

// The absolute value of the argument picks the column and its sign the direction. The chosen
// column moves to the front and the others keep their relative order, ascending by default: -4
// puts Dj_TipoDj DESC first, followed by year, period and generated mark.
TEST(OperacionesReglas, OrdenDeLaListaPorCadaEncabezado) {
    struct Caso {
        int columna;
        const char* orden;
    };
    const Caso casos[] = {
        {1, "Dj_Anio ASC, Dj_Periodo, Dj_TipoDj, Dj_Generada"},
        {-1, "Dj_Anio DESC, Dj_Periodo, Dj_TipoDj, Dj_Generada"},
        {2, "Dj_Periodo ASC, Dj_Anio, Dj_TipoDj, Dj_Generada"},
        {-4, "Dj_TipoDj DESC, Dj_Anio, Dj_Periodo, Dj_Generada"},
        {5, "Dj_Generada ASC, Dj_Anio, Dj_Periodo, Dj_TipoDj"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Op::ordenLista(c.columna), QString::fromUtf8(c.orden)) << c.columna;
}

// Uses May so that the key does not clash with the January declaration already loaded.
TEST_F(Operaciones, NuevaYDuplicada) {
    const ClaveDDJJ dj{QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 5};
    QString error;
    ASSERT_TRUE(Op::nuevaDeclaracion(sesion.declaraciones, dj, &error)) << error.toStdString();
    EXPECT_EQ(generada(dj), QStringLiteral("No"));
    // The same key a second time must be refused with a readable message, and the refusal must not
    // leave a transaction open for the next operation.
    EXPECT_FALSE(Op::nuevaDeclaracion(sesion.declaraciones, dj, &error));
    EXPECT_EQ(error, QStringLiteral("La declaración jurada ya existe."));
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

TEST_F(Operaciones, EliminarQuitaTodoLoDeLaDeclaracionYNadaMas) {
    QString error;
    ASSERT_TRUE(Op::eliminarDeclaracion(sesion.declaraciones, enero2024(), &error)) << error.toStdString();
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024()), 0) << t;
    EXPECT_EQ(filas("ddjj", enero2024()), 0);
    // The empty condition counts the whole register. Its three rows must survive, because deleting
    // a declaration removes what was declared and not the operators known to the agent.
    EXPECT_EQ(sesion.declaraciones.ContarRegistros(QStringLiteral("PadronOperadores"), {}), 3);
}

// Emptying the operators' branch also invalidates the presentation: the mark goes back to "No" and
// the generation date to null, while the header row stays.
TEST_F(Operaciones, RamaDeOperadoresQuitaSuDetalleYLaMarcaDeGenerada) {
    // Marks the declaration as generated so that the "liq" branch has something to lose; without
    // this the later check that it is empty would prove nothing.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = '2024-02-01'"));
    EXPECT_TRUE(Op::ramaConDatos(sesion.declaraciones, enero2024(), QStringLiteral("consu")));
    EXPECT_TRUE(Op::ramaConDatos(sesion.declaraciones, enero2024(), QStringLiteral("liq")));
    QString error;
    ASSERT_TRUE(Op::eliminarRama(sesion.declaraciones, enero2024(), QStringLiteral("consu"), &error));
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024()), 0) << t;
    EXPECT_EQ(generada(enero2024()), QStringLiteral("No"));
    // The "liq" branch reports data according to the generated mark, so it turns empty although
    // only "consu" was removed.
    EXPECT_FALSE(Op::ramaConDatos(sesion.declaraciones, enero2024(), QStringLiteral("liq")));
    EXPECT_EQ(filas("ddjj", enero2024(), QStringLiteral(" AND Dj_FechaGenerada IS NULL")), 1);
}

// The opposite direction of the previous case: removing the presentation clears the mark but
// leaves the declared detail, here the three sellers, untouched.
TEST_F(Operaciones, RamaDePresentacionSoloQuitaLaMarca) {
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    QString error;
    ASSERT_TRUE(Op::eliminarRama(sesion.declaraciones, enero2024(), QStringLiteral("liq"), &error));
    EXPECT_EQ(generada(enero2024()), QStringLiteral("No"));
    EXPECT_EQ(filas("DatosVendedores", enero2024()), 3);
}

// A fines declaration keeps its detail in liqMulta and not in the operators' tables, so "mul" has
// data and "consu" has none.
TEST_F(Operaciones, RamaDeMultas) {
    const ClaveDDJJ multas{QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1};
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 3, 0, 2024, 1, 'No')"));
    // This table spells its key columns with DJ_ where ddjj uses Dj_. SQLite ignores case in
    // column names, which lets filas query both with the same condition.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO liqMulta (cuit, DJ_Anio, DJ_Periodo, DJ_TipoDJ, "
                       "DJ_NroRectif, Tipo, importe) VALUES ('30712345671', 2024, 1, 3, 0, 1, 50.0)"));
    EXPECT_TRUE(Op::ramaConDatos(sesion.declaraciones, multas, QStringLiteral("mul")));
    EXPECT_FALSE(Op::ramaConDatos(sesion.declaraciones, multas, QStringLiteral("consu")));
    QString error;
    ASSERT_TRUE(Op::eliminarRama(sesion.declaraciones, multas, QStringLiteral("mul"), &error));
    EXPECT_EQ(filas("liqMulta", multas), 0);
    // Removing the branch deletes the fines but not the declaration itself.
    EXPECT_EQ(filas("ddjj", multas), 1);
}

// Asks, sheet by sheet, whether an operator has anything declared. The CUIT may come with hyphens,
// as "20-11122233-3" does, and still find the row stored as digits. An unknown sheet name or an
// empty CUIT answers false instead of failing.
TEST_F(Operaciones, HojasDeUnOperadorDeclarado) {
    const ClaveDDJJ dj = enero2024();
    struct Caso {
        const char* ope;
        const char* hoja;
        bool lleno;
    };
    // Only the first operator has a final-consumer total and goods.
    const Caso casos[] = {
        {"20222333444", "frmActividades", true},         {"20222333444", "frmDatosCompradoresCF", true},
        {"20222333444", "frmDatosMercaderias", true},    {"20-11122233-3", "frmDatosVendedores", true},
        {"20111222333", "frmDatosCompradoresCF", false}, {"20111222333", "frmDatosMercaderias", false},
        {"20111222333", "frmNoExiste", false},           {"", "frmDatosVendedores", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(
            Op::hojaOperadorConDatos(sesion.declaraciones, dj, QString::fromUtf8(c.ope), QString::fromUtf8(c.hoja)),
            c.lleno)
            << c.ope << " " << c.hoja;
}

// The list has two entries although the register holds three rows, since only active operators are
// offered. The mark tells whether the operator is part of the declaration asked about.
TEST_F(Operaciones, PadronListaSoloActivosConSuMarca) {
    const auto lista = Op::operadoresPadron(sesion.declaraciones, enero2024());
    // An assertion that stops the test, because the lines below index the list.
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].cuit, QStringLiteral("20111222333"));
    EXPECT_TRUE(lista[0].marcado && lista[1].marcado);
    // Same agent and year but another period, where nothing has been declared: the operators are
    // still listed, now without the mark.
    ClaveDDJJ otra = enero2024();
    otra.periodo = 2;
    EXPECT_FALSE(Op::operadoresPadron(sesion.declaraciones, otra)[0].marcado);
}

// The list passed to the rebuild is the full set of operators to keep, not a set of changes. An
// operator missing from it loses its rows in all the detail tables; the one that stays is given
// here with hyphens and must match its stored digits.
TEST_F(Operaciones, DesmarcarUnOperadorQuitaSoloLoSuyo) {
    QString error;
    ASSERT_TRUE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(), {QStringLiteral("20-22233344-4")}, &error))
        << error.toStdString();
    const QString suyo = QStringLiteral(" AND Ope_Cuit = '20111222333'");
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024(), suyo), 0) << t;
    // What remains belongs to 20222333444 alone. Of three sellers two are left, of two buyers one,
    // and both goods stay because the removed operator had none.
    EXPECT_EQ(filas("DatosOperadores", enero2024()), 1);
    EXPECT_EQ(filas("DatosOperadores_Naiib_Sec", enero2024()), 2);
    EXPECT_EQ(filas("DatosOperadores_UbicacionDelPuesto", enero2024()), 2);
    EXPECT_EQ(filas("DatosVendedores", enero2024()), 2);
    EXPECT_EQ(filas("DatosCompradores", enero2024()), 1);
    EXPECT_EQ(filas("DatosMercaderias", enero2024()), 2);
    // After a rebuild no operator row may keep a value in Ope_Imp_Estado.
    EXPECT_EQ(filas("DatosOperadores", enero2024(), QStringLiteral(" AND Ope_Imp_Estado IS NOT NULL")), 0);
    // The final-consumer total entered for the operator that stays is kept.
    EXPECT_EQ(filas("DatosOperadores", enero2024(), QStringLiteral(" AND Com_TotalVendidoCF = 1234.5")), 1);
}

// An empty list is a valid request, not an error: it leaves the declaration with no operators and
// no detail.
TEST_F(Operaciones, NingunoMarcadoVaciaLaDeclaracion) {
    QString error;
    ASSERT_TRUE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(), {}, &error));
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024()), 0) << t;
}

// One valid CUIT does not save the list: a single CUIT that is not an active operator rejects it
// whole. The message shows it with hyphens, 23999888777 as 23-99988877-7.
TEST_F(Operaciones, UnCuitQueNoEsOperadorActivoSeRechazaSinCambiarNada) {
    QString error;
    std::vector<int> progreso;
    EXPECT_FALSE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(),
                                           {QStringLiteral("20111222333"), QStringLiteral("23999888777")}, &error,
                                           [&](int p) { progreso.push_back(p); }));
    EXPECT_EQ(error, QStringLiteral("No son operadores activos del padrón: 23-99988877-7."));
    EXPECT_EQ(filas("DatosOperadores", enero2024()), 2);
    // The check comes before any progress is reported, so a caller showing a progress bar sees no
    // movement on a rejected list.
    EXPECT_TRUE(progreso.empty());
}

TEST_F(Operaciones, UnFalloAMitadDeshaceTodaLaReconstruccion) {
    // RAISE(ABORT) undoes only the statement that fired the trigger and leaves the transaction
    // open with its earlier changes. The rebuild has to roll back by itself, and the counts below,
    // equal to those loaded, show that it did. Being temporary, the trigger lasts no longer than
    // its connection.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON DatosOperadores_UbicacionDelPuesto "
                       "WHEN NEW.Ope_Cuit = '20222333444' BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    QString error;
    EXPECT_FALSE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(),
                                           {QStringLiteral("20111222333"), QStringLiteral("20222333444")}, &error));
    EXPECT_EQ(filas("DatosOperadores", enero2024()), 2);
    EXPECT_EQ(filas("DatosVendedores", enero2024()), 3);
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

// The return value is the number given to the new rectification, one above the highest that exists
// for the period.
TEST_F(Operaciones, CopiarCreaLaRectificativaSiguienteConTodo) {
    // Sets a mark and a due date on the source so that the checks below can show that neither
    // passes to the copy.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaVencimiento = '2024-02-15'"));
    // Number 2 exists without a number 1. The copy must therefore be 3, not the first free number.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 2, 2, 2024, 1, 'No')"));
    QString error;
    const int n = Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error);
    ASSERT_EQ(n, 3) << error.toStdString();
    const ClaveDDJJ copia{QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 3, 2024, 1};
    // Compares each table with the source instead of fixed figures, so the test still holds if the
    // loaded data changes.
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, copia), filas(t, enero2024())) << t;
    EXPECT_EQ(generada(copia), QStringLiteral("No"));
    EXPECT_EQ(filas("ddjj", copia, QStringLiteral(" AND Dj_FechaVencimiento IS NULL")), 1);
    // Copying the same source again counts the copy just made, so it yields 4.
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error), 4);
}

// The highest number is already 99, so the next would be 100, outside the 1 to 99 that
// validoNuevaDeclaracion accepts. The copy returns -1 with an explanation and writes no header
// under number 100.
TEST_F(Operaciones, CopiarNoPasaDeLaRectificativa99) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 2, 99, 2024, 1, 'No')"));
    QString error;
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error), -1);
    EXPECT_EQ(error, QStringLiteral("No se puede copiar la declaración jurada: ya existe la rectificativa número 99 "
                                    "de este período, la última que admite la presentación."));
    EXPECT_EQ(filas("ddjj", {QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 100, 2024, 1}), 0);
}

// Two ways to get -1: a fines declaration is refused by its type, and a copy that fails halfway
// must disappear whole.
TEST_F(Operaciones, CopiarNoCopiaMultasYUnFalloNoDejaNada) {
    QString error;
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, {QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1},
                                    &error),
              -1);
    EXPECT_EQ(error, QStringLiteral("No puede copiar MULTAS."));

    // The condition on the number makes the trigger hit only rows of a rectification; those of the
    // original, numbered 0, are not affected.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON DatosVendedores "
                       "WHEN NEW.Dj_NroRectif > 0 BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error), -1);
    // With no rectification yet the copy would have been number 1, so that is the key that must
    // have no header and no detail.
    const ClaveDDJJ copia{QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 1, 2024, 1};
    EXPECT_EQ(filas("ddjj", copia), 0);
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, copia), 0) << t;
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

namespace {

// Builds keys for the one agent used in these tests, leaving only type, rectification number, year
// and period to read in the table of cases.
ClaveDDJJ del(TipoDDJJ tipo, int rectificativa, int anio, int periodo) {
    return {QStringLiteral("30712345671"), tipo, rectificativa, anio, periodo};
}

// One scenario for creating a declaration from the previous period. The earlier declarations are
// created first, then the change to the register runs, and only then is the new one requested.
struct CasoAnterior {
    const char* prueba;
    std::vector<std::pair<ClaveDDJJ, QStringList>> previas; // besides January 2024's, with their operators
    const char* cambioPadron;                               // run on the register before; may be null
    ClaveDDJJ nueva;
    // Empty when no declaration of the preceding period should be found.
    std::optional<ClaveDDJJ> anterior;
    // Must be listed in ascending CUIT order, because it is compared with a query sorted that way.
    QStringList tomados; // the new declaration's operators
    // How many operators of the previous declaration are left out for no longer being active in
    // the register.
    int fuera;
    const char* mensaje;
};

// Several rows include a declaration that must not be chosen. For January 2025 the source is
// 12/2024 although 12/2025 also exists. For February 2024 it is rectification 2, although a fines
// declaration has the higher number 5. March 2024 finds nothing even with January loaded, since
// only the period immediately before counts. Finding no source, or no active operator in it, still
// creates the declaration, with zero operators. The messages change between singular and plural
// with each count.
const CasoAnterior kCasosAnterior[] = {
    {"febrero toma los de enero del mismo año con los datos de hoy del padrón",
     {},
     "UPDATE PadronOperadores SET Ope_RazonSocial = 'Frutas del Sur S.A.' WHERE Ope_Cuit = '20222333444'",
     del(TipoDDJJ::Original, 0, 2024, 2),
     del(TipoDDJJ::Original, 0, 2024, 1),
     {QStringLiteral("20111222333"), QStringLiteral("20222333444")},
     0,
     "Se tomaron 2 operadores de la declaración jurada 01/2024."},
    {"enero toma los de diciembre del año anterior",
     {{del(TipoDDJJ::Original, 0, 2024, 12), {QStringLiteral("20111222333")}},
      {del(TipoDDJJ::Original, 0, 2025, 12), {QStringLiteral("20222333444")}}},
     nullptr,
     del(TipoDDJJ::Original, 0, 2025, 1),
     del(TipoDDJJ::Original, 0, 2024, 12),
     {QStringLiteral("20111222333")},
     0,
     "Se tomó 1 operador de la declaración jurada 12/2024."},
    {"la anterior es su última rectificativa y nunca la de multas",
     {{del(TipoDDJJ::Rectificativa, 1, 2024, 1), {QStringLiteral("20111222333")}},
      {del(TipoDDJJ::Rectificativa, 2, 2024, 1), {QStringLiteral("20222333444")}},
      {del(TipoDDJJ::Multa, 5, 2024, 1), {}}},
     nullptr,
     del(TipoDDJJ::Rectificativa, 1, 2024, 2),
     del(TipoDDJJ::Rectificativa, 2, 2024, 1),
     {QStringLiteral("20222333444")},
     0,
     "Se tomó 1 operador de la declaración jurada 01/2024 (rectificativa 2)."},
    {"un operador quitado del padrón queda fuera y se cuenta",
     {},
     "DELETE FROM PadronOperadores WHERE Ope_Cuit = '20111222333'",
     del(TipoDDJJ::Original, 0, 2024, 2),
     del(TipoDDJJ::Original, 0, 2024, 1),
     {QStringLiteral("20222333444")},
     1,
     "Se tomó 1 operador de la declaración jurada 01/2024. 1 operador de esa declaración ya no está activo en el "
     "padrón y no se tomó."},
    {"los operadores dados de baja en el padrón quedan fuera",
     {},
     "UPDATE PadronOperadores SET Est_Codigo = 2",
     del(TipoDDJJ::Original, 0, 2024, 2),
     del(TipoDDJJ::Original, 0, 2024, 1),
     {},
     2,
     "Se tomaron 0 operadores de la declaración jurada 01/2024. 2 operadores de esa declaración ya no están "
     "activos en el padrón y no se tomaron."},
    {"sin declaración anterior se crea sin operadores",
     {},
     nullptr,
     del(TipoDDJJ::Original, 0, 2024, 3),
     std::nullopt,
     {},
     0,
     "No hay una declaración jurada del período anterior de la que tomar los operadores: la declaración se creó "
     "sin operadores."},
};

// Inherits the loaded January 2024, so rows with no earlier declarations of their own still have
// one to take operators from.
class OperadoresDelPeriodoAnterior : public Operaciones, public ::testing::WithParamInterface<CasoAnterior> {
protected:
    // Returns the declared operators in a fixed order, so that the result can be compared directly
    // with the expected list.
    QStringList operadores(const ClaveDDJJ& dj) {
        QStringList cuits;
        Sentencia s(sesion.declaraciones,
                    QStringLiteral("SELECT Ope_Cuit FROM DatosOperadores WHERE ") + condicionClaveDDJJ() +
                        QStringLiteral(" ORDER BY Ope_Cuit"),
                    valoresClaveDDJJ(dj));
        while (s.siguiente())
            cuits << s.valor(0).toString();
        return cuits;
    }
};

} // namespace

TEST_P(OperadoresDelPeriodoAnterior, TomaLosOperadoresComoEstanHoyEnElPadronYNadaMas) {
    const CasoAnterior& c = GetParam();
    QString error;
    // The earlier declarations take their operators from the register while it is still unchanged.
    for (const auto& [previa, suyos] : c.previas) {
        ASSERT_TRUE(Op::nuevaDeclaracion(sesion.declaraciones, previa, &error)) << error.toStdString();
        ASSERT_TRUE(Op::reconstruirOperadores(sesion.declaraciones, previa, suyos, &error)) << error.toStdString();
    }
    // Runs after the earlier declarations are complete, so they keep the old data and the register
    // has the new. Only that difference reveals which of the two the new declaration reads: in the
    // first case the name must be "Frutas del Sur S.A.".
    if (c.cambioPadron)
        sesion.declaraciones.EjecutarSQL(QString::fromUtf8(c.cambioPadron));

    Op::OperadoresTomados tomados;
    ASSERT_TRUE(Op::nuevaDeclaracionDesdeAnterior(sesion.declaraciones, c.nueva, &tomados, &error))
        << error.toStdString();
    EXPECT_EQ(filas("ddjj", c.nueva), 1);
    EXPECT_EQ(generada(c.nueva), QStringLiteral("No"));
    // Two empty optionals compare equal, which covers the case without a previous declaration.
    EXPECT_TRUE(tomados.anterior == c.anterior);
    EXPECT_EQ(operadores(c.nueva), c.tomados);
    EXPECT_EQ(tomados.tomados, c.tomados.size());
    EXPECT_EQ(tomados.fueraDelPadron, c.fuera);
    EXPECT_EQ(Op::mensajeOperadoresTomados(tomados), QString::fromUtf8(c.mensaje));

    // The register's data of today, never what the previous declaration had declared.
    for (const char* t : {"DatosVendedores", "DatosCompradores", "DatosMercaderias"})
        EXPECT_EQ(filas(t, c.nueva), 0) << t;
    // January has a final-consumer total of 1234.5 for 20222333444, which would show up here if
    // the operator's row were copied from it.
    EXPECT_EQ(filas("DatosOperadores", c.nueva, QStringLiteral(" AND Com_TotalVendidoCF IS NOT NULL")), 0);
    // Matches a declared operator only if the register has it with the same name today. Counting
    // the matches and comparing with the number taken shows that none kept an older name.
    const QString comoElPadron = QStringLiteral(
        " AND EXISTS (SELECT 1 FROM PadronOperadores p WHERE p.Cuit = DatosOperadores.Cuit AND p.Ope_Cuit = "
        "DatosOperadores.Ope_Cuit AND p.Ope_RazonSocial = DatosOperadores.Ope_RazonSocial)");
    EXPECT_EQ(filas("DatosOperadores", c.nueva, comoElPadron), c.tomados.size());
    // The expected activities and workplaces are added up from the register for each operator
    // taken, so they follow whatever the case changed in it. The sums filter by operator only,
    // which works while a single agent has those operators registered.
    qint64 actividades = 0, puestos = 0;
    for (const QString& ope : c.tomados) {
        actividades += sesion.declaraciones.ContarRegistros(QStringLiteral("PadronOperadores_Naiib"),
                                                            QStringLiteral("Ope_Cuit = ?"), {ope});
        puestos += sesion.declaraciones.ContarRegistros(QStringLiteral("PadronOperadores_UbicacionDelPuesto"),
                                                        QStringLiteral("Ope_Cuit = ?"), {ope});
    }
    EXPECT_EQ(filas("DatosOperadores_Naiib_Sec", c.nueva), actividades);
    EXPECT_EQ(filas("DatosOperadores_UbicacionDelPuesto", c.nueva), puestos);
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

// Turns each row of the table into a test of its own, so a new scenario needs only a new row.
INSTANTIATE_TEST_SUITE_P(Casos, OperadoresDelPeriodoAnterior, ::testing::ValuesIn(kCasosAnterior),
                         NombrePorDescripcion());

// Fines declarations have no operators to take, so the request fails as a whole and does not leave
// an empty header behind.
TEST_F(Operaciones, UnaDeMultasNoTomaOperadoresYNoSeCrea) {
    const ClaveDDJJ multas = del(TipoDDJJ::Multa, 0, 2024, 2);
    QString error;
    Op::OperadoresTomados tomados;
    EXPECT_FALSE(Op::nuevaDeclaracionDesdeAnterior(sesion.declaraciones, multas, &tomados, &error));
    EXPECT_EQ(error, QStringLiteral("Las declaraciones de multas no tienen operadores."));
    EXPECT_EQ(filas("ddjj", multas), 0);
}

TEST_F(Operaciones, TomarLosOperadoresEsTodoONada) {
    const ClaveDDJJ febrero = del(TipoDDJJ::Original, 0, 2024, 2);
    // Limited to period 2 so that only the rows being written for February fail and January is
    // left alone.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON DatosOperadores_UbicacionDelPuesto "
                       "WHEN NEW.Dj_Periodo = 2 BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    QString error;
    Op::OperadoresTomados tomados;
    EXPECT_FALSE(Op::nuevaDeclaracionDesdeAnterior(sesion.declaraciones, febrero, &tomados, &error));
    // Checks only that there is some text, since the wording comes from a failure raised inside
    // the database.
    EXPECT_FALSE(error.isEmpty());
    // The header must vanish together with the operators: creating the declaration and filling it
    // succeed or fail as one.
    EXPECT_EQ(filas("ddjj", febrero), 0);
    EXPECT_EQ(filas("DatosOperadores", febrero), 0);
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

// February already has one operator while January has two. If the refused call had taken them
// anyway, the last count would be 2 instead of 1.
TEST_F(Operaciones, UnaDeclaracionQueYaExisteNoSeTocaAlTomarLosOperadores) {
    const ClaveDDJJ febrero = del(TipoDDJJ::Original, 0, 2024, 2);
    QString error;
    ASSERT_TRUE(Op::nuevaDeclaracion(sesion.declaraciones, febrero, &error));
    ASSERT_TRUE(Op::reconstruirOperadores(sesion.declaraciones, febrero, {QStringLiteral("20111222333")}, &error));
    Op::OperadoresTomados tomados;
    EXPECT_FALSE(Op::nuevaDeclaracionDesdeAnterior(sesion.declaraciones, febrero, &tomados, &error));
    EXPECT_EQ(error, QStringLiteral("La declaración jurada ya existe."));
    EXPECT_EQ(filas("DatosOperadores", febrero), 1);
}
