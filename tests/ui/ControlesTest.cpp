/*
 * Sends keystrokes, pasted text and values set by code to the input boxes of the forms, then
 * compares the text left in the box, the value it yields and the answer of its check. Two tables
 * feed parameterized bodies, one for the validated box and one for the CUIT box; separate tests
 * follow focus changes, dates and addresses. A bad amount is left in the box as typed and is
 * refused by esValido, so text and verdict are asserted apart. The last test lays the controls and
 * the button pictures on one sheet and captures it.
 */
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "forms/ControlCuit.h"
#include "forms/ControlEmail.h"
#include "forms/ControlFecha.h"
#include "forms/Filtros.h"
#include "forms/Iconos.h"
#include "forms/TextoValidado.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The amount box of the sellers screen.
TextoValidado* cajaImporte(QWidget* padre) {
    // No caller deletes the box; it goes with the parent widget they pass.
    auto* t = new TextoValidado(padre);
    t->setTipodatos(TextoValidado::Decimal);
    t->setNromax(999999);
    t->setDecimales(2);
    // The mask is written with commas for thousands and a point for decimals, yet the box shows
    // 1234567.5 as 1.234.567,50: the pattern gives grouping and decimal places, not the characters
    // on screen.
    t->setMascara(QStringLiteral("###,###,###,##0.00"));
    t->setAlignment(Qt::AlignRight);
    t->setMensajeerr(QStringLiteral("El importe no es válido."));
    return t;
}

// One row holds the set-up of a box, the keys sent to it and the three results to compare: the
// text left, whether a message appeared and the answer of the check.
struct CasoEscritura {
    const char* prueba;
    int tipo;      // tipodatos
    double nromax; // 0: none
    int decimales;
    const char* tecleado;
    const char* queda;
    bool mensaje;        // a message was shown while typing
    const char* rechazo; // what the check answers; null when the value stands
};

// The message column is false throughout, also in the rows that the check refuses: 1234 against a
// maximum of 999 stays on screen in silence and fails later in esValido. The row with one decimal
// leaves nromax at 0, so 150000,55 can fail for its decimals alone.
const CasoEscritura kEscrituras[] = {
    {"integer keeps digits only", TextoValidado::Entero, 99999999, 0, "12a3.4", "1234", false, nullptr},
    {"integer over nromax is kept whole and refused on the check", TextoValidado::Entero, 999, 0, "1234", "1234", false,
     "Valor fuera de rango."},
    {"decimal with comma", TextoValidado::Decimal, 999999, 2, "1234,56", "1234,56", false, nullptr},
    {"amount over nromax typed at speed is kept whole", TextoValidado::Decimal, 999999, 2, "1234567,89", "1234567,89",
     false, "Valor fuera de rango."},
    {"third decimal kept and refused on the check naming the limit", TextoValidado::Decimal, 999999, 2, "12,345",
     "12,345", false, "Se admiten hasta 2 decimales."},
    {"one decimal box names its limit", TextoValidado::Decimal, 0, 1, "150000,55", "150000,55", false,
     "Se admite hasta 1 decimal."},
    {"point is not the decimal separator", TextoValidado::Decimal, 999999, 2, "12.5", "125", false, nullptr},
    {"second separator dropped", TextoValidado::Decimal, 999999, 2, "1,2,3", "1,23", false, nullptr},
    {"minus refused without a negative minimum", TextoValidado::Entero, 0, 0, "-5", "5", false, nullptr},
    {"free text passes what is printable", TextoValidado::Texto, 0, 0, "Hola, ¿qué?", "Hola, ¿qué?", false, nullptr},
};

class Escritura : public ::testing::TestWithParam<CasoEscritura> {};

// The box is set up before it is shown and typed into, because its type decides which keys are
// dropped on the way in.
TEST_P(Escritura, LasTeclasSiguenALaCaja) {
    const CasoEscritura& c = GetParam();
    // Created before the box so that a message raised by the first key is already recorded.
    MensajesDePrueba mensajes;
    QWidget pantalla;
    auto* caja = new TextoValidado(&pantalla);
    caja->setTipodatos(c.tipo);
    // Zero stands for no limit in the table, so the setter is skipped and the box keeps its own
    // default.
    if (c.nromax)
        caja->setNromax(c.nromax);
    caja->setDecimales(c.decimales);
    caja->setMensajeerr(QStringLiteral("Valor fuera de rango."));
    pantalla.show();
    escribir(caja, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(caja->text(), QString::fromUtf8(c.queda)) << c.prueba;
    EXPECT_EQ(!mensajes.textos().isEmpty(), c.mensaje) << c.prueba;
    QString rechazo;
    EXPECT_EQ(caja->esValido(&rechazo), c.rechazo == nullptr) << c.prueba;
    // For a row with a null rechazo, fromUtf8 gives a null string, which equals an empty one; an
    // accepted value must therefore leave the message untouched.
    EXPECT_EQ(rechazo, QString::fromUtf8(c.rechazo)) << c.prueba;
    EXPECT_EQ(caja->marcada(), c.rechazo != nullptr) << "the box shows it will be refused";
    // The tooltip is compared for refused values only; what an accepted box carries there is left
    // open.
    if (c.rechazo) {
        EXPECT_EQ(caja->toolTip(), QString::fromUtf8(c.rechazo));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Escritura, ::testing::ValuesIn(kEscrituras), NombreCaso());

// Follows one amount through both of its faces: grouped with two decimals at rest, plain digits
// while it has the focus.
TEST(TextoValidado, ElImporteSeEditaLlanoYSeMuestraConLaMascara) {
    QWidget pantalla;
    auto* importe = cajaImporte(&pantalla);
    auto* otro = new QLineEdit(&pantalla);
    pantalla.show();
    importe->fijarValor(1234567.5);
    EXPECT_EQ(importe->text(), QStringLiteral("1.234.567,50"));
    EXPECT_DOUBLE_EQ(importe->valor().toDouble(), 1234567.5);
    // The result holds nothing of the earlier amount, so typing through this helper replaces the
    // content instead of adding to it.
    escribir(importe, QStringLiteral("4321,5"));
    // Leaving the box is what applies the mask, hence the second line edit to take the focus. The
    // events must be processed before the text is read.
    otro->setFocus();
    procesarEventos();
    EXPECT_EQ(importe->text(), QStringLiteral("4.321,50"));
    EXPECT_DOUBLE_EQ(importe->valor().toDouble(), 4321.5);
    importe->setFocus();
    procesarEventos();
    EXPECT_EQ(importe->text(), QStringLiteral("4321,5")) << "back to the plain text while editing";
}

TEST(TextoValidado, ElTextoPegadoSigueLasMismasReglas) {
    MensajesDePrueba mensajes;
    QWidget pantalla;
    auto* importe = cajaImporte(&pantalla);
    pantalla.show();
    pegar(importe, QStringLiteral("1.234,56"));
    EXPECT_EQ(importe->text(), QStringLiteral("1234,56")) << "thousands points dropped like typed ones";
    // Four decimals in a box that admits two: the paste is neither cut nor announced, and the
    // refusal comes from esValido at the end.
    pegar(importe, QStringLiteral("12,3456"));
    EXPECT_EQ(importe->text(), QStringLiteral("12,3456")) << "kept whole, never cut";
    EXPECT_TRUE(mensajes.textos().isEmpty());
    EXPECT_FALSE(importe->esValido());
}

// A stored amount the user does not touch is saved back as it was, not as the rounded text shown.
TEST(TextoValidado, UnImporteSinTocarConservaCadaDecimalGuardado) {
    QWidget pantalla;
    auto* importe = cajaImporte(&pantalla);
    auto* otro = new QLineEdit(&pantalla);
    pantalla.show();
    // Shown rounded to 1.234,57 while valor still gives 1234.5678, so the box has to remember the
    // number apart from its text.
    importe->fijarValor(1234.5678);
    EXPECT_EQ(importe->text(), QStringLiteral("1.234,57"));
    EXPECT_DOUBLE_EQ(importe->valor().toDouble(), 1234.5678);
    // Going in and out swaps masked and plain text twice. Reading the value back from either text
    // would turn 1234.5678 into 1234.57.
    importe->setFocus();
    procesarEventos();
    otro->setFocus();
    procesarEventos();
    EXPECT_DOUBLE_EQ(importe->valor().toDouble(), 1234.5678) << "passing through the box changes nothing";
    importe->setFocus();
    procesarEventos();
    importe->selectAll();
    escribir(importe, QStringLiteral("10,5"));
    EXPECT_DOUBLE_EQ(importe->valor().toDouble(), 10.5);
    // Setting an empty value drops the remembered number. Typing the same digits as the rounded
    // display must then give 1234.57 and not bring 1234.5678 back.
    importe->fijarValor(QVariant());
    escribir(importe, QStringLiteral("1234,57"));
    EXPECT_DOUBLE_EQ(importe->valor().toDouble(), 1234.57) << "a typed value is the typed one";
}

// The box has no parent and is never shown: the limits are checked on the value alone.
TEST(TextoValidado, BajoElMinimoSeRechazaAlControlar) {
    TextoValidado dni;
    dni.setTipodatos(TextoValidado::Entero);
    dni.setNromin(1);
    dni.setNromax(99999999);
    // Zero counts as a value below the minimum of 1, not as an empty box. No custom message was
    // set here, so the text names both limits.
    dni.fijarValor(0);
    QString mensaje;
    EXPECT_FALSE(dni.esValido(&mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("El valor debe estar entre 1 y 99999999."));
    dni.fijarValor(12345678);
    EXPECT_TRUE(dni.esValido());
    EXPECT_EQ(dni.valor(), QVariant(qlonglong(12345678)));
}

TEST(FiltroTecla, ElTextoTecleadoYPegadoVaEnMayusculasYFiltrado) {
    QWidget pantalla;
    auto* nombre = new QLineEdit(&pantalla);
    aplicarFiltroTecla(nombre);
    pantalla.show();
    // The signs ! ¿ ? disappear, while the blank, the ñ and the accented letter pass and are
    // raised to capitals.
    escribir(nombre, QStringLiteral("muñoz! ¿josé?"));
    EXPECT_EQ(nombre->text(), QStringLiteral("MUÑOZ JOSÉ"));
    // A filter that let through nothing but accepted characters would also swallow this key, and
    // the user could not correct anything.
    QTest::keyClick(nombre, Qt::Key_Backspace);
    EXPECT_EQ(nombre->text(), QStringLiteral("MUÑOZ JOS")) << "Backspace still corrects a typing slip";
    // Pasted text loses its double quotes but keeps the ampersand and the points, so the accepted
    // set is wider than letters and blanks.
    pegar(nombre, QStringLiteral("pérez & cía. \"s.a.\""));
    EXPECT_EQ(nombre->text(), QStringLiteral("PÉREZ & CÍA. S.A."));
}

// The cuit field is what CUIT() must return: digits without dashes, even when the number is
// incomplete or wrong.
struct CasoCuit {
    const char* prueba;
    const char* tecleado;
    const char* cuit;
    bool valido;
};

// The check digit of 20-12345678 comes from the weights 5 4 3 2 7 6 5 4 3 2: the sum is 148, the
// remainder by 11 is 5, and 11 - 5 = 6. That is why the number ending in 6 is valid and the one
// ending in 5 is not.
const CasoCuit kCuits[] = {
    {"digits only", "20123456786", "20123456786", true},
    {"with dashes", "20-12345678-6", "20123456786", true},
    {"letters and dots dropped", "20.1234a5678-6", "20123456786", true},
    {"a twelfth digit is refused", "201234567861", "20123456786", true},
    {"wrong check digit", "20-12345678-5", "20123456785", false},
    {"prefix 25", "25-12345678-0", "25123456780", false},
    {"incomplete", "2012345", "2012345", false},
};

class Cuit : public ::testing::TestWithParam<CasoCuit> {};

TEST_P(Cuit, ControlCuit) {
    const CasoCuit& c = GetParam();
    QWidget pantalla;
    auto* caja = new ControlCuit(&pantalla);
    pantalla.show();
    escribir(caja, QString::fromUtf8(c.tecleado));
    EXPECT_EQ(caja->CUIT(), QString::fromUtf8(c.cuit)) << c.prueba;
    QString mensaje;
    EXPECT_EQ(caja->esValido(&mensaje), c.valido) << c.prueba;
    // A wrong digit, a refused prefix and an incomplete number share one message.
    if (!c.valido) {
        EXPECT_EQ(mensaje, QStringLiteral("El número de C.U.I.T. ingresado es incorrecto.")) << c.prueba;
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, Cuit, ::testing::ValuesIn(kCuits), NombreCaso());

TEST(ControlCuit, ClaseMarcasYPresentacion) {
    ControlCuit caja;
    // Set as bare digits and shown with dashes. The sum is 142, the remainder by 11 is 10, so the
    // check digit is 1.
    caja.setCUIT(QStringLiteral("30712345671"));
    EXPECT_EQ(caja.text(), QStringLiteral("30-71234567-1"));
    EXPECT_TRUE(caja.esValido());
    caja.setNacPJ(false);
    EXPECT_FALSE(caja.esValido()) << "a company where only persons are accepted";
    // Still under setNacPJ(false): a number with prefix 27 passes, and the pasted blanks are
    // dropped like typed dashes.
    pegar(&caja, QStringLiteral("27 12345678 0"));
    EXPECT_EQ(caja.CUIT(), QStringLiteral("27123456780"));
    EXPECT_TRUE(caja.esValido());
}

TEST(ControlFecha, LosDigitosTecleadosSeguidosTomanSusSeparadores) {
    // Separators are added only where the user left them out: 1/3/1998 stays as typed, without
    // padding, and the ninth digit of the last case is dropped.
    const struct {
        const char* tecleado;
        const char* queda;
    } casos[] = {{"01031998", "01/03/1998"},
                 {"0103", "01/03"},
                 {"1/3/1998", "1/3/1998"},
                 {"01/031998", "01/03/1998"},
                 {"010319981", "01/03/1998"}};
    QWidget pantalla;
    auto* fecha = new ControlFecha(&pantalla);
    pantalla.show();
    // One box serves all the cases, so each round must replace the text of the one before.
    for (const auto& c : casos) {
        escribir(fecha, QString::fromUtf8(c.tecleado));
        EXPECT_EQ(fecha->text(), QString::fromUtf8(c.queda)) << c.tecleado;
    }
    // Reads the date left by the last case, day first: 01/03/1998 is the first of March.
    EXPECT_EQ(fecha->Fecha(), QDate(1998, 3, 1));
}

TEST(ControlFecha, DiaMinimoYSeparador) {
    QWidget pantalla;
    auto* fecha = new ControlFecha(&pantalla);
    pantalla.show();
    // The letter inside the month is dropped, which leaves 05/03/2024.
    escribir(fecha, QStringLiteral("05/0a3/2024"));
    EXPECT_EQ(fecha->Fecha(), QDate(2024, 3, 5));
    fecha->setFechaMinima(QDate(2024, 4, 1));
    QString mensaje;
    EXPECT_FALSE(fecha->esValido(&mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"));
    // Well formed, but there is no such day. Fecha gives an invalid date, and the message is the
    // one for that, although the minimum is still set.
    escribir(fecha, QStringLiteral("31/02/2024"));
    EXPECT_FALSE(fecha->Fecha().isValid());
    EXPECT_FALSE(fecha->esValido(&mensaje));
    EXPECT_EQ(mensaje, QStringLiteral("La fecha ingresada no es válida."));
    escribir(fecha, QStringLiteral("1/2/3/4"));
    EXPECT_EQ(fecha->text(), QStringLiteral("1/2/34")) << "a third separator is dropped";
    // A value set by code arrives as year-month-day and is shown day first. It is earlier than the
    // minimum set above and is displayed all the same.
    fecha->fijarValor(QStringLiteral("2023-12-01"));
    EXPECT_EQ(fecha->text(), QStringLiteral("01/12/2023"));
}

TEST(ControlEmail, UnaDireccionSinBlancos) {
    QWidget pantalla;
    auto* mail = new ControlEmail(&pantalla);
    pantalla.show();
    // The blank and the second @ are dropped as they are typed.
    escribir(mail, QStringLiteral("ana perez@@correo.com.ar"));
    EXPECT_EQ(mail->email(), QStringLiteral("anaperez@correo.com.ar"));
    EXPECT_TRUE(mail->esValido());
    // Setting the address by code does not refuse it; the check does, as the domain has no dot.
    mail->setEmail(QStringLiteral("ana@correo"));
    EXPECT_FALSE(mail->esValido());
}

// A sheet of the input controls and of every button picture, for a person to look at.
TEST(Controles, Captura) {
    QWidget hoja;
    hoja.setWindowTitle(QStringLiteral("Controles"));
    auto* grilla = new QGridLayout(&hoja);
    auto* campos = new QGroupBox(QStringLiteral("Datos"), &hoja);
    auto* f = new QFormLayout(campos);
    auto* cuit = new ControlCuit(campos);
    cuit->setCUIT(QStringLiteral("20123456786"));
    f->addRow(QStringLiteral("C.U.I.T. :"), cuit);
    auto* cantidad = new TextoValidado(campos);
    cantidad->setTipodatos(TextoValidado::Entero);
    cantidad->setAlignment(Qt::AlignRight);
    cantidad->fijarValor(1250);
    f->addRow(QStringLiteral("Cantidad de operaciones :"), cantidad);
    auto* importe = cajaImporte(campos);
    // Seven integer digits and a third decimal make the picture show both group separators and the
    // rounding; no check runs on this amount.
    importe->fijarValor(1234567.891);
    f->addRow(QStringLiteral("Total comprado :"), importe);
    auto* fecha = new ControlFecha(campos);
    fecha->setFecha(QDate(2024, 3, 5));
    f->addRow(QStringLiteral("Alta en el Impuesto :"), fecha);
    auto* mail = new ControlEmail(campos);
    mail->setEmail(QStringLiteral("contacto@mercado.com.ar"));
    f->addRow(QStringLiteral("Correo electrónico:"), mail);
    auto* nombre = new QLineEdit(campos);
    aplicarFiltroTecla(nombre);
    nombre->setText(QStringLiteral("MUÑOZ HNOS. S.A."));
    f->addRow(QStringLiteral("Razón Social :"), nombre);
    // The search by QLineEdit also returns the controls derived from it, so they get the same
    // minimum width as the plain one.
    for (QLineEdit* e : campos->findChildren<QLineEdit*>())
        e->setMinimumWidth(170);
    grilla->addWidget(campos, 0, 0);

    auto* iconos = new QGroupBox(QStringLiteral("Botones"), &hoja);
    auto* g = new QGridLayout(iconos);
    const QStringList acciones = {
        QStringLiteral("A"), QStringLiteral("M"),  QStringLiteral("E"),      QStringLiteral("O"),
        QStringLiteral("C"), QStringLiteral("S"),  QStringLiteral("BUSCAR"), QStringLiteral("IMPORTAR"),
        QStringLiteral("I"), QStringLiteral("FG"), QStringLiteral("G"),      QStringLiteral("D"),
        QStringLiteral("R"), QStringLiteral("T"),  QStringLiteral("TODOS"),  QStringLiteral("NINGUNO")};
    for (int i = 0; i < acciones.size(); ++i) {
        auto* b = new QToolButton(iconos);
        b->setIcon(Iconos::deAccion(acciones[i]));
        b->setIconSize(QSize(32, 32));
        b->setText(acciones[i]);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setFixedSize(74, 58);
        // Four buttons to a row: BUSCAR, at index 6, lands in row 1, column 2.
        g->addWidget(b, i / 4, i % 4);
    }
    grilla->addWidget(iconos, 0, 1);
    // The test asks only that the picture was written; its looks are left to the person who opens
    // it.
    const QString ruta = mostrarYCapturar(&hoja, QStringLiteral("controles"));
    EXPECT_TRUE(QFileInfo::exists(ruta));
}

} // namespace
