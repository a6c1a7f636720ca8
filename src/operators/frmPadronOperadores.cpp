/*
 * Runs the tab where an agent's market operators are listed, edited, printed and imported. The
 * class is both the page and the rule set of its ListaMantenimiento: the list drives the work and
 * calls back here to check, store, show and delete a row. preparar must run before the list is
 * used, because the name of the view it reads is set there. The tree beside the list is rebuilt
 * for the operator shown and opens the dialogs of activities and stalls. The rules that need the
 * database are asked of Padron.
 */
#include "frmPadronOperadores.h"

#include "agent/frmActividades.h"
#include "common/Carpetas.h"
#include "common/ChequeosDocumento.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/ArbolHojas.h"
#include "forms/ControlCuit.h"
#include "forms/CursorEspera.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"
#include "import/TipoRegistro.h"
#include "import/frmImportacionS.h"
#include "operators/Padron.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"
#include "printing/Impresion.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// Shown by ejecutar in place of the action when marcaBloqueo holds for the current operator.
const QString kBloqueado = QStringLiteral(
    "No puede modificar los datos de los operadores mientras existan declaraciones juradas sin generar.");
} // namespace

// The list receives this object as its rules while the page is still being built, so nothing is
// loaded here: m_vista is empty until preparar fills it.
frmPadronOperadores::frmPadronOperadores(Sesion& sesion, QWidget* padre)
    : PaginaMantenimiento(padre), m_sesion(sesion), m_lista(new ListaMantenimiento(sesion.declaraciones, *this, this)) {
    setObjectName(QStringLiteral("tabOperadores"));
    // The agent screen numbers the states and applies them to all its tabs.
    m_lista->setAplicaEstado(false);
    m_lista->setNombrarEtiquetas(false);
    FijarTag(m_lista->grdDatos(), QStringLiteral(";ENABLED=%0%4%;"));
    // Column 1 of columnas(), counted from 0, is Razón Social.
    m_lista->grdDatos()->setColumnaElastica(1);
    m_lista->fraDatos()->setObjectName(QStringLiteral("fraPadronOperadores"));
    m_lista->fraDatos()->setTitle(QStringLiteral("Datos generales "));

    m_campos.agregarA(*m_lista, true);

    m_tvwDatosO = new ArbolHojas(this);
    m_tvwDatosO->setObjectName(QStringLiteral("tvwDatosO"));
    m_tvwDatosO->setFixedWidth(210);
    FijarTag(m_tvwDatosO, QStringLiteral(";VISIBLE=%0%1%3%;ENABLED=%0%4%"));
    connect(m_tvwDatosO, &ArbolHojas::hojaAbierta, this, &frmPadronOperadores::abrirNodo);
    m_lista->ponerAlLado(m_tvwDatosO);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_lista);
    connect(m_lista, &ListaMantenimiento::estadoCambiado, this, &frmPadronOperadores::estadoCambiado);
    // An operator being added has nothing yet: its tree is not the one of the row left behind.
    connect(m_lista, &ListaMantenimiento::estadoCambiado, this, [this](int estado) {
        if (estado == ListaMantenimiento::Agregando)
            cargoArbol();
    });
    // The tree is brought up to date before the page's own signal goes out, so whoever listens to
    // it finds the tree of the new operator.
    connect(m_lista, &ListaMantenimiento::filaMostrada, this, [this] {
        cargoArbol();
        Q_EMIT filaMostrada();
    });
}

// The list is a child widget and is destroyed by the base class, after the members of this class
// are gone. Cutting its signals first keeps a late one from running cargoArbol on a half-destroyed
// page.
frmPadronOperadores::~frmPadronOperadores() { m_lista->disconnect(this); }

// The order matters: the combo boxes are filled before any row is shown in them, and m_vista is
// set before cargar, since tabla() answers with it.
void frmPadronOperadores::preparar(QWidget* formulario) {
    m_lista->setFormulario(formulario);
    m_campos.cargarListas(m_sesion.referencia);
    m_vista = Padron::vistaConDescripciones(m_sesion.declaraciones);
    m_lista->cargar();
}

Recordset* frmPadronOperadores::recordset() const { return m_lista->recordset(); }

GrillaDatos* frmPadronOperadores::grdDatos() const { return m_lista->grdDatos(); }

QVariantList frmPadronOperadores::parametros() const { return {m_sesion.cuitAgente}; }

// Est_Descripcion is a description that the view adds to the operator's row; the register itself
// is read and written through Est_Codigo.
std::vector<ColumnaGrilla> frmPadronOperadores::columnas() const {
    return {
        {QStringLiteral("C.U.I.T."), QStringLiteral("Ope_CUIT"), 1100, Qt::AlignLeft, QStringLiteral("##-########-#")},
        {QStringLiteral("Razón Social"), QStringLiteral("Ope_RazonSocial"), 2900, Qt::AlignLeft, {}},
        {QStringLiteral("Estado"), QStringLiteral("Est_Descripcion"), 1000, Qt::AlignLeft, {}}};
}

// Empty when there is no recordset or no current row, which the callers use as the sign that there
// is no operator.
QString frmPadronOperadores::cuitActual() const {
    const Recordset* rs = m_lista->recordset();
    return rs && rs->HayActual() ? rs->Valor(QStringLiteral("Ope_Cuit")).toString() : QString();
}

// Reads the recordset without testing it, so a current row is a precondition; abrirNodo checks
// that before calling.
QString frmPadronOperadores::encabezado() const {
    return formatoCuit(cuitActual()) + QLatin1Char(' ') +
           m_lista->recordset()->Valor(QStringLiteral("Ope_RazonSocial")).toString();
}

// Without a current operator the answer is false and the database is not asked.
bool frmPadronOperadores::marcaBloqueo() {
    const QString ope = cuitActual();
    return !ope.isEmpty() && Padron::bloqueado(m_sesion.declaraciones, ope);
}

// The lock is tested here, before the list starts an edit or a removal; adding, printing and
// importing go through even when the current operator is locked. Database errors of all these
// actions end here as a message.
void frmPadronOperadores::ejecutar(Accion accion) {
    try {
        if ((accion == Accion::Modificar || accion == Accion::Eliminar) && marcaBloqueo()) {
            Mensajes::MostrarSimple(kBloqueado);
            return;
        }
        if (accion == Accion::Imprimir)
            imprimo();
        else
            m_lista->ejecutar(accion);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

void frmPadronOperadores::mostrar(const Recordset& rs) { m_campos.mostrar(rs); }

void frmPadronOperadores::limpiar() { m_campos.limpiar(); }

void frmPadronOperadores::cargoArbol() {
    try {
        // While adding, the recordset may still stand on the row left behind, so its CUIT is not
        // used: an empty one makes both leaves come out unfilled without a query.
        const QString ope = m_lista->estado() == ListaMantenimiento::Agregando ? QString() : cuitActual();
        const QString cuit = m_sesion.cuitAgente;
        // The chosen leaf is noted before empezar starts the tree again, and chosen once more at
        // the end, so moving from one operator to another keeps the selection.
        const QString abierta = m_tvwDatosO->claveActual();
        QTreeWidgetItem* raiz = m_tvwDatosO->empezar(QStringLiteral("Datos del Operador"));
        // The key is the name of the dialog and is what abrirNodo compares, so both places must
        // change together. A leaf counts as filled when its table has a row under its condition;
        // for activities that means one with Act_Codigo = 1, and an operator with other codes
        // alone shows as unfilled.
        const struct {
            const char* clave;
            const char* texto;
            const char* tabla;
            const char* condicion;
        } hojas[] = {
            {"frmActividades", "Actividades", "PadronOperadores_Naiib", "Cuit = ? AND Ope_Cuit = ? AND Act_Codigo = 1"},
            {"frmPadronOperadoresUbicacionPuesto", "Ubicación del Puesto", "PadronOperadores_UbicacionDelPuesto",
             "Cuit = ? AND Ope_Cuit = ?"}};
        for (const auto& h : hojas) {
            const bool lleno =
                !ope.isEmpty() && m_sesion.declaraciones.ExisteRegistro(QString::fromUtf8(h.tabla),
                                                                        QString::fromUtf8(h.condicion), {cuit, ope});
            m_tvwDatosO->agregarHoja(raiz, QString::fromUtf8(h.texto), QString::fromUtf8(h.clave), lleno);
        }
        if (!abierta.isEmpty())
            m_tvwDatosO->elegir(abierta);
    } catch (const ErrorBD&) {
    }
}

void frmPadronOperadores::abrirNodo(const QString& clave) {
    Recordset* rs = m_lista->recordset();
    // The dialogs work on a stored operator, so a click does nothing without a current row or
    // while the list is being edited.
    if (!rs || !rs->HayActual() || m_lista->editando())
        return;
    try {
        // The row's key is taken before the dialog opens, to find the same operator again
        // afterwards wherever the recordset stands by then.
        const QString filaClave = ClaveRegistro(*rs);
        const QString ope = cuitActual();
        {
            CursorEspera espera;
            if (clave == QLatin1String("frmActividades"))
                frmActividades::Inicializo(m_sesion, ope, encabezado(), QStringLiteral("PadronOperadores_Naiib"), {},
                                           this);
            else if (clave == QLatin1String("frmPadronOperadoresUbicacionPuesto"))
                frmPadronOperadoresUbicacionPuesto::Inicializo(m_sesion, ope, encabezado(), this);
        }
        // The recordset is placed first, then the grid follows it and the fields are shown from
        // it; in another order they would show the row of the old position.
        UbicarRegistro(*rs, filaClave);
        m_lista->grdDatos()->seguirRecordset();
        m_lista->pasoMostrar(true);
        m_tvwDatosO->elegir(clave);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

// A null row means that an operator is being added, and then there is no earlier CUIT to compare
// with.
Rechazo frmPadronOperadores::validar(const Recordset* actual) {
    Padron::Actual anterior;
    anterior.modificando = actual != nullptr;
    if (actual)
        anterior.opeCuit = actual->Valor(QStringLiteral("Ope_Cuit")).toString();
    // The refusal is recognised by its text, so validoOperador has to return exactly what
    // mensajeCuitDeclarado gives, or the box would keep the rejected CUIT.
    const Rechazo r = Padron::validoOperador(m_sesion.declaraciones, m_sesion.cuitAgente,
                                             {m_campos.cuit->CUIT(), m_campos.convMult->text()}, anterior);
    // A declared operator keeps its CUIT: the box shows the stored one again.
    if (r.mensaje == Padron::mensajeCuitDeclarado())
        m_campos.cuit->setCUIT(anterior.opeCuit);
    return r;
}

void frmPadronOperadores::asignar(Recordset& rs, bool agregando) {
    ConexionBD& db = m_sesion.declaraciones;
    const QString cuit = m_sesion.cuitAgente;
    const QString nuevo = m_campos.cuit->CUIT();
    // The row still holds the stored CUIT: activities and stalls follow the operator.
    if (!agregando)
        Padron::cambioCuit(db, cuit, rs.Valor(QStringLiteral("Ope_Cuit")).toString(), nuevo);
    rs.Asignar(QStringLiteral("Cuit"), cuit);
    rs.Asignar(QStringLiteral("Ope_Cuit"), nuevo);
    rs.Asignar(QStringLiteral("Ope_RazonSocial"), m_campos.razonSocial->text().trimmed());
    rs.Asignar(QStringLiteral("Ope_TelPref"), m_campos.telPref->text().trimmed());
    // The number is stored as a double; an empty box, or text that is not a number, gives 0.
    rs.Asignar(QStringLiteral("Ope_TelNro"), m_campos.telNro->text().trimmed().toDouble());
    rs.Asignar(QStringLiteral("Ope_Nro_ConvMult"), m_campos.convMult->text().trimmed());
    // With nothing chosen in the box, currentData() is invalid and the code stored is 0.
    rs.Asignar(QStringLiteral("Est_Codigo"), m_campos.estado->currentData().toInt());
    rs.Asignar(QStringLiteral("Fic_Codigo"), m_campos.figura->currentData().toInt());
}

bool frmPadronOperadores::eliminar(ConexionBD& db, Recordset& rs) {
    const QString ope = rs.Valor(QStringLiteral("Ope_Cuit")).toString();
    // An operator ever declared is retired instead, and stays the current row.
    if (Padron::eliminoOperador(db, m_sesion.cuitAgente, ope) == Padron::Baja::Retirado)
        return false;
    // The rows were removed through the connection and not through this recordset, so it is read
    // again. When the last operator was removed there is no first row to move to.
    rs.Requery();
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return true;
}

bool frmPadronOperadores::importar() {
    frmImportacionS::Ejecutar(this, m_sesion, TipoRegistro::Operadores);
    return true;
}

void frmPadronOperadores::imprimo() {
    const QString ope = cuitActual();
    // With no current operator, as in an empty register, nothing is printed.
    if (!ope.isEmpty())
        Impresion::imprimirHojaOperadorPadron(this, m_sesion, ope);
}
