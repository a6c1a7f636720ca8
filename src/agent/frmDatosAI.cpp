/*
 * Runs the agent's main screen: the formal data, the signer and the operators on three tabs, with
 * either a note of what is missing or the checklist of the period below them. A single state
 * number decides through the tags which controls are shown and enabled, so most changes end in
 * aplicarEstado. The first two tabs are loaded, edited and saved as one unit, while the operators'
 * page runs its own edits and reports its state by signal. After each save or visit to another
 * screen, completeness is checked again, and that decides which of the two lower boxes appears.
 * The periods' screens are asked for by signal, and the checklist is read again afterwards.
 */
#include "frmDatosAI.h"

#include "agent/Act_Domicilio.h"
#include "agent/DatosAgente.h"
#include "agent/frmActividades.h"
#include "agent/frmIntegrantes.h"
#include "common/Carpetas.h"
#include "common/ChequeosDocumento.h"
#include "common/Reloj.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/ArbolHojas.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlCuit.h"
#include "forms/ControlEmail.h"
#include "forms/ControlFecha.h"
#include "forms/CursorEspera.h"
#include "forms/Documentos.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Mensajes.h"
#include "forms/PaginaMantenimiento.h"
#include "forms/Semaforo.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"
#include "printing/Impresion.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kNota = QStringLiteral(
    "Debe completar los datos del agente, la actividad principal, domicilio fiscal y del mercado, los datos de los "
    "integrantes, los datos del firmante y los datos de los operadores activos, para poder realizar la liquidación");
const QString kAtencion = QStringLiteral("Atención");

// The object name is not decoration: the Configura methods find several of these labels by it to
// retag them, so a renamed label would no longer be found.
QLabel* etiqueta(const QString& texto, const QString& nombre, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    return l;
}

} // namespace

// The operators' page comes ready made from the caller and becomes the third tab in construir. The
// widgets must all exist before cargar, which fills them and rewrites their tags.
frmDatosAI::frmDatosAI(Sesion& sesion, PaginaMantenimiento* operadores, QWidget* padre)
    : QWidget(padre), m_sesion(sesion), m_operadores(operadores) {
    setObjectName(QStringLiteral("frmDatosAI"));
    setWindowTitle(UtilForm::TituloConCuit(QStringLiteral("Datos generales"), sesion.lineaComando));
    construir();
    cargar();
}

frmDatosAI::~frmDatosAI() = default;

QAbstractButton* frmDatosAI::cmdMant(int indice) const { return m_botonera->boton(indice); }

// The page is created without a parent; adding it to the tab widget gives it one, which then owns
// it and everything on it.
QWidget* frmDatosAI::construirAgente() {
    auto* pagina = new QWidget;
    auto* fmeCuit = new QGroupBox(QStringLiteral("C.U.I.T."), pagina);
    m_lblCUIT = etiqueta(QString(), QStringLiteral("lblCUIT"), fmeCuit);
    (new QHBoxLayout(fmeCuit))->addWidget(m_lblCUIT);
    auto* fmeRazon = new QGroupBox(QStringLiteral("Razón Social "), pagina);
    m_lblRazonSocial = etiqueta(QString(), QStringLiteral("lblRazonSocial"), fmeRazon);
    (new QHBoxLayout(fmeRazon))->addWidget(m_lblRazonSocial);
    for (QLabel* l : {m_lblCUIT, m_lblRazonSocial}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }

    m_fraDatosGenerales = new QGroupBox(QStringLiteral("Datos generales "), pagina);
    m_fraDatosGenerales->setObjectName(QStringLiteral("fraDatosGenerales"));
    auto* form = new QFormLayout(m_fraDatosGenerales);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Gives a field its name, tag and label in one step. The name has to match the one a refusal
    // carries, since validoDatosAgente looks the control up by it to show the message there and
    // give it the focus.
    auto fila = [&](const QString& texto, const QString& nombreEtiqueta, QWidget* campo, const QString& nombre,
                    const QString& tag) {
        campo->setObjectName(nombre);
        FijarTag(campo, tag);
        auto* l = etiqueta(texto, nombreEtiqueta, m_fraDatosGenerales);
        l->setBuddy(campo);
        form->addRow(l, campo);
    };
    m_cboNaturalezaJuridica = new QComboBox;
    fila(QStringLiteral("Naturaleza Jurídica :"), QStringLiteral("lblNaturalezaJuridica"), m_cboNaturalezaJuridica,
         QStringLiteral("cboNaturalezaJuridica"), QStringLiteral(";ENABLED=1;REQ=SI;"));
    m_dteAltaImpuesto = new ControlFecha;
    m_dteAltaImpuesto->setSeparador(QLatin1Char('/'));
    m_dteAltaImpuesto->setMensajeerr(QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"));
    m_dteAltaImpuesto->setFixedWidth(100);
    fila(QStringLiteral("Alta en el Impuesto :"), QStringLiteral("lblAltaImpuesto"), m_dteAltaImpuesto,
         QStringLiteral("dteAltaImpuesto"), QStringLiteral(";ENABLED=1;REQ=SI;"));
    m_cboTipoDeIVA = new QComboBox;
    fila(QStringLiteral("I.V.A. :"), QStringLiteral("lblTipoDeIVA"), m_cboTipoDeIVA, QStringLiteral("cboTipoDeIVA"),
         QStringLiteral(";ENABLED=1;REQ=SI;"));
    m_cboTipoDeRegimen = new QComboBox;
    // Starts as not required; choosing a nature of a type other than "1" turns the requirement on.
    fila(QStringLiteral("Tipo de Régimen :"), QStringLiteral("lblTipoDeRegimen"), m_cboTipoDeRegimen,
         QStringLiteral("cboTipoDeRegimen"), QStringLiteral(";ENABLED=1;REQ=NO;"));
    m_txtInscripcionIIBB = new TextoValidado;
    m_txtInscripcionIIBB->setTipodatos(TextoValidado::Entero);
    // Ten characters and a highest value of ten nines set the same limit, once by length and once
    // by number.
    m_txtInscripcionIIBB->setMaxlength(10);
    m_txtInscripcionIIBB->setNromax(9999999999.0);
    m_txtInscripcionIIBB->setFixedWidth(110);
    fila(QStringLiteral("Conv. Multilateral Nº :"), QStringLiteral("lblInscripcionIIBB"), m_txtInscripcionIIBB,
         QStringLiteral("txtInscripcionIIBB"), QStringLiteral(";ENABLED=1;REQ=NO;"));
    for (QComboBox* c : {m_cboNaturalezaJuridica, m_cboTipoDeIVA, m_cboTipoDeRegimen})
        c->setMinimumWidth(300);

    m_tvwDatos = new ArbolHojas(pagina);
    m_tvwDatos->setObjectName(QStringLiteral("tvwDatos"));
    m_tvwDatos->setFixedWidth(210);
    FijarTag(m_tvwDatos, QStringLiteral(";ENABLED=%10%;VISIBLE=%10%1%;"));
    connect(m_tvwDatos, &ArbolHojas::hojaAbierta, this, &frmDatosAI::abrirNodo);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(fmeCuit);
    arriba->addWidget(fmeRazon, 1);
    auto* abajo = new QHBoxLayout;
    abajo->addWidget(m_fraDatosGenerales, 1);
    abajo->addWidget(m_tvwDatos);
    auto* v = new QVBoxLayout(pagina);
    v->addLayout(arriba);
    v->addLayout(abajo, 1);
    return pagina;
}

// The signer's boxes share the edit state of the agent's tab: one Modificar opens both pages and
// one Aceptar stores both.
QWidget* frmDatosAI::construirFirmante() {
    auto* pagina = new QWidget;
    m_fmeDatFir = new QGroupBox(pagina);
    m_fmeDatFir->setObjectName(QStringLiteral("fmeDatFir"));
    auto* form = new QFormLayout(m_fmeDatFir);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto fila = [&](const QString& texto, QWidget* campo, const QString& nombre, const QString& tag) {
        campo->setObjectName(nombre);
        FijarTag(campo, tag);
        // The label's name comes from the field's by swapping the three-letter prefix: "txtNombre"
        // loses "txt" and gives "lblNombre".
        auto* l = etiqueta(texto, QStringLiteral("lbl") + nombre.mid(3), m_fmeDatFir);
        l->setBuddy(campo);
        form->addRow(l, campo);
        return l;
    };
    m_txtNombre = new TextoValidado;
    m_txtNombre->setMaxlength(30);
    m_txtNombre->setFiltroTecla(true);
    m_txtNombre->setMinimumWidth(300);
    fila(QStringLiteral("Nombre y Ape&llido:"), m_txtNombre, QStringLiteral("txtNombre"),
         QStringLiteral(";ENABLED=1;DTA=datosEmp;DEF=;"));
    m_txtCaracter = new TextoValidado;
    m_txtCaracter->setMaxlength(15);
    m_txtCaracter->setFiltroTecla(true);
    m_txtCaracter->setFixedWidth(170);
    fila(QStringLiteral("&En carácter de:"), m_txtCaracter, QStringLiteral("txtCaracter"),
         QStringLiteral(";ENABLED=1;DTA=datosEmp;DEF=;"));
    m_cboTipoDoc = new QComboBox;
    m_cboTipoDoc->setMinimumWidth(200);
    fila(QStringLiteral("Tipo de document&o:"), m_cboTipoDoc, QStringLiteral("cboTipoDoc"),
         QStringLiteral(";ENABLED=1;DEF=-1;DTA=datosEmp;"));
    // Both number boxes share one place; the document type decides which one shows.
    auto* numeros = new QWidget;
    auto* h = new QHBoxLayout(numeros);
    h->setContentsMargins(0, 0, 0, 0);
    m_txtNroDoc = new TextoValidado(numeros);
    m_txtNroDoc->setObjectName(QStringLiteral("txtNroDoc"));
    m_txtNroDoc->setFixedWidth(140);
    FijarTag(m_txtNroDoc, QStringLiteral(";ENABLED=1;DTA=datosEmp;"));
    m_txtDocCUIT = new ControlCuit(numeros);
    m_txtDocCUIT->setObjectName(QStringLiteral("txtDocCUIT"));
    m_txtDocCUIT->setFixedWidth(140);
    m_txtDocCUIT->setMensajeerr(QStringLiteral("El número de documento ingresado es incorrecto."));
    FijarTag(m_txtDocCUIT, QStringLiteral(";ENABLED=1;DTA=datosEmp;"));
    h->addWidget(m_txtNroDoc);
    h->addWidget(m_txtDocCUIT);
    h->addStretch();
    m_lblNroDoc = etiqueta(QStringLiteral("&Número documento:"), QStringLiteral("lblNroDoc"), m_fmeDatFir);
    m_lblNroDoc->setBuddy(m_txtNroDoc);
    // Keeps the row as tall as a number box even while a box is hidden, so the form does not jump
    // when the document type changes.
    numeros->setMinimumHeight(m_txtNroDoc->sizeHint().height());
    form->addRow(m_lblNroDoc, numeros);
    m_txtmail = new ControlEmail;
    m_txtmail->setMinimumWidth(300);
    fila(QStringLiteral("&Correo electrónico:"), m_txtmail, QStringLiteral("txtmail"),
         QStringLiteral(";ENABLED=1;DTA=datosEmp;DEF=;"));
    // activated fires only when the user picks an item, not when code selects one. That is why
    // cargoFirmante calls alElegirTipoDoc itself after selecting the stored type.
    connect(m_cboTipoDoc, qOverload<int>(&QComboBox::activated), this, [this](int) { alElegirTipoDoc(); });
    auto* v = new QVBoxLayout(pagina);
    v->addWidget(m_fmeDatFir);
    v->addStretch();
    return pagina;
}

// Builds the tabs, the two lower boxes and the button column, and connects them last, when
// everything the handlers touch exists.
void frmDatosAI::construir() {
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSDatos"));
    m_tabs->addTab(construirAgente(), QStringLiteral("Agente de Información"));
    m_tabs->addTab(construirFirmante(), QStringLiteral("Datos del Firmante"));
    m_tabs->addTab(m_operadores, QStringLiteral("Operadores"));

    m_fmeLiquidacion = new QGroupBox(QStringLiteral("Datos"), this);
    m_fmeLiquidacion->setObjectName(QStringLiteral("fmeLiquidacion"));
    m_fmeLiquidacion->setProperty("HelpContextID", 26);
    auto* deposito = new QPushButton(QStringLiteral("&Declaraciones Juradas"), m_fmeLiquidacion);
    deposito->setObjectName(QStringLiteral("cmdDeposito"));
    FijarTag(deposito, QStringLiteral(";ACC=D;ENABLED=%0%10%;"));
    deposito->setMinimumWidth(220);
    m_cmdDeposito = deposito;
    auto* calendario = new QPushButton(QStringLiteral("Ca&lendario de presentaciones"), m_fmeLiquidacion);
    calendario->setObjectName(QStringLiteral("cmdCalendario"));
    calendario->setIcon(Semaforo::icono(Semaforo::Luz::EnCurso));
    calendario->setToolTip(QStringLiteral("Los doce meses del año, con el estado de la declaración de cada uno"));
    FijarTag(calendario, QStringLiteral(";ENABLED=%0%10%;"));
    m_cmdCalendario = calendario;
    m_lblPeriodo = etiqueta(QString(), QStringLiteral("lblPeriodo"), m_fmeLiquidacion);
    QFont negrita = m_lblPeriodo->font();
    negrita.setBold(true);
    m_lblPeriodo->setFont(negrita);
    m_lblPlazo = etiqueta(QString(), QStringLiteral("lblPlazo"), m_fmeLiquidacion);
    // The period over its due date, so neither is cut beside the buttons in a narrow window.
    auto* periodo = new QVBoxLayout;
    periodo->setSpacing(2);
    periodo->addWidget(m_lblPeriodo);
    periodo->addWidget(m_lblPlazo);
    auto* cabecera = new QHBoxLayout;
    cabecera->addLayout(periodo);
    cabecera->addStretch();
    cabecera->addWidget(calendario);
    cabecera->addWidget(deposito);
    auto* liquidacion = new QVBoxLayout(m_fmeLiquidacion);
    liquidacion->addLayout(cabecera);
    liquidacion->addLayout(construirListaDeControl());
    m_lblArchivo = etiqueta(QString(), QStringLiteral("lblArchivo"), m_fmeLiquidacion);
    m_lblArchivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lblArchivo->hide();
    liquidacion->addWidget(m_lblArchivo);
    connect(deposito, &QPushButton::clicked, this, &frmDatosAI::cmdDeposito_Click);
    connect(calendario, &QPushButton::clicked, this, [this] {
        // Opens the calendar on the year of the declaration in the checklist, or on the current
        // year while there is none (anio 0). The checklist is read again afterwards, as the
        // calendar may have led to changes.
        Q_EMIT calendarioPedido(m_lista.dj.anio > 0 ? m_lista.dj.anio : Reloj::hoy().year());
        refrescarListaDeControl();
    });

    m_fmeNotas = new QGroupBox(QStringLiteral("Importante"), this);
    m_fmeNotas->setObjectName(QStringLiteral("fmeNotas"));
    m_lblNotas = etiqueta(QString(), QStringLiteral("lblNotas"), m_fmeNotas);
    m_lblNotas->setAlignment(Qt::AlignCenter);
    m_lblNotas->setWordWrap(true);
    // What is missing, a line each; a double click (or Enter) goes where it is completed.
    m_lstFaltantes = new QListWidget(m_fmeNotas);
    m_lstFaltantes->setObjectName(QStringLiteral("lstFaltantes"));
    m_lstFaltantes->setFrameShape(QFrame::NoFrame);
    m_lstFaltantes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_lstFaltantes->setTextElideMode(Qt::ElideRight);
    // Rows of one height let mostrarFaltantes size the whole list from its first row.
    m_lstFaltantes->setUniformItemSizes(true);
    m_lstFaltantes->hide();
    m_lstFaltantes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Lines of the note, not a box of their own.
    m_lstFaltantes->viewport()->setAutoFillBackground(false);
    connect(m_lstFaltantes, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row number is the index into m_faltantes, which mostrarFaltantes fills in the same
        // order. The entry is copied into the delayed call, because going there can replace
        // m_faltantes before the entry has been used.
        const int fila = m_lstFaltantes->row(item);
        if (fila < 0 || fila >= m_faltantes.size())
            return;
        // Once the activation is over: going there checks the data again and refills the list.
        QTimer::singleShot(0, this, [this, f = m_faltantes.at(fila)] { irAFaltante(f); });
    });
    auto* notas = new QVBoxLayout(m_fmeNotas);
    notas->addWidget(m_lblNotas);
    notas->addWidget(m_lstFaltantes);
    // Starts hidden on purpose: verificoDatosCompletos takes the step from hidden to shown as the
    // moment to read the checklist.
    m_fmeLiquidacion->hide();

    m_botonera = new BotoneraMant(this);
    BotoneraMant* b = m_botonera;
    // The first argument is the index that cmdMant takes. alCambiarPestania,
    // verificoDatosCompletos and others retag buttons 0, 1, 2, 3 and 6 by that number, so
    // renumbering here means changing them all.
    b->agregar(0, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
    b->agregar(1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=10;ENABLED=10;"));
    b->agregar(2, QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
    b->agregar(3, QStringLiteral("Imp"), QStringLiteral(";ACC=I;ENABLED=10;VISIBLE=10;"));
    b->agregar(4, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    b->agregar(5, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    b->agregar(6, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;"));
    b->agregar(7, QStringLiteral("Buscar"), QStringLiteral(";ACC=BUSCAR;ENABLED=0;VISIBLE=0;"));

    auto* izquierda = new QVBoxLayout;
    izquierda->addWidget(m_tabs, 1);
    izquierda->addWidget(m_fmeLiquidacion);
    izquierda->addWidget(m_fmeNotas);
    auto* todo = new QHBoxLayout(this);
    todo->setContentsMargins(8, 8, 0, 8);
    todo->addLayout(izquierda, 1);
    todo->addWidget(m_botonera);
    connect(m_botonera, &BotoneraMant::accionPedida, this, [this](Accion accion, int) { ejecutar(accion); });
    // The operators' page owns its edits; this signal is how its state becomes the state of the
    // whole screen while its tab is in front.
    connect(m_operadores, &PaginaMantenimiento::estadoCambiado, this, &frmDatosAI::alCambiarEstadoOperadores);
    // Moving to another operator checks completeness again, but only with that tab in front, so a
    // reload behind another tab costs nothing here.
    connect(m_operadores, &PaginaMantenimiento::filaMostrada, this, [this] {
        if (m_tabs->currentIndex() == Operadores)
            verificoDatosCompletos();
    });

    // Reacts to the user's choice only; when stored data are loaded, cargoDatosAgente calls the
    // same configuration by hand.
    connect(m_cboNaturalezaJuridica, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0)
            Configura_cboNaturalezaJuridica(m_cboNaturalezaJuridica->itemData(i).toInt());
    });
    connect(m_cboTipoDeRegimen, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i >= 0)
            Configura_cboTipoDeRegimen(m_cboTipoDeRegimen->itemData(i).toInt());
    });
    // Connected last because adding the first tab already changes the current one, and the handler
    // needs the buttons, which are built after the tabs.
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmDatosAI::alCambiarPestania);
}

// Fills the screen once. A database error anywhere inside ends the load, sets m_cargaFallida and
// is shown in a single message.
void frmDatosAI::cargar() {
    CursorEspera espera;
    // While this is set, verificoDatosCompletos passes its errors up instead of showing them and
    // leaves the checklist alone, so the load reports and reads each thing once.
    m_cargando = true;
    try {
        setProperty("HelpContextID", 12);
        m_tabs->setCurrentIndex(Agente);
        UtilForm::RegistrarFormulario(this);
        m_botonera->prepararBotones();
        // An alta in the future makes no sense: today is the latest day the box takes.
        m_dteAltaImpuesto->setFechaMaxima(Reloj::hoy());
        ConexionBD& ref = m_sesion.referencia;
        UtilForm::CargarCombo(ref, QStringLiteral("select * from NaturalezaJuridica order by Naj_Descripcion"),
                              m_cboNaturalezaJuridica, QStringLiteral("Naj_Descripcion"), QStringLiteral("Naj_Codigo"));
        UtilForm::CargarCombo(ref, QStringLiteral("select * from TipoDeRegimen order by Reg_Descripcion"),
                              m_cboTipoDeRegimen, QStringLiteral("Reg_Descripcion"), QStringLiteral("Reg_Codigo"));
        UtilForm::CargarCombo(ref, QStringLiteral("select * from TipoDeIVA order by Iva_Descripcion"), m_cboTipoDeIVA,
                              QStringLiteral("Iva_Descripcion"), QStringLiteral("Iva_Codigo"));
        UtilForm::CargarCombo(ref, QStringLiteral("select * from tipoDocume order by descrip"), m_cboTipoDoc,
                              QStringLiteral("descrip"), QStringLiteral("idTipoDoc"));
        configuroTipoDocumento(m_sesion.declaraciones, m_cboTipoDoc, m_txtNroDoc, m_txtDocCUIT, m_lblNroDoc,
                               QStringLiteral("Fir_NroDocume"));
        pasoEstado(Navegando);
        // No members until a stored nature says otherwise; with no formal data the Integrantes
        // leaf refuses to open.
        m_integrantesPermitidos = false;
        m_operadores->preparar(this);
        // The agent's data go first because they set m_tipoNaturaleza, which the completeness
        // check needs. The check is repeated after the signer, whose data also count.
        cargoDatosAgente();
        cargoFirmante();
        verificoDatosCompletos();
        if (m_datosCompletos)
            refrescarListaDeControl();
        // Called directly because the Agente tab was already current, so no change signal would
        // set its buttons. It also applies the state that cargoDatosAgente only stored.
        alCambiarPestania(Agente);
    } catch (const ErrorBD& e) {
        m_cargaFallida = true;
        PausaCursor pausa;
        Mensajes::MostrarError(e.descripcion());
    }
    m_cargando = false;
}

void frmDatosAI::pasoEstado(int estado) {
    m_estado = estado;
    aplicarEstado();
}

// AplicarEstado sets the enabled state from the tags and knows nothing of the checklist, so the
// steps' own rule has to be applied after it each time. Swapping the two calls would let the tags
// have the last word over waiting steps.
void frmDatosAI::aplicarEstado() {
    UtilForm::AplicarEstado(this, QString::number(m_estado), true, true);
    habilitarPasos();
}

void frmDatosAI::habilitarPasos() {
    // A step that waits for an earlier one has nothing to open yet; none opens while the agent's
    // data are being edited.
    for (const ListaDeControl::Item& item : m_lista.pasos)
        m_cmdPaso[std::size_t(item.paso)]->setEnabled(!editando() && item.estado != ListaDeControl::Estado::Espera);
}

// Locks the side that is not being worked on: the agent and signer tabs open and close together,
// and the operators' tab is their opposite. ejecutar opens all three again once no edit is going.
void frmDatosAI::habilitarPestanias(bool soloOperadores) {
    m_tabs->setTabEnabled(Agente, !soloOperadores);
    m_tabs->setTabEnabled(Firmante, !soloOperadores);
    m_tabs->setTabEnabled(Operadores, soloOperadores);
}

// Gives the tab its focus, its help topic and its set of buttons, then applies them with the state
// that belongs to it.
void frmDatosAI::alCambiarPestania(int pestania) {
    if (pestania == Agente && m_cboNaturalezaJuridica->isEnabled())
        UtilForm::PonerFoco(m_cboNaturalezaJuridica);
    if (pestania == Firmante && m_txtNombre->isEnabled())
        UtilForm::PonerFoco(m_txtNombre);
    // During an edit the user can move between the agent's and the signer's tabs. Going on would
    // put the state back to Navegando and lose the edit.
    if (m_estado == Modificando || m_estado == OperadoresAgregando)
        return;
    // A common starting set for all tabs; the branches below then retag the buttons that the
    // chosen tab offers.
    FijarTag(cmdMant(2), QStringLiteral(";ACC=A;VISIBLE=99;ENABLED=%0%4%;"));
    FijarTag(cmdMant(1), QStringLiteral(";ACC=M;VISIBLE=99;ENABLED=4;"));
    FijarTag(cmdMant(0), QStringLiteral(";ACC=E;VISIBLE=99;ENABLED=0;"));
    FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=99;ENABLED=10;"));
    FijarTag(cmdMant(6), QStringLiteral(";ACC=IMPORTAR;VISIBLE=99;ENABLED=%0%4%;"));
    if (pestania == Operadores) {
        setProperty("HelpContextID", 9);
        // Takes over the state the operators' list is in, which need not be the plain Navegando of
        // the other two tabs. aplicarEstado at the end puts it into effect.
        m_estado = m_operadores->estadoNavegacion();
        FijarTag(cmdMant(2), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
        FijarTag(cmdMant(1), QStringLiteral(";ACC=M;VISIBLE=0;ENABLED=0;"));
        FijarTag(cmdMant(0), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
        FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=0;ENABLED=0;"));
        FijarTag(cmdMant(6), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;"));
    } else {
        setProperty("HelpContextID", pestania == Agente ? 12 : 8);
        m_estado = Navegando;
        FijarTag(cmdMant(1), QStringLiteral(";ACC=M;VISIBLE=10;ENABLED=10;"));
        // Printing is offered on a tab only when its own data are stored: the formal data for the
        // agent's tab, the signer's row for the other.
        if (pestania == Agente ? m_datosFormales : m_firmante)
            FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=10;ENABLED=10;"));
    }
    aplicarEstado();
}

// Runs a button by its index; an index without a button does nothing.
void frmDatosAI::cmdMant_Click(int indice) {
    if (QAbstractButton* boton = cmdMant(indice))
        ejecutar(accionDe(boton));
}

// The one entry for the button actions. It locks the tabs first, runs the action where the current
// tab belongs, and unlocks them only if no edit is left open.
void frmDatosAI::ejecutar(Accion accion) {
    const bool enOperadores = m_tabs->currentIndex() == Operadores;
    habilitarPestanias(enOperadores);
    if (enOperadores) {
        // The tab's list drives the state through its signal.
        m_operadores->ejecutar(accion);
    } else {
        try {
            switch (accion) {
            case Accion::Modificar:
                pasoEstado(Modificando);
                // Leaves before the unlocking below, so the operators' tab stays closed for as
                // long as the edit lasts.
                return;
            case Accion::Imprimir:
                imprimo();
                break;
            case Accion::Cancelar:
                // Cancelling reads the stored rows again, which overwrites whatever was typed on
                // both tabs.
                cargoDatosAgente();
                cargoFirmante();
                pasoEstado(Navegando);
                break;
            case Accion::Aceptar:
                // A refused check or a failed save returns with the state still Modificando, so
                // what was typed stays in the boxes for another try. grabaDatosAgente runs only if
                // the check passed.
                if (!validoDatosAgente() || !grabaDatosAgente())
                    return;
                // Reading back after the save shows what was really stored, including values
                // dropped because their box was hidden, and refreshes the marks of the tree. The
                // completeness check needs the nature's type set by this load.
                cargoDatosAgente();
                cargoFirmante();
                pasoEstado(Navegando);
                verificoDatosCompletos();
                refrescarListaDeControl();
                break;
            default:
                break;
            }
        } catch (const ErrorBD& e) {
            Mensajes::MostrarError(e.descripcion());
        }
    }
    // An add or edit still going (or refused) keeps the screen on its tab.
    if (editando())
        return;
    // Reached after a cancel, a finished save or an action that opened no edit, so every tab is
    // free again.
    m_tabs->setTabEnabled(Agente, true);
    m_tabs->setTabEnabled(Firmante, true);
    m_tabs->setTabEnabled(Operadores, true);
    if (!enOperadores) {
        if (m_datosFormales || m_firmante)
            FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=10;ENABLED=10;"));
        pasoEstado(Navegando);
    }
}

// The page may report a state while another tab is in front; taking it then would overwrite the
// state of the agent's data.
void frmDatosAI::alCambiarEstadoOperadores(int estado) {
    if (m_tabs->currentIndex() == Operadores)
        pasoEstado(estado);
}

// The state is passed as a function, not as a value, so that it can be asked again after an action
// has ended the edit.
bool frmDatosAI::puedeCerrar() {
    return m_botonera->terminarEdicion([this] { return editando(); });
}

// The buttons get the key first; what they do not take follows the usual Qt path.
void frmDatosAI::keyPressEvent(QKeyEvent* evento) {
    if (!m_botonera->atenderTecla(evento, editando()))
        QWidget::keyPressEvent(evento);
}

// Type "1" hides the regime, the start date, the I.V.A. and the agreement number, makes them
// optional and empties them. Any other type shows the first three and requires them, while the
// agreement number is left to Configura_cboTipoDeRegimen.
void frmDatosAI::Configura_cboNaturalezaJuridica(int codigo) {
    const QString tipo = DatosAgente::tipoNaturaleza(m_sesion.declaraciones, codigo);
    const QStringList etiquetas = {QStringLiteral("lblTipoDeRegimen"), QStringLiteral("lblAltaImpuesto"),
                                   QStringLiteral("lblTipoDeIVA")};
    QList<QWidget*> campos = {m_cboTipoDeRegimen, m_dteAltaImpuesto, m_cboTipoDeIVA};
    if (tipo == QLatin1String("1")) {
        for (const QString& n : etiquetas + QStringList{QStringLiteral("lblInscripcionIIBB")})
            FijarTag(findChild<QLabel*>(n), QStringLiteral(";VISIBLE=999;"));
        for (QWidget* w : campos + QList<QWidget*>{m_txtInscripcionIIBB})
            FijarTag(w, QStringLiteral(";ENABLED=1;VISIBLE=999;REQ=NO;"));
        // Emptied because nobody could see or correct these values once hidden; a later change of
        // nature starts with blank boxes.
        m_txtInscripcionIIBB->fijarValor(QVariant());
        m_dteAltaImpuesto->fijarValor(QVariant());
        m_cboTipoDeRegimen->setCurrentIndex(-1);
        m_cboTipoDeIVA->setCurrentIndex(-1);
    } else {
        for (const QString& n : etiquetas)
            FijarTag(findChild<QLabel*>(n), QStringLiteral(";VISIBLE=%10%1%;"));
        for (QWidget* w : campos)
            FijarTag(w, QStringLiteral(";ENABLED=1;VISIBLE=%10%1%;REQ=SI;"));
    }
    m_integrantesPermitidos = DatosAgente::admiteIntegrantes(tipo);
    // Kept for the completeness check and for the count of members to delete, both of which depend
    // on the type and not on the code.
    m_tipoNaturaleza = tipo;
    // New tags change nothing on screen until they are applied. cargoDatosAgente reads isHidden
    // right after configuring, so this call cannot be left out.
    aplicarEstado();
}

// Only a regime with an agreement shows and requires the number. For the others it is emptied as
// well as hidden, so a number typed under an earlier choice does not linger.
void frmDatosAI::Configura_cboTipoDeRegimen(int codigo) {
    auto* lbl = findChild<QLabel*>(QStringLiteral("lblInscripcionIIBB"));
    if (DatosAgente::regimenConConvenio(m_sesion.declaraciones, codigo)) {
        FijarTag(lbl, QStringLiteral(";VISIBLE=%10%1%;"));
        FijarTag(m_txtInscripcionIIBB, QStringLiteral(";ENABLED=1;VISIBLE=%10%1%;REQ=SI;"));
    } else {
        FijarTag(lbl, QStringLiteral(";VISIBLE=999;"));
        FijarTag(m_txtInscripcionIIBB, QStringLiteral(";ENABLED=1;VISIBLE=999;REQ=NO;"));
        m_txtInscripcionIIBB->fijarValor(QVariant());
    }
    aplicarEstado();
}

void frmDatosAI::alElegirTipoDoc() {
    try {
        configuroTipoDocumento(m_sesion.declaraciones, m_cboTipoDoc, m_txtNroDoc, m_txtDocCUIT, m_lblNroDoc,
                               QStringLiteral("Fir_NroDocume"));
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

// Loads the formal data into the first tab and is also used to undo an edit. With no stored row it
// empties the boxes and marks that there is nothing to print.
void frmDatosAI::cargoDatosAgente() {
    m_lblCUIT->setText(formatoCuit(m_sesion.cuitAgente));
    m_lblRazonSocial->setText(m_sesion.razonSocialAgente);
    auto rs = m_sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"),
                                                    {m_sesion.cuitAgente});
    if (rs->RecordCount() == 0) {
        UtilForm::LimpiarCampos(m_fraDatosGenerales);
        m_txtInscripcionIIBB->fijarValor(QVariant());
        m_dteAltaImpuesto->fijarValor(QVariant());
        m_cboNaturalezaJuridica->setCurrentIndex(-1);
        m_cboTipoDeRegimen->setCurrentIndex(-1);
        m_cboTipoDeIVA->setCurrentIndex(-1);
        m_datosFormales = false;
        FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=99;ENABLED=10;"));
    } else {
        // Both values are held aside before any configuration, because configuring the nature or
        // the regime can empty their boxes.
        const QVariant iibb = rs->Valor(QStringLiteral("InscripcionIIBB"));
        const QVariant alta = rs->Valor(QStringLiteral("AltaImpuesto"));
        m_txtInscripcionIIBB->fijarValor(iibb);
        m_dteAltaImpuesto->fijarValor(alta);
        // Selecting by code does not fire activated, so the configuration is called here. A code
        // that is not in the box skips it and leaves the earlier tags and type in force.
        if (UtilForm::SeleccionarCombo(rs->Valor(QStringLiteral("Naj_Codigo")), m_cboNaturalezaJuridica) >= 0)
            Configura_cboNaturalezaJuridica(m_cboNaturalezaJuridica->currentData().toInt());
        // The nature's configuration empties what it hides; a stored row shows what it holds.
        if (m_tipoNaturaleza != QLatin1String("1")) {
            m_dteAltaImpuesto->fijarValor(alta);
            if (UtilForm::SeleccionarCombo(rs->Valor(QStringLiteral("Reg_Codigo")), m_cboTipoDeRegimen) >= 0)
                Configura_cboTipoDeRegimen(m_cboTipoDeRegimen->currentData().toInt());
            // The regime configured just before decides whether this box is shown. If it is hidden
            // the stored number is not put back, which keeps a value out of a box the user cannot
            // see.
            m_txtInscripcionIIBB->fijarValor(m_txtInscripcionIIBB->isHidden() ? QVariant() : iibb);
            UtilForm::SeleccionarCombo(rs->Valor(QStringLiteral("Iva_Codigo")), m_cboTipoDeIVA);
        }
        m_datosFormales = true;
        FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=10;ENABLED=10;"));
    }
    verificoDatosCompletos();
    // Only stored, not applied: the callers follow with pasoEstado or alCambiarPestania, which put
    // it into effect.
    m_estado = Navegando;
    cargoArbolAgente();
}

// Loads the signer's row. The flag and the print button start as if nothing were stored and are
// turned on at the end, when the row has been read.
void frmDatosAI::cargoFirmante() {
    FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=999;ENABLED=10;"));
    m_firmante = false;
    auto rs = m_sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM DatosFirmante WHERE cuit = ?"),
                                                    {m_sesion.cuitAgente});
    if (rs->RecordCount() == 0) {
        // Nothing stored: whatever was typed and cancelled goes too.
        UtilForm::LimpiarCampos(m_fmeDatFir);
        // The cleared document type also has to reach the number boxes, or they would stay set up
        // for the type chosen before.
        alElegirTipoDoc();
        return;
    }
    m_txtNombre->fijarValor(rs->Valor(QStringLiteral("Fir_ApelliyNombre")));
    m_txtCaracter->fijarValor(rs->Valor(QStringLiteral("Fir_Caracter")));
    UtilForm::SeleccionarCombo(rs->Valor(QStringLiteral("Fir_TipoDocume")), m_cboTipoDoc);
    // The type is selected and its boxes set up before the number is filled in, because the type
    // decides which of the two boxes receives it. With no type selected, the number goes to the
    // plain one.
    alElegirTipoDoc();
    const QVariant nro = rs->Valor(QStringLiteral("Fir_NroDocume"));
    if (documentoEsCuit() && m_cboTipoDoc->currentIndex() >= 0)
        m_txtDocCUIT->fijarValor(nro);
    else
        m_txtNroDoc->fijarValor(nro);
    const QVariant mail = rs->Valor(QStringLiteral("Fir_Email"));
    // An empty stored address is passed as null, so the box takes it as no value and not as an
    // empty text.
    m_txtmail->fijarValor(mail.toString().isEmpty() ? QVariant() : mail);
    m_firmante = true;
    FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=10;ENABLED=10;"));
}

// Rebuilds the tree so that each leaf shows whether its data are filled in. The leaf that was
// current is remembered by its key and chosen again, as the old items are replaced.
void frmDatosAI::cargoArbolAgente() {
    try {
        const QString abierta = m_tvwDatos->claveActual();
        QTreeWidgetItem* raiz = m_tvwDatos->empezar(QStringLiteral("Datos del Agente"));
        const struct {
            const char* clave;
            const char* texto;
            DatosAgente::Nodo nodo;
        } hojas[] = {{"frmActividades", "Actividades", DatosAgente::Nodo::Actividades},
                     {"Act_Domicilio_F", "Domicilio Fiscal", DatosAgente::Nodo::DomicilioFiscal},
                     {"Act_Domicilio_M", "Domicilio del Mercado", DatosAgente::Nodo::DomicilioMercado},
                     {"frmIntegrantes", "Integrantes", DatosAgente::Nodo::Integrantes}};
        // The keys given here are the ones abrirNodo compares and irAFaltante chooses by, so a key
        // changed in one place must be changed in the others.
        for (const auto& h : hojas)
            m_tvwDatos->agregarHoja(raiz, QString::fromUtf8(h.texto), QString::fromUtf8(h.clave),
                                    DatosAgente::nodoLleno(m_sesion.declaraciones, m_sesion.cuitAgente, h.nodo));
        if (!abierta.isEmpty())
            m_tvwDatos->elegir(abierta);
    } catch (const ErrorBD&) {
    }
}

// Opens the screen behind a leaf, then checks the data again and redraws the marks. An empty key,
// the key "main" and an edit in progress open nothing.
void frmDatosAI::abrirNodo(const QString& clave) {
    if (clave.isEmpty() || clave == QLatin1String("main") || editando())
        return;
    try {
        const QString cuit = m_sesion.cuitAgente;
        if (clave == QLatin1String("frmActividades")) {
            CursorEspera espera;
            frmActividades::Inicializo(m_sesion, cuit,
                                       formatoCuit(cuit) + QLatin1Char(' ') + m_sesion.razonSocialAgente,
                                       QStringLiteral("DatosFormales_Naiib_Sec"), {}, this);
        } else if (clave == QLatin1String("Act_Domicilio_F") || clave == QLatin1String("Act_Domicilio_M")) {
            CursorEspera espera;
            // 1 asks for the fiscal address and 2 for the market's, the same numbers as
            // Domicilios::Fiscal and Domicilios::Mercado.
            Act_Domicilio::Ejecutar(m_sesion, this, clave == QLatin1String("Act_Domicilio_F") ? 1 : 2, cuit);
        } else if (clave == QLatin1String("frmIntegrantes")) {
            // The permission comes from the last configured nature. Returning here skips the new
            // check and the rebuilt tree, since nothing can have changed.
            if (!m_integrantesPermitidos) {
                Mensajes::MostrarError(QStringLiteral("No corresponden Integrantes para esta Naturaleza Jurídica"));
                return;
            }
            CursorEspera espera;
            frmIntegrantes::Inicializo(m_sesion, this);
        }
        // What was entered may have completed the data or left them incomplete, so the lower box
        // and the leaf marks are both brought up to date.
        verificoDatosCompletos();
        cargoArbolAgente();
        m_tvwDatos->elegir(clave);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

// Asks DatosAgente what is missing and switches the screen between the note and the checklist box.
// It returns whether everything is complete, which recargar uses to decide on reading the
// checklist.
bool frmDatosAI::verificoDatosCompletos() {
    DatosAgente::Completitud r;
    try {
        r = DatosAgente::verificoDatosCompletos(m_sesion.declaraciones, m_sesion.cuitAgente, m_tipoNaturaleza);
    } catch (const ErrorBD& e) {
        // While loading, the load reports it once and the screen is not shown.
        if (m_cargando)
            throw;
        Mensajes::MostrarError(e.descripcion());
    }
    FijarTag(cmdMant(3), r.datosBasicos ? QStringLiteral(";ACC=I;ENABLED=0;VISIBLE=0;")
                                        : QStringLiteral(";ACC=I;ENABLED=0;VISIBLE=99;"));
    // Goes over the tag set just above: one stored part, formal data or signer, is enough to offer
    // printing on these two tabs, even while the rest is incomplete.
    if (m_tabs->currentIndex() != Operadores && (m_datosFormales || m_firmante))
        FijarTag(cmdMant(3), QStringLiteral(";ACC=I;VISIBLE=10;ENABLED=10;"));
    aplicarEstado();
    m_fmeNotas->setVisible(!r.completo);
    m_lblNotas->setText(r.completo ? QString() : kNota);
    mostrarFaltantes(r.faltantes);
    // Worked out before setVisible changes the answer. isHidden tells whether the box itself was
    // hidden, so it also works while the window is not on screen yet, where isVisible would say
    // false either way.
    const bool aparece = r.completo && m_fmeLiquidacion->isHidden();
    m_fmeLiquidacion->setVisible(r.completo);
    m_datosCompletos = r.completo;
    // The checklist is read when it comes into view; while loading, the load reads it once.
    if (aparece && !m_cargando)
        refrescarListaDeControl();
    return r.completo;
}

void frmDatosAI::mostrarFaltantes(const QList<DatosAgente::Faltante>& faltantes) {
    // Moving along the operators checks again; a long list is rebuilt only when it changed.
    if (faltantes == m_faltantes && m_lstFaltantes->count() == faltantes.size())
        return;
    // Kept in the same order as the rows, which is what lets a double click find its entry by row
    // number.
    m_faltantes = faltantes;
    m_lstFaltantes->clear();
    const QIcon falta = ArbolHojas::imagen(QStringLiteral("vacio"));
    for (const DatosAgente::Faltante& f : faltantes) {
        auto* item = new QListWidgetItem(falta, f.texto, m_lstFaltantes);
        item->setToolTip(f.texto + QStringLiteral("\nDoble clic para ir a completarlo."));
    }
    // A few lines at a time, the rest by scrolling: the room stays with the tabs.
    const int filas = qMin(int(faltantes.size()), 5);
    m_lstFaltantes->setVisible(filas > 0);
    // The height is that of the visible rows plus the frame. With 8 missing items and rows of 18
    // pixels, 5 rows give 90 pixels and the frame adds nothing, since the list has none.
    if (filas > 0)
        m_lstFaltantes->setFixedHeight(filas * m_lstFaltantes->sizeHintForRow(0) + 2 * m_lstFaltantes->frameWidth());
}

// Takes the user to the place of a missing item but opens nothing: it leaves the focus on the
// Modificar button, on the operator's row or on the leaf of the tree. An edit in progress is left
// alone.
void frmDatosAI::irAFaltante(const DatosAgente::Faltante& faltante) {
    using Lugar = DatosAgente::Lugar;
    if (editando())
        return;
    QString hoja;
    switch (faltante.lugar) {
    case Lugar::DatosGenerales:
        m_tabs->setCurrentIndex(Agente);
        UtilForm::PonerFoco(cmdMant(1));
        return;
    case Lugar::Firmante:
        m_tabs->setCurrentIndex(Firmante);
        UtilForm::PonerFoco(cmdMant(1));
        return;
    case Lugar::Operadores: {
        m_tabs->setCurrentIndex(Operadores);
        Recordset* rs = m_operadores->lista()->recordset();
        // With a CUIT, the list's record moves to that operator and the grid is told to follow it;
        // the record alone would leave the grid on its old row. Without a CUIT, or if it is not
        // found, only the tab and the focus change.
        if (!faltante.cuit.isEmpty() && rs &&
            rs->FindFirst(Recordset::Igual(QStringLiteral("Ope_Cuit"), faltante.cuit)))
            m_operadores->lista()->grdDatos()->seguirRecordset();
        UtilForm::PonerFoco(m_operadores->lista()->grdDatos());
        return;
    }
    case Lugar::Actividades:
        hoja = QStringLiteral("frmActividades");
        break;
    case Lugar::DomicilioFiscal:
        hoja = QStringLiteral("Act_Domicilio_F");
        break;
    case Lugar::DomicilioMercado:
        hoja = QStringLiteral("Act_Domicilio_M");
        break;
    case Lugar::Integrantes:
        hoja = QStringLiteral("frmIntegrantes");
        break;
    }
    // The leaf chosen and focused: Enter (or a double click) opens it.
    m_tabs->setCurrentIndex(Agente);
    m_tvwDatos->elegir(hoja);
    UtilForm::PonerFoco(m_tvwDatos);
}

// Checks both tabs in three stages: the required boxes, the rules of DatosAgente, then each
// visible box by its own rules. It leaves the user on the tab of the first failure, with the focus
// on the box to correct.
bool frmDatosAI::validoDatosAgente() {
    const int pestania = m_tabs->currentIndex();
    // The formal data are checked also when accepting from the signer's tab.
    if (pestania != Agente)
        m_tabs->setCurrentIndex(Agente);
    // Looks only at the formal data. Returning here leaves the Agente tab in front, where the
    // missing box is.
    if (!UtilForm::ValidarRequeridos(m_fraDatosGenerales))
        return false;
    DatosAgente::DatosFormales datos;
    // A visible number box means the regime has an agreement. isHidden is not affected by which
    // tab is in front, so the answer holds from either one.
    datos.conConvenio = !m_txtInscripcionIIBB->isHidden();
    datos.inscripcionIIBB = m_txtInscripcionIIBB->text();
    DatosAgente::Firmante firmante;
    firmante.nombre = m_txtNombre->text();
    firmante.caracter = m_txtCaracter->text();
    firmante.tipoDocumento = m_cboTipoDoc->currentIndex() < 0 ? QVariant() : m_cboTipoDoc->currentData();
    firmante.nroDocumento = m_txtDocCUIT->isHidden() ? m_txtNroDoc->text() : m_txtDocCUIT->CUIT();
    const Rechazo r = DatosAgente::validoDatosAgente(datos, firmante);
    // The refusal carries the name of a box; its place inside or outside the signer's group then
    // decides which tab and which kind of message are used.
    QWidget* control = r.valido() ? nullptr : findChild<QWidget*>(r.control);
    // The formal data's refusals stay on the agent's tab; the signer's are warnings on its own.
    if (!r.valido() && !m_fmeDatFir->isAncestorOf(control)) {
        Mensajes::MostrarError(r.mensaje, control);
        UtilForm::PonerFoco(control);
        return false;
    }
    // The formal data passed, so the user goes back to the tab from which they accepted.
    m_tabs->setCurrentIndex(pestania);
    // Always returns false, so that a failed check can show its warning and leave in one
    // statement.
    auto aviso = [this](const QString& texto, QWidget* foco) {
        m_tabs->setCurrentIndex(Firmante);
        Mensajes::presentador().mostrar(Mensajes::Tipo::Advertencia, kAtencion, texto, this);
        UtilForm::PonerFoco(foco);
        return false;
    };
    if (!r.valido())
        return aviso(r.mensaje, control);
    // A number the chosen type does not accept is not stored.
    for (CajaValidada* caja : {static_cast<CajaValidada*>(m_txtDocCUIT), static_cast<CajaValidada*>(m_txtNroDoc),
                               static_cast<CajaValidada*>(m_txtmail)}) {
        QString mensaje;
        // Only one number box shows at a time, and the hidden one is skipped: text left in it must
        // not block the save.
        if (!caja->isHidden() && !caja->esValido(&mensaje))
            return aviso(mensaje, caja);
    }
    return true;
}

// Gathers both tabs and stores them in one call. A hidden box is sent as null, so a nature that
// does not use a field does not keep its old value. False means an error or a refused question,
// and the edit stays open.
bool frmDatosAI::grabaDatosAgente() {
    // No selection becomes a null code, not a 0 that could be read as a real one.
    auto dato = [](QComboBox* c) { return c->currentIndex() < 0 ? QVariant() : c->currentData(); };
    DatosAgente::DatosFormales datos;
    datos.najCodigo = dato(m_cboNaturalezaJuridica);
    datos.regCodigo = m_cboTipoDeRegimen->isHidden() ? QVariant() : dato(m_cboTipoDeRegimen);
    // Sent beside the number so that guardar can tell whether an agreement applies at all.
    datos.conConvenio = !m_txtInscripcionIIBB->isHidden();
    datos.inscripcionIIBB = m_txtInscripcionIIBB->text();
    datos.altaImpuesto = m_dteAltaImpuesto->isHidden() ? QVariant() : m_dteAltaImpuesto->valor();
    datos.ivaCodigo = m_cboTipoDeIVA->isHidden() ? QVariant() : dato(m_cboTipoDeIVA);
    DatosAgente::Firmante firmante;
    firmante.nombre = m_txtNombre->text();
    firmante.caracter = m_txtCaracter->text();
    firmante.tipoDocumento = dato(m_cboTipoDoc);
    firmante.nroDocumento = m_txtDocCUIT->isHidden() ? m_txtNroDoc->text() : m_txtDocCUIT->CUIT();
    firmante.email = m_txtmail->email();
    try {
        // Members never go without the user knowing how many.
        const int integrantes =
            DatosAgente::integrantesAEliminar(m_sesion.declaraciones, m_sesion.cuitAgente, m_tipoNaturaleza);
        // The question is asked before anything is written, and No stores nothing. With 1 member
        // it reads "se eliminará el integrante cargado y su domicilio"; with 3, "se eliminarán los
        // 3 integrantes cargados y sus domicilios".
        if (integrantes > 0 &&
            !Mensajes::Preguntar(
                QStringLiteral("La Naturaleza Jurídica elegida no admite integrantes: se eliminará%1 "
                               "%2 integrante%3 cargado%3 y su%3 domicilio%4. ¿Desea continuar?")
                    .arg(integrantes == 1 ? QString() : QStringLiteral("n"))
                    .arg(integrantes == 1 ? QStringLiteral("el") : QStringLiteral("los %1").arg(integrantes))
                    .arg(integrantes == 1 ? QString() : QStringLiteral("s"))
                    .arg(integrantes == 1 ? QString() : QStringLiteral("s")),
                QStringLiteral("ATENCION !!!")))
            return false;
        DatosAgente::guardar(m_sesion.declaraciones, m_sesion.cuitAgente, datos, firmante);
        return true;
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        return false;
    }
}

// Reads everything again after a change made elsewhere. It does nothing during an edit, where the
// stored rows would overwrite what is being typed.
void frmDatosAI::recargar() {
    if (editando())
        return;
    try {
        cargoDatosAgente();
        cargoFirmante();
        cargoArbolAgente();
        m_operadores->lista()->reabrir();
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
    // The checklist follows what was changed (a review, the agent's data).
    if (verificoDatosCompletos())
        refrescarListaDeControl();
    // cargoFirmante retagged the print button and cargoDatosAgente reset the state, so the buttons
    // are set again for the tab that is in front.
    alCambiarPestania(m_tabs->currentIndex());
}

void frmDatosAI::imprimo() { Impresion::imprimirHojaAgente(this, m_sesion); }

void frmDatosAI::cmdDeposito_Click() {
    // The list is modal; the button stays off while it is open.
    m_cmdDeposito->setEnabled(false);
    // The handler opens the list during this call, so the lines after it run once the list is
    // closed and the checklist can pick up what was done there.
    Q_EMIT declaracionesPedidas();
    m_cmdDeposito->setEnabled(true);
    refrescarListaDeControl();
}

namespace {

// The switch has no default, so a compiler can warn when a new state is left out; the return after
// it covers a value outside the enum.
Semaforo::Luz luz(ListaDeControl::Estado estado) {
    switch (estado) {
    case ListaDeControl::Estado::Hecho:
        return Semaforo::Luz::Hecho;
    case ListaDeControl::Estado::Pendiente:
        return Semaforo::Luz::Pendiente;
    case ListaDeControl::Estado::Atencion:
        return Semaforo::Luz::Atencion;
    case ListaDeControl::Estado::Espera:
        return Semaforo::Luz::Espera;
    }
    return Semaforo::Luz::Espera;
}

// What each step's button opens, for its tooltip.
const char* const kAbre[ListaDeControl::kPasos] = {
    "Abre los datos del agente",
    "Abre la lista de declaraciones juradas en la del período",
    "Abre la elección de los operadores del padrón",
    "Abre los operadores de la declaración, con sus vendedores, compradores y mercaderías",
    "Abre la declaración del período para revisarla",
    "Abre la generación de la declaración",
    "Respalda los datos del sistema",
};

} // namespace

// Lays the steps out as columns, with the button in row 0 and its detail below. Button and label
// are stored under the step's own number, which is how the later refreshes find them.
QLayout* frmDatosAI::construirListaDeControl() {
    auto* pasos = new QGridLayout;
    pasos->setHorizontalSpacing(6);
    pasos->setVerticalSpacing(2);
    for (int i = 0; i < ListaDeControl::kPasos; ++i) {
        auto* boton = new QPushButton(m_fmeLiquidacion);
        boton->setObjectName(QStringLiteral("cmdPaso_%1").arg(i));
        boton->setAutoDefault(false);
        boton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* detalle = etiqueta(QString(), QStringLiteral("lblPaso_%1").arg(i), m_fmeLiquidacion);
        detalle->setWordWrap(true);
        detalle->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        // Room for four lines, so the steps do not move as their texts grow and shrink.
        detalle->setMinimumHeight(4 * detalle->fontMetrics().lineSpacing());
        // The label's wanted width is ignored, so a long detail wraps inside its column and does
        // not push the others; the equal stretch then gives all columns the same width.
        detalle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        pasos->addWidget(boton, 0, i);
        pasos->addWidget(detalle, 1, i);
        pasos->setColumnStretch(i, 1);
        m_cmdPaso[std::size_t(i)] = boton;
        m_lblPaso[std::size_t(i)] = detalle;
        const auto paso = ListaDeControl::Paso(i);
        // The step is captured by value, because the loop variable is gone by the time the button
        // is clicked.
        connect(boton, &QPushButton::clicked, this, [this, paso] { abrirPaso(paso); });
    }
    return pasos;
}

// Works the checklist out again from the database and redraws it. On failure the period's line
// carries the error and the steps are switched off.
void frmDatosAI::refrescarListaDeControl() {
    try {
        m_lista = ListaDeControl::calcular(m_sesion);
    } catch (const ErrorBD& e) {
        // No message box: closing it would give the screen the focus back and read it again.
        m_lista = {};
        m_lblPeriodo->setText(QStringLiteral("No se pudo leer el estado del período: ") + e.descripcion());
        m_lblPlazo->clear();
        m_lblArchivo->hide();
        // The emptied checklist has no steps for habilitarPasos to go through, so the buttons are
        // switched off and their texts cleared here one by one.
        for (std::size_t i = 0; i < m_cmdPaso.size(); ++i) {
            m_cmdPaso[i]->setEnabled(false);
            m_lblPaso[i]->clear();
        }
        return;
    }
    mostrarListaDeControl();
}

// Puts the last calculated checklist on screen without reading the database.
void frmDatosAI::mostrarListaDeControl() {
    m_lblPeriodo->setText(m_lista.titulo);
    m_lblPlazo->setText(m_lista.plazo);
    // Starts from the screen's own palette each time, so the colour of an overdue period goes away
    // when the next one is in time.
    QPalette paleta = palette();
    if (m_lista.vencida)
        paleta.setColor(QPalette::WindowText, Semaforo::color(Semaforo::Luz::Vencido));
    m_lblPlazo->setPalette(paleta);
    // The archive's name is long: a line of its own under the steps.
    m_lblArchivo->setText(QStringLiteral("Archivo generado: ") + m_lista.archivo);
    m_lblArchivo->setVisible(!m_lista.archivo.isEmpty());
    for (const ListaDeControl::Item& item : m_lista.pasos) {
        // The step's number, not its position in the list, picks the button, the label and the
        // text in kAbre.
        const auto i = std::size_t(item.paso);
        QAbstractButton* boton = m_cmdPaso[i];
        boton->setText(item.titulo);
        boton->setIcon(Semaforo::icono(luz(item.estado)));
        boton->setToolTip(item.titulo + QStringLiteral(": ") + item.detalle + QStringLiteral(".\n") +
                          QString::fromUtf8(kAbre[i]) + QLatin1Char('.'));
        boton->setAccessibleDescription(item.detalle);
        m_lblPaso[i]->setText(item.detalle);
        m_lblPaso[i]->setToolTip(item.detalle);
        // A fresh palette per step drops the colour of the previous state. A step needing
        // attention gets the traffic light's colour, a waiting one the grey of disabled text, and
        // the rest keep the normal colour.
        QPalette p = palette();
        if (item.estado == ListaDeControl::Estado::Atencion)
            p.setColor(QPalette::WindowText, Semaforo::color(Semaforo::Luz::Atencion));
        else if (item.estado == ListaDeControl::Estado::Espera)
            p.setColor(QPalette::WindowText, p.color(QPalette::Disabled, QPalette::WindowText));
        m_lblPaso[i]->setPalette(p);
    }
    habilitarPasos();
}

// Does nothing during an edit or when the checklist could not be read. The first step is on this
// same screen and only moves to its tab; the others are asked for by signal with the period's
// declaration.
void frmDatosAI::abrirPaso(ListaDeControl::Paso paso) {
    if (editando() || m_lista.pasos.isEmpty())
        return;
    if (paso == ListaDeControl::Paso::DatosAgente) {
        m_tabs->setCurrentIndex(Agente);
        UtilForm::PonerFoco(cmdMant(1));
        return;
    }
    Q_EMIT pasoPedido(paso, m_lista.dj);
    // Read again once the step's handler returns, since its work may have moved this step on and
    // released the ones waiting for it.
    refrescarListaDeControl();
}

// The checklist is read again only while its box is shown and no load is running. The box is
// tested for null because events can reach the widget before construir has made it, and the event
// goes on to QWidget in every case.
bool frmDatosAI::event(QEvent* evento) {
    // Back from another window (a screen opened elsewhere, another program): what it changed shows.
    if (evento->type() == QEvent::WindowActivate && m_fmeLiquidacion && !m_fmeLiquidacion->isHidden() && !m_cargando)
        refrescarListaDeControl();
    return QWidget::event(evento);
}
