/*
 * Drives screens from what their widgets carry: clauses in the Tag choose visibility, defaults,
 * required checks and button actions, and the DataField property ties a control to a recordset
 * column. The functions walk the children of a form, read those texts and act on each control
 * according to its Qt class, trying CajaValidada before the plain widgets so that its own
 * conversion and checking apply. Values travel from a row to the controls through MostrarRegistro
 * and PonerValor, and back through GuardarRegistro and ValorDe. What has to outlast a call stays
 * on the widgets as properties, or in the event filter that RegistrarFormulario installs.
 */
#include "UtilForm.h"

#include "CajaValidada.h"
#include "GrillaDatos.h"
#include "Iconos.h"
#include "Mensajes.h"
#include "Tag.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace UtilForm {

namespace {

const QString kTitulo = QStringLiteral("ATENCION !!!");

// Reads a DEF text as a check mark: "-1", "1", "true" and "si" mark it, the words in any case.
// Everything else, the empty text and "2" included, leaves it unmarked.
bool verdadero(const QString& texto) {
    const QString t = texto.trimmed();
    return t == QLatin1String("-1") || t == QLatin1String("1") ||
           t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
           t.compare(QStringLiteral("si"), Qt::CaseInsensitive) == 0;
}

bool esCampoDeEscritura(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return !e->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w);
}

// Controls under the container that carry a Tag, in the order the user tabs through them.
QList<QWidget*> controlesConTag(QWidget* contenedor) {
    QList<QWidget*> todos = contenedor->findChildren<QWidget*>();
    QList<QWidget*> ordenados;
    QWidget* w = contenedor;
    // The focus chain is a ring that covers the whole window, so the walk ends on coming back to
    // the container and is also capped at one step more than the number of descendants. Widgets
    // outside the container are passed over.
    for (int vueltas = 0; vueltas <= todos.size(); ++vueltas) {
        w = w->nextInFocusChain();
        if (!w || w == contenedor)
            break;
        if (todos.contains(w) && !ordenados.contains(w))
            ordenados << w;
    }
    // Descendants the capped walk did not reach go at the end in findChildren order, so none is
    // lost to the callers.
    for (QWidget* x : todos)
        if (!ordenados.contains(x))
            ordenados << x;
    QList<QWidget*> conTag;
    for (QWidget* x : ordenados)
        if (!TagDe(x).isEmpty())
            conTag << x;
    return conTag;
}

// Looks for a widget hidden explicitly between w and raiz instead of asking isVisible(), which is
// false for everything until the window is on screen. raiz itself is not tested, so a state can be
// applied to a form that has not been shown yet.
bool visibleEn(const QWidget* w, const QWidget* raiz) {
    for (const QWidget* x = w; x && x != raiz; x = x->parentWidget())
        if (x->isHidden())
            return false;
    return true;
}

// An empty fuente accepts every control. Otherwise DTA must match it without regard to case, and a
// control with no DTA is left out.
bool deLaFuente(const QWidget* w, const QString& fuente) {
    if (fuente.isEmpty())
        return true;
    return ValorClaveTag(TagDe(w), QStringLiteral("DTA")).trimmed().compare(fuente, Qt::CaseInsensitive) == 0;
}

// Finds the label by its buddy across the whole window, not just the container, and cleans the
// caption for use inside a message: "&Nombre:" becomes "Nombre". Empty when no label points at the
// control.
QString etiquetaDe(QWidget* control) {
    QWidget* ventana = control->window();
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->buddy() == control) {
            QString t = l->text();
            t.remove(QLatin1Char('&'));
            t = t.trimmed();
            if (t.endsWith(QLatin1Char(':')))
                t.chop(1);
            return t.trimmed();
        }
    return {};
}

// Text made only of spaces counts as empty. A fixed list is empty when nothing is selected, an
// editable one when its text is blank. Other kinds of control are never empty, so REQ=SI does not
// hold up a check box.
bool vacio(const QWidget* w) {
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable() ? c->currentText().trimmed().isEmpty() : c->currentIndex() < 0;
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().trimmed().isEmpty();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText().trimmed().isEmpty();
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->toPlainText().trimmed().isEmpty();
    return false;
}

} // namespace

void AplicarEstado(QWidget* formulario, const QString& estado, bool botonPredeterminado, bool enfocar) {
    if (!formulario)
        return;
    // Boxes that only show a value are out of the Tab order; a click still reaches them to copy it.
    for (QLineEdit* e : formulario->findChildren<QLineEdit*>())
        if (e->isReadOnly() && e->focusPolicy() != Qt::NoFocus)
            e->setFocusPolicy(Qt::ClickFocus);
    // Taken once, in tab order: the focus step below relies on that order to find the first field.
    // Visibility and enabling must be applied before the default button and the focus are chosen,
    // since both read them.
    const QList<QWidget*> controles = controlesConTag(formulario);
    for (QWidget* w : controles) {
        const QString tag = TagDe(w);
        QString lista;
        // A missing key leaves the property as it was. With VISIBLE=%0%4% the widget shows in
        // states 0 and 4 and is hidden in state 1.
        if (LeerClaveTag(tag, QStringLiteral("VISIBLE"), &lista))
            w->setVisible(EstadoEnLista(lista, estado));
        if (LeerClaveTag(tag, QStringLiteral("ENABLED"), &lista))
            w->setEnabled(EstadoEnLista(lista, estado));
    }
    if (botonPredeterminado) {
        for (QAbstractButton* b : BotonesMant(formulario))
            if (auto* p = qobject_cast<QPushButton*>(b)) {
                const bool aceptar = ValorClaveTag(TagDe(b), QStringLiteral("ACC")).trimmed() == QLatin1String("O");
                // Set to true or false on every push button of the group, so a default given by an
                // earlier state is withdrawn once its button is hidden or disabled.
                p->setDefault(aceptar && visibleEn(p, formulario) && p->isEnabled());
            }
    }
    if (enfocar) {
        for (QWidget* w : controles)
            if (esCampoDeEscritura(w) && visibleEn(w, formulario) && w->isEnabled()) {
                PonerFoco(w);
                break;
            }
    }
}

void LimpiarCampos(QWidget* contenedor) {
    if (!contenedor)
        return;
    for (QWidget* w : controlesConTag(contenedor)) {
        QString def;
        // DEF with nothing after the "=" is still present and clears the control; only a Tag
        // without the key is skipped.
        if (!LeerClaveTag(TagDe(w), QStringLiteral("DEF"), &def))
            continue;
        // A validated box gets a null value for an empty DEF. For a list, DEF is a position and
        // not a value, held between -1 and the last entry: with three entries "7" selects index 2,
        // an empty DEF selects nothing, and text that is not a number reads as 0.
        if (auto* caja = qobject_cast<CajaValidada*>(w))
            caja->fijarValor(def.isEmpty() ? QVariant() : QVariant(def));
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(def);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setCurrentIndex(qBound(-1, def.trimmed().isEmpty() ? -1 : def.trimmed().toInt(), c->count() - 1));
        else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable()) {
            // Option buttons in a group: unchecking needs the group's exclusivity off for a moment.
            const bool marcar = verdadero(def);
            if (auto* r = qobject_cast<QRadioButton*>(b); r && !marcar && r->autoExclusive()) {
                r->setAutoExclusive(false);
                r->setChecked(false);
                r->setAutoExclusive(true);
            } else {
                b->setChecked(marcar);
            }
        } else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->setPlainText(def);
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            t->setPlainText(def);
    }
}

bool ValidarRequeridos(QWidget* contenedor) {
    if (!contenedor)
        return true;
    QWidget* raiz = contenedor->window();
    // Goes in tab order and stops at the first control that fails, so the user gets one message at
    // a time. Hidden and disabled controls are passed over; PonerFoco could not land on them.
    for (QWidget* w : controlesConTag(contenedor)) {
        if (!visibleEn(w, raiz) || !w->isEnabled())
            continue;
        const QString req = ValorClaveTag(TagDe(w), QStringLiteral("REQ")).trimmed();
        if (req.compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0 && vacio(w)) {
            const QString etiqueta = etiquetaDe(w);
            Mensajes::MostrarAdvertencia(etiqueta.isEmpty()
                                             ? QStringLiteral("Debe completar los datos obligatorios.")
                                             : QStringLiteral("Debe completar el dato \"%1\".").arg(etiqueta),
                                         w);
            PonerFoco(w);
            return false;
        }
        QString mensaje;
        // Runs for validated boxes with or without REQ. TextoValidado accepts an empty text here,
        // so for it emptiness is refused only by the REQ check above.
        if (auto* caja = qobject_cast<CajaValidada*>(w); caja && !caja->esValido(&mensaje)) {
            Mensajes::MostrarAdvertencia(mensaje, w);
            PonerFoco(w);
            return false;
        }
    }
    return true;
}

QString CampoDe(const QWidget* control) { return control ? control->property("DataField").toString() : QString(); }

void EnlazarCampo(QWidget* control, const QString& campo) {
    // Setting an invalid QVariant removes a dynamic property, so an empty campo unbinds the
    // control and the record functions then skip it.
    if (control)
        control->setProperty("DataField", campo.isEmpty() ? QVariant() : QVariant(campo));
}

QVariant ValorDe(const QWidget* w) {
    if (auto* caja = qobject_cast<const CajaValidada*>(w))
        return caja->valor();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text().isEmpty() ? QVariant() : QVariant(e->text());
    // The value of a list is the data carried by the entry, not the text shown. Entries loaded by
    // CargarCombo without a data column therefore give null.
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentIndex() < 0 ? QVariant() : c->currentData();
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        return b->isChecked();
    if (auto* t = qobject_cast<const QTextEdit*>(w))
        return t->toPlainText().isEmpty() ? QVariant() : QVariant(t->toPlainText());
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w))
        return t->toPlainText().isEmpty() ? QVariant() : QVariant(t->toPlainText());
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    return {};
}

// The counterpart of ValorDe. A null empties text controls and unchecks a button; a list whose
// entries do not carry the value ends with nothing selected. Other kinds of widget are left
// untouched.
void PonerValor(QWidget* w, const QVariant& valor) {
    const bool nulo = !valor.isValid() || valor.isNull();
    if (auto* caja = qobject_cast<CajaValidada*>(w))
        caja->fijarValor(valor);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(nulo ? QString() : valor.toString());
    else if (auto* c = qobject_cast<QComboBox*>(w))
        SeleccionarCombo(valor, c);
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
        b->setChecked(!nulo && valor.toBool());
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setPlainText(nulo ? QString() : valor.toString());
    else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
        t->setPlainText(nulo ? QString() : valor.toString());
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(nulo ? QString() : valor.toString());
}

void MostrarRegistro(QWidget* contenedor, const Recordset& rs, const QString& fuente) {
    // With no current row the controls keep what they show; clearing them is up to the caller.
    if (!contenedor || !rs.HayActual())
        return;
    for (QWidget* w : contenedor->findChildren<QWidget*>()) {
        const QString campo = CampoDe(w);
        if (campo.isEmpty() || !deLaFuente(w, fuente))
            continue;
        const int i = rs.IndiceCampo(campo);
        // A field the recordset does not have leaves its control unchanged, so one screen can be
        // filled from several queries.
        if (i >= 0)
            PonerValor(w, rs.Valor(i));
    }
}

void GuardarRegistro(QWidget* contenedor, Recordset& rs, const QString& fuente) {
    if (!contenedor)
        return;
    for (QWidget* w : contenedor->findChildren<QWidget*>()) {
        const QString campo = CampoDe(w);
        // Labels are filled by MostrarRegistro but never written back: they only display.
        if (campo.isEmpty() || !deLaFuente(w, fuente) || qobject_cast<QLabel*>(w))
            continue;
        // The column is looked up first so that a control bound to another query's field is
        // ignored. An empty line edit is assigned as null, because ValorDe answers null for it.
        if (rs.IndiceCampo(campo) >= 0)
            rs.Asignar(campo, ValorDe(w));
    }
}

void CargarCombo(ConexionBD& db, const QString& sql, QComboBox* combo, const QString& columnaTexto,
                 const QString& columnaDato, const QVariantList& parametros) {
    auto rs = db.AbrirRecordset(sql, parametros, ConexionBD::TipoRecordset::Instantanea);
    const int texto = rs->IndiceCampo(columnaTexto);
    const int dato = columnaDato.isEmpty() ? -1 : rs->IndiceCampo(columnaDato);
    // Keeps whoever listens to the list from reacting to the clearing and to each entry added. The
    // final reset to -1 is silent too, so the first change announced is the caller's own
    // selection.
    const QSignalBlocker bloqueo(combo);
    combo->clear();
    for (int f = 0; f < rs->RecordCount(); ++f)
        combo->addItem(rs->ValorEn(f, texto).toString(), dato >= 0 ? rs->ValorEn(f, dato) : QVariant());
    // A QComboBox selects its first entry by itself when items are added to an empty list; this
    // undoes it so that no value seems chosen.
    combo->setCurrentIndex(-1);
}

int SeleccionarCombo(const QVariant& valor, QComboBox* combo) {
    int encontrado = -1;
    if (valor.isValid() && !valor.isNull()) {
        const QString buscado = valor.toString().trimmed();
        for (int i = 0; i < combo->count() && encontrado < 0; ++i) {
            const QVariant dato = combo->itemData(i);
            bool okA = false, okB = false;
            // Numbers are compared as numbers, so data 5 is found by the text "5.00"; when either
            // side is not numeric the trimmed texts decide. The loop stops at the first match, so
            // duplicates resolve to the earliest entry.
            const double a = dato.toDouble(&okA), b = valor.toDouble(&okB);
            if ((okA && okB && a == b) || dato.toString().trimmed() == buscado)
                encontrado = i;
        }
    }
    combo->setCurrentIndex(encontrado);
    return encontrado;
}

int MarcarColumnaOrden(GrillaDatos* grilla, int columna, int* columnaOrden) {
    int nueva = columna;
    // The sign carries the direction. With 3 stored, a click on column 3 gives -3 and another
    // gives 3 again; a click on column 2 gives 2, ascending. Without columnaOrden there is no
    // memory and the order is always ascending.
    if (columnaOrden && *columnaOrden != 0 && std::abs(*columnaOrden) == columna)
        nueva = -*columnaOrden;
    if (columnaOrden)
        *columnaOrden = nueva;
    // The grid counts columns from 0, so -3 marks index 2 as descending.
    if (grilla)
        grilla->marcarOrden(std::abs(nueva) - 1, nueva < 0);
    return nueva;
}

QString ArmarOrden(const GrillaDatos* grilla, int columnaOrden, const QStringList& campos) {
    if (!grilla || columnaOrden == 0)
        return {};
    // Drops the direction and moves to the index from 0: -3 reads the third column's field, and
    // the sign is used again below to add " DESC".
    const int i = std::abs(columnaOrden) - 1;
    const auto& cs = grilla->columnas();
    if (i < 0 || i >= int(cs.size()))
        return {};
    const QString campo = cs[i].campo;
    if (campo.isEmpty())
        return {};
    // The comparison ignores case. An empty campos puts no restriction on the field.
    if (!campos.isEmpty() && !campos.contains(campo, Qt::CaseInsensitive))
        return {};
    return literalSql(campo) + (columnaOrden < 0 ? QStringLiteral(" DESC") : QString());
}

QList<QAbstractButton*> BotonesMant(QWidget* formulario) {
    QList<QAbstractButton*> botones;
    if (!formulario)
        return botones;
    for (QAbstractButton* b : formulario->findChildren<QAbstractButton*>())
        if (b->objectName().startsWith(QStringLiteral("cmdMant_")))
            botones << b;
    // Sorts by the number after the eight characters of "cmdMant_", so that cmdMant_10 follows
    // cmdMant_2; sorting the names as text would put it before. A suffix that is not a number
    // counts as 0.
    std::sort(botones.begin(), botones.end(), [](QAbstractButton* a, QAbstractButton* b) {
        return a->objectName().mid(8).toInt() < b->objectName().mid(8).toInt();
    });
    return botones;
}

// When several buttons carry the same code, the one with the lowest number wins. Null when none
// does, or when there is no form.
QAbstractButton* BotonDeAccion(QWidget* formulario, const QString& accion) {
    for (QAbstractButton* b : BotonesMant(formulario))
        if (ValorClaveTag(TagDe(b), QStringLiteral("ACC")).trimmed().compare(accion, Qt::CaseInsensitive) == 0)
            return b;
    return nullptr;
}

void PrepararBotones(QWidget* formulario, bool soloImagen) {
    for (QAbstractButton* b : BotonesMant(formulario)) {
        const QString accion = ValorClaveTag(TagDe(b), QStringLiteral("ACC")).trimmed();
        // Buttons whose Tag is just a letter have no ACC clause, so the whole Tag is used as the
        // action code.
        b->setIcon(Iconos::deAccion(accion.isEmpty() ? TagDe(b) : accion));
        b->setIconSize(QSize(24, 24));
        // Must come before the caption is erased below: the tooltip keeps its text, and
        // NombrarControles later reads it to name a button that shows only a picture. A tooltip
        // already set is respected.
        if (b->toolTip().isEmpty())
            b->setToolTip(QString(b->text()).remove(QLatin1Char('&')));
        if (soloImagen)
            b->setText(QString());
        if (auto* t = qobject_cast<QToolButton*>(b))
            t->setToolButtonStyle(soloImagen ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    }
}

namespace {

QString sinAdornos(QString texto) {
    // Removes each "&" that is not followed by another, so "&Salir" gives "Salir" and "A && B"
    // gives "A & B".
    texto.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    texto = texto.simplified();
    while (texto.endsWith(QLatin1Char(':')))
        texto = texto.chopped(1).trimmed();
    return texto;
}

// What a screen reader announces today, with the names Qt finds by itself (a label beside the
// control, a button's caption).
QString nombreAnunciado(QWidget* w) {
    if (!w->accessibleName().trimmed().isEmpty())
        return w->accessibleName();
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name).trimmed() : QString();
}

// Climbs from the parent and takes the first title found, so the nearest container wins. The climb
// ends at the window, whose title is the last resort even if empty.
QString tituloDeLoQueLoContiene(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->accessibleName().trimmed().isEmpty())
            return p->accessibleName();
        if (auto* g = qobject_cast<const QGroupBox*>(p); g && !sinAdornos(g->title()).isEmpty())
            return sinAdornos(g->title());
        // A tab page is a child of the stacked widget inside the QTabWidget, so the title of the
        // tab is found two levels above the page.
        if (auto* pila = qobject_cast<const QStackedWidget*>(p->parentWidget()))
            if (auto* solapas = qobject_cast<const QTabWidget*>(pila->parentWidget()))
                if (const int i = solapas->indexOf(const_cast<QWidget*>(p)); i >= 0)
                    return sinAdornos(solapas->tabText(i));
        if (p->isWindow())
            return sinAdornos(p->windowTitle());
    }
    return {};
}

// Names the controls of a screen each time it is shown: some are built after the screen loads.
class NombrarAlMostrarse : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // The filter is a child of the form it watches, so parent() identifies the form and the
        // filter is destroyed with it. Returning false lets the event go on to the form.
        if (evento->type() == QEvent::Show && objeto == parent())
            NombrarControles(static_cast<QWidget*>(objeto));
        return false;
    }
};

} // namespace

void NombrarControles(QWidget* formulario) {
    if (!formulario)
        return;
    // Qt looks for a control's label only among the control's siblings, and a list without one
    // announces its current entry instead: the label names its control wherever it stands.
    for (QLabel* l : formulario->findChildren<QLabel*>())
        if (QWidget* control = l->buddy(); control && control->accessibleName().isEmpty())
            control->setAccessibleName(sinAdornos(l->text()));
    // Runs after the labels have given their names, so only controls still without an announced
    // name get a substitute. Names set here persist, and a later pass fills in only what is new.
    for (QWidget* w : formulario->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !nombreAnunciado(w).isEmpty())
            continue;
        QString nombre = sinAdornos(w->toolTip());
        // The line edit inside an editable list takes the name of its list.
        if (auto* lista = qobject_cast<QComboBox*>(w->parentWidget()); nombre.isEmpty() && lista)
            nombre = nombreAnunciado(lista);
        if (nombre.isEmpty())
            nombre = tituloDeLoQueLoContiene(w);
        if (!nombre.isEmpty())
            w->setAccessibleName(nombre);
    }
}

QString TituloConCuit(const QString& texto, const QString& cuit) {
    return texto.trimmed() + QStringLiteral(" C.U.I.T. ") + formatoCuit(NormalizarCuit(cuit));
}

void RegistrarFormulario(QWidget* formulario) {
    if (!formulario)
        return;
    // A window without its own icon answers with the application's, so equal cache keys mean that
    // none was set.
    if (formulario->windowIcon().cacheKey() == QGuiApplication::windowIcon().cacheKey() ||
        formulario->windowIcon().isNull())
        formulario->setWindowIcon(Iconos::lista());
    NombrarControles(formulario);
    // The mark prevents a second filter when a form is registered twice; the naming itself is
    // repeated each time.
    if (!formulario->property("registrado").toBool())
        formulario->installEventFilter(new NombrarAlMostrarse(formulario));
    formulario->setProperty("registrado", true);
}

bool PonerFoco(QWidget* control) {
    // Visibility is checked up to the control's window, so this also works before the window is
    // shown; Qt then gives the focus when the window becomes active.
    if (!control || !control->isEnabled() || !visibleEn(control, control->window()))
        return false;
    control->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(control))
        e->selectAll();
    return true;
}

bool ConfirmarEliminacion(Recordset& rs, const QString& pregunta, bool* respuesta, QString* descripcion) {
    const bool si = Mensajes::Preguntar(pregunta, kTitulo);
    // Reported before the other exits, so the caller can tell a refusal from a failed deletion:
    // both return false, but only the second leaves respuesta true.
    if (respuesta)
        *respuesta = si;
    if (!si || !rs.HayActual())
        return false;
    ConexionBD& db = rs.conexion();
    // Read before deleting, while the row is still current; the recovery below needs it to find
    // the row again.
    const QString clave = ClaveRegistro(rs);
    try {
        // Lives only inside the try block, so on an error it is destroyed before the catch body
        // runs and the Requery reads the data after the transaction has ended.
        Transaccion t(db);
        rs.Delete();
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        // The snapshot may already have dropped the row: read it again and stand where we were.
        rs.Requery();
        UbicarRegistro(rs, clave);
        if (descripcion)
            *descripcion = e.descripcion();
        return false;
    }
}

void UbicarFormulario(QWidget* formulario, int divisorX, int divisorY) {
    if (!formulario || divisorX <= 0 || divisorY <= 0)
        return;
    QScreen* pantalla = formulario->screen() ? formulario->screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const QRect zona = pantalla->availableGeometry();
    const QSize tam = formulario->frameGeometry().size();
    // Divides the free space: on a 1920 wide area an 800 wide window with divisor 2 goes 560 from
    // the left, centred, and with divisor 3 it goes 373. A window larger than the area is held at
    // its top left corner. The origin is added because a second screen does not start at 0.
    formulario->move(zona.left() + qMax(0, (zona.width() - tam.width()) / divisorX),
                     zona.top() + qMax(0, (zona.height() - tam.height()) / divisorY));
}

} // namespace UtilForm
