#include "common/PuntoCorte.h"

#include <QByteArray>
#include <csignal>

// Linked only into the tests' builds of the programs (tolvanes-cortes, tolvanes-cli-cortes): when
// TOLVANES_CORTE names the point reached, the process ends at once as kill -9 would end it; when
// TOLVANES_PAUSA names it, the process stops there (SIGSTOP) until it is continued, so that a test
// can act in between.
namespace {

void alAlcanzar(const char* nombre) {
    static const QByteArray pedido = qgetenv("TOLVANES_CORTE");
    static const QByteArray pausa = qgetenv("TOLVANES_PAUSA");
    if (!pedido.isEmpty() && pedido == nombre)
        std::raise(SIGKILL);
    if (!pausa.isEmpty() && pausa == nombre)
        std::raise(SIGSTOP);
}

const bool instalado = (PuntoCorte::instalar(alAlcanzar), true);

} // namespace
