/*
 * Runs the start-up steps in order, stopping at the first that asks to end, and gives the
 * benchmarks their timing, screen capture and memory readings.
 */
#include "Banco.h"

#include "app/Inicio.h"
#include "db/Sesion.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>
#include <sys/resource.h>

namespace Banco {

bool iniciar(Sesion& sesion, const QString& lineaComando) {
    Inicio inicio(sesion);
    for (const Inicio::Paso& paso : inicio.pasos(lineaComando)) {
        const Inicio::Resultado r = paso.ejecutar();
        if (r.terminar) {
            std::fprintf(stderr, "el inicio terminó en: %s\n", qPrintable(paso.leyenda));
            return false;
        }
    }
    return true;
}

double medir(const std::function<void()>& paso) {
    QElapsedTimer t;
    t.start();
    paso();
    // Must stay before the clock is read, or repaints and queued work would go uncounted.
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e9;
}

void capturar(QWidget* pantalla) {
    if (const QString carpeta = qEnvironmentVariable("BENCH_CAPTURAS"); !carpeta.isEmpty())
        pantalla->grab().save(carpeta + QLatin1Char('/') + pantalla->objectName() + QStringLiteral(".png"));
}

long memoriaMaxima() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    // Linux gives ru_maxrss in kilobytes, so it is returned unconverted.
    return uso.ru_maxrss;
}

} // namespace Banco
