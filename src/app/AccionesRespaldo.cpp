/*
 * Puts the dialogs and messages around the Respaldo functions, which do the actual work and answer
 * with a Resultado. Restoring takes two calls: elegirParaRestaurar checks the file and gets
 * consent without altering data, and restaurar then closes the databases and replaces them. A
 * cancelled dialog ends quietly, while a failed operation shows the message from its Resultado.
 */
#include "AccionesRespaldo.h"

#include "common/Carpetas.h"
#include "db/Respaldo.h"
#include "db/Sesion.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"

#include <QDir>
#include <QFileInfo>

namespace AccionesRespaldo {

namespace {
// Starts at the last backup folder only if it still exists as a folder, since it may have been
// moved or been on a removed drive; otherwise at the user's home.
QString carpetaInicial() {
    const QString ultima = Respaldo::carpetaUltima();
    return !ultima.isEmpty() && QFileInfo(ultima).isDir() ? ultima : QDir::homePath();
}

QString fecha(const QDateTime& momento) { return momento.toString(QStringLiteral("dd/MM/yyyy HH:mm")); }
} // namespace

bool respaldar(Sesion& sesion, QWidget* padre) {
    const QString carpeta =
        Mensajes::elegirCarpeta(QStringLiteral("Carpeta donde guardar el respaldo"), carpetaInicial(), padre);
    if (carpeta.isEmpty())
        return false;
    Respaldo::Resultado r;
    {
        // The inner block ends the wait cursor before any message is shown; r is declared outside
        // so that it survives the block.
        CursorEspera espera;
        r = Respaldo::crear(sesion.declaraciones, sesion.referencia, sesion.cuitAgente, carpeta);
    }
    if (!r.ok) {
        Mensajes::MostrarError(r.mensaje);
        return false;
    }
    Mensajes::MostrarAviso(QStringLiteral("El respaldo se guardó en «%1».").arg(QDir::toNativeSeparators(r.ruta)));
    return true;
}

QString elegirParaRestaurar(Sesion& sesion, QWidget* padre) {
    const QString archivo = Mensajes::elegirArchivoAbrir(QStringLiteral("Restaurar respaldo"), carpetaInicial(),
                                                         QStringLiteral("Respaldos (*.zip)"), padre);
    if (archivo.isEmpty())
        return {};
    Respaldo::Resultado r;
    {
        CursorEspera espera;
        // Checked before asking, because the question quotes the date found in the backup's
        // manifest.
        r = Respaldo::verificar(archivo, sesion.cuitAgente);
    }
    if (!r.ok) {
        Mensajes::MostrarError(r.mensaje);
        return {};
    }
    const QString pregunta =
        QStringLiteral(
            "Los datos actuales del agente se reemplazarán por los del respaldo del %1; los actuales se "
            "conservarán en la carpeta del sistema con la fecha de hoy.\r\nPara restaurar, el sistema se cerrará: "
            "luego vuelva a ingresar.\r\n¿Desea continuar?")
            .arg(fecha(r.manifiesto.fecha));
    return Mensajes::Preguntar(pregunta, QStringLiteral("ATENCION !!!")) ? archivo : QString();
}

bool restaurar(Sesion& sesion, const QString& archivo) {
    // The databases must be closed before their files are replaced. The session stays closed
    // whatever the result, so the caller cannot go on working with it even when this returns
    // false.
    sesion.cerrarTodo();
    Respaldo::Resultado r;
    {
        CursorEspera espera;
        r = Respaldo::restaurar(archivo, sesion.cuitAgente, Carpetas::programa());
    }
    if (!r.ok) {
        Mensajes::MostrarError(r.mensaje);
        return false;
    }
    QString texto = QStringLiteral("Se restauró el respaldo del %1.").arg(fecha(r.manifiesto.fecha));
    // Only the first of the earlier data's locations is named, and the sentence is left out when
    // there was none.
    if (!r.anteriores.isEmpty())
        texto += QStringLiteral("\r\nLos datos que había quedaron en «%1».")
                     .arg(QDir::toNativeSeparators(r.anteriores.first()));
    for (const QString& aviso : r.avisos)
        texto += QStringLiteral("\r\n") + aviso;
    texto += QStringLiteral("\r\nIngrese nuevamente al sistema para continuar.");
    Mensajes::MostrarAviso(texto);
    return true;
}

// An invalid date means that no backup is on record; it is tested first because the other two
// texts need a date to print.
QString textoUltimo(const QDateTime& ultimo) {
    if (!ultimo.isValid())
        return QStringLiteral("No se registra ningún respaldo de la información.");
    if (Respaldo::vencido(ultimo))
        return QStringLiteral("Último respaldo: %1.\nHace más de un día que no se respalda la información.")
            .arg(fecha(ultimo));
    return QStringLiteral("Último respaldo: %1.").arg(fecha(ultimo));
}

} // namespace AccionesRespaldo
