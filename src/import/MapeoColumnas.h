#pragma once

#include "Diseno.h"

#include <QStringList>
#include <optional>
#include <vector>

// Which column of a spreadsheet feeds each field of a record type's layout, and from which row
// the data begins.
struct MapeoColumnas {
    QString hoja;              // of an XLSX book; empty: its first sheet
    int filaEncabezado = 1;    // the row of headings; 0: none, the data begins in the first row
    std::vector<int> columnas; // one per layout row: the column from 0, or -1 (none)
};

// The texts of one row, as the screen's preview shows them.
struct FilaPrevia {
    int fila = 0;
    QStringList campos; // one per layout row
};

namespace Mapeo {

// A heading or a field's name as they are compared: without case, accents, dots or blanks
// between words ("C.U.I.T. del Vendedor" → "cuit del vendedor").
QString normalizado(const QString& texto);
// How well a heading names a layout row: 2 its concept or its field's name exactly, 1 each of its
// words starting a word of the concept in order ("Conv. Mult." for "Nro. de Convenio
// Multilateral"), 0 not at all.
int parecido(const FilaDiseno& fila, const QString& encabezado);
// The columns the headings propose: each data row of the layout takes the column whose heading
// names it best (exact names first), and no column feeds two rows.
std::vector<int> porEncabezados(const std::vector<FilaDiseno>& diseno, const QStringList& encabezados);

// A column as a user names it: its heading (compared normalised), else its letters; -1 none.
int columnaNombrada(const QString& texto, const QStringList& encabezados);
// A layout row as a user names it: its field ("Ven_Cuit") or its concept; -1 none.
int filaNombrada(const std::vector<FilaDiseno>& diseno, const QString& texto);
// Reads "CAMPO=COLUMNA,…" against the layout and the headings into columnas (the rows not named
// keep theirs); false with the Spanish reason.
bool leerColumnas(const QString& texto, const std::vector<FilaDiseno>& diseno, const QStringList& encabezados,
                  std::vector<int>& columnas, QString* error);

// The required fields left without a column, as the message that names them; empty when none.
QString faltantes(const std::vector<FilaDiseno>& diseno, const std::vector<int>& columnas);
// A row's cells as a delimited line's cut gives them: one text per layout row, empty for a row
// that takes nothing from a file or has no column.
QStringList campos(const std::vector<FilaDiseno>& diseno, const std::vector<int>& columnas, const QStringList& celdas);
// "B: C.U.I.T.", how a column is offered.
QString nombreColumna(int columna, const QStringList& encabezados);

// The mapping last used for a record type by an agent. Each field keeps its column's heading and
// letter: applied to another file, a heading found there wins over the letter.
struct Recordado {
    QString hoja;
    int filaEncabezado = 1;
    struct Campo {
        QString campo; // the layout's field name
        QString encabezado;
        int columna = -1;
    };
    std::vector<Campo> campos;

    // The columns for a file with these headings: -1 for a field whose heading is not among them
    // (its letter is taken only when it had no heading, or the file has none).
    std::vector<int> aplicar(const std::vector<FilaDiseno>& diseno, const QStringList& encabezados) const;
};

// What is proposed for a file: the remembered mapping (if any) applied to its headings, and the
// headings' own proposal for the fields that leaves without a column.
std::vector<int> propuesta(const std::optional<Recordado>& recordado, const std::vector<FilaDiseno>& diseno,
                           const QStringList& encabezados);

// Kept in Planillas.ini in the program's folder, a group per agent and record type.
void recordar(const QString& cuitAgente, int tipoRegistro, const std::vector<FilaDiseno>& diseno,
              const MapeoColumnas& mapeo, const QStringList& encabezados);
std::optional<Recordado> recordado(const QString& cuitAgente, int tipoRegistro);

// The kind of file (the import screen's: 0 fixed width, 1 delimited, 2 spreadsheet) an agent last
// read for a record type, so the screen opens on it; -1 when none was read yet.
int claseRecordada(const QString& cuitAgente, int tipoRegistro);
void recordarClase(const QString& cuitAgente, int tipoRegistro, int clase);

} // namespace Mapeo
