/*
 * Drives the forms for activities, addresses, members and stalls as a user would, and checks both
 * what they show and what they store. Each test shows a form, types or picks values, presses an
 * action by its letter, and then reads the form's state, the last recorded message and the tables.
 * Across these tests estado() is 4 for a grid without rows, 0 when rows are being browsed, 3 while
 * a record is being edited and 2 for an address at rest. Rows inserted directly by a test come
 * before the form that must read them is created.
 */
#include "agent/Act_Domicilio.h"
#include "agent/frmActividades.h"
#include "agent/frmIntegrantes.h"
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "db/Recordset.h"
#include "forms/ControlCuit.h"
#include "forms/GrillaDatos.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

const QString kMiembro = QStringLiteral("20123456786");
const QString kOperador = QStringLiteral("27123456780");

class Pantalla : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    // The session is closed here, while entorno still exists.
    void TearDown() override { sesion.cerrarTodo(); }
    ConexionBD& db() { return sesion.declaraciones; }
    const QString& cuit() { return Entorno::kCuitDigitos; }
    void sql(const QString& t, const QVariantList& p = {}) { db().EjecutarSQL(t, p); }
    // The default condition holds for each row, so a call with just the table name counts the
    // whole table.
    qint64 filas(const char* tabla, const QString& cond = QStringLiteral("1=1"), const QVariantList& p = {}) {
        return db().ContarRegistros(QString::fromUtf8(tabla), cond, p);
    }
    Entorno entorno;
    Sesion sesion;
    // Keeps the messages the forms give, and holds the answers to the questions they ask.
    MensajesDePrueba mensajes;
};

// Picks an entry by its visible text and runs the pending events, so that boxes depending on the
// choice are up to date on return. The ASSERT leaves only this function: if the text is missing,
// the test is marked as failed but the caller goes on.
void elegir(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    procesarEventos();
}

// ---- Activities

TEST_F(Pantalla, ActividadesAgreganRechazanYLimitanLasSecundarias) {
    frmActividades f(sesion, cuit(), QStringLiteral("30-71234567-1 AGENTE"), QStringLiteral("DatosFormales_Naiib_Sec"));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Actividades de 30-71234567-1 AGENTE"));
    EXPECT_EQ(f.estado(), 4);
    // With no rows yet there is nothing to modify or delete, so only button 0, which adds, and
    // button 4 are in sight.
    EXPECT_EQ(botonesVisibles(&f), (QStringList{QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_4")}));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    f.cboNaiibSec_Codigo()->setCurrentIndex(0);
    EXPECT_EQ(f.cboNaiibSec_Descripcion()->currentIndex(), 0) << "the description follows the code";
    f.cboNaiibSec_Descripcion()->setCurrentIndex(2);
    EXPECT_EQ(f.cboNaiibSec_Codigo()->currentIndex(), 2) << "and the other way round";
    elegir(f.cboTipoActividad(), QStringLiteral("Principal"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 0) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.recordset()->Valor(QStringLiteral("Act_Descripcion")).toString(), QStringLiteral("Principal"))
        << "the grid shows the descriptions of a new row";
    const QString codigo = f.recordset()->Valor(QStringLiteral("codNaiib")).toString();
    EXPECT_EQ(codigo.size(), 6);

    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    // Index 2 is the code already stored as the principal activity. Giving it another type does
    // not make it a different activity, so it counts as a duplicate.
    f.cboNaiibSec_Codigo()->setCurrentIndex(2);
    elegir(f.cboTipoActividad(), QStringLiteral("Secundaria"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe esa actividad"));
    EXPECT_EQ(f.focusWidget(), f.cboNaiibSec_Codigo());
    // An unused code gets past the duplicate check, so the refusal now comes from asking for a
    // second principal. The form stays in state 3, with the entry still open.
    f.cboNaiibSec_Codigo()->setCurrentIndex(3);
    elegir(f.cboTipoActividad(), QStringLiteral("Principal"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe la actividad principal"));
    EXPECT_EQ(f.estado(), 3);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 0);

    // Ten secondaries: Agregar stays in sight but cannot be pressed.
    auto naiib = db().AbrirRecordset(
        QStringLiteral("SELECT codNaiib FROM Naiib WHERE codNaiib <> ? ORDER BY codNaiib LIMIT 10"), {codigo});
    // Written straight to the table with type 2 and codes other than the principal's, these ten
    // bring the total to eleven rows; the form g opened below reads them.
    for (int i = 0; i < naiib->RecordCount(); ++i)
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, ?, 2)"), {cuit(), naiib->ValorEn(i, 0)});
    frmActividades g(sesion, cuit(), QStringLiteral("AGENTE"), QStringLiteral("DatosFormales_Naiib_Sec"));
    g.show();
    EXPECT_TRUE(g.cmdMant(0)->isVisible());
    EXPECT_FALSE(g.cmdMant(0)->isEnabled());
    mostrarYCapturar(&g, QStringLiteral("actividades"));
    // The principal row turned secondary would be the eleventh.
    g.recordset()->MoveFirst();
    // Where the principal lands depends on the order of the grid, so it is looked up by Act_Codigo
    // 1 and selected, since M works on the current row.
    for (int i = 0; i < g.recordset()->RecordCount(); ++i)
        if (g.recordset()->ValorEn(i, g.recordset()->IndiceCampo(QStringLiteral("Act_Codigo"))).toInt() == 1)
            g.grdDatos()->selectRow(i);
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("M")));
    elegir(g.cboTipoActividad(), QStringLiteral("Secundaria"));
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existen diez actividades secundarias"));

    // Deleting asks first.
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("C")));
    // The answer has to be in the list before E is pressed, because the form asks its question
    // while handling the action.
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&g, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().registros.back().texto, QStringLiteral("Está seguro de eliminar la Actividad?"));
    // Ten secondaries and one principal made eleven rows, and one deletion leaves ten.
    EXPECT_EQ(filas("DatosFormales_Naiib_Sec"), 10);
}

TEST_F(Pantalla, LasActividadesDeUnOperadorDeclaradoSoloSeMiran) {
    const ClaveDDJJ dj{cuit(), TipoDDJJ::Original, 0, 2024, 1};
    // The values after the agent's CUIT repeat the key in dj, so the row belongs to the
    // declaration the form is opened for.
    sql(QStringLiteral("INSERT INTO DatosOperadores_Naiib_Sec VALUES (?, 1, 0, 2024, 1, ?, '461011', 1)"),
        {cuit(), kOperador});
    // Passing a declaration is what takes the editing away: the row is shown but button 4 alone
    // remains, whereas the form opened without one also offered button 0.
    frmActividades f(sesion, kOperador, QStringLiteral("OPERADOR"), QStringLiteral("DatosOperadores_Naiib_Sec"), dj);
    f.show();
    EXPECT_EQ(f.recordset()->RecordCount(), 1);
    EXPECT_EQ(botonesVisibles(&f), QStringList{QStringLiteral("cmdMant_4")});
}

// ---- Addresses

TEST_F(Pantalla, ElDomicilioDelMercadoOfreceLaProvinciaPropiaYControlaLaParcela) {
    // The second argument is the address type, stored in n_TipoDom: 2 is the market's here, and 3
    // is a member's in the next test.
    Act_Domicilio f(sesion, 2, cuit());
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Actualización de Domicilio del Mercado"));
    EXPECT_EQ(f.estado(), 2);
    EXPECT_EQ(botonesVisibles(&f), (QStringList{QStringLiteral("cmdMant_2"), QStringLiteral("cmdMant_3")}));
    auto* prov = control<QComboBox>(&f, QStringLiteral("Cbo_Provincia"));
    // The market is offered a single province, so index 0 below can only be the home one.
    ASSERT_EQ(prov->count(), 1);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(f.estado(), 3);
    prov->setCurrentIndex(0);
    procesarEventos();
    auto* pdo = control<QLineEdit>(&f, QStringLiteral("Vtb_Partido"));
    EXPECT_FALSE(pdo->isHidden()) << "the home province asks for the parcel";
    auto* cp = control<QComboBox>(&f, QStringLiteral("Cbo_CPostal"));
    ASSERT_GT(cp->count(), 0);
    // Typing completes the postal code; a leading zero cannot be typed.
    escribir(cp->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(cp->lineEdit()->text(), QString());
    const QString primero = cp->itemText(0);
    // One typed digit brings in the first code that starts with it and leaves the rest selected,
    // so that further typing replaces it. With a code such as 1900, the 1 stays and 900 is
    // selected.
    escribir(cp->lineEdit(), primero.left(1));
    EXPECT_EQ(cp->currentIndex(), 0);
    EXPECT_EQ(cp->lineEdit()->text(), primero);
    EXPECT_EQ(cp->lineEdit()->selectedText(), primero.mid(1));
    auto* partido = control<QComboBox>(&f, QStringLiteral("Cbo_Partido"));
    auto* localidad = control<QComboBox>(&f, QStringLiteral("Cbo_Localidad"));
    EXPECT_GE(partido->currentIndex(), 0) << "the first partido is chosen";
    EXPECT_GE(localidad->currentIndex(), 0) << "and its first localidad";
    // The number of the chosen partido is shown with zeros in front up to three digits, so 7 would
    // read 007.
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("VTB_NroCRentas"))->text(),
              QStringLiteral("%1").arg(partido->currentData().toInt(), 3, 10, QLatin1Char('0')));

    // The form is saved several times with a little more filled in each time, and it reports one
    // problem per attempt: first the missing street or route, then the missing partido number,
    // then the wrong check digit.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe Ingresar la Calle o la Ruta y el Kilómetro!"));
    escribir(&f, QStringLiteral("VTB_Calle"), QStringLiteral("av. del mercado"));
    escribir(&f, QStringLiteral("VTB_NroCasa"), QStringLiteral("1500"));
    EXPECT_FALSE(control<QCheckBox>(&f, QStringLiteral("Chk_SNro"))->isEnabled()) << "a number leaves no room for S/N";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe Ingresar el número del Partido!"));
    escribir(pdo, QStringLiteral("123"));
    escribir(&f, QStringLiteral("Vtb_Partida"), QStringLiteral("456789"));
    // For 123-456789 the right digit is 2. With 3 the save is refused and the form stays in state
    // 3.
    escribir(&f, QStringLiteral("Vtb_Digito"), QStringLiteral("3"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Este Partido-Partida-Dígito no es válido"));
    EXPECT_EQ(f.estado(), 3);
    // Correcting this one digit is enough to save, which shows that the refused attempts kept
    // everything else that was typed.
    escribir(&f, QStringLiteral("Vtb_Digito"), QStringLiteral("2"));
    mostrarYCapturar(&f, QStringLiteral("domicilio_mercado"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 2) << mensajes.grabador().ultimo().toStdString();
    auto rs = db().AbrirRecordset(QStringLiteral("SELECT * FROM Domicilio WHERE n_TipoDom = 2"));
    ASSERT_EQ(rs->RecordCount(), 1);
    // The street was typed in lower case and is stored in capitals.
    EXPECT_EQ(rs->Valor(QStringLiteral("t_Calle")).toString(), QStringLiteral("AV. DEL MERCADO"));
    EXPECT_EQ(rs->Valor(QStringLiteral("n_Numero")).toInt(), 1500);
    EXPECT_EQ(rs->Valor(QStringLiteral("n_NroPdo")).toString(), QStringLiteral("123"));
    EXPECT_EQ(rs->Valor(QStringLiteral("n_DigitoV")).toInt(), 2);
    EXPECT_EQ(rs->Valor(QStringLiteral("n_CPostal")).toString(), primero);

    // Opened again, the stored address comes back through the cascades.
    Act_Domicilio g(sesion, 2, cuit());
    g.show();
    // Partido and localidad were not picked by hand: the ones the postal code brought were stored.
    // They are compared with those of the first form, which is still open.
    EXPECT_EQ(control<QComboBox>(&g, QStringLiteral("Cbo_CPostal"))->currentText(), primero);
    EXPECT_EQ(control<QComboBox>(&g, QStringLiteral("Cbo_Partido"))->currentText(), partido->currentText());
    EXPECT_EQ(control<QComboBox>(&g, QStringLiteral("Cbo_Localidad"))->currentText(), localidad->currentText());
    EXPECT_EQ(control<QLineEdit>(&g, QStringLiteral("Vtb_Partida"))->text(), QStringLiteral("456789"));
}

TEST_F(Pantalla, UnIntegranteNoPuedeTomarLaParcelaDelAgente) {
    // Stores parcel 123-456789-2 as the agent's own, under type 1. Its check digit is right, as
    // the previous test shows, so the refusal below can only mean that the parcel is taken.
    sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif, n_NroPdo, n_NroPda, n_DigitoV) "
                       "VALUES (?, ?, 1, '', '123', '456789', 2)"),
        {cuit(), cuit()});
    Act_Domicilio f(sesion, 3, kMiembro);
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Actualización de Domicilio de Integrante"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    // A member may live elsewhere, so the home province has to be picked by name from a longer
    // list than the market's.
    elegir(control<QComboBox>(&f, QStringLiteral("Cbo_Provincia")), QStringLiteral("Valdeluna"));
    control<QComboBox>(&f, QStringLiteral("Cbo_CPostal"))->setCurrentIndex(0);
    escribir(&f, QStringLiteral("VTB_Calle"), QStringLiteral("las heras"));
    escribir(&f, QStringLiteral("VTB_NroCasa"), QStringLiteral("10"));
    escribir(&f, QStringLiteral("Vtb_Partido"), QStringLiteral("123"));
    escribir(&f, QStringLiteral("Vtb_Partida"), QStringLiteral("456789"));
    escribir(&f, QStringLiteral("Vtb_Digito"), QStringLiteral("2"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("Este Partido-Partida-Dígito ya fué ingresado en otro Domicilio!"));
    // The focus goes to the first of the three parcel boxes, although the clash is in the parcel
    // as a whole.
    EXPECT_EQ(f.focusWidget(), control<QWidget>(&f, QStringLiteral("Vtb_Partido")));
    // Another province: the parcel is not asked for and the boxes empty.
    elegir(control<QComboBox>(&f, QStringLiteral("Cbo_Provincia")), QStringLiteral("Verdellano"));
    EXPECT_TRUE(control<QLineEdit>(&f, QStringLiteral("Vtb_Partido"))->isHidden());
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("Vtb_Partido"))->text(), QString());
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 2);
    // Neither the refused save nor the cancelled edit left a row for the member.
    EXPECT_EQ(filas("Domicilio", QStringLiteral("n_TipoDom = 3")), 0);
}

// ---- Members

TEST_F(Pantalla, IntegrantesCupoLimiteYBajaDelDomicilio) {
    frmIntegrantes f(sesion);
    f.show();
    EXPECT_EQ(f.estado(), 4);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    // The apostrophe would end a quoted SQL string if the name were pasted into the statement, and
    // the accented letter must survive the change to capitals.
    escribir(&f, QStringLiteral("txtInt_Nombre"), QStringLiteral("maría o'brien"));
    escribir(&f, QStringLiteral("txtInt_DNI"), QStringLiteral("12345678"));
    // The other boxes hold acceptable values, so the refusal can only come from using the agent's
    // CUIT, and replacing that box alone is enough to save.
    escribir(&f, QStringLiteral("txtInt_CUIT"), cuit());
    elegir(control<QComboBox>(&f, QStringLiteral("cboSexo")), QStringLiteral("Femenino"));
    elegir(control<QComboBox>(&f, QStringLiteral("cboTipoDeEstadoCivil")), QStringLiteral("Casado/a"));
    elegir(control<QComboBox>(&f, QStringLiteral("cboTipoDeCargo")), QStringLiteral("Presidente"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("El C.U.I.T. del Integrante no puede ser el mismo que el del Agente."));
    escribir(&f, QStringLiteral("txtInt_CUIT"), kMiembro);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 0) << mensajes.grabador().ultimo().toStdString();
    EXPECT_EQ(f.recordset()->Valor(QStringLiteral("Int_Nombre")).toString(), QStringLiteral("MARÍA O'BRIEN"));
    // Int_Sexo keeps the one-letter code, while the recordset also carries the description that
    // belongs to it.
    EXPECT_EQ(f.recordset()->Valor(QStringLiteral("Sexo_Descripcion")).toString(), QStringLiteral("Femenino"));
    EXPECT_EQ(f.recordset()->Valor(QStringLiteral("Int_Sexo")).toString(), QStringLiteral("F"));

    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    // Name, DNI and CUIT all differ from the first member's, so the position is the only clash:
    // there can be just one Presidente.
    escribir(&f, QStringLiteral("txtInt_Nombre"), QStringLiteral("otro"));
    escribir(&f, QStringLiteral("txtInt_DNI"), QStringLiteral("22222222"));
    escribir(&f, QStringLiteral("txtInt_CUIT"), kOperador);
    elegir(control<QComboBox>(&f, QStringLiteral("cboSexo")), QStringLiteral("Masculino"));
    elegir(control<QComboBox>(&f, QStringLiteral("cboTipoDeEstadoCivil")), QStringLiteral("Casado/a"));
    elegir(control<QComboBox>(&f, QStringLiteral("cboTipoDeCargo")), QStringLiteral("Presidente"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("El cargo de Presidente ya fué utilizado."));
    // Cancelling drops the second member, which leaves the first as the only row for E to act on
    // below.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    mostrarYCapturar(&f, QStringLiteral("integrantes"));

    // The member's address goes with it.
    sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, 3, '')"),
        {cuit(), kMiembro});
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().registros.back().texto, QStringLiteral("Está seguro de eliminar el integrante?"));
    // The only member is gone, so the form returns to the state of an empty grid.
    EXPECT_EQ(f.estado(), 4);
    EXPECT_EQ(filas("Domicilio"), 0);

    // Ten members: Agregar is shown but cannot be pressed.
    for (int i = 0; i < 10; ++i)
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'SOCIO', ?, 9, 'M', 1)"),
            {cuit(), QStringLiteral("2000000000%1").arg(i), QString::number(1000 + i)});
    // The ten rows went straight into the table, so a new form is needed to read them. Each has
    // its own CUIT and number: when i is 3 they are 20000000003 and 1003.
    frmIntegrantes g(sesion);
    g.show();
    EXPECT_TRUE(g.cmdMant(0)->isVisible());
    EXPECT_FALSE(g.cmdMant(0)->isEnabled());
}

// ---- Stalls

TEST_F(Pantalla, LosPuestosSeNumeranPorOperadorYPidenNaveOPuesto) {
    frmPadronOperadoresUbicacionPuesto f(sesion, kOperador, QStringLiteral("27-12345678-0 OPERADOR"));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ubicación del Puesto de 27-12345678-0 OPERADOR"));
    EXPECT_EQ(f.estado(), 4);
    EXPECT_EQ(botonesVisibles(&f),
              (QStringList{QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_3"), QStringLiteral("cmdMant_4")}));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    // Nothing has been typed yet: a stall needs a nave or a puesto, and either is enough, since
    // the loop below fills in only the puesto.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe definir la nave o el puesto."));
    for (const char* puesto : {"12", "13", "14"}) {
        // The refused save left the form in state 3, so the first stall goes into the entry
        // already open. The second and third start from state 0 and need A pressed again.
        if (f.estado() != 3) {
            ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
        }
        escribir(&f, QStringLiteral("txtPue_Puesto"), QString::fromUtf8(puesto));
        ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
        EXPECT_EQ(f.estado(), 0) << mensajes.grabador().ultimo().toStdString();
    }
    // Queries the table anew at each call, so the codes can be compared before and after the
    // change.
    auto codigos = [&] {
        QList<int> r;
        auto rs = db().AbrirRecordset(
            QStringLiteral("SELECT Pue_Codigo FROM PadronOperadores_UbicacionDelPuesto ORDER BY 1"));
        for (int i = 0; i < rs->RecordCount(); ++i)
            r << rs->ValorEn(i, 0).toInt();
        return r;
    };
    // Codes run from 1 within the operator's stalls and have nothing to do with the numbers typed,
    // which were 12, 13 and 14.
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(f.recordset()->Valor(QStringLiteral("Pue_Puesto")).toString(), QStringLiteral("14")) << "stored as typed";
    // The row just saved is still the current one, so this opens stall 14 for editing.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    escribir(&f, QStringLiteral("txtPue_Nave"), QStringLiteral("nave ñ"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(codigos(), (QList<int>{1, 2, 3})) << "modifying keeps the code";
    mostrarYCapturar(&f, QStringLiteral("puestos"));
}

} // namespace
