#include "PuntoCorte.h"

#include <QByteArray>
#include <csignal>
#include <cstdlib>

namespace PuntoCorte {

void alcanzar(const char* nombre) {
    static const QByteArray pedido = qgetenv("TOLVANES_CORTE");
    static const QByteArray pausa = qgetenv("TOLVANES_PAUSA");
    if (!pedido.isEmpty() && pedido == nombre)
        std::raise(SIGKILL);
    if (!pausa.isEmpty() && pausa == nombre)
        std::raise(SIGSTOP);
}

} // namespace PuntoCorte
