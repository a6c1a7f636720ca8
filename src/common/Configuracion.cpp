/*
 * Reads settings from two ini files: the database key from the one in the program's folder, and
 * that folder's location from a shared one.
 */
#include "Configuracion.h"

#include "Carpetas.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
// The user's file wins over the system's.
QString iniComun() {
    return QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("tolvanes/Tolvanes.ini"));
}
} // namespace

namespace Configuracion {

QString claveBaseDatos() {
    static const QString porDefecto = QStringLiteral("Hx4Rw9Tb2Lqz");
    // Looked up through Carpetas on every call, so it follows fijarPrograma.
    QSettings ini(Carpetas::enPrograma(QStringLiteral("Tolvanes.ini")), QSettings::IniFormat);
    const QString clave = ini.value(QStringLiteral("BaseDeDatos/Clave")).toString();
    return clave.isEmpty() ? porDefecto : clave;
}

// Carpetas::programa calls this while settling its folder, so nothing here may ask Carpetas for
// it.
QString carpetaPrograma() {
    const QString comun = iniComun();
    if (comun.isEmpty())
        return {};
    const QString carpeta =
        QSettings(comun, QSettings::IniFormat).value(QStringLiteral("Carpetas/Programa")).toString();
    if (carpeta.isEmpty())
        return {};
    // A relative folder is taken from the file's own.
    return QDir(QFileInfo(comun).absolutePath()).absoluteFilePath(QDir::cleanPath(carpeta));
}

} // namespace Configuracion
