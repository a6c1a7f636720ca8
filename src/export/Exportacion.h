#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

// A grid's rows written to a file a spreadsheet opens: CSV as the regional settings the program
// requires read it (UTF-8 with BOM, ';' between fields, decimal comma, dd/mm/yyyy dates) or XLSX
// with real number and date cells, a heading row and column widths. Rows are written as they
// come, so a long table never sits whole in memory.
namespace Exportacion {

enum class Formato { Csv, Xlsx };
enum class Clase { Texto, Entero, Numero, Fecha };

struct Columna {
    QString titulo;
    Clase clase = Clase::Texto;
    int decimales = 2; // numbers: those shown (the stored value is written whole)
};

// Fills the next row (one value per column; a null value is an empty cell) and answers whether
// there was one.
using Fuente = std::function<bool(QVariantList& fila)>;

// The format a file name asks for (".xlsx" or else CSV).
Formato formatoDe(const QString& ruta);

// Writes the file (through the program's safe writer: aside, then given its name; an existing file
// is replaced only with reemplazar). Answers the rows written, or -1 with the Spanish reason.
qint64 escribir(const QString& ruta, Formato formato, const std::vector<Columna>& columnas, const Fuente& fuente,
                bool reemplazar, QString* error);

// One value as the CSV writes it (without quoting).
QString textoCsv(const QVariant& valor, const Columna& columna);

} // namespace Exportacion
