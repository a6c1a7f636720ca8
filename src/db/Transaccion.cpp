#include "Transaccion.h"

#include "ConexionBD.h"

Transaccion::Transaccion(ConexionBD& db) : m_db(db) { m_db.IniciarTransaccion(); }

Transaccion::~Transaccion() {
    if (!m_abierta)
        return;
    try {
        m_db.DeshacerTransaccion();
    } catch (...) {
        // The engine already ended it; nothing is left to undo.
    }
}

void Transaccion::confirmar() {
    m_db.ConfirmarTransaccion();
    m_abierta = false;
}
