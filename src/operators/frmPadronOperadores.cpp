#include "frmPadronOperadores.h"

#include "agent/ChequeosDocumento.h"
#include "agent/frmActividades.h"
#include "agent/frmBuscar.h"
#include "agent/frmDatosAI.h"
#include "app/Sesion.h"
#include "common/Carpetas.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"
#include "forms/ControlCuit.h"
#include "forms/GrillaDatos.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"
#include "import/frmImportacionS.h"
#include "operators/Padron.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kTagCampo = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
const QString kTagLista = QStringLiteral(";ENABLED=%1%3%;DEF=-1;DTA=dtaDatos;REQ=SI;");
} // namespace

frmPadronOperadores::frmPadronOperadores(Sesion& sesion, QWidget* padre) : QWidget(padre), m_sesion(sesion) {
    setObjectName(QStringLiteral("tabOperadores"));
    m_grilla = new GrillaDatos(this);
    m_grilla->setObjectName(QStringLiteral("grdDatos"));
    FijarTag(m_grilla, QStringLiteral(";ENABLED=%0%4%;"));
    m_fra = new QGroupBox(QStringLiteral("Datos generales "), this);
    m_fra->setObjectName(QStringLiteral("fraPadronOperadores"));
    auto* form = new QFormLayout(m_fra);
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto fila = [&](const QString& etiqueta, QWidget* campo, const QString& nombre, const QString& tag,
                    QWidget* mostrado = nullptr) {
        campo->setObjectName(nombre);
        FijarTag(campo, tag);
        auto* l = new QLabel(etiqueta, m_fra);
        l->setBuddy(campo);
        form->addRow(l, mostrado ? mostrado : campo);
    };
    m_txtCUIT = new ControlCuit;
    m_txtCUIT->setMensajeerr(QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    m_txtCUIT->setFixedWidth(110);
    fila(QStringLiteral("C.U.I.T. :"), m_txtCUIT, QStringLiteral("txtCUIT"), kTagCampo);
    m_txtRazonSocial = new TextoValidado;
    m_txtRazonSocial->setMaxlength(50);
    m_txtRazonSocial->setFiltroTecla(true);
    m_txtRazonSocial->setMinimumWidth(330);
    fila(QStringLiteral("Razón Social :"), m_txtRazonSocial, QStringLiteral("txtRazonSocial"), kTagCampo);
    m_telPref = new TextoValidado;
    m_telPref->setTipodatos(TextoValidado::Entero);
    m_telPref->setMaxlength(5);
    m_telPref->setNromax(99999);
    m_telPref->setAlignment(Qt::AlignRight);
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
    fila(QStringLiteral("Teléfono :"), m_telPref, QStringLiteral("VTB_TelPref"), QStringLiteral(";ENABLED=%1%3%;DEF=;"),
         telefono);
    m_convMult = new TextoValidado;
    m_convMult->setTipodatos(TextoValidado::Entero);
    m_convMult->setMaxlength(10);
    m_convMult->setNromin(1);
    m_convMult->setNromax(9999999999.0);
    m_convMult->setFixedWidth(110);
    fila(QStringLiteral("Convenio Multilateral Nº :"), m_convMult, QStringLiteral("txtOpe_Nro_ConvMult"),
         QStringLiteral(";ENABLED=%1%3%;DTA=datosEmp;DEF=;REQ=NO;"));
    m_cboTipoDeEstado = new QComboBox;
    m_cboTipoDeEstado->setFixedWidth(180);
    fila(QStringLiteral("Estado :"), m_cboTipoDeEstado, QStringLiteral("cboTipoDeEstado"), kTagLista);
    m_cboTipoFiguraComercial = new QComboBox;
    m_cboTipoFiguraComercial->setFixedWidth(220);
    fila(QStringLiteral("Figura Comercial :"), m_cboTipoFiguraComercial, QStringLiteral("cboTipoFiguraComercial"),
         kTagLista);

    m_tvwDatosO = new QTreeWidget(this);
    m_tvwDatosO->setObjectName(QStringLiteral("tvwDatosO"));
    m_tvwDatosO->setHeaderHidden(true);
    m_tvwDatosO->setFixedWidth(210);
    FijarTag(m_tvwDatosO, QStringLiteral(";VISIBLE=%0%1%3%;ENABLED=%0%4%"));
    connect(m_tvwDatosO, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { abrirNodo(item->data(0, Qt::UserRole).toString()); });
    connect(m_tvwDatosO, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* i) { i->setIcon(0, frmDatosAI::imagenArbol(QStringLiteral("abierta"))); });
    connect(m_tvwDatosO, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* i) { i->setIcon(0, frmDatosAI::imagenArbol(QStringLiteral("cerrada"))); });
    m_tvwDatosO->installEventFilter(this);

    auto* abajo = new QHBoxLayout;
    abajo->addWidget(m_fra, 1);
    abajo->addWidget(m_tvwDatosO);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_grilla, 1);
    v->addLayout(abajo);
    connect(m_grilla, &GrillaDatos::Reposition, this, [this] {
        if (m_agente && m_agente->estado() == frmDatosAI::OperadoresNavegando)
            muestroActual();
    });
    connect(m_grilla, &GrillaDatos::HeadClick, this, [this](int columna) {
        // A heading orders the list by its column; the current operator stays current.
        if (!m_rs)
            return;
        static const char* campos[] = {"Ope_Cuit", "Ope_RazonSocial", "Est_Descripcion"};
        const QString clave = ClaveRegistro(*m_rs);
        m_rs = m_sesion.declaraciones.AbrirRecordset(
            QStringLiteral("SELECT * FROM %1 WHERE Cuit = ? ORDER BY %2, Ope_Cuit")
                .arg(m_vista, QString::fromUtf8(campos[qBound(0, columna, 2)])),
            {soloDigitos(m_sesion.cuitAgente)});
        UbicarRegistro(*m_rs, clave);
        m_grilla->setRecordset(m_rs.get());
        m_grilla->marcarOrden(columna, false);
        muestroActual();
    });
}

frmPadronOperadores::~frmPadronOperadores() {
    // The grid's model points at the recordset: let go of it first, without showing anything.
    m_agente = nullptr;
    m_grilla->disconnect(this);
    m_grilla->setRecordset(nullptr);
}

void frmPadronOperadores::preparar(frmDatosAI* agente) {
    m_agente = agente;
    UtilForm::CargarCombo(m_sesion.referencia, QStringLiteral("select * from TipoDeEstado order by Est_Descripcion"),
                          m_cboTipoDeEstado, QStringLiteral("Est_Descripcion"), QStringLiteral("Est_Codigo"));
    UtilForm::CargarCombo(m_sesion.referencia,
                          QStringLiteral("select * from TipoFiguraComercial order by Fic_Descripcion"),
                          m_cboTipoFiguraComercial, QStringLiteral("Fic_Descripcion"), QStringLiteral("Fic_Codigo"));
    m_grilla->configurarColumnas(
        {{QStringLiteral("C.U.I.T."), QStringLiteral("Ope_CUIT"), 1300, Qt::AlignLeft, QStringLiteral("##-########-#")},
         {QStringLiteral("Razón Social"), QStringLiteral("Ope_RazonSocial"), 4500, Qt::AlignLeft, {}},
         {QStringLiteral("Estado"), QStringLiteral("Est_Descripcion"), 1500, Qt::AlignLeft, {}}});
    m_vista = Padron::vistaConDescripciones(m_sesion.declaraciones);
    abrirLista();
    m_grilla->marcarOrden(0, false);
    m_estadoNavegacion = muestroCampos();
    cargoArbol();
}

void frmPadronOperadores::abrirLista() {
    const QString clave = m_rs ? ClaveRegistro(*m_rs) : QString();
    auto nuevo = m_sesion.declaraciones.AbrirRecordset(
        QStringLiteral("SELECT * FROM %1 WHERE Cuit = ? ORDER BY Ope_Cuit").arg(m_vista),
        {soloDigitos(m_sesion.cuitAgente)});
    m_grilla->setRecordset(nullptr);
    m_rs = std::move(nuevo);
    if (!clave.isEmpty())
        UbicarRegistro(*m_rs, clave);
    m_grilla->setRecordset(m_rs.get());
}

QString frmPadronOperadores::cuitActual() const {
    return m_rs && m_rs->HayActual() ? m_rs->Valor(QStringLiteral("Ope_Cuit")).toString() : QString();
}

QString frmPadronOperadores::encabezado() const {
    return formatoCuit(cuitActual()) + QLatin1Char(' ') + m_rs->Valor(QStringLiteral("Ope_RazonSocial")).toString();
}

bool frmPadronOperadores::marcaBloqueo() {
    const QString ope = cuitActual();
    return !ope.isEmpty() && Padron::bloqueado(m_sesion.declaraciones, ope);
}

void frmPadronOperadores::muestroActual() {
    const int estado = muestroCampos();
    if (m_agente) {
        m_agente->pasoEstado(estado);
        m_agente->verificoDatosCompletos();
    }
    m_estadoNavegacion = estado;
    cargoArbol();
}

int frmPadronOperadores::muestroCampos() {
    int estado;
    if (!m_rs || m_rs->RecordCount() == 0) {
        UtilForm::LimpiarCampos(m_fra);
        m_txtCUIT->setCUIT(QString());
        for (TextoValidado* t : {m_txtRazonSocial, m_telPref, m_telNro, m_convMult})
            t->fijarValor(QVariant());
        m_cboTipoDeEstado->setCurrentIndex(-1);
        m_cboTipoFiguraComercial->setCurrentIndex(-1);
        estado = 4;
    } else {
        if (!m_rs->HayActual())
            m_rs->MoveFirst();
        auto texto = [this](const char* c) {
            const QVariant v = m_rs->Valor(QString::fromUtf8(c));
            return v.isNull() ? QString() : v.toString();
        };
        m_txtCUIT->setCUIT(texto("Ope_Cuit"));
        m_txtRazonSocial->fijarValor(texto("Ope_RazonSocial"));
        m_telPref->fijarValor(texto("Ope_TelPref"));
        const QVariant nro = m_rs->Valor(QStringLiteral("Ope_TelNro"));
        m_telNro->fijarValor(nro.isNull() || nro.toDouble() == 0 ? QVariant() : QVariant(qlonglong(nro.toDouble())));
        m_convMult->fijarValor(texto("Ope_Nro_ConvMult"));
        UtilForm::SeleccionarCombo(m_rs->Valor(QStringLiteral("Est_Codigo")), m_cboTipoDeEstado);
        UtilForm::SeleccionarCombo(m_rs->Valor(QStringLiteral("Fic_Codigo")), m_cboTipoFiguraComercial);
        estado = 0;
    }
    return estado;
}

void frmPadronOperadores::cargoArbol() {
    m_tvwDatosO->hide();
    try {
        m_tvwDatosO->clear();
        auto* raiz = new QTreeWidgetItem(m_tvwDatosO, {QStringLiteral("Datos del Operador")});
        raiz->setData(0, Qt::UserRole, QStringLiteral("main"));
        raiz->setIcon(0, frmDatosAI::imagenArbol(QStringLiteral("cerrada")));
        const QString ope = cuitActual();
        const QString cuit = soloDigitos(m_sesion.cuitAgente);
        const struct {
            const char* clave;
            const char* texto;
            const char* tabla;
            const char* condicion;
        } hojas[] = {{"frmActividades", "Actividades", "PadronOperadores_Naiib", "Cuit = ? AND Ope_Cuit = ? AND Act_Codigo = 1"},
                     {"frmPadronOperadoresUbicacionPuesto", "Ubicación del Puesto", "PadronOperadores_UbicacionDelPuesto",
                      "Cuit = ? AND Ope_Cuit = ?"}};
        for (const auto& h : hojas) {
            auto* item = new QTreeWidgetItem(raiz, {QString::fromUtf8(h.texto)});
            item->setData(0, Qt::UserRole, QString::fromUtf8(h.clave));
            const bool lleno = !ope.isEmpty() && m_sesion.declaraciones.ExisteRegistro(
                                                     QString::fromUtf8(h.tabla), QString::fromUtf8(h.condicion), {cuit, ope});
            item->setIcon(0, frmDatosAI::imagenArbol(lleno ? QStringLiteral("lleno") : QStringLiteral("vacio")));
        }
        raiz->setExpanded(true);
        m_tvwDatosO->setCurrentItem(raiz->child(0));
    } catch (const ErrorBD&) {
    }
    // The tree shows only while there is an operator to show (its Tag decides by the state).
    const int estado = m_agente ? m_agente->estado() : m_estadoNavegacion;
    m_tvwDatosO->setVisible(EstadoEnLista(ValorClaveTag(TagDe(m_tvwDatosO), QStringLiteral("VISIBLE")),
                                          QString::number(estado)));
}

void frmPadronOperadores::abrirNodo(const QString& clave) {
    if (clave.isEmpty() || clave == QLatin1String("main") || !m_rs || !m_rs->HayActual())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        const QString filaClave = ClaveRegistro(*m_rs);
        const QString ope = cuitActual();
        if (clave == QLatin1String("frmActividades"))
            frmActividades::Inicializo(m_sesion, ope, encabezado(), QStringLiteral("PadronOperadores_Naiib"), this);
        else if (clave == QLatin1String("frmPadronOperadoresUbicacionPuesto"))
            frmPadronOperadoresUbicacionPuesto::Inicializo(m_sesion, ope, encabezado(), this);
        UbicarRegistro(*m_rs, filaClave);
        m_grilla->seguirRecordset();
        muestroActual();
        for (int i = 0; m_tvwDatosO->topLevelItemCount() && i < m_tvwDatosO->topLevelItem(0)->childCount(); ++i)
            if (m_tvwDatosO->topLevelItem(0)->child(i)->data(0, Qt::UserRole).toString() == clave)
                m_tvwDatosO->setCurrentItem(m_tvwDatosO->topLevelItem(0)->child(i));
    } catch (const ErrorBD& e) {
        QApplication::restoreOverrideCursor();
        Mensajes::MostrarError(e.descripcion());
        return;
    }
    QApplication::restoreOverrideCursor();
}

bool frmPadronOperadores::eventFilter(QObject* objeto, QEvent* evento) {
    // Enter on the tree works as a double click.
    if (objeto == m_tvwDatosO && evento->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(evento)->key();
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && m_tvwDatosO->currentItem()) {
            abrirNodo(m_tvwDatosO->currentItem()->data(0, Qt::UserRole).toString());
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void frmPadronOperadores::accion(const QString& accion) {
    if (accion == QLatin1String("A")) {
        m_agente->pasoEstado(frmDatosAI::OperadoresAgregando);
        UtilForm::LimpiarCampos(m_fra);
        m_tvwDatosO->hide();
    } else if (accion == QLatin1String("E")) {
        if (!m_rs->HayActual())
            return;
        if (Mensajes::Preguntar(QStringLiteral("Está seguro de eliminar el Operador?"), QStringLiteral("ATENCION !!!"))) {
            EliminaOperadorO();
            muestroActual();
        }
    } else if (accion == QLatin1String("IMPORTAR")) {
        frmImportacionS::Ejecutar(this, m_sesion, 1);
        abrirLista();
        QApplication::restoreOverrideCursor();
        muestroActual();
    } else if (accion == QLatin1String("BUSCAR")) {
        if (m_rs->RecordCount() == 0)
            return;
        frmBuscar::Inicializo(*m_rs, QStringLiteral("PadronOperadores"), this);
        m_grilla->seguirRecordset();
        muestroActual();
    } else if (accion == QLatin1String("I")) {
        imprimo();
    } else if (accion == QLatin1String("C")) {
        m_agente->pasoEstado(frmDatosAI::OperadoresNavegando);
        muestroActual();
    } else if (accion == QLatin1String("O")) {
        if (valido() && grabo()) {
            m_agente->pasoEstado(frmDatosAI::OperadoresNavegando);
            muestroActual();
        }
    }
}

bool frmPadronOperadores::valido() {
    if (!UtilForm::ValidarRequeridos(m_fra))
        return false;
    Padron::Actual actual;
    actual.modificando = m_agente->estado() == frmDatosAI::Modificando;
    if (actual.modificando)
        actual.opeCuit = cuitActual();
    const Rechazo r = Padron::validoOperador(m_sesion.declaraciones, soloDigitos(m_sesion.cuitAgente),
                                             {m_txtCUIT->CUIT(), m_convMult->text()}, actual);
    if (r.valido())
        return true;
    if (r.mensaje == Padron::mensajeCuitDeclarado())
        m_txtCUIT->setCUIT(actual.opeCuit);
    QWidget* control = findChild<QWidget*>(r.control);
    Mensajes::MostrarError(r.mensaje, control);
    UtilForm::PonerFoco(control);
    return false;
}

bool frmPadronOperadores::grabo() {
    ConexionBD& db = m_sesion.declaraciones;
    const QString cuit = soloDigitos(m_sesion.cuitAgente);
    const QString nuevo = m_txtCUIT->CUIT();
    const bool agregando = m_agente->estado() == frmDatosAI::OperadoresAgregando;
    const QString clave = ClaveRegistro(*m_rs);
    try {
        db.IniciarTransaccion();
        if (!agregando && m_rs->HayActual())
            Padron::cambioCuit(db, cuit, cuitActual(), nuevo);
        if (agregando)
            m_rs->AddNew();
        else
            m_rs->Edit();
        m_rs->Asignar(QStringLiteral("Cuit"), cuit);
        m_rs->Asignar(QStringLiteral("Ope_Cuit"), nuevo);
        m_rs->Asignar(QStringLiteral("Ope_RazonSocial"), m_txtRazonSocial->text().trimmed());
        m_rs->Asignar(QStringLiteral("Ope_TelPref"), m_telPref->text().trimmed());
        m_rs->Asignar(QStringLiteral("Ope_TelNro"), m_telNro->text().trimmed().toDouble());
        m_rs->Asignar(QStringLiteral("Ope_Nro_ConvMult"), m_convMult->text().trimmed());
        m_rs->Asignar(QStringLiteral("Est_Codigo"), m_cboTipoDeEstado->currentData().toInt());
        m_rs->Asignar(QStringLiteral("Fic_Codigo"), m_cboTipoFiguraComercial->currentData().toInt());
        m_rs->Update();
        db.ConfirmarTransaccion();
    } catch (const ErrorBD& e) {
        m_rs->CancelUpdate();
        if (db.EnTransaccion())
            db.DeshacerTransaccion();
        // The list may hold what the undone transaction wrote: read it again where it was.
        m_rs->Requery();
        UbicarRegistro(*m_rs, clave);
        m_grilla->refrescar();
        Mensajes::MostrarError(e.descripcion());
        return false;
    }
    // The descriptions of the stored row come from the reference tables: read the list again.
    m_rs->IrA(m_rs->LastModified());
    const QString guardada = ClaveRegistro(*m_rs);
    m_rs->Requery();
    UbicarRegistro(*m_rs, guardada);
    m_grilla->refrescar();
    return true;
}

bool frmPadronOperadores::EliminaOperadorO() {
    const QString cuit = soloDigitos(m_sesion.cuitAgente);
    const QString ope = cuitActual();
    const QString clave = ClaveRegistro(*m_rs);
    try {
        const Padron::Baja r = Padron::eliminoOperador(m_sesion.declaraciones, cuit, ope);
        m_rs->Requery();
        if (r == Padron::Baja::Retirado)
            UbicarRegistro(*m_rs, clave);
        m_grilla->refrescar();
        return r == Padron::Baja::Eliminado;
    } catch (const ErrorBD&) {
        return false;
    }
}

void frmPadronOperadores::imprimo() {
    if (!QFileInfo::exists(Carpetas::enPrograma(QStringLiteral("padoperd.rpt")))) {
        Mensajes::MostrarError(QStringLiteral("Ha especificado un informe que no existe."));
        return;
    }
    Mensajes::MostrarAviso(QStringLiteral("La impresión de la ficha del operador todavía no está disponible."));
}
