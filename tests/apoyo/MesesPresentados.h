#pragma once

#include "db/Bases.h"

#include <QDateTime>

class ConexionBD;

// Months filed as the calendar and the period's checklist read them: a declaration's row and the
// mark its generation leaves, without generating any archive.
namespace MesesPresentados {

// The declaration's row, not generated.
void crear(ConexionBD& db, const ClaveDDJJ& dj);
// The mark a generation leaves, at that moment.
void generar(ConexionBD& db, const ClaveDDJJ& dj, const QDateTime& cuando);
// The demo agent's originals of February to December 2023, each generated on the 10th of the month
// after at noon: January 2024 is the period due.
void hastaDiciembre2023(ConexionBD& db);

} // namespace MesesPresentados
