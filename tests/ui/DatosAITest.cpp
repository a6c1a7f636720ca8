/*
 * Works the agent's data screen as a user would, by pressing actions, choosing entries, typing and
 * double-clicking, and then reads both the widgets and the tables behind them. The base fixture
 * holds the environment, the session and the message recorder; rows are inserted by SQL, usually
 * before the form is built, so that it opens on them. Most checks turn on one switch: a note lists
 * what is missing until the data are complete, and then the declarations box takes its place.
 * Derived fixtures move to the operators' tab and to the imports started from its tree. Answers
 * and file names are queued before the press that needs them.
 */
#include "agent/frmDatosAI.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/ChequeosDocumento.h"
#include "db/Recordset.h"
#include "forms/ArbolHojas.h"
#include "forms/ControlCuit.h"
#include "forms/ControlFecha.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/TextoValidado.h"
#include "import/frmImportacionS.h"
#include "operators/Padron.h"
#include "operators/frmPadronOperadores.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

namespace {

// Both numbers carry a right check digit, so a refusal in these tests has another cause. The first
// one serves as member, as signer and as the new CUIT of an operator.
const QString kMiembro = QStringLiteral("20123456786");
const QString kOperador = QStringLiteral("27123456780");

// A Convenio Multilateral number of jurisdiction 901, right or wrong in its check digit.
QString convenio(bool valido) {
    // The check digit is worked out from the six middle digits alone, without the 901 in front.
    const int d = digitoConvenioMultilateral(QStringLiteral("123456"));
    // The wrong number takes the next digit, with 9 wrapping to 0, so it keeps its ten characters
    // and fails on the check digit only.
    return QStringLiteral("901123456") + QString::number(valido ? d : (d + 1) % 10);
}

// Chooses an entry as a user would (the screen reacts to the choice).
void elegir(QComboBox* c, const QString& texto) {
    // The assertion leaves this helper, not the test that called it; a missing entry is reported
    // and the caller goes on.
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    // Qt emits activated for a choice made by the user and not for setCurrentIndex, so it is sent
    // by hand. Without it a screen listening to that signal would not react.
    Q_EMIT c->activated(i);
    procesarEventos();
}

// Common ground of the tests below: short names for the database and the widgets, and helpers that
// insert the rows the completeness check asks for.
class DatosAI : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    // Runs once the form, a local of the test, is gone and before the members are destroyed, so
    // the connections close while the environment still exists.
    void TearDown() override { sesion.cerrarTodo(); }
    ConexionBD& db() { return sesion.declaraciones; }
    const QString& cuit() { return Entorno::kCuitDigitos; }
    void sql(const QString& t, const QVariantList& p = {}) { db().EjecutarSQL(t, p); }
    // Finds a control by its object name. The check does not stop the test, since gtest's fatal
    // assertions cannot be used in a function that returns a value; it names the missing control
    // before the caller uses the pointer.
    template <typename T> T* c(QWidget* f, const char* nombre) {
        T* w = control<T>(f, QString::fromUtf8(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    // With completo false the operator gets neither a principal activity nor a stall, and the
    // screen then counts it as unfinished. The quotes and accents in the name are there for the
    // test that reads it back from the screen.
    void operador(const QString& ope, int estado, bool completo) {
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, ?, 'OPERADOR ÑANDÚ \"EL ÚNICO\"', ?, 1)"),
            {cuit(), ope, estado});
        if (completo) {
            sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)"), {cuit(), ope});
            sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')"),
                {cuit(), ope});
        }
    }
    // Inserts all that the completeness check asks for except the DatosFormales row. A test then
    // adds that row itself, has the user fill it in, or deletes one of these to leave a chosen
    // gap.
    void todoMenosDatosFormales() {
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"), {cuit()});
        // Types 1 and 2 are the fiscal and the market address, stored with the agent's CUIT in
        // both columns. Type 3, further down, belongs to a member and carries the member's CUIT in
        // Int_Cuit.
        for (int t : {1, 2})
            sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, ?, '')"),
                {cuit(), cuit(), t});
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'SOCIO', '12345678', 1, 'M', 1)"),
            {cuit(), kMiembro});
        sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, 3, '')"),
            {cuit(), kMiembro});
        sql(QStringLiteral("INSERT INTO DatosFirmante VALUES (?, 'FIRMANTE', 'APODERADO', 1, '20123456786', '')"),
            {cuit()});
        operador(kOperador, Padron::kActivo, true);
    }
    // isHidden looks at the widget's own flag, so the answer does not change when a parent or its
    // tab is out of view, as it would with isVisible.
    bool notaVisible(frmDatosAI& f) { return !c<QGroupBox>(&f, "fmeNotas")->isHidden(); }
    // The lines of the note's list of what is missing, as the user sees them.
    QStringList faltantes(frmDatosAI& f) {
        auto* lista = c<QListWidget>(&f, "lstFaltantes");
        QStringList t;
        // A hidden list or note gives no lines, whatever items the widget still holds, because the
        // user would see none.
        if (lista->isHidden() || !notaVisible(f))
            return t;
        for (int i = 0; i < lista->count(); ++i)
            t << lista->item(i)->text();
        return t;
    }
    // Double-clicks the line that starts with the text, as a user would.
    void irA(frmDatosAI& f, const QString& inicio) {
        auto* lista = c<QListWidget>(&f, "lstFaltantes");
        for (int i = 0; i < lista->count(); ++i)
            if (lista->item(i)->text().startsWith(inicio)) {
                // Scrolled into view first: the rectangle of a row outside the viewport would send
                // the click to a point where there is no row.
                lista->scrollToItem(lista->item(i));
                const QPoint centro = lista->visualItemRect(lista->item(i)).center();
                // The single click has to come first, as an item view takes a double click as such
                // only on the item it saw pressed before.
                QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, centro);
                QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, centro);
                procesarEventos();
                // Stops at the first match. The double click may have changed the screen, so the
                // loop does not go on over the list.
                return;
            }
        // Reached when no line matched, so a change in the wording fails here and not in a later
        // check.
        ADD_FAILURE() << "no line starts with " << inicio.toStdString();
    }
    bool declaracionesVisible(frmDatosAI& f) { return !c<QGroupBox>(&f, "fmeLiquidacion")->isHidden(); }

    // Members are destroyed in reverse order, so the environment outlives the session that was
    // started on it.
    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
};

// Opens the screen on an agent with nothing stored and checks each thing it must ask for or keep
// out of reach.
TEST_F(DatosAI, UnAgenteVacioPideSusDatosYNoOfreceImprimir) {
    // The operators' page is created here and handed to the form; no test deletes it, and it is
    // reached later through operadores().
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    procesarEventos();
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Datos generales C.U.I.T. ") + Entorno::kCuit);
    // The state numbers tell the tests what the screen is doing: 10 at rest on the agent's tabs, 1
    // while modifying, 3 while adding an operator, 0 at rest on an operator and 4 on an empty
    // register.
    EXPECT_EQ(f.estado(), 10);
    EXPECT_EQ(c<QLabel>(&f, "lblCUIT")->text(),
              QStringLiteral("%1-%2-%3").arg(cuit().left(2), cuit().mid(2, 8), cuit().right(1)));
    // No entry is chosen for the user, so an untouched box cannot be taken for an answer.
    EXPECT_EQ(c<QComboBox>(&f, "cboNaturalezaJuridica")->currentIndex(), -1);
    EXPECT_TRUE(notaVisible(f));
    EXPECT_FALSE(declaracionesVisible(f));
    EXPECT_EQ(c<QLabel>(&f, "lblNotas")->text(),
              QStringLiteral("Debe completar los datos del agente, la actividad principal, domicilio fiscal y del "
                             "mercado, los datos de los integrantes, los datos del firmante y los datos de los "
                             "operadores activos, para poder realizar la liquidación"));
    // Seven lines and no more: the address of a member or the stall of an operator is not asked
    // for while there is no member or operator to lack it.
    EXPECT_EQ(faltantes(f),
              (QStringList{QStringLiteral("Faltan los datos generales del agente"),
                           QStringLiteral("Falta la actividad principal del agente (Datos del Agente › Actividades)"),
                           QStringLiteral("Falta el domicilio fiscal (Datos del Agente › Domicilio Fiscal)"),
                           QStringLiteral("Falta el domicilio del mercado (Datos del Agente › Domicilio del Mercado)"),
                           QStringLiteral("Faltan los integrantes del agente (Datos del Agente › Integrantes)"),
                           QStringLiteral("Faltan los datos del firmante"),
                           QStringLiteral("No hay ningún operador activo en el padrón")}));
    EXPECT_EQ(botonesVisibles(&f), QStringList{QStringLiteral("cmdMant_1")}) << "only Modificar, no Imp";
    auto* arbol = c<QTreeWidget>(&f, "tvwDatos");
    ASSERT_EQ(arbol->topLevelItemCount(), 1);
    EXPECT_EQ(arbol->topLevelItem(0)->text(0), QStringLiteral("Datos del Agente"));
    // The four leaves are the ones the list above names in brackets: activities, two addresses and
    // members.
    EXPECT_EQ(arbol->topLevelItem(0)->childCount(), 4);
    EXPECT_EQ(arbol->topLevelItem(0)->child(3)->text(0), QStringLiteral("Integrantes"));
    mostrarYCapturar(&f, QStringLiteral("datosai_vacio"));
    // No legal nature chosen yet: members are not offered.
    f.abrirNodo(QStringLiteral("frmIntegrantes"));
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("No corresponden Integrantes para esta Naturaleza Jurídica"));
}

// Fills in the agent's data and the signer in a single edit, passing through each refusal in turn,
// and then reads both tables.
TEST_F(DatosAI, DatosFormalesYFirmanteSeGuardanJuntosYApareceElBotonDeDeclaraciones) {
    todoMenosDatosFormales();
    // Taking the signer out again leaves exactly two gaps, both closed by the edit below.
    sql(QStringLiteral("DELETE FROM DatosFirmante"));
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    EXPECT_TRUE(notaVisible(f));
    EXPECT_EQ(faltantes(f), (QStringList{QStringLiteral("Faltan los datos generales del agente"),
                                         QStringLiteral("Faltan los datos del firmante")}));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(f.estado(), 1);
    EXPECT_FALSE(f.SSDatos()->isTabEnabled(2)) << "only the agent's tabs while modifying";
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Sociedad anónima"));
    elegir(c<QComboBox>(&f, "cboTipoDeRegimen"), QStringLiteral("Convenio Multilateral - Régimen General"));
    auto* iibb = c<TextoValidado>(&f, "txtInscripcionIIBB");
    EXPECT_FALSE(iibb->isHidden()) << "a Convenio régimen asks for the number";
    elegir(c<QComboBox>(&f, "cboTipoDeIVA"), QStringLiteral("Responsable Inscripto"));
    escribir(c<QWidget>(&f, "dteAltaImpuesto"), QStringLiteral("01/03/2010"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    // The number has become compulsory because of the chosen régimen, and the message uses the
    // label of the box.
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe completar el dato \"Conv. Multilateral Nº\"."));
    escribir(iibb, convenio(false));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 1) << "a wrong Convenio number keeps the screen editing";
    EXPECT_EQ(mensajes.grabador().registros.back().tipo, Mensajes::Tipo::Error);

    // The signer's checks, in order, each on the signer's tab.
    escribir(iibb, convenio(true));
    // The agent's data are right from here on, so each press gets as far as the first thing the
    // signer lacks: name, capacity, type of document and number. The screen moves to tab 1 to show
    // it.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().registros.back().titulo, QStringLiteral("Atención"));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe Ingresar los datos del Firmante"));
    EXPECT_EQ(f.SSDatos()->currentIndex(), 1);
    escribir(c<QWidget>(&f, "txtNombre"), QStringLiteral("josé peña"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe Ingresar en Caracter de "));
    escribir(c<QWidget>(&f, "txtCaracter"), QStringLiteral("presidente"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe Ingresar el Tipo de Documento "));
    elegir(c<QComboBox>(&f, "cboTipoDoc"), QStringLiteral("CUIT"));
    // Choosing CUIT as the type swaps the plain number box for the one that checks CUITs; the
    // number has to be typed in the visible one.
    EXPECT_FALSE(c<ControlCuit>(&f, "txtDocCUIT")->isHidden());
    EXPECT_TRUE(c<TextoValidado>(&f, "txtNroDoc")->isHidden());
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe Ingresar el Número de Documento "));
    escribir(c<QWidget>(&f, "txtDocCUIT"), kMiembro);
    mostrarYCapturar(&f, QStringLiteral("datosai_firmante"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 10) << mensajes.grabador().ultimo().toStdString();
    EXPECT_TRUE(f.SSDatos()->isTabEnabled(2));

    auto rs = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"), {cuit()});
    ASSERT_EQ(rs->RecordCount(), 1);
    // The tables keep codes and not the texts chosen: Sociedad anónima is stored as 2, and the
    // general Convenio régimen also as 2.
    EXPECT_EQ(rs->Valor(QStringLiteral("Naj_Codigo")).toInt(), 2);
    EXPECT_EQ(rs->Valor(QStringLiteral("Reg_Codigo")).toInt(), 2);
    EXPECT_EQ(rs->Valor(QStringLiteral("InscripcionIIBB")).toString(), convenio(true));
    // Cut to ten characters so that a time of day stored after the date would not matter.
    EXPECT_EQ(rs->Valor(QStringLiteral("AltaImpuesto")).toString().left(10), QStringLiteral("2010-03-01"));
    auto fir = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFirmante WHERE cuit = ?"), {cuit()});
    ASSERT_EQ(fir->RecordCount(), 1);
    // Typed in small letters and stored in capitals, accents and ñ included.
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_ApelliyNombre")).toString(), QStringLiteral("JOSÉ PEÑA"));
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_NroDocume")).toString(), kMiembro);
    EXPECT_FALSE(notaVisible(f));
    EXPECT_TRUE(faltantes(f).isEmpty());
    EXPECT_TRUE(declaracionesVisible(f)) << "everything is there";
    EXPECT_TRUE(c<QAbstractButton>(&f, "cmdDeposito")->isEnabled());
    // The button asks for the list and is off while it is open.
    bool apagado = false;
    // The slot runs inside click(), so apagado keeps the state of the button while the request is
    // being attended. Checking after the click can only show that it was turned on again.
    QObject::connect(&f, &frmDatosAI::declaracionesPedidas, &f,
                     [&] { apagado = !c<QAbstractButton>(&f, "cmdDeposito")->isEnabled(); });
    c<QAbstractButton>(&f, "cmdDeposito")->click();
    EXPECT_TRUE(apagado);
    EXPECT_TRUE(c<QAbstractButton>(&f, "cmdDeposito")->isEnabled());
    mostrarYCapturar(&f, QStringLiteral("datosai_completo"));
}

// Starts from a company with all its tax data stored, so the boxes about to be hidden are full and
// not empty to begin with.
TEST_F(DatosAI, UnOrganismoPublicoOcultaLosCamposImpositivosYLosGuardaVacios) {
    sql(QStringLiteral("INSERT INTO DatosFormales VALUES (?, 2, 2, ?, '2010-03-01', 1)"), {cuit(), convenio(true)});
    sql(QStringLiteral("INSERT INTO DatosFirmante VALUES (?, 'FIRMANTE', 'APODERADO', 1, '20123456786', '')"),
        {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    EXPECT_EQ(c<QComboBox>(&f, "cboTipoDeRegimen")->currentData().toInt(), 2) << "the stored row is shown";
    EXPECT_EQ(c<TextoValidado>(&f, "txtInscripcionIIBB")->text(), convenio(true));
    EXPECT_EQ(c<ControlCuit>(&f, "txtDocCUIT")->CUIT(), kMiembro) << "a CUIT document goes to the CUIT box";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Organismo público nacional"));
    // The label is in the list with the boxes: a hidden box must not leave its caption behind.
    for (const char* n : {"cboTipoDeRegimen", "dteAltaImpuesto", "cboTipoDeIVA", "txtInscripcionIIBB", "lblTipoDeIVA"})
        EXPECT_TRUE(c<QWidget>(&f, n)->isHidden()) << n;
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 10) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    auto rs = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"), {cuit()});
    EXPECT_EQ(rs->Valor(QStringLiteral("Naj_Codigo")).toInt(), 17);
    // The values loaded before the change are still in reach of the save, so the test demands NULL
    // in the four columns and not the old codes.
    for (const char* col : {"Reg_Codigo", "InscripcionIIBB", "AltaImpuesto", "Iva_Codigo"})
        EXPECT_TRUE(rs->Valor(QString::fromUtf8(col)).isNull()) << col;
}

// Turning a company into a natural person must remove its members and their addresses, but only
// after the user agrees.
TEST_F(DatosAI, UnaNaturalezaSinIntegrantesLosQuitaConSusDomicilios) {
    todoMenosDatosFormales();
    // Complete from the start: régimen 1 is stored with no Convenio number and the declarations
    // are offered all the same.
    sql(QStringLiteral("INSERT INTO DatosFormales VALUES (?, 2, 1, NULL, '2010-03-01', 1)"), {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    EXPECT_TRUE(declaracionesVisible(f));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Persona física"));
    // Counted before the save, since both the wording of the question and the checks after a "No"
    // depend on it. Zero would leave nothing to ask about.
    const qint64 miembros = db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1"));
    ASSERT_GT(miembros, 0);
    // Asked first, naming how many go; "No" keeps everything and the edit.
    mensajes.grabador().respuestas = {false};
    // The queued answer is used up by the question this press raises; an answer queued later would
    // come too late.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    ASSERT_FALSE(mensajes.textos().isEmpty());
    EXPECT_TRUE(
        mensajes.textos().back().contains(QStringLiteral("La Naturaleza Jurídica elegida no admite integrantes")))
        << mensajes.textos().back().toStdString();
    // One member is named without a number; three would read "los 3 integrantes".
    EXPECT_TRUE(mensajes.textos().back().contains(miembros == 1 ? QStringLiteral("el integrante")
                                                                : QStringLiteral("los %1 integrantes").arg(miembros)));
    EXPECT_EQ(f.estado(), 1);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), miembros);
    // The same edit is accepted again with "Yes": a refusal leaves the screen ready for a second
    // try, with the chosen nature still in place.
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 10) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 0);
    // An address left behind here would belong to a member who no longer exists.
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom = 3")), 0);
    EXPECT_TRUE(declaracionesVisible(f)) << "members are not needed any more";
    f.abrirNodo(QStringLiteral("frmIntegrantes"));
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("No corresponden Integrantes para esta Naturaleza Jurídica"));
}

// Cancelling must undo the choice on the screen and leave the stored row alone, so both are read.
TEST_F(DatosAI, CancelarMuestraOtraVezLosDatosGuardados) {
    sql(QStringLiteral("INSERT INTO DatosFormales VALUES (?, 2, 1, NULL, '2010-03-01', 1)"), {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Mutual"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 10);
    EXPECT_EQ(c<QComboBox>(&f, "cboNaturalezaJuridica")->currentText(), QStringLiteral("Sociedad anónima"));
    EXPECT_EQ(db().BuscarValor(QStringLiteral("DatosFormales"), QStringLiteral("Naj_Codigo"), QStringLiteral("1=1"), 0)
                  .toInt(),
              2);
}

// Completes the data one row at a time behind the form's back and follows the list from full to
// empty and back to one line.
TEST_F(DatosAI, LaListaDeLoQueFaltaSeVaciaAlCompletarLosDatos) {
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    procesarEventos();
    const int vacio = int(faltantes(f).size());
    ASSERT_GT(vacio, 5);
    auto* lista = c<QListWidget>(&f, "lstFaltantes");
    // Room for five rows plus the frame above and below; with more than five lines, as asserted
    // just before, the list has to scroll instead of growing.
    EXPECT_LE(lista->height(), 5 * lista->sizeHintForRow(0) + 2 * lista->frameWidth()) << "the rest scrolls";
    // A line about a leaf names it as the tree shows it.
    QStringList hojas;
    // Builds each path from the tree itself, such as "Datos del Agente › Integrantes", so renaming
    // a leaf without changing its line in the list shows up here.
    QTreeWidgetItem* raiz = c<QTreeWidget>(&f, "tvwDatos")->topLevelItem(0);
    for (int i = 0; i < raiz->childCount(); ++i)
        hojas << raiz->text(0) + QStringLiteral(" › ") + raiz->child(i)->text(0);
    // Each match adds one, as true counts as 1; four leaves must give four lines.
    int conHoja = 0;
    for (const QString& linea : faltantes(f))
        for (const QString& h : hojas)
            conHoja += linea.endsWith(QLatin1Char('(') + h + QLatin1Char(')'));
    EXPECT_EQ(conHoja, 4) << faltantes(f).join(QLatin1Char('\n')).toStdString();

    // The order matters, since a member or an operator has to exist before the rows that hang from
    // it. The addresses use ?1 twice because the single bound value, the agent's CUIT, goes into
    // two columns.
    const struct {
        const char* dato;
        const char* sql;
    } pasos[] = {
        {"formal data", "INSERT INTO DatosFormales (Cuit, Naj_Codigo) VALUES (?, 2)"},
        {"principal activity", "INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"},
        {"fiscal address", "INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?1, ?1, 1, '')"},
        {"market address", "INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?1, ?1, 2, '')"},
        {"a member", "INSERT INTO Integrantes VALUES (?, '20123456786', 'SOCIO', '12345678', 1, 'M', 1)"},
        {"the member's address",
         "INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, '20123456786', 3, '')"},
        {"the signer", "INSERT INTO DatosFirmante VALUES (?, 'FIRMANTE', 'APODERADO', 1, '20123456786', '')"},
        {"an active operator", "INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                               "VALUES (?, '27123456780', 'OPERADOR', 1, 1)"},
        {"its principal activity", "INSERT INTO PadronOperadores_Naiib VALUES (?, '27123456780', '461011', 1)"},
    };
    QStringList antes = faltantes(f);
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.dato);
        sql(QString::fromUtf8(p.sql), {cuit()});
        // The rows were written by SQL, so the form learns of them only when asked to check again.
        f.verificoDatosCompletos();
        const QStringList ahora = faltantes(f);
        EXPECT_TRUE(notaVisible(f));
        EXPECT_FALSE(declaracionesVisible(f));
        // Asks for a change and not for a shorter list: a new operator takes away the line about
        // having none and brings in what it still lacks itself.
        EXPECT_NE(ahora, antes) << "each piece changes the list";
        antes = ahora;
    }
    // The operator's CUIT is stored without dashes and written with them in the line.
    EXPECT_EQ(antes, QStringList{QStringLiteral("El operador 27-12345678-0 no tiene ubicación del puesto "
                                                "(Datos del Operador › Ubicación del Puesto)")});
    mostrarYCapturar(&f, QStringLiteral("datosai_falta_un_puesto"));
    sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, '27123456780', 1, 'A', '1')"),
        {cuit()});
    EXPECT_TRUE(f.verificoDatosCompletos());
    EXPECT_TRUE(faltantes(f).isEmpty());
    EXPECT_FALSE(notaVisible(f));
    EXPECT_TRUE(declaracionesVisible(f));
    // Checks the way back: a row deleted after completion hides the declarations again.
    sql(QStringLiteral("DELETE FROM DatosFirmante"));
    EXPECT_FALSE(f.verificoDatosCompletos());
    EXPECT_EQ(faltantes(f), QStringList{QStringLiteral("Faltan los datos del firmante")}) << "and back again";
}

// Goes through the lines of the list and checks where each double click lands: a leaf of the tree,
// the signer's tab or a row of the register.
TEST_F(DatosAI, UnaLineaDeLaListaLlevaAlUsuarioDondeSeCompleta) {
    todoMenosDatosFormales();
    sql(QStringLiteral("DELETE FROM Domicilio WHERE n_TipoDom = 2"));
    sql(QStringLiteral("DELETE FROM DatosFirmante"));
    // Two operators; the one lacking its stall is not the first.
    operador(QStringLiteral("30222222229"), Padron::kActivo, false);
    // This operator has its activity, so the stall is the one thing it lacks and a single line
    // speaks of it.
    sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, '30222222229', '461011', 1)"), {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    procesarEventos();
    irA(f, QStringLiteral("Falta el domicilio del mercado"));
    EXPECT_EQ(f.SSDatos()->currentIndex(), 0);
    // Being on the right tab is not enough; the tree must stand on the leaf that holds the missing
    // address.
    EXPECT_EQ(c<ArbolHojas>(&f, "tvwDatos")->claveActual(), QStringLiteral("Act_Domicilio_M"))
        << "the leaf is chosen: Enter opens it";
    irA(f, QStringLiteral("Faltan los datos del firmante"));
    EXPECT_EQ(f.SSDatos()->currentIndex(), 1);
    irA(f, QStringLiteral("El operador 30-22222222-9"));
    EXPECT_EQ(f.SSDatos()->currentIndex(), 2);
    // The current row of the register moved to the operator named in the line, which also fills
    // the boxes below with its data.
    EXPECT_EQ(f.operadores()->lista()->recordset()->Valor(QStringLiteral("Ope_Cuit")).toString(),
              QStringLiteral("30222222229"));
    EXPECT_EQ(c<ControlCuit>(&f, "txtCUIT")->CUIT(), QStringLiteral("30222222229")) << "its data are shown";
    irA(f, QStringLiteral("Faltan los datos generales del agente"));
    EXPECT_EQ(f.SSDatos()->currentIndex(), 0);

    // While modifying, the list takes nowhere: the edit stays where it is.
    f.SSDatos()->setCurrentIndex(1);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    irA(f, QStringLiteral("Falta el domicilio del mercado"));
    EXPECT_EQ(f.SSDatos()->currentIndex(), 1);
    EXPECT_EQ(f.estado(), 1);
    // The refusal to move is silent, and so were the moves before it.
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
}

// Measures the screen at two sizes and demands that the added room goes to the tabs, the grid and
// the fields.
TEST_F(DatosAI, LaPantallaDaSuLugarALasSolapasLaGrillaYLosCampos) {
    todoMenosDatosFormales();
    // The index is padded to nine digits after the prefix, so 1 gives 20000000001. Operators 3, 6,
    // 9 and 12 are left without activity and stall.
    for (int i = 1; i <= 12; ++i)
        operador(QStringLiteral("20%1").arg(i, 9, 10, QLatin1Char('0')), Padron::kActivo, i % 3 != 0);
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    // What is compared between the two sizes: the tab area, one field of the agent, one of the
    // operator and the height of the grid.
    struct Medidas {
        QSize pestanias;
        int naturaleza = 0;
        int razonSocial = 0;
        int grilla = 0;
    };
    // Sizes the form, visits both tabs and returns the measures. Each one is read after its tab
    // was shown and captured, because the layout of a page out of view may not be up to date.
    auto medir = [&](int ancho, int alto) {
        f.SSDatos()->setCurrentIndex(0);
        f.resize(ancho, alto);
        mostrarYCapturar(&f, QStringLiteral("datosai_%1x%2_agente").arg(ancho).arg(alto));
        // A widget with a larger minimum would hold the form above the size asked for, and the
        // measures below would then mislead.
        EXPECT_EQ(f.size(), QSize(ancho, alto)) << "nothing keeps the screen from fitting or growing";
        Medidas m;
        m.pestanias = f.SSDatos()->size();
        m.naturaleza = c<QComboBox>(&f, "cboNaturalezaJuridica")->width();
        f.SSDatos()->setCurrentIndex(2);
        mostrarYCapturar(&f, QStringLiteral("datosai_%1x%2_operadores").arg(ancho).arg(alto));
        m.razonSocial = c<QWidget>(&f, "txtRazonSocial")->width();
        GrillaDatos* g = f.operadores()->lista()->grdDatos();
        m.grilla = g->height();
        int columnas = 0;
        for (int i = 0; i < g->model()->columnCount(); ++i)
            columnas += g->columnWidth(i);
        // The widths must add up to the viewport exactly: less would leave a gap at the right and
        // more would bring a scroll bar.
        EXPECT_EQ(columnas, g->viewport()->width()) << "the last column fills the grid at " << ancho;
        // Filling the grid may widen a column but not squeeze it below its declared width, which
        // is given in twips and converted here.
        for (int i = 0; i < int(g->columnas().size()); ++i)
            EXPECT_GE(g->columnWidth(i), twipsAPixeles(g->columnas()[i].anchoTwips)) << "column " << i;
        return m;
    };
    const Medidas chica = medir(900, 620);
    const Medidas grande = medir(1360, 760);
    // The window grows by 1360 - 900 = 460 and by 760 - 620 = 140, so the tabs must take all of
    // the difference.
    EXPECT_GE(grande.pestanias.width() - chica.pestanias.width(), 460);
    EXPECT_GE(grande.pestanias.height() - chica.pestanias.height(), 140);
    EXPECT_GT(grande.naturaleza, chica.naturaleza);
    EXPECT_GE(grande.grilla - chica.grilla, 140) << "the grid takes the height";

    // Maximized in the main window's area, it takes the whole area.
    QMdiArea area;
    area.resize(1360, 760);
    auto* datos = new frmDatosAI(sesion, new frmPadronOperadores(sesion));
    // The area takes charge of the sub-window and the form in it, so neither is deleted here.
    QMdiSubWindow* sub = area.addSubWindow(datos, Qt::SubWindow | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    area.show();
    sub->showMaximized();
    procesarEventos();
    // The margins of 20 and 40 leave room for the frame and the title bar of the sub-window.
    EXPECT_GE(datos->width(), area.viewport()->width() - 20);
    EXPECT_GE(datos->height(), area.viewport()->height() - 40);
    capturar(&area, QStringLiteral("datosai_maximizada"));
}

// Same fixture, with the step to the third tab, where the register of operators is.
class Operadores : public DatosAI {
protected:
    void irAOperadores(frmDatosAI& f) {
        f.SSDatos()->setCurrentIndex(2);
        procesarEventos();
    }
};

// Walks through adding an operator, the refusals on the way, a duplicate, and a change of CUIT
// with rows that depend on it.
TEST_F(Operadores, AgregarModificarYControlarElPadron) {
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 640);
    f.show();
    irAOperadores(f);
    EXPECT_EQ(f.estado(), 4);
    EXPECT_EQ(botonesVisibles(&f), (QStringList{QStringLiteral("cmdMant_2"), QStringLiteral("cmdMant_6")}))
        << "Agregar and Importar on an empty register";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    EXPECT_EQ(f.estado(), 3);
    EXPECT_FALSE(f.SSDatos()->isTabEnabled(0));
    // The agent's own CUIT is a valid number, so the box accepts it and the refusal has to come
    // from the save.
    escribir(&f, QStringLiteral("txtCUIT"), cuit());
    escribir(&f, QStringLiteral("txtRazonSocial"), QStringLiteral("frutas ñandú"));
    elegir(c<QComboBox>(&f, "cboTipoDeEstado"), QStringLiteral("Activo"));
    elegir(c<QComboBox>(&f, "cboTipoFiguraComercial"), QStringLiteral("Consignatario"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("El C.U.I.T. del Operador no puede ser el mismo que el del Agente."));
    EXPECT_EQ(f.estado(), 3);
    // The CUIT is now right, which leaves the Convenio number as the sole reason for the next
    // refusal.
    escribir(&f, QStringLiteral("txtCUIT"), kOperador);
    escribir(&f, QStringLiteral("txtOpe_Nro_ConvMult"), convenio(false));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 3) << "a wrong Convenio number is refused";
    // Empty is accepted where a wrong number is not: the operator may go without one.
    escribir(&f, QStringLiteral("txtOpe_Nro_ConvMult"), QString());
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 0) << mensajes.grabador().ultimo().toStdString();
    EXPECT_TRUE(f.SSDatos()->isTabEnabled(0));
    auto* rs = f.operadores()->lista()->recordset();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Valor(QStringLiteral("Ope_RazonSocial")).toString(), QStringLiteral("FRUTAS ÑANDÚ"));
    EXPECT_EQ(rs->Valor(QStringLiteral("Est_Descripcion")).toString(), QStringLiteral("Activo"))
        << "grid shows the state";
    EXPECT_FALSE(c<QTreeWidget>(&f, "tvwDatosO")->isHidden());
    // The operator was saved, but the agent still lacks its own data and the new operator its
    // activity and stall.
    EXPECT_TRUE(notaVisible(f));
    mostrarYCapturar(&f, QStringLiteral("datosai_operadores"));

    // A second operator with the same CUIT.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    escribir(&f, QStringLiteral("txtCUIT"), kOperador);
    escribir(&f, QStringLiteral("txtRazonSocial"), QStringLiteral("OTRO"));
    elegir(c<QComboBox>(&f, "cboTipoDeEstado"), QStringLiteral("Activo"));
    elegir(c<QComboBox>(&f, "cboTipoFiguraComercial"), QStringLiteral("Consignatario"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe un Operador con esa C.U.I.T."));
    // The refusal keeps the screen adding, so the user has to cancel to get back to the list.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 0);

    // Changing the CUIT of an operator in no declaration moves its activity and stall.
    sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)"), {cuit(), kOperador});
    // Both tables point to the operator by CUIT and not by a fixed key, so a change that missed
    // one of them would leave its rows behind.
    sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')"),
        {cuit(), kOperador});
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    escribir(&f, QStringLiteral("txtCUIT"), kMiembro);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 0) << mensajes.grabador().ultimo().toStdString();
    EXPECT_EQ(
        db().ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("Ope_Cuit = ?"), {kMiembro}), 1);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_UbicacionDelPuesto"),
                                   QStringLiteral("Ope_Cuit = ?"), {kMiembro}),
              1);
}

// The operator being added shows its tree empty: the checks of the row left behind are not its own.
TEST_F(Operadores, ElArbolDeUnOperadorNuevoNoMuestraMarcasDelAnterior) {
    // A complete operator gives the tree two full marks, which is what could be left on show when
    // adding starts.
    operador(kOperador, Padron::kActivo, true);
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 640);
    f.show();
    irAOperadores(f);
    auto* arbol = c<ArbolHojas>(&f, "tvwDatosO");
    // Collects the keys of the leaves drawn as full. The mark can be read only from the picture,
    // so the 16-pixel image of each node is compared with the one named "lleno"; nodes without a
    // parent are headings and are skipped.
    const auto llenas = [&] {
        QStringList claves;
        for (QTreeWidgetItemIterator it(arbol); *it; ++it)
            if ((*it)->parent() &&
                (*it)->icon(0).pixmap(16).toImage() == ArbolHojas::imagen(QStringLiteral("lleno")).pixmap(16).toImage())
                claves << (*it)->data(0, Qt::UserRole).toString();
        return claves;
    };
    ASSERT_EQ(llenas().size(), 2) << "the operator on show has an activity and a stall";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    EXPECT_TRUE(llenas().isEmpty()) << llenas().join(QLatin1Char(' ')).toStdString();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(llenas().size(), 2) << "back on the operator, its own checks";
}

// Two different locks are told apart: a declaration not yet generated blocks the whole register,
// while having been declared protects the operator's CUIT and its row.
TEST_F(Operadores, LosOperadoresBloqueadosNoCambianYLosDeclaradosSeDanDeBaja) {
    operador(kOperador, Padron::kActivo, true);
    // Dj_Generada starts as 'No', which is what stops changes until it is updated further down.
    sql(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 1, 0, 2024, 1, 'No')"),
        {cuit()});
    sql(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                       "Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2024, 1, ?, 'OPERADOR', 1, 1)"),
        {cuit(), kOperador});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    irAOperadores(f);
    EXPECT_EQ(c<TextoValidado>(&f, "txtRazonSocial")->text(), QStringLiteral("OPERADOR ÑANDÚ \"EL ÚNICO\""))
        << "quotes and accents shown intact";
    const QString bloqueo = QStringLiteral(
        "No puede modificar los datos de los operadores mientras existan declaraciones juradas sin generar.");
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(mensajes.grabador().ultimo(), bloqueo);
    EXPECT_EQ(f.estado(), 0);
    // Refused before any question is asked: the last message is the lock and not the request to
    // confirm.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().ultimo(), bloqueo);

    // Lifts the first lock. The operator is still part of a declaration, so the second one stays.
    sql(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(f.estado(), 1);
    escribir(&f, QStringLiteral("txtCUIT"), kMiembro);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(
        mensajes.grabador().ultimo(),
        QStringLiteral("No puede modificar el C.U.I.T. del Operador porque fué incluido en declaraciones juradas."));
    // The edit goes on with the old number back in the box, and has to be cancelled before
    // deleting.
    EXPECT_EQ(c<ControlCuit>(&f, "txtCUIT")->CUIT(), kOperador) << "the stored CUIT comes back";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));

    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().registros.back().texto, QStringLiteral("Está seguro de eliminar el Operador?"));
    // The row must still exist, since the declaration refers to this operator; deleting only
    // changes its state to kRetirado. An operator that was never declared is really removed, as
    // the next test shows.
    EXPECT_EQ(
        db().BuscarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Est_Codigo"), QStringLiteral("1=1"), 0)
            .toInt(),
        Padron::kRetirado);
    EXPECT_EQ(f.operadores()->lista()->recordset()->Valor(QStringLiteral("Est_Descripcion")).toString(),
              QStringLiteral("Baja"));
}

TEST_F(Operadores, QuitarElUltimoOperadorDejaLaSolapaVaciaEImportarConsultaDeNuevo) {
    operador(kOperador, Padron::kActivo, true);
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    irAOperadores(f);
    EXPECT_EQ(f.estado(), 0);
    // No declaration names this operator, so "Yes" deletes its row and also its activity.
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    // The same state as a register that was empty from the start, with the tree hidden and the
    // boxes cleared.
    EXPECT_EQ(f.estado(), 4);
    EXPECT_TRUE(c<QTreeWidget>(&f, "tvwDatosO")->isHidden());
    EXPECT_EQ(c<ControlCuit>(&f, "txtCUIT")->CUIT(), QString());
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("1=1")), 0);
    // The import screen opens modally; closing it brings the tab back as it was.
    AlAbrirse<frmImportacionS> asistente([](frmImportacionS* w) { w->close(); });
    // This press returns once the import screen has closed, so the helper that closes it is set up
    // beforehand; otherwise the test would wait for a user.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("IMPORTAR")));
    EXPECT_EQ(asistente.abierta, 1);
    EXPECT_EQ(f.estado(), 4);
}

TEST_F(Operadores, CincoMilOperadoresAbrenYSeRecorren) {
    // One transaction around the inserts spares a commit for each of the 5000 rows.
    sql(QStringLiteral("BEGIN"));
    // Numbers padded with zeros keep the order of the CUITs equal to the order of insertion.
    for (int i = 0; i < 5000; ++i)
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, ?, ?, 1, 1)"),
            {cuit(), QStringLiteral("20%1").arg(i, 9, 10, QLatin1Char('0')), QStringLiteral("OPERADOR %1").arg(i)});
    sql(QStringLiteral("COMMIT"));
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    irAOperadores(f);
    EXPECT_EQ(f.operadores()->lista()->recordset()->RecordCount(), 5000);
    // Rows count from zero, like the names, so row 4321 must show OPERADOR 4321. The selection has
    // to load the boxes even this far down.
    f.operadores()->lista()->grdDatos()->selectRow(4321);
    procesarEventos();
    EXPECT_EQ(c<TextoValidado>(&f, "txtRazonSocial")->text(), QStringLiteral("OPERADOR 4321"));
}

// The register's activities and stalls come from a file through the operator's tree: the leaf's
// list offers Importar, which opens the import of its record type and shows what came in.
struct HojaImportable {
    // Names the case in the results and also in the files of its captures.
    const char* prueba;
    const char* hoja;
    // Must match what the import screen reports, so a leaf wired to another type of record is
    // caught before anything is loaded.
    int tipoRegistro;
    int temaAyuda;
    QStringList lineas; // fixed width
};

// The base already is a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second test base.
class ImportarDesdeElArbol : public Operadores, public ::testing::WithParamInterface<HojaImportable> {};

// Opens a leaf of the operator's tree, imports a file from its list and checks that the list shows
// the new rows without being reopened.
TEST_P(ImportarDesdeElArbol, LaListaDeLaHojaImportaSuTipoDeRegistro) {
    const HojaImportable& h = GetParam();
    // Complete, so each leaf already has one row of its own: the 1 in the final count.
    operador(kOperador, Padron::kActivo, true);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("archivo.txt"));
    {
        // The inner block closes the file, and so writes it out, before the import reads it.
        QFile archivo(ruta);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write(h.lineas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    }
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 640);
    f.show();
    irAOperadores(f);
    // Presses a button as far as a user could: hidden or disabled ones give false, and the caller
    // decides whether that is a failure.
    const auto pulsar = [](QWidget* w, const char* nombre) {
        auto* b = w->findChild<QAbstractButton*>(QString::fromUtf8(nombre));
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        b->click();
        procesarEventos();
        return true;
    };
    // Starts at -1 so that a list that never opened is not mistaken for one with no rows.
    int filas = -1;
    int asistentes = 0;
    // Two windows open one inside the other. The helper for the import is created within the one
    // for the list, before the press that opens it, because that press does not return until the
    // import closes.
    AlAbrirse<DialogoMantenimiento> lista([&](DialogoMantenimiento* l) {
        AlAbrirse<frmImportacionS> asistente([&](frmImportacionS* w) {
            EXPECT_EQ(w->idTipoReg(), h.tipoRegistro);
            EXPECT_EQ(w->property("HelpContextID").toInt(), h.temaAyuda);
            EXPECT_EQ(c<QTableWidget>(w, "grdDatos")->rowCount(), 3);
            capturar(w, QStringLiteral("importacion_%1").arg(QLatin1String(h.prueba)));
            // Queues the path that the import will ask for, in place of a file chosen by a user.
            mensajes.grabador().archivos << ruta;
            ASSERT_TRUE(pulsar(w, "cmdImportar"));
            ASSERT_TRUE(pulsar(w, "cmdResulAcep")) << w->informe().toStdString();
            ASSERT_TRUE(pulsar(w, "cmdAceptarR")) << w->informe().toStdString();
            // Leaves the import with at most three presses and stops as soon as it is gone; the
            // result of each press is ignored.
            for (int i = 0; i < 3 && w->isVisible(); ++i)
                pulsar(w, "cmdSalir");
        });
        capturar(l, QStringLiteral("lista_con_importar_%1").arg(QLatin1String(h.prueba)));
        ASSERT_TRUE(pulsarAccion(l, QStringLiteral("IMPORTAR")));
        asistentes = asistente.abierta;
        // Read while the list is still open and after the import, so it counts what the user sees
        // on coming back.
        filas = l->grdDatos()->model()->rowCount();
        // Closes the list, which lets the call that opened the leaf return.
        pulsarAccion(l, QStringLiteral("S"));
    });
    static_cast<frmPadronOperadores*>(f.operadores())->abrirNodo(QString::fromUtf8(h.hoja));
    EXPECT_EQ(lista.abierta, 1);
    EXPECT_EQ(asistentes, 1);
    // The row the operator already had plus the two of the file: 1 + 2 = 3.
    EXPECT_EQ(filas, 1 + h.lineas.size()) << "the list shows the rows loaded";
}

// Each line starts with the 11 digits of the operator already registered. An activity adds seven
// characters, 18 in all; a stall adds a name padded to 50 and one digit, 62 in all. The contents
// differ from the stored activity 461011 and stall A, so no row of the file repeats an existing
// one.
INSTANTIATE_TEST_SUITE_P(
    Hojas, ImportarDesdeElArbol,
    ::testing::Values(HojaImportable{"activities",
                                     "frmActividades",
                                     2,
                                     43,
                                     {kOperador + QStringLiteral("4610122"), kOperador + QStringLiteral("4610132")}},
                      HojaImportable{"stalls",
                                     "frmPadronOperadoresUbicacionPuesto",
                                     3,
                                     44,
                                     {kOperador + QStringLiteral("B").leftJustified(50) + QStringLiteral("2"),
                                      kOperador + QStringLiteral("C").leftJustified(50) + QStringLiteral("3")}}),
    NombrePorDescripcion());

} // namespace
