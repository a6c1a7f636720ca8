#pragma once

#include <QChar>
#include <QString>

// The characters a name, address, description or code may hold: the blank, # & ' ( ) , - . /
// the digits : ; @ A-Z \ _ and the accented capitals Á É Í Ñ Ó Ú Ü. Letters count in upper case.
namespace Caracteres {

// The character in upper case when it is allowed; a null character otherwise.
QChar permitido(QChar c);
// True when every character of the text, taken in upper case, is allowed.
bool textoPermitido(const QString& texto);

} // namespace Caracteres

// The digit characters of a text, in order (a CUIT written in any of its forms becomes its 11 digits).
QString soloDigitos(const QString& texto);
