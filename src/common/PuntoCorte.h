#pragma once

// Tests prove that a crash at a given moment leaves the files whole: when TOLVANES_CORTE names
// the point reached, the process ends at once as kill -9 would end it. When TOLVANES_PAUSA names
// it, the process stops there (SIGSTOP) until it is continued, so that a test can act in between.
namespace PuntoCorte {

void alcanzar(const char* nombre);

} // namespace PuntoCorte
