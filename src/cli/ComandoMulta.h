#pragma once

#include <QStringList>

// tolvanes-cli multa: the fines of a fines declaration (type 3) and the fine's own declaration.
namespace Comandos {

int comandoMulta(const QStringList& argumentos);
QString ayudaMulta();

} // namespace Comandos
