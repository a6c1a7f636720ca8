#pragma once

#include <QList>
#include <QString>

// A named text formula of a report: the template shows its value where it names it.
struct Formula {
    QString nombre;
    QString valor;
    bool operator==(const Formula&) const = default;
};

namespace Formulas {

// Reads an assignment as callers write it: a name, "=" and a text expression made of quoted
// constants ('…' or "…") and toText(…), joined with "+". Throws ErrorInforme 20515 when it is
// not one.
Formula leer(const QString& asignacion);

// The assignment of a value that may hold quotes: each quote becomes its own toText piece, so
// that leer gives the value back whole.
QString asignoFormula(const QString& nombre, const QString& valor);

} // namespace Formulas
