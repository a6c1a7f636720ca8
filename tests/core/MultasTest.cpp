/*
 * Tests fines from their entry to the files made from them: the checks before accepting, storage
 * in liqMulta, the formulas of the payment form and the generated declaration. MultasCore starts a
 * session with a fixed clock and one fines declaration, kMultas, to which the tests add fines.
 * DeclaracionMultaCore builds on it with an output folder and calls that generate the archive. Two
 * things run through the tests: a declaration holds one fine of each type, and it is marked as
 * generated when its files have really been written.
 */
#include "fines/Multas.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "fines/DeclaracionMulta.h"
#include "fines/FormularioPago.h"
#include "output/Empaquetado.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;
using Multas::Multa;

namespace {

// The key of the declaration that MultasCore inserts: fines type, rectification 0, period 1 of
// 2024. It has to match the values in the INSERT of SetUp.
const ClaveDDJJ kMultas{QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1};
const QString kCasos = QStringLiteral("../multas/"); // beside tests/casos, out of the declarations' sweep

// Gives each test its own environment, a started session and an empty fines declaration.
class MultasCore : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is fixed before anything else because the checks compare payment dates with
        // today; here today is 10 February 2024.
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30)));
        entorno.iniciar(sesion);
        // Needs the session already started, as it loads the agent's data through it.
        cargar(sesion, QStringLiteral("agente"));
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES ('30712345671', 3, 0, 2024, 1, 'No')"));
    }
    void TearDown() override {
        // The session is closed while the environment still exists, and the fixed time is then
        // cleared so that it does not reach the tests that follow.
        sesion.cerrarTodo();
        Reloj::fijar({});
    }

    // A fine that passes the checks, to be changed by each test. The five file parts are
    // character, type, number, year and scope, and the payment date is ten days after the fixed
    // today.
    static Multa multa(int tipo = 2) {
        Multa m;
        m.tipo = tipo;
        m.nroRes = 4521;
        m.expediente = {2360, 1, 123456, 2023, 7};
        m.fechaPago = QDate(2024, 2, 20);
        m.importe = 1234.5;
        return m;
    }
    // Counts the fines of kMultas whatever their type.
    int filas() {
        return int(sesion.declaraciones.ContarRegistros(QStringLiteral("liqMulta"), condicionClaveDDJJ(),
                                                        valoresClaveDDJJ(kMultas)));
    }
    QVariant columna(const QString& nombre, int tipo) {
        // The values are bound by position, so the type has to be appended after the five of the
        // key, just as the condition adds its own ? at the end.
        QVariantList v = valoresClaveDDJJ(kMultas);
        v << tipo;
        return sesion.declaraciones.BuscarValor(QStringLiteral("liqMulta"), nombre,
                                                condicionClaveDDJJ() + QStringLiteral(" AND Tipo = ?"),
                                                QStringLiteral("ausente"), v);
    }

    // True when the row exists and the column is null. A missing row gives false, so it cannot
    // pass for an empty column.
    bool nulo(const QString& nombre, int tipo) {
        QVariantList v = valoresClaveDDJJ(kMultas);
        v << tipo;
        return sesion.declaraciones.ExisteRegistro(
            QStringLiteral("liqMulta"),
            condicionClaveDDJJ() + QStringLiteral(" AND Tipo = ? AND %1 IS NULL").arg(literalSql(nombre)), v);
    }

    // Declared before the session, and so destroyed after it.
    Entorno entorno;
    Sesion sesion;
};

// Joins control and message in one text, so a single comparison covers the wording, the control
// that gets the focus and the order.
QStringList mensajes(const QList<Rechazo>& rechazos) {
    QStringList t;
    for (const Rechazo& r : rechazos)
        t << r.control + QStringLiteral(": ") + r.mensaje;
    return t;
}

// cambio is applied to a complete fine of type 2; esperado is the full list of refusals, empty
// when the fine must be accepted.
struct CasoChequeo {
    const char* prueba;
    std::function<void(Multa&)> cambio;
    QStringList esperado; // "control: mensaje", in order
};

class ChequeosAceptar : public MultasCore, public ::testing::WithParamInterface<CasoChequeo> {};

TEST_P(ChequeosAceptar, RechazanEnSuOrdenConSuMensajeYSuControl) {
    // A type 1 fine is already stored, so a case becomes a duplicate just by changing its type to
    // 1.
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(1));
    Multa m = multa(2);
    GetParam().cambio(m);
    // The last argument says that the fine is new, which adds the search for duplicates; the test
    // on modifying passes false.
    EXPECT_EQ(mensajes(Multas::verificoMulta(sesion.declaraciones, kMultas, m, true)), GetParam().esperado);
}

const QString kFechaAnterior =
    QStringLiteral("cboTipoMulta: La fecha de pago no puede ser anterior a la fecha del dia.");
const QString kDuplicada = QStringLiteral("cboTipoMulta: Ya existe declarada una multa con los valores ingresados.");
const QString kExpediente = QStringLiteral("txtNroExp1: El nro de expediente no es correcto.");

// The checks on single fields stop at the first problem, while the past date and the duplicate are
// reported together. Amounts are judged as they will be stored, with one decimal: 0.04 becomes 0
// and is refused, 9999999.94 becomes 9999999.9 and is accepted.
INSTANTIATE_TEST_SUITE_P(
    Casos, ChequeosAceptar,
    ::testing::Values(
        CasoChequeo{"una multa completa se acepta", [](Multa&) {}, {}},
        CasoChequeo{"sin tipo",
                    [](Multa& m) { m.tipo = 0; },
                    {QStringLiteral("cboTipoMulta: Debe completar el dato \"Tipo de multa\".")}},
        CasoChequeo{"sin fecha de pago",
                    [](Multa& m) { m.fechaPago = {}; },
                    {QStringLiteral("txtFechaPago: Debe completar el dato \"Fecha de pago\".")}},
        CasoChequeo{"importe cero antes que el expediente",
                    [](Multa& m) {
                        // The amount and the file number are both wrong here, yet one message is
                        // expected: the amount is checked first and ends the search.
                        m.importe = 0;
                        m.expediente = {5, {}, {}, {}, {}};
                    },
                    {QStringLiteral("txtTotalImp: El campo debe ser mayor a 0.")}},
        CasoChequeo{"importe negativo",
                    [](Multa& m) { m.importe = -3; },
                    {QStringLiteral("txtTotalImp: El campo debe ser mayor a 0.")}},
        CasoChequeo{"importe que se guarda como cero",
                    [](Multa& m) { m.importe = 0.04; },
                    {QStringLiteral("txtTotalImp: El campo debe ser mayor a 0.")}},
        CasoChequeo{"importe que se guarda como el maximo se acepta", [](Multa& m) { m.importe = 9999999.94; }, {}},
        CasoChequeo{"importe que no cabe en el codigo de pago",
                    [](Multa& m) { m.importe = 10000000; },
                    {QStringLiteral("txtTotalImp: El importe de la multa no puede superar 9.999.999,9 (no cabe en "
                                    "el código de pago).")}},
        CasoChequeo{"solo el caracter del expediente",
                    [](Multa& m) {
                        // Just the character is filled in. A file number is accepted when it is
                        // wholly empty or has its required parts; this one is neither.
                        m.expediente = {5, {}, {}, {}, {}};
                    },
                    {kExpediente}},
        CasoChequeo{"expediente sin anio", [](Multa& m) { m.expediente[Multas::AnioExp].reset(); }, {kExpediente}},
        CasoChequeo{"expediente sin tipo ni alcance se acepta",
                    [](Multa& m) {
                        // Type and scope are the parts that may be left out. Taking away the year,
                        // as the row before does, is refused.
                        m.expediente[Multas::TipoExp].reset();
                        m.expediente[Multas::Alcance].reset();
                    },
                    {}},
        CasoChequeo{"expediente vacio se acepta", [](Multa& m) { m.expediente = {}; }, {}},
        CasoChequeo{"anio del expediente antes de 1992",
                    [](Multa& m) { m.expediente[Multas::AnioExp] = 1991; },
                    {QStringLiteral("txtNroExp4: El año del expediente debe estar entre 1992 y 2900.")}},
        CasoChequeo{"tipo de expediente 2",
                    [](Multa& m) { m.expediente[Multas::TipoExp] = 2; },
                    {QStringLiteral("txtNroExp2: El tipo del expediente debe estar entre 0 y 1.")}},
        CasoChequeo{"resolucion de nueve digitos",
                    [](Multa& m) { m.nroRes = 123456789; },
                    {QStringLiteral("txtNroRes: El número de resolución debe estar entre 0 y 99999999.")}},
        CasoChequeo{"fecha de pago de hoy se acepta", [](Multa& m) { m.fechaPago = QDate(2024, 2, 10); }, {}},
        CasoChequeo{"fecha de pago de ayer", [](Multa& m) { m.fechaPago = QDate(2024, 2, 9); }, {kFechaAnterior}},
        CasoChequeo{"la misma multa otra vez", [](Multa& m) { m.tipo = 1; }, {kDuplicada}},
        CasoChequeo{"fecha anterior y duplicada dan los dos mensajes en orden",
                    [](Multa& m) {
                        m.tipo = 1;
                        // The stored fine is paid on 20 February and this one on 31 January, yet
                        // they still count as duplicates: the payment date takes no part in that
                        // comparison.
                        m.fechaPago = QDate(2024, 1, 31);
                    },
                    {kFechaAnterior, kDuplicada}},
        CasoChequeo{"mismo tipo con otra resolucion no es duplicada",
                    [](Multa& m) {
                        m.tipo = 1;
                        m.nroRes = 1;
                    },
                    {}},
        CasoChequeo{"mismo tipo sin resolucion no es duplicada de una con resolucion",
                    [](Multa& m) {
                        m.tipo = 1;
                        // A missing resolution number differs from 4521; it is not treated as
                        // matching whatever is stored.
                        m.nroRes.reset();
                    },
                    {}}),
    NombreCaso());

// Two different rules meet here. The check compares the fine's data, so another file number passes
// it; the table's key holds just the declaration and the type, so saving is refused.
TEST_F(MultasCore, OtraMultaDelMismoTipoPasaElChequeoYSeRechazaAlGuardarPorSuClave) {
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(1));
    Multa otra = multa(1);
    // The one difference from the stored fine, enough for verificoMulta to see another fine.
    otra.expediente[Multas::NroExp] = 999;
    EXPECT_TRUE(Multas::verificoMulta(sesion.declaraciones, kMultas, otra, true).isEmpty());
    try {
        Multas::guardarMulta(sesion.declaraciones, kMultas, otra);
        // Reached when the second save does not throw, which would mean that the key no longer
        // keeps out a second fine of the type.
        FAIL() << "se guardó una segunda multa del mismo tipo";
    } catch (const ErrorBD& e) {
        EXPECT_EQ(e.numero(), CodigoError::ClaveDuplicada);
    }
    EXPECT_EQ(filas(), 1);
    // The first fine keeps its own file number, and no transaction stays open after the failed
    // save to trap later writes.
    EXPECT_EQ(columna(QStringLiteral("nroExp"), 1).toInt(), 123456);
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

// With the duplicate search off, a fine being modified is not compared with its own stored row.
TEST_F(MultasCore, ModificarNoBuscaDuplicadosYGuardaSobreLaMismaFila) {
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(1));
    Multa m = multa(1);
    m.importe = 99.94;
    EXPECT_TRUE(Multas::verificoMulta(sesion.declaraciones, kMultas, m, false).isEmpty());
    // The last argument is the type the row had before the change; it finds the row to update,
    // which is why the count stays at 1.
    Multas::guardarMulta(sesion.declaraciones, kMultas, m, 1);
    EXPECT_EQ(filas(), 1);
    // One decimal, as typed.
    EXPECT_DOUBLE_EQ(columna(QStringLiteral("importe"), 1).toDouble(), 99.9);
    // Changing the type onto another fine's is the duplicate key.
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(2));
    try {
        // Tries to turn the type 1 row into type 2 while a type 2 fine exists. The key refuses it
        // and the type 1 row must remain.
        Multas::guardarMulta(sesion.declaraciones, kMultas, multa(2), 1);
        FAIL();
    } catch (const ErrorBD& e) {
        EXPECT_EQ(e.numero(), CodigoError::ClaveDuplicada);
    }
    EXPECT_EQ(columna(QStringLiteral("Tipo"), 1).toInt(), 1);
}

// An absent number is stored as null and not as zero, so that reading can tell an empty file
// number from one made of zeros.
TEST_F(MultasCore, ExpedienteVacioSeGuardaComoCincoNulosYSeLeeVacio) {
    Multa m = multa(2);
    m.expediente = {};
    m.nroRes.reset();
    Multas::guardarMulta(sesion.declaraciones, kMultas, m);
    for (const QString& c : Multas::columnasExpediente())
        EXPECT_TRUE(nulo(c, 2)) << c.toStdString();
    EXPECT_TRUE(nulo(QStringLiteral("nroRes"), 2));
    // The doble column gets its text "00" even when the file number is empty.
    EXPECT_EQ(columna(QStringLiteral("doble"), 2).toString(), QStringLiteral("00"));
    const auto leida = Multas::leerMulta(sesion.declaraciones, kMultas, 2);
    ASSERT_TRUE(leida);
    EXPECT_TRUE(leida->sinExpediente());
    EXPECT_EQ(leida->fechaPago, QDate(2024, 2, 20));
}

// The row is inserted directly because it holds a combination the checks would refuse: character
// and year without a number.
TEST_F(MultasCore, SinNumeroDeExpedienteNingunaParteSeMuestra) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO liqMulta (cuit, DJ_TipoDJ, DJ_NroRectif, DJ_Anio, DJ_Periodo, Tipo, caract, "
                       "nroExp, \"añoExp\", importe, fechaPago) VALUES ('30712345671', 3, 0, 2024, 1, 3, 12, NULL, "
                       "2004, 10, '2024-03-01')"));
    const auto m = Multas::leerMulta(sesion.declaraciones, kMultas, 3);
    ASSERT_TRUE(m);
    // Without the number the whole file number counts as absent, so the stored 12 and 2004 are not
    // shown either.
    EXPECT_TRUE(m->sinExpediente());
    for (int i = 0; i < Multas::kPartes; ++i)
        EXPECT_TRUE(Multas::textoParte(*m, i).isEmpty());
}

TEST_F(MultasCore, UnTextoConComillasSeGuardaTalCual) {
    // Nothing typed reaches the statement's text: a CUIT with a quote is a value like any other.
    ClaveDDJJ rara = kMultas;
    rara.cuit = QStringLiteral("3071'; DROP TABLE liqMulta; --");
    // A message comes back because no declaration has that CUIT; the query runs and simply finds
    // nothing.
    EXPECT_FALSE(Multas::verificoDeclaracion(sesion.declaraciones, rara).isEmpty());
    EXPECT_FALSE(Multas::existeMulta(sesion.declaraciones, rara, multa()));
    EXPECT_TRUE(sesion.declaraciones.ExisteTabla(QStringLiteral("liqMulta")));
}

// verificoDeclaracion returns an empty text when fines can be added, or else the reason why not.
TEST_F(MultasCore, SoloLasDeclaracionesDeTipoTresTienenMultas) {
    EXPECT_TRUE(Multas::verificoDeclaracion(sesion.declaraciones, kMultas).isEmpty());
    EXPECT_EQ(Multas::verificoDeclaracion(sesion.declaraciones, {kMultas.cuit, TipoDDJJ::Multa, 0, 2024, 5}),
              QStringLiteral("La declaración jurada no existe."));
    // This declaration has to exist; otherwise the answer would be that it was not found and the
    // check on its type would not be reached.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES ('30712345671', 1, 0, 2024, 1, 'No')"));
    EXPECT_TRUE(Multas::verificoDeclaracion(sesion.declaraciones, {kMultas.cuit, TipoDDJJ::Original, 0, 2024, 1})
                    .contains("tipo 3"));
}

TEST_F(MultasCore, EliminarQuitaSoloEsaMulta) {
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(1));
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(2));
    EXPECT_TRUE(Multas::eliminarMulta(sesion.declaraciones, kMultas, 1));
    // The second removal finds no row and says so with false instead of throwing.
    EXPECT_FALSE(Multas::eliminarMulta(sesion.declaraciones, kMultas, 1));
    ASSERT_EQ(Multas::leerMultas(sesion.declaraciones, kMultas).size(), 1u);
    EXPECT_EQ(Multas::leerMultas(sesion.declaraciones, kMultas).front().tipo, 2);
}

// The five columns of the declaration come first and Tipo last. Together they identify one fine,
// as a declaration has at most one of each type.
TEST_F(MultasCore, LaSeleccionDelDetalleEsLaClaveDeLaMulta) {
    const QList<Multas::Condicion> s = Multas::seleccionMulta(kMultas, 2);
    QStringList texto;
    for (const auto& c : s)
        texto << c.columna + QLatin1Char('=') + c.valor.toString();
    EXPECT_EQ(texto.join(QLatin1Char(' ')),
              QStringLiteral("cuit=30712345671 DJ_TipoDJ=3 DJ_NroRectif=0 DJ_Anio=2024 DJ_Periodo=1 Tipo=2"));
}

// Checks names, values and order of the formulas; the next test relies on that order when it picks
// them by index.
TEST_F(MultasCore, FormularioDePagoConSusFormulasEnOrden) {
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(2));
    const FormularioPago::Resultado r = FormularioPago::cargoFormulas(
        sesion.declaraciones, sesion.referencia, kMultas, QStringLiteral("Mercado Concentrador de Valdeluna S.A."), 2);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    QStringList asignaciones;
    for (const FormularioPago::Formula& f : r.formulas)
        asignaciones << f.asignacion();
    // In the bar code 39 is the concept of fine type 2, 24051 is 20 February 2024 (31 + 20 = 51),
    // 2401 is the period and 00012345 is 1234.5 with its decimal implied. The weighted sum is 597,
    // remainder 3 by 11, so the check digit is 11 - 3 = 8. The printed number has a blank at the
    // end that the bars do not.
    const QStringList esperadas{
        QStringLiteral("txtTipoMulta='Tipo de multa: Multa por omisión           Fecha de pago : 20/02/2024'"),
        QStringLiteral("txtCUIT='C.U.I.T. : 30712345671'"),
        QStringLiteral("txtRazon='Apellidos y nombres o razón social: Mercado Concentrador de Valdeluna S.A.'"),
        QStringLiteral("datNumeros='Nro resolución: 00004521        Carácter : 02360 Tipo: 1 Número: 0123456 "
                       "Año: 2023 Alcance: 0007 Doble: 00'"),
        QStringLiteral("datFechas='Año : 2024         Mes: 1'"),
        QStringLiteral("txtMulta='Importe de multa: '"),
        QStringLiteral("datMulta='1.234,50'"),
        QStringLiteral("datFechaDep='20/02/2024'"),
        QStringLiteral("datTotalDep='1.234,50'"),
        QStringLiteral("datSuscribe='Pérez, Ana María   DNI   20111222'"),
        QStringLiteral("datCaracterDe='Presidente'"),
        QStringLiteral("datLiquidacion='Liquidación de multas'"),
        QStringLiteral("datVersion='1.0'"),
        QStringLiteral("datRelease='1'"),
        QStringLiteral("txtBarra='30712345671836183900000124051240100012345000123458'"),
        QStringLiteral("txtnroBarra='30712345671836183900000124051240100012345000123458 '")};
    EXPECT_EQ(asignaciones, esperadas);
    EXPECT_EQ(r.digitos.size(), 50);
}

TEST_F(MultasCore, FormularioSinResolucionNiExpedienteMuestraGuiones) {
    Multa m = multa(1);
    m.nroRes.reset();
    m.expediente = {};
    // This overload gets the agent's data directly, so a name with both kinds of quote can be
    // tried without storing it.
    FormularioPago::Agente agente{QStringLiteral("30712345671"), QStringLiteral("O'Brien \"El Ñato\""), {}, {}, {}, {}};
    const FormularioPago::Resultado r =
        FormularioPago::cargoFormulas(agente, kMultas, m, Multas::tiposMulta(sesion.referencia));
    ASSERT_TRUE(r.ok);
    // Index 3 is datNumeros and index 2, below, is txtRazon. Dashes stand in for the missing
    // numbers, the doble part included.
    EXPECT_EQ(r.formulas[3].valor, QStringLiteral("Nro resolución: -----        Carácter :  -  Tipo:  -  Número:  -  "
                                                  "Año:  -  Alcance:  -  Doble:  - "));
    // A quote in the agent's name cannot break the formula the engine reads.
    EXPECT_EQ(r.formulas[2].asignacion(),
              QStringLiteral("txtRazon='Apellidos y nombres o razón social: O'+toText(\"'\")+'"
                             "Brien '+toText('\"')+'El Ñato'+toText('\"')+''"));
}

// ---- The fine declaration ----

QStringList registros(const QByteArray& documento) {
    QStringList lista;
    // Takes the text of the DATOS elements in document order. Latin-1 gives one character for each
    // byte, so a position in a record is also its byte offset.
    static const QRegularExpression datos(QStringLiteral("<DATOS>([^<]*)</DATOS>"));
    for (auto it = datos.globalMatch(QString::fromLatin1(documento)); it.hasNext();)
        lista << it.next().captured(1);
    return lista;
}

// The declaration sits two levels down: the outer archive holds an inner one, and the document is
// inside that.
QByteArray declaracionDe(const QByteArray& archivo) {
    return entrada(entrada(archivo, Empaquetado::kInterno), Empaquetado::kDeclaracion);
}

// Accepts both the form with text and the self-closed one. An empty element and one that is not
// there both give an empty text, so this cannot show that an element exists.
QString elemento(const QByteArray& documento, const QString& nombre) {
    const QRegularExpression e(QStringLiteral("<%1>([^<]*)</%1>|<%1/>").arg(QRegularExpression::escape(nombre)));
    return e.match(QString::fromLatin1(documento)).captured(1);
}

// Turns the case folders into test parameters, sorted by name so that the order is stable. A new
// folder becomes a test without touching this code.
std::vector<std::string> casosMulta() {
    std::vector<std::string> casos;
    for (const QString& c : QDir(carpetaCaso(kCasos)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        casos.push_back(c.toStdString());
    return casos;
}

// Reads the key and the fine type from the case's own SQL, so they are written in one place. A row
// that begins VALUES ('30712345671', 3, 0, 2024, 1, 2, gives rectification 0, year 2024, period 1
// and type 2.
ClaveDDJJ declaracionDeCaso(const QString& caso, int* tipo) {
    const QString datos =
        QString::fromUtf8(leerArchivo(QDir(carpetaCaso(kCasos + caso)).filePath(QStringLiteral("datos.sql"))));
    const QRegularExpression fila(QStringLiteral("VALUES \\('30712345671', 3, (\\d+), (\\d+), (\\d+), (\\d+),"));
    // The search starts at the liqMulta insert, because other inserts may begin with the same key
    // and have something else in the fourth place.
    const QRegularExpressionMatch m = fila.match(datos.mid(datos.indexOf(QLatin1String("INSERT INTO liqMulta"))));
    *tipo = m.captured(4).toInt();
    return {QStringLiteral("30712345671"), TipoDDJJ::Multa, m.captured(1).toInt(), m.captured(2).toInt(),
            m.captured(3).toInt()};
}

// Compares one generated document with the file stored in its case folder.
void compararConCaso(const QString& caso, const QString& nombre, const QByteArray& obtenido) {
    const QString ruta = QDir(carpetaCaso(kCasos + caso)).filePath(nombre);
    // With this variable set the expected files are rewritten with what was just produced and
    // nothing is compared, so the new files have to be read before they are kept.
    if (qEnvironmentVariableIsSet("TOLVANES_ACTUALIZAR_CASOS")) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(obtenido);
        return;
    }
    const QByteArray esperado = leerArchivo(ruta);
    // A missing or empty expected file fails here instead of being compared as if it were a
    // result.
    ASSERT_FALSE(esperado.isEmpty()) << ruta.toStdString();
    EXPECT_TRUE(obtenido == esperado) << caso.toStdString() << "/" << nombre.toStdString() << " difiere:\n"
                                      << obtenido.toStdString();
}

// Adds to MultasCore the requests for generating a fine and a temporary folder for the files,
// apart from the program's own, so that its listing shows just what was generated.
class DeclaracionMultaCore : public MultasCore {
protected:
    DeclaracionMulta::Pedido pedido(const ClaveDDJJ& dj, int tipo, const QString& carpeta, bool sobreescribir = false) {
        return {dj, sesion.razonSocialAgente, tipo, carpeta, sobreescribir};
    }
    Generacion::Resultado generar(const ClaveDDJJ& dj, int tipo, bool sobreescribir = false) {
        return DeclaracionMulta::generar(sesion.declaraciones, sesion.anfitrion,
                                         pedido(dj, tipo, destino.path(), sobreescribir));
    }
    Generacion::Resultado conFormulario(QString* pdf) {
        return DeclaracionMulta::generarConFormulario(sesion.declaraciones, sesion.anfitrion, sesion.referencia,
                                                      pedido(kMultas, 2, destino.path()), pdf);
    }
    // Reads the mark straight from the table, to check what was stored rather than what the result
    // says.
    QString generada(const ClaveDDJJ& dj) {
        return sesion.declaraciones
            .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(), QString(),
                         valoresClaveDDJJ(dj))
            .toString();
    }
    QTemporaryDir destino;
};

// One test per case folder under tests/multas, named by the folder.
class CarpetaMulta : public DeclaracionMultaCore, public ::testing::WithParamInterface<std::string> {};

// Loads the case, generates its fine and compares the declaration and the control document byte by
// byte. The final check for well-formed XML also catches a mistake that was copied into the
// expected file.
TEST_P(CarpetaMulta, DaLosDocumentosEsperadosByteAByte) {
    const QString caso = QString::fromStdString(GetParam());
    cargar(sesion, kCasos + caso);
    int tipo = 0;
    const ClaveDDJJ dj = declaracionDeCaso(caso, &tipo);
    const Generacion::Resultado r = generar(dj, tipo);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QByteArray archivo = leerArchivo(r.ruta);
    compararConCaso(caso, QStringLiteral("DJTolvanes.xml"), declaracionDe(archivo));
    compararConCaso(caso, QStringLiteral("Control.xml"), entrada(archivo, Empaquetado::kControl));
    QByteArray problema;
    EXPECT_TRUE(xmlBienFormado(declaracionDe(archivo), &problema)) << problema.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, CarpetaMulta, ::testing::ValuesIn(casosMulta()), NombreCaso());

TEST_F(DeclaracionMultaCore, RegistrosUnoDosTresLaMultaYCuatroTotales) {
    Multa m = multa(2);
    Multas::guardarMulta(sesion.declaraciones, kMultas, m);
    const Generacion::Resultado r = generar(kMultas, 2);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(QFileInfo(r.ruta).fileName().section(QLatin1Char('_'), 0, 0),
              QStringLiteral("CUIT 30712345671 - PERIODO 202401 - MULTA 2 (PRES PAGO)"));
    const QByteArray doc = declaracionDe(leerArchivo(r.ruta));
    QStringList tipos;
    for (const QString& reg : registros(doc))
        tipos << reg.left(2);
    // One record 01, two 02, one 03 and one 13 for the fine, followed by a 90 for each of those
    // four types.
    EXPECT_EQ(tipos.join(QLatin1Char(' ')), QStringLiteral("01 02 02 03 13 90 90 90 90"));
    const QStringList regs = registros(doc);
    // A total is 90, the record type and a count of seven digits: 90020000002 says that there are
    // two records of type 02.
    EXPECT_EQ(regs.filter(QRegularExpression(QStringLiteral("^90"))),
              QStringList({QStringLiteral("90010000001"), QStringLiteral("90020000002"), QStringLiteral("90030000001"),
                           QStringLiteral("90130000001")}));
    // Record 01 carries 2 in its type position for a fines declaration.
    EXPECT_EQ(regs[0].mid(131, 1), QStringLiteral("2"));
    // After 13 come the type 2, the date 20240220, the resolution 00004521, the file parts 02360 1
    // 0123456 2023 0007, the doble 00 and the amount. Here 1234.5 is rounded to whole units,
    // 00001235, while I-A-PAGAR below keeps the decimal as 12345.
    EXPECT_EQ(regs[4], QStringLiteral("13220240220000045210236010123456202300070000001235"));
    EXPECT_EQ(elemento(doc, QStringLiteral("C-FORMUL")), QStringLiteral("202B"));
    EXPECT_EQ(elemento(doc, QStringLiteral("C-CONCEP")), QStringLiteral("002"));
    EXPECT_EQ(elemento(doc, QStringLiteral("C-TIPO-MULTA")), QStringLiteral("2"));
    EXPECT_EQ(elemento(doc, QStringLiteral("C-DESCRIP-MULTA")), QStringLiteral("POR OMISION"));
    EXPECT_EQ(elemento(doc, QStringLiteral("I-A-PAGAR")), QStringLiteral("000000000012345"));
}

TEST_F(DeclaracionMultaCore, DescripcionYRegistroTreceSegunElCaso) {
    EXPECT_EQ(Multas::descripcionMulta(1), QStringLiteral("Deberes formales"));
    EXPECT_EQ(Multas::descripcionMulta(3), QStringLiteral("Defraudacion"));
    // Type 4 shares its description with type 3.
    EXPECT_EQ(Multas::descripcionMulta(4), QStringLiteral("Defraudacion"));
    Multa vacia = multa(3);
    vacia.expediente = {};
    vacia.nroRes.reset();
    // The five parts take 5 + 1 + 7 + 4 + 4 = 21 places and doble two more. Empty parts are filled
    // with zeros, so the record keeps its fifty characters and the amount stays in its place.
    EXPECT_EQ(ContenidoMulta::textoExpediente(vacia), QString(21, QLatin1Char('0')) + QStringLiteral("00"));
    EXPECT_EQ(ContenidoMulta::registro13(vacia), QStringLiteral("13320240220000000000000000000000000000000000001235"));
}

// The failed attempt comes first, while the declaration is still unmarked, so a mark set before
// the file is written would show up.
TEST_F(DeclaracionMultaCore, SeMarcaGeneradaSoloCuandoElArchivoExiste) {
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(2));
    const Generacion::Resultado sinCarpeta = DeclaracionMulta::generar(
        sesion.declaraciones, sesion.anfitrion, pedido(kMultas, 2, destino.filePath(QStringLiteral("no-existe"))));
    EXPECT_FALSE(sinCarpeta.ok);
    EXPECT_EQ(generada(kMultas), QStringLiteral("No"));
    // The date is checked along with the mark, as the two must change together.
    EXPECT_TRUE(sesion.declaraciones
                    .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_FechaGenerada"), condicionClaveDDJJ(),
                                 QVariant(), valoresClaveDDJJ(kMultas))
                    .isNull());

    const Generacion::Resultado r = generar(kMultas, 2);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_TRUE(QFileInfo::exists(r.ruta));
    EXPECT_EQ(generada(kMultas), QStringLiteral("Si"));
    // One visible file with the reported name: the result's path is the file that was really left.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files), QStringList(QFileInfo(r.ruta).fileName()));

    // The same day, same content: the name is taken unless the user agreed to overwrite.
    EXPECT_EQ(generar(kMultas, 2).mensaje, Empaquetado::mensajeColision());
    EXPECT_TRUE(generar(kMultas, 2, true).ok);
    // Overwriting replaces the archive instead of leaving a second one beside it.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files).size(), 1);
}

// The batch road: the archive and, beside it, its payment form, both or neither.
TEST_F(DeclaracionMultaCore, ConElFormularioDePagoQuedanAmbosONinguno) {
    Multas::guardarMulta(sesion.declaraciones, kMultas, multa(2));
    QString pdf;
    const Generacion::Resultado r = conFormulario(&pdf);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(pdf, FormularioPago::rutaPdf(r.ruta));
    EXPECT_TRUE(leerArchivo(pdf).startsWith("%PDF"));

    // The same archive again while its form is there: the form cannot be written, so the archive
    // goes and the mark is as it was.
    const QByteArray formulario = leerArchivo(pdf);
    // The archive is removed and its form kept. With the archive still there, the name collision
    // would stop the run before it reached the form.
    ASSERT_TRUE(QFile::remove(r.ruta));
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE ddjj SET Dj_Generada = 'No', Dj_FechaGenerada = NULL WHERE ") + condicionClaveDDJJ(),
        valoresClaveDDJJ(kMultas));
    const Generacion::Resultado otra = conFormulario(&pdf);
    EXPECT_FALSE(otra.ok);
    EXPECT_TRUE(otra.mensaje.startsWith(QStringLiteral("El nombre especificado para la impresión a archivo ya existe")))
        << otra.mensaje.toStdString();
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // noticed.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList(QFileInfo(pdf).fileName()));
    // The older form must keep its content: a failed run removes what it wrote itself and not what
    // it found.
    EXPECT_EQ(leerArchivo(pdf), formulario);
    EXPECT_EQ(generada(kMultas), QStringLiteral("No"));
    EXPECT_TRUE(sesion.declaraciones
                    .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_FechaGenerada"), condicionClaveDDJJ(),
                                 QVariant(), valoresClaveDDJJ(kMultas))
                    .isNull());

    // A form that cannot be made stops before anything is written.
    ASSERT_TRUE(QFile::remove(pdf));
    // Removes the report template, with the folder already empty, so whatever appeared afterwards
    // would come from this attempt.
    ASSERT_TRUE(QFile::remove(entorno.ruta(FormularioPago::kReporte)));
    const Generacion::Resultado sinPlantilla = conFormulario(&pdf);
    EXPECT_FALSE(sinPlantilla.ok);
    EXPECT_EQ(sinPlantilla.mensaje, QStringLiteral("Ha especificado un informe que no existe."));
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(generada(kMultas), QStringLiteral("No"));
}

// The fine's road says every problem at once: the agent's name, a payment date gone by and a signer
// missing, in that order.
TEST_F(DeclaracionMultaCore, PrepararLaMultaDevuelveTodosLosRechazos) {
    Multa m = multa(2);
    // Nine days before the fixed today. guardarMulta stores it without complaint, since the date
    // is checked elsewhere.
    m.fechaPago = QDate(2024, 2, 1);
    Multas::guardarMulta(sesion.declaraciones, kMultas, m);
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosFirmante"));
    const Generacion::Preparacion p = DeclaracionMulta::preparar(sesion.declaraciones, sesion.anfitrion, kMultas,
                                                                 QStringLiteral("Nombre \"raro\""), 2);
    QStringList controles, textos;
    for (const Rechazo& r : p.rechazos) {
        controles << r.control;
        textos << r.mensaje;
    }
    EXPECT_FALSE(p.lista());
    // The missing signer has no control on the screen to point to, so its control is empty.
    EXPECT_EQ(controles, (QStringList{QStringLiteral("razonSocialAgente"), QStringLiteral("txtFechaPago"), QString()}));
    EXPECT_EQ(textos, (QStringList{Generacion::mensajeRazonSocial(), Multas::mensajeFechaFormulario(),
                                   QStringLiteral("No se puede generar la declaración jurada: faltan los datos del "
                                                  "firmante de las declaraciones juradas.")}));
}

// A fine can be stored in time and be overdue when it is generated, so the date is checked again
// at that point; neither refusal leaves a file or a mark.
TEST_F(DeclaracionMultaCore, NoSeGeneraSinMultaNiConLaFechaDePagoVencida) {
    EXPECT_EQ(generar(kMultas, 2).mensaje, QStringLiteral("La multa no existe."));
    Multa m = multa(2);
    m.fechaPago = QDate(2024, 2, 1);
    Multas::guardarMulta(sesion.declaraciones, kMultas, m);
    EXPECT_EQ(generar(kMultas, 2).mensaje, Multas::mensajeFechaFormulario());
    EXPECT_EQ(generada(kMultas), QStringLiteral("No"));
    EXPECT_TRUE(QDir(destino.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
