/*
 * Edits a single amount, the operator's total sold to final consumers. The constructor puts the
 * total it is given in the box and remembers it; Aceptar checks and stores the amount before
 * ending the dialog, while Cancelar ends it without storing. The dialog counts as being edited
 * until m_terminado is set, which termino does on both ways out and closeEvent does when the
 * amount has not changed.
 */
#include "frmDatosCompradoresCF.h"

#include "db/Sesion.h"
#include "declarations/Contrapartes.h"
#include "forms/BotoneraMant.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"
#include "forms/UtilForm.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

frmDatosCompradoresCF::frmDatosCompradoresCF(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                             const QString& etiquetaOperador, double totalActual, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_detalle(DetalleOperador::de(dj, opeCuit)) {
    setObjectName(QStringLiteral("frmDatosCompradoresCF"));
    setWindowTitle(QStringLiteral("Datos Compradores - Consumidor Final de ") + etiquetaOperador);
    setTemaAyuda(23);

    auto* marco = new QGroupBox;
    marco->setObjectName(QStringLiteral("fraDatos"));
    auto* campos = new QFormLayout(marco);
    m_total = new TextoValidado;
    m_total->setObjectName(QStringLiteral("txtCom_TotalVendidoCF"));
    FijarTag(m_total, QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;"));
    m_total->setTipodatos(TextoValidado::Decimal);
    m_total->setNromax(999999);
    m_total->setDecimales(2);
    m_total->setMascara(QStringLiteral("###,###,###,##0.00"));
    m_total->setAlignment(Qt::AlignRight);
    m_total->setFixedWidth(160);
    m_total->fijarValor(totalActual);
    // Read back from the box instead of taken from totalActual, so that closeEvent compares two
    // values that both come from valor().
    m_inicial = m_total->valor();
    auto* etiqueta = new QLabel(QStringLiteral("Total vendido :"));
    etiqueta->setObjectName(QStringLiteral("lblCom_TotalVendidoCF"));
    etiqueta->setBuddy(m_total);
    campos->addRow(etiqueta, m_total);
    setContenido(marco);

    // No state is applied here: the box and both buttons stay open for the screen's whole life.
    botonera()->agregar(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    botonera()->agregar(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
    terminarCarga();
    m_total->setFocus();
}

void frmDatosCompradoresCF::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                       const QString& etiquetaOperador, double totalActual, QWidget* padre) {
    // The dialog is local and m_guardado goes with it, so a caller has to read the total again to
    // see a change.
    frmDatosCompradoresCF f(sesion, dj, opeCuit, etiquetaOperador, totalActual, padre);
    f.ejecutar();
}

// Salir ends the screen just as Cancelar does. Other actions are dropped, since the base class is
// not called.
void frmDatosCompradoresCF::despachar(Accion accion, int) {
    if (accion == Accion::Aceptar)
        acepto();
    else if (accion == Accion::Cancelar || accion == Accion::Salir)
        termino();
}

// Two checks in a row: the box's own rules first, then the answer of the store. A failure in
// either shows its message against the box and leaves the dialog open with what was typed; only
// after both is m_guardado set.
void frmDatosCompradoresCF::acepto() {
    QString problema;
    if (!m_total->esValido(&problema)) {
        Mensajes::MostrarError(problema, m_total);
        return;
    }
    // An emptied box means the operator has no such total.
    if (!Contrapartes::guardoTotalConsumidorFinal(m_sesion.declaraciones, m_detalle, m_total->valor(), &problema)) {
        Mensajes::MostrarError(problema, m_total);
        return;
    }
    m_guardado = true;
    termino();
}

// The flag goes first, so editando() is already false when the dialog disappears. hide() sends no
// close event, so closeEvent plays no part here.
void frmDatosCompradoresCF::termino() {
    m_terminado = true;
    hide();
}

void frmDatosCompradoresCF::closeEvent(QCloseEvent* evento) {
    // Nothing typed: nothing to ask about.
    if (m_total->valor() == m_inicial)
        m_terminado = true;
    // Called last because editando() answers from m_terminado, which must be up to date by the
    // time the base class handles the event.
    DialogoMantenimiento::closeEvent(evento);
}
