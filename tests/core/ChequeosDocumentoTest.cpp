/*
 * Checks the validation of multilateral agreement numbers, the calculation of their check digit
 * and the validation of CUITs. Each function has a table of cases that feeds a parametrised suite,
 * so a new case is just a new row. The digit is also tested alone, which tells a wrong calculation
 * from a wrong validation rule.
 */
#include "common/ChequeosDocumento.h"
#include "apoyo/NombreCaso.h"

#include <gtest/gtest.h>

namespace {

// The number is read as three digits of jurisdiction, up to six of individual number and a final
// check digit: 9021234563 is 902, 123456 and 3. The message is compared exactly, including its
// outer blanks.
struct CasoConvenio {
    const char* prueba;
    const char* numero;
    bool valido;
    const char* mensaje;
};

// The rows also fix the order of the checks. The digit for 000000 is 1, so 9020000003 fails there
// too, yet the message expected is the one about the individual number. In 90210 the individual
// number is 1, whose sum 1 gives digit 0, so it is valid.
const CasoConvenio kConvenio[] = {
    {"wrong check digit (85 mod 11 = 8, expected 3)", "9021234567", false,
     "El N° de Convenio multilateral es erróneo."},
    {"right check digit", "9021234563", true, ""},
    {"jurisdiction above 924", "9251234563", false, " La Jurisdicción de Inscripción es errónea. "},
    {"jurisdiction below 901", "9001234563", false, " La Jurisdicción de Inscripción es errónea. "},
    {"lowest jurisdiction", "9011234563", true, ""},
    {"highest jurisdiction", "9241234563", true, ""},
    {"individual number zero", "9020000003", false, "Debe completar el N° individual."},
    {"shorter than 5", "1234", false, "Número de Convenio Multilateral Erroneo"},
    {"five characters: 1-digit individual, missing positions count 0", "90210", true, ""},
    {"zero refused without message", "0", false, ""},
    {"empty refused without message", "", false, ""},
    {"non-digit check character never matches", "902123456x", false, "El N° de Convenio multilateral es erróneo."},
};

class Convenio : public ::testing::TestWithParam<CasoConvenio> {};

TEST_P(Convenio, validoConvenioMultilateral) {
    const CasoConvenio& c = GetParam();
    // Starts with a text no case expects, which shows that the message is emptied when the number
    // is valid or is refused without a reason.
    QString mensaje = QStringLiteral("sin tocar");
    EXPECT_EQ(validoConvenioMultilateral(QString::fromUtf8(c.numero), &mensaje), c.valido) << c.prueba;
    EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.prueba;
}

INSTANTIATE_TEST_SUITE_P(Casos, Convenio, ::testing::ValuesIn(kConvenio), NombreCaso());

// The text may be shorter or longer than six digits. For "12" the sum is 1×1 + 2×3 = 7, and 11 − 7
// gives 4.
struct CasoDigito {
    const char* prueba;
    const char* individual;
    int digito;
};

// 1,3,9,7,1,3 weights; r = sum mod 11; r 0 → 1, r 1 → 0, else 11 − r.
const CasoDigito kDigitos[] = {
    {"worked example: sum 85, r 8", "123456", 3},
    {"all zeros: r 0 gives 1", "000000", 1},
    {"sum 1: r 1 gives 0", "100000", 0},
    {"sum 12: r 1 gives 0", "040000", 0},
    {"sum 11: r 0 gives 1", "200003", 1},
    {"shorter text: missing positions count 0", "12", 4},
    {"characters after the sixth ignored", "1234569999", 3},
    {"blanks trimmed first", "  123456 ", 3},
};

class Digito : public ::testing::TestWithParam<CasoDigito> {};

TEST_P(Digito, digitoConvenioMultilateral) {
    const CasoDigito& c = GetParam();
    EXPECT_EQ(digitoConvenioMultilateral(QString::fromUtf8(c.individual)), c.digito) << c.prueba;
}

INSTANTIATE_TEST_SUITE_P(Casos, Digito, ::testing::ValuesIn(kDigitos), NombreCaso());

struct CasoCuit {
    const char* prueba;
    const char* cuit;
    TiposCuit tipos;
    bool valido;
};

const TiposCuit kComun{};
// The flags go by position, so reordering the members of TiposCuit would silently change which
// kinds these constants accept.
const TiposCuit kSoloPersonas{true, false, true, false};
const TiposCuit kExtranjeras{false, false, true, true};

// The numbers refused for their kind, 30-71234567-1 and 20-12345678-6, are accepted under kComun,
// so only the flags can be the cause. Characters other than digits are skipped before the eleven
// digits are counted. For 20-12345678 the weighted sum is 148, which leaves 5 when divided by 11,
// and 11 − 5 gives the check digit 6.
const CasoCuit kCuits[] = {
    {"11 digits, right check digit", "20123456786", kComun, true},
    {"with dashes", "20-12345678-6", kComun, true},
    {"with blanks", "20 12345678 6", kComun, true},
    {"wrong check digit", "20-12345678-5", kComun, false},
    {"company kind", "30-71234567-1", kComun, true},
    {"prefix 25 is no kind", "25-12345678-0", kComun, false},
    {"ten digits", "2012345678", kComun, false},
    {"twelve digits", "201234567860", kComun, false},
    {"company refused where only persons are accepted", "30-71234567-1", kSoloPersonas, false},
    {"person accepted where only persons are accepted", "27-12345678-0", kSoloPersonas, true},
    {"foreign person kind 50", "50-00000001-6", kExtranjeras, true},
    {"national refused where only foreign kinds are accepted", "20-12345678-6", kExtranjeras, false},
    {"digits among letters of more than one byte", "nº 20-12345678-6 ñ", kComun, true},
};

class Cuit : public ::testing::TestWithParam<CasoCuit> {};

// Both checks start from the same UTF-8 bytes, one directly and one through QString, so the row
// with letters of two bytes would show a difference in how they skip characters.
TEST_P(Cuit, cuitValido) {
    const CasoCuit& c = GetParam();
    EXPECT_EQ(cuitValido(QString::fromUtf8(c.cuit), c.tipos), c.valido) << c.prueba;
    // The check over a column's bytes says the same as the one over a text.
    EXPECT_EQ(examinarCuitUtf8(c.cuit, c.tipos), examinarCuit(QString::fromUtf8(c.cuit), c.tipos)) << c.prueba;
}

INSTANTIATE_TEST_SUITE_P(Casos, Cuit, ::testing::ValuesIn(kCuits), NombreCaso());

} // namespace
