#include "common/Carpetas.h"
#include "frmLanzador.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTranslator>

// What the desktop entry starts: the host's part for the program.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tolvanes"));
    QTranslator qtEspanol;
    if (qtEspanol.load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtEspanol);
    return frmLanzador::Ejecutar(Carpetas::anfitrion(), [](const QString& programa, const QStringList& argumentos) {
        return QProcess::startDetached(programa, argumentos);
    });
}
