#include "Redondeo.h"

#include <QLocale>
#include <cmath>

namespace Redondeo {

namespace {
// The shortest decimal text that reads back as the same double, without exponent.
void decimal(double valor, QString* entero, QString* fraccion) {
    valor = std::fabs(valor);
    QString t = QString::number(valor, 'g', QLocale::FloatingPointShortest);
    if (t.contains(QLatin1Char('e')))
        t = QString::number(valor, 'f', valor >= 1 ? 0 : 20);
    const int punto = t.indexOf(QLatin1Char('.'));
    *entero = punto < 0 ? t : t.left(punto);
    *fraccion = punto < 0 ? QString() : t.mid(punto + 1);
    if (entero->isEmpty())
        *entero = QStringLiteral("0");
}

// Adds one to a text of digits.
QString masUno(QString digitos) {
    int i = digitos.size() - 1;
    while (i >= 0) {
        if (digitos[i] == QLatin1Char('9')) {
            digitos[i] = QLatin1Char('0');
            --i;
        } else {
            digitos[i] = QChar(digitos[i].unicode() + 1);
            return digitos;
        }
    }
    return QLatin1Char('1') + digitos;
}

QString sinCerosIzquierda(QString d) {
    int i = 0;
    while (i < d.size() - 1 && d[i] == QLatin1Char('0'))
        ++i;
    return d.mid(i);
}
} // namespace

QString digitos(double valor, int decimales) {
    if (!std::isfinite(valor))
        valor = 0;
    QString entero, fraccion;
    decimal(valor, &entero, &fraccion);
    const bool subir = fraccion.size() > decimales && fraccion.at(decimales) >= QLatin1Char('5');
    QString todo = entero + fraccion.left(decimales).leftJustified(decimales, QLatin1Char('0'));
    if (subir)
        todo = masUno(todo);
    // Keep at least one integer digit.
    const QString enteros = sinCerosIzquierda(todo.left(todo.size() - decimales));
    return (enteros.isEmpty() ? QStringLiteral("0") : enteros) + todo.right(decimales);
}

QString parteEntera(double valor) {
    if (!std::isfinite(valor))
        return QStringLiteral("0");
    QString entero, fraccion;
    decimal(valor, &entero, &fraccion);
    return sinCerosIzquierda(entero);
}

} // namespace Redondeo
