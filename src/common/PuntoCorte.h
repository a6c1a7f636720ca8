#pragma once

// Tests prove that a crash at a given moment leaves the files whole: when TOLVANES_CORTE names
// the point reached, the process ends at once as kill -9 would end it.
namespace PuntoCorte {

void alcanzar(const char* nombre);

} // namespace PuntoCorte
