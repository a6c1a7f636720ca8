#pragma once

#include "common/Rechazo.h"

// Rules of an operator's stall location.
namespace Puestos {

// A stall is found by its nave, its puesto or both: one of them must be given.
Rechazo validoPuesto(const QString& nave, const QString& puesto);

} // namespace Puestos
