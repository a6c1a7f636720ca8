#include "common/Carpetas.h"
#include "common/Instalacion.h"
#include "forms/Idioma.h"
#include "frmLanzador.h"

#include <QApplication>
#include <QProcess>

// What the desktop entry starts: the host's part for the program.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvanes"));
    instalarEspanol(app);
    Instalacion::soloDelDueno();
    return frmLanzador::Ejecutar(Carpetas::anfitrion(), [](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos);
    });
}
