#pragma once

#include "Comando.h"

// tolvanes-cli multa: the fines of a fines declaration (type 3) and the fine's own declaration.
namespace Comandos {

QList<Comando> comandosMulta();
// --tipo-multa, which the fine's sheet also takes.
const Opcion& opcionTipoMulta();

} // namespace Comandos
