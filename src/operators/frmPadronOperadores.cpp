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
const QString kTagCampo = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
const QString kTagLista = QStringLiteral(";ENABLED=%1%3%;DEF=-1;DTA=dtaDatos;REQ=SI;");
const QString kBloqueado = QStringLiteral(
    "No puede modificar los datos de los operadores mientras existan declaraciones juradas sin generar.");
} // namespace

frmPadronOperadores::frmPadronOperadores(Sesion& sesion, QWidget* padre)
    : PaginaMantenimiento(padre), m_sesion(sesion), m_lista(new ListaMantenimiento(sesion.declaraciones, *this, this)) {
    setObjectName(QStringLiteral("tabOperadores"));
    // The agent screen numbers the states and applies them to all its tabs.
    m_lista->setAplicaEstado(false);
    m_lista->setNombrarEtiquetas(false);
    FijarTag(m_lista->grdDatos(), QStringLiteral(";ENABLED=%0%4%;"));
    m_lista->fraDatos()->setObjectName(QStringLiteral("fraPadronOperadores"));
    m_lista->fraDatos()->setTitle(QStringLiteral("Datos generales "));

    m_txtCUIT = new ControlCuit;
    m_txtCUIT->setMensajeerr(QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    m_txtCUIT->setFixedWidth(110);
    m_lista->agregarCampo(QStringLiteral("C.U.I.T. :"), m_txtCUIT, QStringLiteral("txtCUIT"), kTagCampo);
    m_txtRazonSocial = new TextoValidado;
    m_txtRazonSocial->setMaxlength(50);
    m_txtRazonSocial->setFiltroTecla(true);
    m_txtRazonSocial->setMinimumWidth(330);
    m_lista->agregarCampo(QStringLiteral("Razón Social :"), m_txtRazonSocial, QStringLiteral("txtRazonSocial"),
                          kTagCampo);
    // A prefix is text: "0221" keeps its zero.
    m_telPref = new TextoValidado;
    m_telPref->setTipodatos(TextoValidado::Digitos);
    m_telPref->setMaxlength(5);
    m_telPref->setFixedWidth(60);
    m_telNro = new TextoValidado;
    m_telNro->setTipodatos(TextoValidado::Entero);
    m_telNro->setMaxlength(10);
    m_telNro->setNromax(9999999999.0);
    m_telNro->setAlignment(Qt::AlignRight);
    m_telNro->setFixedWidth(110);
    m_telNro->setObjectName(QStringLiteral("VTB_TelNro"));
    FijarTag(m_telNro, QStringLiteral(";ENABLED=%1%3%;DEF=;"));
    auto* telefono = new QWidget;
    auto* ht = new QHBoxLayout(telefono);
    ht->setContentsMargins(0, 0, 0, 0);
    ht->addWidget(m_telPref);
    ht->addWidget(new QLabel(QStringLiteral("-")));
    ht->addWidget(m_telNro);
    ht->addStretch();
    m_lista->agregarCampo(QStringLiteral("Teléfono :"), m_telPref, QStringLiteral("VTB_TelPref"),
                          QStringLiteral(";ENABLED=%1%3%;DEF=;"), {}, telefono);
    m_convMult = new TextoValidado;
    m_convMult->setTipodatos(TextoValidado::Entero);
    m_convMult->setMaxlength(10);
    m_convMult->setNromin(1);
    m_convMult->setNromax(9999999999.0);
    m_convMult->setFixedWidth(110);
    m_lista->agregarCampo(QStringLiteral("Convenio Multilateral Nº :"), m_convMult,
                          QStringLiteral("txtOpe_Nro_ConvMult"),
                          QStringLiteral(";ENABLED=%1%3%;DTA=datosEmp;DEF=;REQ=NO;"));
    m_cboTipoDeEstado = new QComboBox;
    m_cboTipoDeEstado->setFixedWidth(180);
    m_lista->agregarCampo(QStringLiteral("Estado :"), m_cboTipoDeEstado, QStringLiteral("cboTipoDeEstado"), kTagLista);
    m_cboTipoFiguraComercial = new QComboBox;
    m_cboTipoFiguraComercial->setFixedWidth(220);
    m_lista->agregarCampo(QStringLiteral("Figura Comercial :"), m_cboTipoFiguraComercial,
                          QStringLiteral("cboTipoFiguraComercial"), kTagLista);

    m_tvwDatosO = new ArbolHojas(this);
    m_tvwDatosO->setObjectName(QStringLiteral("tvwDatosO"));
    m_tvwDatosO->setFixedWidth(210);
    FijarTag(m_tvwDatosO, QStringLiteral(";VISIBLE=%0%1%3%;ENABLED=%0%4%"));
    connect(m_tvwDatosO, &ArbolHojas::hojaAbierta, this, &frmPadronOperadores::abrirNodo);
    m_lista->ponerAlLado(m_tvwDatosO);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_lista);
    connect(m_lista, &ListaMantenimiento::estadoCambiado, this, &frmPadronOperadores::estadoCambiado);
    connect(m_lista, &ListaMantenimiento::filaMostrada, this, [this] {
        cargoArbol();
        Q_EMIT filaMostrada();
    });
}

frmPadronOperadores::~frmPadronOperadores() { m_lista->disconnect(this); }

void frmPadronOperadores::preparar(QWidget* formulario) {
    m_lista->setFormulario(formulario);
    UtilForm::CargarCombo(m_sesion.referencia, QStringLiteral("select * from TipoDeEstado order by Est_Descripcion"),
                          m_cboTipoDeEstado, QStringLiteral("Est_Descripcion"), QStringLiteral("Est_Codigo"));
    UtilForm::CargarCombo(m_sesion.referencia,
                          QStringLiteral("select * from TipoFiguraComercial order by Fic_Descripcion"),
                          m_cboTipoFiguraComercial, QStringLiteral("Fic_Descripcion"), QStringLiteral("Fic_Codigo"));
    m_vista = Padron::vistaConDescripciones(m_sesion.declaraciones);
    m_lista->cargar();
}

Recordset* frmPadronOperadores::recordset() const { return m_lista->recordset(); }

GrillaDatos* frmPadronOperadores::grdDatos() const { return m_lista->grdDatos(); }

QVariantList frmPadronOperadores::parametros() const { return {soloDigitos(m_sesion.cuitAgente)}; }

std::vector<ColumnaGrilla> frmPadronOperadores::columnas() const {
    return {
        {QStringLiteral("C.U.I.T."), QStringLiteral("Ope_CUIT"), 1100, Qt::AlignLeft, QStringLiteral("##-########-#")},
        {QStringLiteral("Razón Social"), QStringLiteral("Ope_RazonSocial"), 2900, Qt::AlignLeft, {}},
        {QStringLiteral("Estado"), QStringLiteral("Est_Descripcion"), 1000, Qt::AlignLeft, {}}};
}

QString frmPadronOperadores::cuitActual() const {
    const Recordset* rs = m_lista->recordset();
    return rs && rs->HayActual() ? rs->Valor(QStringLiteral("Ope_Cuit")).toString() : QString();
}

QString frmPadronOperadores::encabezado() const {
    return formatoCuit(cuitActual()) + QLatin1Char(' ') +
           m_lista->recordset()->Valor(QStringLiteral("Ope_RazonSocial")).toString();
}

bool frmPadronOperadores::marcaBloqueo() {
    const QString ope = cuitActual();
    return !ope.isEmpty() && Padron::bloqueado(m_sesion.declaraciones, ope);
}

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

void frmPadronOperadores::mostrar(const Recordset& rs) {
    auto texto = [&rs](const char* c) {
        const QVariant v = rs.Valor(QString::fromUtf8(c));
        return v.isNull() ? QString() : v.toString();
    };
    m_txtCUIT->setCUIT(texto("Ope_Cuit"));
    m_txtRazonSocial->fijarValor(texto("Ope_RazonSocial"));
    m_telPref->fijarValor(texto("Ope_TelPref"));
    const QVariant nro = rs.Valor(QStringLiteral("Ope_TelNro"));
    m_telNro->fijarValor(nro.isNull() || nro.toDouble() == 0 ? QVariant() : QVariant(qlonglong(nro.toDouble())));
    m_convMult->fijarValor(texto("Ope_Nro_ConvMult"));
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Est_Codigo")), m_cboTipoDeEstado);
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Fic_Codigo")), m_cboTipoFiguraComercial);
}

void frmPadronOperadores::limpiar() {
    m_txtCUIT->setCUIT(QString());
    for (TextoValidado* t : {m_txtRazonSocial, m_telPref, m_telNro, m_convMult})
        t->fijarValor(QVariant());
    m_cboTipoDeEstado->setCurrentIndex(-1);
    m_cboTipoFiguraComercial->setCurrentIndex(-1);
}

void frmPadronOperadores::cargoArbol() {
    try {
        const QString ope = cuitActual();
        const QString cuit = soloDigitos(m_sesion.cuitAgente);
        const QString abierta = m_tvwDatosO->claveActual();
        QTreeWidgetItem* raiz = m_tvwDatosO->empezar(QStringLiteral("Datos del Operador"));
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
    if (!rs || !rs->HayActual() || m_lista->editando())
        return;
    try {
        const QString filaClave = ClaveRegistro(*rs);
        const QString ope = cuitActual();
        {
            CursorEspera espera;
            if (clave == QLatin1String("frmActividades"))
                frmActividades::Inicializo(m_sesion, ope, encabezado(), QStringLiteral("PadronOperadores_Naiib"), this);
            else if (clave == QLatin1String("frmPadronOperadoresUbicacionPuesto"))
                frmPadronOperadoresUbicacionPuesto::Inicializo(m_sesion, ope, encabezado(), this);
        }
        UbicarRegistro(*rs, filaClave);
        m_lista->grdDatos()->seguirRecordset();
        m_lista->pasoMostrar(true);
        m_tvwDatosO->elegir(clave);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

Rechazo frmPadronOperadores::validar(const Recordset* actual) {
    Padron::Actual anterior;
    anterior.modificando = actual != nullptr;
    if (actual)
        anterior.opeCuit = actual->Valor(QStringLiteral("Ope_Cuit")).toString();
    const Rechazo r = Padron::validoOperador(m_sesion.declaraciones, soloDigitos(m_sesion.cuitAgente),
                                             {m_txtCUIT->CUIT(), m_convMult->text()}, anterior);
    // A declared operator keeps its CUIT: the box shows the stored one again.
    if (r.mensaje == Padron::mensajeCuitDeclarado())
        m_txtCUIT->setCUIT(anterior.opeCuit);
    return r;
}

void frmPadronOperadores::asignar(Recordset& rs, bool agregando) {
    ConexionBD& db = m_sesion.declaraciones;
    const QString cuit = soloDigitos(m_sesion.cuitAgente);
    const QString nuevo = m_txtCUIT->CUIT();
    // The row still holds the stored CUIT: activities and stalls follow the operator.
    if (!agregando)
        Padron::cambioCuit(db, cuit, rs.Valor(QStringLiteral("Ope_Cuit")).toString(), nuevo);
    rs.Asignar(QStringLiteral("Cuit"), cuit);
    rs.Asignar(QStringLiteral("Ope_Cuit"), nuevo);
    rs.Asignar(QStringLiteral("Ope_RazonSocial"), m_txtRazonSocial->text().trimmed());
    rs.Asignar(QStringLiteral("Ope_TelPref"), m_telPref->text().trimmed());
    rs.Asignar(QStringLiteral("Ope_TelNro"), m_telNro->text().trimmed().toDouble());
    rs.Asignar(QStringLiteral("Ope_Nro_ConvMult"), m_convMult->text().trimmed());
    rs.Asignar(QStringLiteral("Est_Codigo"), m_cboTipoDeEstado->currentData().toInt());
    rs.Asignar(QStringLiteral("Fic_Codigo"), m_cboTipoFiguraComercial->currentData().toInt());
}

bool frmPadronOperadores::eliminar(ConexionBD& db, Recordset& rs) {
    const QString ope = rs.Valor(QStringLiteral("Ope_Cuit")).toString();
    // An operator ever declared is retired instead, and stays the current row.
    if (Padron::eliminoOperador(db, soloDigitos(m_sesion.cuitAgente), ope) == Padron::Baja::Retirado)
        return false;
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
    if (!ope.isEmpty())
        Impresion::imprimirHojaOperadorPadron(this, m_sesion, ope);
}
