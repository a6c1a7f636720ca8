#include "ComandosDeclaracion.h"

#include "Utiles.h"
#include "db/ErrorBD.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/ResumenDDJJ.h"

namespace Comandos {

int comandoVaciar(const QStringList& argumentos) {
    const QString kRama = QStringLiteral("--rama");
    Declaracion::Orden orden;
    if (const int r = Declaracion::leer(argumentos, {kRama}, {}, true, &orden))
        return r;
    const QString nombre = orden.op.value(kRama);
    const QString clave = ResumenDDJJ::claveRama(nombre);
    if (clave.isEmpty())
        return uso(nombre.isEmpty()
                       ? QStringLiteral("Falta --rama operadores|presentacion|multas.")
                       : QStringLiteral("Rama desconocida: %1 (operadores, presentacion o multas).").arg(nombre));
    Sesion sesion;
    if (!Declaracion::abrir(sesion, orden))
        return 1;
    try {
        if (!Declaracion::existe(sesion))
            return Declaracion::fallo(sesion, QStringLiteral("La declaración jurada no existe."));
        const DeclaracionActual& dj = sesion.declaracion;
        if (!ResumenDDJJ::tieneRama(dj.tipo, clave))
            return Declaracion::fallo(
                sesion, QStringLiteral("Las declaraciones de tipo %1 no tienen la rama %2.").arg(dj.tipo).arg(nombre));
        // As in the tree, a branch without data is left alone.
        if (!OperacionesDDJJ::ramaConDatos(sesion.declaraciones, dj, clave)) {
            salida(QStringLiteral("La rama no tiene datos."));
            sesion.cerrarTodo();
            return 0;
        }
    } catch (const ErrorBD& e) {
        return Declaracion::fallo(sesion, e.descripcion());
    }
    QString mensaje;
    if (!OperacionesDDJJ::eliminarRama(sesion.declaraciones, sesion.declaracion, clave, &mensaje))
        return Declaracion::fallo(sesion, mensaje);
    salida(QStringLiteral("Los datos fueron eliminados."));
    sesion.cerrarTodo();
    return 0;
}

} // namespace Comandos
