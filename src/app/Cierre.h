#pragma once

#include <QString>

class Sesion;

// The end of a run: the databases are closed and compacted. A file is replaced only by
// renaming a finished, checked copy over it, so a complete database always stands under
// its own name whatever happens half-way.
namespace Cierre {

struct Resultado {
    bool cerrado = true;    // false: the connections could not be closed (errorCierre says why)
    bool compactado = true; // false: "No se pudo compactar la base" is to be shown
    QString errorCierre;
};

Resultado ejecutar(Sesion& sesion);

// Compacts one file through a temporary copy; throws ErrorBD and leaves the original intact on failure.
void compactar(const QString& ruta, const QString& rutaTemporal);

} // namespace Cierre
