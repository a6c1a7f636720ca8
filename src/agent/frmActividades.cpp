/*
 * Shows and edits a list of activities for one of three owners, chosen by the table name the
 * caller passes. The owner gives the list its table, condition and parameters, and also decides
 * whether rows can be edited or imported. The list component drives the work through the
 * ReglasLista overrides: it shows a row in the boxes, validates them and has them assigned to the
 * record. The code and description boxes hold the same activities in the same order, so they are
 * kept together by index alone.
 */
#include "frmActividades.h"

#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"
#include "import/TipoRegistro.h"
#include "import/frmImportacionS.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>

namespace {
const QString kTagLista = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=-1;REQ=SI;");
// Shared by the import button of the lists without import, by the first three buttons of a
// read-only list and by the tag tagAgregar returns for one.
const QString kOculto = QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=99;");
} // namespace

// The owner is settled before the list is built, because tabla(), condicion() and parametros()
// answer from m_duenio and m_vista. A table name that matches neither operator table falls back to
// the agent's own activities, where the cuit argument plays no part in choosing the rows.
frmActividades::frmActividades(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                               const ClaveDDJJ& dj, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_cuit(soloDigitos(cuit)) {
    setObjectName(QStringLiteral("frmActividades"));
    setWindowTitle(QStringLiteral("Actividades de ") + encabezado);
    const QString agente = sesion.cuitAgente;
    if (tabla.compare(QStringLiteral("PadronOperadores_Naiib"), Qt::CaseInsensitive) == 0)
        m_duenio = Actividades::duenioOperador(agente, m_cuit);
    else if (tabla.compare(QStringLiteral("DatosOperadores_Naiib_Sec"), Qt::CaseInsensitive) == 0)
        m_duenio = Actividades::duenioDeclarado(condicionDDJJ(dj), m_cuit);
    else
        m_duenio = Actividades::duenioAgente(agente);
    m_vista = Actividades::vistaConDescripciones(sesion.declaraciones, m_duenio.tabla);
    setTemaAyuda(m_duenio.tabla == QLatin1String("DatosFormales_Naiib_Sec") ? 13 : 38);
    m_lista = new ListaMantenimiento(sesion.declaraciones, *this, this);
    setLista(m_lista);
    FijarTag(m_lista->grdDatos(), QStringLiteral(";ENABLED=%0%1%;"));

    // Only a register operator's list offers the import of activities.
    if (m_duenio.tabla == QLatin1String("PadronOperadores_Naiib"))
        botonera()->agregarMantenimiento(
            {{7, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;")}});
    else
        botonera()->agregarMantenimiento({{7, QStringLiteral("Imp"), kOculto}});
    if (Actividades::soloLectura(m_duenio))
        for (int i : {0, 1, 2})
            FijarTag(cmdMant(i), kOculto);

    m_codigo = new QComboBox;
    m_codigo->setFixedWidth(110);
    m_lista->agregarCampo(QStringLiteral("Código :"), m_codigo, QStringLiteral("cboNaiibSec_Codigo"), kTagLista,
                          QStringLiteral("codNaiib"));
    m_descripcion = new QComboBox;
    m_descripcion->setMinimumWidth(460);
    m_descripcion->setMaximumWidth(560);
    m_lista->agregarCampo(QStringLiteral("Actividad :"), m_descripcion, QStringLiteral("cboNaiibSec_Descripcion"),
                          kTagLista);
    m_tipo = new QComboBox;
    m_tipo->setFixedWidth(160);
    m_lista->agregarCampo(QStringLiteral("Tipo :"), m_tipo, QStringLiteral("cboTipoActividad"), kTagLista,
                          QStringLiteral("Act_Codigo"));
    m_lista->fraDatos()->setTitle(QString());

    // The boxes are filled before the connections exist and before the list loads: mostrar can
    // only select a code that is already in its box.
    cargoCbo_Naiib();
    UtilForm::CargarCombo(sesion.referencia, QStringLiteral("select * from TipoActividad order by Act_Descripcion"),
                          m_tipo, QStringLiteral("Act_Descripcion"), QStringLiteral("Act_Codigo"));
    // The two activity lists move together; clearing one clears the other and the type.
    connect(m_codigo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int i) {
        // Blocks the other box's signal while it follows this one, so its own handler does not run
        // and come back here.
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
    // Loading comes after the connections, since mostrar selects only the code and relies on them
    // to bring the description along.
    m_lista->cargar();
    terminarCarga();
}

// The dialog lives on the stack, so it is already destroyed when this returns and the caller can
// read the data again.
void frmActividades::Inicializo(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                                const ClaveDDJJ& dj, QWidget* padre) {
    frmActividades f(sesion, cuit, encabezado, tabla, dj, padre);
    f.ejecutar();
}

std::vector<ColumnaGrilla> frmActividades::columnas() const {
    return {{QStringLiteral("Código"), QStringLiteral("CodNaiib"), 1000, Qt::AlignLeft, {}},
            {QStringLiteral("Actividad"), QStringLiteral("Descrip"), 4000, Qt::AlignLeft, {}},
            {QStringLiteral("Tipo"), QStringLiteral("Act_Descripcion"), 1800, Qt::AlignLeft, {}}};
}

// One pass over the rows adds an item to both boxes, which makes index 5 of one the same activity
// as index 5 of the other. Sorting or filtering just one of them would pair codes with wrong
// descriptions.
void frmActividades::cargoCbo_Naiib() {
    auto rs = m_sesion.referencia.AbrirRecordset(QStringLiteral("select * from Naiib order by codNaiib"), {},
                                                 ConexionBD::TipoRecordset::Instantanea);
    const QSignalBlocker a(m_codigo), b(m_descripcion);
    m_codigo->clear();
    m_descripcion->clear();
    const int cod = rs->IndiceCampo(QStringLiteral("codNaiib")), des = rs->IndiceCampo(QStringLiteral("Descrip"));
    for (int f = 0; f < rs->RecordCount(); ++f) {
        const QString codigo = rs->ValorEn(f, cod).toString();
        // The text shows the code as stored, while the item data holds it as a number; codigoNaiib
        // turns that number back into a code in validar and asignar.
        m_codigo->addItem(codigo, codigo.toLongLong());
        m_descripcion->addItem(rs->ValorEn(f, des).toString(), codigo.toLongLong());
    }
    // Adding to an empty combo box selects its first item, so the selection is taken away again to
    // start with no activity chosen.
    m_codigo->setCurrentIndex(-1);
    m_descripcion->setCurrentIndex(-1);
}

// The secondary activities are counted again on each call, so the add button follows rows that
// were just added or removed.
QString frmActividades::tagAgregar(int filas) const {
    if (Actividades::soloLectura(m_duenio))
        return kOculto;
    const int n = Actividades::secundarias(m_lista->db(), m_duenio);
    return Actividades::admiteOtraSecundaria(n) ? ReglasLista::tagAgregar(filas) : tagAgregarAlLimite();
}

// The owner is tested here too, not only on the button; for any other owner the import dialog is
// not run and the result is false.
bool frmActividades::importar() {
    return m_duenio.tabla == QLatin1String("PadronOperadores_Naiib") &&
           frmImportacionS::Ejecutar(this, m_sesion, TipoRegistro::Actividades);
}

// The type goes after the code because losing the code clears the type: in the opposite order, a
// code that leaves the box empty would also wipe the type just selected.
void frmActividades::mostrar(const Recordset& rs) {
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("codNaiib")), m_codigo);
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Act_Codigo")), m_tipo);
}

void frmActividades::limpiar() {
    m_codigo->setCurrentIndex(-1);
    m_descripcion->setCurrentIndex(-1);
    m_tipo->setCurrentIndex(-1);
}

// actual is null when adding, which leaves anterior empty. With no type chosen the box has no data
// and the type reaches the check as 0.
Rechazo frmActividades::validar(const Recordset* actual) {
    const QString codigo = Actividades::codigoNaiib(m_codigo->currentData());
    const QString anterior = actual ? Actividades::codigoNaiib(actual->Valor(QStringLiteral("codNaiib"))) : QString();
    return Actividades::validoActividad(m_lista->db(), m_duenio, codigo, m_tipo->currentData().toInt(), anterior);
}

// Cuit is the agent's for every owner; the operator's own CUIT goes to Ope_Cuit, a field the
// agent's table may lack, hence the test before writing it.
void frmActividades::asignar(Recordset& rs, bool) {
    rs.Asignar(QStringLiteral("Cuit"), m_sesion.cuitAgente);
    if (rs.TieneCampo(QStringLiteral("Ope_Cuit")))
        rs.Asignar(QStringLiteral("Ope_Cuit"), m_cuit);
    rs.Asignar(QStringLiteral("codNaiib"), Actividades::codigoNaiib(m_codigo->currentData()));
    rs.Asignar(QStringLiteral("Act_Codigo"), m_tipo->currentData().toInt());
}
