/*
 * Runs the maintenance dialog for an agent's members: the constructor places the fields on a
 * ListaMantenimiento, which receives the form itself as its set of rules. Reading is described by
 * tabla, condicion, parametros and columnas, while mostrar and limpiar fill or empty the fields.
 * On saving, validar gathers the input for ReglasIntegrantes and asignar copies it to the row. A
 * member's address hangs on the C.U.I.T., so modifying or deleting a member also deals with the
 * address, through the list's own connection.
 */
#include "frmIntegrantes.h"

#include "agent/Act_Domicilio.h"
#include "agent/Domicilios.h"
#include "agent/ReglasIntegrantes.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlCuit.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>

namespace {
const QString kTagCampo = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;");
const QString kTagLista = QStringLiteral(";ENABLED=%1%3%;DTA=no;DEF=-1;");
} // namespace

frmIntegrantes::frmIntegrantes(Sesion& sesion, QWidget* padre) : DialogoMantenimiento(padre), m_sesion(sesion) {
    setObjectName(QStringLiteral("frmIntegrantes"));
    setWindowTitle(QStringLiteral("Integrantes"));
    setTemaAyuda(16);
    // Set before the list is built and loaded, because tabla() answers with m_vista.
    m_vista = ReglasIntegrantes::vistaConDescripciones(sesion.declaraciones);
    m_lista = new ListaMantenimiento(sesion.declaraciones, *this, this);
    setLista(m_lista);
    FijarTag(m_lista->grdDatos(), QStringLiteral(";ENABLED=%0%1%;"));
    botonera()->agregarMantenimiento({{3, QStringLiteral("Domicilio"), QStringLiteral(";ACC=D;VISIBLE=0;ENABLED=0;")}});

    m_nombre = new TextoValidado;
    m_nombre->setMaxlength(50);
    m_nombre->setFiltroTecla(true);
    m_nombre->setMinimumWidth(360);
    m_lista->agregarCampo(QStringLiteral("Nombre y Apellido :"), m_nombre, QStringLiteral("txtInt_Nombre"),
                          kTagCampo + QStringLiteral("REQ=SI;"), QStringLiteral("Int_Nombre"));
    m_dni = new TextoValidado;
    m_dni->setTipodatos(TextoValidado::Entero);
    m_dni->setMaxlength(8);
    m_dni->setNromin(1);
    // The largest number that fits in the eight characters allowed above; zero falls outside the
    // range.
    m_dni->setNromax(99999999);
    m_dni->setFixedWidth(100);
    m_lista->agregarCampo(QStringLiteral("D.N.I. :"), m_dni, QStringLiteral("txtInt_DNI"),
                          kTagCampo + QStringLiteral("REQ=NO;"), QStringLiteral("Int_DNI"));
    m_cuit = new ControlCuit;
    m_cuit->setMensajeerr(QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    m_cuit->setFixedWidth(110);
    m_lista->agregarCampo(QStringLiteral("C.U.I.T. :"), m_cuit, QStringLiteral("txtInt_CUIT"), kTagCampo,
                          QStringLiteral("Int_Cuit"));
    m_sexo = new QComboBox;
    // The item data is the character code of the letter kept in Int_Sexo: 77 is "M" and 70 is "F".
    // mostrar, validar and asignar convert between letter and code, so a new item needs the code
    // of its own letter.
    m_sexo->addItem(QStringLiteral("Masculino"), 77);
    m_sexo->addItem(QStringLiteral("Femenino"), 70);
    // Qt selects the first item added to an empty combo, so the selection is taken off to start
    // with no choice made.
    m_sexo->setCurrentIndex(-1);
    m_sexo->setFixedWidth(130);
    // Unlike the text boxes, the combos are registered without a column name, which is why mostrar
    // selects their items itself.
    m_lista->agregarCampo(QStringLiteral("Sexo :"), m_sexo, QStringLiteral("cboSexo"), kTagLista);
    m_estadoCivil = new QComboBox;
    m_estadoCivil->setFixedWidth(200);
    m_lista->agregarCampo(QStringLiteral("Estado Civil :"), m_estadoCivil, QStringLiteral("cboTipoDeEstadoCivil"),
                          kTagLista);
    m_cargo = new QComboBox;
    m_cargo->setFixedWidth(200);
    m_lista->agregarCampo(QStringLiteral("Cargo :"), m_cargo, QStringLiteral("cboTipoDeCargo"), kTagLista);
    m_lista->fraDatos()->setTitle(QString());
    // The descriptions are shown and the codes are kept as item data. Both combos are filled
    // before cargar(), so that mostrar can find a row's codes among the items.
    UtilForm::CargarCombo(sesion.referencia, QStringLiteral("Select * From TipoDeEstadoCivil Order by Eci_Descripcion"),
                          m_estadoCivil, QStringLiteral("Eci_Descripcion"), QStringLiteral("Eci_Codigo"));
    UtilForm::CargarCombo(sesion.referencia, QStringLiteral("Select * From TipoDeCargo Order by Car_Descripcion"),
                          m_cargo, QStringLiteral("Car_Descripcion"), QStringLiteral("Car_Codigo"));
    resize(860, 460);
    m_lista->cargar();
    terminarCarga();
}

void frmIntegrantes::Inicializo(Sesion& sesion, QWidget* padre) {
    // The dialog lives on the stack and is destroyed once ejecutar() returns, so nothing may keep
    // a pointer to it.
    frmIntegrantes f(sesion, padre);
    f.ejecutar();
}

// Handles leaving and opening the address here and passes other actions to the base class, with
// index 0 whatever index came in.
void frmIntegrantes::despachar(Accion accion, int) {
    if (accion == Accion::Salir) {
        hide();
    } else if (accion == Accion::Abrir) {
        // The address is looked up by the C.U.I.T. in the box, so with an empty box the action
        // does nothing.
        if (!m_cuit->CUIT().isEmpty())
            Act_Domicilio::Ejecutar(m_sesion, this, Domicilios::Integrante, m_cuit->CUIT());
    } else {
        DialogoMantenimiento::despachar(accion, 0);
    }
}

// While the quota admits another member the inherited rule decides the tag from the row count;
// after that the tag for a full list is used.
QString frmIntegrantes::tagAgregar(int filas) const {
    return ReglasIntegrantes::admiteOtro(filas) ? ReglasLista::tagAgregar(filas) : tagAgregarAlLimite();
}

// Supplies the value for the single "?" in condicion(); the two must change together.
QVariantList frmIntegrantes::parametros() const { return {m_sesion.cuitAgente}; }

// Cargo, Sexo and Estado Civil show descriptions, which the view in m_vista has to provide beside
// the codes. The mask on the C.U.I.T. column groups its eleven digits as 2-8-1, so 20123456789
// reads 20-12345678-9.
std::vector<ColumnaGrilla> frmIntegrantes::columnas() const {
    return {
        {QStringLiteral("Nombre"), QStringLiteral("Int_Nombre"), 2900, Qt::AlignLeft, {}},
        {QStringLiteral("D.N.I."), QStringLiteral("Int_DNI"), 1000, Qt::AlignLeft, {}},
        {QStringLiteral("C.U.I.T."), QStringLiteral("Int_CUIT"), 1300, Qt::AlignLeft, QStringLiteral("##-########-#")},
        {QStringLiteral("Cargo"), QStringLiteral("Car_Descripcion"), 1500, Qt::AlignLeft, {}},
        {QStringLiteral("Sexo"), QStringLiteral("Sexo_Descripcion"), 1000, Qt::AlignLeft, {}},
        {QStringLiteral("Estado Civil"), QStringLiteral("Eci_Descripcion"), 1500, Qt::AlignLeft, {}}};
}

void frmIntegrantes::mostrar(const Recordset& rs) {
    // The stored letter becomes the item code: "F" gives 70 and selects Femenino. An empty value
    // has no first character to read, so it is passed on as a null QVariant instead.
    const QString sexo = rs.Valor(QStringLiteral("Int_Sexo")).toString();
    UtilForm::SeleccionarCombo(sexo.isEmpty() ? QVariant() : QVariant(int(sexo.at(0).unicode())), m_sexo);
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Eci_Codigo")), m_estadoCivil);
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Car_Codigo")), m_cargo);
}

void frmIntegrantes::limpiar() {
    m_nombre->fijarValor(QVariant());
    m_dni->fijarValor(QVariant());
    m_cuit->setCUIT(QString());
    for (QComboBox* c : {m_sexo, m_estadoCivil, m_cargo})
        c->setCurrentIndex(-1);
}

// Collects the screen into an Ingreso and, when a row is being modified, its stored values into an
// Actual; actual is null when adding. The decision itself belongs to validoIntegrante.
Rechazo frmIntegrantes::validar(const Recordset* actual) {
    // A combo without a selection is reported to the rules as code 0.
    auto codigo = [](QComboBox* c) { return c->currentIndex() < 0 ? 0 : c->currentData().toInt(); };
    ReglasIntegrantes::Ingreso d;
    d.nombre = m_nombre->text();
    d.dni = soloDigitos(m_dni->text());
    d.cuit = m_cuit->CUIT();
    // Turns the item code back into its letter, 77 into "M"; no selection gives an empty string.
    d.sexo = m_sexo->currentIndex() < 0 ? QString() : QString(QChar(m_sexo->currentData().toInt()));
    d.estadoCivil = codigo(m_estadoCivil);
    d.cargo = codigo(m_cargo);
    ReglasIntegrantes::Actual anterior;
    // The old document, C.U.I.T. and position go along so that the rules can tell a changed value
    // from one the member already had.
    if (actual) {
        anterior.modificando = true;
        anterior.dni = actual->Valor(QStringLiteral("Int_DNI")).toString();
        anterior.cuit = actual->Valor(QStringLiteral("Int_Cuit")).toString();
        anterior.cargo = actual->Valor(QStringLiteral("Car_Codigo")).toInt();
    }
    return ReglasIntegrantes::validoIntegrante(m_lista->db(), m_sesion.cuitAgente, d, anterior);
}

void frmIntegrantes::asignar(Recordset& rs, bool agregando) {
    const QString agente = m_sesion.cuitAgente;
    // The row still holds the stored CUIT: the address follows this member, and only it.
    if (!agregando)
        ReglasIntegrantes::muevoDomicilio(m_lista->db(), agente, rs.Valor(QStringLiteral("Int_Cuit")).toString(),
                                          m_cuit->CUIT());
    // "Cuit" is the agent's number and "Int_Cuit" the member's. The first is what condicion()
    // filters on, so a row saved with another value would drop out of this list.
    rs.Asignar(QStringLiteral("Cuit"), agente);
    rs.Asignar(QStringLiteral("Int_Cuit"), m_cuit->CUIT());
    rs.Asignar(QStringLiteral("Int_Nombre"), m_nombre->text().trimmed());
    // Only the digits are stored, so 12.345.678 is saved as 12345678, the same form validar hands
    // to the rules.
    rs.Asignar(QStringLiteral("Int_DNI"), soloDigitos(m_dni->text()));
    rs.Asignar(QStringLiteral("Car_Codigo"), m_cargo->currentData().toInt());
    rs.Asignar(QStringLiteral("Int_Sexo"), QString(QChar(m_sexo->currentData().toInt())));
    rs.Asignar(QStringLiteral("Eci_Codigo"), m_estadoCivil->currentData().toInt());
}

// Takes the C.U.I.T. from the stored row and not from the box, whose text may have been edited
// since, so the address removed is the one of the row being deleted.
void frmIntegrantes::eliminarDependientes(Recordset& rs) {
    ReglasIntegrantes::eliminoDomicilio(m_lista->db(), m_sesion.cuitAgente,
                                        rs.Valor(QStringLiteral("Int_Cuit")).toString());
}
