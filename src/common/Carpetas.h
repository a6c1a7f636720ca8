#pragma once

#include <QString>

// Where the program keeps its files: its own folder (databases, templates, help)
// and the parent folder, which belongs to the host and holds vexo.mdb.
namespace Carpetas {

// TOLVANES_CARPETA, else the folder Tolvanes.ini names (Configuracion::carpetaPrograma), else, for an
// installed program, tolvanes/Tolvanes in the user's data folder (~/.local/share); in a build, the
// executable's folder. Settled by the first call, which each program makes at its start.
QString programa();
// An installed program's templates of a new program's folder (<prefix>/share/tolvanes beside
// <prefix>/bin); empty when the program runs from a build.
QString plantillas();
QString anfitrion();
QString enPrograma(const QString& nombre);

// Tests point the program at a fixture folder without touching the environment.
void fijarPrograma(const QString& carpeta);

} // namespace Carpetas
