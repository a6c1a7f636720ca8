/*
 * Calls the installed hook with a moment's name, or does nothing.
 */
#include "PuntoCorte.h"

namespace PuntoCorte {

namespace {
Gancho g_gancho = nullptr;
}

void instalar(Gancho gancho) { g_gancho = gancho; }

void alcanzar(const char* nombre) {
    if (g_gancho)
        g_gancho(nombre);
}

} // namespace PuntoCorte
