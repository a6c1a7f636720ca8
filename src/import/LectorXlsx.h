#pragma once

#include "Planilla.h"

#include <memory>

// One sheet of an XLSX book, read with libzip and libxml2's streaming reader: the sheet is never
// held whole, only its shared texts and its date styles. Cells come as the texts a delimited line
// would hold: texts as written, numbers with the decimal comma (to the 15 digits a spreadsheet
// keeps), cells of a date style as dd/mm/yyyy, booleans as 1 or 0, formulas by their last value.
// What a book holds is bounded before it is inflated: a part larger than it says, or than the
// limits below, stops the reading with a Spanish message.
class LectorXlsx : public LectorPlanilla {
public:
    ~LectorXlsx() override;

    // The book's worksheets, in its order; empty with error when it cannot be read as a book.
    static QStringList hojas(const QString& ruta, QString* error);
    // The sheet named hoja (empty: the first); null with error when it cannot be read.
    static std::unique_ptr<LectorXlsx> abrir(const QString& ruta, const QString& hoja, QString* error);

    bool siguiente(FilaPlanilla& fila) override;
    qint64 leido() const override;
    qint64 total() const override;

    // Limits of what is inflated, in bytes of each part, and of the shared texts.
    static constexpr qint64 kMaxParte = 32LL << 20;       // workbook, relations, styles
    static constexpr qint64 kMaxTextos = 64LL << 20;      // the table of shared texts
    static constexpr qint64 kMaxHoja = 1LL << 30;         // a sheet, which is read as it inflates
    static constexpr int kMaxTextosCompartidos = 2000000; // entries of that table

    struct Libro;

private:
    LectorXlsx();
    std::unique_ptr<Libro> m_libro;
};
