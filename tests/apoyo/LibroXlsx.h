#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <vector>

// Small XLSX books made part by part for the tests of the spreadsheet import, and the zip under
// them, written by hand so that a test may falsify the sizes it declares.
namespace LibroXlsx {

struct Parte {
    QByteArray nombre;
    QByteArray datos;
    qint64 declarado = -1; // the uncompressed size the zip declares; -1: the real one
};

// The zip's bytes, each part deflated.
QByteArray zip(const std::vector<Parte>& partes);

struct Libro {
    QStringList hojas{QStringLiteral("Hoja1")};
    QList<QByteArray> filas; // each sheet's sheetData content, in the order of hojas
    QByteArray textos;       // sharedStrings content (the <si> elements); none when empty
    QByteArray estilos;      // styles content (numFmts, cellXfs); none when empty
    bool fecha1904 = false;
};
// The parts of a book as a spreadsheet program writes them (sheet i in xl/worksheets/sheet<i+1>.xml).
std::vector<Parte> partes(const Libro& libro);
QByteArray bytes(const Libro& libro);

// Writes bytes to a new file; false when it cannot.
bool escribir(const QString& ruta, const QByteArray& bytes);

} // namespace LibroXlsx
