#include "common/Reloj.h"

#include <QByteArray>
#include <QDateTime>

// Linked only into the tests' builds of the programs (tolvanes-cortes, tolvanes-cli-cortes): when
// TOLVANES_RELOJ holds a moment ("2026-12-18T10:00:00"), the program's clock stays there, so that a
// test of what depends on today knows what today is.
namespace {

const bool fijado = [] {
    const QByteArray momento = qgetenv("TOLVANES_RELOJ");
    if (!momento.isEmpty())
        Reloj::fijar(QDateTime::fromString(QString::fromLatin1(momento), Qt::ISODate));
    return true;
}();

} // namespace
