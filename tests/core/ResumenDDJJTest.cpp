// The receipt of a declaration: what each operator declares and the declaration in all, its archive
// and dates.
#include "declarations/ResumenDDJJ.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Regional.h"
#include "common/Reloj.h"
#include "output/Generacion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// An amount as written, in cents with two decimals rounded half away from zero: worked on the
// text, so no binary fraction decides it.
qint64 centavos(const char* importe) {
    QString t = QString::fromLatin1(importe);
    // The sign comes off first and goes back on at the end, so the rounding works on the
    // magnitude: -0.005 becomes 0.005, rounds up to 1 cent and returns -1. With the minus left in
    // place it would be lost here, because the whole part reads as zero.
    const bool negativo = t.startsWith(u'-');
    if (negativo)
        t.remove(0, 1);
    const QString entero = t.section(u'.', 0, 0);
    // The three zeros guarantee that positions 0 to 2 exist, even for an amount without a point:
    // 45000 gives "000", and 0.1 gives "1000", read as 10 cents.
    const QString fraccion = t.section(u'.', 1, 1) + QStringLiteral("000");
    qint64 c = entero.toLongLong() * 100 + fraccion.left(2).toLongLong();
    // The third decimal alone decides the rounding: 10500.255 is 1050025 cents plus one, while
    // 999.994 stays at 99999. Later decimals cannot change a half rounded away from zero, so they
    // are not read.
    if (fraccion.at(2) >= u'5')
        ++c;
    return negativo ? -c : c;
}

// The operators of the fixture's declaration with their rows.
struct OperadorConFilas {
    const char* cuit;
    // Amounts stay as text so that centavos() can work out the expected cents from the digits,
    // while SetUp stores the same text converted to a double.
    std::vector<const char*> vendedores;  // Ven_TotalComprado of each
    std::vector<const char*> compradores; // Com_TotalVendido of each
    const char* consumidorFinal;          // none when null
    int mercaderias;
};

// The operators are not in CUIT order, so a receipt that merely kept the order of insertion would
// fail. Between them they have amounts with a third decimal, negative sales, totals of ten whole
// digits, a missing total to final consumers, and one operator with no rows at all, who must still
// get a line of zeros.
const OperadorConFilas kOperadores[] = {
    {"20222333444", {"10500.255", "999.994", "0.1", "0.2"}, {"45000", "0.07"}, "1234.5", 2},
    {"20111222333", {"0.5"}, {"-120.75"}, nullptr, 0},
    {"27333444555", {}, {}, "0.01", 1},
    {"20444555666", {"9999999999.99", "9999999999.99", "0.01"}, {"-0.005"}, nullptr, 0},
    {"20999888777", {}, {}, nullptr, 0},
};

class ResumenDeclaracion : public ::testing::Test {
protected:
    void SetUp() override {
        // The archive test compares the generation time with this exact instant, so the clock is
        // fixed before anything else runs.
        Reloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(9, 15)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        // Another declaration of the agent, whose rows must not count.
        cargar(sesion, QStringLiteral("completa"), enero2024());
        // The declaration starts as not generated. Its five key values come from valoresClaveDDJJ,
        // and the inserts below append to that same list, so their extra values must follow the
        // order of the columns.
        sql(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES (?, ?, ?, ?, ?, 'No')"),
            valoresClaveDDJJ(abril));
        for (const OperadorConFilas& o : kOperadores) {
            const QString ope = QLatin1String(o.cuit);
            // An operator without an amount for final consumers is stored with a null, not a zero;
            // the totals test expects 0 for it.
            sql(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                               "Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo, Com_TotalVendidoCF) VALUES "
                               "(?, ?, ?, ?, ?, ?, ?, 1, 1, ?)"),
                valoresClaveDDJJ(abril) << ope << QStringLiteral("Operador %1").arg(ope)
                                        << (o.consumidorFinal ? QVariant(QByteArray(o.consumidorFinal).toDouble())
                                                              : QVariant()));
            // One counter numbers sellers and then buyers, and it restarts with each operator. The
            // first operator gets sellers 0001 to 0004 and buyers 0005 and 0006, and seller
            // 20100100001 appears under three operators, so a sum that matched rows by seller and
            // not by operator would come out wrong.
            int n = 0;
            for (const char* importe : o.vendedores)
                sql(QStringLiteral("INSERT INTO DatosVendedores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                   "Ope_Cuit, Ven_Cuit, Ven_CantOperaciones, Ven_TotalComprado) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                    valoresClaveDDJJ(abril) << ope << QStringLiteral("2010010%1").arg(++n, 4, 10, QLatin1Char('0'))
                                            << QByteArray(importe).toDouble());
            for (const char* importe : o.compradores)
                sql(QStringLiteral("INSERT INTO DatosCompradores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, "
                                   "Dj_Periodo, Ope_Cuit, Com_Cuit, Com_CantOperaciones, Com_TotalVendido) VALUES "
                                   "(?, ?, ?, ?, ?, ?, ?, 1, ?)"),
                    valoresClaveDDJJ(abril) << ope << QStringLiteral("3055566%1").arg(++n, 4, 10, QLatin1Char('0'))
                                            << QByteArray(importe).toDouble());
            for (int i = 0; i < o.mercaderias; ++i)
                sql(QStringLiteral("INSERT INTO DatosMercaderias (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, "
                                   "Dj_Periodo, Ope_Cuit, Mer_Codigo, Mer_Descripcion, Mer_MedidaDescripcion) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'Fruta', 'Kg')"),
                    valoresClaveDDJJ(abril) << ope << QStringLiteral("M%1").arg(i));
        }
    }
    void TearDown() override {
        // The connections are closed while the test environment still exists, and then the clock
        // is given an empty value so that this fixture's date does not stay set for the next test.
        sesion.cerrarTodo();
        Reloj::fijar({});
    }
    void sql(const QString& sentencia, const QVariantList& valores = {}) {
        sesion.declaraciones.EjecutarSQL(sentencia, valores);
    }

    const ClaveDDJJ abril{Entorno::kCuitDigitos, TipoDDJJ::Original, 0, 2024, 4};
    Entorno entorno;
    // Declared after entorno, so it is destroyed before it; swapping the two would leave the
    // session outliving the environment it was started from.
    Sesion sesion;
    QTemporaryDir carpeta;
};

} // namespace

TEST_F(ResumenDeclaracion, LosTotalesDeCadaOperadorYDeLaDeclaracionSonLasSumasDeSusFilas) {
    const ResumenDDJJ::Recibo r = ResumenDDJJ::recibo(sesion.declaraciones, abril, carpeta.path());
    // A fatal check, since the front() further down needs at least one operator.
    ASSERT_EQ(r.operadores.size(), std::size(kOperadores));
    ResumenDDJJ::Totales suma;
    QStringList orden;
    for (const OperadorConFilas& o : kOperadores) {
        orden << QLatin1String(o.cuit);
        // Looked up by CUIT because the receipt's order differs from that of kOperadores.
        const auto it = std::find_if(r.operadores.begin(), r.operadores.end(),
                                     [&o](const ResumenDDJJ::Totales& t) { return t.cuit == QLatin1String(o.cuit); });
        // The failure is recorded without ending the test, and the operator is skipped because the
        // end iterator cannot be dereferenced; the remaining operators are still compared.
        if (it == r.operadores.end()) {
            ADD_FAILURE() << "sin operador " << o.cuit;
            continue;
        }
        // Each row is rounded to cents before it is added, never the sum afterwards. For the first
        // operator that is 1050026 + 99999 + 10 + 20 = 1150055 cents.
        qint64 comprado = 0, vendido = 0;
        for (const char* i : o.vendedores)
            comprado += centavos(i);
        for (const char* i : o.compradores)
            vendido += centavos(i);
        const qint64 consumidor = o.consumidorFinal ? centavos(o.consumidorFinal) : 0;
        EXPECT_EQ(it->razonSocial, QStringLiteral("Operador %1").arg(QLatin1String(o.cuit)));
        EXPECT_EQ(it->vendedores, qint64(o.vendedores.size())) << o.cuit;
        EXPECT_EQ(it->totalComprado, comprado) << o.cuit;
        EXPECT_EQ(it->compradores, qint64(o.compradores.size())) << o.cuit;
        EXPECT_EQ(it->totalVendido, vendido) << o.cuit;
        EXPECT_EQ(it->totalConsumidorFinal, consumidor) << o.cuit;
        EXPECT_EQ(it->mercaderias, o.mercaderias) << o.cuit;
        suma.vendedores += qint64(o.vendedores.size());
        suma.totalComprado += comprado;
        suma.compradores += qint64(o.compradores.size());
        suma.totalVendido += vendido;
        suma.totalConsumidorFinal += consumidor;
        suma.mercaderias += o.mercaderias;
    }
    // CUITs have eleven digits each, so sorting them as text is sorting them by number:
    // 20111222333 comes first and 27333444555 last.
    orden.sort();
    QStringList leidos;
    for (const ResumenDDJJ::Totales& t : r.operadores)
        leidos << t.cuit;
    EXPECT_EQ(leidos, orden) << "by CUIT";
    EXPECT_EQ(r.totales.vendedores, suma.vendedores);
    EXPECT_EQ(r.totales.totalComprado, suma.totalComprado);
    EXPECT_EQ(r.totales.compradores, suma.compradores);
    EXPECT_EQ(r.totales.totalVendido, suma.totalVendido);
    EXPECT_EQ(r.totales.totalConsumidorFinal, suma.totalConsumidorFinal);
    EXPECT_EQ(r.totales.mercaderias, suma.mercaderias);
    // Two decimals as the generation files each record: 10500.255 is 10500.26.
    EXPECT_EQ(r.operadores.front().cuit, QStringLiteral("20111222333"));
    // Written out by hand so that a mistake in centavos() cannot hide in both sides of the
    // comparison: the sum is 2000001150104 cents. The large literal does not fit an int, so the
    // arithmetic is done in 64 bits and does not overflow.
    EXPECT_EQ(r.totales.totalComprado, 1050026 + 99999 + 10 + 20 + 50 + 2 * 999999999999 + 1);
}

TEST_F(ResumenDeclaracion, UnaDeclaracionSinOperadoresNoTieneFilasNiTotales) {
    // SetUp's inserts name April, so this May key has no operators of its own to find.
    const ClaveDDJJ vacia{Entorno::kCuitDigitos, TipoDDJJ::Original, 0, 2024, 5};
    const ResumenDDJJ::Recibo r = ResumenDDJJ::recibo(sesion.declaraciones, vacia, carpeta.path());
    EXPECT_TRUE(r.operadores.empty());
    EXPECT_EQ(r.totales.vendedores + r.totales.totalComprado + r.totales.mercaderias, 0);
}

struct CasoImporte {
    const char* prueba;
    qint64 centavos;
    const char* texto;
};

class ImporteDelResumen : public ::testing::TestWithParam<CasoImporte> {};

// The text has a comma before the cents and points between thousands. The sign needs its own
// handling: -50 divided by 100 is 0, which has no sign, yet the result must be -0,50. The longest
// case has eighteen digits; passed through a double it would round to 1000000000000000000 cents,
// so the amount has to stay an integer.
TEST_P(ImporteDelResumen, SeEscribeComoLosImportesDeLasOtrasHojas) {
    EXPECT_EQ(ResumenDDJJ::textoImporte(GetParam().centavos), QString::fromUtf8(GetParam().texto));
}

// gtest accepts only letters, digits and underscores in test names, and these descriptions have
// spaces and accents, hence the name generator.
INSTANTIATE_TEST_SUITE_P(
    Casos, ImporteDelResumen,
    ::testing::Values(CasoImporte{"cero", 0, "0,00"}, CasoImporte{"solo centavos", 5, "0,05"},
                      CasoImporte{"negativo", -12075, "-120,75"}, CasoImporte{"negativo menor que uno", -50, "-0,50"},
                      CasoImporte{"con miles", 123456789, "1.234.567,89"},
                      CasoImporte{"más que los dígitos de un double", 999999999999999999, "9.999.999.999.999.999,99"}),
    NombrePorDescripcion());

TEST_F(ResumenDeclaracion, ElArchivoGeneradoSuMd5YSusFechas) {
    const ClaveDDJJ dj = enero2024();
    // Before generation the receipt has no archive name or digest, gives the reason in
    // faltaArchivo, and already knows the due date of the period.
    ResumenDDJJ::Recibo r = ResumenDDJJ::recibo(sesion.declaraciones, dj, carpeta.path());
    EXPECT_EQ(r.tipo, QStringLiteral("Original"));
    EXPECT_TRUE(r.archivo.isEmpty());
    EXPECT_TRUE(r.md5.isEmpty());
    EXPECT_EQ(r.faltaArchivo, QStringLiteral("La declaración jurada no fue generada."));
    EXPECT_FALSE(r.generada.isValid());
    ASSERT_TRUE(r.vencimientoPeriodo.has_value());
    EXPECT_EQ(*r.vencimientoPeriodo, QDate(2024, 2, 15));

    // The due date given here, 20 February, differs from the period's 15 February, so the later
    // check on vencimiento shows that it comes from the generation.
    const Generacion::Resultado g = Generacion::generar(sesion, dj, QDate(2024, 2, 20), carpeta.path());
    ASSERT_TRUE(g.ok) << g.mensaje.toStdString();
    // A receipt is a value read at one moment, so it has to be asked for again after each change.
    r = ResumenDDJJ::recibo(sesion.declaraciones, dj, carpeta.path());
    EXPECT_EQ(r.archivo, QFileInfo(g.ruta).fileName());
    // The digest is computed again from the bytes on disk, independently of what the generation
    // recorded.
    QFile archivo(g.ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString md5 =
        QString::fromLatin1(QCryptographicHash::hash(archivo.readAll(), QCryptographicHash::Md5).toHex());
    EXPECT_EQ(r.md5, md5);
    EXPECT_TRUE(r.archivo.contains(md5)) << "the generation names the archive by its digest";
    EXPECT_EQ(r.generada, QDateTime(QDate(2024, 3, 5), QTime(9, 15)));
    EXPECT_EQ(r.vencimiento, QDate(2024, 2, 20));
    EXPECT_FALSE(r.modificada.has_value());

    // Another folder, or the archive gone: the receipt says so and still sums.
    QTemporaryDir otra;
    // The archive is looked for in the folder passed in, so an empty folder is enough to make it
    // missing.
    r = ResumenDDJJ::recibo(sesion.declaraciones, dj, otra.path());
    EXPECT_TRUE(r.archivo.isEmpty());
    EXPECT_EQ(r.faltaArchivo, QStringLiteral("El archivo generado no se encuentra en «%1».").arg(otra.path()));
    EXPECT_EQ(r.totales.vendedores, 3);

    // The clock moves on before the update, so the time of the change can be told from that of the
    // generation.
    Reloj::fijar(QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
    sql(QStringLiteral("UPDATE DatosVendedores SET Ven_CantOperaciones = 8 WHERE Ven_Cuit = '20333444555'"));
    r = ResumenDDJJ::recibo(sesion.declaraciones, dj, carpeta.path());
    ASSERT_TRUE(r.modificada.has_value());
    EXPECT_EQ(*r.modificada, QDateTime(QDate(2024, 3, 6), QTime(11, 0)));
}

TEST(ResumenReglas, LasDeMultasNoTienenResumen) {
    // The answer depends on the key alone, so no session or data is needed.
    EXPECT_FALSE(ResumenDDJJ::tieneRecibo({Entorno::kCuitDigitos, TipoDDJJ::Multa, 0, 2024, 1}));
    EXPECT_TRUE(ResumenDDJJ::tieneRecibo({Entorno::kCuitDigitos, TipoDDJJ::Rectificativa, 1, 2024, 1}));
}
