#pragma once

class QWidget;
class Sesion;

// Where the fines screen prints: the fine's detail and its payment form, for the session's
// current declaration, through the print screen. Errors are shown; nothing is thrown.
namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, int tipoMulta);
void imprimirFormularioPago(QWidget* padre, Sesion& sesion, int tipoMulta);

} // namespace ImpresionMulta
