/*
 * Closes the session's connections in turn: declaraciones, then referencia, then anfitrion.
 */
#include "Sesion.h"

void Sesion::cerrarTodo() {
    declaraciones.Cerrar();
    referencia.Cerrar();
    anfitrion.Cerrar();
}
