#include "AgentesAnfitrion.h"

#include "db/Bases.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFileInfo>

namespace AgentesAnfitrion {

Lectura leer(const QString& carpetaAnfitrion) {
    const QString ruta = QDir(carpetaAnfitrion).filePath(Bases::kAnfitrion);
    // Opening a missing file would leave an empty one behind.
    if (!QFileInfo(ruta).isFile())
        return {{},
                QStringLiteral("No se encontró la base de datos del anfitrión (%1).\n"
                               "Para crear una de demostración ejecute: tolvanes-cli crear-anfitrion")
                    .arg(QDir::toNativeSeparators(ruta))};
    ConexionBD db;
    QString descripcion;
    if (db.Abrir(ruta, Bases::kSistemaId, {.soloLectura = true}, &descripcion) != 0)
        return {{}, descripcion};
    Lectura lectura;
    try {
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT descrip, cuit FROM contribs ORDER BY descrip, cuit"), {},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int fila = 0; fila < rs->RecordCount(); ++fila)
            lectura.agentes.push_back({rs->ValorEn(fila, 0).toString(), rs->ValorEn(fila, 1).toString()});
    } catch (const ErrorBD& e) {
        lectura.error = e.descripcion();
    }
    db.Cerrar();
    if (lectura.error.isEmpty() && lectura.agentes.empty())
        lectura.error =
            QStringLiteral("La base de datos del anfitrión (%1) no tiene agentes.").arg(QDir::toNativeSeparators(ruta));
    return lectura;
}

} // namespace AgentesAnfitrion
