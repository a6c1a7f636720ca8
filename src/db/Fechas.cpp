/*
 * Turns database values into a day or a moment: null gives an invalid result, date types convert
 * directly, and the rest is parsed as text.
 */
#include "Fechas.h"

namespace Fechas {

namespace {

QDate diaDeTexto(const QString& texto) {
    const QString t = texto.trimmed();
    // "2024-03-05 14:30:00" is cut to its first ten characters and read as ISO; "5/3/2024" fails
    // that and is read day first.
    const QDate iso = QDate::fromString(t.left(10), Qt::ISODate);
    return iso.isValid() ? iso : QDate::fromString(t, QStringLiteral("d/M/yyyy"));
}

} // namespace

QDate dia(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return valor.toDate();
    case QMetaType::QDateTime:
        return valor.toDateTime().date();
    default:
        return diaDeTexto(valor.toString());
    }
}

QDateTime momento(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return {};
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return valor.toDate().startOfDay();
    case QMetaType::QDateTime:
        return valor.toDateTime();
    default:
        break;
    }
    const QString t = valor.toString().trimmed();
    QDateTime m = QDateTime::fromString(t, Qt::ISODate);
    if (!m.isValid())
        m = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The length limit keeps longer text with an unreadable time from passing as midnight.
    if (!m.isValid() && t.size() <= 10)
        m = diaDeTexto(t).startOfDay();
    return m;
}

} // namespace Fechas
