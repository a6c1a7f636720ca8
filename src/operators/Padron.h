#pragma once

#include "common/Rechazo.h"

#include <QString>
#include <QVariant>

class ConexionBD;

// Rules of the register of market operators and of their stalls.
namespace Padron {

inline constexpr int kActivo = 1;
inline constexpr int kRetirado = 2;

// An operator that belongs to a declaration not yet generated cannot be modified or removed.
bool bloqueado(ConexionBD& db, const QString& opeCuit);
// Whether the operator was ever included in one of the agent's declarations.
bool incluidoEnDeclaraciones(ConexionBD& db, const QString& cuit, const QString& opeCuit);
// The activities and stalls follow an operator whose CUIT changes (inside the caller's transaction).
void cambioCuit(ConexionBD& db, const QString& cuit, const QString& anterior, const QString& nuevo);

// What the operator boxes hold, as the checks need it.
struct Ingreso {
    QString opeCuit;              // digits
    QString convenioMultilateral; // empty when none was typed
};
// The operator being modified (nothing when adding).
struct Actual {
    QString opeCuit;
    bool modificando = false;
};
// The checks of an operator after its required boxes, in the order the user meets them: not the
// agent itself, no other operator with that CUIT, a CUIT that stays once declared, and the
// Convenio Multilateral number when there is one. A refusal names "txtCUIT" or "txtOpe_Nro_ConvMult".
Rechazo validoOperador(ConexionBD& db, const QString& cuitAgente, const Ingreso& d, const Actual& actual);
// The refusal of a CUIT change of an operator already declared; the screen then shows the CUIT it had.
QString mensajeCuitDeclarado();

enum class Baja { Eliminado, Retirado };
// Removes the operator with its activities and stalls, or, when it was ever declared, retires it
// (state 2) so that its declarations keep pointing at it. Runs in its own transaction.
Baja eliminoOperador(ConexionBD& db, const QString& cuit, const QString& opeCuit);

// The code a new stall of the operator takes: the highest plus one, or 1 for the first.
int proximoCodigoPuesto(ConexionBD& db, const QString& tabla, const QString& condicion, const QVariantList& parametros);

// A list of the agent's operators with their state and figure descriptions, in which saved
// rows go back to the register. Creates it on this connection when missing.
QString vistaConDescripciones(ConexionBD& db);

} // namespace Padron
