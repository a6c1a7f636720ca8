#pragma once

#include <QStringList>

namespace Comandos {

// tolvanes-cli importar: reads, verifies and loads an import file like the import screen does.
int comandoImportar(const QStringList& argumentos);
QString ayudaImportar();

} // namespace Comandos
