#pragma once

#include "Comando.h"

// tolvanes-cli respaldo: make, check and restore a backup of the program's data.
namespace Comandos {

QList<Comando> comandosRespaldo();

} // namespace Comandos
