/*
 * Ends a run by closing the session's databases and rewriting each one as a compact, freshly
 * exported copy. The shutdown routine first closes the session, because compaction needs each file
 * exclusively. It then compacts the declarations before the reference data and finally reopens the
 * files to mark them closed. Each compaction exports into a temporary file, flushes it, checks its
 * integrity and renames it over the original, so an error before the rename costs only the copy.
 */
#include "Cierre.h"

#include "common/Carpetas.h"
#include "common/Configuracion.h"
#include "common/GuardadoSeguro.h"
#include "common/PuntoCorte.h"
#include "db/Cifrado.h"
#include "db/Recordset.h"
#include "db/Sesion.h"

#include <QFile>
#include <QFileInfo>

namespace Cierre {

void compactar(const QString& ruta, const QString& rutaTemporal) {
    // Both files stay held from before the copy until the copy has the original's name: a process
    // arriving meanwhile is told the database is in use, and nothing it writes can be lost.
    ConexionBD origen;
    ConexionBD copia;
    {
        QString descripcion;
        const int rc = origen.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true}, &descripcion);
        if (rc != 0)
            throw ErrorBD(rc, descripcion);
        // A copy beside the file is only ever this one's: nobody else holds the file now.
        QFile::remove(rutaTemporal);
        try {
            // Read before the export so it can be written to the copy afterwards; no row counts as
            // mark 0.
            auto version = origen.AbrirRecordset(QStringLiteral("PRAGMA main.user_version"));
            const int marca = version->RecordCount() ? version->Valor(0).toInt() : 0;
            origen.EjecutarSQL(
                QStringLiteral("ATTACH DATABASE ? AS compacta KEY ?"),
                {rutaTemporal, QString::fromLatin1(Cifrado::claveNueva(Configuracion::claveBaseDatos()))});
            origen.EjecutarSQL(QStringLiteral("SELECT sqlcipher_export('compacta')"));
            // The export does not carry the file's own mark.
            origen.EjecutarSQL(QStringLiteral("PRAGMA compacta.user_version = %1").arg(marca));
            // Detaching releases the copy, which the flush below and the second connection's
            // exclusive open both depend on.
            origen.EjecutarSQL(QStringLiteral("DETACH DATABASE compacta"));
        } catch (...) {
            // Closing also drops the attachment if the failure came before the detach, so the copy
            // is no longer open when it is removed.
            origen.Cerrar();
            QFile::remove(rutaTemporal);
            throw;
        }
        // Brought to the disk while no connection has the copy open.
        if (GuardadoSeguro::asentarArchivo(rutaTemporal) != 0) {
            origen.Cerrar();
            QFile::remove(rutaTemporal);
            throw ErrorBD(CodigoError::General,
                          QStringLiteral("No se pudo reemplazar '%1' por su copia compactada.").arg(ruta));
        }
    }
    {
        QString descripcion;
        const int rc =
            copia.Abrir(rutaTemporal, QStringLiteral("korb"), {.exclusivo = true, .soloLectura = true}, &descripcion);
        // Stays empty when the copy cannot be opened or the check returns no row, so anything but
        // a literal "ok" rejects the copy.
        QString estado;
        if (rc == 0) {
            try {
                auto control = copia.AbrirRecordset(QStringLiteral("PRAGMA integrity_check"));
                estado = control->RecordCount() ? control->Valor(0).toString() : QString();
            } catch (const ErrorBD& e) {
                estado = e.descripcion();
            }
        }
        if (rc != 0 || estado != QLatin1String("ok")) {
            QFile::remove(rutaTemporal);
            // An open failure keeps its own code; a copy that opened but failed the check has rc 0
            // and is reported as General.
            throw ErrorBD(rc ? rc : CodigoError::General,
                          QStringLiteral("La copia compactada de '%1' no pasó el control de integridad.").arg(ruta));
        }
    }
    // For a path ending in Tolvanes.mdb the name is "compactacion-copiada-Tolvanes.mdb", so each
    // database has its own point between check and rename.
    PuntoCorte::alcanzar(
        QStringLiteral("compactacion-copiada-%1").arg(QFileInfo(ruta).fileName()).toUtf8().constData());
    if (GuardadoSeguro::renombrar(rutaTemporal, ruta, GuardadoSeguro::Existente::Reemplazar) != 0) {
        QFile::remove(rutaTemporal);
        throw ErrorBD(CodigoError::General,
                      QStringLiteral("No se pudo reemplazar '%1' por su copia compactada.").arg(ruta));
    }
    copia.Cerrar();
    origen.Cerrar();
}

namespace {
// Best effort: a file that cannot be opened or marked is left as it is, and the shutdown goes on
// without reporting it.
void marcarCerrada(const QString& ruta) {
    ConexionBD db;
    if (db.Abrir(ruta, QStringLiteral("korb"), {.marca = true}) == 0) {
        try {
            db.MarcarCierre(true);
        } catch (const ErrorBD&) {
        }
    }
    db.Cerrar();
}
} // namespace

Resultado ejecutar(Sesion& sesion) {
    Resultado r;
    try {
        if (sesion.declaraciones.Abierta())
            sesion.declaraciones.MarcarCierre(false);
        if (sesion.referencia.Abierta())
            sesion.referencia.MarcarCierre(false);
    } catch (const ErrorBD& e) {
        // Recorded, not fatal: the session is still closed and compaction still tried.
        r.cerrado = false;
        r.errorCierre = e.descripcion();
    }
    sesion.cerrarTodo();

    const QString declaraciones = Carpetas::enPrograma(QStringLiteral("Tolvanes.mdb"));
    const QString referencia = Carpetas::enPrograma(QStringLiteral("Sistema.mdb"));
    try {
        compactar(declaraciones, Carpetas::enPrograma(QStringLiteral("Tolvanescomp.mdb")));
        compactar(referencia, Carpetas::enPrograma(QStringLiteral("SistemaComp.mdb")));
        marcarCerrada(declaraciones);
        marcarCerrada(referencia);
    } catch (const ErrorBD&) {
        // Also reached when only the second file failed; the declarations are then already
        // compacted and still get their mark.
        r.compactado = false;
        marcarCerrada(declaraciones);
    }
    return r;
}

} // namespace Cierre
