#include "Configuracion.h"

#include "Carpetas.h"

#include <QSettings>

namespace Configuracion {

QString claveBaseDatos() {
    static const QString porDefecto = QStringLiteral("Hx4Rw9Tb2Lqz");
    QSettings ini(Carpetas::enPrograma(QStringLiteral("Tolvanes.ini")), QSettings::IniFormat);
    const QString clave = ini.value(QStringLiteral("BaseDeDatos/Clave")).toString();
    return clave.isEmpty() ? porDefecto : clave;
}

} // namespace Configuracion
