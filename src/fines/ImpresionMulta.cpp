#include "ImpresionMulta.h"

#include "FormularioPago.h"
#include "db/Sesion.h"
#include "forms/Mensajes.h"

namespace ImpresionMulta {

namespace {
const QString kSinInforme = QStringLiteral("Ha especificado un informe que no existe.");
} // namespace

void imprimirDetalleMulta(QWidget*, Sesion&, int) { Mensajes::MostrarError(kSinInforme); }

void imprimirFormularioPago(QWidget*, Sesion& sesion, int tipoMulta) {
    // The form's data first: a fine that cannot be paid says why before anything is printed.
    const FormularioPago::Resultado r = FormularioPago::cargoFormulas(
        sesion.declaraciones, sesion.referencia, sesion.declaracion, sesion.razonSocialAgente, tipoMulta);
    Mensajes::MostrarError(r.ok ? kSinInforme : r.mensaje);
}

} // namespace ImpresionMulta
