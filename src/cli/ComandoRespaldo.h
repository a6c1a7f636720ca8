#pragma once

#include <QStringList>

// tolvanes-cli respaldo: make, check and restore a backup of the program's data.
namespace Comandos {

int comandoRespaldo(const QStringList& argumentos);
QString ayudaRespaldo();

} // namespace Comandos
