#include "frmActividades.h"

#include "app/Sesion.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"
#include "forms/GrillaDatos.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>

namespace {
const QString kTagLista = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=-1;REQ=SI;");
const QString kOculto = QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=99;");
} // namespace

frmActividades::frmActividades(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                               QWidget* padre)
    : FormMantenimiento(sesion.declaraciones, padre), m_sesion(sesion), m_cuit(soloDigitos(cuit)) {
    setObjectName(QStringLiteral("frmActividades"));
    setWindowTitle(QStringLiteral("Actividades de ") + encabezado);
    const QString agente = soloDigitos(sesion.cuitAgente);
    if (tabla.compare(QStringLiteral("PadronOperadores_Naiib"), Qt::CaseInsensitive) == 0)
        m_duenio = Actividades::duenioOperador(agente, m_cuit);
    else if (tabla.compare(QStringLiteral("DatosOperadores_Naiib_Sec"), Qt::CaseInsensitive) == 0)
        m_duenio = Actividades::duenioDeclarado(sesion.condicionDDJJ(), m_cuit);
    else
        m_duenio = Actividades::duenioAgente(agente);
    m_vista = Actividades::vistaConDescripciones(m_db, m_duenio.tabla);
    setTemaAyuda(m_duenio.tabla == QLatin1String("DatosFormales_Naiib_Sec") ? 13 : 38);
    FijarTag(grdDatos(), QStringLiteral(";ENABLED=%0%1%;"));

    agregarBoton(0, QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
    agregarBoton(1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=0;ENABLED=0;"));
    agregarBoton(2, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
    agregarBoton(4, QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=%2%0%4%;ENABLED=%2%0%4%;"));
    agregarBoton(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    agregarBoton(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    agregarBoton(7, QStringLiteral("Imp"), kOculto);
    if (Actividades::soloLectura(m_duenio))
        for (int i : {0, 1, 2})
            FijarTag(cmdMant(i), kOculto);

    m_codigo = new QComboBox;
    m_codigo->setFixedWidth(110);
    agregarCampo(QStringLiteral("Código :"), m_codigo, QStringLiteral("cboNaiibSec_Codigo"), kTagLista,
                 QStringLiteral("codNaiib"));
    m_descripcion = new QComboBox;
    m_descripcion->setMinimumWidth(460);
    m_descripcion->setMaximumWidth(560);
    agregarCampo(QStringLiteral("Actividad :"), m_descripcion, QStringLiteral("cboNaiibSec_Descripcion"), kTagLista);
    m_tipo = new QComboBox;
    m_tipo->setFixedWidth(160);
    agregarCampo(QStringLiteral("Tipo :"), m_tipo, QStringLiteral("cboTipoActividad"), kTagLista,
                 QStringLiteral("Act_Codigo"));
    fraDatos()->setTitle(QString());

    cargoCbo_Naiib();
    UtilForm::CargarCombo(sesion.referencia, QStringLiteral("select * from TipoActividad order by Act_Descripcion"),
                          m_tipo, QStringLiteral("Act_Descripcion"), QStringLiteral("Act_Codigo"));
    // The two activity lists move together; clearing one clears the other and the type.
    connect(m_codigo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        const QSignalBlocker b(m_descripcion);
        m_descripcion->setCurrentIndex(i);
        if (i < 0)
            m_tipo->setCurrentIndex(-1);
    });
    connect(m_descripcion, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        const QSignalBlocker b(m_codigo);
        m_codigo->setCurrentIndex(i);
        if (i < 0)
            m_tipo->setCurrentIndex(-1);
    });
    resize(760, 440);
    cargar();
}

void frmActividades::Inicializo(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                                QWidget* padre) {
    frmActividades f(sesion, cuit, encabezado, tabla, padre);
    f.ejecutar();
}

std::vector<ColumnaGrilla> frmActividades::columnasGrilla() const {
    return {{QStringLiteral("Código"), QStringLiteral("CodNaiib"), 1000, Qt::AlignLeft, {}},
            {QStringLiteral("Actividad"), QStringLiteral("Descrip"), 4000, Qt::AlignLeft, {}},
            {QStringLiteral("Tipo"), QStringLiteral("Act_Descripcion"), 1800, Qt::AlignLeft, {}}};
}

void frmActividades::cargoCbo_Naiib() {
    auto rs = m_sesion.referencia.AbrirRecordset(QStringLiteral("select * from Naiib order by codNaiib"), {},
                                                 ConexionBD::TipoRecordset::Instantanea);
    const QSignalBlocker a(m_codigo), b(m_descripcion);
    m_codigo->clear();
    m_descripcion->clear();
    const int cod = rs->IndiceCampo(QStringLiteral("codNaiib")), des = rs->IndiceCampo(QStringLiteral("Descrip"));
    for (int f = 0; f < rs->RecordCount(); ++f) {
        const QString codigo = rs->ValorEn(f, cod).toString();
        m_codigo->addItem(codigo, codigo.toLongLong());
        m_descripcion->addItem(rs->ValorEn(f, des).toString(), codigo.toLongLong());
    }
    m_codigo->setCurrentIndex(-1);
    m_descripcion->setCurrentIndex(-1);
}

QString frmActividades::tagAgregarSegunCantidad() {
    if (Actividades::soloLectura(m_duenio))
        return kOculto;
    const int n = Actividades::secundarias(m_db, m_duenio);
    return Actividades::admiteOtraSecundaria(n) ? QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;")
                                                : QStringLiteral(";;ACC=A;VISIBLE=%0%4%;ENABLED=99;");
}

void frmActividades::muestroCampos(const Recordset& rs) {
    // A row just stored has no descriptions yet: read the list again so the grid shows them.
    if (!m_releyendo && rs.Valor(QStringLiteral("Act_Descripcion")).isNull()) {
        m_releyendo = true;
        const QString clave = ClaveRegistro(*recordset());
        recordset()->Requery();
        UbicarRegistro(*recordset(), clave);
        grdDatos()->refrescar();
        m_releyendo = false;
    }
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("codNaiib")), m_codigo);
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Act_Codigo")), m_tipo);
    FijarTag(cmdMant(0), tagAgregarSegunCantidad());
}

void frmActividades::limpioCampos() {
    m_codigo->setCurrentIndex(-1);
    m_descripcion->setCurrentIndex(-1);
    m_tipo->setCurrentIndex(-1);
    if (Actividades::soloLectura(m_duenio))
        FijarTag(cmdMant(0), kOculto);
}

bool frmActividades::validoDatos() {
    const QString codigo = Actividades::codigoNaiib(m_codigo->currentData());
    const QString actual = estado() == Modificando && recordset()->HayActual()
                               ? Actividades::codigoNaiib(recordset()->Valor(QStringLiteral("codNaiib")))
                               : QString();
    const auto r = Actividades::validoActividad(m_db, m_duenio, codigo, m_tipo->currentData().toInt(), actual);
    if (r.valido())
        return true;
    QWidget* control = findChild<QWidget*>(r.control);
    Mensajes::MostrarError(r.mensaje, control);
    UtilForm::PonerFoco(control);
    return false;
}

void frmActividades::asignoClaves(Recordset& rs) {
    rs.Asignar(QStringLiteral("Cuit"), soloDigitos(m_sesion.cuitAgente));
    if (rs.TieneCampo(QStringLiteral("Ope_Cuit")))
        rs.Asignar(QStringLiteral("Ope_Cuit"), m_cuit);
    rs.Asignar(QStringLiteral("codNaiib"), Actividades::codigoNaiib(m_codigo->currentData()));
    rs.Asignar(QStringLiteral("Act_Codigo"), m_tipo->currentData().toInt());
}
