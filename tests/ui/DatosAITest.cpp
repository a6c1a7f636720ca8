#include "common/ChequeosDocumento.h"
#include "agent/frmDatosAI.h"
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "db/Recordset.h"
#include "forms/ControlCuit.h"
#include "forms/ControlFecha.h"
#include "forms/GrillaDatos.h"
#include "forms/TextoValidado.h"
#include "operators/Padron.h"
#include "forms/ListaMantenimiento.h"
#include "operators/frmPadronOperadores.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTreeWidget>
#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kMiembro = QStringLiteral("20123456786");
const QString kOperador = QStringLiteral("27123456780");

// A Convenio Multilateral number of jurisdiction 901, right or wrong in its check digit.
QString convenio(bool valido) {
    const int d = digitoConvenioMultilateral(QStringLiteral("123456"));
    return QStringLiteral("901123456") + QString::number(valido ? d : (d + 1) % 10);
}

// Chooses an entry as a user would (the screen reacts to the choice).
void elegir(QComboBox* c, const QString& texto) {
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
    procesarEventos();
}

class DatosAI : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
    }
    void TearDown() override { sesion.cerrarTodo(); }
    ConexionBD& db() { return sesion.declaraciones; }
    const QString& cuit() { return Entorno::kCuitDigitos; }
    void sql(const QString& t, const QVariantList& p = {}) { db().EjecutarSQL(t, p); }
    template <typename T> T* c(QWidget* f, const char* nombre) {
        T* w = control<T>(f, QString::fromUtf8(nombre));
        EXPECT_NE(w, nullptr) << nombre;
        return w;
    }
    void operador(const QString& ope, int estado, bool completo) {
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, ?, 'OPERADOR ÑANDÚ \"EL ÚNICO\"', ?, 1)"),
            {cuit(), ope, estado});
        if (completo) {
            sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)"), {cuit(), ope});
            sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')"), {cuit(), ope});
        }
    }
    void todoMenosDatosFormales() {
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"), {cuit()});
        for (int t : {1, 2})
            sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, ?, '')"),
                {cuit(), cuit(), t});
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'SOCIO', '12345678', 1, 'M', 1)"), {cuit(), kMiembro});
        sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, 3, '')"),
            {cuit(), kMiembro});
        sql(QStringLiteral("INSERT INTO DatosFirmante VALUES (?, 'FIRMANTE', 'APODERADO', 1, '20123456786', '')"), {cuit()});
        operador(kOperador, Padron::kActivo, true);
    }
    bool notaVisible(frmDatosAI& f) { return !c<QGroupBox>(&f, "fmeNotas")->isHidden(); }
    bool declaracionesVisible(frmDatosAI& f) { return !c<QGroupBox>(&f, "fmeLiquidacion")->isHidden(); }

    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
};

TEST_F(DatosAI, AnEmptyAgentAsksForItsDataAndOffersNoPrinting) {
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    procesarEventos();
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Datos generales C.U.I.T. ") + Entorno::kCuit);
    EXPECT_EQ(f.estado(), 10);
    EXPECT_EQ(c<QLabel>(&f, "lblCUIT")->text(), QStringLiteral("%1-%2-%3").arg(cuit().left(2), cuit().mid(2, 8), cuit().right(1)));
    EXPECT_EQ(c<QComboBox>(&f, "cboNaturalezaJuridica")->currentIndex(), -1);
    EXPECT_TRUE(notaVisible(f));
    EXPECT_FALSE(declaracionesVisible(f));
    EXPECT_TRUE(c<QLabel>(&f, "lblNotas")->text().startsWith(QStringLiteral("Debe completar los datos del agente")));
    EXPECT_EQ(botonesVisibles(&f), QStringList{QStringLiteral("cmdMant_1")}) << "only Modificar, no Imp";
    auto* arbol = c<QTreeWidget>(&f, "tvwDatos");
    ASSERT_EQ(arbol->topLevelItemCount(), 1);
    EXPECT_EQ(arbol->topLevelItem(0)->text(0), QStringLiteral("Datos del Agente"));
    EXPECT_EQ(arbol->topLevelItem(0)->childCount(), 4);
    EXPECT_EQ(arbol->topLevelItem(0)->child(3)->text(0), QStringLiteral("Integrantes"));
    mostrarYCapturar(&f, QStringLiteral("datosai_vacio"));
    // No legal nature chosen yet: members are not offered.
    f.abrirNodo(QStringLiteral("frmIntegrantes"));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("No corresponden Integrantes para esta Naturaleza Jurídica"));
}

TEST_F(DatosAI, FormalDataAndSignerAreSavedTogetherAndTheDeclarationsButtonAppears) {
    todoMenosDatosFormales();
    sql(QStringLiteral("DELETE FROM DatosFirmante"));
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    EXPECT_TRUE(notaVisible(f));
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
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe completar el dato \"Conv. Multilateral Nº\"."));
    escribir(iibb, convenio(false));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 1) << "a wrong Convenio number keeps the screen editing";
    EXPECT_EQ(mensajes.grabador().registros.back().tipo, Mensajes::Tipo::Error);

    // The signer's checks, in order, each on the signer's tab.
    escribir(iibb, convenio(true));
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
    EXPECT_EQ(rs->Valor(QStringLiteral("Naj_Codigo")).toInt(), 2);
    EXPECT_EQ(rs->Valor(QStringLiteral("Reg_Codigo")).toInt(), 2);
    EXPECT_EQ(rs->Valor(QStringLiteral("InscripcionIIBB")).toString(), convenio(true));
    EXPECT_EQ(rs->Valor(QStringLiteral("AltaImpuesto")).toString().left(10), QStringLiteral("2010-03-01"));
    auto fir = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFirmante WHERE cuit = ?"), {cuit()});
    ASSERT_EQ(fir->RecordCount(), 1);
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_ApelliyNombre")).toString(), QStringLiteral("JOSÉ PEÑA"));
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_NroDocume")).toString(), kMiembro);
    EXPECT_FALSE(notaVisible(f));
    EXPECT_TRUE(declaracionesVisible(f)) << "everything is there";
    EXPECT_TRUE(c<QAbstractButton>(&f, "cmdDeposito")->isEnabled());
    c<QAbstractButton>(&f, "cmdDeposito")->click();
    EXPECT_TRUE(mensajes.grabador().ultimo().contains(QStringLiteral("todavía no está disponible")));
    mostrarYCapturar(&f, QStringLiteral("datosai_completo"));
}

TEST_F(DatosAI, APublicBodyHidesTheTaxFieldsAndStoresThemEmpty) {
    sql(QStringLiteral("INSERT INTO DatosFormales VALUES (?, 2, 2, ?, '2010-03-01', 1)"), {cuit(), convenio(true)});
    sql(QStringLiteral("INSERT INTO DatosFirmante VALUES (?, 'FIRMANTE', 'APODERADO', 1, '20123456786', '')"), {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    EXPECT_EQ(c<QComboBox>(&f, "cboTipoDeRegimen")->currentData().toInt(), 2) << "the stored row is shown";
    EXPECT_EQ(c<TextoValidado>(&f, "txtInscripcionIIBB")->text(), convenio(true));
    EXPECT_EQ(c<ControlCuit>(&f, "txtDocCUIT")->CUIT(), kMiembro) << "a CUIT document goes to the CUIT box";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Organismo público nacional"));
    for (const char* n : {"cboTipoDeRegimen", "dteAltaImpuesto", "cboTipoDeIVA", "txtInscripcionIIBB", "lblTipoDeIVA"})
        EXPECT_TRUE(c<QWidget>(&f, n)->isHidden()) << n;
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 10) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    auto rs = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"), {cuit()});
    EXPECT_EQ(rs->Valor(QStringLiteral("Naj_Codigo")).toInt(), 17);
    for (const char* col : {"Reg_Codigo", "InscripcionIIBB", "AltaImpuesto", "Iva_Codigo"})
        EXPECT_TRUE(rs->Valor(QString::fromUtf8(col)).isNull()) << col;
}

TEST_F(DatosAI, ANatureWithoutMembersRemovesThemAndTheirAddresses) {
    todoMenosDatosFormales();
    sql(QStringLiteral("INSERT INTO DatosFormales VALUES (?, 2, 1, NULL, '2010-03-01', 1)"), {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    EXPECT_TRUE(declaracionesVisible(f));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Persona física"));
    const qint64 miembros = db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1"));
    ASSERT_GT(miembros, 0);
    // Asked first, naming how many go; "No" keeps everything and the edit.
    mensajes.grabador().respuestas = {false};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    ASSERT_FALSE(mensajes.textos().isEmpty());
    EXPECT_TRUE(mensajes.textos().back().contains(QStringLiteral("La Naturaleza Jurídica elegida no admite integrantes")))
        << mensajes.textos().back().toStdString();
    EXPECT_TRUE(mensajes.textos().back().contains(miembros == 1 ? QStringLiteral("el integrante")
                                                                : QStringLiteral("los %1 integrantes").arg(miembros)));
    EXPECT_EQ(f.estado(), 1);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), miembros);
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 10) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom = 3")), 0);
    EXPECT_TRUE(declaracionesVisible(f)) << "members are not needed any more";
    f.abrirNodo(QStringLiteral("frmIntegrantes"));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("No corresponden Integrantes para esta Naturaleza Jurídica"));
}

TEST_F(DatosAI, CancelShowsTheStoredDataAgain) {
    sql(QStringLiteral("INSERT INTO DatosFormales VALUES (?, 2, 1, NULL, '2010-03-01', 1)"), {cuit()});
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    elegir(c<QComboBox>(&f, "cboNaturalezaJuridica"), QStringLiteral("Mutual"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 10);
    EXPECT_EQ(c<QComboBox>(&f, "cboNaturalezaJuridica")->currentText(), QStringLiteral("Sociedad anónima"));
    EXPECT_EQ(db().BuscarValor(QStringLiteral("DatosFormales"), QStringLiteral("Naj_Codigo"), QStringLiteral("1=1"), 0).toInt(), 2);
}

class Operadores : public DatosAI {
protected:
    void irAOperadores(frmDatosAI& f) {
        f.SSDatos()->setCurrentIndex(2);
        procesarEventos();
    }
};

TEST_F(Operadores, AddModifyAndCheckTheRegister) {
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
    escribir(&f, QStringLiteral("txtCUIT"), cuit());
    escribir(&f, QStringLiteral("txtRazonSocial"), QStringLiteral("frutas ñandú"));
    elegir(c<QComboBox>(&f, "cboTipoDeEstado"), QStringLiteral("Activo"));
    elegir(c<QComboBox>(&f, "cboTipoFiguraComercial"), QStringLiteral("Consignatario"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("El C.U.I.T. del Operador no puede ser el mismo que el del Agente."));
    EXPECT_EQ(f.estado(), 3);
    escribir(&f, QStringLiteral("txtCUIT"), kOperador);
    escribir(&f, QStringLiteral("txtOpe_Nro_ConvMult"), convenio(false));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 3) << "a wrong Convenio number is refused";
    escribir(&f, QStringLiteral("txtOpe_Nro_ConvMult"), QString());
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 0) << mensajes.grabador().ultimo().toStdString();
    EXPECT_TRUE(f.SSDatos()->isTabEnabled(0));
    auto* rs = f.operadores()->lista()->recordset();
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Valor(QStringLiteral("Ope_RazonSocial")).toString(), QStringLiteral("FRUTAS ÑANDÚ"));
    EXPECT_EQ(rs->Valor(QStringLiteral("Est_Descripcion")).toString(), QStringLiteral("Activo")) << "grid shows the state";
    EXPECT_FALSE(c<QTreeWidget>(&f, "tvwDatosO")->isHidden());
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
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 0);

    // Changing the CUIT of an operator in no declaration moves its activity and stall.
    sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)"), {cuit(), kOperador});
    sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')"), {cuit(), kOperador});
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    escribir(&f, QStringLiteral("txtCUIT"), kMiembro);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(f.estado(), 0) << mensajes.grabador().ultimo().toStdString();
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("Ope_Cuit = ?"), {kMiembro}), 1);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_UbicacionDelPuesto"), QStringLiteral("Ope_Cuit = ?"),
                                   {kMiembro}),
              1);
}

TEST_F(Operadores, LockedOperatorsCannotChangeAndDeclaredOnesAreRetired) {
    operador(kOperador, Padron::kActivo, true);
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
    const QString bloqueo =
        QStringLiteral("No puede modificar los datos de los operadores mientras existan declaraciones juradas sin generar.");
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(mensajes.grabador().ultimo(), bloqueo);
    EXPECT_EQ(f.estado(), 0);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().ultimo(), bloqueo);

    sql(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(f.estado(), 1);
    escribir(&f, QStringLiteral("txtCUIT"), kMiembro);
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("No puede modificar el C.U.I.T. del Operador porque fué incluido en declaraciones juradas."));
    EXPECT_EQ(c<ControlCuit>(&f, "txtCUIT")->CUIT(), kOperador) << "the stored CUIT comes back";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));

    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().registros.back().texto, QStringLiteral("Está seguro de eliminar el Operador?"));
    EXPECT_EQ(db().BuscarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Est_Codigo"), QStringLiteral("1=1"), 0).toInt(),
              Padron::kRetirado);
    EXPECT_EQ(f.operadores()->lista()->recordset()->Valor(QStringLiteral("Est_Descripcion")).toString(), QStringLiteral("Baja"));
}

TEST_F(Operadores, RemovingTheLastOperatorLeavesAnEmptyTabAndImportRequeries) {
    operador(kOperador, Padron::kActivo, true);
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    irAOperadores(f);
    EXPECT_EQ(f.estado(), 0);
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(f.estado(), 4);
    EXPECT_TRUE(c<QTreeWidget>(&f, "tvwDatosO")->isHidden());
    EXPECT_EQ(c<ControlCuit>(&f, "txtCUIT")->CUIT(), QString());
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("1=1")), 0);
    // The import screen opens modally; closing it brings the tab back as it was.
    bool visto = false;
    QTimer::singleShot(300, [&visto] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            visto = true;
            w->close();
        }
    });
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("IMPORTAR")));
    EXPECT_TRUE(visto);
    EXPECT_EQ(f.estado(), 4);
}

TEST_F(Operadores, FiveThousandOperatorsOpenAndMove) {
    sql(QStringLiteral("BEGIN"));
    for (int i = 0; i < 5000; ++i)
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, ?, ?, 1, 1)"),
            {cuit(), QStringLiteral("20%1").arg(i, 9, 10, QLatin1Char('0')), QStringLiteral("OPERADOR %1").arg(i)});
    sql(QStringLiteral("COMMIT"));
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.show();
    irAOperadores(f);
    EXPECT_EQ(f.operadores()->lista()->recordset()->RecordCount(), 5000);
    f.operadores()->lista()->grdDatos()->selectRow(4321);
    procesarEventos();
    EXPECT_EQ(c<TextoValidado>(&f, "txtRazonSocial")->text(), QStringLiteral("OPERADOR 4321"));
}

} // namespace
