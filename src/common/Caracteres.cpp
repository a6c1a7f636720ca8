/*
 * Filters text one UTF-16 unit at a time, either judging it against a fixed set or extracting its
 * digits.
 */
#include "Caracteres.h"

namespace Caracteres {

QChar permitido(QChar c) {
    const QChar m = c.toUpper();
    const char16_t u = m.unicode();
    // For example, ñ becomes Ñ (0xD1) and passes, while + (43) falls between two ranges and is
    // refused.
    const bool ok = u == 32 || u == 35 || (u >= 38 && u <= 41) || (u >= 44 && u <= 59) || (u >= 64 && u <= 90) ||
                    u == 92 || u == 95 || u == 0xC1 || u == 0xC9 || u == 0xCD || u == 0xD1 || u == 0xD3 || u == 0xDA ||
                    u == 0xDC;
    return ok ? m : QChar();
}

bool textoPermitido(const QString& texto) {
    for (QChar c : texto)
        if (permitido(c).isNull())
            return false;
    return true;
}

} // namespace Caracteres

// Other scripts' digits are dropped, unlike with QChar::isDigit.
QString soloDigitos(const QString& texto) {
    QString digitos;
    for (QChar c : texto)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digitos += c;
    return digitos;
}
