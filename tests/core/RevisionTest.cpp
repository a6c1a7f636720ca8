/*
 * Plants known problems in a declaration that is otherwise in order and compares what
 * Revision::revisar finds with the exact list expected. Each row of the first table holds SQL that
 * runs before the review, so data goes from the row to the database and comes back as findings;
 * further tests cover grouping, rounding and refusals. A second table repeats the idea through the
 * command line, where the fixture seeds the data, closes its session and then reads the exit code
 * and both outputs. The fixed clock matters as well, since the day decides whether the warning of
 * an overdue period appears.
 */
#include "output/Revision.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/DeclaracionRevisable.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"
#include "declarations/ResumenDDJJ.h"
#include "output/Empaquetado.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>

using namespace DeclaracionDatos;
using Revision::Gravedad;
using Revision::Hallazgo;
using Revision::Pantalla;

namespace Revision {
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Hallazgo;
// elsewhere a failed comparison would not print the findings in this form.
void PrintTo(const Hallazgo& h, std::ostream* os) {
    *os << (h.gravedad == Gravedad::Error ? "error" : "aviso") << " [" << h.operador.toStdString() << "] "
        << h.lugar.toStdString() << " {" << h.campo.toStdString() << "} " << h.texto.toStdString() << " -> "
        << int(h.pantalla);
}
} // namespace Revision

namespace {

const ClaveDDJJ kMayo = mayo2024();

// The fixture's two operators. kA sorts before kB, and the expected order of the grouped findings
// relies on that.
const QString kA = QStringLiteral("20111111112");
const QString kB = QStringLiteral("23666666666");
// Objects at namespace scope are initialised in the order they are written, so this and the other
// strings must stay above kCambio, kGenerada and kCasos, which are built from them.
const QString kDeMayo = QStringLiteral(" WHERE Dj_Anio = 2024 AND Dj_Periodo = 5");

// The ending of the message when only the check digit is wrong; a CUIT with an unacceptable prefix
// gets the message without it.
const QString kDigito = QStringLiteral("el dígito verificador no corresponde a los diez primeros");

// The literals are converted from UTF-8 because places such as «Papa» are not ASCII. An empty
// operator means that the finding belongs to the declaration or the agent.
Hallazgo error(const QString& operador, const char* lugar, const char* campo, const QString& texto, Pantalla p) {
    return {Gravedad::Error, operador, QString::fromUtf8(lugar), QString::fromUtf8(campo), texto, p};
}
Hallazgo aviso(const QString& operador, const char* lugar, const char* campo, const QString& texto, Pantalla p) {
    return {Gravedad::Aviso, operador, QString::fromUtf8(lugar), QString::fromUtf8(campo), texto, p};
}

// One row of the review table. The last two members have defaults, so most rows leave them out; a
// row that needs just the day must still write an empty razonSocial, since the values are given by
// position.
struct CasoRevision {
    const char* prueba;
    QStringList sql; // run on the fixture before the review
    // Compared whole and in order, so an empty list demands a review that finds nothing.
    QList<Hallazgo> esperados;
    QString razonSocial = {}; // the agent's, when not the host's
    QDate hoy = {};           // the review's day, when not a week before the due date
};

// Shows a failed parameter by its description instead of by its raw contents.
void PrintTo(const CasoRevision& c, std::ostream* os) { *os << c.prueba; }

QString sql(const char* texto) { return QString::fromUtf8(texto); }

// Changes a detail row of May (the changes are watched on this connection).
const QString kCambio = QStringLiteral("UPDATE DatosMercaderias SET Mer_MedidaDescripcion = 'Cajón 20 kg'") + kDeMayo;
// Sets the flag without generating anything, which is all that the rows about change and due date
// need.
const QString kGenerada = QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'") + kDeMayo;

// Amounts are filed as eight digits of cents, so 1000000 is 100000000, nine digits, and does not
// fit. The check digit of 20111111112 is worked out as 42 mod 11 = 9 and 11 - 9 = 2, so the same
// number ending in 3 is wrong; that row renames the operator in four tables so that its rows stay
// with it. Stock is compared after rounding: 1.005 becomes 1,01, plus 4,00 minus 2,00 gives 3,01,
// against 3.015 shown as 3,02. An amount of 0.004 rounds to zero and counts as none.
const CasoRevision kCasos[] = {
    {"una declaración sin nada que objetar", {}, {}},
    {"un valor que no cabe en su campo es un error del vendedor",
     {sql("UPDATE DatosVendedores SET Ven_TotalComprado = 12345678 WHERE Ven_Cuit = '20222222223'")},
     {error(kA, "Vendedor 20-22222222-3", "Ven_TotalComprado",
            noCabe("Ven_TotalComprado (12345678) del vendedor 20-22222222-3 del operador 20-11111111-2", 8, "10"),
            Pantalla::Vendedores)}},
    {"el total a consumidores finales que no cabe se corrige en su pantalla",
     {sql("UPDATE DatosOperadores SET Com_TotalVendidoCF = 1000000 WHERE Ope_Cuit = '23666666666'")},
     {error(kB, "Operador", "Com_TotalVendidoCF",
            noCabe("Com_TotalVendidoCF (1000000) del operador 23-66666666-6", 8, "07"),
            Pantalla::ConsumidoresFinales)}},
    {"el valor unitario de una mercadería que no cabe",
     {sql("UPDATE DatosMercaderias SET Mer_MedidaValorUnitario = 1234567 WHERE Mer_Codigo = 'P1'")},
     {error(kB, "Mercadería «Papa»", "Mer_MedidaValorUnitario",
            noCabe("Mer_MedidaValorUnitario (1234567) de la mercadería «Papa» del operador 23-66666666-6", 8, "12"),
            Pantalla::Mercaderias)}},
    {"sin firmante el error es del firmante",
     {sql("DELETE FROM DatosFirmante")},
     {error({}, "Firmante", "",
            QStringLiteral("No se puede generar la declaración jurada: faltan los datos del firmante de las "
                           "declaraciones juradas."),
            Pantalla::Firmante)}},
    {"un dato del firmante que no cabe se corrige en el firmante",
     {sql("UPDATE DatosFirmante SET Fir_NroDocume = '123456789012'")},
     {error({}, "Datos del agente", "Fir_NroDocume", noCabe("Fir_NroDocume del agente", 11, "01"),
            Pantalla::Firmante)}},
    {"un integrante cuyo documento no cabe",
     {sql("UPDATE Integrantes SET Int_DNI = '123456789'")},
     {error({}, "Integrante 27-20111222-3", "Int_DNI",
            noCabe("Int_DNI (123456789) del integrante 27-20111222-3", 8, "05"), Pantalla::Integrantes)}},
    {"sin operadores",
     {sql("DELETE FROM DatosVendedores"), sql("DELETE FROM DatosCompradores"), sql("DELETE FROM DatosMercaderias"),
      sql("DELETE FROM DatosOperadores")},
     {error({}, "Operadores", "DatosOperadores",
            QStringLiteral("Debe tener cargados los Operadores,\rantes de generar la declaración jurada."),
            Pantalla::Operadores)}},
    {"la razón social del agente con caracteres no válidos",
     {},
     {error({}, "Sistema anfitrión", "razonSocialAgente",
            QStringLiteral("Existen caracteres no válidos en la Razón Social del Contribuyente.."), Pantalla::Ninguna)},
     QStringLiteral("Mercado \"Central\"")},
    {"un operador sin vendedores",
     {sql("DELETE FROM DatosVendedores WHERE Ope_Cuit = '20111111112'")},
     {aviso(kA, "Operador", "", QStringLiteral("El operador no tiene vendedores."), Pantalla::Vendedores)}},
    {"un operador sin compradores ni total a consumidores finales",
     {sql("DELETE FROM DatosCompradores WHERE Ope_Cuit = '20111111112'")},
     {aviso(kA, "Operador", "",
            QStringLiteral("El operador no tiene ventas (compradores o total vendido a consumidores finales)."),
            Pantalla::Compradores)}},
    {"un total a consumidores finales de medio centavo no es una venta",
     {sql("UPDATE DatosOperadores SET Com_TotalVendidoCF = 0.004 WHERE Ope_Cuit = '23666666666'")},
     {aviso(kB, "Operador", "",
            QStringLiteral("El operador no tiene ventas (compradores o total vendido a consumidores finales)."),
            Pantalla::Compradores)}},
    {"un operador sin mercaderías",
     {sql("DELETE FROM DatosMercaderias WHERE Ope_Cuit = '23666666666'")},
     {aviso(kB, "Operador", "", QStringLiteral("El operador no tiene mercaderías."), Pantalla::Mercaderias)}},
    {"un operador sin nada un solo aviso que nombra lo que falta",
     {sql("DELETE FROM DatosVendedores WHERE Ope_Cuit = '20111111112'"),
      sql("DELETE FROM DatosCompradores WHERE Ope_Cuit = '20111111112'"),
      sql("DELETE FROM DatosMercaderias WHERE Ope_Cuit = '20111111112'")},
     {aviso(kA, "Operador", "",
            QStringLiteral("El operador no tiene vendedores, ventas (compradores o total vendido a consumidores "
                           "finales) ni mercaderías."),
            Pantalla::Vendedores)}},
    {"el CUIT de un operador con su dígito verificador errado",
     {sql("UPDATE DatosOperadores SET Ope_Cuit = '20111111113' WHERE Ope_Cuit = '20111111112'"),
      sql("UPDATE DatosVendedores SET Ope_Cuit = '20111111113' WHERE Ope_Cuit = '20111111112'"),
      sql("UPDATE DatosCompradores SET Ope_Cuit = '20111111113' WHERE Ope_Cuit = '20111111112'"),
      sql("UPDATE DatosMercaderias SET Ope_Cuit = '20111111113' WHERE Ope_Cuit = '20111111112'")},
     {aviso(QStringLiteral("20111111113"), "Operador", "Ope_Cuit",
            QStringLiteral("El C.U.I.T. 20-11111111-3 no es válido: %1.").arg(kDigito), Pantalla::Operadores)}},
    {"el CUIT de un vendedor con su dígito verificador errado",
     {sql("UPDATE DatosVendedores SET Ven_Cuit = '27333333330' WHERE Ven_Cuit = '27333333339'")},
     {aviso(kB, "Vendedor 27-33333333-0", "Ven_Cuit",
            QStringLiteral("El C.U.I.T. 27-33333333-0 no es válido: %1.").arg(kDigito), Pantalla::Vendedores)}},
    {"el CUIT de un comprador de un prefijo que no existe",
     {sql("UPDATE DatosCompradores SET Com_Cuit = '12444444440'")},
     {aviso(kA, "Comprador 12-44444444-0", "Com_Cuit", QStringLiteral("El C.U.I.T. 12-44444444-0 no es válido."),
            Pantalla::Compradores)}},
    {"una existencia final que no es la inicial más compras menos ventas",
     {sql("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 8 WHERE Mer_Codigo = 'M1'")},
     {aviso(kA, "Mercadería «Manzana»", "Mer_ExistenciaFinal",
            QStringLiteral("La existencia final (8,00) no es la inicial más las compras menos las ventas (7,00)."),
            Pantalla::Mercaderias)}},
    {"una existencia final que difiere en un centavo",
     {sql("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 3.01 WHERE Mer_Codigo = 'P1'")},
     {aviso(kB, "Mercadería «Papa»", "Mer_ExistenciaFinal",
            QStringLiteral("La existencia final (3,01) no es la inicial más las compras menos las ventas (3,00)."),
            Pantalla::Mercaderias)}},
    {"una existencia que no cuadra se muestra en los centavos del archivo",
     {sql("UPDATE DatosMercaderias SET Mer_ExistenciaInicial = 1.005, Mer_ExistenciaFinal = 3.015 "
          "WHERE Mer_Codigo = 'M1'")},
     {aviso(kA, "Mercadería «Manzana»", "Mer_ExistenciaFinal",
            QStringLiteral("La existencia final (3,02) no es la inicial más las compras menos las ventas (3,01)."),
            Pantalla::Mercaderias)}},
    {"el valor unitario de una mercadería en cero",
     {sql("UPDATE DatosMercaderias SET Mer_MedidaValorUnitario = 0 WHERE Mer_Codigo = 'M1'")},
     {aviso(kA, "Mercadería «Manzana»", "Mer_MedidaValorUnitario", QStringLiteral("El valor unitario es cero."),
            Pantalla::Mercaderias)}},
    {"el total de un vendedor que redondea a cero",
     {sql("UPDATE DatosVendedores SET Ven_TotalComprado = 0.004 WHERE Ven_Cuit = '27333333339'")},
     {aviso(kB, "Vendedor 27-33333333-9", "Ven_TotalComprado", QStringLiteral("El total comprado es cero."),
            Pantalla::Vendedores)}},
    {"el total de un comprador sin valor",
     {sql("UPDATE DatosCompradores SET Com_TotalVendido = NULL")},
     {aviso(kA, "Comprador 30-44444444-0", "Com_TotalVendido", QStringLiteral("El total vendido es cero."),
            Pantalla::Compradores)}},
    {"la declaración cambió después de generarse",
     {kGenerada, kCambio},
     {aviso({}, "Declaración", "", Generacion::mensajeModificada(DeclaracionRevisable::antesDelVencimiento()),
            Pantalla::Ninguna)}},
    {"el período vencido sin generar la declaración",
     {},
     {aviso({}, "Declaración", "", QStringLiteral("El período venció el 17/06/2024 y la declaración no está generada."),
            Pantalla::Ninguna)},
     {},
     QDate(2024, 6, 18)},
    {"el día del vencimiento aún no venció", {}, {}, {}, QDate(2024, 6, 17)},
    {"una declaración generada no avisa su vencimiento", {kGenerada}, {}, {}, QDate(2024, 6, 18)},
};

// DeclaracionRevisable already supplies the gtest fixture, so WithParamInterface adds only the
// parameter; deriving from TestWithParam as well would bring in a second Test base.
class RevisionDeclaracion : public DeclaracionRevisable, public ::testing::WithParamInterface<CasoRevision> {
protected:
    // Reviews the May declaration with the session's business name unless the row gives another,
    // so an empty name cannot be tested through this helper.
    Revision::Resultado revisar(const QString& razonSocial = {}) {
        return Revision::revisar(sesion.declaraciones, sesion.anfitrion, kMayo,
                                 razonSocial.isEmpty() ? sesion.razonSocialAgente : razonSocial);
    }
};

} // namespace

// Each kind of finding, planted alone in a clean declaration, comes back alone: its kind, its
// operator, its place, its field, its text and the screen that mends it.
TEST_P(RevisionDeclaracion, CadaProblemaSembradoDaSuHallazgo) {
    const CasoRevision& c = GetParam();
    // Run in the order of the row and through the session's own connection, where changes are
    // watched; the row about a declaration changed after its generation depends on that.
    for (const QString& s : c.sql)
        sesion.declaraciones.EjecutarSQL(s);
    // The clock moves after the SQL, so the planted changes still happen on the fixture's day. An
    // invalid date leaves that day in place.
    if (c.hoy.isValid())
        Reloj::fijar(QDateTime(c.hoy, QTime(9, 0)));
    const Revision::Resultado r = revisar(c.razonSocial);
    EXPECT_EQ(r.hallazgos, c.esperados);
    // Worked out from the expected list and not from the result, so a missed error cannot also
    // excuse a declaration handed over as prepared.
    const bool conErrores = std::any_of(c.esperados.begin(), c.esperados.end(),
                                        [](const Hallazgo& h) { return h.gravedad == Gravedad::Error; });
    // Only a declaration without errors is ready to be generated, as it was read.
    EXPECT_EQ(r.preparada.has_value(), !conErrores);
    // A review that generates nothing finds the same and keeps nothing.
    const Revision::Resultado solo = Revision::revisar(
        sesion.declaraciones, sesion.anfitrion, kMayo,
        c.razonSocial.isEmpty() ? sesion.razonSocialAgente : c.razonSocial, Generacion::Lectura::SoloRevisar);
    EXPECT_EQ(solo.hallazgos, c.esperados);
    // This holds for rows without errors too, where the first review did return a prepared
    // declaration.
    EXPECT_FALSE(solo.preparada.has_value());
}

// A row added to kCasos becomes a test with no change here.
INSTANTIATE_TEST_SUITE_P(Casos, RevisionDeclaracion, ::testing::ValuesIn(kCasos), NombreCaso());

namespace {
// These tests use TEST_F and so have no parameter: they can call revisar(), whose default needs
// none, but not GetParam().
class RevisionVarios : public RevisionDeclaracion {};
} // namespace

// Many findings at once: the declaration's and the agent's first, then each operator's by CUIT,
// errors before warnings in each group, and the counts remembered for the period's checklist.
TEST_F(RevisionVarios, AgrupaPorOperadorConLosErroresPrimeroYRecuerdaLasCantidades) {
    // The five changes reach different groups: the member's document of nine digits is an error of
    // the agent, M1 and the buyer belong to kA, and the seller and P1 to kB. P1 is the only good
    // of kB, so deleting it gives the warning about missing goods.
    for (const char* s :
         {"UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 8 WHERE Mer_Codigo = 'M1'",
          "UPDATE DatosVendedores SET Ven_TotalComprado = 12345678 WHERE Ven_Cuit = '27333333339'",
          "UPDATE DatosCompradores SET Com_TotalVendido = 0", "DELETE FROM DatosMercaderias WHERE Mer_Codigo = 'P1'",
          "UPDATE Integrantes SET Int_DNI = '123456789'"})
        sesion.declaraciones.EjecutarSQL(QString::fromUtf8(s));
    // Three days after the due date of 17 June, which adds the sixth finding, the warning that the
    // declaration is overdue.
    Reloj::fijar(QDateTime(QDate(2024, 6, 20), QTime(8, 0)));
    const Revision::Resultado r = revisar();
    // Every finding is reduced to its kind, operator and field so that the order can be read at a
    // glance. Empty parts leave their spaces: "E  Int_DNI" has no operator, and "A  " has neither
    // operator nor field.
    QStringList orden;
    for (const Hallazgo& h : r.hallazgos)
        orden << QStringLiteral("%1 %2 %3").arg(h.gravedad == Gravedad::Error ? "E" : "A", h.operador, h.campo);
    // Errors come first within a group and not across the whole list, which is why kB's error
    // follows kA's warnings.
    EXPECT_EQ(orden,
              (QStringList{"E  Int_DNI", "A  ", "A 20111111112 Com_TotalVendido", "A 20111111112 Mer_ExistenciaFinal",
                           "E 23666666666 Ven_TotalComprado", "A 23666666666 "}));
    EXPECT_EQ(r.errores(), 2);
    EXPECT_EQ(r.avisos(), 4);
    EXPECT_FALSE(r.preparada.has_value());
    EXPECT_EQ(r.operadores.keys(), (QStringList{kA, kB}));
    EXPECT_EQ(r.operadores.value(kB).razonSocial, QStringLiteral("Verduras Dos"));
    // In cents. It is also the only sale kB has, as the table shows when the amount drops to 0.004
    // and the operator is left without sales.
    EXPECT_EQ(r.operadores.value(kB).totalConsumidorFinal, 50);
    EXPECT_EQ(Revision::resumen(r), QStringLiteral("2 errores y 4 avisos: la declaración no puede generarse."));
    EXPECT_EQ(Revision::tituloGrupo(kB, r.operadores), QStringLiteral("Operador 23-66666666-6 - Verduras Dos"));
    // The third finding, kA's buyer. Once the operator is put in front, the place goes on in lower
    // case.
    EXPECT_EQ(Revision::lugarCompleto(r.hallazgos.at(2)),
              QStringLiteral("Operador 20-11111111-2, comprador 30-44444444-0"));

    // Read back from the database by key, not from the result, to show that the review itself
    // stored its counts.
    const auto recordada = CambiosDDJJ::ultimaRevision(sesion.declaraciones, kMayo);
    ASSERT_TRUE(recordada.has_value());
    EXPECT_EQ(recordada->errores, 2);
    EXPECT_EQ(recordada->avisos, 4);
    // The moment stored is that of the fixed clock, so it can be compared exactly.
    EXPECT_EQ(recordada->fecha, QDateTime(QDate(2024, 6, 20), QTime(8, 0)));
}

// Half a cent is counted as the archive writes it, rounded on its decimal digits: 1.005 is 1,01,
// though 1.005 * 100 is 100.4999… in binary. The review's stock check and the receipt's totals
// read the amounts the generation files.
TEST_F(RevisionVarios, UnMedioCentavoSeCuentaComoLoEscribeElArchivo) {
    // The initial 1.005 must count as 1,01, and 1,01 + 4,00 - 2,00 = 3,01 agrees with the final
    // stock set here. Rounded in binary it would be 1,00, the sum 3,00, and the review would give
    // a warning.
    sesion.declaraciones.EjecutarSQL(QStringLiteral(
        "UPDATE DatosMercaderias SET Mer_ExistenciaInicial = 1.005, Mer_ExistenciaFinal = 3.01 WHERE Mer_Codigo = 'M1'"));
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE DatosVendedores SET Ven_TotalComprado = 1.005 WHERE Ven_Cuit = '20222222223'"));
    EXPECT_EQ(revisar().hallazgos, QList<Hallazgo>{});

    QTemporaryDir carpeta;
    // Generated from the same rows just reviewed, so the digits in the archive can be set against
    // the review's arithmetic.
    const Generacion::Resultado g = Generacion::generar(sesion, kMayo, QDate(2024, 6, 17), carpeta.path());
    ASSERT_TRUE(g.ok) << g.mensaje.toStdString();
    // The declaration lies two levels down: the generated file holds an inner archive, and that
    // one holds the document. The strings sought below are runs of eight digits of cents. The good
    // reads 00001000, 00000101, 00000301, 00000400 and 00000200, that is unit value, initial
    // stock, final stock, purchases and sales. The seller is the CUIT followed by 00000300 and
    // 00000101, so the number of operations also has two decimals.
    const QByteArray documento =
        entrada(entrada(leerArchivo(g.ruta), Empaquetado::kInterno), Empaquetado::kDeclaracion);
    // The good: unit value 10,00, then 1,01 + 4,00 - 2,00 = 3,01.
    EXPECT_TRUE(documento.contains("0000100000000101000003010000040000000200"));
    // The seller: 3 operations, 1,01.
    EXPECT_TRUE(documento.contains("202222222230000030000000101"));
    const ResumenDDJJ::Recibo recibo = ResumenDDJJ::recibo(sesion.declaraciones, kMayo, carpeta.path());
    // Fatal, because front() on an empty container is undefined.
    ASSERT_FALSE(recibo.operadores.empty());
    EXPECT_EQ(recibo.operadores.front().cuit, kA);
    // The receipt agrees with the archive: 1.005 is 101 cents, not 100.
    EXPECT_EQ(recibo.operadores.front().totalComprado, 101);
}

// A declaration that does not exist, or a fine's, is refused as its generation refuses it, and
// nothing is remembered of it.
TEST_F(RevisionVarios, LoQueNoSePuedeRevisarNoSeRecuerda) {
    // The key is part of the case because both refusals are decided by it: one names a period that
    // was not seeded, the other a type that is not reviewed.
    struct Caso {
        const char* prueba;
        ClaveDDJJ dj;
        QString texto;
    };
    const Caso casos[] = {
        {"no existe",
         {QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 7},
         QStringLiteral("La declaración jurada no existe.")},
        {"de multas", {QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 5}, Generacion::mensajeMultas()},
    };
    for (const Caso& c : casos) {
        // Adds the name of the case to any failure inside the loop, where the line number alone
        // would not tell the two apart.
        SCOPED_TRACE(c.prueba);
        // Called directly, since the fixture's revisar() is tied to the May key.
        const Revision::Resultado r =
            Revision::revisar(sesion.declaraciones, sesion.anfitrion, c.dj, sesion.razonSocialAgente);
        // A refusal is a single error without an operator and with no screen to mend it. The field
        // tells the reasons apart: the type column for a fine, the table for a declaration that
        // does not exist.
        EXPECT_EQ(r.hallazgos, (QList<Hallazgo>{error({}, "Declaración", c.dj.esMulta() ? "Dj_TipoDJ" : "ddjj", c.texto,
                                                      Pantalla::Ninguna)}));
        // Storing counts for a refused key would leave a record of a review that did not take
        // place.
        EXPECT_FALSE(CambiosDDJJ::ultimaRevision(sesion.declaraciones, c.dj).has_value());
    }
}

namespace {

// A period without a due date: what the batch program says does not depend on the day it runs.
const ClaveDDJJ kSinVencimiento{QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2031, 1};

// One row of the command line table: the SQL to run on the seeded declaration, then the exit code
// and the lines expected.
struct CasoCli {
    const char* prueba;
    QStringList sql;
    // 0 without findings, 3 with warnings alone, 1 as soon as there is an error, whatever warnings
    // come with it.
    int codigo;
    QStringList lineas; // what it writes, one finding a line
};

void PrintTo(const CasoCli& c, std::ostream* os) { *os << c.prueba; }

// A line is the kind, the full place and the text, separated by tabs. Lines follow the order of
// the review, so in the third row kA's warning comes before kB's error. In the last row the
// message holds a carriage return after "Operadores,", and it must come out as a space or the
// finding would not stay on one line. GeneracionCli takes the second row by its index, so a row
// inserted above it changes that test.
const CasoCli kCasosCli[] = {
    {"sin hallazgos termina con cero", {}, 0, {}},
    {"sólo avisos termina con tres",
     {sql("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 8 WHERE Mer_Codigo = 'M1'")},
     3,
     {QStringLiteral("aviso\tOperador 20-11111111-2, mercadería «Manzana»\tLa existencia final (8,00) no es la "
                     "inicial más las compras menos las ventas (7,00).")}},
    {"con errores termina con uno y los escribe junto a los avisos",
     {sql("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 8 WHERE Mer_Codigo = 'M1'"),
      sql("UPDATE DatosVendedores SET Ven_TotalComprado = 12345678 WHERE Ven_Cuit = '27333333339'")},
     1,
     {QStringLiteral("aviso\tOperador 20-11111111-2, mercadería «Manzana»\tLa existencia final (8,00) no es la "
                     "inicial más las compras menos las ventas (7,00)."),
      QStringLiteral("error\tOperador 23-66666666-6, vendedor 27-33333333-9\t") +
          noCabe("Ven_TotalComprado (12345678) del vendedor 27-33333333-9 del operador 23-66666666-6", 8, "10")}},
    {"un mensaje de dos renglones en una línea",
     {sql("DELETE FROM DatosVendedores"), sql("DELETE FROM DatosCompradores"), sql("DELETE FROM DatosMercaderias"),
      sql("DELETE FROM DatosOperadores")},
     1,
     {QStringLiteral("error\tOperadores\tDebe tener cargados los Operadores, antes de generar la declaración "
                     "jurada.")}},
};

// Keeps the environment as a member but not the session: the tests look at the data only through
// the program they run.
class RevisionCli : public ::testing::TestWithParam<CasoCli> {
protected:
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        // Seeded under the 2031 key, so the overdue warning cannot turn up among the expected
        // lines.
        sembrarRevisable(sesion, kSinVencimiento);
        // The row's SQL must come after the seeding, or it would find nothing to change.
        for (const QString& s : GetParam().sql)
            sesion.declaraciones.EjecutarSQL(s);
        // Closed before the tests run the program, so it works on data that this session has
        // finished with.
        sesion.cerrarTodo();
    }
    // These options must name the same declaration as kSinVencimiento, or the program would not
    // find what SetUp seeded. The period can be changed to ask for one that does not exist.
    static QStringList clave(const char* periodo = "1") {
        return {QStringLiteral("--cuit"),    Entorno::kCuit,         QStringLiteral("--anio"), QStringLiteral("2031"),
                QStringLiteral("--periodo"), QLatin1String(periodo), QStringLiteral("--tipo"), QStringLiteral("1")};
    }
    // Skipping empty parts drops the piece after the last line break and turns an empty output
    // into an empty list, which is what the row without findings expects.
    static QStringList lineas(const QString& texto) { return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

    Entorno entorno;
};

} // namespace

// declaracion revisar writes a finding a line and says by its exit code whether it found errors,
// only warnings or nothing.
TEST_P(RevisionCli, UnaLineaPorHallazgoYSuCodigoDeSalida) {
    const CasoCli& c = GetParam();
    // A subcommand of two words followed by the options of the key; generar, further down, is a
    // single word.
    const Entorno::Corrida r =
        entorno.correrCli(QStringList{QStringLiteral("declaracion"), QStringLiteral("revisar")} + clave());
    // On a mismatch the whole output of the run is shown, since the code alone does not say what
    // went wrong.
    EXPECT_EQ(r.codigo, c.codigo) << r.todo().toStdString();
    // Findings are read from standard output here, while generar writes its warnings to standard
    // error.
    EXPECT_EQ(lineas(r.salida), c.lineas);
}

INSTANTIATE_TEST_SUITE_P(Casos, RevisionCli, ::testing::ValuesIn(kCasosCli), NombreCaso());

namespace {
// A class of its own gives the test its own set of rows while reusing SetUp; sharing RevisionCli
// would run it on rows with errors too, where it could not expect a generated file.
class GeneracionCli : public RevisionCli {};
// The row with a single warning: it has a line to look for and no error. It copies from kCasosCli,
// so it must stay below it.
const CasoCli kSoloAvisos[] = {kCasosCli[1]};
} // namespace

// generar says the review's warnings on stderr and generates all the same; a declaration that does
// not exist is refused by both commands.
TEST_P(GeneracionCli, DiceLosAvisosYGenera) {
    QTemporaryDir destino;
    // The destination is a temporary folder, so the generated file goes away with the test.
    const Entorno::Corrida r = entorno.correrCli(QStringList{QStringLiteral("generar")} + clave() +
                                                 QStringList{QStringLiteral("--destino"), destino.path()});
    // The same data makes revisar end with 3; for generar, warnings do not change the exit code.
    ASSERT_EQ(r.codigo, 0) << r.todo().toStdString();
    // Standard output must hold nothing but the path of the file, so a caller can use it directly
    // once trimmed. A warning written there would break this check.
    EXPECT_TRUE(QFileInfo::exists(r.salida.trimmed())) << r.salida.toStdString();
    EXPECT_EQ(lineas(r.errores), GetParam().lineas);

    // Both commands get the key with period 2, which SetUp did not seed.
    for (const QStringList& comando : {QStringList{QStringLiteral("generar")},
                                       QStringList{QStringLiteral("declaracion"), QStringLiteral("revisar")}}) {
        const Entorno::Corrida falta = entorno.correrCli(comando + clave("2"));
        EXPECT_EQ(falta.codigo, 1) << comando.join(QLatin1Char(' ')).toStdString();
        // The refusal goes to standard error as plain text for revisar as well, without the kind
        // and place that its findings have on standard output.
        EXPECT_EQ(falta.errores.trimmed(), QStringLiteral("La declaración jurada no existe."));
    }
}

INSTANTIATE_TEST_SUITE_P(Avisos, GeneracionCli, ::testing::ValuesIn(kSoloAvisos), NombreCaso());
