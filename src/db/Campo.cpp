/*
 * Sorts the type a column was declared with into the program's own kinds, and tells which of them
 * are numbers.
 */
#include "Campo.h"

TipoCampo tipoDesdeDeclarado(const QString& declarado) {
    // Case and outer blanks do not count. Text types match by prefix, so "varchar(50)" gives
    // Texto; whole-number types must match exactly, so "INTEGER(4)" gives Otro.
    const QString t = declarado.trimmed().toUpper();
    if (t.startsWith(QLatin1String("TEXT")) || t.startsWith(QLatin1String("VARCHAR")) ||
        t.startsWith(QLatin1String("CHAR")))
        return TipoCampo::Texto;
    if (t == QLatin1String("TINYINT") || t == QLatin1String("BYTE"))
        return TipoCampo::Byte;
    if (t == QLatin1String("SMALLINT"))
        return TipoCampo::Entero16;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("BIGINT"))
        return TipoCampo::Entero32;
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("FLOAT") ||
        t.startsWith(QLatin1String("NUMERIC")) || t.startsWith(QLatin1String("DECIMAL")))
        return TipoCampo::Doble;
    if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE"))
        return TipoCampo::Fecha;
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT"))
        return TipoCampo::Booleano;
    return TipoCampo::Otro;
}

bool esNumerico(TipoCampo tipo) {
    // Booleano and Fecha are not numbers here, however they are stored.
    return tipo == TipoCampo::Byte || tipo == TipoCampo::Entero16 || tipo == TipoCampo::Entero32 ||
           tipo == TipoCampo::Doble;
}
