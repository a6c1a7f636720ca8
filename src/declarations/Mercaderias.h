#pragma once

#include "DetalleOperador.h"
#include "common/Rechazo.h"

class ConexionBD;

// The goods a declared operator dealt in: no code and no description twice for the operator.
namespace Mercaderias {

// The goods screen keeps at most five per operator (an import may bring more).
inline constexpr int kMaximoPantalla = 5;
inline bool admiteOtra(int cantidad) { return cantidad < kMaximoPantalla; }

QString mensajeCodigoRepetido();
QString mensajeDescripcionRepetida();

// The row being modified, as stored; empty while adding (then no row is left out).
struct Actual {
    QString codigo;
    QString descripcion;
    bool modificando = false;
};

// The code first, then the description; each compared with the operator's other goods. A refusal
// names "txtMer_Codigo" or "txtMer_Descripcion".
Rechazo validoMercaderia(ConexionBD& db, const DetalleOperador& detalle, const QString& codigo,
                         const QString& descripcion, const Actual& actual);

} // namespace Mercaderias
