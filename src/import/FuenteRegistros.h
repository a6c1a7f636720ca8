#pragma once

#include <QStringList>

// What a verification reads: the records of a file, each given as one text per layout row (as a
// line's cut gives them), whatever kind of file they come from.
class FuenteRegistros {
public:
    enum class Paso {
        Registro,
        Fin,
        Detenida, // a record that cannot be read at all: the pass stops with a warning
        Error,    // the file cannot be read on: the pass fails
    };
    virtual ~FuenteRegistros() = default;
    // The next record's texts and its number in the file (a line, a spreadsheet's row); motivo says
    // why for Detenida and Error.
    virtual Paso siguiente(QStringList& campos, int& numero, QString& motivo) = 0;
    // Every field but the last fills its width.
    virtual bool anchoFijo() const { return false; }
    // How far the reading has gone, in units of total().
    virtual qint64 leido() const = 0;
    virtual qint64 total() const = 0;
    // The records expected, when known before the pass (0 otherwise).
    virtual qsizetype previstos() const { return 0; }
};
