/*
 * Answers with the moment held in fijado() while it is valid, and otherwise with the system time
 * cut to whole seconds.
 */
#include "Reloj.h"

namespace {
QDateTime& fijado() {
    static QDateTime momento;
    return momento;
}
} // namespace

namespace Reloj {

QDateTime ahora() {
    if (fijado().isValid())
        return fijado();
    const QDateTime real = QDateTime::currentDateTime();
    return real.addMSecs(-real.time().msec());
}

QDate hoy() { return ahora().date(); }

void fijar(const QDateTime& momento) { fijado() = momento; }

} // namespace Reloj
