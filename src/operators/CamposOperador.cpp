/*
 * Builds the input fields for one operator inside a maintenance list and moves data between them
 * and a recordset. The calls have an order: agregarA creates the widgets, cargarListas fills the
 * combos, and then mostrar and limpiar can be used for each record. The state combo exists only
 * when agregarA was asked for it, so the other methods test its pointer first.
 */
#include "CamposOperador.h"

#include "db/Recordset.h"
#include "forms/ControlCuit.h"
#include "forms/ListaMantenimiento.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// The percent signs belong to the tag text and are handed on as they stand; calling arg() on it
// would replace them.
const QString kTagCampo = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
const QString kTagLista = QStringLiteral(";ENABLED=%1%3%;DEF=-1;DTA=dtaDatos;REQ=SI;");
} // namespace

// Call it once per object and before the other methods, which use these pointers without a check,
// estado excepted. A second call would create new widgets and lose the pointers to the first ones.
void CamposOperador::agregarA(ListaMantenimiento& lista, bool conEstado) {
    cuit = new ControlCuit;
    cuit->setMensajeerr(QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    cuit->setFixedWidth(110);
    lista.agregarCampo(QStringLiteral("C.U.I.T. :"), cuit, QStringLiteral("txtCUIT"), kTagCampo);
    razonSocial = new TextoValidado;
    razonSocial->setMaxlength(50);
    razonSocial->setFiltroTecla(true);
    razonSocial->setMinimumWidth(330);
    lista.agregarCampo(QStringLiteral("Razón Social :"), razonSocial, QStringLiteral("txtRazonSocial"), kTagCampo);
    // A prefix is text: "0221" keeps its zero.
    telPref = new TextoValidado;
    telPref->setTipodatos(TextoValidado::Digitos);
    telPref->setMaxlength(5);
    telPref->setFixedWidth(60);
    telNro = new TextoValidado;
    telNro->setTipodatos(TextoValidado::Entero);
    telNro->setMaxlength(10);
    // Ten nines, matching the length limit of 10 digits. The value does not fit a 32-bit integer,
    // hence the floating-point literal.
    telNro->setNromax(9999999999.0);
    telNro->setAlignment(Qt::AlignRight);
    telNro->setFixedWidth(110);
    telNro->setObjectName(QStringLiteral("VTB_TelNro"));
    telNro->setAccessibleName(QStringLiteral("Número de teléfono"));
    // agregarCampo below names and tags only the prefix, so the number gets its name and tag by
    // hand. Both boxes share one row through the telefono widget.
    FijarTag(telNro, QStringLiteral(";ENABLED=%1%3%;DEF=;"));
    auto* telefono = new QWidget;
    auto* ht = new QHBoxLayout(telefono);
    ht->setContentsMargins(0, 0, 0, 0);
    ht->addWidget(telPref);
    ht->addWidget(new QLabel(QStringLiteral("-")));
    ht->addWidget(telNro);
    ht->addStretch();
    lista.agregarCampo(QStringLiteral("Teléfono :"), telPref, QStringLiteral("VTB_TelPref"),
                       QStringLiteral(";ENABLED=%1%3%;DEF=;"), {}, telefono);
    convMult = new TextoValidado;
    convMult->setTipodatos(TextoValidado::Entero);
    convMult->setMaxlength(10);
    // The range starts at 1, so 0 does not count as a number here; the field itself may stay
    // empty, as REQ=NO says.
    convMult->setNromin(1);
    convMult->setNromax(9999999999.0);
    convMult->setFixedWidth(110);
    lista.agregarCampo(QStringLiteral("Convenio Multilateral Nº :"), convMult, QStringLiteral("txtOpe_Nro_ConvMult"),
                       QStringLiteral(";ENABLED=%1%3%;DTA=datosEmp;DEF=;REQ=NO;"));
    if (conEstado) {
        estado = new QComboBox;
        estado->setFixedWidth(180);
        lista.agregarCampo(QStringLiteral("Estado :"), estado, QStringLiteral("cboTipoDeEstado"), kTagLista);
    }
    figura = new QComboBox;
    figura->setFixedWidth(220);
    lista.agregarCampo(QStringLiteral("Figura Comercial :"), figura, QStringLiteral("cboTipoFiguraComercial"),
                       kTagLista);
}

// The description column is the text shown and the code column is the value behind it; mostrar
// later selects by that same code.
void CamposOperador::cargarListas(ConexionBD& referencia) {
    if (estado)
        UtilForm::CargarCombo(referencia, QStringLiteral("select * from TipoDeEstado order by Est_Descripcion"), estado,
                              QStringLiteral("Est_Descripcion"), QStringLiteral("Est_Codigo"));
    UtilForm::CargarCombo(referencia, QStringLiteral("select * from TipoFiguraComercial order by Fic_Descripcion"),
                          figura, QStringLiteral("Fic_Descripcion"), QStringLiteral("Fic_Codigo"));
}

// Expects cargarListas to have run, since the combos are set by looking up the record's codes
// among their entries.
void CamposOperador::mostrar(const Recordset& rs) {
    auto texto = [&rs](const char* c) {
        const QVariant v = rs.Valor(QString::fromUtf8(c));
        return v.isNull() ? QString() : v.toString();
    };
    cuit->setCUIT(texto("Ope_Cuit"));
    razonSocial->fijarValor(texto("Ope_RazonSocial"));
    telPref->fijarValor(texto("Ope_TelPref"));
    // A number of 0 is no number.
    const QVariant nro = rs.Valor(QStringLiteral("Ope_TelNro"));
    // Goes through qlonglong because a ten-digit number such as 9999999999 exceeds a 32-bit
    // integer, whose limit is 2147483647. A double holds whole numbers of this size exactly. Null
    // and 0 both become an empty value, which shows an empty box.
    telNro->fijarValor(nro.isNull() || nro.toDouble() == 0 ? QVariant() : QVariant(qlonglong(nro.toDouble())));
    convMult->fijarValor(texto("Ope_Nro_ConvMult"));
    if (estado)
        UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Est_Codigo")), estado);
    UtilForm::SeleccionarCombo(rs.Valor(QStringLiteral("Fic_Codigo")), figura);
}

// Leaves the fields as for a new operator; index -1 means nothing is selected in a combo, the same
// default the list tag gives.
void CamposOperador::limpiar() {
    cuit->setCUIT(QString());
    for (TextoValidado* t : {razonSocial, telPref, telNro, convMult})
        t->fijarValor(QVariant());
    if (estado)
        estado->setCurrentIndex(-1);
    figura->setCurrentIndex(-1);
}
