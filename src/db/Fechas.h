#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>

// The one reader of dates as the databases hand them back: a date, a date-time, ISO text
// ("yyyy-MM-dd", with or without its time, "T" or a blank between) or the day/month/year text older
// files kept. Anything else, and null, is an invalid date.
namespace Fechas {

QDate dia(const QVariant& valor);
// The same, with its time when it has one (a date alone is its day's start).
QDateTime momento(const QVariant& valor);

} // namespace Fechas
