#pragma once

#include "db/ClaveDDJJ.h"

class QWidget;
class Sesion;

// Where the fines screen prints the fine's detail of a declaration, through
// the print screen (the payment form is printed by the generation, FrmOpPresIntMul). Errors are
// shown; nothing is thrown.
namespace ImpresionMulta {

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj, int tipoMulta);

} // namespace ImpresionMulta
