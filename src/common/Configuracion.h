#pragma once

#include <QString>

// Settings of the installation. The database password is one of them: it is read from
// Tolvanes.ini in the program's folder ([BaseDeDatos] Clave=) and has a default.
namespace Configuracion {

QString claveBaseDatos();

} // namespace Configuracion
