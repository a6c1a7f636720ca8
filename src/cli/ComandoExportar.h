#pragma once

#include "Comando.h"

namespace Comandos {

// tolvanes-cli exportar: a list of the program to CSV or XLSX, with the grid's headings.
Comando comandoExportar();

} // namespace Comandos
