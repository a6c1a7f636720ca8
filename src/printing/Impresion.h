#pragma once

#include "Fichas.h"

class QWidget;
class Sesion;

// What the screens call to print: each opens the print screen with the sheet's preview, from
// which the user prints or saves a PDF. Errors are shown to the user; nothing is thrown.
namespace Impresion {

// Any report (the fines' payment form, for one): destino 0 preview, 1 printer, 2 the PDF
// nombreArchivo. Answers the engine's code, 0 when all went well.
int imprimirInforme(QWidget* padre, Sesion& sesion, const PedidoInforme& pedido, int destino = 0,
                    const QString& nombreArchivo = {});

void imprimirHojaAgente(QWidget* padre, Sesion& sesion);
void imprimirHojaOperadorPadron(QWidget* padre, Sesion& sesion, const QString& opeCuit);
// For the session's current declaration.
void imprimirHojaOperadorDeclarado(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit);
void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, const Fichas::ClaveMulta& clave);
// "Resumen de la declaración jurada"; a fines declaration is refused with its message.
void imprimirResumenDeclaracion(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj);

} // namespace Impresion
