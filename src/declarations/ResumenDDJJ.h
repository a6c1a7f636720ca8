#pragma once

#include "db/Bases.h"

class ConexionBD;

// How much a declaration holds, as the batch listing shows it.
namespace ResumenDDJJ {

struct Cantidades {
    qint64 operadores = 0;
    qint64 vendedores = 0;
    qint64 compradores = 0;
    qint64 mercaderias = 0;
};
Cantidades contar(ConexionBD& db, const ClaveDDJJ& dj);

// The branches of the declaration's tree by the names the batch uses ("operadores",
// "presentacion", "multas"): the tree's key ("consu", "liq", "mul"), or empty for another name.
QString claveRama(const QString& nombre);
// Whether a declaration of that type has the branch (types 1 and 2 the first two, type 3 fines).
bool tieneRama(TipoDDJJ tipo, const QString& clave);

} // namespace ResumenDDJJ
