#pragma once

#include <QString>
#include <string>

class ConexionBD;

namespace Redondeo {

// |valor| rounded half away from zero to `decimales` places and written as digits only: the
// integer digits (at least one), then exactly `decimales` digits. Decimal, not binary: 1.005 to
// two places gives "101", as a person would round it.
QString digitos(double valor, int decimales);
// The same digits as bytes.
std::string digitosTexto(double valor, int decimales);

// The integer digits of |valor| without rounding.
QString parteEntera(double valor);

// Gives the connection the SQL function centavos_del_programa(x): x as a record writes it with two
// decimals, in whole cents (NULL for NULL), so that what the engine sums or compares is what is filed.
// An amount beyond 64 bits of cents is an SQL error. Throws ErrorBD.
void registrarCentavos(ConexionBD& db);

} // namespace Redondeo
