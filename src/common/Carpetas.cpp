#include "Carpetas.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& carpetaFijada() {
    static QString carpeta;
    return carpeta;
}
} // namespace

namespace Carpetas {

QString programa() {
    if (!carpetaFijada().isEmpty())
        return carpetaFijada();
    const QString entorno = qEnvironmentVariable("TOLVANES_CARPETA");
    if (!entorno.isEmpty())
        return QDir(entorno).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString anfitrion() {
    QDir dir(programa());
    dir.cdUp();
    return dir.absolutePath();
}

QString enPrograma(const QString& nombre) { return QDir(programa()).filePath(nombre); }

void fijarPrograma(const QString& carpeta) {
    carpetaFijada() = carpeta.isEmpty() ? QString() : QDir(carpeta).absolutePath();
}

} // namespace Carpetas
