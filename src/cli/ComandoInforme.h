#pragma once

#include <QStringList>

namespace Comandos {

// tolvanes-cli informe: writes one of the program's sheets as a PDF file.
int comandoInforme(const QStringList& argumentos);
QString ayudaInforme();

} // namespace Comandos
