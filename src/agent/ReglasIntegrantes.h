#pragma once

#include "common/Rechazo.h"

#include <QString>

class ConexionBD;

// The members of the agent: at most ten, each position held by no more than its quota, no
// D.N.I. or CUIT twice, never the agent's own CUIT.
namespace ReglasIntegrantes {

inline constexpr int kMaximo = 10;
inline bool admiteOtro(int cantidad) { return cantidad < kMaximo; }

// What the member boxes hold. Codes are 0 while nothing was chosen (the tables start at 1).
struct Ingreso {
    QString nombre;
    QString dni;
    QString cuit; // digits
    QString sexo; // "M" or "F"; empty while nothing was chosen
    int estadoCivil = 0;
    int cargo = 0;
};
// What the row being modified held (empty when adding).
struct Actual {
    QString dni;
    QString cuit;
    int cargo = 0;
    bool modificando = false;
};

// Every check of a member, in the order the user meets them: the required boxes, the agent's own
// CUIT, then the other members (D.N.I., CUIT, the position's quota). A refusal names the box:
// "txtInt_Nombre", "txtInt_DNI", "txtInt_CUIT", "cboSexo", "cboTipoDeEstadoCivil" or "cboTipoDeCargo".
Rechazo validoIntegrante(ConexionBD& db, const QString& cuitAgente, const Ingreso& d, const Actual& actual);

// "El cargo de X ya fué utilizado." or "Los N cargos de X ya fueron utilizados."
QString mensajeCupo(int cantidad, const QString& descripcion);

// A list of the members with the descriptions of their position, sex and civil status, in which
// saved rows go back to the members' table. Creates it on this connection when missing.
QString vistaConDescripciones(ConexionBD& db);

// A member's CUIT changed: its address follows it (inside the caller's transaction).
void muevoDomicilio(ConexionBD& db, const QString& cuitAgente, const QString& anterior, const QString& nuevo);
// The member's address goes with it (inside the caller's transaction).
void eliminoDomicilio(ConexionBD& db, const QString& cuitAgente, const QString& cuit);

} // namespace ReglasIntegrantes
