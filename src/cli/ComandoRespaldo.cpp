/*
 * Makes, checks and restores backups of an agent's data through the Respaldo functions, each of
 * which answers a result with ok, a message and details to print. Only creation opens a session,
 * since it copies from the open databases. Checking and restoring work from the file path and the
 * agent's digits alone. The respaldo factory gives those two the single file argument that archivo
 * later reads.
 */
#include "ComandoRespaldo.h"

#include "Utiles.h"
#include "common/Caracteres.h"
#include "common/Carpetas.h"
#include "db/Respaldo.h"

#include <QDir>
#include <QFileInfo>

namespace Comandos {

namespace {

QString describir(const Respaldo::Manifiesto& m) {
    return QStringLiteral("del %1, versión %2, C.U.I.T. %3")
        .arg(m.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), m.version, m.cuit);
}

// The backup file, taken against the caller's folder.
QString archivo(const Orden& orden) { return QFileInfo(orden.sueltos.first()).absoluteFilePath(); }

// With conArchivo the command takes one loose argument and refuses any other number of them.
// archivo depends on that check, because first() must not be called on an empty list.
Comando respaldo(const QString& accion, const QString& descripcion, bool conArchivo) {
    Comando c;
    c.nombre = QStringLiteral("respaldo ") + accion;
    c.descripcion = descripcion;
    if (conArchivo) {
        c.sueltos = QStringLiteral("<ARCHIVO>");
        c.comprobar = [](Orden& orden) {
            return orden.sueltos.size() == 1 ? 0 : uso(QStringLiteral("Indique un solo archivo de respaldo."));
        };
    }
    return c;
}

Comando crear() {
    Comando c = respaldo(
        QStringLiteral("crear"),
        QStringLiteral("Copia las dos bases (cifradas) con un manifiesto en un archivo «Respaldo <CUIT> <fecha>.zip» "
                       "(sin --destino, en la carpeta respaldos del programa) e imprime su ruta."),
        false);
    c.opciones << Compartidas::destino();
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        // A folder given by the user is passed on as it stands. Only the default one, respaldos
        // under the program's folder, is created here, because it may not exist before the first
        // backup.
        QString carpeta = orden.valor(Compartidas::destino().nombre());
        if (carpeta.isEmpty()) {
            carpeta = Carpetas::enPrograma(QStringLiteral("respaldos"));
            QDir().mkpath(carpeta);
        }
        // Both databases are taken from the started session, so the copy is made by code that
        // holds them open.
        const Respaldo::Resultado r =
            Respaldo::crear(sesion->declaraciones, sesion->referencia, sesion->cuitAgente, carpeta);
        if (!r.ok)
            return fallo(r.mensaje);
        salida(r.ruta);
        return 0;
    };
    return c;
}

Comando verificar() {
    Comando c = respaldo(QStringLiteral("verificar"),
                         QStringLiteral("Comprueba que el respaldo sea del agente, sus huellas SHA-256, que cada base "
                                        "sea del sistema (contraseña, tablas y columnas) y su integridad."),
                         true);
    // No session is started, so a backup can be checked even where the program's own databases
    // cannot be opened. The agent's number is compared as digits alone.
    c.ejecutar = [](const Orden& orden) {
        const Respaldo::Resultado r = Respaldo::verificar(archivo(orden), soloDigitos(orden.cuit));
        if (!r.ok)
            return fallo(r.mensaje);
        salida(QStringLiteral("Respaldo correcto: %1.").arg(describir(r.manifiesto)));
        return 0;
    };
    return c;
}

Comando restaurar() {
    Comando c = respaldo(
        QStringLiteral("restaurar"),
        QStringLiteral("Con el sistema cerrado y para un agente del anfitrión: verifica el respaldo, conserva las "
                       "bases actuales como <base>.anterior-<fecha> y reemplaza los datos del agente por los del "
                       "respaldo; los de los demás agentes no cambian. Sistema.mdb se toma del respaldo sólo si "
                       "ningún otro agente tiene datos."),
        true);
    c.ejecutar = [](const Orden& orden) {
        // No start-up: a restore is what a damaged database needs, and it must find the files free.
        const Respaldo::Resultado r =
            Respaldo::restaurar(archivo(orden), soloDigitos(orden.cuit), Carpetas::programa());
        if (!r.ok)
            return fallo(r.mensaje);
        salida(QStringLiteral("Respaldo restaurado: %1.").arg(describir(r.manifiesto)));
        // The kept copies and the notices are lists that may be empty, in which case only the
        // first line appears. Each kept path is printed so the user can find the data that was
        // replaced.
        for (const QString& anterior : r.anteriores)
            salida(QStringLiteral("Datos anteriores conservados en %1").arg(anterior));
        for (const QString& aviso : r.avisos)
            salida(aviso);
        return 0;
    };
    return c;
}

} // namespace

QList<Comando> comandosRespaldo() { return {crear(), verificar(), restaurar()}; }

} // namespace Comandos
