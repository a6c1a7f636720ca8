#pragma once

class ConexionBD;

// A transaction that undoes itself unless confirmed: an early return or an exception never leaves
// one open. Nested guards become savepoints of the outer transaction.
class Transaccion {
public:
    explicit Transaccion(ConexionBD& db);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    void confirmar();

private:
    ConexionBD& m_db;
    bool m_abierta = true;
};
