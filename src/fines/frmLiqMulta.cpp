/*
 * Builds and runs the dialog in which the fines of one declaration are browsed, edited and
 * printed. A ListaMantenimiento holds the grid, the recordset and the bound fields and reports its
 * states, which alCambiarEstado() turns into this screen's numbers so that the Tags can enable and
 * show the controls. The file-number boxes are not bound: mostrar(), limpiar() and multaMostrada()
 * move them between row and screen. Buttons arrive through despachar(); aceptar() runs the field
 * checks, then the rules in Multas, then the write, and only then returns to browsing.
 */
#include "frmLiqMulta.h"

#include "DeclaracionMulta.h"
#include "FrmOpPresIntMul.h"
#include "ImpresionMulta.h"
#include "common/Reloj.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlFecha.h"
#include "forms/CursorEspera.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// For the file-number boxes, which have no DTA clause because mostrar() and limpiar() fill and
// empty them by hand.
const QString kTagCampo = QStringLiteral(";ENABLED=%2%3%;DEF=;REQ=NO;");
// The fields bound to the row's columns also name the list's data source.
const QString kTagEnlazado = QStringLiteral(";ENABLED=%2%3%;DEF=;DTA=dtaDatos;");
const QString kAyuda = QStringLiteral(
    " En caso de tener resolución de la autoridad de aplicación tenga bien consignar el Nro. de resolución y el Nro. "
    "de expediente correspondiente, sino solo incorpore tipo de multa, fecha de pago e importe.");

struct Caja {
    int digitos;
    double minimo;
    double maximo;
};
// Indexed by ParteExpediente, so the order must stay that of the enum: entry 3, AnioExp, takes
// four digits between 1992 and 2900.
const Caja kCajas[Multas::kPartes] = {{5, 0, 99999}, {1, 0, 1}, {7, 0, 9999999}, {4, 1992, 2900}, {4, 0, 9999}};

// Makes a whole-number box with one mask zero per digit. The width counts at least three digits:
// one digit gives 14 + 10 * 3 = 44 pixels, seven give 84.
TextoValidado* numero(int digitos, double minimo, double maximo) {
    auto* t = new TextoValidado;
    t->setTipodatos(TextoValidado::Entero);
    t->setMaxlength(digitos);
    t->setNromin(minimo);
    t->setNromax(maximo);
    t->setMascara(QString(digitos, QLatin1Char('0')));
    t->setFixedWidth(14 + 10 * qMax(digitos, 3));
    return t;
}

// A box without a value gives nullopt and not 0, which keeps a blank part apart from a typed zero.
std::optional<qint64> numeroDe(const TextoValidado* t) {
    const QVariant v = t->valor();
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v.toLongLong();
}

} // namespace

frmLiqMulta::frmLiqMulta(Sesion& sesion, const ClaveDDJJ& dj, const QString& titulo, bool edicion, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_dj(dj), m_edicion(edicion) {
    setObjectName(QStringLiteral("frmLiqMulta"));
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Multas") : titulo);
    setTemaAyuda(81);

    m_lista = new ListaMantenimiento(sesion.declaraciones, *this, this);
    // The screen numbers its own states: the list reports its own and the screen applies its number.
    m_lista->setAplicaEstado(false);
    setLista(m_lista);
    FijarTag(m_lista->grdDatos(), QStringLiteral(";ENABLED=%0%1%;"));
    m_lista->fraDatos()->setObjectName(QStringLiteral("fmeDatos"));
    m_lista->fraDatos()->setTitle(QStringLiteral("Datos"));

    // Buttons appear in the order of these calls, not by index: number 8 stands between 2 and 3.
    // The index goes into the button's name and its signal.
    BotoneraMant* b = botonera();
    b->agregar(0, QStringLiteral("Agregar"), tagAgregar(0));
    b->agregar(1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;ENABLED=1;VISIBLE=1;DEF=;"));
    b->agregar(2, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;ENABLED=1;VISIBLE=1;"));
    // State 4 is left out of this list and of Formulario's, since without fines there is no row to
    // print.
    b->agregar(8, QStringLiteral("Imprimir "), QStringLiteral(";ACC=I;ENABLED=%1%0%;VISIBLE=%1%0%;"));
    // The strip is narrow: the whole name goes in the tooltip.
    b->agregar(3, QStringLiteral("Formulario"), QStringLiteral(";ACC=FG;ENABLED=%1%0%;VISIBLE=%1%0%;"),
               QStringLiteral("Imprimir Formulario"));
    b->agregar(4, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;ENABLED=%2%3%1;VISIBLE=%2%3%;"));
    b->agregar(5, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;ENABLED=%2%3%1;VISIBLE=%2%3%;"));
    b->agregar(6, QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=%1%4%;VISIBLE=%1%4%;"));

    m_cboTipoMulta = new QComboBox;
    m_cboTipoMulta->setMinimumWidth(340);
    m_lista->agregarCampo(QStringLiteral("Tipo de multa"), m_cboTipoMulta, QStringLiteral("cboTipoMulta"),
                          QStringLiteral(";ENABLED=%2%3%;DEF=-1;DTA=dtaDatos;"), QStringLiteral("tipo"));

    m_txtNroRes = numero(8, 0, 99999999);
    m_imgAyuda = new QLabel;
    m_imgAyuda->setObjectName(QStringLiteral("imgAyuda"));
    m_imgAyuda->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(18, 18));
    m_imgAyuda->installEventFilter(this);
    auto* resolucion = new QWidget;
    auto* fila = new QHBoxLayout(resolucion);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->addWidget(m_txtNroRes);
    fila->addWidget(m_imgAyuda);
    fila->addStretch();
    m_lista->agregarCampo(QStringLiteral("Nro de &resolución"), m_txtNroRes, QStringLiteral("txtNroRes"),
                          QStringLiteral(";ENABLED=%2%3%;DEF=;REQ=NO;DTA=dtaDatos;"), QStringLiteral("nroRes"),
                          resolucion);

    // The five parts of the file number side by side under their caption.
    auto* expediente = new QWidget;
    auto* grilla = new QGridLayout(expediente);
    grilla->setContentsMargins(0, 0, 0, 0);
    grilla->setHorizontalSpacing(4);
    auto* leyenda = new QLabel(QStringLiteral("Caract   Tipo   Número      Año       Alc      "));
    leyenda->setObjectName(QStringLiteral("lblExpediente"));
    grilla->addWidget(leyenda, 0, 0, 1, Multas::kPartes + 1);
    for (int i = 0; i < Multas::kPartes; ++i) {
        m_txtNroExp[i] = numero(kCajas[i].digitos, kCajas[i].minimo, kCajas[i].maximo);
        grilla->addWidget(m_txtNroExp[i], 1, i);
    }
    // Filled from the column doble in mostrar(). Its VISIBLE list names state -1, which Estado
    // does not have, and multaMostrada() does not read it, so nothing in it gets into the fine
    // that is saved.
    m_txtNroExp6 = new QLineEdit;
    m_txtNroExp6->setObjectName(QStringLiteral("txtNroExp6"));
    m_txtNroExp6->setMaxLength(2);
    FijarTag(m_txtNroExp6, QStringLiteral(";ENABLED=%2%3%;DEF=;REQ=NO;VISIBLE=%-1%;"));
    grilla->addWidget(m_txtNroExp6, 1, Multas::kPartes);
    grilla->setColumnStretch(Multas::kPartes + 1, 1);
    m_lista->agregarCampo(QStringLiteral("Nro de &expediente"), m_txtNroExp[0], Multas::cajaExpediente(0), kTagCampo,
                          {}, expediente);
    // Starts at 1 because agregarCampo() has already been given the name and Tag of box 0.
    for (int i = 1; i < Multas::kPartes; ++i) {
        m_txtNroExp[i]->setObjectName(Multas::cajaExpediente(i));
        FijarTag(m_txtNroExp[i], kTagCampo);
    }
    // One caption over five boxes: each box says which part it holds.
    const char* partes[Multas::kPartes] = {"característica", "tipo", "número", "año", "alcance"};
    for (int i = 0; i < Multas::kPartes; ++i)
        m_txtNroExp[i]->setAccessibleName(QStringLiteral("Nro de expediente: ") + QString::fromUtf8(partes[i]));

    m_txtFechaPago = new ControlFecha;
    m_txtFechaPago->setFixedWidth(110);
    m_lista->agregarCampo(QStringLiteral("Fecha de pago"), m_txtFechaPago, QStringLiteral("txtFechaPago"), kTagEnlazado,
                          QStringLiteral("fechaPago"));

    m_txtTotalImp = new TextoValidado;
    m_txtTotalImp->setTipodatos(TextoValidado::Decimal);
    m_txtTotalImp->setDecimales(1);
    m_txtTotalImp->setMascara(QStringLiteral("###,###,###,##0.0"));
    // 17 is the full length of the mask: twelve digits, three commas, the point and one decimal.
    m_txtTotalImp->setMaxlength(17);
    m_txtTotalImp->setAlignment(Qt::AlignRight);
    m_txtTotalImp->setFixedWidth(160);
    m_lista->agregarCampo(QStringLiteral("Importe de Multa"), m_txtTotalImp, QStringLiteral("txtTotalImp"),
                          kTagEnlazado, QStringLiteral("importe"));

    // The quick help floats over the screen beside its picture: showing it moves nothing and never
    // grows the window.
    m_fraAyuda = new QGroupBox(QStringLiteral("Ayuda Rápida"), this);
    m_fraAyuda->setObjectName(QStringLiteral("fraAyuda"));
    m_fraAyuda->setAutoFillBackground(true);
    auto* texto = new QLabel(kAyuda, m_fraAyuda);
    texto->setObjectName(QStringLiteral("lblAyuda"));
    texto->setWordWrap(true);
    texto->setFixedWidth(260);
    texto->setFixedHeight(texto->heightForWidth(260));
    (new QVBoxLayout(m_fraAyuda))->addWidget(texto);
    m_fraAyuda->hide();
    // Moving over the form, the grid or the frame hides the help again.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_lista->grdDatos()),
                       static_cast<QWidget*>(m_lista->fraDatos())})
        w->installEventFilter(this);

    connect(m_lista, &ListaMantenimiento::estadoCambiado, this, &frmLiqMulta::alCambiarEstado);
    resize(720, 520);
    try {
        CursorEspera espera;
        // The types go in before the rows: the combo is bound to the column tipo and can only show
        // a code it already has as an entry.
        UtilForm::CargarCombo(sesion.referencia, QStringLiteral("select * from tipoMulta order by codigo"),
                              m_cboTipoMulta, QStringLiteral("descrip"), QStringLiteral("codigo"));
        m_lista->cargar();
        // Reached only when both reads succeed; Inicializo() does not open the dialog without it.
        m_cargado = true;
    } catch (const ErrorBD& e) {
        PausaCursor pausa;
        Mensajes::MostrarError(e.descripcion());
    }
    terminarCarga();
    UtilForm::UbicarFormulario(this, 2, 2);
}

// The list's signals are cut before the base classes are destroyed, since alCambiarEstado() must
// not run on a dialog whose own members are gone.
frmLiqMulta::~frmLiqMulta() { m_lista->disconnect(this); }

void frmLiqMulta::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& titulo, bool edicion, QWidget* padre) {
    frmLiqMulta f(sesion, dj, titulo, edicion, padre);
    if (f.cargado())
        f.ejecutar();
}

QString frmLiqMulta::condicion() const { return condicionClaveDDJJ(); }

QVariantList frmLiqMulta::parametros() const { return valoresClaveDDJJ(m_dj); }

std::vector<ColumnaGrilla> frmLiqMulta::columnas() const {
    return {{QStringLiteral("Tipo"), QStringLiteral("tipo"), 700, Qt::AlignLeft, {}},
            {QStringLiteral("Nro res"), QStringLiteral("nroRes"), 1200, Qt::AlignLeft, {}},
            {QStringLiteral("Número"), QStringLiteral("nroExp"), 1200, Qt::AlignLeft, {}},
            {QStringLiteral("Fecha pago"), QStringLiteral("fechaPago"), 1300, Qt::AlignLeft, {}},
            {QStringLiteral("Importe "), QStringLiteral("importe"), 1500, Qt::AlignRight,
             QStringLiteral("###,###,###,##0.0")}};
}

// Takes any list state not named here as browsing. m_estado is set first because its number is
// what the Tags are matched against: Modificando gives 3, which turns on the fields tagged %2%3%.
void frmLiqMulta::alCambiarEstado(int estadoLista) {
    switch (estadoLista) {
    case ListaMantenimiento::Agregando:
        m_estado = Agregando;
        break;
    case ListaMantenimiento::Modificando:
        m_estado = Modificando;
        break;
    case ListaMantenimiento::SinFilas:
        m_estado = SinMultas;
        break;
    default:
        m_estado = Navegando;
    }
    UtilForm::AplicarEstado(this, QString::number(m_estado), true, true);
}

// Fills the controls the list does not bind. A missing part is passed as an invalid QVariant, so
// the box is emptied instead of showing 0.
void frmLiqMulta::mostrar(const Recordset& rs) {
    const Multas::Multa m = Multas::deFila(rs);
    for (int i = 0; i < Multas::kPartes; ++i) {
        const auto& v = m.expediente[i];
        m_txtNroExp[i]->fijarValor(v ? QVariant(*v) : QVariant());
    }
    m_txtNroExp6->setText(m.sinExpediente() ? QString() : rs.Valor(QStringLiteral("doble")).toString());
}

void frmLiqMulta::limpiar() {
    for (TextoValidado* t : m_txtNroExp)
        t->fijarValor(QVariant());
    m_txtNroExp6->clear();
}

Multas::Multa frmLiqMulta::multaMostrada() const {
    Multas::Multa m;
    m.tipo = m_cboTipoMulta->currentIndex() >= 0 ? m_cboTipoMulta->currentData().toInt() : 0;
    m.nroRes = numeroDe(m_txtNroRes);
    for (int i = 0; i < Multas::kPartes; ++i)
        m.expediente[i] = numeroDe(m_txtNroExp[i]);
    m.fechaPago = m_txtFechaPago->Fecha();
    m.importe = m_txtTotalImp->valor().toDouble();
    return m;
}

// The type of the row the recordset stands on, which can differ from the combo's during an edit.
// With no recordset or no current row it gives 0, and the print actions then do nothing.
int frmLiqMulta::tipoActual() const {
    const Recordset* rs = m_lista->recordset();
    return rs && rs->HayActual() ? rs->Valor(QStringLiteral("Tipo")).toInt() : 0;
}

// Takes the three actions this screen handles itself and leaves the rest to the base class. The
// catch covers both, so an ErrorBD that escapes from printing, deleting or rereading ends as a
// message.
void frmLiqMulta::despachar(Accion accion, int indice) {
    try {
        switch (accion) {
        case Accion::Aceptar:
            aceptar();
            return;
        case Accion::Imprimir:
            if (tipoActual())
                ImpresionMulta::imprimirDetalleMulta(this, m_sesion, m_dj, tipoActual());
            return;
        case Accion::Formulario:
            imprimirFormulario();
            return;
        default:
            DialogoMantenimiento::despachar(accion, indice);
        }
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

void frmLiqMulta::aceptar() {
    // The boxes' own checks (a number out of its limits, a half-typed date) come first.
    if (!UtilForm::ValidarRequeridos(m_lista->fraDatos()))
        return;
    const bool agregando = m_estado == Agregando;
    // Taken once, so the fine that is checked, written and searched for afterwards is the same
    // even though reabrir() refreshes the screen.
    const Multas::Multa m = multaMostrada();
    const QList<Rechazo> rechazos = Multas::verificoMulta(m_sesion.declaraciones, m_dj, m, agregando);
    for (const Rechazo& r : rechazos)
        Mensajes::MostrarRechazo(this, r, Mensajes::Tipo::Aviso);
    if (!rechazos.isEmpty())
        return;
    try {
        // When changing, the key is the type of the stored row: if a fine of type 3 is switched to
        // 5 in the combo, m.tipo is 5 and tipoActual() still gives 3, the row to rewrite.
        Multas::guardarMulta(m_sesion.declaraciones, m_dj, m,
                             agregando ? std::nullopt : std::optional<int>(tipoActual()));
    } catch (const ErrorBD& e) {
        if (e.numero() == CodigoError::ClaveDuplicada)
            Mensajes::MostrarAdvertencia(Multas::mensajeClaveDuplicada(), m_cboTipoMulta);
        else
            Mensajes::MostrarError(e.descripcion());
        // Leaving before pasoEstado() keeps the edit open with what was typed.
        return;
    }
    // Browsing again, on the fine just written.
    m_lista->pasoEstado(ListaMantenimiento::Navegando);
    // Outside the inner try: an error here is caught in despachar(), when the fine is already
    // stored.
    m_lista->reabrir();
    if (Recordset* rs = m_lista->recordset()) {
        // The reopened recordset need not stand on the saved fine, so it is found by type, which
        // is unique within the declaration.
        rs->FindFirst(Recordset::Igual(QStringLiteral("Tipo"), m.tipo));
        m_lista->grdDatos()->seguirRecordset();
    }
    m_lista->pasoMostrar(true);
}

void frmLiqMulta::imprimirFormulario() {
    const int tipo = tipoActual();
    if (!tipo)
        return;
    if (m_txtFechaPago->Fecha() < Reloj::hoy()) {
        Mensajes::MostrarAdvertencia(Multas::mensajeFechaFormulario(), m_txtFechaPago);
        UtilForm::PonerFoco(m_txtFechaPago);
        return;
    }
    FrmOpPresIntMul generacion(m_sesion, m_dj, tipo, this);
    generacion.setComentario(DeclaracionMulta::comentario(m_dj));
    generacion.ejecutar();
}

// Works in the dialog's coordinates. adjustSize() comes first because both positions use the
// frame's size.
void frmLiqMulta::mostrarAyudaRapida() {
    m_fraAyuda->adjustSize();
    const QRect dibujo(m_imgAyuda->mapTo(this, QPoint(0, 0)), m_imgAyuda->size());
    // Over the list and its fields, never over the button strip.
    const int derecha = m_lista->mapTo(this, QPoint(m_lista->width(), 0)).x();
    // Just above the picture, which stays in sight.
    const int x = qBound(0, dibujo.left(), qMax(0, derecha - m_fraAyuda->width()));
    // With the picture at 300 and a frame 120 high the top is 300 - 120 - 4 = 176; with the
    // picture at 50 it would be -74 and becomes 0.
    const int y = qBound(0, dibujo.top() - m_fraAyuda->height() - 4, qMax(0, height() - m_fraAyuda->height()));
    m_fraAyuda->move(x, y);
    m_fraAyuda->raise();
    m_fraAyuda->show();
}

// Enter is needed beside MouseMove, which a widget without mouse tracking receives only while a
// button is held. The event goes on to the base class, so showing or hiding the help does not use
// it up.
bool frmLiqMulta::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::Enter || evento->type() == QEvent::MouseMove) {
        if (objeto == m_imgAyuda)
            mostrarAyudaRapida();
        else if (m_fraAyuda->isVisible())
            m_fraAyuda->hide();
    }
    return DialogoMantenimiento::eventFilter(objeto, evento);
}
