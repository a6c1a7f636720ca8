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
    // By name: on a first start the program's folder does not exist yet, and QDir::cdUp would
    // stay where it is.
    return QFileInfo(QDir::cleanPath(programa())).absolutePath();
}

QString enPrograma(const QString& nombre) { return QDir(programa()).filePath(nombre); }

void fijarPrograma(const QString& carpeta) {
    carpetaFijada() = carpeta.isEmpty() ? QString() : QDir(carpeta).absolutePath();
}

} // namespace Carpetas
