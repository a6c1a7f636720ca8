/*
 * Turns a checklist step into the modal screen that does it: one switch hands the session, the
 * declaration key and the parent to that screen's own entry point. The declarations list is the
 * one screen built here, because it has to be placed on the key before it runs.
 */
#include "PasosDelPeriodo.h"

#include "AccionesRespaldo.h"
#include "db/Bases.h"
#include "db/ErrorBD.h"
#include "db/Sesion.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmListaDDJJ.h"
#include "declarations/frmPadronOperadoresGRD.h"
#include "forms/Mensajes.h"
#include "output/frmLiqDDJJ.h"
#include "output/frmRevision.h"

namespace PasosDelPeriodo {

// No exception is caught here: an ErrorBD raised while looking up or listing goes to whoever
// called, and it is abrir that turns it into a message.
void abrirLista(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre) {
    frmListaDDJJ lista(sesion, padre);
    lista.refrescar(&dj);
    // A period not yet started opens with its declaration typed, waiting for Aceptar.
    if (!sesion.declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(), valoresClaveDDJJ(dj)))
        lista.proponer(dj);
    lista.ejecutar();
}

void abrir(Sesion& sesion, ListaDeControl::Paso paso, const ClaveDDJJ& dj, QWidget* padre) {
    using ListaDeControl::Paso;
    // A database error that reaches this point ends the step with a message and control returns
    // normally to the caller; exceptions of other types pass through.
    try {
        switch (paso) {
        case Paso::DatosAgente:
            // The agent screen itself.
            break;
        case Paso::Creada:
            abrirLista(sesion, dj, padre);
            break;
        case Paso::Operadores:
            frmPadronOperadoresGRD::Inicializo(sesion, dj, padre);
            break;
        case Paso::Detalle:
            frmDatosOperadores::Ejecutar(sesion, dj, padre);
            break;
        case Paso::Revisada:
            frmRevision::Ejecutar(padre, sesion, dj);
            break;
        case Paso::Generada:
            frmLiqDDJJ::Ejecutar(padre, sesion, dj);
            break;
        case Paso::Respaldada:
            AccionesRespaldo::respaldar(sesion, padre);
            break;
        }
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
}

} // namespace PasosDelPeriodo
