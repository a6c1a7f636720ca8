#pragma once

#include <QString>

// The readings of a number that the import uses on a value taken from a file.
namespace Numeros {

// The first "." becomes the decimal comma when the text holds no comma.
QString normalizado(const QString& texto);
// The number at the start of the text read with "." as decimal point, blanks ignored; 0 when none.
double numeroInicial(const QString& texto);
// The text as a number written with the regional separators ("1.234,56", "-3", "12,5").
bool leeComoNumero(const QString& texto, double* valor = nullptr);
// A whole number, optional sign, surrounding blanks ignored.
bool leeComoEntero(const QString& texto, qint64* valor);
// True when the number needs at most two decimals.
bool dosDecimales(double valor);

} // namespace Numeros
