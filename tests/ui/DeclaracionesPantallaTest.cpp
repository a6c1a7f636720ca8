/*
 * Drives the declaration list, the copy dialog and the operator screens through their own widgets,
 * then checks what the user reads and which rows are left in the database. The fixture starts the
 * environment, loads the data and installs a message recorder; a test fills fields, presses an
 * action by its letter and compares recorded messages, leaf pictures and row counts. Replies to a
 * question have to be queued in the recorder before the action that asks it. A handler for a
 * dialog likewise has to be declared before the call that opens it, and does its checks while the
 * dialog is up.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "app/PasosDelPeriodo.h"
#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/frmCopiarDDJJ.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmListaDDJJ.h"
#include "declarations/frmPadronOperadoresGRD.h"
#include "forms/ArbolHojas.h"
#include "forms/GrillaDatos.h"
#include "output/Generacion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Title of the question asked before deleting a declaration. The warnings about missing fields
// carry a different one, "Atención", so the two texts are not interchangeable.
const QString kAtencion = QStringLiteral("ATENCION !!!");

// Counts the rows of one table that belong to one declaration. The table name is spliced into the
// text because SQL cannot bind identifiers; the key travels as bound values.
int filas(ConexionBD& db, const QString& tabla, const ClaveDDJJ& dj) {
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT count(*) AS n FROM %1 WHERE ").arg(tabla) + condicionClaveDDJJ(),
                                valoresClaveDDJJ(dj));
    // A count(*) without GROUP BY yields one row even when nothing matches, so the value can be
    // read without first testing for an empty recordset.
    return rs->Valor(QStringLiteral("n")).toInt();
}

// Whether the leaf of the key shows the full picture.
bool hojaLlena(ArbolHojas* arbol, const QString& clave) {
    // QIcon has no equality operator, so both icons are rendered at 16 pixels and compared as
    // images.
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave)
            return (*it)->icon(0).pixmap(16).toImage() ==
                   ArbolHojas::imagen(QStringLiteral("lleno")).pixmap(16).toImage();
    // A missing leaf is recorded as a failure before returning false; otherwise an EXPECT_FALSE on
    // a misspelt key would pass.
    ADD_FAILURE() << "sin hoja " << clave.toStdString();
    return false;
}

// Collects the keys in tree order, so comparisons also check the order of the leaves. Items
// without a parent are left out, which drops the top level.
QStringList hojas(ArbolHojas* arbol) {
    QStringList claves;
    for (QTreeWidgetItemIterator it(arbol); *it; ++it)
        if ((*it)->parent())
            claves << (*it)->data(0, Qt::UserRole).toString();
    return claves;
}

// Chooses a type by the data stored in the combo box, not by its position. Qt emits activated only
// for a choice made by the user, so after setCurrentIndex the signal is emitted by hand to run
// whatever the form hangs on it.
void elegirTipo(frmListaDDJJ* f, int tipo) {
    auto* cbo = control<QComboBox>(f, QStringLiteral("cboSecuencia"));
    const int i = cbo->findData(tipo);
    cbo->setCurrentIndex(i);
    Q_EMIT cbo->activated(i);
}

// Delivers a key press straight to the widget, whether or not it has the focus, and returns once
// it has been handled. sendEvent does not take ownership, which is why the event can live on the
// stack. No release follows; tests that need the full click use QTest::keyClick.
void teclear(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Common ground for the screen tests: an open session holding the "agente" data and no declaration
// at all. Tests that need one call conEnero() before building the form.
class DeclaracionesPantalla : public ::testing::Test {
protected:
    // The session must be started before anything can be loaded into it. The recorder comes last,
    // so the list of messages begins empty for the test body.
    void SetUp() override {
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        mensajes = std::make_unique<MensajesDePrueba>();
    }
    // Undoes SetUp in reverse: the recorder goes first, then the connections are closed.
    void TearDown() override {
        mensajes.reset();
        sesion.cerrarTodo();
    }
    // Gives access to the queued replies as well as to the recorded messages. A test may clear
    // registros halfway to count afresh.
    Mensajes::Grabador& grabador() { return mensajes->grabador(); }
    // Texts accumulate in the order they were shown, until a test clears the records; a later
    // check therefore still sees earlier messages.
    QStringList textos() const { return mensajes->textos(); }
    // Adds an original declaration for January 2024. Tests count on its contents: two operators,
    // three rows in DatosVendedores and two in DatosMercaderias.
    void conEnero() { cargar(sesion, QStringLiteral("completa"), enero2024()); }

    // Types a new declaration in the entry frame, as a user would.
    void nueva(frmListaDDJJ* f, const QString& anio, int mes, int tipo, const QString& numero = {}) {
        // A failed ASSERT inside a helper leaves only the helper, and the calling test goes on
        // with its next line.
        ASSERT_TRUE(pulsarAccion(f, QStringLiteral("A")));
        escribir(f, QStringLiteral("txtAño"), anio);
        // Months count from 1 and combo positions from 0: March, 3, selects position 2.
        control<QComboBox>(f, QStringLiteral("cboperiodo"))->setCurrentIndex(mes - 1);
        // Type 0 leaves the combo as the form set it up.
        if (tipo)
            elegirTipo(f, tipo);
        // Written after the type because the number field is shown for a rectificativa (type 2)
        // and hidden for an original (type 1).
        if (!numero.isEmpty())
            escribir(f, QStringLiteral("txtNroRec"), numero);
    }

    // Members are destroyed in reverse order of declaration, so the environment outlives the
    // session that was started on it.
    Entorno entorno;
    Sesion sesion;
    std::unique_ptr<MensajesDePrueba> mensajes;
};

// Follows the whole path of a first declaration: empty list, entry frame, acceptance, and the new
// declaration standing as the current one without being selected by hand.
TEST_F(DeclaracionesPantalla, SinDeclaracionesAgregaLaPrimeraYQuedaComoActual) {
    frmListaDDJJ f(sesion);
    EXPECT_EQ(f.estado(), frmListaDDJJ::SinDeclaraciones);
    // isVisibleTo asks whether the widget would be seen if the form were shown, so it gives a
    // meaningful answer before the form is on screen.
    EXPECT_FALSE(f.tvwDatos()->isVisibleTo(&f));
    EXPECT_EQ(botonesVisibles(&f), QStringList({QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_7")}));
    mostrarYCapturar(&f, QStringLiteral("ListaDDJJ_vacia"));

    nueva(&f, QStringLiteral("2024"), 3, 1);
    EXPECT_EQ(f.estado(), frmListaDDJJ::Agregando);
    EXPECT_FALSE(control<QLineEdit>(&f, QStringLiteral("txtNroRec"))->isVisibleTo(&f));
    mostrarYCapturar(&f, QStringLiteral("ListaDDJJ_agregando"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));

    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.estado(), frmListaDDJJ::ConDeclaraciones);
    const ClaveDDJJ dj = f.declaracion();
    EXPECT_EQ(dj.anio, 2024);
    EXPECT_EQ(dj.periodo, 3);
    EXPECT_EQ(dj.tipo, TipoDDJJ::Original);
    EXPECT_EQ(dj.rectificativa, 0);
    // A new declaration is stored as not generated. The value is read from the table, not from the
    // form, to prove that it was written.
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(), QString(),
                               valoresClaveDDJJ(dj))
                  .toString(),
              QStringLiteral("No"));
    // These are the leaves of an ordinary declaration; one for fines has a different tree, with
    // "mul" alone.
    EXPECT_EQ(hojas(f.tvwDatos()),
              QStringList({QStringLiteral("consu"), QStringLiteral("liq"), QStringLiteral("rev")}));
    mostrarYCapturar(&f, QStringLiteral("ListaDDJJ_una"));
}

// One rejected entry: what is typed, the warning expected and where the cursor must end up. The
// texts are plain UTF-8 literals, converted with fromUtf8 when used because several carry accents.
struct CasoNueva {
    // Labels the case; the test body does not read it.
    const char* prueba;
    const char* anio;
    int mes; // 0: none
    // 0 leaves the type unchosen.
    int tipo;
    // An empty text means that the number field is not touched.
    const char* numero;
    const char* mensaje;
    // Object name of the widget that must hold the focus after the warning.
    const char* foco;
};

// The base fixture is not parameterised, so the parameter interface is added by a second base,
// which TEST_P requires.
class NuevaDeclaracionRechazada : public DeclaracionesPantalla, public ::testing::WithParamInterface<CasoNueva> {};

TEST_P(NuevaDeclaracionRechazada, DiceQueFaltaYEnfocaElCampo) {
    const CasoNueva& c = GetParam();
    frmListaDDJJ f(sesion);
    // The form has to be on screen here, since the application has a focus widget only within an
    // active window.
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    escribir(&f, QStringLiteral("txtAño"), QString::fromUtf8(c.anio));
    // Month 0 becomes position -1, which is a combo box with nothing selected.
    control<QComboBox>(&f, QStringLiteral("cboperiodo"))->setCurrentIndex(c.mes - 1);
    if (c.tipo)
        elegirTipo(&f, c.tipo);
    if (*c.numero)
        escribir(&f, QStringLiteral("txtNroRec"), QString::fromUtf8(c.numero));
    // True here means that the action could be pressed, not that the entry was accepted: every
    // case of this test is refused.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    // Exactly one message: checking stops at the first field that fails and does not pile up
    // warnings.
    ASSERT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].texto, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(grabador().registros[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Advertencia);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromUtf8(c.foco));
    EXPECT_EQ(f.estado(), frmListaDDJJ::Agregando);
    // The condition matches any row, so this asserts that the whole table is empty. It works
    // because the starting data holds no declarations.
    EXPECT_FALSE(sesion.declaraciones.ExisteRegistro(QStringLiteral("ddjj"), QStringLiteral("1 = 1")));
}

// Each case fills in everything except the value under test, so one warning can be blamed on one
// field. The accepted range for the number is 1 to 99: "0" falls below it and "150" above. The
// field must keep all three digits, because cutting "150" to "15" would turn a wrong number into a
// valid one.
INSTANTIATE_TEST_SUITE_P(
    Casos, NuevaDeclaracionRechazada,
    ::testing::Values(
        CasoNueva{"sin año", "", 1, 1, "", "Debe Ingresar el año de la Declaración Jurada que desea presentar.",
                  "txtAño"},
        CasoNueva{"sin mes", "2024", 0, 1, "",
                  "Debe Seleccionar el Período de la Declaración Jurada que desea presentar.", "cboperiodo"},
        CasoNueva{"sin tipo", "2024", 5, 0, "", "Debe Seleccionar el tipo de Declaración Jurada.", "cboSecuencia"},
        CasoNueva{"rectificativa sin número", "2024", 5, 2, "", "Debe Ingresar el Número de Rectificativa.",
                  "txtNroRec"},
        CasoNueva{"rectificativa cero", "2024", 5, 2, "0", "El Número de Rectificativa debe estar entre 1 y 99.",
                  "txtNroRec"},
        CasoNueva{"rectificativa de tres cifras se ve entera y se rechaza", "2024", 5, 2, "150",
                  "El Número de Rectificativa debe estar entre 1 y 99.", "txtNroRec"}),
    NombreCaso());

// February 2024 looks back to January 2024, which conEnero() stored with two operators; that is
// the 2 and the "01/2024" of the message.
TEST_F(DeclaracionesPantalla, LaMarcaTomaLosOperadoresDelPeriodoAnteriorYDiceCuantos) {
    conEnero();
    frmListaDDJJ f(sesion);
    auto* marca = control<QCheckBox>(&f, QStringLiteral("chkTomarAnterior"));
    ASSERT_NE(marca, nullptr);
    EXPECT_EQ(marca->text(), QStringLiteral("Tomar los operadores del período anterior"));
    EXPECT_FALSE(marca->isEnabled()) << "only while a declaration is typed";

    nueva(&f, QStringLiteral("2024"), 2, 1);
    EXPECT_TRUE(marca->isVisibleTo(&f));
    ASSERT_TRUE(marca->isEnabled());
    EXPECT_FALSE(marca->isChecked());
    // click() toggles the box and emits its signals as a user's click does.
    marca->click();
    mostrarYCapturar(&f, QStringLiteral("ListaDDJJ_tomarAnterior"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));

    EXPECT_EQ(textos(), QStringList{QStringLiteral("Se tomaron 2 operadores de la declaración jurada 01/2024.")});
    EXPECT_FALSE(marca->isChecked()) << "a stored declaration shows the mark off";
    const ClaveDDJJ febrero = f.declaracion();
    EXPECT_EQ(febrero.periodo, 2);
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), febrero), 2);
    // Only the operators are carried over. January has three rows in this table and February gets
    // none, since the movements of a month belong to that month.
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosVendedores"), febrero), 0);
    EXPECT_TRUE(hojaLlena(f.tvwDatos(), QStringLiteral("consu")));

    // The next declaration starts with the mark off.
    nueva(&f, QStringLiteral("2024"), 6, 1);
    EXPECT_FALSE(marca->isChecked());
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    // The one message left is February's, because the records were not cleared. June has no
    // declaration for May behind it, yet with the mark off that is not mentioned.
    EXPECT_EQ(textos().size(), 1) << "without the mark nothing is said";
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), f.declaracion()), 0);
}

// Enter on the mark accepts what was typed, as on any other field: it does not flip the mark.
TEST_F(DeclaracionesPantalla, EnterSobreLaMarcaAceptaSinCambiarla) {
    conEnero();
    frmListaDDJJ f(sesion);
    f.show();
    // The key must reach the check box through the real focus, so the window is made active, the
    // focus set and the pending events processed before Enter is pressed.
    QApplication::setActiveWindow(&f);
    auto* marca = control<QCheckBox>(&f, QStringLiteral("chkTomarAnterior"));
    nueva(&f, QStringLiteral("2024"), 2, 1);
    marca->click();
    marca->setFocus();
    procesarEventos();
    ASSERT_EQ(QApplication::focusWidget(), marca);
    QTest::keyClick(marca, Qt::Key_Return);
    EXPECT_EQ(f.estado(), frmListaDDJJ::ConDeclaraciones);
    // Two operators prove that Enter did not toggle the mark first: had it done so, February would
    // have been created with none.
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), f.declaracion()), 2)
        << "the mark was still on when the declaration was made";
}

// The checklist's step for a month not yet started opens the list with its declaration typed; the
// user only decides on the mark and presses Enter.
TEST_F(DeclaracionesPantalla, UnPeriodoSinDeclaracionSeAbrePropuestoYEnterLaCrea) {
    conEnero();
    ClaveDDJJ febrero = enero2024();
    febrero.periodo = 2;
    int estado = 0;
    QString anio;
    int periodo = -1;
    QString foco;
    // The handler runs while the list is open, so it copies what it sees into outer variables that
    // are compared once the call has returned. These must outlive the call, because they are
    // captured by reference.
    AlAbrirse<frmListaDDJJ> lista([&](frmListaDDJJ* l) {
        estado = l->estado();
        anio = control<QLineEdit>(l, QStringLiteral("txtAño"))->text();
        periodo = control<QComboBox>(l, QStringLiteral("cboperiodo"))->currentIndex() + 1;
        // Enter goes to whichever field the form itself focused. That checks the proposal as the
        // user meets it; the null case is reported later through the empty name.
        QWidget* enFoco = l->focusWidget();
        foco = enFoco ? enFoco->objectName() : QString();
        if (enFoco)
            QTest::keyClick(enFoco, Qt::Key_Return);
    });
    PasosDelPeriodo::abrirLista(sesion, febrero, nullptr);
    EXPECT_EQ(lista.abierta, 1);
    EXPECT_EQ(estado, frmListaDDJJ::Agregando);
    EXPECT_EQ(anio, QStringLiteral("2024"));
    EXPECT_EQ(periodo, 2);
    EXPECT_EQ(foco, QStringLiteral("chkTomarAnterior"));
    // No action button was pressed in the handler: the stored row comes from the single Enter.
    EXPECT_TRUE(
        sesion.declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(), valoresClaveDDJJ(febrero)));

    // A month already started opens standing on it, nothing typed.
    AlAbrirse<frmListaDDJJ> otra([&](frmListaDDJJ* l) { estado = l->estado(); });
    // Same call and same key as before; the different result comes from the declaration that now
    // exists.
    PasosDelPeriodo::abrirLista(sesion, febrero, nullptr);
    EXPECT_EQ(estado, frmListaDDJJ::ConDeclaraciones);
}

// The review leaf has no data of its own: it is marked while a review without errors stands.
TEST_F(DeclaracionesPantalla, LaHojaDeRevisionSeMarcaConUnaRevisionSinErrores) {
    conEnero();
    frmListaDDJJ f(sesion);
    const ClaveDDJJ enero = enero2024();
    // The review is recorded through the connection, behind the open form, so each change is
    // followed by refrescar before the leaf is read again.
    f.refrescar(&enero);
    EXPECT_FALSE(hojaLlena(f.tvwDatos(), QStringLiteral("rev")));
    // The first number decides the picture: 0 and 2 fill the leaf, while 1 and 0 empty it again,
    // even though a good review stood before.
    CambiosDDJJ::recordarRevision(sesion.declaraciones, enero, 0, 2);
    f.refrescar(&enero);
    EXPECT_TRUE(hojaLlena(f.tvwDatos(), QStringLiteral("rev")));
    CambiosDDJJ::recordarRevision(sesion.declaraciones, enero, 1, 0);
    f.refrescar(&enero);
    EXPECT_FALSE(hojaLlena(f.tvwDatos(), QStringLiteral("rev")));
}

// No declaration is loaded, so June has nothing to take operators from. The request is answered
// with a notice and does not prevent the declaration from being created.
TEST_F(DeclaracionesPantalla, LaMarcaNoAplicaALasDeMultasYSinAnteriorSeCreaIgual) {
    frmListaDDJJ f(sesion);
    auto* marca = control<QCheckBox>(&f, QStringLiteral("chkTomarAnterior"));
    nueva(&f, QStringLiteral("2024"), 6, 1);
    marca->click();
    ASSERT_TRUE(marca->isChecked());
    // Type 3, fines, has no operators: choosing it both disables the mark and takes it off.
    elegirTipo(&f, 3);
    EXPECT_FALSE(marca->isEnabled());
    EXPECT_FALSE(marca->isChecked());
    elegirTipo(&f, 1);
    EXPECT_TRUE(marca->isEnabled());

    // Going back to type 1 enables the mark but does not restore it. This click therefore turns it
    // on, and the notice below appears only because it is on.
    marca->click();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), frmListaDDJJ::ConDeclaraciones);
    EXPECT_EQ(grabador().ultimo(),
              QStringLiteral("No hay una declaración jurada del período anterior de la que tomar los operadores: la "
                             "declaración se creó sin operadores."));
    EXPECT_EQ(f.declaracion().periodo, 6);
}

// Year, month and type equal those of the January declaration already stored. The form stays in
// entry mode so that the user can correct the key without typing it all again.
TEST_F(DeclaracionesPantalla, UnaDeclaracionRepetidaNoSeGuardaYLoEscritoQueda) {
    conEnero();
    frmListaDDJJ f(sesion);
    nueva(&f, QStringLiteral("2024"), 1, 1);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(grabador().ultimo(), QStringLiteral("La declaración jurada ya existe."));
    EXPECT_EQ(f.estado(), frmListaDDJJ::Agregando);
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("txtAño"))->text(), QStringLiteral("2024"));
}

TEST_F(DeclaracionesPantalla, UnaRectificativaLlevaSuNumeroYLaListaLoMuestra) {
    frmListaDDJJ f(sesion);
    // Number 3 is accepted as typed, although neither an original nor lower numbers exist for that
    // month.
    nueva(&f, QStringLiteral("2024"), 2, 2, QStringLiteral("3"));
    EXPECT_TRUE(control<QLineEdit>(&f, QStringLiteral("txtNroRec"))->isVisibleTo(&f));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.declaracion().tipo, TipoDDJJ::Rectificativa);
    EXPECT_EQ(f.declaracion().rectificativa, 3);
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("txtNroRec"))->text(), QStringLiteral("3"));
}

// Escape has two meanings, depending on the state: the first press abandons the entry and the
// second, with nothing being typed, closes the form.
TEST_F(DeclaracionesPantalla, EscapeMientrasSeAgregaCancelaYNoCierra) {
    conEnero();
    frmListaDDJJ f(sesion);
    f.show();
    nueva(&f, QStringLiteral("2025"), 4, 1);
    teclear(&f, Qt::Key_Escape);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.estado(), frmListaDDJJ::ConDeclaraciones);
    // The entry frame shows the current declaration again.
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("txtAño"))->text(), QStringLiteral("2024"));
    teclear(&f, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
}

TEST_F(DeclaracionesPantalla, ElAnioAdmiteCuatroDigitosYNadaMas) {
    frmListaDDJJ f(sesion);
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    auto* anio = control<QLineEdit>(&f, QStringLiteral("txtAño"));
    // The letter is dropped and the last digit finds the field full: of 2, 0, a, 2, 4, 5 there
    // remain 2024.
    escribir(anio, QStringLiteral("20a245"));
    EXPECT_EQ(anio->text(), QStringLiteral("2024"));
}

TEST_F(DeclaracionesPantalla, EliminarLaUnicaPreguntaYDejaLaListaVacia) {
    conEnero();
    frmListaDDJJ f(sesion);
    ASSERT_EQ(f.estado(), frmListaDDJJ::ConDeclaraciones);
    // The question is asked inside the action, so its answer has to be waiting beforehand. The
    // question and the closing notice make the two records checked below.
    grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    ASSERT_EQ(grabador().registros.size(), 2u);
    EXPECT_EQ(grabador().registros[0].texto, QStringLiteral("Está seguro de eliminar la Declaración Jurada actual?"));
    EXPECT_EQ(grabador().registros[0].titulo, kAtencion);
    EXPECT_EQ(grabador().registros[1].texto, QStringLiteral("La Declaración Jurada ha sido eliminada. "));
    EXPECT_EQ(grabador().registros[1].titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(f.estado(), frmListaDDJJ::SinDeclaraciones);
    EXPECT_FALSE(f.barraEstado()->isVisibleTo(&f));
    // Deleting the declaration also takes the operators stored under its key.
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 0);
}

TEST_F(DeclaracionesPantalla, NoEliminarDejaTodo) {
    conEnero();
    frmListaDDJJ f(sesion);
    // Answering no leaves the form in the same state and the dependent rows in place.
    grabador().respuestas = {false};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(f.estado(), frmListaDDJJ::ConDeclaraciones);
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 2);
}

// Type 3 gives a tree with the single leaf "mul", and the copy action answers with a refusal
// instead of opening its dialog.
TEST_F(DeclaracionesPantalla, UnaDeMultasSoloMuestraSuRamaYNoSeCopia) {
    frmListaDDJJ f(sesion);
    nueva(&f, QStringLiteral("2024"), 6, 3);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(hojas(f.tvwDatos()), QStringList({QStringLiteral("mul")}));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("R")));
    EXPECT_EQ(grabador().ultimo(), QStringLiteral("No puede copiar MULTAS."));
}

TEST_F(DeclaracionesPantalla, VaciarLosOperadoresVaciaTambienLaPresentacion) {
    conEnero();
    // Marks January as generated, which is what fills the "liq" leaf. It is done before the form
    // is built, so that the tree is drawn from it.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    frmListaDDJJ f(sesion);
    ASSERT_TRUE(hojaLlena(f.tvwDatos(), QStringLiteral("consu")));
    ASSERT_TRUE(hojaLlena(f.tvwDatos(), QStringLiteral("liq")));
    f.tvwDatos()->elegir(QStringLiteral("consu"));
    grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("T")));
    EXPECT_EQ(textos(), QStringList({QStringLiteral("Está usted seguro de eliminar la información contenida en la "
                                                    "rama dependiente del objeto seleccionado?\n\nRama: «Detalle de "
                                                    "Operadores»."),
                                     QStringLiteral("Los datos fueron eliminados. ")}));
    // Operators own the rows of the other three tables, so emptying their branch must empty all
    // four.
    for (const char* tabla : {"DatosOperadores", "DatosVendedores", "DatosCompradores", "DatosMercaderias"})
        EXPECT_EQ(filas(sesion.declaraciones, QString::fromUtf8(tabla), enero2024()), 0) << tabla;
    EXPECT_FALSE(hojaLlena(f.tvwDatos(), QStringLiteral("consu")));
    // A presentation without its operators would not stand, so the generated state is withdrawn
    // together with them.
    EXPECT_FALSE(hojaLlena(f.tvwDatos(), QStringLiteral("liq")));
}

// Only the branch the user chose is emptied: after a state change the tree has chosen nothing.
TEST_F(DeclaracionesPantalla, VaciarSoloActuaSobreLaRamaElegida) {
    conEnero();
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    frmListaDDJJ f(sesion);
    EXPECT_TRUE(f.tvwDatos()->selectedItems().isEmpty()) << "nothing chosen on opening";
    grabador().respuestas = {true};
    // With no branch chosen the user gets an instruction, not a question, and the queued yes
    // deletes nothing.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("T")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Elija en el árbol la rama que desea vaciar.")});
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 2);

    grabador().registros.clear();
    f.tvwDatos()->elegir(QStringLiteral("liq"));
    grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("T")));
    // One question and one notice, counted from the clearing just above.
    ASSERT_EQ(textos().size(), 2) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(textos()[0].endsWith(QStringLiteral("Rama: «Presentación de la Declaración Jurada».")));
    EXPECT_TRUE(f.tvwDatos()->selectedItems().isEmpty()) << "nothing chosen after the change";
    grabador().registros.clear();
    grabador().respuestas = {true};
    // A yes is waiting on purpose: if the selection had slid to another branch after the first
    // emptying, this press would delete it and the count below would show it.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("T")));
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 2)
        << "a second Vaciar never reaches the operators";
}

TEST_F(DeclaracionesPantalla, LaCarpetaOUnaRamaVaciaNoQuitanNada) {
    conEnero();
    frmListaDDJJ f(sesion);
    // Three choices with nothing to remove: the folder, the presentation of a declaration not yet
    // generated, and the review. A yes is queued each time, so an unwanted question would be
    // accepted and would show up in the messages.
    for (const QString& clave : {QStringLiteral("main"), QStringLiteral("liq"), QStringLiteral("rev")}) {
        f.tvwDatos()->elegir(clave);
        grabador().respuestas = {true};
        EXPECT_TRUE(pulsarAccion(&f, QStringLiteral("T"))) << clave.toStdString();
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 2);
}

TEST_F(DeclaracionesPantalla, OrdenarPorUnEncabezadoDosVecesInvierteYConservaLaFila) {
    conEnero();
    // With January 2024 the list holds three declarations. It opens in date order, 12/2023,
    // 1/2024, 5/2024, which puts January in row 1.
    for (const auto& [anio, mes] : {std::pair{2023, 12}, std::pair{2024, 5}})
        ASSERT_TRUE(OperacionesDDJJ::nuevaDeclaracion(
            sesion.declaraciones, {Entorno::kCuitDigitos, TipoDDJJ::Original, 0, anio, mes}, nullptr));
    frmListaDDJJ f(sesion);
    GrillaDatos* g = control<GrillaDatos>(&f, QStringLiteral("grdDatos"));
    g->setCurrentIndex(g->model()->index(1, 0));
    ASSERT_EQ(f.declaracion().anio, 2024);
    ASSERT_EQ(f.declaracion().periodo, 1);
    // The first click on the year turns the order round to 1/2024, 5/2024, 12/2023. January moves
    // from row 1 to row 0 and must remain the current declaration.
    Q_EMIT g->HeadClick(0);
    // The sort column is counted from 1 and its sign gives the direction, so column 0 is -1 when
    // descending and 1 when ascending.
    EXPECT_EQ(f.columnaOrden(), -1);
    // Years descending, months within a year ascending.
    EXPECT_EQ(g->model()->index(0, 0).data().toString(), QStringLiteral("2024"));
    EXPECT_EQ(g->model()->index(0, 1).data().toString(), QStringLiteral("1"));
    EXPECT_EQ(g->model()->index(2, 0).data().toString(), QStringLiteral("2023"));
    EXPECT_EQ(f.declaracion().periodo, 1);
    Q_EMIT g->HeadClick(0);
    EXPECT_EQ(f.columnaOrden(), 1);
    EXPECT_EQ(g->model()->index(0, 0).data().toString(), QStringLiteral("2023"));
    EXPECT_EQ(f.declaracion().periodo, 1);
}

// The list tells a declaration changed after its generation from one that is as it was filed.
TEST_F(DeclaracionesPantalla, LaListaMuestraLaDeclaracionModificadaDespuesDeGenerarla) {
    conEnero();
    QTemporaryDir destino;
    // The files go to a temporary folder that is removed when the test ends.
    ASSERT_TRUE(Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), destino.path()).ok);
    // Builds a new list on each call, so the text comes from the stored data and not from a form
    // opened before the change.
    const auto generada = [&] {
        frmListaDDJJ f(sesion);
        GrillaDatos* g = control<GrillaDatos>(&f, QStringLiteral("grdDatos"));
        return g->model()->index(0, 4).data().toString();
    };
    EXPECT_EQ(generada(), QStringLiteral("Si"));
    // The goods are removed with plain SQL, without passing through any screen, and the list must
    // still notice it.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias"));
    EXPECT_EQ(generada(), QStringLiteral("Si (modificada)"));
}

TEST_F(DeclaracionesPantalla, CopiarHaceLaRectificativaSiguienteYLaListaQuedaEnElla) {
    conEnero();
    // Number 2 is already taken for January, so the copy has to become number 3.
    ASSERT_TRUE(OperacionesDDJJ::nuevaDeclaracion(
        sesion.declaraciones, {Entorno::kCuitDigitos, TipoDDJJ::Rectificativa, 2, 2024, 1}, nullptr));
    frmListaDDJJ f(sesion);
    ASSERT_EQ(f.declaracion().tipo, TipoDDJJ::Original);
    QStringList destino;
    // The source is an original, for which the dialog has no lblNroOrigen. After copying it stays
    // open with a single button, so the handler must also leave it before the list can go on.
    AlAbrirse<frmCopiarDDJJ> copia([&](frmCopiarDDJJ* c) {
        destino << control<QLabel>(c, QStringLiteral("lblNroDestino"))->text()
                << control<QLabel>(c, QStringLiteral("lblTipoDestino"))->text();
        EXPECT_FALSE(control<QLabel>(c, QStringLiteral("lblNroOrigen")));
        mostrarYCapturar(c, QStringLiteral("CopiarDDJJ"));
        ASSERT_TRUE(pulsarAccion(c, QStringLiteral("O")));
        EXPECT_EQ(c->estado(), frmCopiarDDJJ::Copiada);
        EXPECT_EQ(botonesVisibles(c), QStringList({QStringLiteral("cmdMant_4")}));
        ASSERT_TRUE(pulsarAccion(c, QStringLiteral("S")));
    });
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("R")));
    EXPECT_EQ(copia.abierta, 1);
    EXPECT_EQ(destino, QStringList({QStringLiteral("3"), QStringLiteral("Rectificativa")}));
    EXPECT_EQ(textos(), QStringList({QStringLiteral("La copia se realizó con éxito.")}));
    const ClaveDDJJ copiada{Entorno::kCuitDigitos, TipoDDJJ::Rectificativa, 3, 2024, 1};
    // The copy brings the movements too: January's three rows now exist under the new key as well.
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosVendedores"), copiada), 3);
    EXPECT_EQ(f.declaracion().tipo, TipoDDJJ::Rectificativa);
    EXPECT_EQ(f.declaracion().rectificativa, 3);
    // The original, number 2 and the new number 3.
    EXPECT_EQ(control<GrillaDatos>(&f, QStringLiteral("grdDatos"))->model()->rowCount(), 3);
}

TEST_F(DeclaracionesPantalla, CancelarLaCopiaNoHaceNada) {
    conEnero();
    frmListaDDJJ f(sesion);
    // Escape before accepting must leave the original as the only row.
    AlAbrirse<frmCopiarDDJJ> copia([](frmCopiarDDJJ* c) { teclear(c, Qt::Key_Escape); });
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("R")));
    EXPECT_EQ(copia.abierta, 1);
    EXPECT_EQ(control<GrillaDatos>(&f, QStringLiteral("grdDatos"))->model()->rowCount(), 1);
}

TEST_F(DeclaracionesPantalla, AbrirLosOperadoresYVolverRecalculaLaHoja) {
    conEnero();
    frmListaDDJJ f(sesion);
    // The branch is deleted while the operators' screen is open, so the list underneath still
    // shows a full leaf. On return it has to recompute the picture and keep standing on the same
    // leaf.
    AlAbrirse<frmDatosOperadores> operadores([&](frmDatosOperadores* o) {
        EXPECT_EQ(o->grdDatos()->model()->rowCount(), 2);
        mostrarYCapturar(o, QStringLiteral("DatosOperadores"));
        // Another screen empties the branch meanwhile.
        ASSERT_TRUE(OperacionesDDJJ::eliminarRama(sesion.declaraciones, enero2024(), QStringLiteral("consu"), nullptr));
        teclear(o, Qt::Key_Escape);
    });
    f.abrirNodo(QStringLiteral("consu"));
    EXPECT_EQ(operadores.abierta, 1);
    EXPECT_FALSE(hojaLlena(f.tvwDatos(), QStringLiteral("consu")));
    EXPECT_EQ(f.tvwDatos()->claveActual(), QStringLiteral("consu"));
}

TEST_F(DeclaracionesPantalla, PagoDeMultasAbreLasMultasDeLaDeclaracion) {
    frmListaDDJJ f(sesion);
    nueva(&f, QStringLiteral("2024"), 6, 3);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    QString titulo;
    // The handler accepts any dialog, so the object name is what proves that the right one opened.
    AlAbrirse<QDialog> multas([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmLiqMulta"));
        titulo = d->windowTitle();
        teclear(d, Qt::Key_Escape);
    });
    f.abrirNodo(QStringLiteral("mul"));
    EXPECT_EQ(multas.abierta, 1);
    // Only the two ends of the title are compared; what stands between them depends on the
    // taxpayer loaded.
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("Pago de multas   C.U.I.T. "))) << titulo.toStdString();
    EXPECT_TRUE(titulo.endsWith(QStringLiteral("6-2024"))) << titulo.toStdString();
    EXPECT_TRUE(textos().isEmpty()) << textos().join(QLatin1Char('|')).toStdString();
}

// The operators of a declaration.

class OperadoresDeclaracion : public DeclaracionesPantalla {
protected:
    // The base set-up has to run first, since January can only be loaded into an open session.
    void SetUp() override {
        DeclaracionesPantalla::SetUp();
        conEnero();
    }
};

TEST_F(OperadoresDeclaracion, MuestraLosElegidosConSusDatosYSuArbol) {
    frmDatosOperadores f(sesion, enero2024());
    ASSERT_EQ(f.grdDatos()->model()->rowCount(), 2);
    EXPECT_EQ(f.grdDatos()->model()->index(0, 0).data().toString(), QStringLiteral("20-11122233-3"));
    EXPECT_EQ(f.grdDatos()->model()->index(0, 2).data().toString().isEmpty(), false);
    // The fields follow the current row, here the first one. They display its data but stay
    // disabled.
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->text(), QStringLiteral("García & Hijos"));
    EXPECT_FALSE(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->isEnabled());
    // Salir, Buscar, Importar and the operator's sheet.
    EXPECT_EQ(botonesVisibles(&f), QStringList({QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_3"),
                                                QStringLiteral("cmdMant_6"), QStringLiteral("cmdMant_7")}));
    EXPECT_EQ(hojas(f.tvwDatos()).size(), 6);
    // The second operator has the final-consumer total.
    EXPECT_FALSE(hojaLlena(f.tvwDatos(), QStringLiteral("frmDatosCompradoresCF")));
    // Moving to the second row must redraw the tree, because the leaves describe the current
    // operator and not the whole declaration.
    f.grdDatos()->setCurrentIndex(f.grdDatos()->model()->index(1, 0));
    EXPECT_TRUE(hojaLlena(f.tvwDatos(), QStringLiteral("frmDatosCompradoresCF")));
    EXPECT_TRUE(hojaLlena(f.tvwDatos(), QStringLiteral("frmDatosMercaderias")));
}

// cmdMant_6 is the import button. Once a declaration is generated its operators may be looked at
// but not chosen again.
TEST_F(OperadoresDeclaracion, UnaDeclaracionGeneradaNoOfreceImportar) {
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    frmDatosOperadores f(sesion, enero2024());
    EXPECT_FALSE(botonesVisibles(&f).contains(QStringLiteral("cmdMant_6")));
}

TEST_F(OperadoresDeclaracion, SinOperadoresLosCamposQuedanVaciosYElArbolOculto) {
    ASSERT_TRUE(OperacionesDDJJ::eliminarRama(sesion.declaraciones, enero2024(), QStringLiteral("consu"), nullptr));
    frmDatosOperadores f(sesion, enero2024());
    EXPECT_EQ(f.estado(), 4);
    EXPECT_FALSE(f.tvwDatos()->isVisibleTo(&f));
    EXPECT_TRUE(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->text().isEmpty());
    EXPECT_FALSE(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->isEnabled());
    // Searching and the operator's sheet need a row to act on, so with none only leaving and
    // importing remain.
    EXPECT_EQ(botonesVisibles(&f), QStringList({QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_6")}));
}

TEST_F(DeclaracionesPantalla, SalirMientrasSeAgregaPreguntaYGuarda) {
    frmListaDDJJ f(sesion);
    f.show();
    nueva(&f, QStringLiteral("2024"), 7, 1);
    // The replies are used in order, one for each attempt to leave: the first cancels and keeps
    // the entry open, the second says yes, which stores the declaration and closes the form.
    grabador().respuestasConVuelta = {Mensajes::Respuesta::Cancelar, Mensajes::Respuesta::Si};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("S")));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.estado(), frmListaDDJJ::Agregando);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("S")));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.declaracion().periodo, 7);
    EXPECT_TRUE(sesion.declaraciones.ExisteRegistro(QStringLiteral("ddjj"), QStringLiteral("Dj_Periodo = 7")));
}

TEST_F(OperadoresDeclaracion, ElegirDelPadronReconstruyeYLaListaSeRelee) {
    frmDatosOperadores f(sesion, enero2024());
    AlAbrirse<frmPadronOperadoresGRD> eleccion([](frmPadronOperadoresGRD* g) {
        // A taken operator shows "X" in column 0 and one left out shows a single space, not an
        // empty text.
        QTableWidget* t = g->grdDatos();
        ASSERT_EQ(t->rowCount(), 2);
        EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("X"));
        mostrarYCapturar(g, QStringLiteral("PadronOperadoresGRD"));
        // Enter on the first row takes it out; Space puts it back and Enter again takes it out.
        t->setFocus();
        // The current cell is in column 1, while the mark that changes is in column 0: the keys
        // act on the row.
        t->setCurrentCell(0, 1);
        teclear(t, Qt::Key_Return);
        EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral(" "));
        teclear(t, Qt::Key_Space);
        EXPECT_EQ(t->item(0, 0)->text(), QStringLiteral("X"));
        teclear(t, Qt::Key_Return);
        ASSERT_TRUE(pulsarAccion(g, QStringLiteral("O")));
    });
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("IMPORTAR")));
    EXPECT_EQ(eleccion.abierta, 1);
    // The list is read again as soon as the choice is accepted. Only the second operator is left,
    // and January's three rows in DatosVendedores fall to two.
    ASSERT_EQ(f.grdDatos()->model()->rowCount(), 1);
    EXPECT_EQ(f.grdDatos()->model()->index(0, 0).data().toString(), QStringLiteral("20-22233344-4"));
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosVendedores"), enero2024()), 2);
}

// The marks live in the grid until they are accepted. Cancelling with all of them off therefore
// leaves both operators in the table.
TEST_F(OperadoresDeclaracion, TodosNingunoYCancelarNoEscribenNada) {
    frmPadronOperadoresGRD g(sesion, enero2024());
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("NINGUNO")));
    EXPECT_EQ(g.grdDatos()->item(1, 0)->text(), QStringLiteral(" "));
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("TODOS")));
    EXPECT_EQ(g.grdDatos()->item(1, 0)->text(), QStringLiteral("X"));
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("NINGUNO")));
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("C")));
    EXPECT_FALSE(g.aceptado());
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 2);
}

// Accepting with nobody marked is a valid choice: it clears the operators and everything stored
// under them, in six tables.
TEST_F(OperadoresDeclaracion, NingunoYAceptarVaciaLaDeclaracion) {
    frmPadronOperadoresGRD g(sesion, enero2024());
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("NINGUNO")));
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("O")));
    EXPECT_TRUE(g.aceptado());
    for (const char* tabla : {"DatosOperadores", "DatosVendedores", "DatosCompradores", "DatosMercaderias",
                              "DatosOperadores_Naiib_Sec", "DatosOperadores_UbicacionDelPuesto"})
        EXPECT_EQ(filas(sesion.declaraciones, QString::fromUtf8(tabla), enero2024()), 0) << tabla;
}

TEST_F(OperadoresDeclaracion, UnaReconstruccionFallidaDejaLosOperadoresAnterioresYLasMarcas) {
    frmPadronOperadoresGRD g(sesion, enero2024());
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("NINGUNO")));
    // The register changes under the screen: the engine refuses the rebuild half-way.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON DatosMercaderias BEGIN SELECT RAISE(ABORT, 'disco "
                       "lleno'); END"));
    // The trigger fires on the first goods row to be deleted, which January has, and RAISE(ABORT)
    // undoes only that statement. The counts below hold only if the rest of the rebuild is rolled
    // back too. Being TEMP, the trigger belongs to this connection and disappears with it.
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("O")));
    EXPECT_FALSE(g.aceptado());
    EXPECT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Error);
    // The marks stay as the user left them, off, so the choice can be accepted again without
    // repeating it.
    EXPECT_EQ(g.grdDatos()->item(0, 0)->text(), QStringLiteral(" "));
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosOperadores"), enero2024()), 2);
    EXPECT_EQ(filas(sesion.declaraciones, QStringLiteral("DatosMercaderias"), enero2024()), 2);
}

TEST_F(OperadoresDeclaracion, LosPuestosDeUnOperadorDeclaradoSoloSeMiran) {
    frmDatosOperadores f(sesion, enero2024());
    f.grdDatos()->setCurrentIndex(f.grdDatos()->model()->index(1, 0));
    AlAbrirse<QDialog> puestos([](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("frmDatosOperadoresUbicacionPuesto"));
        // One button is all that is offered: from a declaration the stalls can be viewed and
        // closed, not edited.
        EXPECT_EQ(botonesVisibles(d), QStringList({QStringLiteral("cmdMant_4")}));
        teclear(d, Qt::Key_Escape);
    });
    f.abrirNodo(QStringLiteral("frmDatosOperadoresUbicacionPuesto"));
    EXPECT_EQ(puestos.abierta, 1);
    // The list is back on the operator that was opened.
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->text(),
              QStringLiteral("Frutas del Norte S.R.L."));
}

} // namespace
