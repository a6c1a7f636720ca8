/*
 * Turns numbers and dates into the text the user sees and reads that text back, using one Ajustes
 * object that all the functions share. formatear splits a pattern at its point, rounds the value,
 * lays out the integer part by threes or through enMascara, and adds the decimals last. leerNumero
 * and leerFecha go the other way. The two verifico functions run a sample through the same
 * settings and check the shape of the result.
 */
#include "Regional.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace Regional {

namespace {
// Built on first use, so it is ready even during static initialisation. ajustes() hands out this
// same object, and a reference kept by a caller shows what a later fijar sets.
Ajustes& actuales() {
    static Ajustes a;
    return a;
}

bool esMarcador(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

// Places the digits of an integer into a pattern without grouping, right to left, so that
// masks such as "##-########-#" keep their literals between the digits.
QString enMascara(const QString& digitos, const QString& patron) {
    // The digits "123" in "##-########-#" give "12-3": counting from the right, the first three
    // placeholders take 3, 2 and 1, and the leftmost hyphen, with nothing left to separate, is
    // dropped.
    QString salida;
    int pendiente = digitos.size();
    int marcadores = 0;
    for (QChar c : patron)
        if (esMarcador(c))
            ++marcadores;
    for (int i = patron.size() - 1; i >= 0; --i) {
        const QChar c = patron.at(i);
        if (esMarcador(c)) {
            --marcadores;
            if (pendiente > 0) {
                // The leftmost placeholder takes every digit left over.
                const int toma = marcadores == 0 ? pendiente : 1;
                salida.prepend(digitos.mid(pendiente - toma, toma));
                pendiente -= toma;
            } else if (c == QLatin1Char('0')) {
                salida.prepend(QLatin1Char('0'));
            }
        } else {
            // A literal is kept while digits remain or a "0" further left will still write one. A
            // "#" to the left does not count, as it writes nothing once the digits run out.
            bool quedaAlgo = pendiente > 0;
            for (int j = i - 1; j >= 0 && !quedaAlgo; --j)
                quedaAlgo = patron.at(j) == QLatin1Char('0');
            if (quedaAlgo)
                salida.prepend(c);
        }
    }
    return salida;
}
} // namespace

const Ajustes& ajustes() { return actuales(); }
void fijar(const Ajustes& nuevos) { actuales() = nuevos; }

QString formatear(double valor, const QString& patron) {
    const int punto = patron.indexOf(QLatin1Char('.'));
    const QString entero = punto < 0 ? patron : patron.left(punto);
    const QString fraccion = punto < 0 ? QString() : patron.mid(punto + 1);
    int decimalesFijos = 0, decimalesMax = 0;
    for (QChar c : fraccion) {
        if (c == QLatin1Char('0'))
            ++decimalesFijos, ++decimalesMax;
        else if (c == QLatin1Char('#'))
            ++decimalesMax;
    }
    const bool negativo = valor < 0;
    const QString texto = QString::number(std::fabs(valor), 'f', decimalesMax);
    QString parteEntera = texto.section(QLatin1Char('.'), 0, 0);
    QString parteDecimal = texto.section(QLatin1Char('.'), 1, 1);
    // Optional decimals go only while they are trailing zeros: 1.50 under "0.0#" becomes "1,5",
    // and 1.00 keeps one zero as "1,0".
    while (parteDecimal.size() > decimalesFijos && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);

    QString salida;
    if (entero.contains(QLatin1Char(','))) {
        int minimos = entero.count(QLatin1Char('0'));
        if (parteEntera == QLatin1String("0") && minimos == 0)
            parteEntera.clear();
        while (parteEntera.size() < minimos)
            parteEntera.prepend(QLatin1Char('0'));
        for (int i = 0; i < parteEntera.size(); ++i) {
            // The subtraction gives the digits still to write, so for 1500 the separator falls
            // before the digit at i = 1.
            if (i > 0 && (parteEntera.size() - i) % 3 == 0)
                salida += actuales().miles;
            salida += parteEntera.at(i);
        }
    } else {
        if (parteEntera == QLatin1String("0") && !entero.contains(QLatin1Char('0')))
            parteEntera.clear();
        salida = enMascara(parteEntera, entero);
    }
    if (!parteDecimal.isEmpty())
        salida += actuales().decimal + parteDecimal;
    // A value rounded to zero loses its sign: -0.004 under "0.00" gives "0,00".
    if (negativo && salida.contains(QRegularExpression(QStringLiteral("[1-9]"))))
        salida.prepend(QLatin1Char('-'));
    return salida;
}

QString fecha(const QDate& dia) { return dia.isValid() ? dia.toString(actuales().fechaCorta) : QString(); }

QDate leerFecha(const QString& texto) {
    const QStringList partes = texto.trimmed().split(QLatin1Char('/'));
    if (partes.size() != 3)
        return {};
    bool okD, okM, okA;
    const int d = partes[0].toInt(&okD), m = partes[1].toInt(&okM);
    int a = partes[2].toInt(&okA);
    if (!okD || !okM || !okA)
        return {};
    // The length of the text decides, not the value: "29" gives 2029, "30" gives 1930, and "0090"
    // stays year 90.
    if (partes[2].size() <= 2)
        a += a < 30 ? 2000 : 1900;
    return QDate(a, m, d);
}

double leerNumero(const QString& texto, bool* ok) {
    QString limpio = texto.trimmed();
    // Thousands go first. With the default settings the decimal comma turns into the same point,
    // so the other order would erase it: "1.234,5" becomes "1234,5" and then "1234.5".
    limpio.remove(actuales().miles);
    limpio.replace(actuales().decimal, QLatin1Char('.'));
    bool convertido = false;
    const double valor = limpio.toDouble(&convertido);
    if (ok)
        *ok = convertido;
    return convertido ? valor : 0.0;
}

bool verificoSeparadores() {
    const QString muestra = formatear(1500.33, QStringLiteral("0,000.00"));
    return muestra.size() >= 6 && muestra.at(1) == QLatin1Char('.') && muestra.at(5) == QLatin1Char(',');
}

bool verificoFormatoFecha() {
    // "10/12/90" read the way the workstation reads dates, written back as its short date.
    const QString corta = actuales().fechaCorta;
    const QDate dia = QDate::fromString(QStringLiteral("10/12/90"),
                                        QString(corta).replace(QStringLiteral("yyyy"), QStringLiteral("yy")));
    if (!dia.isValid())
        return false;
    // With dd/MM/yyyy the sample is 10 December 1990 and comes back as "10/12/1990". A month-first
    // pattern reads October and fails the month test; dd/MM/yy writes eight characters and fails
    // the length test.
    const QString escrita = dia.toString(corta);
    return escrita.size() == 10 && escrita.contains(QLatin1Char('/')) && dia.month() == 12 &&
           QDate::fromString(escrita, QStringLiteral("dd/MM/yyyy")).month() == 12;
}

QString mensajeSeparadores() {
    return QStringList{
        QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS "),
        QStringLiteral("Para que el sistema funcione en las condiciones bajo las cuales ha sido creado debe "
                       "configurar el sistema numérico de Windows de la siguiente manera:"),
        QStringLiteral("Separador de decimales : , (coma)"), QStringLiteral("Separador de miles : . (punto)"),
        QStringLiteral("Para ello dirigase al Panel de Control --> Configuración Regional o Internacional")}
        .join(QStringLiteral("\r\n"));
}

QString mensajeFormatoFecha() {
    return QStringList{
        QStringLiteral("ERROR DE CONFIGURACION DE WINDOWS "),
        QStringLiteral("Su sistema Windows está configurado de forma no compatible con los testeos realizados al "
                       "sistema que intenta ejecutar. Esto puede provocar errores inesperados. Como medida "
                       "preventiva le pedimos por favor cambie dicha configuración."),
        QStringLiteral("Ingrese al Panel de Control de Windows --> Configuración Regional o Internacional y cambie "
                       "la configuración como se indica: "),
        QStringLiteral("Formato de fecha: dd/MM/aaaa"), QStringLiteral("Separador: /")}
        .join(QStringLiteral("\r\n"));
}

} // namespace Regional
