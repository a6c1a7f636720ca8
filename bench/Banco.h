#pragma once

#include <QString>
#include <functional>

class QWidget;
class Sesion;

// What the screen benchmarks share: the program started without a display as its host starts it,
// a step timed with the events it posts, a picture of a screen, the peak memory.
namespace Banco {

// The start-up's steps on the agent's command line; false, the step that ended it said on stderr,
// when one ends it.
bool iniciar(Sesion& sesion, const QString& lineaComando);
// The seconds a step takes, the events it posts processed.
double medir(const std::function<void()>& paso);
// A picture of the screen in the folder BENCH_CAPTURAS names, when it names one.
void capturar(QWidget* pantalla);
// The process's peak memory, in KB.
long memoriaMaxima();

} // namespace Banco
