#pragma once

#include <QDateTime>

// Today's date and time for the whole program; tests fix it.
namespace Reloj {

QDateTime ahora();
QDate hoy();
void fijar(const QDateTime& momento); // invalid: back to the real clock

} // namespace Reloj
