/*
 * Helpers for CUITs, dates, field lists and finding a row again. ClaveRegistro turns all the
 * columns of the current row into one text, and UbicarRegistro searches for the first row giving
 * the same text, so a row whose values changed is not found.
 */
#include "UtilesBD.h"

#include "Recordset.h"

QString NormalizarCuit(const QString& texto) { return soloDigitos(texto); }

QString formatoCuit(const QString& cuit) {
    if (cuit.size() != 11)
        return cuit;
    return cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.right(1);
}

QDate FinDeMes(const QDate& dia) { return dia.isValid() ? QDate(dia.year(), dia.month(), dia.daysInMonth()) : QDate(); }

QVariant TextoCampo(const QVariant& valor, const QVariant& porDefecto) {
    return (!valor.isValid() || valor.isNull()) ? porDefecto : valor;
}

QString ListaCampos(const QStringList& campos, const QString& omitir, const QString& separador) {
    QStringList quedan;
    // Separators go around each name so that only whole names match: with ";ab;" the field "a" is
    // kept, because ";A;" is not in ";AB;".
    const QString lista = omitir.toUpper();
    for (const QString& c : campos)
        if (!lista.contains(separador + c.toUpper() + separador))
            quedan << c;
    return quedan.join(QLatin1Char(','));
}

namespace {
QString textoDe(const QVariant& v) {
    // Null gets a mark of its own, or it would match an empty text.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x1b");
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    return v.toString();
}
} // namespace

QString ClaveRegistro(const Recordset& rs) {
    if (!rs.HayActual())
        return {};
    QStringList partes;
    for (int i = 0; i < rs.CantidadCampos(); ++i)
        partes << textoDe(rs.Valor(i));
    return partes.join(QChar(0x1f));
}

bool UbicarRegistro(Recordset& rs, const QString& clave) {
    if (clave.isEmpty())
        return false;
    return rs.FindFirst([&clave](const Recordset& r) { return ClaveRegistro(r) == clave; });
}
