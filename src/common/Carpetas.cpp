#include "Carpetas.h"

#include "Configuracion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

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
    // Settled once, at the first call: start-up moves the current folder to the program's, and a
    // relative TOLVANES_CARPETA names a folder from where the program was started. Neither the
    // configuration nor the installation changes during a run.
    static const QString carpeta = [] {
        const QString entorno = qEnvironmentVariable("TOLVANES_CARPETA");
        if (!entorno.isEmpty())
            return QDir::cleanPath(QDir(entorno).absolutePath());
        const QString configurada = Configuracion::carpetaPrograma();
        if (!configurada.isEmpty())
            return configurada;
        if (!plantillas().isEmpty())
            return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
                .filePath(QStringLiteral("tolvanes/Tolvanes"));
        return QCoreApplication::applicationDirPath();
    }();
    return carpeta;
}

QString plantillas() {
    const QString carpeta =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../share/tolvanes"));
    return QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("Sistema.mdb"))) ? QDir::cleanPath(carpeta)
                                                                                    : QString();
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
