/*
 * Checks the conversion of numbers and dates to and from text with a decimal comma, dots for
 * thousands and the day first, and the controls that detect other settings. The last test covers
 * small helpers for tax numbers, month ends and field lists. Regional::fijar changes settings
 * shared by the whole process, so a test that calls it has to put them back.
 */
#include "common/Regional.h"
#include "db/UtilesBD.h"

#include <gtest/gtest.h>

// Patterns use the comma for thousands and the point for decimals, whatever the output uses:
// 1500.33 with 0,000.00 gives 1.500,33. A 0 forces a digit, so 7 with 000 gives 007, while #
// leaves out a missing one.
TEST(Regional, FormatosNumericos) {
    struct Caso {
        double valor;
        const char* patron;
        const char* esperado;
    } casos[] = {
        {1500.33, "0,000.00", "1.500,33"},
        {0, "#,###,###,##0.00", "0,00"},
        {1234567.891, "#,###,###,##0.00", "1.234.567,89"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {20123456789.0, "##-########-#", "20-12345678-9"},
        {12.5, "0.###", "12,5"},
        {7, "000", "007"},
        {999.999, "#,##0.00", "1.000,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Regional::formatear(c.valor, QLatin1String(c.patron)), QLatin1String(c.esperado)) << c.patron;
}

TEST(Regional, ControlesDeConfiguracion) {
    EXPECT_TRUE(Regional::verificoSeparadores());
    EXPECT_TRUE(Regional::verificoFormatoFecha());
    const Regional::Ajustes propios = Regional::ajustes();

    Regional::Ajustes ingles;
    ingles.decimal = QLatin1Char('.');
    ingles.miles = QLatin1Char(',');
    ingles.fechaCorta = QStringLiteral("MM/dd/yyyy");
    Regional::fijar(ingles);
    EXPECT_FALSE(Regional::verificoSeparadores());
    EXPECT_FALSE(Regional::verificoFormatoFecha());

    Regional::Ajustes guiones = propios;
    // Only the date separator differs from the accepted settings, so one control passes and the
    // other fails.
    guiones.fechaCorta = QStringLiteral("dd-MM-yyyy");
    Regional::fijar(guiones);
    EXPECT_TRUE(Regional::verificoSeparadores());
    EXPECT_FALSE(Regional::verificoFormatoFecha());
    Regional::fijar(propios);

    EXPECT_TRUE(Regional::mensajeSeparadores().startsWith(QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS \r\n")));
    EXPECT_TRUE(Regional::mensajeFormatoFecha().endsWith(QStringLiteral("\r\nSeparador: /")));
}

TEST(Regional, LecturaDeFechasYNumeros) {
    // The day comes first, and the two-digit year 90 is read as 1990.
    EXPECT_EQ(Regional::leerFecha(QStringLiteral("10/12/90")), QDate(1990, 12, 10));
    EXPECT_EQ(Regional::leerFecha(QStringLiteral("1/2/2026")), QDate(2026, 2, 1));
    EXPECT_FALSE(Regional::leerFecha(QStringLiteral("31/02/2026")).isValid());
    EXPECT_EQ(Regional::fecha(QDate(2026, 3, 4)), QStringLiteral("04/03/2026"));
    bool ok = false;
    EXPECT_DOUBLE_EQ(Regional::leerNumero(QStringLiteral("1.234,5"), &ok), 1234.5);
    EXPECT_TRUE(ok);
    Regional::leerNumero(QStringLiteral("12a"), &ok);
    EXPECT_FALSE(ok);
}

TEST(UtilesBD, AyudantesVarios) {
    EXPECT_EQ(NormalizarCuit(QStringLiteral("30-71234567-1")), QStringLiteral("30712345671"));
    EXPECT_EQ(NormalizarCuit(QStringLiteral("30 71234567 1")), QStringLiteral("30712345671"));
    // Unicode classes ½ as a number but not as a decimal digit, so it is dropped.
    EXPECT_EQ(soloDigitos(QStringLiteral("a1b2½3")), QStringLiteral("123"));
    EXPECT_EQ(formatoCuit(QStringLiteral("30712345671")), QStringLiteral("30-71234567-1"));
    EXPECT_EQ(FinDeMes(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(FinDeMes(QDate(2026, 12, 1)), QDate(2026, 12, 31));
    // The replacement is for null values only; an empty text stays empty.
    EXPECT_EQ(TextoCampo(QVariant(), QStringLiteral("-")).toString(), QStringLiteral("-"));
    EXPECT_EQ(TextoCampo(QStringLiteral(""), QStringLiteral("-")).toString(), QString());
    // Only whole names between semicolons are left out: cuit goes, but Ope_Cuit and Ven_Cuit stay.
    EXPECT_EQ(ListaCampos({"cuit", "Dj_TipoDj", "Ope_Cuit", "Dj_Anio", "Ven_Cuit"},
                          QStringLiteral(";cuit;Dj_TipoDj;Dj_NroRectif;Dj_Anio;Dj_Periodo;")),
              QStringLiteral("Ope_Cuit,Ven_Cuit"));
}
