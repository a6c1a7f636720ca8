/*
 * Tells the two spreadsheet kinds apart by the ending of the file's name and reads both through
 * LectorPlanilla, so that code above abrir need not know which it has. primeras opens a reader of
 * its own and drops it at the end, as no state is kept between calls. The letter functions convert
 * between column indexes from 0 and a sheet's headings.
 */
#include "Planilla.h"

#include "LectorCsv.h"
#include "LectorXlsx.h"
#include "common/RutaSistema.h"

namespace Planilla {

bool esPlanilla(const QString& ruta) {
    return ruta.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive) ||
           ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

Clase claseDe(const QString& ruta) {
    return ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? Clase::Xlsx : Clase::Csv;
}

QStringList hojas(const QString& ruta, QString* error) {
    if (claseDe(ruta) == Clase::Csv)
        return {};
    return LectorXlsx::hojas(ruta, error);
}

std::unique_ptr<LectorPlanilla> abrir(const QString& ruta, const QString& hoja, QString* error) {
    if (claseDe(ruta) == Clase::Xlsx)
        return LectorXlsx::abrir(ruta, hoja, error);
    QFile archivo;
    QString motivo;
    if (!RutaSistema::abrir(archivo, ruta, QIODevice::ReadOnly, &motivo)) {
        if (error)
            *error = QStringLiteral("No se pudo leer el archivo: %1").arg(motivo);
        return nullptr;
    }
    // The CSV is read whole, so the reader does not depend on archivo, which closes on return.
    auto lector = std::make_unique<LectorCsv>(archivo.readAll());
    if (!lector->problemaInicial().isEmpty()) {
        if (error)
            *error = lector->problemaInicial();
        return nullptr;
    }
    return lector;
}

bool primeras(const QString& ruta, const QString& hoja, int hasta, std::vector<FilaPlanilla>& filas, QString* error) {
    filas.clear();
    std::unique_ptr<LectorPlanilla> lector = abrir(ruta, hoja, error);
    if (!lector)
        return false;
    FilaPlanilla fila;
    // The limit is the row's number, not a count of rows; the first row past hasta is read and
    // dropped.
    while (lector->siguiente(fila) && fila.numero <= hasta)
        filas.push_back(fila);
    if (!lector->error().isEmpty()) {
        if (error)
            *error = lector->error();
        return false;
    }
    return true;
}

QStringList celdasDe(const std::vector<FilaPlanilla>& filas, int numero) {
    for (const FilaPlanilla& f : filas)
        if (f.numero == numero)
            return f.celdas;
    return {};
}

QString letra(int columna) {
    QString texto;
    // Base 26 without a zero digit, hence the n - 1: column 27 starts at n = 28, 27 % 26 = 1 gives
    // B, then n = 1 gives A: "AB".
    for (int n = columna + 1; n > 0; n = (n - 1) / 26)
        texto.prepend(QChar(u'A' + (n - 1) % 26));
    return texto;
}

int columnaDeLetra(const QString& texto) {
    const QString t = texto.trimmed().toUpper();
    // Three letters keep the sum small; the last test cuts at XFD, 24 * 676 + 6 * 26 + 4 = 16384,
    // so XFE gives -1.
    if (t.isEmpty() || t.size() > 3)
        return -1;
    int columna = 0;
    for (const QChar c : t) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return -1;
        columna = columna * 26 + (c.unicode() - u'A' + 1);
    }
    return columna <= kMaxColumnas ? columna - 1 : -1;
}

} // namespace Planilla
