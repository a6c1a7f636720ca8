#pragma once

#include "db/Campo.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <span>
#include <string>

struct sqlite3_stmt;

// The fixed-width records of the declaration documents. Each record type has one table (its
// fields in order: name, kind, width, decimals); every record, whether written the short way
// straight from the engine's bytes or the checked way, is written from that table, and
// cadenaSAD is the only thing that writes a field.
namespace RegistroSAD {

enum class Clase { Texto, Numero, Fecha };

struct Campo {
    // The column it comes from (or a description of the value), named when the value does not fit.
    const char* nombre;
    Clase clase;
    // TEXTO and FECHA: positions; NUMERO: integer digits, the decimals come after them.
    int ancho;
    int decimales = 0;

    constexpr int largo() const { return clase == Clase::Numero ? ancho + decimales : ancho; }
};

struct Disenio {
    // The first two positions of every record of this type.
    const char* tipo;
    std::span<const Campo> campos;

    // The whole record, type included.
    int largo() const;
    // Where field i starts, counting from 1 as the record layouts do.
    int desde(int i) const;
};

extern const Disenio kRegistro01;
extern const Disenio kRegistro02;
extern const Disenio kRegistro03;
extern const Disenio kRegistro04;
extern const Disenio kRegistro05;
extern const Disenio kRegistro06;
extern const Disenio kRegistro07;
extern const Disenio kRegistro08;
extern const Disenio kRegistro09;
extern const Disenio kRegistro10;
extern const Disenio kRegistro11;
extern const Disenio kRegistro12;
extern const Disenio kRegistro13;
extern const Disenio kRegistro90;

// One record field: TEXTO w (upper case, blanks on the right), NUMERO w,d (digits only, zeros on
// the left, d implied decimals, no sign), FECHA w (yyyymmdd, zeros when there is no date). A value
// that does not fit comes back wider than w (+ d), never cut, so the record can be refused.
QString cadenaSAD(const QVariant& valor, Clase clase, int ancho, int decimales = 0);
// The same with the kind as its name ("TEXTO", "NUMERO", "FECHA", any case); any other kind
// gives the value's text as it is.
QString cadenaSAD(const QVariant& valor, const QString& tipo, int ancho, int decimales = 0);

// A record from its values, one for each field of the table in order. Returns the record when
// every value fits; otherwise the positions in the table of those that do not (in fueraDeMedida)
// and an empty text.
QString escribir(const Disenio& disenio, std::initializer_list<QVariant> valores, QList<int>* fueraDeMedida);

// The short way for a column read straight from the engine (tipo: as declared): appends the
// field's bytes and returns true when the value is of the usual kinds for a NUMERO field (text of
// digits, a whole number, an amount) and fits; otherwise false, and the checked way writes it or
// says why it cannot.
bool numeroCrudo(sqlite3_stmt* sentencia, int columna, TipoCampo tipo, const Campo& campo, std::string& salida);

} // namespace RegistroSAD
