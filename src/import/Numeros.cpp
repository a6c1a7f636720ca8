#include "Numeros.h"

#include <cmath>

namespace Numeros {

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
    QString limpio;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            limpio += c;
    qsizetype i = 0;
    QString numero;
    if (i < limpio.size() && (limpio[i] == QLatin1Char('-') || limpio[i] == QLatin1Char('+')))
        numero += limpio[i++];
    bool punto = false;
    for (; i < limpio.size(); ++i) {
        const QChar c = limpio[i];
        if (c.isDigit() && c.unicode() < 128)
            numero += c;
        else if (c == QLatin1Char('.') && !punto) {
            punto = true;
            numero += c;
        } else
            break;
    }
    bool ok = false;
    const double v = numero.toDouble(&ok);
    return ok ? v : 0.0;
}

bool leeComoNumero(const QString& texto, double* valor) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negativo = t[i++] == QLatin1Char('-');
    QString digitos;
    bool coma = false, alguno = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digitos += c;
            alguno = true;
        } else if (c == QLatin1Char('.') && !coma) {
            continue; // thousands separator
        } else if (c == QLatin1Char(',') && !coma) {
            coma = true;
            digitos += QLatin1Char('.');
        } else {
            return false;
        }
    }
    if (!alguno)
        return false;
    bool ok = false;
    const double v = digitos.toDouble(&ok);
    if (!ok || !std::isfinite(v))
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

bool dosDecimales(double valor) {
    QString t = QString::number(std::fabs(valor), 'f', 7);
    while (t.endsWith(QLatin1Char('0')) && t.size() - t.indexOf(QLatin1Char('.')) - 1 > 2)
        t.chop(1);
    return t.size() - t.indexOf(QLatin1Char('.')) - 1 == 2;
}

} // namespace Numeros
