#pragma once

#include <QString>

// Whose data a refusal of a whole declaration is about, so that a review can group it by
// operator and open the screen that mends it.
struct LugarRechazo {
    enum class De {
        Declaracion, // the declaration itself, or nobody in particular
        Agente,
        Firmante,
        DomicilioFiscal,
        DomicilioMercado,
        ActividadAgente,
        Integrante,
        Anfitrion,  // what the host's database holds of the agent
        Operadores, // the declaration's list of operators
        Operador,
        ActividadOperador,
        PuestoOperador,
        Vendedor,
        Comprador,
        Mercaderia,
    };
    De de = De::Declaracion;
    QString operador; // the operator's CUIT, digits
    QString cual;     // the seller's, buyer's or member's CUIT, or the good's description
};

// Why a core check refuses what the user typed: the message to show and the object name of the
// control the user should look at again (empty when the message is about no control in particular).
struct Rechazo {
    using Lugar = LugarRechazo;

    QString control;
    QString mensaje;
    Lugar lugar = {};

    bool valido() const { return mensaje.isEmpty(); }
    static Rechazo aceptado() { return {}; }
    static Rechazo en(const QString& control, const QString& mensaje, const Lugar& lugar = {}) {
        return {control, mensaje, lugar};
    }
};
