/*
 * Checks the fifty-digit payment code and the barcode drawn from it. The first tests cover the
 * pieces the code is put together from (day of the year, check digit, concept and amount), and
 * then whole codes are compared with fixed strings. The last part draws codes into an image and a
 * PDF and has the external programs zbarimg and pdftoppm read them back, so those tests need both
 * installed.
 */
#include "apoyo/NombreCaso.h"
#include "fines/CodigoPago.h"
#include "printing/CodigoBarras.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace CodigoPago;

namespace {

// January 1st is day 1, not 0. For 1 March 2024 the count is 31 + 29 + 1 = 61, which shows that
// the leap day is included.
TEST(CodigoPago, DiaJulianoCuentaDesdeElUltimoDiaDelAnioAnterior) {
    EXPECT_EQ(diaJuliano(QDate(2024, 1, 1)), 1);
    EXPECT_EQ(diaJuliano(QDate(2004, 12, 31)), 366);
    EXPECT_EQ(diaJuliano(QDate(2023, 12, 31)), 365);
    EXPECT_EQ(diaJuliano(QDate(2024, 3, 1)), 61);
}

// digitos is the text to be summed, without its check digit; esperado is the digit it must give.
struct CasoDigito {
    const char* prueba;
    const char* digitos;
    int esperado;
};

class DigitoVerificador : public ::testing::TestWithParam<CasoDigito> {};

// The weights 1, 3, 9, 7 are applied from the left and repeat. The sum is divided by 11 and the
// remainder taken from 11, with 10 written as 0 and 11 as 1.
TEST_P(DigitoVerificador, PesosUnoTresNueveSiete) {
    EXPECT_EQ(darDigVerificadorSPPOT(QString::fromLatin1(GetParam().digitos)), GetParam().esperado);
}

// Traced: "23" sums 2*1 + 3*3 = 11, remainder 0, so the digit is 1. "04" sums 12, remainder 1, and
// 10 becomes 0. In the ten-digit row the last 1 has weight 3, so 11 - 3 = 8.
INSTANTIATE_TEST_SUITE_P(Casos, DigitoVerificador,
                         ::testing::Values(CasoDigito{"suma multiplo de 11 da 1", "23", 1},
                                           CasoDigito{"suma cero da 1", "0000", 1}, CasoDigito{"resto 1 da 0", "04", 0},
                                           CasoDigito{"resto 2 da 9", "2", 9},
                                           CasoDigito{"el peso vuelve a 1 en la quinta posicion", "00001", 0},
                                           CasoDigito{"el decimo digito pesa 3", "0000000001", 8}),
                         NombreCaso());

TEST(CodigoPago, ConceptoPorTipoDeBarraYNingunoFueraDeLaTabla) {
    // The index is the bar type. Types 0 and 8 lie on either side of the table and must give an
    // empty concept, which obtenerCodigoBarras later turns into an error.
    const char* esperados[] = {"", "36", "38", "39", "40", "46", "41", "37", ""};
    for (int tipo = 0; tipo <= 8; ++tipo)
        EXPECT_EQ(codigoConcepto(tipo), QLatin1String(esperados[tipo])) << tipo;
    // The first three fine types give 38, 39 and 40.
    EXPECT_EQ(codigoConcepto(tipoBarraDeMulta(0)), QStringLiteral("38"));
    // tipoBarraDeMulta takes the position from zero, so 2 is the third fine type.
    EXPECT_EQ(codigoConcepto(tipoBarraDeMulta(2)), QStringLiteral("40"));
}

// The amount is multiplied by ten and rounded, then padded to eight digits: 1234.56 becomes
// 12345.6 and then 00012346, while 0.05 becomes 0.5 and rounds up to 1. An empty result means that
// it does not fit.
TEST(CodigoPago, ImporteConUnDecimalImplicitoEnOchoDigitos) {
    EXPECT_EQ(importeCodigo(1234.5), QStringLiteral("00012345"));
    EXPECT_EQ(importeCodigo(1234.56), QStringLiteral("00012346"));
    EXPECT_EQ(importeCodigo(0.05), QStringLiteral("00000001"));
    EXPECT_EQ(importeCodigo(kImporteMaximo), QStringLiteral("99999999"));
    // Nine digits would make the code 51 long: refused instead.
    EXPECT_TRUE(importeCodigo(10000000).isEmpty());
}

struct CasoCodigo {
    const char* prueba;
    Pedido pedido;
    const char* esperado;
};

class CodigoCompleto : public ::testing::TestWithParam<CasoCodigo> {};

// Compares the whole string, so a field that moves by one place fails even when its value is
// right; the error text is shown when no code comes back.
TEST_P(CodigoCompleto, CincuentaDigitosEnSusPosiciones) {
    QString error;
    const QString codigo = obtenerCodigoBarras(GetParam().pedido, &error);
    EXPECT_EQ(codigo, QLatin1String(GetParam().esperado)) << error.toStdString();
    EXPECT_EQ(codigo.size(), kLargo);
}

// In the first row, after the CUIT and the concept 38, 24001 is day 1 of 2024, 2403 is March 2024
// and 00012345 is the amount, written twice. The weighted sum of the first 49 digits is 561, a
// multiple of 11, so the last digit is 1. In the second row the amounts differ: 1234.5 comes first
// and 1500 last.
INSTANTIATE_TEST_SUITE_P(
    Casos, CodigoCompleto,
    ::testing::Values(
        CasoCodigo{"multa de omision pagada el 1 de enero",
                   {QStringLiteral("30-71234567-1"), 1234.5, 1234.5, QDate(2024, 1, 1), QDate(2024, 1, 1), 3, 2024, 2},
                   "30712345671836183800000124001240300012345000123451"},
        CasoCodigo{"barra 1 lleva el total al final y el 31 de diciembre bisiesto es 366",
                   {QStringLiteral("30712345671"), 1500, 1234.5, QDate(2004, 12, 30), QDate(2004, 12, 31), 12, 2004, 1},
                   "30712345671836183600000104366041200012345000150007"},
        CasoCodigo{"barra 7 con diez centavos",
                   {QStringLiteral("20123456789"), 0.1, 0.1, QDate(2023, 12, 31), QDate(2023, 1, 2), 1, 2023, 7},
                   "20123456789836183700000123365230100000001000000016"}),
    NombreCaso());

TEST(CodigoPago, LoQueNoCabeEnElCodigoSeRechazaConSuMotivo) {
    // A request that would be accepted; each row of casos spoils one thing in it, so the refusal
    // can be put down to that change.
    Pedido bueno{QStringLiteral("30712345671"), 10, 10, QDate(2024, 1, 1), QDate(2024, 1, 1), 1, 2024, 2};
    struct Caso {
        const char* prueba;
        std::function<void(Pedido&)> cambio;
        const char* motivo;
    };
    const Caso casos[] = {
        {"tipo de barra sin concepto", [](Pedido& p) { p.tipoBarra = 8; }, "código de concepto"},
        {"importe de nueve digitos", [](Pedido& p) { p.saldo = p.total = 10000000; }, "no cabe"},
        {"sin fecha", [](Pedido& p) { p.deposito = {}; }, "fecha de pago"},
        {"cuit corta", [](Pedido& p) { p.cuit = QStringLiteral("3071234567"); }, "11 dígitos"},
    };
    for (const Caso& c : casos) {
        // A fresh copy for each case, so that one change does not carry over to the next.
        Pedido p = bueno;
        c.cambio(p);
        QString error;
        EXPECT_TRUE(obtenerCodigoBarras(p, &error).isEmpty()) << c.prueba;
        // The motive is a fragment of the message, which leaves the rest of the wording free to
        // change.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.motivo))) << c.prueba << ": " << error.toStdString();
    }
}

// A quote inside the value would close the formula's text early. It is taken out and joined back
// with toText, wrapped in the other kind of quote; a value that begins with one therefore starts
// with an empty '' piece.
TEST(CodigoPago, AsignoFormulaNuncaDejaUnaComillaSueltaEnLaFormula) {
    EXPECT_EQ(asignoFormula(QStringLiteral("txtBarra"), QStringLiteral("0123")), QStringLiteral("txtBarra='0123'"));
    EXPECT_EQ(asignoFormula(QStringLiteral("txtBarra"), QStringLiteral("a'b")),
              QStringLiteral("txtBarra='a'+toText(\"'\")+'b'"));
    EXPECT_EQ(asignoFormula(QStringLiteral("txtBarra"), QStringLiteral("\"x")),
              QStringLiteral("txtBarra=''+toText('\"')+'x'"));
}

// The digits a scanner reads from an image: zbarimg's raw output, or the reason it read nothing.
QString leerConZbar(const QString& imagen) {
    QProcess p;
    p.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), imagen});
    // waitForFinished also returns false when the program could not be started, so a missing
    // zbarimg gives this same text.
    if (!p.waitForFinished(30000))
        return QStringLiteral("zbarimg no terminó");
    // Trimmed because zbarimg ends its output with a line break, which would spoil the comparison
    // with the digits.
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

// A valid code for the fine type at this position, counted from zero; the bar type is the one
// thing that varies between calls.
QString codigoDeMulta(int posicion) {
    return obtenerCodigoBarras({QStringLiteral("30712345671"), 98765.4, 98765.4, QDate(2024, 2, 20), QDate(2024, 2, 20),
                                1, 2024, tipoBarraDeMulta(posicion)});
}

// The barcode as the payment form prints it: 160 mm by 15 mm, at 300 dpi, on white.
class LecturaCodigoBarras : public ::testing::TestWithParam<int> {};

TEST_P(LecturaCodigoBarras, ElLectorLeeLosCincuentaDigitosDeLaImagenA300Dpi) {
    const QString digitos = codigoDeMulta(GetParam());
    ASSERT_EQ(digitos.size(), kLargo);
    // An inch is 25.4 mm, so 300 dpi is about 11.81 dots per millimetre and the 160 mm bar takes
    // about 1890 dots.
    const double puntosPorMm = 300 / 25.4;
    QImage imagen(QSize(qRound(180 * puntosPorMm), qRound(30 * puntosPorMm)), QImage::Format_RGB32);
    imagen.fill(Qt::white);
    imagen.setDotsPerMeterX(qRound(puntosPorMm * 1000));
    imagen.setDotsPerMeterY(qRound(puntosPorMm * 1000));
    // The image is 180 mm wide and the bar starts at 10 mm, which leaves 10 mm of white on both
    // sides; a reader needs that margin to find where the bars begin and end.
    const QRectF rect(10 * puntosPorMm, 5 * puntosPorMm, 160 * puntosPorMm, 15 * puntosPorMm);
    {
        // The painter lives in its own block so that drawing has ended before the image is saved.
        QPainter pintor(&imagen);
        DibujarCodigoBarras(pintor, rect, digitos);
    }
    // Wide enough for a paper scanner: the narrow bar is at least a third of a millimetre.
    EXPECT_GE(160.0 / CodigoBarras::modulos(kLargo), CodigoBarras::kModuloMinimoMm);
    QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("codigo.png"));
    ASSERT_TRUE(imagen.save(png));
    EXPECT_EQ(leerConZbar(png), digitos);
}

TEST_P(LecturaCodigoBarras, ElLectorLeeLosCincuentaDigitosDelPdfImpreso) {
    const QString digitos = codigoDeMulta(GetParam());
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("codigo.pdf"));
    {
        // The block ends the painter first and then the writer, so the PDF is complete when
        // pdftoppm opens it.
        QPdfWriter escritor(pdf);
        escritor.setResolution(1200);
        escritor.setPageSize(QPageSize(QPageSize::A4));
        QPainter pintor(&escritor);
        const double puntosPorMm = 1200 / 25.4;
        DibujarCodigoBarras(pintor, QRectF(20 * puntosPorMm, 200 * puntosPorMm, 160 * puntosPorMm, 15 * puntosPorMm),
                            digitos);
    }
    QProcess p;
    // With -singlefile pdftoppm adds no page number to the name, so the result is pagina.png, the
    // file read below.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("pagina"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(leerConZbar(dir.filePath(QStringLiteral("pagina.png"))), digitos);
}

INSTANTIATE_TEST_SUITE_P(TiposDeMulta, LecturaCodigoBarras, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             // Test names accept no blanks or signs, so the names are Tipo1 to
                             // Tipo3, one more than the position.
                             return std::string("Tipo") + std::to_string(i.param + 1);
                         });

// Three digits and a text with a letter are both refused with an error. The white pixel in the
// middle shows that nothing was drawn before the refusal.
TEST(CodigoBarras, DigitosImparesONoNumericosNoSeDibujan) {
    QImage imagen(200, 50, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    QString error;
    EXPECT_FALSE(CodigoBarras::dibujar(pintor, QRectF(0, 0, 200, 50), QStringLiteral("123"), &error));
    EXPECT_FALSE(CodigoBarras::dibujar(pintor, QRectF(0, 0, 200, 50), QStringLiteral("12a4"), &error));
    EXPECT_FALSE(error.isEmpty());
    // Drawing is ended before the pixel is read from the image.
    pintor.end();
    EXPECT_EQ(imagen.pixelColor(100, 25), QColor(Qt::white));
}

} // namespace
