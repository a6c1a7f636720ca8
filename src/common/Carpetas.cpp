#include "Carpetas.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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

bool esBaseDelPrograma(const QString& ruta) {
    const auto canonica = [](const QString& r) {
        const QFileInfo i(r);
        // A file not there yet is compared by its folder's real path and its name.
        const QString carpeta = QFileInfo(i.absolutePath()).canonicalFilePath();
        return (carpeta.isEmpty() ? i.absolutePath() : carpeta) + QLatin1Char('/') + i.fileName();
    };
    const QString buscada = canonica(ruta);
    for (const QString& base : {QDir(programa()).filePath(QStringLiteral("Tolvanes.mdb")),
                                QDir(programa()).filePath(QStringLiteral("Sistema.mdb")),
                                QDir(anfitrion()).filePath(QStringLiteral("vexo.mdb"))})
        if (canonica(base) == buscada)
            return true;
    return false;
}

void fijarPrograma(const QString& carpeta) {
    carpetaFijada() = carpeta.isEmpty() ? QString() : QDir(carpeta).absolutePath();
}

} // namespace Carpetas
