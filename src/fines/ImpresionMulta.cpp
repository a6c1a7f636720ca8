/*
 * Passes the declaration key and fine type as one request to the print module.
 */
#include "ImpresionMulta.h"

#include "db/Sesion.h"
#include "printing/Impresion.h"

namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj, int tipoMulta) {
    Impresion::imprimirDetalleMulta(padre, sesion, {dj, tipoMulta});
}

} // namespace ImpresionMulta
