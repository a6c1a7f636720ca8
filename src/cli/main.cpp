#include "Comandos.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char** argv) {
    // Reports are drawn with fonts, which need a GUI application; it never shows a window.
    if (argc > 1 && qstrcmp(argv[1], "informe") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("tolvanes-cli"));
        return Comandos::ejecutar(app.arguments().mid(1));
    }
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvanes-cli"));
    return Comandos::ejecutar(app.arguments().mid(1));
}
