#pragma once

#include <QString>

// Settings of the installation, in Tolvanes.ini. The database password is one of them: it is read from
// the program's folder ([BaseDeDatos] Clave=) and has a default. The program also reads
// tolvanes/Tolvanes.ini in the user's or else the system's configuration folder (~/.config, /etc/xdg),
// which may name the program's folder ([Carpetas] Programa=) and give the password for every user.
namespace Configuracion {

QString claveBaseDatos();

// The program's folder the configuration names, absolute; empty when none does.
QString carpetaPrograma();

} // namespace Configuracion
