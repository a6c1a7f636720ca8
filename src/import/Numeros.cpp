/*
 * Reads numbers out of text under two conventions that must not be mixed. numeroInicial takes the
 * point as the decimal mark and stops at the first character that does not fit, while
 * leeComoNumero takes the comma as the decimal mark, drops points and refuses the whole text on a
 * stray character. So "1.234" is 1.234 for the first and 1234 for the second. The functions keep
 * no state.
 */
#include "Numeros.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Numeros {

// Later points stay: "12.5" gives "12,5", but "1.234.5" gives "1,234.5", which leeComoNumero
// refuses for its point after the comma.
QString normalizado(const QString& texto) {
    if (texto.contains(QLatin1Char(',')))
        return texto;
    QString t = texto;
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    if (punto >= 0)
        t[punto] = QLatin1Char(',');
    return t;
}

double numeroInicial(const QString& texto) {
    // Runs for every field of every line: parsed on a small byte buffer, not through QString.
    std::string numero;
    bool punto = false, signo = false;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\t' || u == '\n' || u == '\r')
            continue;
        if ((u == '-' || u == '+') && numero.empty() && !signo) {
            // A plus sign is noted but not copied, since from_chars does not accept one. The flag
            // also stops a second sign: "+-5" ends with an empty buffer and reads as 0.
            signo = true;
            if (u == '-')
                numero += '-';
        } else if (u >= '0' && u <= '9') {
            numero += char(u);
        } else if (u == '.' && !punto) {
            punto = true;
            numero += '.';
        } else {
            break;
        }
        // Bounds the buffer for very long texts. A whole part with that many significant digits is
        // already beyond a double, so it ends as 0.
        if (numero.size() > 400)
            break;
    }
    double v = 0;
    const auto r = std::from_chars(numero.data(), numero.data() + numero.size(), v);
    return r.ec == std::errc() ? v : 0.0;
}

bool leeComoNumero(const QString& texto, double* valor) {
    const QStringView t = QStringView(texto).trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negativo = t[i++] == QLatin1Char('-');
    std::string digitos;
    bool coma = false, alguno = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= '0' && c <= '9') {
            digitos += char(c);
            alguno = true;
        } else if (c == '.' && !coma) {
            // The grouping is not checked: "12.5" reads as 125.
            continue; // thousands separator
        } else if (c == ',' && !coma) {
            coma = true;
            digitos += '.';
        } else {
            return false;
        }
    }
    // A sign or a comma alone is no number, while ",5" and "5," are.
    if (!alguno)
        return false;
    double v = 0;
    const auto r = std::from_chars(digitos.data(), digitos.data() + digitos.size(), v);
    if (r.ec != std::errc() || !std::isfinite(v))
        return false;
    if (valor)
        *valor = negativo ? -v : v;
    return true;
}

bool leeComoEntero(const QString& texto, qint64* valor) {
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = (t[0] == QLatin1Char('-') || t[0] == QLatin1Char('+')) ? 1 : 0;
    if (i == t.size())
        return false;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9'))
            return false;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    if (!ok) {
        // Too many digits for any range: still a whole number, out of every range.
        *valor = t[0] == QLatin1Char('-') ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        return true;
    }
    *valor = v;
    return true;
}

// Trailing zeros are cut down to two decimals: 1.5 becomes "1.50" and passes, 1.255 keeps three
// and fails. Rounding to seven decimals first hides binary noise, so 0.1 + 0.2 counts as 0.30.
bool dosDecimales(double valor) {
    QString t = QString::number(std::fabs(valor), 'f', 7);
    while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) - 1 > 2)
        t.chop(1);
    return t.size() - t.indexOf(QLatin1Char('.')) - 1 == 2;
}

} // namespace Numeros
