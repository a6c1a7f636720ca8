/*
 * Parses tab-separated text into typed rows, giving up at the first line that does not fit. The
 * header line is read first because its column types decide how valorDe converts the values below
 * it, and how many each row must have. On failure the table keeps what was read until then, so
 * callers must check the result.
 */
#include "TablaDeTexto.h"

namespace {

QVariant valorDe(const QString& texto, const QString& tipo, bool* ok) {
    *ok = true;
    if (texto == QLatin1String("\\N"))
        return {};
    if (tipo == QLatin1String("TEXT") || tipo == QLatin1String("DATETIME"))
        return texto;
    if (tipo == QLatin1String("DOUBLE"))
        return texto.toDouble(ok);
    // INTEGER, BOOLEAN and any other type name end here as whole numbers; an empty value or "1.5"
    // leaves ok false.
    return texto.toLongLong(ok);
}

} // namespace

bool TablaDeTexto::leer(const QString& texto, TablaDeTexto* tabla, QString* error) {
    *tabla = TablaDeTexto();
    QStringList lineas = texto.split(QLatin1Char('\n'));
    for (QString& l : lineas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!lineas.isEmpty() && lineas.constLast().isEmpty())
        lineas.removeLast();
    if (lineas.isEmpty()) {
        *error = QStringLiteral("falta la línea de columnas");
        return false;
    }
    for (const QString& def : lineas.constFirst().split(QLatin1Char('\t'))) {
        QString nombre = def.section(QLatin1Char(' '), 0, 0);
        if (nombre.endsWith(QLatin1Char('*'))) {
            nombre.chop(1);
            tabla->clave << nombre;
        }
        tabla->columnas << nombre;
        tabla->tipos << def.section(QLatin1Char(' '), 1, 1);
    }
    for (qsizetype n = 1; n < lineas.size(); ++n) {
        const QStringList valores = lineas[n].split(QLatin1Char('\t'));
        if (valores.size() != tabla->tipos.size()) {
            *error = QStringLiteral("%1: se esperaban %2 valores").arg(n + 1).arg(tabla->tipos.size());
            return false;
        }
        QVariantList fila;
        for (qsizetype i = 0; i < valores.size(); ++i) {
            bool ok = true;
            fila << valorDe(valores[i], tabla->tipos[i], &ok);
            if (!ok) {
                *error = QStringLiteral("%1: valor no válido '%2'").arg(n + 1).arg(valores[i]);
                return false;
            }
        }
        tabla->filas.push_back(fila);
    }
    return true;
}
