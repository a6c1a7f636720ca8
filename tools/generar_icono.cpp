// Writes the program's icon at one size as PNG, for the desktop's icon theme: the same picture the
// main window carries.
#include "forms/Imagenes.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: generar-icono LADO ARCHIVO.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int lado = QByteArray(argv[1]).toInt();
    const QPixmap imagen = Imagenes::iconoAplicacion().pixmap(lado, lado);
    if (lado <= 0 || imagen.width() != lado || !imagen.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "No se pudo escribir el icono de %d px en %s.\n", lado, argv[2]);
        return 1;
    }
    return 0;
}
