#pragma once

#include "Comando.h"
#include "Comandos.h"

// The help of tolvanes-cli, made from what each command declares, in the layout help2man reads to
// write the manual page: a "Título:" at the first column opens a section, each entry is indented two
// blanks with its description aligned, and a blank line ends each section.
namespace Comandos {

QString ayudaGeneral();
QString ayudaGrupo(const Grupo& grupo);
QString ayudaComando(const Comando& comando);

} // namespace Comandos
