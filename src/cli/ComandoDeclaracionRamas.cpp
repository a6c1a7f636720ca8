/*
 * Declares the command that empties one branch of a declaration. Its comprobar refuses an unknown
 * branch name before a session opens; ejecutar then checks that the declaration exists, that its
 * type has the branch and that the branch holds data, and deletes only after those three.
 */
#include "ComandosDeclaracion.h"

#include "Utiles.h"
#include "db/ErrorBD.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/ResumenDDJJ.h"

namespace Comandos {

namespace {

const QString kRama = QStringLiteral("--rama");

} // namespace

Comando comandoVaciar() {
    Comando c;
    c.nombre = QStringLiteral("declaracion vaciar");
    c.descripcion = QStringLiteral(
        "Elimina los datos de una rama de la declaración, como el árbol de la pantalla: operadores (con sus "
        "vendedores, compradores y mercaderías; deja de estar generada), presentacion (sólo la marca de generada) o "
        "multas.");
    c.clave = Clave::Completa;
    // mid(2) takes off the dashes, which the parser adds by itself. The bars in the value name
    // make leer answer a missing --rama with the whole list of branches.
    c.opciones = {
        {{kRama.mid(2), QStringLiteral("La rama que se vacía."), QStringLiteral("operadores|presentacion|multas")},
         true}};
    c.comprobar = [](Orden& orden) {
        const QString nombre = orden.valor(kRama);
        // An unknown name ends here as wrong usage (2); a known branch that the declaration's type
        // lacks is refused later, with 1, once the session is open.
        if (ResumenDDJJ::claveRama(nombre).isEmpty())
            return uso(QStringLiteral("Rama desconocida: %1 (operadores, presentacion o multas).").arg(nombre));
        return 0;
    };
    c.ejecutar = [](const Orden& orden) {
        const QString nombre = orden.valor(kRama);
        const QString clave = ResumenDDJJ::claveRama(nombre);
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        try {
            if (!existeDeclaracion(sesion))
                return fallo(QStringLiteral("La declaración jurada no existe."));
            const ClaveDDJJ& dj = sesion.clave();
            if (!ResumenDDJJ::tieneRama(dj.tipo, clave))
                return fallo(QStringLiteral("Las declaraciones de tipo %1 no tienen la rama %2.")
                                 .arg(numero(dj.tipo))
                                 .arg(nombre));
            // As in the tree, a branch without data is left alone.
            if (!OperacionesDDJJ::ramaConDatos(sesion->declaraciones, dj, clave)) {
                // Counts as done, with exit code 0, so a script can repeat the command on a branch
                // already emptied.
                salida(QStringLiteral("La rama no tiene datos."));
                return 0;
            }
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        QString mensaje;
        if (!OperacionesDDJJ::eliminarRama(sesion->declaraciones, sesion.clave(), clave, &mensaje))
            return fallo(mensaje);
        salida(QStringLiteral("Los datos fueron eliminados."));
        return 0;
    };
    return c;
}

} // namespace Comandos
