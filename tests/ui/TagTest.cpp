/*
 * Checks how controls described by a Tag text behave, from parsing to the finished form. The lower
 * layers run as tables: reading one clause, matching a state against a list, and filtering a typed
 * key or number. The upper tests build small widget trees on the stack, give the controls Tags
 * with FijarTag, and call the UtilForm functions that show, enable, clear or validate them. Each
 * table test takes its row from GetParam and prints the row's description on failure. Nothing is
 * shared between tests except constant tables, so a row can be added without touching the others.
 */
#include "forms/Tag.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/Regional.h"
#include "forms/ControlCuit.h"
#include "forms/Filtros.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

// One Tag and one key to look up in it. In rows where hay is false, valor is only a filler,
// because the test doesn't compare it.
struct CasoClave {
    const char* prueba;
    const char* tag;
    const char* clave;
    bool hay;
    const char* valor;
};

// Together the rows fix the clause syntax: a key matches whole and in either case, and its value
// runs from the first equals sign to the next semicolon. A plain substring search would fail on
// ";XACC=Z;ACC=A;", where "ACC=" first occurs inside XACC and would give Z instead of A.
const CasoClave kClaves[] = {
    {"action code", ";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;", "ACC", true, "A"},
    {"key in other case", ";ACC=M;Enabled=0;", "ENABLED", true, "0"},
    {"lower-case key asked", ";ACC=M;ENABLED=0;", "enabled", true, "0"},
    {"no leading separator, no final one", "ACC=O;VISIBLE=%1%3%", "VISIBLE", true, "%1%3%"},
    {"empty clauses", ";;ACC=BUSCAR;;ENABLED=0;;", "ACC", true, "BUSCAR"},
    {"empty value", ";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;", "DEF", true, ""},
    {"key missing", ";ENABLED=%1%3%;DEF=;", "REQ", false, ""},
    {"a Tag without an equals sign carries no clause", "S", "S", false, ""},
    {"single letter between clauses ignored", ";O;ACC=O;", "ACC", true, "O"},
    {"key that is the end of another is not it", ";XACC=Z;ACC=A;", "ACC", true, "A"},
    {"key that begins another is not it", ";ACCION=Z;", "ACC", false, ""},
    {"value keeps a second equals sign", ";DEF=a=b;", "DEF", true, "a=b"},
    {"first clause wins", ";ACC=A;ACC=M;", "ACC", true, "A"},
    {"empty Tag", "", "ACC", false, ""},
    {"presence-only key with empty value", ";ACC=S;CAN=;", "CAN", true, ""},
};

class Clave : public ::testing::TestWithParam<CasoClave> {};

TEST_P(Clave, LeerClaveTag) {
    const CasoClave& c = GetParam();
    // The starting text differs from the values expected in the table, so an output that is never
    // written shows up. For "DEF=" the lookup must replace it with an empty string, which an
    // initially empty variable could not prove.
    QString valor = QStringLiteral("sin tocar");
    EXPECT_EQ(LeerClaveTag(QString::fromUtf8(c.tag), QString::fromUtf8(c.clave), &valor), c.hay) << c.prueba;
    // What the output holds after a failed lookup is left open; only the false return is required.
    if (c.hay) {
        EXPECT_EQ(valor, QString::fromUtf8(c.valor)) << c.prueba;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Clave, ::testing::ValuesIn(kClaves), NombreCaso());

// A list text and the states it must accept. States of kEstados that are left out of coinciden
// must be refused, so each row checks both directions.
struct CasoLista {
    const char* prueba;
    const char* lista;
    std::vector<int> coinciden;
};

// The states tried against each list. A number named in coinciden but absent here is never tested,
// and one added here must also go into the two negation rows, which spell out the other twelve of
// these thirteen.
const std::vector<int> kEstados = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 22, 40, 99};

// Entries are compared as whole texts, not as numbers or fragments. In "%00%40%" state 0 must fail
// although 00 has the same numeric value, and state 4 must fail although it begins 40. An empty
// list accepts nothing, with or without separators.
const CasoLista kListas[] = {
    {"ends marked", "%0%4%", {0, 4}},
    {"ends not marked", "0%1%2%4", {0, 1, 2, 4}},
    {"any order", "%2%3%1", {1, 2, 3}},
    {"one state", "3", {3}},
    {"10 is not 1 nor 0", "10", {10}},
    {"00 names no state", "00", {}},
    {"%00%40% names only 40", "%00%40%", {40}},
    {"99 is never entered by a screen but matches itself", "99", {99}},
    {"999 matches no state", "999", {}},
    {"minus 1 matches no state", "%-1%", {}},
    {"22 matches only 22", "22", {22}},
    {"negation", "!4", {0, 1, 2, 3, 5, 6, 7, 8, 10, 22, 40, 99}},
    {"negation of 7", "!7", {0, 1, 2, 3, 4, 5, 6, 8, 10, 22, 40, 99}},
    {"empty list", "", {}},
    {"only separators", "%%", {}},
};

class Lista : public ::testing::TestWithParam<CasoLista> {};

TEST_P(Lista, EstadoEnLista) {
    const CasoLista& c = GetParam();
    for (int e : kEstados) {
        const bool espera = std::find(c.coinciden.begin(), c.coinciden.end(), e) != c.coinciden.end();
        // The state goes into the message because one row runs a check for each entry of kEstados,
        // and the description alone would not tell which one failed.
        EXPECT_EQ(EstadoEnLista(QString::fromUtf8(c.lista), QString::number(e)), espera) << c.prueba << " state " << e;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Lista, ::testing::ValuesIn(kListas), NombreCaso());

// One button per Tag; the result of AplicarEstado in a state.
struct CasoAplicar {
    const char* prueba;
    const char* tag;
    int estado;
    // Expected flag of the button itself, not whether it is on screen; the window in this test is
    // never shown.
    bool visible;
    bool habilitado;
};

// A new button starts shown and enabled, so a true result in a row without the matching clause
// means the flag was left alone. The two clauses are judged separately: with VISIBLE=%00%40% and
// ENABLED=%0%4%, state 0 gives a hidden button that is still enabled.
const CasoAplicar kAplicar[] = {
    {"state 10 only: shown in 10", ";ACC=M;VISIBLE=10;ENABLED=10;", 10, true, true},
    {"state 10 only: hidden in 1", ";ACC=M;VISIBLE=10;ENABLED=10;", 1, false, false},
    {"state 10 only: hidden in 0", ";ACC=M;VISIBLE=10;ENABLED=10;", 0, false, false},
    {"never visible but enabled in 0", ";VISIBLE=%00%40%;ENABLED=%0%4%;", 0, false, true},
    {"never visible but enabled in 4", ";VISIBLE=%00%40%;ENABLED=%0%4%;", 4, false, true},
    {"never visible, disabled in 1", ";VISIBLE=%00%40%;ENABLED=%0%4%;", 1, false, false},
    {"without VISIBLE the visibility is not touched", ";ENABLED=2;", 1, true, false},
    {"without ENABLED it is not touched", ";VISIBLE=2;", 1, false, true},
    {"empty lists match nothing", ";VISIBLE=;ENABLED=;", 0, false, false},
    {"lower-case keys", ";visible=%1%3%;enabled=%1%3%;", 3, true, true},
    {"negated list", ";VISIBLE=!4;ENABLED=!4;", 4, false, false},
    {"single letter Tag is no clause", "S", 3, true, true},
};

class Aplicar : public ::testing::TestWithParam<CasoAplicar> {};

TEST_P(Aplicar, AplicarEstado) {
    const CasoAplicar& c = GetParam();
    QWidget pantalla;
    // The parent owns the button and deletes it when pantalla leaves scope, so the test must not
    // delete it.
    auto* b = new QPushButton(QStringLiteral("x"), &pantalla);
    b->setObjectName(QStringLiteral("cmdMant_0"));
    FijarTag(b, QString::fromUtf8(c.tag));
    UtilForm::AplicarEstado(&pantalla, QString::number(c.estado), true, true);
    // isVisible() would be false here for any child, since the parent is not shown. isHidden()
    // reads the button's own flag, which is what the state changes.
    EXPECT_EQ(!b->isHidden(), c.visible) << c.prueba;
    EXPECT_EQ(b->isEnabled(), c.habilitado) << c.prueba;
}

INSTANTIATE_TEST_SUITE_P(Casos, Aplicar, ::testing::ValuesIn(kAplicar), NombreCaso());

TEST(AplicarEstado, UnTagReescritoSeRespetaLaVezSiguiente) {
    QWidget pantalla;
    auto* agregar = new QPushButton(&pantalla);
    agregar->setObjectName(QStringLiteral("cmdMant_0"));
    FijarTag(agregar, QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
    UtilForm::AplicarEstado(&pantalla, QStringLiteral("0"), true, true);
    EXPECT_TRUE(agregar->isEnabled());
    // The state stays 0 and only the Tag changes. If the first reading were kept, 0 would still
    // match %0%4% and the button would stay enabled; read again, 0 is not in 99. VISIBLE is
    // unchanged, so the button must remain shown.
    FijarTag(agregar, QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=99;"));
    UtilForm::AplicarEstado(&pantalla, QStringLiteral("0"), true, true);
    EXPECT_FALSE(agregar->isEnabled());
    EXPECT_FALSE(agregar->isHidden());
}

TEST(AplicarEstado, AlcanzaLosControlesDentroDeMarcosYEnfocaElPrimeroAbierto) {
    QWidget pantalla;
    // The fields are grandchildren of the screen, so a walk over direct children alone would miss
    // them.
    auto* marco = new QWidget(&pantalla);
    auto* a = new QLineEdit(marco);
    auto* b = new QLineEdit(marco);
    FijarTag(a, QStringLiteral(";ENABLED=%1%3%;"));
    FijarTag(b, QStringLiteral(";ENABLED=%1%3%;"));
    // Shown before the states are applied, because a widget in a window that is not on screen
    // cannot report hasFocus().
    pantalla.show();
    UtilForm::AplicarEstado(&pantalla, QStringLiteral("0"), true, true);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    UtilForm::AplicarEstado(&pantalla, QStringLiteral("3"), true, true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());
    // Window activation reaches Qt as an event, and hasFocus() is true only in the active window,
    // so pending events are handled before the check. Both fields are open in state 3; the one
    // created first must win.
    procesarEventos();
    EXPECT_TRUE(a->hasFocus());
}

// A typed character code and the code the filter returns for it, where 0 means that the key is
// dropped.
struct CasoTecla {
    const char* prueba;
    int tecla;
    int resultado;
};

// Accepted lower-case letters go to the capital 32 codes below: ñ is 241 and gives 209, as a is 97
// and gives 65. The subtraction alone is not the rule, since ä (228) would give 196 but must be
// dropped.
const CasoTecla kTeclas[] = {
    {"tilde ñ becomes Ñ", 0xF1, 209},
    {"acute á becomes Á", 0xE1, 193},
    {"acute é becomes É", 0xE9, 201},
    {"acute í becomes Í", 0xED, 205},
    {"acute ó becomes Ó", 0xF3, 211},
    {"acute ú becomes Ú", 0xFA, 218},
    {"diaeresis ü becomes Ü", 0xFC, 220},
    {"a becomes A", 'a', 'A'},
    {"z becomes Z", 'z', 'Z'},
    {"space kept", ' ', 32},
    {"# hash kept", '#', 35},
    {"& ampersand kept", '&', 38},
    {"' apostrophe kept", '\'', 39},
    {"( opening parenthesis kept", '(', 40},
    {") closing parenthesis kept", ')', 41},
    {", comma kept", ',', 44},
    {"- hyphen kept", '-', 45},
    {". full stop kept", '.', 46},
    {"/ slash kept", '/', 47},
    {"digit 0 kept", '0', 48},
    {"digit 9 kept", '9', 57},
    {": colon kept", ':', 58},
    {"; semicolon kept", ';', 59},
    {"@ at sign kept", '@', 64},
    {"backslash kept", '\\', 92},
    {"_ underscore kept", '_', 95},
    {"! exclamation mark dropped", '!', 0},
    {"? question mark dropped", '?', 0},
    {"\" double quote dropped", '"', 0},
    {"$ dollar sign dropped", '$', 0},
    {"% percent sign dropped", '%', 0},
    {"* asterisk dropped", '*', 0},
    {"+ plus sign dropped", '+', 0},
    {"< less-than sign dropped", '<', 0},
    {"= equals sign dropped", '=', 0},
    {"[ opening bracket dropped", '[', 0},
    {"` backtick dropped", '`', 0},
    {"{ opening brace dropped", '{', 0},
    {"~ tilde dropped", '~', 0},
    {"Backspace dropped", 8, 0},
    {"diaeresis ä has no accepted capital", 0xE4, 0},
    {"¿ opening question mark dropped", 0xBF, 0},
};

class Tecla : public ::testing::TestWithParam<CasoTecla> {};

TEST_P(Tecla, filtroTecla) {
    const CasoTecla& c = GetParam();
    // The filter changes its argument, so it gets a local copy and the row stays constant.
    int codigo = c.tecla;
    EXPECT_EQ(filtroTecla(codigo), c.resultado) << c.prueba;
    // For a dropped key only the zero return counts; the code left in the variable is not checked.
    if (c.resultado) {
        EXPECT_EQ(codigo, c.resultado) << c.prueba << ": the code is stored back";
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Tecla, ::testing::ValuesIn(kTeclas), NombreCaso());

// The state of a text field before a key, and the text, cursor and verdict after it. With no
// selection, inicioSel repeats the cursor and largoSel is 0.
struct CasoNumerico {
    const char* prueba;
    const char* texto;
    int cursor, inicioSel, largoSel;
    char tecla;
    // A refused key still has a resultado: the text as it would have become. For "2024" plus 5
    // that is "20245" with the cursor at 5, and the caller must look at aceptado before using it.
    bool aceptado;
    const char* resultado;
    int cursorFinal;
};

// The selection is removed before the key goes in: in "2024" with two characters selected from 1,
// typing 9 leaves "2" + "9" + "4" and the cursor at 2. Backspace without a selection takes the
// character before the cursor, so at 2 it removes the 0 and gives "224".
const CasoNumerico kNumericos[] = {
    {"append at the end", "20", 2, 2, 0, '0', true, "200", 3},
    {"fifth digit refused", "2024", 4, 4, 0, '5', false, "20245", 5},
    {"whole text selected: replaced by the key", "2024", 4, 0, 4, '1', true, "1", 1},
    {"backspace at the end", "2024", 4, 4, 0, '\b', true, "202", 3},
    {"backspace on one character empties", "2", 1, 1, 0, '\b', true, "", 0},
    {"key at the start goes in front", "024", 0, 0, 0, '2', true, "2024", 1},
    {"backspace at the start does nothing", "024", 0, 0, 0, '\b', true, "024", 0},
    {"key inside", "204", 2, 2, 0, '2', true, "2024", 3},
    {"backspace inside", "2024", 2, 2, 0, '\b', true, "224", 1},
    {"key replaces a partial selection", "2024", 1, 1, 2, '9', true, "294", 2},
    {"letters refused", "20", 2, 2, 0, 'a', false, "20a", 3},
    {"no decimal separator without decimals", "20", 2, 2, 0, ',', false, "20,", 3},
};

class Numerico : public ::testing::TestWithParam<CasoNumerico> {};

TEST_P(Numerico, filtroNumericoCuatroEnteros) {
    const CasoNumerico& c = GetParam();
    // The last two arguments allow four integer digits and no decimals, which is why a fifth digit
    // and a comma are both refused.
    const ResultadoFiltro r =
        filtroNumerico(QString::fromUtf8(c.texto), c.cursor, c.inicioSel, c.largoSel, QChar(c.tecla), 4, 0);
    EXPECT_EQ(r.aceptado, c.aceptado) << c.prueba;
    EXPECT_EQ(r.texto, QString::fromUtf8(c.resultado)) << c.prueba;
    EXPECT_EQ(r.cursor, c.cursorFinal) << c.prueba;
}

INSTANTIATE_TEST_SUITE_P(Casos, Numerico, ::testing::ValuesIn(kNumericos), NombreCaso());

TEST(filtroNumerico, DecimalesConElSeparadorRegional) {
    EXPECT_TRUE(numeroAceptable(QStringLiteral("12,5"), 4, 2));
    EXPECT_FALSE(numeroAceptable(QStringLiteral("12.5"), 4, 2)) << "the point is not the decimal separator";
    // Three decimals against a limit of two.
    EXPECT_FALSE(numeroAceptable(QStringLiteral("12,555"), 4, 2));
    EXPECT_FALSE(numeroAceptable(QStringLiteral("1,2,5"), 4, 2));
    // Empty text has to pass, or a user could not clear the field before typing a new number.
    EXPECT_TRUE(numeroAceptable(QString(), 4, 2));
}

TEST(filtroNumerico, ElCampoDescartaLasTeclasQueRompenLaRegla) {
    QLineEdit anio;
    aplicarFiltroNumerico(&anio, 4, 0);
    // Keys go in one by one: 2 and 0 enter, a is refused, 2 enters, the comma is refused, 4 makes
    // "2024", and 5 would be a fifth digit. A refused key must not stop the ones after it.
    escribir(&anio, QStringLiteral("20a2,45"));
    EXPECT_EQ(anio.text(), QStringLiteral("2024"));
}

// Except for sinDef, each control starts with something other than its expected result, so a
// control that is skipped makes the test fail.
TEST(LimpiarCampos, DejaCadaClaseDeControlEnSuValorInicial) {
    QWidget pantalla;
    auto* texto = new QLineEdit(QStringLiteral("viejo"), &pantalla);
    FijarTag(texto, QStringLiteral(";ENABLED=%1%3%;DEF=;"));
    auto* conDefecto = new QLineEdit(&pantalla);
    FijarTag(conDefecto, QStringLiteral(";DEF=ABC;"));
    auto* sinDef = new QLineEdit(QStringLiteral("queda"), &pantalla);
    // Without a DEF clause the text must survive; this differs from "DEF=;", which clears it.
    FijarTag(sinDef, QStringLiteral(";ENABLED=%1%3%;"));
    auto* lista = new QComboBox(&pantalla);
    lista->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    lista->setCurrentIndex(1);
    // For a combo box DEF is an index, so -1 means no selection, whereas for the check box below
    // -1 means checked.
    FijarTag(lista, QStringLiteral(";DEF=-1;"));
    auto* primera = new QComboBox(&pantalla);
    primera->addItems({QStringLiteral("uno"), QStringLiteral("dos")});
    primera->setCurrentIndex(1);
    FijarTag(primera, QStringLiteral(";DEF=0;"));
    auto* marca = new QCheckBox(&pantalla);
    FijarTag(marca, QStringLiteral(";DEF=-1;"));
    auto* verdad = new QCheckBox(&pantalla);
    FijarTag(verdad, QStringLiteral(";DEF=True;"));
    // The only radio button under this parent. Given a sibling, Qt would by default ignore
    // setChecked(false) on the checked one.
    auto* opcion = new QRadioButton(&pantalla);
    opcion->setChecked(true);
    FijarTag(opcion, QStringLiteral(";DEF=0;"));
    auto* numero = new TextoValidado(&pantalla);
    numero->setTipodatos(TextoValidado::Decimal);
    numero->setDecimales(2);
    numero->fijarValor(12.5);
    FijarTag(numero, QStringLiteral(";DEF=;"));

    UtilForm::LimpiarCampos(&pantalla);
    EXPECT_EQ(texto->text(), QString());
    EXPECT_EQ(conDefecto->text(), QStringLiteral("ABC"));
    EXPECT_EQ(sinDef->text(), QStringLiteral("queda"));
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_EQ(primera->currentIndex(), 0);
    EXPECT_TRUE(marca->isChecked());
    EXPECT_TRUE(verdad->isChecked());
    EXPECT_FALSE(opcion->isChecked());
    // A cleared number has no value at all, which is not the same as zero.
    EXPECT_FALSE(numero->valor().isValid());
}

TEST(ValidarRequeridos, RechazaElPrimerCampoRequeridoVacioNombrandolo) {
    MensajesDePrueba mensajes;
    QWidget pantalla;
    auto* cuit = new ControlCuit(&pantalla);
    FijarTag(cuit, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;"));
    auto* etiqueta = new QLabel(QStringLiteral("C.U.I.T. :"), &pantalla);
    // The message takes the field's name from its buddy label, without the final blank and colon:
    // "C.U.I.T. :" is announced as "C.U.I.T.".
    etiqueta->setBuddy(cuit);
    auto* opcional = new QLineEdit(&pantalla);
    FijarTag(opcional, QStringLiteral(";REQ=NO;"));
    auto* oculto = new QLineEdit(&pantalla);
    FijarTag(oculto, QStringLiteral(";REQ=SI;"));
    // Required and left empty to the end, so the final call can succeed only if hidden fields are
    // passed over.
    oculto->hide();
    pantalla.show();

    EXPECT_FALSE(UtilForm::ValidarRequeridos(&pantalla));
    // Comparing the whole list also proves that a single message was given.
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Debe completar el dato \"C.U.I.T.\".")});
    EXPECT_EQ(pantalla.focusWidget(), cuit);

    cuit->setCUIT(QStringLiteral("20123456785"));
    EXPECT_FALSE(UtilForm::ValidarRequeridos(&pantalla)) << "a wrong check digit is refused too";
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));

    // The check digit weighs the first ten digits by 5, 4, 3, 2, 7, 6, 5, 4, 3, 2. Here the sum is
    // 148, which leaves 5 modulo 11, and 11 - 5 = 6; the 5 used above is therefore wrong.
    cuit->setCUIT(QStringLiteral("20123456786"));
    EXPECT_TRUE(UtilForm::ValidarRequeridos(&pantalla)) << "hidden required fields cannot be filled: skipped";
}

} // namespace
