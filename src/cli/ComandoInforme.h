#pragma once

#include "Comando.h"

namespace Comandos {

// tolvanes-cli informe: writes one of the program's sheets as a PDF file.
QList<Comando> comandosInforme();

} // namespace Comandos
