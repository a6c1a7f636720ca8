#include "ImpresionMulta.h"

#include "FormularioPago.h"
#include "db/Sesion.h"
#include "forms/Mensajes.h"
#include "printing/Impresion.h"

namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, int tipoMulta) {
    Impresion::imprimirDetalleMulta(padre, sesion, {sesion.declaracion, tipoMulta});
}

void imprimirFormularioPago(QWidget* padre, Sesion& sesion, int tipoMulta) {
    // The form's data first: a fine that cannot be paid says why before anything is printed.
    const FormularioPago::Resultado r = FormularioPago::cargoFormulas(
        sesion.declaraciones, sesion.referencia, sesion.declaracion, sesion.razonSocialAgente, tipoMulta);
    if (!r.ok) {
        Mensajes::MostrarError(r.mensaje);
        return;
    }
    Impresion::imprimirInforme(padre, sesion, FormularioPago::pedido(r));
}

} // namespace ImpresionMulta
