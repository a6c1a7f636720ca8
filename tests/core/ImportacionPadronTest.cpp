// The register's activities (record type 2) and stalls (record type 3) read from files: the
// register screens' checks on every record, the all-or-nothing loading and the stall codes.
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "db/Recordset.h"
#include "import/Diseno.h"
#include "import/Importador.h"
#include "import/TipoRegistro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// In the register: A with its principal activity 461011 and stalls 1 and 3; B with nothing.
const QString kA = QStringLiteral("20111111112");
const QString kB = QStringLiteral("27123456780");
const QString kFuera = QStringLiteral("20222222223"); // a valid CUIT the register does not hold

// Eleven Naiib codes, for the limit of secondary activities.
const QStringList kCodigos{"461011", "461012", "461013", "461014", "461015", "461019",
                           "462110", "462120", "462130", "463111", "463112"};

// Deliberately not derived from `::testing::Test`: the fixtures below combine it with either
// `TestWithParam` or `Test`, and a second `Test` base here would make their `SetUp` and the
// conversion to `Test` ambiguous.
class ImportacionPadron {
protected:
    // Has to run from the fixture's `SetUp`, before an importer is built: `iniciar` comes first
    // because the agent's CUIT and the declarations connection used below are taken from the
    // started session. The expected texts and row lists of the tests count on exactly these rows.
    void preparar() {
        entorno.iniciar(sesion);
        contexto.cuitAgente = sesion.cuitAgente;
        for (const QString& ope : {kA, kB})
            sesion.declaraciones.EjecutarSQL(
                QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                               "VALUES (?, ?, 'OPERADOR', 1, 1)"),
                {sesion.cuitAgente, ope});
        // Type 1 is the principal activity. Having it here lets a single-record file trip both the
        // "second principal" check (461012 with type 1) and the "already has it" check (461011
        // with type 2).
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) "
                           "VALUES (?, ?, '461011', 1)"),
            {sesion.cuitAgente, kA});
        // Code 2 is left free on purpose: numbering on from the highest code gives 4, whereas
        // filling the gap would give 2 and counting the rows would give 3.
        for (int codigo : {1, 3})
            sesion.declaraciones.EjecutarSQL(
                QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto (Cuit, Ope_Cuit, Pue_Codigo, Pue_Nave, "
                               "Pue_Puesto) VALUES (?, ?, ?, 'N', 'P')"),
                {sesion.cuitAgente, kA, codigo});
    }
    // A delimited file (";" after every field), as written.
    QString archivo(const QStringList& lineas) {
        // The counter gives each call its own file (f1.txt, f2.txt, ...), so a test that verifies
        // twice does not overwrite what it wrote the first time.
        const QString ruta = QDir(dir.path()).filePath(QStringLiteral("f%1.txt").arg(++m_archivos));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        // Every line ends in CR LF, the last one included. The bytes may still be in the buffer
        // here; they reach the disk when `f` is destroyed on return, before the caller passes the
        // path to the importer.
        f.write(lineas.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toUtf8());
        return ruta;
    }
    // Takes the caller's importer by reference because `cargar` is given no path: it loads what
    // this verification left in that same object.
    ResultadoVerificacion verificar(Importador& imp, const QStringList& lineas) {
        return imp.verificar(archivo(lineas), QStringLiteral(";"));
    }
    // The rows of a register table, one text per row.
    QStringList filas(const QString& sql) {
        // The query must have exactly one placeholder, which receives the agent's CUIT.
        auto rs = sesion.declaraciones.AbrirRecordset(sql, {sesion.cuitAgente}, ConexionBD::TipoRecordset::Instantanea);
        QStringList todas;
        for (int f = 0; f < rs->RecordCount(); ++f) {
            QStringList campos;
            for (int c = 0; c < rs->CantidadCampos(); ++c)
                campos << rs->ValorEn(f, c).toString();
            // An empty field keeps its separators, so B's stall 1 with no nave and puesto 7 reads
            // `27123456780|1||7`.
            todas << campos.join(QLatin1Char('|'));
        }
        return todas;
    }
    // Ordered by operator and code, so that the lists can be compared whole, whatever order the
    // rows were inserted in.
    QStringList actividades() {
        return filas(QStringLiteral("SELECT Ope_Cuit, codNaiib, Act_Codigo FROM PadronOperadores_Naiib WHERE Cuit = ? "
                                    "ORDER BY Ope_Cuit, codNaiib"));
    }
    QStringList puestos() {
        return filas(
            QStringLiteral("SELECT Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto FROM "
                           "PadronOperadores_UbicacionDelPuesto WHERE Cuit = ? ORDER BY Ope_Cuit, Pue_Codigo"));
    }

    Entorno entorno;
    Sesion sesion;
    ContextoImportacion contexto;
    QTemporaryDir dir;
    int m_archivos = 0;
};

// `esperado` is searched for inside the report, not compared with all of it. Where it ends in CR
// LF it also pins the end of the message; the shorter ones match only a fragment.
struct CasoPadron {
    const char* prueba;
    int tipo;
    QStringList lineas;
    QString esperado; // a text of the report; empty: the file is accepted
};

// Gives B `cuantas` different secondary activities (type 2), the first being
// `27123456780;461011;2;`. B starts with none, so ten reach the limit and the eleventh record is
// the one refused. `cuantas` cannot exceed the eleven entries of `kCodigos`, which is indexed
// without a check.
QStringList secundariasDeB(int cuantas) {
    QStringList l;
    for (int i = 1; i <= cuantas; ++i)
        l << kB + QLatin1Char(';') + kCodigos[i - 1] + QStringLiteral(";2;");
    return l;
}

// Records are numbered from 1 in the messages. Several cases separate the register's content from
// the file's own: B has no principal at the start, so in the file with two of them record 1 passes
// and record 2 fails because of record 1. An identical line is reported as a duplicate record,
// while the same activity with another type is reported as already existing. The array must stay
// below `kA`, `kB` and `kCodigos`, since objects at namespace scope are initialised in order of
// definition.
const CasoPadron kCasos[] = {
    // Activities.
    {"actividades de dos operadores",
     TipoRegistro::Actividades,
     {kA + ";461012;2;", kB + ";461011;1;", kB + ";461013;2;"},
     {}},
    {"operador que no está en el padrón",
     TipoRegistro::Actividades,
     {kFuera + ";461012;2;"},
     "Error en Registro 1: No existe el operador en el padrón\r\n"},
    {"CUIT con dígito verificador erróneo",
     TipoRegistro::Actividades,
     {"20111111113;461012;2;"},
     " deben ser CUIT ('99-99999999-9' ó '99 99999999 9')"},
    {"actividad que no existe",
     TipoRegistro::Actividades,
     {kA + ";999999;2;"},
     "Error en Registro 1: No existe la actividad\r\n"},
    {"código de actividad faltante", TipoRegistro::Actividades, {kA + ";;2;"}, "''Código'' no pueden faltar!"},
    {"tipo escrito con su letra o su nombre",
     TipoRegistro::Actividades,
     {kB + ";461011;Principal;", kB + ";461012; s ;", kA + ";461013;SECUNDARIA;"},
     {}},
    {"tipo de actividad que no existe",
     TipoRegistro::Actividades,
     {kA + ";461012;3;"},
     "Error en Registro 1: No existe el tipo de actividad\r\n"},
    {"tipo de actividad escrito de otro modo",
     TipoRegistro::Actividades,
     {kA + ";461012;Secundario;"},
     "Error en Registro 1: No existe el tipo de actividad\r\n"},
    {"tipo de actividad faltante", TipoRegistro::Actividades, {kA + ";461012;;"}, "''Tipo'' no pueden faltar!"},
    {"segunda principal del operador",
     TipoRegistro::Actividades,
     {kA + ";461012;1;"},
     "Error en Registro 1: Ya existe la actividad principal\r\n"},
    {"dos principales en el archivo",
     TipoRegistro::Actividades,
     {kB + ";461011;1;", kB + ";461012;1;"},
     "Error en Registro 2: Ya existe la actividad principal\r\n"},
    {"actividad que el operador ya tiene",
     TipoRegistro::Actividades,
     {kA + ";461011;2;"},
     "Error en Registro 1: Ya existe esa actividad\r\n"},
    {"misma actividad dos veces en el archivo",
     TipoRegistro::Actividades,
     {kB + ";461012;1;", kB + ";461012;2;"},
     "Error en Registro 2: Ya existe esa actividad\r\n"},
    {"registro repetido",
     TipoRegistro::Actividades,
     {kB + ";461012;2;", kB + ";461012;2;"},
     "Error en Registro 2: Registro duplicado."},
    {"diez secundarias", TipoRegistro::Actividades, secundariasDeB(10), {}},
    {"once secundarias", TipoRegistro::Actividades, secundariasDeB(11),
     "Error en Registro 11: Ya existen diez actividades secundarias\r\n"},
    // Stalls.
    {"puestos de dos operadores",
     TipoRegistro::Puestos,
     {kA + ";Nave 1;12;", kB + ";;7;", kB + ";Galpón;;", kA + ";N;P;"},
     {}},
    {"puesto de un operador que no está en el padrón",
     TipoRegistro::Puestos,
     {kFuera + ";A;1;"},
     "Error en Registro 1: No existe el operador en el padrón\r\n"},
    {"puesto con CUIT erróneo", TipoRegistro::Puestos, {"2011111111;A;1;"}, " deben ser CUIT"},
    {"puesto sin nave ni puesto",
     TipoRegistro::Puestos,
     {kA + ";;;"},
     "Error en Registro 1: Debe definir la nave o el puesto.\r\n"},
    {"nave con caracteres no permitidos",
     TipoRegistro::Puestos,
     {kA + ";A*1;2;"},
     "Error en Registro 1: Existen caracteres no permitidos en Nave\r\n"},
    {"puesto con caracteres no permitidos",
     TipoRegistro::Puestos,
     {kA + ";A1;2$;"},
     "Error en Registro 1: Existen caracteres no permitidos en Puesto\r\n"},
    {"puesto repetido en el archivo",
     TipoRegistro::Puestos,
     {kB + ";A;1;", kB + ";A;1;"},
     "Error en Registro 2: Registro duplicado."},
};

// The register is prepared anew for each case, so no case sees another's data, and the order of
// the table does not matter.
class ChequeosPadron : public ImportacionPadron, public ::testing::TestWithParam<CasoPadron> {
protected:
    void SetUp() override { preparar(); }
};

} // namespace

TEST_P(ChequeosPadron, CadaRegistroPasaLosChequeosDeLaPantalla) {
    const CasoPadron& c = GetParam();
    Importador imp(sesion.declaraciones, c.tipo, contexto);
    const ResultadoVerificacion r = verificar(imp, c.lineas);
    if (c.esperado.isEmpty()) {
        EXPECT_TRUE(r.exitosa()) << r.informe.toStdString();
        // The line break after the last record must not count as one more record.
        EXPECT_EQ(r.lineas, c.lineas.size());
    } else {
        EXPECT_FALSE(r.exitosa());
        EXPECT_TRUE(r.informe.contains(c.esperado)) << r.informe.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, ChequeosPadron, ::testing::ValuesIn(kCasos), NombrePorDescripcion());

namespace {
class CargaPadron : public ImportacionPadron, public ::testing::Test {
protected:
    void SetUp() override { preparar(); }
};
} // namespace

// Checks that differently written values are stored in one form: `20-11111111-2` and `27 12345678
// 0` as bare digits, ` 461012 ` without its blanks and the letter `P` as type 1.
TEST_F(CargaPadron, ActividadesSeCarganTodasJuntas) {
    Importador imp(sesion.declaraciones, TipoRegistro::Actividades, contexto);
    // Dashes and blanks in a CUIT, a code with blanks around it, a type by its letter.
    const ResultadoVerificacion r =
        verificar(imp, {QStringLiteral("20-11111111-2; 461012 ;2;"), QStringLiteral("27 12345678 0;461013;P;")});
    // Stops the test here on failure, since loading only makes sense after a successful
    // verification.
    ASSERT_TRUE(r.exitosa()) << r.informe.toStdString();
    EXPECT_EQ(actividades(), (QStringList{kA + "|461011|1"})); // nothing before confirming
    QString error;
    ASSERT_TRUE(imp.cargar(&error)) << error.toStdString();
    EXPECT_EQ(actividades(), (QStringList{kA + "|461011|1", kA + "|461012|2", kB + "|461013|1"}));

    // The same file again refuses every line.
    Importador otra(sesion.declaraciones, TipoRegistro::Actividades, contexto);
    const ResultadoVerificacion r2 =
        verificar(otra, {QStringLiteral("20-11111111-2; 461012 ;2;"), QStringLiteral("27 12345678 0;461013;1;")});
    // Two matches mean that verification goes on past the first refused record. B's line would
    // also be a second principal, yet the existing activity is still reported.
    EXPECT_EQ(r2.informe.count(QStringLiteral("Ya existe esa actividad")), 2) << r2.informe.toStdString();
}

// A row the table refuses at loading (here one typed on the screen since the verification) leaves
// every row of the file out.
TEST_F(CargaPadron, ActividadRechazadaAlCargarNoDejaNinguna) {
    Importador imp(sesion.declaraciones, TipoRegistro::Actividades, contexto);
    // Verification has to come before the insert below; the other way round it would already
    // refuse B's line and the load would never be tried.
    ASSERT_TRUE(verificar(imp, {kA + ";461012;2;", kB + ";461013;1;"}).exitosa());
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) VALUES (?, ?, "
                       "'461013', 1)"),
        {sesion.cuitAgente, kB});
    QString error;
    EXPECT_FALSE(imp.cargar(&error));
    EXPECT_FALSE(error.isEmpty());
    // B's row is the one inserted directly above, not the file's. What shows that the load was
    // undone is the absence of A's 461012, a valid record that came first in the file.
    EXPECT_EQ(actividades(), (QStringList{kA + "|461011|1", kB + "|461013|1"}));
}

// Each operator's stalls go on from its highest code, in the order of the file, as the screen
// numbers them; naves and puestos are kept in upper case, as the screen's boxes write them.
TEST_F(CargaPadron, PuestosSeNumeranPorOperador) {
    Importador imp(sesion.declaraciones, TipoRegistro::Puestos, contexto);
    const ResultadoVerificacion r = verificar(imp, {kA + ";nave a;12;", kB + ";;7;", kA + ";;b 2;", kB + ";galpón;;"});
    ASSERT_TRUE(r.exitosa()) << r.informe.toStdString();
    QString error;
    ASSERT_TRUE(imp.cargar(&error)) << error.toStdString();
    // The file alternates the operators, yet each keeps its own count: A's highest code is 3, so
    // its stalls get 4 and 5; B has none and gets 1 and 2. The upper case covers accented letters
    // too, as GALPÓN shows.
    EXPECT_EQ(puestos(), (QStringList{kA + "|1|N|P", kA + "|3|N|P", kA + "|4|NAVE A|12", kA + "|5||B 2", kB + "|1||7",
                                      kB + "|2|GALPÓN|"}));
}

TEST_F(CargaPadron, PuestoRechazadoAlCargarNoDejaNinguno) {
    Importador imp(sesion.declaraciones, TipoRegistro::Puestos, contexto);
    // The refused stall is last, so that two good ones precede it and there is something to undo.
    ASSERT_TRUE(verificar(imp, {kA + ";A;1;", kB + ";B;2;", kB + ";FALLA;3;"}).exitosa());
    // The table refuses the third stall when it comes.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON PadronOperadores_UbicacionDelPuesto "
                       "WHEN NEW.Pue_Nave = 'FALLA' BEGIN SELECT RAISE(ABORT, 'puesto rechazado'); END"));
    // `RAISE(ABORT)` undoes only the statement that fired the trigger, so the two earlier stalls
    // disappear only if the load itself rolls them back. A temporary trigger exists only on the
    // connection that created it, which is the one the importer was given.
    QString error;
    EXPECT_FALSE(imp.cargar(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("puesto rechazado"))) << error.toStdString();
    EXPECT_EQ(puestos(), (QStringList{kA + "|1|N|P", kA + "|3|N|P"}));
}

// A reference database kept from an earlier version has no layout for activities and stalls: the
// start-up gives it the program's own, and leaves the layouts it has as they are.
TEST(DisenoDeReferencia, UnaBaseAnteriorRecibeLosDisenosQueLeFaltan) {
    // Outlives both sessions, so the second start finds the databases as the first one left them.
    Entorno entorno;
    {
        Sesion s;
        entorno.iniciar(s);
        // Record types 2 and 3 lose their whole layout, which is what makes them count as missing
        // at the next start.
        s.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM Importacion WHERE idTipoReg IN (2, 3)"));
        s.declaraciones.EjecutarSQL(
            QStringLiteral("UPDATE Importacion SET conCepto = 'Nombre' WHERE idTipoReg = 1 AND Orden = 2"));
        // Removing one row leaves type 6 with a shorter layout, not without one, so the next start
        // must not restore the row: seven concepts are expected below.
        s.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM Importacion WHERE idTipoReg = 6 AND Orden = 8"));
        s.cerrarTodo();
    }
    Sesion s;
    entorno.iniciar(s);
    auto conceptos = [&](int tipo) {
        QStringList l;
        for (const FilaDiseno& f : Diseno::leer(s.declaraciones, tipo))
            l << f.concepto;
        return l;
    };
    EXPECT_EQ(conceptos(TipoRegistro::Actividades), (QStringList{"C.U.I.T. del Operador", "Código", "Tipo"}));
    EXPECT_EQ(conceptos(TipoRegistro::Puestos), (QStringList{"C.U.I.T. del Operador", "Nave", "Puesto"}));
    // `value(1)` is the second concept, the row with Orden 2 renamed above; finding "Nombre" there
    // shows that the start did not overwrite an existing layout.
    EXPECT_EQ(conceptos(TipoRegistro::Operadores).value(1), QStringLiteral("Nombre"));
    EXPECT_EQ(conceptos(TipoRegistro::Mercaderias).size(), 7);
    // A start-up with nothing missing adds nothing.
    EXPECT_TRUE(Diseno::completar(s.referencia).isEmpty());
}
