/*
 * Writes amounts as bare decimal digits, rounding on the printed text of the number and not on its
 * binary value. decimal splits the text of the absolute value into integer and fraction digits;
 * digitosTexto cuts the fraction, carries with masUno when needed and pads, while parteEntera
 * keeps the integer digits alone. The SQL function reuses digitosTexto, so sums made by the engine
 * agree with the digits written in a record. It belongs to one connection and must be registered
 * there before a statement uses it.
 */
#include "Redondeo.h"

#include "db/ConexionBD.h"

#include <charconv>
#include <cmath>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace Redondeo {

namespace {
// The shortest decimal text that reads back as the same double, without exponent.
std::string_view decimal(double valor, char (&buffer)[400], std::string_view* fraccion) {
    // Without a precision, to_chars gives the shortest round-trip text, so 1.005 prints as "1.005"
    // although the double is slightly less. The 400 bytes hold the longest fixed text of a double.
    const auto [fin, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(valor), std::chars_format::fixed);
    const std::string_view texto(buffer, error == std::errc() ? std::size_t(fin - buffer) : 0);
    const std::size_t punto = texto.find('.');
    *fraccion = punto == std::string_view::npos ? std::string_view() : texto.substr(punto + 1);
    const std::string_view entero = texto.substr(0, punto);
    return entero.empty() ? std::string_view("0") : entero;
}

// Adds one to a text of digits.
void masUno(std::string& digitos) {
    for (auto i = digitos.rbegin(); i != digitos.rend(); ++i) {
        if (*i != '9') {
            ++*i;
            return;
        }
        *i = '0';
    }
    // Reached when the text was all nines: 99.995 to two places turns "9999" into "10000", one
    // digit longer.
    digitos.insert(digitos.begin(), '1');
}

// The digits without the zeros on their left, keeping one.
QString sinCerosIzquierda(std::string_view d) {
    std::size_t i = 0;
    while (i + 1 < d.size() && d[i] == '0')
        ++i;
    return QString::fromLatin1(d.data() + i, qsizetype(d.size() - i));
}
} // namespace

std::string digitosTexto(double valor, int decimales) {
    if (!std::isfinite(valor))
        valor = 0;
    char buffer[400];
    std::string_view fraccion;
    const std::string_view entero = decimal(valor, buffer, &fraccion);
    const std::size_t d = std::size_t(decimales);
    // The first dropped digit decides alone: 1.005 has the fraction "005", its third digit is 5,
    // and "100" becomes "101".
    const bool subir = fraccion.size() > d && fraccion[d] >= '5';
    std::string todo(entero);
    todo.append(fraccion.substr(0, d));
    todo.append(d - std::min(d, fraccion.size()), '0');
    if (subir)
        masUno(todo);
    // Keep at least one integer digit.
    std::size_t i = 0;
    while (i + 1 < todo.size() - d && todo[i] == '0')
        ++i;
    return todo.substr(i);
}

QString digitos(double valor, int decimales) {
    const std::string t = digitosTexto(valor, decimales);
    return QString::fromLatin1(t.data(), qsizetype(t.size()));
}

QString parteEntera(double valor) {
    if (!std::isfinite(valor))
        return QStringLiteral("0");
    char buffer[400];
    std::string_view fraccion;
    return sinCerosIzquierda(decimal(valor, buffer, &fraccion));
}

namespace {
// Whole cents, never a binary fraction: summed by the engine exactly.
void centavosDelPrograma(sqlite3_context* contexto, int, sqlite3_value** valores) {
    if (sqlite3_value_type(valores[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    const double valor = sqlite3_value_double(valores[0]);
    const std::string digitos = digitosTexto(valor, 2);
    long long centavos = 0;
    const auto [fin, error] = std::from_chars(digitos.data(), digitos.data() + digitos.size(), centavos);
    if (error != std::errc() || fin != digitos.data() + digitos.size()) {
        sqlite3_result_error(contexto, "importe fuera de rango", -1);
        return;
    }
    // The digits carry no sign, so it is put back here: -1.005 gives -101.
    sqlite3_result_int64(contexto, valor < 0 ? -centavos : centavos);
}
} // namespace

void registrarCentavos(ConexionBD& db) {
    const int rc =
        sqlite3_create_function_v2(db.handle(), "centavos_del_programa", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                   centavosDelPrograma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        db.lanzar(rc);
}

} // namespace Redondeo
