#pragma once

// Tests prove that a crash at a given moment leaves the files whole. The programs name the moments;
// only the tests' own builds of them install something that acts there (ends the process as kill -9
// would, or stops it until it is continued). The shipped programs install nothing and read nothing.
namespace PuntoCorte {

using Gancho = void (*)(const char* nombre);
void instalar(Gancho gancho);

void alcanzar(const char* nombre);

} // namespace PuntoCorte
