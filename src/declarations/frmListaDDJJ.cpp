/*
 * Shows the declarations of the session's agent and lets the user add, delete, copy, print and
 * open them. Buttons arrive at despachar, which handles them here or passes them to the base
 * class; the list calls back through the rules this class implements. When a row is shown, mostrar
 * copies its key to m_dj and rebuilds the tree, whose leaves lead to abrirNodo. List states are
 * turned into the screen's own numbers, which decide what is enabled. After a change, refrescar
 * reads the list again and looks for the declaration concerned.
 */
#include "frmListaDDJJ.h"

#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/frmCopiarDDJJ.h"
#include "declarations/frmDatosOperadores.h"
#include "fines/frmLiqMulta.h"
#include "forms/ArbolHojas.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Filtros.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"
#include "output/frmLiqDDJJ.h"
#include "output/frmRevision.h"
#include "printing/Impresion.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kAtencion = QStringLiteral("ATENCION !!!");
const QString kAviso = QStringLiteral("Aviso");

std::vector<ColumnaGrilla> columnasLista() {
    // The rectification number tells two rectifications of a month apart.
    return {{QStringLiteral("Año"), QStringLiteral("dj_Anio"), 600, Qt::AlignCenter, {}},
            {QStringLiteral("Período"), QStringLiteral("dj_Periodo"), 800, Qt::AlignCenter, {}},
            {QStringLiteral("Nro"), QStringLiteral("Dj_NroRectif"), 500, Qt::AlignCenter, {}},
            {QStringLiteral("Tipo DJ"), QStringLiteral("descrip"), 1100, Qt::AlignLeft, {}},
            {QStringLiteral("Generada"), QStringLiteral("Generada"), 1300, Qt::AlignCenter, {}}};
}

} // namespace

frmListaDDJJ::frmListaDDJJ(Sesion& sesion, QWidget* padre) : DialogoMantenimiento(padre), m_sesion(sesion) {
    setObjectName(QStringLiteral("frmListaDDJJ"));
    setWindowTitle(UtilForm::TituloConCuit(QStringLiteral("Datos de la Declaración Jurada"), sesion.cuitAgente));
    setTemaAyuda(18);
    // Creates the widgets that the rest of the constructor fills, so it has to come first.
    construir();
    UtilForm::CargarCombo(sesion.referencia, QStringLiteral("select * from TipoDDJJ order by IdTipoDJ"), m_cboSecuencia,
                          QStringLiteral("descrip"), QStringLiteral("IdTipoDJ"));
    // Months are added in order from 1 because the position is used as the value: mostrar selects
    // month - 1 and aceptar reads index + 1.
    for (int mes = 1; mes <= 12; ++mes)
        m_cboPeriodo->addItem(QString::number(mes));
    // Both combos are filled by now, since mostrar selects entries in them when a row is shown.
    m_lista->cargar();
    terminarCarga();
    m_barra->hide();
}

// The list is a child widget and is destroyed by the base class after the members of this class
// are gone. Without the disconnect, a state signal sent that late would run alCambiarEstado on an
// object already half destroyed.
frmListaDDJJ::~frmListaDDJJ() { m_lista->disconnect(this); }

void frmListaDDJJ::Ejecutar(Sesion& sesion, QWidget* padre) {
    frmListaDDJJ f(sesion, padre);
    f.ejecutar();
}

void frmListaDDJJ::construir() {
    // The second argument is this object as ReglasLista: the list gets its query, parameters,
    // columns and delete step from the overrides below.
    m_lista = new ListaMantenimiento(m_sesion.declaraciones, *this, this);
    // The screen numbers its own states: the list reports its own and the screen applies its number.
    m_lista->setAplicaEstado(false);
    // The tree comes and goes with the states: the window keeps its size.
    m_lista->setMinimumSize(820, 440);
    GrillaDatos* grilla = m_lista->grdDatos();
    grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    // State numbers in these tags are values of Estado, not of the list: 6 is ConDeclaraciones and
    // 8 is Agregando. Renumbering the enum means changing the tags too.
    FijarTag(grilla, QStringLiteral(";ENABLED=!4;"));
    // Columns count from 0, so 3 is "Tipo DJ". Inserting a column before it in columnasLista moves
    // this index.
    grilla->setColumnaElastica(3);

    // The entry frame takes a new declaration; it shows the one of the current row otherwise.
    QGroupBox* marco = m_lista->fraDatos();
    marco->setObjectName(QStringLiteral("fmeAux"));
    FijarTag(marco, QStringLiteral(";ENABLED=8;"));
    m_txtAnio = new QLineEdit;
    aplicarFiltroNumerico(m_txtAnio, 4, 0);
    m_txtAnio->setFixedWidth(60);
    m_lista->agregarCampo(QStringLiteral("&Año :"), m_txtAnio, QStringLiteral("txtAño"),
                          QStringLiteral(";ENABLED=8;DEF=;DTA=datosDJ;"));
    m_cboPeriodo = new QComboBox;
    m_cboPeriodo->setFixedWidth(60);
    m_lista->agregarCampo(QStringLiteral("&Período :"), m_cboPeriodo, QStringLiteral("cboperiodo"),
                          QStringLiteral(";ENABLED=8;DEF=-1;DTA=DatosDJ;"));
    m_cboSecuencia = new QComboBox;
    m_cboSecuencia->setMinimumWidth(160);
    m_lista->agregarCampo(QStringLiteral("&Tipo :"), m_cboSecuencia, QStringLiteral("cboSecuencia"),
                          QStringLiteral(";ENABLED=8;DEF=-1;DTA=DatosDJ;"));
    m_txtNroRec = new QLineEdit;
    aplicarFiltroNumerico(m_txtNroRec, 4, 0);
    m_txtNroRec->setFixedWidth(50);
    m_lblNroRec = m_lista->agregarCampo(QStringLiteral("&Nro"), m_txtNroRec, QStringLiteral("txtNroRec"),
                                        QStringLiteral(";ENABLED=8;DEF=0;"));
    // Label and field start hidden and are shown together by alCambiarTipo when the chosen type
    // takes a number.
    m_lblNroRec->hide();
    m_txtNroRec->hide();
    m_chkTomarAnterior = new QCheckBox(QStringLiteral("Tomar los operadores del período anterior"));
    m_chkTomarAnterior->setProperty("HelpContextID", 87);
    m_lista->agregarFila(m_chkTomarAnterior, QStringLiteral("chkTomarAnterior"), QStringLiteral(";ENABLED=8;DEF=0;"));

    m_arbol = new ArbolHojas(this);
    m_arbol->setObjectName(QStringLiteral("tvwDatos"));
    FijarTag(m_arbol, QStringLiteral(";ENABLED=%1%2%4%8%6%;VISIBLE=%1%2%4%8%6%;"));
    m_arbol->setFixedWidth(320);
    m_lista->ponerAlLado(m_arbol);

    auto* contenido = new QWidget(this);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 8, 0);
    v->addWidget(m_lista, 1);
    m_barra = new QStatusBar(contenido);
    m_barra->setObjectName(QStringLiteral("StatusBar1"));
    m_barra->setSizeGripEnabled(false);
    v->addWidget(m_barra);
    setLista(m_lista, contenido);

    BotoneraMant* b = botonera();
    b->agregar(0, QStringLiteral("Agregar"), tagAgregar(0));
    b->agregar(1, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;ENABLED=6;VISIBLE=6;"));
    b->agregar(2, QStringLiteral("Vaciar"), QStringLiteral(";ACC=T;ENABLED=6;VISIBLE=6;"),
               QStringLiteral("Eliminar los datos de la rama seleccionada"));
    b->agregar(3, QStringLiteral("Copiar DDJJ"), QStringLiteral(";ACC=R;ENABLED=6;VISIBLE=6;"),
               QStringLiteral("Copiar la declaración jurada en una rectificativa"));
    b->agregar(4, QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=6;VISIBLE=6;"),
               QStringLiteral("Imprimir el resumen de la declaración jurada"))
        ->setProperty("HelpContextID", 88);
    b->agregar(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;ENABLED=8;VISIBLE=8;"));
    b->agregar(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;ENABLED=8;VISIBLE=8;"));
    b->agregarEspacio();
    b->agregar(7, QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=!7;VISIBLE=!7;"));

    // Connected last because alCambiarEstado reaches the combo, the number field and the check
    // box, which must exist by then.
    connect(m_lista, &ListaMantenimiento::estadoCambiado, this, &frmListaDDJJ::alCambiarEstado);
    // The activated signal comes only from a choice made by the user, not from setting the index
    // in code. That is why mostrar and proponer call alCambiarTipo themselves.
    connect(m_cboSecuencia, qOverload<int>(&QComboBox::activated), this, [this] { alCambiarTipo(); });
    connect(m_arbol, &ArbolHojas::hojaAbierta, this, &frmListaDDJJ::abrirNodo);
}

QString frmListaDDJJ::consulta() const { return OperacionesDDJJ::consultaLista(); }

QVariantList frmListaDDJJ::parametros() const { return OperacionesDDJJ::parametrosLista(m_sesion.cuitAgente); }

std::vector<ColumnaGrilla> frmListaDDJJ::columnas() const { return columnasLista(); }

QString frmListaDDJJ::ordenDeColumna(int columnaOrden) const { return OperacionesDDJJ::ordenLista(columnaOrden); }

QString frmListaDDJJ::preguntaEliminar() const {
    return QStringLiteral("Está seguro de eliminar la Declaración Jurada actual?");
}

int frmListaDDJJ::columnaOrden() const { return m_lista->columnaOrden(); }

// Translates the list's state into the screen's: Agregando and SinFilas have their own numbers,
// and any other list state counts as ConDeclaraciones (6).
void frmListaDDJJ::alCambiarEstado(int estadoLista) {
    switch (estadoLista) {
    case ListaMantenimiento::Agregando:
        m_estado = Agregando;
        break;
    case ListaMantenimiento::SinFilas:
        m_estado = SinDeclaraciones;
        break;
    default:
        m_estado = ConDeclaraciones;
    }
    // The tags are applied first and alCambiarTipo afterwards. In state 8 the tag enables the
    // check box for whatever type is chosen, and the second call turns it off again for a fine.
    UtilForm::AplicarEstado(this, QString::number(m_estado), true, true);
    alCambiarTipo();
}

// Without ubicar the list stays wherever reopening leaves it. With it, the row is searched by key,
// and the first row is taken when that declaration is no longer there.
void frmListaDDJJ::refrescar(const ClaveDDJJ* ubicar) {
    m_lista->reabrir();
    Recordset* rs = m_lista->recordset();
    if (ubicar && rs->RecordCount() > 0) {
        const ClaveDDJJ dj = *ubicar;
        // Type, rectification number, year and month identify the row. The CUIT is not compared
        // because the query is already limited to the session's agent.
        rs->FindFirst([&dj](const Recordset& r) {
            return r.Valor(QStringLiteral("Dj_TipoDJ")).toInt() == numero(dj.tipo) &&
                   r.Valor(QStringLiteral("Dj_NroRectif")).toInt() == dj.rectificativa &&
                   r.Valor(QStringLiteral("Dj_Anio")).toInt() == dj.anio &&
                   r.Valor(QStringLiteral("Dj_Periodo")).toInt() == dj.periodo;
        });
        if (rs->NoMatch())
            rs->MoveFirst();
    }
    // The recordset was moved directly, so the grid has to be brought to the same row before the
    // entry frame and the tree are shown again.
    m_lista->grdDatos()->seguirRecordset();
    m_lista->pasoMostrar(true);
}

// Fills dj from the list's current row, or returns false and leaves dj untouched when there is
// none. The CUIT is taken from the session, not from the row.
bool frmListaDDJJ::declaracionDeFila(ClaveDDJJ* dj) const {
    const Recordset* rs = m_lista->recordset();
    if (!rs || !rs->HayActual())
        return false;
    dj->cuit = m_sesion.cuitAgente;
    dj->tipo = tipoDDJJ(rs->Valor(QStringLiteral("Dj_TipoDJ")).toInt());
    dj->rectificativa = rs->Valor(QStringLiteral("Dj_NroRectif")).toInt();
    dj->anio = rs->Valor(QStringLiteral("Dj_Anio")).toInt();
    dj->periodo = rs->Valor(QStringLiteral("Dj_Periodo")).toInt();
    return true;
}

// The parameter is not used: the row is read through declaracionDeFila, from the list's own
// recordset. Without a current row the screen is cleared instead.
void frmListaDDJJ::mostrar(const Recordset&) {
    ClaveDDJJ dj;
    if (!declaracionDeFila(&dj)) {
        limpiar();
        return;
    }
    UtilForm::SeleccionarCombo(numero(dj.tipo), m_cboSecuencia);
    m_txtAnio->setText(QString::number(dj.anio));
    // The combo counts from 0, so month 7 selects index 6.
    m_cboPeriodo->setCurrentIndex(dj.periodo - 1);
    // Must come before the number is written, because it decides whether the field is visible and
    // may clear it.
    alCambiarTipo();
    if (dj.tipo == TipoDDJJ::Rectificativa)
        m_txtNroRec->setText(QString::number(dj.rectificativa));
    // The mark says how a new declaration starts; a stored one shows it off.
    m_chkTomarAnterior->setChecked(false);
    // construirArbol reads the key from m_dj, so this assignment has to precede it.
    m_dj = dj;
    construirArbol();
}

// Takes the same path as the Agregar button. The list's signal has updated m_estado by the time
// despachar returns, so a list that did not start adding is noticed here and nothing is typed over
// the current row.
void frmListaDDJJ::proponer(const ClaveDDJJ& dj) {
    despachar(Accion::Agregar, 0);
    if (m_estado != Agregando)
        return;
    m_txtAnio->setText(QString::number(dj.anio));
    m_cboPeriodo->setCurrentIndex(dj.periodo - 1);
    // Setting the combo in code does not send activated, hence the explicit alCambiarTipo that
    // follows.
    UtilForm::SeleccionarCombo(numero(dj.tipo), m_cboSecuencia);
    alCambiarTipo();
    // What is left to decide is whether to take last month's operators; Enter accepts.
    UtilForm::PonerFoco(m_chkTomarAnterior->isEnabled() ? static_cast<QWidget*>(m_chkTomarAnterior) : m_txtAnio);
}

void frmListaDDJJ::limpiar() {
    // The list empties the entry frame; a new declaration has nothing to open yet.
    m_arbol->clear();
    alCambiarTipo();
}

// Rebuilds the tree for m_dj. The keys given to the leaves are the ones abrirNodo compares and
// quitarRama passes on, so a key has to be changed in all these places. Each data leaf asks the
// database whether it holds anything. A type other than original, rectification or fine gets the
// root alone.
void frmListaDDJJ::construirArbol() {
    const ClaveDDJJ& dj = m_dj;
    QTreeWidgetItem* raiz = m_arbol->empezar(QStringLiteral("Declaracion Jurada seleccionada"));
    auto hoja = [&](const QString& texto, const QString& clave) {
        m_arbol->agregarHoja(raiz, texto, clave, OperacionesDDJJ::ramaConDatos(m_sesion.declaraciones, dj, clave));
    };
    // The review holds no data of its own: its leaf is marked while a review without errors stands.
    auto revision = [&] {
        const std::optional<CambiosDDJJ::Revisada> r = CambiosDDJJ::ultimaRevision(m_sesion.declaraciones, dj);
        // No review yet leaves the leaf unmarked, and so does a last review with, say, 3 errors;
        // only an existing one with 0 errors marks it.
        m_arbol->agregarHoja(raiz, QStringLiteral("Revisar declaración"), QStringLiteral("rev"), r && r->errores == 0);
    };
    if (dj.tipo == TipoDDJJ::Original || dj.tipo == TipoDDJJ::Rectificativa) {
        hoja(QStringLiteral("Detalle de Operadores"), QStringLiteral("consu"));
        hoja(QStringLiteral("Presentación de la Declaración Jurada"), QStringLiteral("liq"));
        revision();
    } else if (dj.tipo == TipoDDJJ::Multa) {
        hoja(QStringLiteral("Pago de multas"), QStringLiteral("mul"));
    }
    raiz->setExpanded(true);
}

// Adjusts the number field and the check box to the chosen type and to the state. It can be called
// repeatedly, and has to be called after each change of either.
void frmListaDDJJ::alCambiarTipo() {
    const bool conNumero = tipoElegido() == 2;
    // Clears the number only when the field is about to appear during an addition, so choosing the
    // same type again keeps what was typed. isHidden is used because isVisible would also be false
    // while the dialog itself is not on screen.
    if (conNumero && m_estado == Agregando && m_txtNroRec->isHidden())
        m_txtNroRec->clear();
    m_lblNroRec->setVisible(conNumero);
    m_txtNroRec->setVisible(conNumero);
    // Fines have no operators to take.
    const bool multa = tipoElegido() == numero(TipoDDJJ::Multa);
    if (multa)
        m_chkTomarAnterior->setChecked(false);
    m_chkTomarAnterior->setEnabled(m_estado == Agregando && !multa);
}

// Returns the id stored with the chosen entry, or 0 when nothing is chosen. aceptar passes that 0
// on to the validation.
int frmListaDDJJ::tipoElegido() const {
    return m_cboSecuencia->currentIndex() < 0 ? 0 : m_cboSecuencia->currentData().toInt();
}

// Database errors from the actions started here are caught and shown at this one point, so the
// methods below need no handler of their own and the exception does not escape into Qt's event
// handling.
void frmListaDDJJ::despachar(Accion accion, int indice) {
    try {
        switch (accion) {
        case Accion::Agregar:
            m_lista->ejecutar(accion);
            UtilForm::PonerFoco(m_txtAnio);
            return;
        case Accion::Aceptar:
            aceptar();
            return;
        case Accion::Copiar:
            copiar();
            return;
        case Accion::QuitarRama:
            quitarRama();
            return;
        case Accion::Imprimir:
            imprimirResumen();
            return;
        default:
            // Eliminar and Cancelar are the list's, Salir the dialog's.
            DialogoMantenimiento::despachar(accion, indice);
        }
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

// Checks the entry, creates the declaration, then returns to browsing on it. A rejected or failed
// entry returns early and leaves the list in its adding state.
void frmListaDDJJ::aceptar() {
    // Index 0 is month 1 and index 11 is month 12; with nothing chosen the period is 0, left for
    // the validation to judge.
    const int periodo = m_cboPeriodo->currentIndex() < 0 ? 0 : m_cboPeriodo->currentIndex() + 1;
    // The condition groups as (visible or type 2), then text or empty. The type test still finds
    // the number when the window is not on screen and isVisible is false. Inside this method the
    // local name hides the numero() function.
    const QString numero = m_txtNroRec->isVisible() || tipoElegido() == 2 ? m_txtNroRec->text() : QString();
    const Rechazo r = OperacionesDDJJ::validoNuevaDeclaracion(m_txtAnio->text(), periodo, tipoElegido(), numero);
    if (!r.valido()) {
        Mensajes::MostrarRechazo(this, r, Mensajes::Tipo::Advertencia, QStringLiteral("Atención"));
        return;
    }
    ClaveDDJJ dj;
    dj.cuit = m_sesion.cuitAgente;
    dj.tipo = tipoDDJJ(tipoElegido());
    // Only a rectification carries the typed number; the other types are stored with 0.
    dj.rectificativa = dj.tipo == TipoDDJJ::Rectificativa ? numero.toInt() : 0;
    dj.anio = m_txtAnio->text().toInt();
    dj.periodo = periodo;
    // A fine has no operators to take, so the mark is ignored for it even if it were still set.
    const bool desdeAnterior = m_chkTomarAnterior->isChecked() && !dj.esMulta();
    OperacionesDDJJ::OperadoresTomados tomados;
    QString error;
    bool creada = false;
    {
        // The inner block ends the wait cursor before a message box asks for the user's attention.
        CursorEspera espera;
        creada = desdeAnterior
                     ? OperacionesDDJJ::nuevaDeclaracionDesdeAnterior(m_sesion.declaraciones, dj, &tomados, &error)
                     : OperacionesDDJJ::nuevaDeclaracion(m_sesion.declaraciones, dj, &error);
    }
    // An already existing declaration is recognised by its message text, and then the warning is
    // tied to the year field. The text from mensajeYaExiste must therefore reach error unchanged.
    if (!creada) {
        // The typed declaration stays on screen to be corrected.
        if (error == OperacionesDDJJ::mensajeYaExiste())
            Mensajes::MostrarAdvertencia(error, m_txtAnio);
        else
            Mensajes::MostrarError(error);
        return;
    }
    // Browsing again, on the declaration just made.
    m_lista->pasoEstado(ListaMantenimiento::Navegando);
    // dj is a local copy of the new key, so reopening the list cannot alter it during the search.
    refrescar(&dj);
    if (desdeAnterior)
        Mensajes::MostrarSimple(OperacionesDDJJ::mensajeOperadoresTomados(tomados), kAviso);
}

void frmListaDDJJ::imprimirResumen() {
    ClaveDDJJ dj;
    if (!declaracionDeFila(&dj))
        return;
    Impresion::imprimirResumenDeclaracion(this, m_sesion, dj);
}

// Called by the list for its delete action. The connection parameter is ignored in favour of the
// session's; rs is the list's recordset, read again here after success. False means nothing was
// deleted or the deletion failed.
bool frmListaDDJJ::eliminar(ConexionBD&, Recordset& rs) {
    ClaveDDJJ dj;
    if (!declaracionDeFila(&dj))
        return false;
    QString error;
    bool eliminada = false;
    {
        CursorEspera espera;
        m_barra->show();
        m_barra->showMessage(QStringLiteral(
            "Eliminando la Declaración Jurada..........Esta operación puede tardar unos minutos............"));
        eliminada = OperacionesDDJJ::eliminarDeclaracion(m_sesion.declaraciones, dj, &error);
    }
    // The notice is removed before the result is tested, so it disappears after a failure too.
    m_barra->clearMessage();
    m_barra->hide();
    if (!eliminada) {
        Mensajes::MostrarError(error);
        return false;
    }
    Mensajes::MostrarSimple(QStringLiteral("La Declaración Jurada ha sido eliminada. "), kAviso);
    // Forgets the deleted key at once. If the list is now empty, no row is left to overwrite it
    // and it stays blank.
    m_dj = {};
    // The declaration went with its detail: the list is read again from its first row.
    rs.Requery();
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    return true;
}

// Leaves the making of the copy to its own dialog, then moves the list to the result. Fines are
// refused before that dialog opens.
void frmListaDDJJ::copiar() {
    ClaveDDJJ dj;
    if (!declaracionDeFila(&dj))
        return;
    if (dj.tipo == TipoDDJJ::Multa) {
        Mensajes::MostrarSimple(QStringLiteral("No puede copiar MULTAS."), QString());
        return;
    }
    // The result is the number of the new rectification; a negative one means there is none, and
    // the list stays as it is.
    const int nueva = frmCopiarDDJJ::Ejecutar(m_sesion, dj, m_cboSecuencia->currentText(),
                                              QStringLiteral("Copia de declaración jurada"), this);
    if (nueva < 0)
        return;
    // The user goes on with the rectification just made, to correct it.
    ClaveDDJJ rectificativa = dj;
    // The copy keeps CUIT, year and month and differs in type and number. From the original of
    // 5/2024 with result 2, the search is for rectification 2 of 5/2024.
    rectificativa.tipo = TipoDDJJ::Rectificativa;
    rectificativa.rectificativa = nueva;
    refrescar(&rectificativa);
}

void frmListaDDJJ::quitarRama() {
    QTreeWidgetItem* nodo = m_arbol->elegida();
    if (!nodo) {
        Mensajes::MostrarSimple(QStringLiteral("Elija en el árbol la rama que desea vaciar."), kAviso);
        return;
    }
    // A folder treats each of its leaves; only a leaf that holds data is emptied.
    QStringList ramas;
    // Asks the database again instead of relying on the leaf's picture, which dates from when the
    // tree was built.
    const auto agregarSiLlena = [this, &ramas](QTreeWidgetItem* item) {
        const QString clave = item->data(0, Qt::UserRole).toString();
        if (OperacionesDDJJ::ramaConDatos(m_sesion.declaraciones, m_dj, clave))
            ramas << clave;
    };
    if (nodo->childCount() == 0)
        agregarSiLlena(nodo);
    if (ramas.isEmpty())
        return;
    // The question names the branch: emptying the wrong one cannot be undone.
    if (!Mensajes::Preguntar(QStringLiteral("Está usted seguro de eliminar la información contenida en la rama "
                                            "dependiente del objeto seleccionado?\n\nRama: «%1».")
                                 .arg(nodo->text(0)),
                             kAtencion))
        return;
    // A copy is needed: refrescar leads to mostrar, which overwrites m_dj while the search key is
    // still in use.
    const ClaveDDJJ dj = m_dj;
    QString error;
    bool bien = true;
    {
        CursorEspera espera;
        m_barra->show();
        m_barra->showMessage(
            QStringLiteral("Eliminando los datos...........   Esta operación puede tardar unos minutos......."));
        // Stops at the first branch that fails, so that error keeps the message of that branch for
        // the user.
        for (const QString& rama : ramas)
            if (!OperacionesDDJJ::eliminarRama(m_sesion.declaraciones, dj, rama, &error)) {
                bien = false;
                break;
            }
    }
    m_barra->clearMessage();
    m_barra->hide();
    if (!bien) {
        Mensajes::MostrarSimple(error, kAviso);
        return;
    }
    Mensajes::MostrarSimple(QStringLiteral("Los datos fueron eliminados. "), kAviso);
    refrescar(&dj);
}

// Opens the screen that belongs to a leaf's key for the current row, and does nothing without a
// row. It waits for that screen to close before updating the list.
void frmListaDDJJ::abrirNodo(const QString& clave) {
    ClaveDDJJ dj;
    const bool conFila = declaracionDeFila(&dj);
    if (!conFila)
        return;
    // The tree's signal reaches this method directly, not through despachar, so database errors
    // have to be caught here. After an error the list is still refreshed.
    try {
        if (clave == QLatin1String("consu")) {
            frmDatosOperadores::Ejecutar(m_sesion, dj, this);
        } else if (clave == QLatin1String("liq")) {
            // The caption ends in month-year without padding, for example 5-2024.
            frmLiqDDJJ::Ejecutar(this, m_sesion, dj,
                                 QStringLiteral("Declaración Jurada          ") + QStringLiteral("  C.U.I.T. ") +
                                     m_sesion.cuitAgente + QString(13, QLatin1Char(' ')) + QString::number(dj.periodo) +
                                     QLatin1Char('-') + QString::number(dj.anio));
        } else if (clave == QLatin1String("rev")) {
            frmRevision::Ejecutar(this, m_sesion, dj);
        } else if (clave == QLatin1String("mul")) {
            frmLiqMulta::Inicializo(m_sesion, dj,
                                    QStringLiteral("Pago de multas") + QStringLiteral("   C.U.I.T. ") +
                                        m_sesion.cuitAgente + QStringLiteral("   ") + QString::number(dj.periodo) +
                                        QLatin1Char('-') + QString::number(dj.anio),
                                    true, this);
        } else {
            Mensajes::MostrarAviso(QStringLiteral("Función no implementada aún"));
        }
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
    // What the screen changed shows in the list (generated mark) and in the leaf's picture.
    refrescar(&dj);
    // Showing the row rebuilt the tree and its old items are gone, so the leaf is found again by
    // its key.
    m_arbol->elegir(clave);
}
