/*
 * Looks up the agents in the host's database and answers with a list, an error text or a notice on
 * how to add the first agent. A missing file gives the notice without opening anything; a failure
 * to open or query gives the error. Callers test the error first, since a query that fails part
 * way can leave some rows in the list.
 */
#include "AgentesAnfitrion.h"

#include "db/Bases.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFileInfo>

namespace AgentesAnfitrion {

Lectura leer(const QString& carpetaAnfitrion) {
    const QString ruta = QDir(carpetaAnfitrion).filePath(Bases::kAnfitrion);
    const QString nativa = QDir::toNativeSeparators(ruta);
    // Opening a missing file would leave an empty one behind.
    if (!QFileInfo(ruta).isFile())
        return {{},
                {},
                QStringLiteral("Todavía no hay agentes: no se encontró la base de datos del anfitrión (%1).\n"
                               "Para empezar, agregue el agente de información con «Agregar agente…»; la base de "
                               "datos se creará con él.")
                    .arg(nativa)};
    ConexionBD db;
    QString descripcion;
    const auto ilegible = [&](const QString& motivo) {
        return QStringLiteral("No se pudo leer la base de datos del anfitrión (%1).\n%2").arg(nativa, motivo);
    };
    // Zero means opened; any other answer leaves its reason in descripcion, which becomes the
    // second field, the error.
    if (db.Abrir(ruta, Bases::kSistemaId, {.soloLectura = true}, &descripcion) != 0)
        return {{}, ilegible(descripcion), {}};
    Lectura lectura;
    try {
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT descrip, cuit FROM contribs ORDER BY descrip, cuit"), {},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int fila = 0; fila < rs->RecordCount(); ++fila)
            lectura.agentes.push_back({rs->ValorEn(fila, 0).toString(), rs->ValorEn(fila, 1).toString()});
    } catch (const ErrorBD& e) {
        lectura.error = ilegible(e.descripcion());
    }
    db.Cerrar();
    // An error rules out the notice, so an unreadable database is not reported as one without
    // agents.
    if (lectura.error.isEmpty() && lectura.agentes.empty())
        lectura.aviso = QStringLiteral("La base de datos del anfitrión (%1) no tiene agentes.\n"
                                       "Para empezar, agregue el agente de información con «Agregar agente…».")
                            .arg(nativa);
    return lectura;
}

} // namespace AgentesAnfitrion
