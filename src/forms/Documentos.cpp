/*
 * Switches a screen between a plain number box and a CUIT box according to the document type read
 * from the database, and shows the refusals of the Convenio Multilateral check. The kind of the
 * last type found is kept in one flag shared by the whole program, which documentoEsCuit reads.
 */
#include "Documentos.h"

#include "ControlCuit.h"
#include "Mensajes.h"
#include "TextoValidado.h"
#include "UtilForm.h"
#include "common/ChequeosDocumento.h"
#include "db/TiposDocumento.h"

#include <QComboBox>
#include <QLabel>

namespace {
bool& esCuit() {
    static bool valor = false;
    return valor;
}
} // namespace

bool documentoEsCuit() { return esCuit(); }

bool validoConvenioMultilateral(const QString& numero, QWidget* foco) {
    QString mensaje;
    // Passing a QString pointer selects the overload that only checks; this one adds the message
    // box.
    if (validoConvenioMultilateral(numero, &mensaje))
        return true;
    if (!mensaje.isEmpty())
        Mensajes::MostrarError(mensaje, foco);
    return false;
}

void configuroTipoDocumento(ConexionBD& db, QComboBox* tipo, TextoValidado* numero, ControlCuit* cuit, QLabel* etiqueta,
                            const QString& campo) {
    numero->fijarValor(QVariant());
    cuit->setCUIT(QString());
    std::optional<TipoDocumento> t;
    if (tipo->currentIndex() >= 0)
        t = leerTipoDocumento(db, tipo->currentData().toInt());
    // With no row chosen or no type found, both boxes are disabled, hidden and unbound, and the
    // shared flag keeps its earlier value.
    if (!t) {
        for (QWidget* w : {static_cast<QWidget*>(numero), static_cast<QWidget*>(cuit)}) {
            w->setEnabled(false);
            w->setVisible(false);
            UtilForm::EnlazarCampo(w, QString());
        }
        if (etiqueta)
            etiqueta->setEnabled(false);
        return;
    }
    esCuit() = t->controlCUIT;
    if (etiqueta) {
        etiqueta->setEnabled(true);
        etiqueta->setBuddy(t->controlCUIT ? static_cast<QWidget*>(cuit) : numero);
    }
    numero->setEnabled(!t->controlCUIT);
    numero->setVisible(!t->controlCUIT);
    cuit->setEnabled(t->controlCUIT);
    cuit->setVisible(t->controlCUIT);
    // Just one of the two boxes is bound to campo, so the hidden, emptied one does not compete for
    // the same field.
    UtilForm::EnlazarCampo(t->controlCUIT ? static_cast<QWidget*>(cuit) : numero, campo);
    UtilForm::EnlazarCampo(t->controlCUIT ? static_cast<QWidget*>(numero) : cuit, QString());
    if (t->controlCUIT) {
        cuit->setTipos(t->tipos);
        return;
    }
    numero->setTipodatos(t->soloNumeros ? TextoValidado::Entero : TextoValidado::Texto);
    numero->setMaxlength(t->largoMaximo);
    // The largest value is a run of nines: a length of 3 gives 999. Up to 15 digits, a double
    // holds such a number exactly.
    if (t->largoMaximo > 0 && t->largoMaximo <= 15)
        numero->setNromax(QString(t->largoMaximo, QLatin1Char('9')).toDouble());
    numero->setMascara(t->mascara);
}
