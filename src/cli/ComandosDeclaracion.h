#pragma once

#include <QStringList>

// tolvanes-cli commands on declarations: create, delete, list, choose operators, copy, generate.
namespace Comandos {

int comandoDeclaracion(const QStringList& argumentos);
int comandoGenerar(const QStringList& argumentos);
QString ayudaDeclaracion();

} // namespace Comandos
