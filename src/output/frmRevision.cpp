/*
 * Shows the findings of a declaration review as a tree, opens the screen that corrects the current
 * one, and can let a generation go ahead. Tree rows hold indexes into m_resultado.hallazgos, so
 * the tree and the result have to change together: mostrar rebuilds the rows whenever a review has
 * run. A selection goes through actual to alCambiarFinding, which sets the button state and the
 * detail box. A correction goes from corregir to abrirPantalla and then to revisar. For a
 * generation, antesDeGenerar reviews first, opens the dialog only when needed, and moves the
 * prepared data out to its caller.
 */
#include "frmRevision.h"

#include "agent/DatosAgente.h"
#include "agent/frmActividades.h"
#include "agent/frmDatosAI.h"
#include "db/ErrorBD.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmDatosOperadoresUbicacionPuesto.h"
#include "declarations/frmDatosVendedores.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "forms/UtilForm.h"
#include "operators/frmPadronOperadores.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Revision::Hallazgo;
using Revision::Pantalla;

const QString kTitulo = QStringLiteral("Revisar declaración");
// Where a finding's row keeps its place in the review's list.
constexpr int kIndice = Qt::UserRole;
// Column numbers follow the order of the header labels and of the texts given to each row in
// mostrar; moving one means moving all three.
constexpr int kColTipo = 0;
constexpr int kColLugar = 1;
constexpr int kColDetalle = 2;

// The agent's screen, over the screen that asked for it: the main window's own copy is behind
// the modal screens. Closing it while something is being edited asks first.
class VentanaAgente : public QDialog {
public:
    // The embedded screen is a child of this dialog and is destroyed with it, so the pointer from
    // pantalla() must not outlive the window.
    VentanaAgente(Sesion& sesion, QWidget* padre) : QDialog(padre) {
        setObjectName(QStringLiteral("dlgDatosAI"));
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        m_pantalla = new frmDatosAI(sesion, new frmPadronOperadores(sesion), this);
        setWindowTitle(m_pantalla->windowTitle());
        auto* todo = new QVBoxLayout(this);
        todo->setContentsMargins(0, 0, 0, 0);
        todo->addWidget(m_pantalla);
        // From here the declarations, the period's steps and its calendar are where the user came from.
        connect(m_pantalla, &frmDatosAI::declaracionesPedidas, this, &QDialog::accept);
        // Accepting ends exec() in abrirPantalla, which brings the user back to the review instead
        // of starting the step from inside this window.
        connect(m_pantalla, &frmDatosAI::pasoPedido, this, &QDialog::accept);
        connect(m_pantalla, &frmDatosAI::calendarioPedido, this, &QDialog::accept);
    }
    frmDatosAI* pantalla() const { return m_pantalla; }

protected:
    // Escape arrives here. Not calling the base class is what keeps the dialog open when the
    // screen refuses to close.
    void reject() override {
        if (m_pantalla->puedeCerrar())
            QDialog::reject();
    }
    // The window's own close button arrives as an event, so the refusal has to be given by
    // ignoring it; returning alone would not be enough.
    void closeEvent(QCloseEvent* evento) override {
        if (!m_pantalla->puedeCerrar()) {
            evento->ignore();
            return;
        }
        QDialog::closeEvent(evento);
    }

private:
    frmDatosAI* m_pantalla;
};

// An empty answer means that the finding does not belong to the agent's screen. abrirPantalla
// relies on this to go on to the operator screens, so a new agent place has to be added here to be
// reached.
std::optional<DatosAgente::Lugar> lugarDelAgente(Pantalla p) {
    using L = DatosAgente::Lugar;
    switch (p) {
    case Pantalla::DatosAgente:
        return L::DatosGenerales;
    case Pantalla::Firmante:
        return L::Firmante;
    case Pantalla::ActividadesAgente:
        return L::Actividades;
    case Pantalla::DomicilioFiscal:
        return L::DomicilioFiscal;
    case Pantalla::DomicilioMercado:
        return L::DomicilioMercado;
    case Pantalla::Integrantes:
        return L::Integrantes;
    default:
        return std::nullopt;
    }
}

// The names carry their article because alCambiarFinding puts them after "Se corrige en". The
// switch has no default, which lets a compiler warn about a value left out; the last return covers
// values outside the enumeration.
QString nombrePantalla(Pantalla p) {
    switch (p) {
    case Pantalla::Ninguna:
        return {};
    case Pantalla::DatosAgente:
        return QStringLiteral("los datos del agente");
    case Pantalla::Firmante:
        return QStringLiteral("los datos del firmante");
    case Pantalla::ActividadesAgente:
        return QStringLiteral("las actividades del agente");
    case Pantalla::DomicilioFiscal:
        return QStringLiteral("el domicilio fiscal del agente");
    case Pantalla::DomicilioMercado:
        return QStringLiteral("el domicilio del agente en el mercado");
    case Pantalla::Integrantes:
        return QStringLiteral("los integrantes del agente");
    case Pantalla::Operadores:
        return QStringLiteral("los operadores de la declaración");
    case Pantalla::ActividadesOperador:
        return QStringLiteral("las actividades del operador");
    case Pantalla::PuestosOperador:
        return QStringLiteral("la ubicación del puesto del operador");
    case Pantalla::Vendedores:
        return QStringLiteral("los vendedores del operador");
    case Pantalla::Compradores:
        return QStringLiteral("los compradores del operador");
    case Pantalla::ConsumidoresFinales:
        return QStringLiteral("las ventas a consumidores finales del operador");
    case Pantalla::Mercaderias:
        return QStringLiteral("las mercaderías del operador");
    }
    return {};
}

// The list says "Error" already: its line goes straight to what does not fit; the box below has it all.
QString enLaLista(const QString& texto) {
    static const QString kNoSePuede = QStringLiteral("No se puede generar la declaración jurada: ");
    QString t = Revision::enUnaLinea(texto);
    // The size test guarantees that a character is left to capitalise: a text made of the prefix
    // alone stays whole, and t[0] is never reached on an empty string. For example, the prefix
    // followed by "falta un dato" becomes "Falta un dato".
    if (t.startsWith(kNoSePuede) && t.size() > kNoSePuede.size()) {
        t.remove(0, kNoSePuede.size());
        t[0] = t[0].toUpper();
    }
    return t;
}

QString textoDeclaracion(Sesion& sesion, const ClaveDDJJ& dj) {
    // The period is padded to two digits: period 3 of 2024 starts as "Declaración 03/2024 - ",
    // followed by the name of the type. A rectifying declaration numbered 2 also gets " Nro 2" at
    // the end.
    QString texto = QStringLiteral("Declaración %1/%2 - %3")
                        .arg(dj.periodo, 2, 10, QLatin1Char('0'))
                        .arg(dj.anio)
                        .arg(Generacion::obtenerTipoDj(sesion.declaraciones, dj.tipo));
    if (dj.tipo == TipoDDJJ::Rectificativa)
        texto += QStringLiteral(" Nro %1").arg(dj.rectificativa);
    return texto;
}

} // namespace

// Builds the widgets and buttons first, then takes or runs the review, and only then fills the
// tree. The order matters because mostrar and alCambiarFinding use the labels and the tree and
// apply a state to the buttons. Callers have to look at cargado() before showing the dialog when
// no review was passed in.
frmRevision::frmRevision(Sesion& sesion, const ClaveDDJJ& dj, std::optional<Revision::Resultado> inicial,
                         bool paraGenerar, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_dj(dj), m_paraGenerar(paraGenerar) {
    setObjectName(QStringLiteral("frmRevision"));
    setWindowTitle(UtilForm::TituloConCuit(kTitulo, sesion.lineaComando));
    setTemaAyuda(28);

    auto* contenido = new QWidget(this);
    contenido->setMinimumSize(760, 420);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 8, 8);
    m_lblDeclaracion = new QLabel(contenido);
    m_lblDeclaracion->setObjectName(QStringLiteral("lblDeclaracion"));
    QFont negrita = m_lblDeclaracion->font();
    negrita.setBold(true);
    m_lblDeclaracion->setFont(negrita);
    m_lblResumen = new QLabel(contenido);
    m_lblResumen->setObjectName(QStringLiteral("lblResumen"));
    m_lblResumen->setWordWrap(true);

    m_arbol = new QTreeWidget(contenido);
    m_arbol->setObjectName(QStringLiteral("tvwHallazgos"));
    m_arbol->setColumnCount(3);
    m_arbol->setHeaderLabels({QStringLiteral("Tipo"), QStringLiteral("Lugar"), QStringLiteral("Detalle")});
    m_arbol->setRootIsDecorated(true);
    m_arbol->setAlternatingRowColors(true);
    m_arbol->setSelectionMode(QAbstractItemView::SingleSelection);
    m_arbol->setTextElideMode(Qt::ElideRight);
    m_arbol->header()->setStretchLastSection(true);
    m_arbol->setColumnWidth(kColTipo, 110);
    m_arbol->setColumnWidth(kColLugar, 230);
    // Enter and a double click open the finding's screen, once the activation is over: the review
    // that follows rebuilds the list.
    connect(m_arbol, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item->parent())
            QTimer::singleShot(0, this, &frmRevision::corregir);
        else
            item->setExpanded(!item->isExpanded());
    });
    // Moving through the tree refreshes the detail and the buttons. mostrar blocks this signal
    // while it rebuilds and calls the slot itself at the end.
    connect(m_arbol, &QTreeWidget::currentItemChanged, this, &frmRevision::alCambiarFinding);

    m_lblDetalle = new QLabel(contenido);
    m_lblDetalle->setObjectName(QStringLiteral("lblDetalle"));
    m_lblDetalle->setWordWrap(true);
    m_lblDetalle->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblDetalle->setFrameShape(QFrame::StyledPanel);
    m_lblDetalle->setMinimumHeight(56);
    m_lblDetalle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblDetalle->setMargin(4);

    v->addWidget(m_lblDeclaracion);
    v->addWidget(m_lblResumen);
    v->addWidget(m_arbol, 1);
    v->addWidget(m_lblDetalle);
    setContenido(contenido);

    BotoneraMant* b = botonera();
    // The numbers between percent signs are the Estado values in which a button is enabled: this
    // one works in CorregirYGenerar (1) and Corregir (2), while Generar works in 1 and 3.
    // Renumbering Estado means changing these strings too.
    b->agregar(0, QStringLiteral("Corregir"), QStringLiteral(";ACC=D;ENABLED=%1%2%;"),
               QStringLiteral("Abrir la pantalla donde se corrige lo elegido (Enter o doble clic)"));
    // A review opened on its own has no Generar button at all, and alCambiarFinding keeps its
    // state out of the generating ones as well.
    if (m_paraGenerar)
        b->agregar(1, QStringLiteral("Generar"), QStringLiteral(";ACC=G;ENABLED=%1%3%;"),
                   QStringLiteral("Seguir con la generación de la declaración jurada"));
    b->agregarEspacio();
    b->agregar(2, QStringLiteral("Salir"), QStringLiteral(";ACC=S;"));

    // Reading the declaration's type for the title is inside the same try as the review, so a
    // database error in either leaves m_cargado false.
    try {
        m_lblDeclaracion->setText(textoDeclaracion(sesion, dj));
        // A review handed in is moved, not run again: the caller has just made it, and a second
        // one would repeat the database reads.
        if (inicial)
            m_resultado = std::move(*inicial);
        else
            m_resultado = Revision::revisar(sesion, dj, lectura());
        m_cargado = true;
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
    // Runs after a failure too, so that the dialog is left with an empty tree, a summary that says
    // so and a matching button state.
    mostrar(std::nullopt);
    terminarCarga();
}

void frmRevision::Ejecutar(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj) {
    // The optional lets the dialog be built inside the block with the wait cursor and still be
    // alive after it. By the time ejecutar waits for the user, the cursor object is gone.
    std::optional<frmRevision> pantalla;
    {
        CursorEspera espera;
        pantalla.emplace(sesion, dj, std::nullopt, false, padre);
    }
    if (pantalla->cargado())
        pantalla->ejecutar();
}

// There are three ways through: nothing found goes on at once; warnings alone ask, and a yes goes
// on; errors, or a no to the question, open the dialog. With 0 errors and 2 warnings the user is
// asked; with 1 error and 2 warnings the question is skipped, because the first half of the
// condition fails. A database error answers false.
bool frmRevision::antesDeGenerar(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj,
                                 std::optional<Generacion::Preparada>* preparada) {
    Revision::Resultado r;
    try {
        CursorEspera espera;
        r = Revision::revisar(sesion, dj);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        return false;
    }
    // The prepared declaration is moved out of the result, so the result must not be used for
    // generating afterwards. A caller that passes no pointer still gets the answer.
    const auto seguir = [preparada](Revision::Resultado& resultado) {
        if (preparada)
            *preparada = std::move(resultado.preparada);
        return true;
    };
    if (r.errores() == 0 && r.avisos() == 0)
        return seguir(r);
    if (r.errores() == 0 && Mensajes::Preguntar(Revision::preguntaConAvisos(r.avisos()), kTitulo))
        return seguir(r);
    // From here r has been moved from, and the dialog owns the findings.
    frmRevision pantalla(sesion, dj, std::move(r), true, padre);
    pantalla.ejecutar();
    if (!pantalla.generacionPedida())
        return false;
    // Takes the data from the dialog's result because a correction made there can have replaced
    // the review that was passed in.
    return seguir(pantalla.m_resultado);
}

void frmRevision::revisar() {
    // The finding the user was on, found again by its place and text.
    const Hallazgo* antes = actual();
    // A copy is needed: actual() points into m_resultado.hallazgos, and the assignment below
    // replaces that list.
    const std::optional<Hallazgo> elegido = antes ? std::optional<Hallazgo>(*antes) : std::nullopt;
    try {
        CursorEspera espera;
        m_resultado = Revision::revisar(m_sesion, m_dj, lectura());
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
    mostrar(elegido);
}

// Rebuilds the tree from m_resultado and settles which row is current. elegido is compared by
// operator, place and text because its old index means nothing in a new list; when it is absent or
// no longer found, the first finding is taken.
void frmRevision::mostrar(const std::optional<Hallazgo>& elegido) {
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon aviso = style()->standardIcon(QStyle::SP_MessageBoxWarning);

    // Clearing and filling would otherwise fire currentItemChanged on half-built content, with
    // rows whose indexes no longer match m_resultado.
    const QSignalBlocker quieto(m_arbol);
    m_arbol->clear();
    QTreeWidgetItem* grupo = nullptr;
    QTreeWidgetItem* ubicar = nullptr;
    QString operador;
    for (qsizetype i = 0; i < m_resultado.hallazgos.size(); ++i) {
        const Hallazgo& h = m_resultado.hallazgos.at(i);
        // A heading starts whenever the operator differs from the previous finding's, so findings
        // of one operator have to be consecutive: A, A, B gives two groups, but A, B, A would give
        // three. Testing grupo makes the first finding open a group even if its operator equals
        // the initial value of operador.
        if (!grupo || h.operador != operador) {
            operador = h.operador;
            grupo = new QTreeWidgetItem(m_arbol, {Revision::tituloGrupo(operador, m_resultado.operadores)});
            grupo->setFirstColumnSpanned(true);
            QFont f = grupo->font(0);
            f.setBold(true);
            grupo->setFont(0, f);
            grupo->setExpanded(true);
        }
        const bool esError = h.gravedad == Revision::Gravedad::Error;
        const QString texto = enLaLista(h.texto);
        auto* item = new QTreeWidgetItem(grupo, {Revision::textoGravedad(h.gravedad), h.lugar, texto});
        item->setIcon(kColTipo, esError ? error : aviso);
        // The position in the list is the row's only link to its finding; actual() reads it back
        // from this same column and role.
        item->setData(kColTipo, kIndice, int(i));
        item->setToolTip(kColDetalle, Revision::enUnaLinea(h.texto));
        item->setToolTip(kColLugar, Revision::lugarCompleto(h));
        // With identical findings the first match is kept, since ubicar is no longer null for the
        // later ones.
        if (elegido && !ubicar && h.operador == elegido->operador && h.lugar == elegido->lugar &&
            h.texto == elegido->texto)
            ubicar = item;
    }
    m_arbol->expandAll();
    m_lblResumen->setText(m_cargado ? Revision::resumen(m_resultado)
                                    : QStringLiteral("No se pudo revisar la declaración."));
    // The first finding is current, so that Enter opens it straight away.
    if (!ubicar && m_arbol->topLevelItemCount() > 0)
        ubicar = m_arbol->topLevelItem(0)->child(0);
    // A group is created only together with a finding, so child(0) exists whenever there is a
    // top-level row. With no findings at all, nothing is made current.
    if (ubicar)
        m_arbol->setCurrentItem(ubicar);
    // The tree's signals are still blocked here, so the detail box and the buttons have to be
    // refreshed by hand.
    alCambiarFinding();
    UtilForm::PonerFoco(m_arbol);
}

Generacion::Lectura frmRevision::lectura() const {
    // Only a review that may go on to the generation keeps what it read.
    return m_paraGenerar ? Generacion::Lectura::ParaGenerar : Generacion::Lectura::SoloRevisar;
}

// Answers null when nothing is current, when a group heading is, or when the stored index falls
// outside the list. The pointer goes into m_resultado and is good only until the next review
// replaces it; callers that go on past that point copy the finding first.
const Hallazgo* frmRevision::actual() const {
    const QTreeWidgetItem* item = m_arbol ? m_arbol->currentItem() : nullptr;
    if (!item || !item->parent())
        return nullptr;
    const int i = item->data(kColTipo, kIndice).toInt();
    return i >= 0 && i < m_resultado.hallazgos.size() ? &m_resultado.hallazgos.at(i) : nullptr;
}

void frmRevision::alCambiarFinding() {
    const Hallazgo* h = actual();
    const bool puedeCorregir = h && h->pantalla != Pantalla::Ninguna;
    // Warnings do not prevent generating from here; one error does, and so does a review that
    // could not be read.
    const bool puedeGenerar = m_paraGenerar && m_cargado && m_resultado.errores() == 0;
    // The two answers combine into one state: a finding with a screen and a declaration free of
    // errors gives 1, the screen alone 2, generation alone 3 and neither 4. The state is applied
    // before the test for a null finding, so a group heading also updates the buttons.
    m_estado = puedeCorregir ? (puedeGenerar ? CorregirYGenerar : Corregir) : (puedeGenerar ? Generar : Ninguno);
    UtilForm::AplicarEstado(this, QString::number(m_estado), false, false);
    if (!h) {
        m_lblDetalle->clear();
        return;
    }
    QString detalle =
        QStringLiteral("%1 - %2\n%3")
            .arg(Revision::textoGravedad(h->gravedad), Revision::lugarCompleto(*h), Revision::enUnaLinea(h->texto));
    if (!h->campo.isEmpty())
        detalle += QStringLiteral("\nCampo: %1").arg(h->campo);
    if (puedeCorregir)
        detalle +=
            QStringLiteral("\nSe corrige en %1 (Corregir, Enter o doble clic).").arg(nombrePantalla(h->pantalla));
    m_lblDetalle->setText(detalle);
}

void frmRevision::despachar(Accion accion, int indice) {
    if (accion == Accion::Abrir) {
        corregir();
    } else if (accion == Accion::Generar) {
        // Checks the state again, so that the action does nothing unless generation is allowed,
        // however it was triggered.
        if (m_estado != CorregirYGenerar && m_estado != Generar)
            return;
        // The flag is set before accept() closes the dialog; antesDeGenerar reads it once ejecutar
        // returns, and any other way out leaves it false.
        m_generar = true;
        accept();
    } else {
        DialogoMantenimiento::despachar(accion, indice);
    }
}

void frmRevision::corregir() {
    const Hallazgo* h = actual();
    if (!h || h->pantalla == Pantalla::Ninguna)
        return;
    // Works on a copy so that the finding does not depend on m_resultado while another modal
    // screen is open.
    const Hallazgo hallazgo = *h;
    try {
        abrirPantalla(hallazgo);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
    // The review is repeated even when the screen failed or nothing was changed, because this code
    // is not told whether data was saved.
    revisar();
}

// Tries the agent's places first, then the operators' list, and last the screens of one operator.
// It returns once the chosen screen has closed, which is what lets corregir review straight
// afterwards.
void frmRevision::abrirPantalla(const Hallazgo& h) {
    if (const auto lugar = lugarDelAgente(h.pantalla)) {
        VentanaAgente ventana(m_sesion, this);
        // When the agent's data could not be loaded the window is not shown at all.
        if (ventana.pantalla()->cargaFallida())
            return;
        ventana.pantalla()->irAFaltante({*lugar, {}, {}});
        {
            PausaCursor pausa;
            ventana.exec();
        }
        // The agent's screen of the main window is behind these ones: it shows what was changed here.
        for (QWidget* w = parentWidget(); w; w = w->parentWidget())
            if (auto* agente = qobject_cast<frmDatosAI*>(w))
                agente->recargar();
        return;
    }
    // This screen works on the whole declaration and takes no operator, so it is handled before
    // the operator's data and label are prepared.
    if (h.pantalla == Pantalla::Operadores) {
        frmDatosOperadores::Ejecutar(m_sesion, m_dj, this);
        return;
    }
    // The operator's name and final consumer total come from the review's own result, not from a
    // new query.
    const Revision::Operador datos = m_resultado.operadores.value(h.operador);
    const QString etiqueta = formatoCuit(h.operador) + QLatin1Char(' ') + datos.razonSocial;
    CursorEspera espera;
    switch (h.pantalla) {
    case Pantalla::ActividadesOperador:
        frmActividades::Inicializo(m_sesion, h.operador, etiqueta, QStringLiteral("DatosOperadores_Naiib_Sec"), m_dj,
                                   this);
        break;
    case Pantalla::PuestosOperador:
        frmDatosOperadoresUbicacionPuesto::Inicializo(m_sesion, m_dj, h.operador, etiqueta, this);
        break;
    case Pantalla::Vendedores:
        frmDatosVendedores::Inicializo(m_sesion, m_dj, h.operador, etiqueta, this);
        break;
    case Pantalla::Compradores:
        frmDatosCompradores::Inicializo(m_sesion, m_dj, h.operador, etiqueta, this);
        break;
    case Pantalla::ConsumidoresFinales:
        // The only operator screen that is also given an amount: the final consumer total that the
        // review read for this operator.
        frmDatosCompradoresCF::Inicializo(m_sesion, m_dj, h.operador, etiqueta, datos.totalConsumidorFinal, this);
        break;
    case Pantalla::Mercaderias:
        frmDatosMercaderias::Inicializo(m_sesion, m_dj, h.operador, etiqueta, this);
        break;
    default:
        break;
    }
}
