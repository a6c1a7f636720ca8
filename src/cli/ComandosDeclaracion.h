#pragma once

#include "Comando.h"

// tolvanes-cli commands on declarations: create, delete, list, choose operators, copy, empty a
// branch, generate.
namespace Comandos {

QList<Comando> comandosDeclaracion();
// declaracion vaciar (ComandoDeclaracionRamas.cpp).
Comando comandoVaciar();
// Whether the command's declaration exists.
bool existeDeclaracion(SesionCli& sesion);

} // namespace Comandos
