#pragma once

#include "Importador.h"

#include <QDateTime>

// The text report of an import, as the import screen shows and saves it.
namespace Informe {

QString encabezado(const QDateTime& momento);
// The problem lines of a verification, and after them how many more were found and not listed.
QString problemas(const ResultadoVerificacion& r);
// The result paragraph after a verification (exitosa, fracasada, cancelada or failed on its way).
QString resultadoVerificacion(const ResultadoVerificacion& r, const QString& archivo);
QString resultadoCarga(const QString& archivo, int lineas);
QString cierre();
// Heading, problem lines and the result of a verification, ready to show.
QString deVerificacion(const ResultadoVerificacion& r, const QString& archivo, const QDateTime& momento);

} // namespace Informe
