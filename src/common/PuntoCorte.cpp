#include "PuntoCorte.h"

#include <QByteArray>
#include <csignal>
#include <cstdlib>

namespace PuntoCorte {

void alcanzar(const char* nombre) {
    static const QByteArray pedido = qgetenv("TOLVANES_CORTE");
    if (!pedido.isEmpty() && pedido == nombre)
        std::raise(SIGKILL);
}

} // namespace PuntoCorte
