/*
 * Turns the result of a verification or a loading into the text of the report. deVerificacion
 * joins the heading, the problem lines, the result paragraph and the closing line in that order.
 * The functions keep no state, and each piece brings its own line ends, so they can be joined as
 * they are.
 */
#include "Informe.h"

namespace Informe {

namespace {
const QString kFin = QStringLiteral("\r\n");
}

QString encabezado(const QDateTime& momento) {
    return QStringLiteral("- Día: %1 - - - - - - - - Hora:%2")
               .arg(momento.date().toString(QStringLiteral("dd/MM/yyyy")),
                    momento.time().toString(QStringLiteral("hh:mm"))) +
           kFin + kFin;
}

QString problemas(const ResultadoVerificacion& r) {
    // A pass stopped on a whole line: why, as the screen said it, where the user keeps the report.
    QString informe = r.informe;
    // The warning breaks its lines with a bare LF, so these become CR LF like the rest of the
    // report. The replacement works on a copy because r is const.
    if (r.fin == ResultadoVerificacion::Fin::Detenida && !r.aviso.isEmpty())
        informe += QString(r.aviso).replace(QLatin1Char('\n'), kFin) + kFin;
    // With 1234 problems found, 1000 are in the report and this gives 234; with 1000 or fewer it
    // gives 0 and no closing remark is added.
    const int sinListar = r.problemasSinListar();
    if (sinListar == 0)
        return informe;
    return informe +
           QStringLiteral("... y %1 error(es) más, que no se listan: este informe muestra solo los primeros %2.")
               .arg(sinListar)
               .arg(ResultadoVerificacion::kProblemasListados) +
           kFin;
}

// The order of the tests matters: failed and cancelled passes are told apart before success is
// asked. What falls through to the last paragraph is a stopped pass, a missing layout, or a
// complete pass with problems.
QString resultadoVerificacion(const ResultadoVerificacion& r, const QString& archivo) {
    // A pass that failed (a full disk, an unreadable file) was not the user's doing.
    if (r.fin == ResultadoVerificacion::Fin::Error)
        return QStringLiteral(" - RESULTADO: La Importación del Archivo %1 no pudo completarse: %2")
                   .arg(archivo, r.error) +
               kFin + kFin;
    if (r.fin == ResultadoVerificacion::Fin::Cancelada)
        return QStringLiteral(" - RESULTADO: La Importación del Archivo %1 ha sido cancelada por el usuario.")
                   .arg(archivo) +
               kFin + kFin;
    if (r.exitosa())
        return QStringLiteral(" - RESULTADO: La Verificación del archivo %1 ha sido exitosa.").arg(archivo) + kFin +
               QStringLiteral(" -                      Se Importarán %1 registro(s).").arg(r.lineas) + kFin + kFin;
    return QStringLiteral(" - RESULTADO: La Verificación del archivo\n%1\n ha fracasado, ningún Registro se Importará.")
               .arg(archivo) +
           kFin;
}

QString resultadoCarga(const QString& archivo, int lineas) {
    return QStringLiteral(" - RESULTADO: La Importación del archivo %1 ha sido exitosa.").arg(archivo) + kFin +
           QStringLiteral(" -                      Se Importaron %1 registro(s).").arg(lineas) + kFin + kFin;
}

QString cierre() {
    return QStringLiteral("- - - - - - - - - - - - - - - - - - - - - - - - - ") +
           QStringLiteral(
               "- - - - - - - - - - - -   FIN   - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - - -");
}

QString deVerificacion(const ResultadoVerificacion& r, const QString& archivo, const QDateTime& momento) {
    // The problem lines already end in CR LF, so the extra one leaves a blank line before the
    // result.
    return encabezado(momento) + problemas(r) + kFin + resultadoVerificacion(r, archivo) + cierre();
}

} // namespace Informe
