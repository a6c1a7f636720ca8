#pragma once

class QWidget;
class Sesion;

// Where the fines screen prints: the fine's detail and its payment form, for the session's
// current declaration. The formulas, the selection and the barcode are ready in the core
// (FormularioPago, Multas::seleccionMulta, DibujarCodigoBarras); until the report engine is in,
// both answer that the report does not exist. Errors are shown; nothing is thrown.
namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, int tipoMulta);
void imprimirFormularioPago(QWidget* padre, Sesion& sesion, int tipoMulta);

} // namespace ImpresionMulta
