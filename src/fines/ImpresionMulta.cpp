#include "ImpresionMulta.h"

#include "db/Sesion.h"
#include "printing/Impresion.h"

namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, int tipoMulta) {
    Impresion::imprimirDetalleMulta(padre, sesion, {sesion.declaracion, tipoMulta});
}

} // namespace ImpresionMulta
