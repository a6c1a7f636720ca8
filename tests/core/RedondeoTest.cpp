/*
 * Checks how amounts become bare digit strings, rounded as a person would round the written
 * decimal, and how their whole part is cut off without rounding.
 */
#include "output/Redondeo.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// Sign and decimal point are dropped. 1.005 with 2 decimals gives 101, although the nearest double
// lies just below 1.005, and NaN or infinity read as zero.
TEST(Redondeo, DigitosComoLosRedondeaUnaPersona) {
    struct Caso {
        double valor;
        int decimales;
        const char* esperado;
    } casos[] = {
        {0, 0, "0"},
        {0, 2, "000"},
        {1.005, 2, "101"},
        {9.995, 2, "1000"},
        {99.999, 2, "10000"},
        {0.5, 0, "1"},
        {0.49, 0, "0"},
        {-3.456, 2, "346"},
        {1234.56, 1, "12346"},
        {1234567.5, 2, "123456750"},
        {1000000000000000.5, 0, "1000000000000001"},
        {0.00001, 2, "000"},
        {12.25, 4, "122500"},
        {std::numeric_limits<double>::quiet_NaN(), 2, "000"},
        {std::numeric_limits<double>::infinity(), 0, "0"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Redondeo::digitos(c.valor, c.decimales).toStdString(), c.esperado) << c.valor << " " << c.decimales;
}

TEST(Redondeo, ParteEnteraSinRedondear) {
    EXPECT_EQ(Redondeo::parteEntera(1234.99).toStdString(), "1234");
    EXPECT_EQ(Redondeo::parteEntera(-0.7).toStdString(), "0");
    EXPECT_EQ(Redondeo::parteEntera(1e21).toStdString(), "1000000000000000000000");
    EXPECT_EQ(Redondeo::parteEntera(std::nan("")).toStdString(), "0");
}
