#pragma once

#include <QStringList>

// Batch commands of tolvanes-cli. Each answers the process exit code:
// 0 done, 1 refused or failed, 2 wrong usage.
namespace Comandos {

int ejecutar(const QStringList& argumentos);
QString ayuda();

} // namespace Comandos
