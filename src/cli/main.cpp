#include "Comandos.h"
#include "common/Carpetas.h"
#include "common/Instalacion.h"
#include "common/RutaSistema.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char** argv) {
    // Reports are drawn with fonts, which need a GUI application; it never shows a window.
    if (argc > 1 && (qstrcmp(argv[1], "informe") == 0 || qstrcmp(argv[1], "multa") == 0)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Qt's notices about the session (runtime folder, fonts) are not the batch user's business.
        qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
            if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
                std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
        });
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tolvanes-cli"));
        // Before anything moves the current folder.
        Carpetas::programa();
        Instalacion::soloDelDueno();
        return Comandos::ejecutar(RutaSistema::argumentos(argc, argv));
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvanes-cli"));
    // Before anything moves the current folder.
    Carpetas::programa();
    Instalacion::soloDelDueno();
    return Comandos::ejecutar(RutaSistema::argumentos(argc, argv));
}
