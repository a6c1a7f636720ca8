/*
 * Passes stored values in several shapes (dates, date-times, texts and nulls) through
 * Fechas::momento and Fechas::dia, and checks that both read the same day from each.
 */
#include "db/Fechas.h"
#include "apoyo/NombreCaso.h"

#include <gtest/gtest.h>

namespace {

struct CasoFecha {
    const char* prueba;
    QVariant guardado;
    QDateTime esperado; // invalid: not a date
};

const QDate kDia(2024, 3, 5);

// A value without a time becomes the start of its day. Slashed texts are read day first, so
// 5/3/2024 is the 5th of March, and surrounding blanks are ignored. Month 13 gives an invalid
// result, not a date rolled into the next year.
const CasoFecha kFechas[] = {
    {"una fecha", QVariant(kDia), kDia.startOfDay()},
    {"un momento", QVariant(QDateTime(kDia, QTime(10, 30, 15))), QDateTime(kDia, QTime(10, 30, 15))},
    {"texto ISO del dia", QVariant(QStringLiteral("2024-03-05")), kDia.startOfDay()},
    {"texto ISO con hora", QVariant(QStringLiteral("2024-03-05T10:30:15")), QDateTime(kDia, QTime(10, 30, 15))},
    {"texto del motor con hora", QVariant(QStringLiteral("2024-03-05 10:30:15")), QDateTime(kDia, QTime(10, 30, 15))},
    {"texto del motor con milesimas", QVariant(QStringLiteral("2024-03-05 10:30:15.000")),
     QDateTime(kDia, QTime(10, 30, 15))},
    {"dia mes y anio de archivos viejos", QVariant(QStringLiteral("5/3/2024")), kDia.startOfDay()},
    {"con ceros y blancos", QVariant(QStringLiteral(" 05/03/2024 ")), kDia.startOfDay()},
    {"nulo", QVariant(QMetaType(QMetaType::QString)), QDateTime()},
    {"sin valor", QVariant(), QDateTime()},
    {"texto que no es fecha", QVariant(QStringLiteral("mañana")), QDateTime()},
    {"mes imposible", QVariant(QStringLiteral("2024-13-05")), QDateTime()},
};

class LeerFecha : public ::testing::TestWithParam<CasoFecha> {};

} // namespace

TEST_P(LeerFecha, DiaYMomento) {
    const CasoFecha& c = GetParam();
    EXPECT_EQ(Fechas::momento(c.guardado), c.esperado);
    // An invalid QDateTime yields an invalid QDate, so the rows that are not dates check both
    // functions with one expected value.
    EXPECT_EQ(Fechas::dia(c.guardado), c.esperado.date());
}

INSTANTIATE_TEST_SUITE_P(Casos, LeerFecha, ::testing::ValuesIn(kFechas), NombreCaso());
