#pragma once

#include <QString>

// Where the program keeps its files: its own folder (databases, templates, help)
// and the parent folder, which belongs to the host and holds vexo.mdb.
namespace Carpetas {

// The executable's folder unless TOLVANES_CARPETA names another.
QString programa();
QString anfitrion();
QString enPrograma(const QString& nombre);

// Tests point the program at a fixture folder without touching the environment.
void fijarPrograma(const QString& carpeta);

} // namespace Carpetas
