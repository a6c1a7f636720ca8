#include "frmListaDDJJ.h"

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
    construir();
    UtilForm::CargarCombo(sesion.referencia, QStringLiteral("select * from TipoDDJJ order by IdTipoDJ"), m_cboSecuencia,
                          QStringLiteral("descrip"), QStringLiteral("IdTipoDJ"));
    for (int mes = 1; mes <= 12; ++mes)
        m_cboPeriodo->addItem(QString::number(mes));
    m_grilla->configurarColumnas(columnasLista());
    UtilForm::MarcarColumnaOrden(m_grilla, 1, nullptr);
    m_estado = Guardada;
    refrescar();
    terminarCarga();
    m_barra->hide();
}

frmListaDDJJ::~frmListaDDJJ() {
    // The grid's model points at the recordset: let go of it first.
    m_grilla->setRecordset(nullptr);
}

void frmListaDDJJ::Ejecutar(Sesion& sesion, QWidget* padre) {
    frmListaDDJJ f(sesion, padre);
    f.ejecutar();
}

void frmListaDDJJ::construir() {
    auto* contenido = new QWidget(this);
    // The tree comes and goes with the states: the window keeps its size.
    contenido->setMinimumSize(820, 440);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 8, 0);

    auto* arriba = new QHBoxLayout;
    m_grilla = new GrillaDatos(contenido);
    m_grilla->setObjectName(QStringLiteral("grdDatos"));
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    FijarTag(m_grilla, QStringLiteral(";ENABLED=!4;"));
    m_grilla->setColumnaElastica(3);
    arriba->addWidget(m_grilla, 3);
    m_arbol = new ArbolHojas(contenido);
    m_arbol->setObjectName(QStringLiteral("tvwDatos"));
    FijarTag(m_arbol, QStringLiteral(";ENABLED=%1%2%4%8%6%;VISIBLE=%1%2%4%8%6%;"));
    m_arbol->setMinimumWidth(300);
    arriba->addWidget(m_arbol, 2);
    v->addLayout(arriba, 1);

    m_fmeAux = new QGroupBox(contenido);
    m_fmeAux->setObjectName(QStringLiteral("fmeAux"));
    FijarTag(m_fmeAux, QStringLiteral(";ENABLED=8;"));
    auto* h = new QHBoxLayout(m_fmeAux);
    auto etiqueta = [this](const QString& texto, QWidget* campo) {
        auto* l = new QLabel(texto, m_fmeAux);
        l->setBuddy(campo);
        return l;
    };
    m_txtAnio = new QLineEdit(m_fmeAux);
    m_txtAnio->setObjectName(QStringLiteral("txtAño"));
    FijarTag(m_txtAnio, QStringLiteral(";ENABLED=8;DEF=;DTA=datosDJ;"));
    aplicarFiltroNumerico(m_txtAnio, 4, 0);
    m_txtAnio->setFixedWidth(60);
    m_cboPeriodo = new QComboBox(m_fmeAux);
    m_cboPeriodo->setObjectName(QStringLiteral("cboperiodo"));
    FijarTag(m_cboPeriodo, QStringLiteral(";ENABLED=8;DEF=-1;DTA=DatosDJ;"));
    m_cboPeriodo->setFixedWidth(60);
    m_cboSecuencia = new QComboBox(m_fmeAux);
    m_cboSecuencia->setObjectName(QStringLiteral("cboSecuencia"));
    FijarTag(m_cboSecuencia, QStringLiteral(";ENABLED=8;DEF=-1;DTA=DatosDJ;"));
    m_cboSecuencia->setMinimumWidth(160);
    m_txtNroRec = new QLineEdit(m_fmeAux);
    m_txtNroRec->setObjectName(QStringLiteral("txtNroRec"));
    FijarTag(m_txtNroRec, QStringLiteral(";ENABLED=8;DEF=0;"));
    aplicarFiltroNumerico(m_txtNroRec, 4, 0);
    m_txtNroRec->setFixedWidth(50);
    m_chkTomarAnterior = new QCheckBox(QStringLiteral("Tomar los operadores del período anterior"), m_fmeAux);
    m_chkTomarAnterior->setObjectName(QStringLiteral("chkTomarAnterior"));
    FijarTag(m_chkTomarAnterior, QStringLiteral(";ENABLED=8;DEF=0;"));
    m_chkTomarAnterior->setProperty("HelpContextID", 87);
    m_lblNroRec = etiqueta(QStringLiteral("&Nro"), m_txtNroRec);
    m_lblNroRec->setObjectName(QStringLiteral("lblNroRec"));
    h->addWidget(etiqueta(QStringLiteral("&Año :"), m_txtAnio));
    h->addWidget(m_txtAnio);
    h->addSpacing(12);
    h->addWidget(etiqueta(QStringLiteral("&Período :"), m_cboPeriodo));
    h->addWidget(m_cboPeriodo);
    h->addSpacing(12);
    h->addWidget(etiqueta(QStringLiteral("&Tipo :"), m_cboSecuencia));
    h->addWidget(m_cboSecuencia);
    h->addSpacing(12);
    h->addWidget(m_lblNroRec);
    h->addWidget(m_txtNroRec);
    h->addStretch();
    h->addWidget(m_chkTomarAnterior);
    m_lblNroRec->hide();
    m_txtNroRec->hide();
    v->addWidget(m_fmeAux);

    m_barra = new QStatusBar(this);
    m_barra->setObjectName(QStringLiteral("StatusBar1"));
    m_barra->setSizeGripEnabled(false);
    v->addWidget(m_barra);
    setContenido(contenido);

    BotoneraMant* b = botonera();
    b->agregar(0, QStringLiteral("Agregar"), QStringLiteral(";ACC=A;ENABLED=!4;VISIBLE=!4;"));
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

    connect(m_grilla, &GrillaDatos::Reposition, this, &frmListaDDJJ::pasoFila);
    connect(m_grilla, &GrillaDatos::HeadClick, this, &frmListaDDJJ::alClickEncabezado);
    connect(m_cboSecuencia, qOverload<int>(&QComboBox::activated), this, [this] { alCambiarTipo(); });
    connect(m_arbol, &ArbolHojas::hojaAbierta, this, &frmListaDDJJ::abrirNodo);
}

void frmListaDDJJ::pasoEstado(int estado) {
    m_estado = estado;
    // While a new declaration is typed the list keeps its row.
    m_grilla->setFija(estado == Agregando);
    UtilForm::AplicarEstado(this, QString::number(estado), true, true);
    pasoFila();
}

void frmListaDDJJ::refrescar(const ClaveDDJJ* ubicar) {
    m_grilla->setRecordset(nullptr);
    m_rs = m_sesion.declaraciones.AbrirRecordset(
        OperacionesDDJJ::consultaLista() + QStringLiteral(" ORDER BY ") + OperacionesDDJJ::ordenLista(m_columnaOrden),
        OperacionesDDJJ::parametrosLista(m_sesion.cuitAgente), ConexionBD::TipoRecordset::Instantanea);
    if (ubicar && m_rs->RecordCount() > 0) {
        const ClaveDDJJ dj = *ubicar;
        m_rs->FindFirst([&dj](const Recordset& r) {
            return r.Valor(QStringLiteral("Dj_TipoDJ")).toInt() == numero(dj.tipo) &&
                   r.Valor(QStringLiteral("Dj_NroRectif")).toInt() == dj.rectificativa &&
                   r.Valor(QStringLiteral("Dj_Anio")).toInt() == dj.anio &&
                   r.Valor(QStringLiteral("Dj_Periodo")).toInt() == dj.periodo;
        });
        if (m_rs->NoMatch())
            m_rs->MoveFirst();
    }
    {
        const QSignalBlocker quieto(m_grilla);
        m_grilla->setRecordset(m_rs.get());
    }
    m_grilla->seguirRecordset();
    pasoEstado(m_rs->RecordCount() > 0 ? ConDeclaraciones : SinDeclaraciones);
}

bool frmListaDDJJ::declaracionDeFila(ClaveDDJJ* dj) const {
    if (!m_rs || !m_rs->HayActual())
        return false;
    dj->cuit = m_sesion.cuitAgente;
    dj->tipo = tipoDDJJ(m_rs->Valor(QStringLiteral("Dj_TipoDJ")).toInt());
    dj->rectificativa = m_rs->Valor(QStringLiteral("Dj_NroRectif")).toInt();
    dj->anio = m_rs->Valor(QStringLiteral("Dj_Anio")).toInt();
    dj->periodo = m_rs->Valor(QStringLiteral("Dj_Periodo")).toInt();
    return true;
}

void frmListaDDJJ::pasoFila() {
    ClaveDDJJ dj;
    const bool conFila = declaracionDeFila(&dj);
    if (!conFila || !(m_estado >= 4 && m_estado <= 7)) {
        m_arbol->clear();
        UtilForm::LimpiarCampos(m_fmeAux);
        alCambiarTipo();
        return;
    }
    UtilForm::SeleccionarCombo(numero(dj.tipo), m_cboSecuencia);
    m_txtAnio->setText(QString::number(dj.anio));
    m_cboPeriodo->setCurrentIndex(dj.periodo - 1);
    alCambiarTipo();
    if (dj.tipo == TipoDDJJ::Rectificativa)
        m_txtNroRec->setText(QString::number(dj.rectificativa));
    m_dj = dj;
    construirArbol();
}

void frmListaDDJJ::construirArbol() {
    const ClaveDDJJ& dj = m_dj;
    QTreeWidgetItem* raiz = m_arbol->empezar(QStringLiteral("Declaracion Jurada seleccionada"));
    auto hoja = [&](const QString& texto, const QString& clave) {
        m_arbol->agregarHoja(raiz, texto, clave, OperacionesDDJJ::ramaConDatos(m_sesion.declaraciones, dj, clave));
    };
    if (dj.tipo == TipoDDJJ::Original || dj.tipo == TipoDDJJ::Rectificativa) {
        hoja(QStringLiteral("Detalle de Operadores"), QStringLiteral("consu"));
        hoja(QStringLiteral("Presentación de la Declaración Jurada"), QStringLiteral("liq"));
        hoja(QStringLiteral("Revisar declaración"), QStringLiteral("rev"));
    } else if (dj.tipo == TipoDDJJ::Multa) {
        hoja(QStringLiteral("Pago de multas"), QStringLiteral("mul"));
    }
    raiz->setExpanded(true);
}

void frmListaDDJJ::alCambiarTipo() {
    const bool conNumero = tipoElegido() == 2;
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

int frmListaDDJJ::tipoElegido() const {
    return m_cboSecuencia->currentIndex() < 0 ? 0 : m_cboSecuencia->currentData().toInt();
}

void frmListaDDJJ::alClickEncabezado(int columna) {
    if (editando())
        return;
    ClaveDDJJ actual;
    const bool conFila = declaracionDeFila(&actual);
    UtilForm::MarcarColumnaOrden(m_grilla, columna + 1, &m_columnaOrden);
    refrescar(conFila ? &actual : nullptr);
}

void frmListaDDJJ::despachar(Accion accion, int) {
    try {
        switch (accion) {
        case Accion::Agregar:
            pasoEstado(Agregando);
            UtilForm::PonerFoco(m_txtAnio);
            return;
        case Accion::Aceptar:
            aceptar();
            return;
        case Accion::Eliminar:
            eliminar();
            break;
        case Accion::Cancelar:
            break;
        case Accion::Salir:
            DialogoMantenimiento::despachar(accion, 0);
            return;
        case Accion::Copiar:
            copiar();
            break;
        case Accion::QuitarRama:
            quitarRama();
            break;
        case Accion::Imprimir:
            imprimirResumen();
            return;
        default:
            return;
        }
        pasoEstado(m_rs && m_rs->RecordCount() > 0 ? ConDeclaraciones : SinDeclaraciones);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

void frmListaDDJJ::aceptar() {
    const int periodo = m_cboPeriodo->currentIndex() < 0 ? 0 : m_cboPeriodo->currentIndex() + 1;
    const QString numero = m_txtNroRec->isVisible() || tipoElegido() == 2 ? m_txtNroRec->text() : QString();
    const Rechazo r = OperacionesDDJJ::validoNuevaDeclaracion(m_txtAnio->text(), periodo, tipoElegido(), numero);
    if (!r.valido()) {
        Mensajes::MostrarRechazo(this, r, Mensajes::Tipo::Advertencia, QStringLiteral("Atención"));
        return;
    }
    ClaveDDJJ dj;
    dj.cuit = m_sesion.cuitAgente;
    dj.tipo = tipoDDJJ(tipoElegido());
    dj.rectificativa = dj.tipo == TipoDDJJ::Rectificativa ? numero.toInt() : 0;
    dj.anio = m_txtAnio->text().toInt();
    dj.periodo = periodo;
    const bool desdeAnterior = m_chkTomarAnterior->isChecked() && !dj.esMulta();
    OperacionesDDJJ::OperadoresTomados tomados;
    QString error;
    bool creada = false;
    {
        CursorEspera espera;
        creada = desdeAnterior
                     ? OperacionesDDJJ::nuevaDeclaracionDesdeAnterior(m_sesion.declaraciones, dj, &tomados, &error)
                     : OperacionesDDJJ::nuevaDeclaracion(m_sesion.declaraciones, dj, &error);
    }
    if (!creada) {
        // The typed declaration stays on screen to be corrected.
        if (error == OperacionesDDJJ::mensajeYaExiste())
            Mensajes::MostrarAdvertencia(error, m_txtAnio);
        else
            Mensajes::MostrarError(error);
        return;
    }
    m_estado = Guardada;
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

void frmListaDDJJ::eliminar() {
    ClaveDDJJ dj;
    if (!declaracionDeFila(&dj))
        return;
    if (!Mensajes::Preguntar(QStringLiteral("Está seguro de eliminar la Declaración Jurada actual?"), kAtencion))
        return;
    QString error;
    bool eliminada = false;
    {
        CursorEspera espera;
        m_barra->show();
        m_barra->showMessage(QStringLiteral(
            "Eliminando la Declaración Jurada..........Esta operación puede tardar unos minutos............"));
        eliminada = OperacionesDDJJ::eliminarDeclaracion(m_sesion.declaraciones, dj, &error);
    }
    m_barra->clearMessage();
    m_barra->hide();
    if (!eliminada) {
        Mensajes::MostrarError(error);
        return;
    }
    Mensajes::MostrarSimple(QStringLiteral("La Declaración Jurada ha sido eliminada. "), kAviso);
    m_dj = {};
    refrescar();
}

void frmListaDDJJ::copiar() {
    ClaveDDJJ dj;
    if (!declaracionDeFila(&dj))
        return;
    if (dj.tipo == TipoDDJJ::Multa) {
        Mensajes::MostrarSimple(QStringLiteral("No puede copiar MULTAS."), QString());
        return;
    }
    const int nueva = frmCopiarDDJJ::Ejecutar(m_sesion, dj, m_cboSecuencia->currentText(),
                                              QStringLiteral("Copia de declaración jurada"), this);
    if (nueva < 0)
        return;
    // The user goes on with the rectification just made, to correct it.
    ClaveDDJJ rectificativa = dj;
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
    const ClaveDDJJ dj = m_dj;
    QString error;
    bool bien = true;
    {
        CursorEspera espera;
        m_barra->show();
        m_barra->showMessage(
            QStringLiteral("Eliminando los datos...........   Esta operación puede tardar unos minutos......."));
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

void frmListaDDJJ::abrirNodo(const QString& clave) {
    ClaveDDJJ dj;
    const bool conFila = declaracionDeFila(&dj);
    if (!conFila)
        return;
    try {
        if (clave == QLatin1String("consu")) {
            frmDatosOperadores::Ejecutar(m_sesion, dj, this);
        } else if (clave == QLatin1String("liq")) {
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
    m_arbol->elegir(clave);
}
