/*
 * Keeps the list of goods of one operator in one declaration: a grid over eight boxes, three for
 * text and five for amounts. The constructor creates the list, adds the boxes through texto and
 * importe, and only then loads the rows. The list then works through the ReglasLista overrides,
 * where Mercaderias decides whether one more row may be added and whether the typed row is
 * acceptable. m_detalle supplies the key for the filter, the rows written and the import.
 */
#include "frmDatosMercaderias.h"

#include "db/Recordset.h"
#include "db/Sesion.h"
#include "declarations/Mercaderias.h"
#include "forms/BotoneraMant.h"
#include "forms/ListaMantenimiento.h"
#include "forms/TextoValidado.h"
#include "import/TipoRegistro.h"
#include "import/frmImportacionS.h"

#include <QGroupBox>

namespace {
// Shared by all eight boxes, so a change here reaches every one of them.
const QString kTagCampo = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
// Unit value and stocks show three decimals, purchases and sales two; every box takes two.
const QString kTresDecimales = QStringLiteral("#,###,###,##0.000");
const QString kDosDecimales = QStringLiteral("#,###,###,##0.00");
} // namespace

frmDatosMercaderias::frmDatosMercaderias(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                         const QString& etiquetaOperador, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_detalle(DetalleOperador::de(dj, opeCuit)),
      m_lista(new ListaMantenimiento(sesion.declaraciones, *this, this)) {
    setObjectName(QStringLiteral("frmDatosMercaderias"));
    setWindowTitle(QStringLiteral("Datos Mercaderías de ") + etiquetaOperador);
    setTemaAyuda(24);
    setLista(m_lista);
    botonera()->agregarMantenimiento(
        {{3, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;")}});

    // Only the code and the description are kept in members, because validar reads them. The other
    // boxes are reached through the column they are bound to.
    m_codigo = texto("Mer_Codigo", "Código : ", 15, 150);
    m_descripcion = texto("Mer_Descripcion", "Descripción : ", 30, 280);
    texto("Mer_MedidaDescripcion", "Unidad de Medida : ", 30, 280);
    importe("Mer_MedidaValorUnitario", "Valor unitario de la unidad :", kTresDecimales);
    importe("Mer_ExistenciaInicial", "Existencia Inicial en Unidades :", kTresDecimales);
    importe("Mer_ExistenciaFinal", "Existencia final en unidades : ", kTresDecimales);
    importe("Mer_PeriodoCompras", "Compras del período en unidades : ", kDosDecimales);
    importe("Mer_PeriodoVentas", "Ventas del período en unidades : ", kDosDecimales);
    m_lista->fraDatos()->setTitle(QString());

    resize(940, 560);
    // Loading waits until each box is bound, so the first row shown finds all of them in place.
    m_lista->cargar();
    terminarCarga();
}

void frmDatosMercaderias::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                     const QString& etiquetaOperador, QWidget* padre) {
    frmDatosMercaderias f(sesion, dj, opeCuit, etiquetaOperador, padre);
    f.ejecutar();
}

// Creates a text box and binds it to its column. One name serves twice: Mer_Codigo is the column
// and txtMer_Codigo the control. The texts go through fromUtf8 because labels such as "Código : "
// carry accents. m_lista must exist before the first call, which is why it is made in the
// initializer list.
TextoValidado* frmDatosMercaderias::texto(const char* nombre, const char* etiqueta, int largo, int ancho) {
    auto* t = new TextoValidado;
    t->setMaxlength(largo);
    t->setFiltroTecla(true);
    t->setFixedWidth(ancho);
    const QString columna = QString::fromUtf8(nombre);
    m_lista->agregarCampo(QString::fromUtf8(etiqueta), t, QStringLiteral("txt") + columna, kTagCampo, columna);
    return t;
}

// The same binding as texto, for amounts. The limit and the decimals accepted are equal for all
// five boxes; the caller chooses only the mask.
TextoValidado* frmDatosMercaderias::importe(const char* nombre, const char* etiqueta, const QString& mascara) {
    auto* t = new TextoValidado;
    t->setTipodatos(TextoValidado::Decimal);
    t->setNromax(999999);
    t->setDecimales(2);
    t->setMascara(mascara);
    t->setAlignment(Qt::AlignRight);
    t->setFixedWidth(140);
    const QString columna = QString::fromUtf8(nombre);
    m_lista->agregarCampo(QString::fromUtf8(etiqueta), t, QStringLiteral("txt") + columna, kTagCampo, columna);
    return t;
}

std::vector<ColumnaGrilla> frmDatosMercaderias::columnas() const {
    return {{QStringLiteral("Código"), QStringLiteral("Mer_Codigo"), 1300, Qt::AlignLeft, {}},
            {QStringLiteral("Descripción"), QStringLiteral("Mer_Descripcion"), 2000, Qt::AlignLeft, {}},
            {QStringLiteral("Unidad de Medida"), QStringLiteral("Mer_MedidaDescripcion"), 1400, Qt::AlignLeft, {}},
            {QStringLiteral("Valor Unitario"), QStringLiteral("Mer_MedidaValorUnitario"), 1300, Qt::AlignRight,
             kTresDecimales},
            {QStringLiteral("Existencia Inicial"), QStringLiteral("Mer_ExistenciaInicial"), 1400, Qt::AlignRight,
             kTresDecimales},
            {QStringLiteral("Existencia Final"), QStringLiteral("Mer_ExistenciaFinal"), 1400, Qt::AlignRight,
             kTresDecimales},
            {QStringLiteral("Compras del Período"), QStringLiteral("Mer_PeriodoCompras"), 1600, Qt::AlignRight,
             kDosDecimales},
            {QStringLiteral("Ventas del Período"), QStringLiteral("Mer_PeriodoVentas"), 1600, Qt::AlignRight,
             kDosDecimales}};
}

// Mercaderias::admiteOtra owns the limit; this only picks the Agregar button's tag from its
// answer. The limit concerns rows typed here, and importar does not consult it.
QString frmDatosMercaderias::tagAgregar(int filas) const {
    return Mercaderias::admiteOtra(filas) ? ReglasLista::tagAgregar(filas) : tagAgregarAlLimite();
}

// With no current row, anterior keeps its defaults and stands for a new one. The modificando flag
// is needed as well as the two texts, because an earlier row with empty texts would otherwise look
// the same as no row.
Rechazo frmDatosMercaderias::validar(const Recordset* actual) {
    Mercaderias::Actual anterior;
    if (actual) {
        anterior.modificando = true;
        anterior.codigo = actual->Valor(QStringLiteral("Mer_Codigo")).toString();
        anterior.descripcion = actual->Valor(QStringLiteral("Mer_Descripcion")).toString();
    }
    return Mercaderias::validoMercaderia(m_lista->db(), m_detalle, m_codigo->text(), m_descripcion->text(), anterior);
}

// Puts the declaration and operator in the row, since no box carries them; adding and modifying
// are treated alike.
void frmDatosMercaderias::asignar(Recordset& rs, bool) { m_detalle.asignarClave(rs); }

// Uses the same key as the list's filter, so what is imported belongs to the operator on screen.
bool frmDatosMercaderias::importar() {
    return frmImportacionS::Ejecutar(this, m_sesion, TipoRegistro::Mercaderias, m_detalle.opeCuit, m_detalle.dj);
}
