/*
 * Closes the session's databases together and holds the current-session pointer, set before actual
 * is called.
 */
#include "Sesion.h"

namespace {
Sesion* g_actual = nullptr;
}

void Sesion::cerrarTodo() {
    declaraciones.Cerrar();
    referencia.Cerrar();
    anfitrion.Cerrar();
}

Sesion& Sesion::actual() {
    Q_ASSERT(g_actual);
    return *g_actual;
}

void Sesion::fijarActual(Sesion* sesion) { g_actual = sesion; }
