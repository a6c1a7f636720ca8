/*
 * Works on Qt's stack of override cursors, so guards can nest; PausaCursor empties the stack,
 * counting as it goes, and later pushes that many wait cursors.
 */
#include "CursorEspera.h"

#include <QApplication>

CursorEspera::CursorEspera() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CursorEspera::~CursorEspera() { QApplication::restoreOverrideCursor(); }

PausaCursor::PausaCursor() {
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++m_apartados;
    }
}

PausaCursor::~PausaCursor() {
    for (int i = 0; i < m_apartados; ++i)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}
