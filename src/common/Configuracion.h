#pragma once

#include <QString>

// Settings of the installation. The database password is one of them: it is read from
// Tolvanes.ini in the program's folder ([BaseDeDatos] Clave=) and has a default. Which folder is the
// program's may be named by tolvanes/Tolvanes.ini in the user's or else the system's configuration
// folder (~/.config, /etc/xdg), [Carpetas] Programa=.
namespace Configuracion {

QString claveBaseDatos();

// The program's folder the configuration names, absolute; empty when none does.
QString carpetaPrograma();

} // namespace Configuracion
