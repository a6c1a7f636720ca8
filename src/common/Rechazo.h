#pragma once

#include <QString>

// Why a core check refuses what the user typed: the message to show and the object name of the
// control the user should look at again (empty when the message is about no control in particular).
struct Rechazo {
    QString control;
    QString mensaje;

    bool valido() const { return mensaje.isEmpty(); }
    static Rechazo aceptado() { return {}; }
    static Rechazo en(const QString& control, const QString& mensaje) { return {control, mensaje}; }
};
