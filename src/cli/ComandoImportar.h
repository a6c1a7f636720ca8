#pragma once

#include "Comando.h"

namespace Comandos {

// tolvanes-cli importar: reads, verifies and loads an import file like the import screen does.
Comando comandoImportar();

} // namespace Comandos
