/*
 * Builds the list screen that sellers and buyers share: a grid, three boxes and the maintenance
 * buttons. What differs comes from two places, the configuration for texts, widths and import
 * type, and Contrapartes::definicion for the table and column names. The list is given this object
 * as its ReglasLista and gets its table, filter, columns, checks and row key from the overrides.
 * m_detalle ties the rows read, the rows written and the import to the same operator and
 * declaration.
 */
#include "frmDatosContrapartes.h"

#include "db/Recordset.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlCuit.h"
#include "forms/ListaMantenimiento.h"
#include "forms/TextoValidado.h"
#include "import/frmImportacionS.h"

#include <QGroupBox>

namespace {
const QString kTagCampo = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
const QString kMascaraImporte = QStringLiteral("###,###,###,##0.00");
} // namespace

frmDatosContrapartes::frmDatosContrapartes(Sesion& sesion, const ClaveDDJJ& dj, const Configuracion& configuracion,
                                           const QString& opeCuit, const QString& etiquetaOperador, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_conf(configuracion),
      m_definicion(Contrapartes::definicion(configuracion.lado)), m_detalle(DetalleOperador::de(dj, opeCuit)) {
    setObjectName(m_conf.formulario);
    setWindowTitle(m_conf.titulo + QStringLiteral(" de ") + etiquetaOperador);
    setTemaAyuda(m_conf.temaAyuda);
    // The screen is passed twice, as the rules and as the parent. m_conf, m_definicion and
    // m_detalle are already set at this point, so the overrides can answer as soon as the list
    // asks.
    m_lista = new ListaMantenimiento(sesion.declaraciones, *this, this);
    setLista(m_lista);
    botonera()->agregarMantenimiento(
        {{3, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;")},
         {7, QStringLiteral("Buscar"), QStringLiteral(";ACC=BUSCAR;ENABLED=0;VISIBLE=0;")}});

    m_cuit = new ControlCuit;
    m_cuit->setMensajeerr(QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    m_cuit->setFixedWidth(110);
    // The box is bound to its column by a name from the definition, which lets one constructor
    // serve both tables. The two boxes below are bound in the same way, with "txt" and the column
    // as the control's name.
    m_lista->agregarCampo(QStringLiteral("C.U.I.T. :"), m_cuit, m_definicion.controlCuit(), kTagCampo,
                          m_definicion.columnaCuit);
    m_cantidad = new TextoValidado;
    m_cantidad->setTipodatos(TextoValidado::Entero);
    m_cantidad->setNromax(99999999);
    m_cantidad->setAlignment(Qt::AlignRight);
    m_cantidad->setFixedWidth(110);
    m_lista->agregarCampo(QStringLiteral("Cantidad de operaciones :"), m_cantidad,
                          QStringLiteral("txt") + m_definicion.columnaCantidad, kTagCampo,
                          m_definicion.columnaCantidad);
    m_total = new TextoValidado;
    m_total->setTipodatos(TextoValidado::Decimal);
    m_total->setNromax(999999);
    m_total->setDecimales(2);
    m_total->setMascara(kMascaraImporte);
    m_total->setAlignment(Qt::AlignRight);
    m_total->setFixedWidth(140);
    m_lista->agregarCampo(m_conf.etiquetaTotal, m_total, QStringLiteral("txt") + m_definicion.columnaTotal, kTagCampo,
                          m_definicion.columnaTotal);
    m_lista->fraDatos()->setTitle(QString());

    resize(620, 440);
    // Both lists put the focus in the first open box on a state change, so that what is typed
    // right after Agregar or Modificar lands in a field.
    m_lista->cargar();
    terminarCarga();
}

// Only the widths and the heading that vary by side come from the configuration. The C.U.I.T. mask
// has places for 2, 8 and 1 digits, so 20123456789 reads 20-12345678-9.
std::vector<ColumnaGrilla> frmDatosContrapartes::columnas() const {
    return {
        {QStringLiteral("C.U.I.T."), m_definicion.columnaCuit, 1300, Qt::AlignLeft, QStringLiteral("##-########-#")},
        {QStringLiteral("Cantidad de operaciones"),
         m_definicion.columnaCantidad,
         m_conf.anchoCantidad,
         Qt::AlignRight,
         {}},
        {m_conf.tituloTotal, m_definicion.columnaTotal, m_conf.anchoTotal, Qt::AlignRight,
         QStringLiteral("#,###,###,##0.00")}};
}

// A null row means there is no earlier C.U.I.T., and an empty text is passed for it. Otherwise the
// stored number goes along with the typed one, so the rule can compare the two.
Rechazo frmDatosContrapartes::validar(const Recordset* actual) {
    const QString anterior = actual ? actual->Valor(m_definicion.columnaCuit).toString() : QString();
    return Contrapartes::validoContraparte(m_lista->db(), m_detalle, m_conf.lado, m_cuit->CUIT(), anterior);
}

// No box holds the declaration or the operator, so the row gets them here, in the same way whether
// it is being added or modified.
void frmDatosContrapartes::asignar(Recordset& rs, bool) { m_detalle.asignarClave(rs); }

// The import works on the operator and declaration the list is filtered by, with the record type
// of the side on screen.
bool frmDatosContrapartes::importar() {
    return frmImportacionS::Ejecutar(this, m_sesion, m_conf.tipoRegistro, m_detalle.opeCuit, m_detalle.dj);
}
