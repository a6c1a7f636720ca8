#pragma once

#include "Comando.h"

#include <QStringList>

// Batch commands of tolvanes-cli. Each answers the process exit code:
// 0 done, 1 refused or failed, 2 wrong usage.
namespace Comandos {

int ejecutar(const QStringList& argumentos);

// Every command of the program, in the order the help lists them.
const QList<Comando>& todos();

// Commands named by two words, "declaracion nueva": the first names the group.
struct Grupo {
    QString nombre;
    QString descripcion;
    QString sinAccion;         // the usage problem of the group's name alone
    QString accionDesconocida; // with %1, the word that names no action
};
const QList<Grupo>& grupos();

} // namespace Comandos
