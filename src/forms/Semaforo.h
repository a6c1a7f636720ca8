#pragma once

#include <QColor>
#include <QIcon>

// The small round marks that tell where something stands, drawn by the program: a check on green
// for what is done, a mark on amber or red for what needs looking at, and the plain ones for what
// is under way, still to do or waiting.
namespace Semaforo {

enum class Luz { Hecho, EnCurso, Atencion, Vencido, Pendiente, Espera };

QIcon icono(Luz luz);
// The colour of the mark, for texts that go with it.
QColor color(Luz luz);

} // namespace Semaforo
