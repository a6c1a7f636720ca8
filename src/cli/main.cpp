#include "Comandos.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tolvanes-cli"));
    return Comandos::ejecutar(app.arguments().mid(1));
}
