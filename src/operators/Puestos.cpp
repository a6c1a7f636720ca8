/*
 * Refuses a stall whose nave and puesto are both blank once trimmed, and accepts it otherwise.
 */
#include "Puestos.h"

namespace Puestos {

Rechazo validoPuesto(const QString& nave, const QString& puesto) {
    if (nave.trimmed().isEmpty() && puesto.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtPue_Nave"), QStringLiteral("Debe definir la nave o el puesto."));
    return Rechazo::aceptado();
}

} // namespace Puestos
