/*
 * Runs a maintenance list: a grid over a recordset, a box of fields for the current row, and a
 * state that tells browsing, adding, modifying and having no rows apart. cargar starts it by
 * asking the rules for columns and order, opening the recordset and binding it to the grid, whose
 * Reposition leads to pasoMostrar. From then on ejecutar takes one action at a time through the
 * validate, save, delete and display steps, and pasoEstado applies the resulting state to the
 * form. The grid only points at m_rs, so it is unbound before the recordset is replaced or
 * destroyed.
 */
#include "ListaMantenimiento.h"

#include "CursorEspera.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "ReglasLista.h"
#include "Tag.h"
#include "UtilForm.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"
#include "frmBuscar.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// Dependent rows go first, within the same transaction as the row itself. An exception skips
// confirmar and reaches pasoEliminar, which rereads the rows.
bool ReglasLista::eliminar(ConexionBD& db, Recordset& rs) {
    Transaccion t(db);
    eliminarDependientes(rs);
    rs.Delete();
    t.confirmar();
    // The next row shown is the first one.
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return true;
}

// A blank condition adds no WHERE. The text must end where an ORDER BY can follow, because
// abrirLista appends one.
QString ReglasLista::consulta() const {
    QString sql = QStringLiteral("SELECT * FROM ") + literalSql(tabla());
    const QString cond = condicion();
    if (!cond.trimmed().isEmpty())
        sql += QStringLiteral(" WHERE ") + cond;
    return sql;
}

// The row count is ignored, so an empty list gets the same tag; 0 and 4 are the states pasoMostrar
// can leave.
QString ReglasLista::tagAgregar(int) const { return QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"); }

ListaMantenimiento::ListaMantenimiento(ConexionBD& db, ReglasLista& reglas, QWidget* padre)
    : QWidget(padre), m_db(db), m_reglas(reglas), m_grilla(new GrillaDatos(this)), m_fraDatos(new QGroupBox(this)),
      m_campos(new QFormLayout(m_fraDatos)), m_abajo(new QHBoxLayout) {
    m_grilla->setObjectName(QStringLiteral("grdDatos"));
    FijarTag(m_grilla, QStringLiteral(";ENABLED=%0%;"));
    m_fraDatos->setObjectName(QStringLiteral("fraDatos"));
    m_campos->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_campos->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    m_abajo->addWidget(m_fraDatos, 1);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_grilla, 1);
    v->addLayout(m_abajo);
    connect(m_grilla, &GrillaDatos::Reposition, this, &ListaMantenimiento::alReposicionar);
    connect(m_grilla, &GrillaDatos::HeadClick, this, &ListaMantenimiento::alClickEncabezado);
}

ListaMantenimiento::~ListaMantenimiento() {
    // The grid's model points at the recordset: let go of it first, without showing anything.
    m_grilla->disconnect(this);
    m_grilla->setRecordset(nullptr);
}

// Looked up on each call, since window() changes when the widget gets another parent.
QWidget* ListaMantenimiento::formulario() const { return m_formulario ? m_formulario : window(); }

// mostrado is what the row holds when the field sits inside another widget; name, tag, binding and
// buddy still go to campo itself.
QLabel* ListaMantenimiento::agregarCampo(const QString& etiqueta, QWidget* campo, const QString& nombre,
                                         const QString& tag, const QString& dataField, QWidget* mostrado) {
    campo->setObjectName(nombre);
    FijarTag(campo, tag);
    if (!dataField.isEmpty())
        UtilForm::EnlazarCampo(campo, dataField);
    auto* l = new QLabel(etiqueta, m_fraDatos);
    // The first three characters give way to "lbl": "txtNombre" gets the label "lblNombre".
    if (m_nombrarEtiquetas)
        l->setObjectName(QStringLiteral("lbl") + nombre.mid(3));
    l->setBuddy(campo);
    m_campos->addRow(l, mostrado ? mostrado : campo);
    return l;
}

void ListaMantenimiento::agregarFila(QWidget* w, const QString& nombre, const QString& tag) {
    w->setObjectName(nombre);
    FijarTag(w, tag);
    m_campos->addRow(w);
}

void ListaMantenimiento::ponerAlLado(QWidget* w) { m_abajo->addWidget(w); }

// The new recordset is opened before the old one is let go, so if opening throws, the grid and
// m_rs stay as they were. The grid is left unbound: the caller binds it once the current row is
// settled.
void ListaMantenimiento::abrirLista(const QString& orden) {
    QString sql = m_reglas.consulta();
    if (!orden.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + orden;
    auto nuevo = m_db.AbrirRecordset(sql, m_reglas.parametros());
    m_grilla->setRecordset(nullptr);
    m_rs = std::move(nuevo);
}

void ListaMantenimiento::cargar() {
    CursorEspera espera;
    m_grilla->configurarColumnas(m_reglas.columnas());
    m_orden = m_reglas.ordenInicial();
    // Columns count from 1 here; 0 means the order came from the rules and no heading is marked.
    m_columnaOrden = m_orden.isEmpty() ? 1 : 0;
    if (m_orden.isEmpty())
        m_orden = ordenDe(m_columnaOrden, {});
    abrirLista(m_orden);
    // Must come before the binding, as alReposicionar ignores Reposition in any other state.
    m_estado = Navegando;
    // Binding raises Reposition, whose display step leaves the state at 0 or 4.
    m_grilla->setRecordset(m_rs.get());
    if (m_columnaOrden)
        UtilForm::MarcarColumnaOrden(m_grilla, m_columnaOrden, nullptr);
    else
        m_grilla->marcarOrden(-1, false);
    // The display raised by the binding only sets m_estado; this applies it to the form.
    pasoEstado(m_estado);
}

void ListaMantenimiento::reabrir() {
    // The row is remembered by key because the query is run again, perhaps in another order; it is
    // found before binding so that the grid starts on it.
    const QString clave = m_rs ? ClaveRegistro(*m_rs) : QString();
    abrirLista(m_orden);
    if (!clave.isEmpty())
        UbicarRegistro(*m_rs, clave);
    m_grilla->setRecordset(m_rs.get());
}

void ListaMantenimiento::pasoEstado(int estado) {
    m_estado = estado;
    // While adding or modifying, the grid must not leave the row being edited.
    m_grilla->setFija(editando());
    if (m_aplicaEstado)
        UtilForm::AplicarEstado(formulario(), QString::number(estado), m_opcion1, m_opcion2);
    Q_EMIT estadoCambiado(estado);
}

// With aplicar false only m_estado changes: the form's tags are not reapplied and estadoCambiado
// is not emitted.
void ListaMantenimiento::pasoMostrar(bool aplicar) {
    QAbstractButton* agregar = UtilForm::BotonDeAccion(formulario(), QStringLiteral("A"));
    if (!m_rs || m_rs->RecordCount() == 0) {
        UtilForm::LimpiarCampos(m_fraDatos);
        m_reglas.limpiar();
        m_estado = SinFilas;
    } else {
        if (!m_rs->HayActual())
            m_rs->MoveFirst();
        UtilForm::MostrarRegistro(m_fraDatos, *m_rs, QStringLiteral("dtaDatos"));
        m_reglas.mostrar(*m_rs);
        m_estado = Navegando;
    }
    // Tagged before pasoEstado, so that the state is applied with the new tag.
    if (agregar)
        FijarTag(agregar, m_reglas.tagAgregar(m_rs ? m_rs->RecordCount() : 0));
    if (aplicar)
        pasoEstado(m_estado);
    Q_EMIT filaMostrada();
}

// While adding or modifying, a display would overwrite what the user has typed.
void ListaMantenimiento::alReposicionar() {
    if (m_estado == Navegando)
        pasoMostrar(false);
}

bool ListaMantenimiento::pasoValidar() {
    if (!UtilForm::ValidarRequeridos(m_fraDatos))
        return false;
    // Returns to the row under edit, so the rules compare against that one even if the recordset
    // has moved.
    if (m_estado == Modificando && m_marcaEdicion)
        m_rs->IrA(m_marcaEdicion);
    // The rules get a null pointer when adding, which is how they tell a new record from a
    // modified one.
    const Rechazo r = m_reglas.validar(m_estado == Modificando && m_rs->HayActual() ? m_rs.get() : nullptr);
    return r.valido() || Mensajes::MostrarRechazo(formulario(), r);
}

// Writes the fields in one transaction. A false return leaves the state as it was, so the user can
// correct and accept again.
bool ListaMantenimiento::pasoGuardar() {
    const bool agregando = m_estado == Agregando;
    if (!agregando && m_marcaEdicion)
        m_rs->IrA(m_marcaEdicion);
    const QString clave = ClaveRegistro(*m_rs);
    try {
        Transaccion t(m_db);
        if (agregando)
            m_rs->AddNew();
        else
            m_rs->Edit();
        // The rules assign first, so where a form field is bound to the same column, the form's
        // value wins.
        m_reglas.asignar(*m_rs, agregando);
        UtilForm::GuardarRegistro(m_fraDatos, *m_rs, QStringLiteral("dtaDatos"));
        m_rs->Update();
        t.confirmar();
    } catch (const ErrorBD& e) {
        if (m_rs->EditMode() != Recordset::Modo::Ninguno)
            m_rs->CancelUpdate();
        // The snapshot may hold what the undone transaction wrote: read the rows again.
        try {
            m_rs->Requery();
            UbicarRegistro(*m_rs, clave);
        } catch (const ErrorBD&) {
        }
        // Any Reposition raised here is ignored because the state is still an editing one, so the
        // typed values survive.
        m_grilla->refrescar();
        Mensajes::MostrarError(e.descripcion());
        return false;
    }
    m_rs->IrA(m_rs->LastModified());
    if (m_reglas.releerAlGuardar()) {
        // Taken from the row just stored, as the edit may have changed its key.
        const QString guardada = ClaveRegistro(*m_rs);
        m_rs->Requery();
        UbicarRegistro(*m_rs, guardada);
    }
    return true;
}

// An ErrorBD counts the same as a refusal by the rules: the rows are reread and the old one is
// sought by the key taken beforehand.
bool ListaMantenimiento::pasoEliminar() {
    const QString clave = ClaveRegistro(*m_rs);
    bool eliminado = false;
    try {
        eliminado = m_reglas.eliminar(m_db, *m_rs);
    } catch (const ErrorBD&) {
        eliminado = false;
    }
    if (!eliminado) {
        // Undone (or kept, as a retired operator): the rows as they are stored, the same row current.
        try {
            m_rs->Requery();
            UbicarRegistro(*m_rs, clave);
        } catch (const ErrorBD&) {
        }
    }
    m_grilla->refrescar();
    return eliminado;
}

// An order given by the rules for the column wins over the one built from the grid.
QString ListaMantenimiento::ordenDe(int columnaOrden, const QStringList& campos) const {
    const QString propio = m_reglas.ordenDeColumna(columnaOrden);
    return propio.isEmpty() ? UtilForm::ArmarOrden(m_grilla, columnaOrden, campos) : propio;
}

void ListaMantenimiento::alClickEncabezado(int columna) {
    if (editando() || !m_rs)
        return;
    try {
        // Headings count from 0 and order columns from 1, so a click on column 2 passes 3.
        // m_columnaOrden goes by pointer and is read back for the new order.
        UtilForm::MarcarColumnaOrden(m_grilla, columna + 1, &m_columnaOrden);
        QStringList campos;
        for (int i = 0; i < m_rs->CantidadCampos(); ++i)
            campos << m_rs->NombreCampo(i);
        m_orden = ordenDe(m_columnaOrden, campos);
        reabrir();
        pasoMostrar(true);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

// False means only that the action is not handled here; a rejected, declined or failed one still
// returns true.
bool ListaMantenimiento::ejecutar(Accion accion) {
    m_estadoAnterior = m_estado;
    try {
        switch (accion) {
        case Accion::Agregar:
            // 0 means no row is being modified, so a mark from an earlier edit cannot move the
            // recordset.
            m_marcaEdicion = 0;
            pasoEstado(Agregando);
            UtilForm::LimpiarCampos(m_fraDatos);
            m_reglas.limpiar();
            return true;
        case Accion::Modificar:
            if (!m_rs || !m_rs->HayActual())
                return true;
            m_marcaEdicion = m_rs->Bookmark();
            pasoEstado(Modificando);
            return true;
        case Accion::Eliminar:
            if (!m_rs || !m_rs->HayActual())
                return true;
            if (Mensajes::Preguntar(m_reglas.preguntaEliminar(), QStringLiteral("ATENCION !!!")) && pasoEliminar())
                pasoMostrar(true);
            return true;
        case Accion::Aceptar:
            if (pasoValidar() && pasoGuardar()) {
                // The grid follows the stored row before the state goes back to browsing.
                m_grilla->setFija(false);
                m_grilla->refrescar();
                pasoMostrar(true);
            }
            return true;
        case Accion::Cancelar:
            m_grilla->setFija(false);
            // m_estadoAnterior is the state on entry to this call, so only a cancelled
            // modification goes back to its marked row.
            if (m_marcaEdicion && m_rs && m_estadoAnterior == Modificando)
                m_rs->IrA(m_marcaEdicion);
            m_grilla->seguirRecordset();
            // The display step decides between 0 and 4 by the rows and puts the stored values back.
            pasoMostrar(true);
            return true;
        case Accion::Buscar:
            if (!m_rs || m_rs->RecordCount() == 0)
                return true;
            frmBuscar::Inicializo(*m_rs, m_reglas.tablaBusqueda(), formulario());
            m_grilla->seguirRecordset();
            return true;
        case Accion::Importar:
            // The rows are reread only if the import reports true, but the display is renewed
            // either way.
            if (m_reglas.importar())
                reabrir();
            pasoMostrar(true);
            return true;
        default:
            return false;
        }
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    } catch (const std::exception& e) {
        Mensajes::MostrarError(QString::fromLocal8Bit(e.what()));
    }
    return true;
}
