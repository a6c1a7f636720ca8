#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The rows of a spreadsheet a user brings to the import: a CSV file or one sheet of an XLSX book,
// read one row at a time and given as the texts a delimited line would hold.
struct FilaPlanilla {
    int numero = 0; // the row as the spreadsheet numbers it, from 1
    QStringList celdas;
};

class LectorPlanilla {
public:
    virtual ~LectorPlanilla() = default;
    // The next row; false at the end, or when the file cannot be read on (error() then says why,
    // in Spanish, and nothing read so far may be used).
    virtual bool siguiente(FilaPlanilla& fila) = 0;
    QString error() const { return m_error; }
    // How far the reading has gone, in units of total() (bytes of the file or of the sheet).
    virtual qint64 leido() const = 0;
    virtual qint64 total() const = 0;

protected:
    bool fallar(const QString& motivo) {
        m_error = motivo;
        return false;
    }

private:
    QString m_error;
};

namespace Planilla {

enum class Clase { Csv, Xlsx };

// Whether the file's name is that of a spreadsheet (.csv, .xlsx), and of which kind.
bool esPlanilla(const QString& ruta);
Clase claseDe(const QString& ruta);

// The sheets of an XLSX book, in its order (a CSV file has none); empty with error on a file that
// cannot be read as a book.
QStringList hojas(const QString& ruta, QString* error);
// Opens the file for reading; hoja names an XLSX sheet (empty: the first). Null with error when it
// cannot be read.
std::unique_ptr<LectorPlanilla> abrir(const QString& ruta, const QString& hoja, QString* error);

// The rows numbered up to hasta (fewer when the file ends sooner); false with error.
bool primeras(const QString& ruta, const QString& hoja, int hasta, std::vector<FilaPlanilla>& filas, QString* error);
// The cells of row numero among filas (none when it is not there).
QStringList celdasDe(const std::vector<FilaPlanilla>& filas, int numero);

// "A" for column 0, "Z", "AA" …; and back: -1 for a text that is not a column's letters.
QString letra(int columna);
int columnaDeLetra(const QString& texto);
// The most columns and rows a sheet may have (those of the spreadsheet programs).
constexpr int kMaxColumnas = 16384;
constexpr int kMaxFilas = 1048576;

} // namespace Planilla
