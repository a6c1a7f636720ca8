/*
 * Opens the print form for each sheet the screens ask for. Requests that need only the session are
 * built and passed straight on; those that read the database are built first, under a wait cursor,
 * and a failure is shown instead of opening the form.
 */
#include "Impresion.h"

#include "ErrorInforme.h"
#include "declarations/ResumenDDJJ.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "frmImpresion.h"

namespace Impresion {

// The form takes its work from these fields, so they are set before inicializar, whose code is the
// answer.
int imprimirInforme(QWidget* padre, Sesion& sesion, const PedidoInforme& pedido, int destino,
                    const QString& nombreArchivo) {
    frmImpresion f(sesion, padre);
    f.pedido = pedido;
    f.destino = destino;
    f.nombreArchivo = nombreArchivo;
    return f.inicializar();
}

void imprimirHojaAgente(QWidget* padre, Sesion& sesion) { imprimirInforme(padre, sesion, Fichas::datosAgente(sesion)); }

void imprimirHojaOperadorPadron(QWidget* padre, Sesion& sesion, const QString& opeCuit) {
    imprimirInforme(padre, sesion, Fichas::operadorPadron(sesion, opeCuit));
}

void imprimirHojaOperadorDeclarado(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit) {
    imprimirInforme(padre, sesion, Fichas::operadorDeclarado(sesion, dj, opeCuit));
}

void imprimirDetalleMulta(QWidget* padre, Sesion& sesion, const Fichas::ClaveMulta& clave) {
    PedidoInforme pedido;
    // The cursor object lives only inside this block, so it is destroyed before an error is shown
    // or the print form opens.
    try {
        CursorEspera espera;
        pedido = Fichas::detalleMulta(sesion, clave);
    } catch (const ErrorInforme& e) {
        frmImpresion::errores(e);
        return;
    }
    imprimirInforme(padre, sesion, pedido);
}

void imprimirResumenDeclaracion(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj) {
    // Tested before reading anything: a declaration without a receipt gets a notice, not an error.
    if (!ResumenDDJJ::tieneRecibo(dj)) {
        Mensajes::MostrarAviso(ResumenDDJJ::mensajeReciboMultas());
        return;
    }
    PedidoInforme pedido;
    try {
        // The archive's digest is read from the disk.
        CursorEspera espera;
        pedido = Fichas::resumenDeclaracion(sesion, dj);
    } catch (const ErrorInforme& e) {
        frmImpresion::errores(e);
        return;
    }
    imprimirInforme(padre, sesion, pedido);
}

} // namespace Impresion
