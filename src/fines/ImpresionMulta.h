#pragma once

class QWidget;
class Sesion;

// Where the fines screen prints the fine's detail, for the session's current declaration, through
// the print screen (the payment form is printed by the generation, FrmOpPresIntMul). Errors are
// shown; nothing is thrown.
namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, int tipoMulta);

} // namespace ImpresionMulta
