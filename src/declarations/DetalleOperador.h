#pragma once

#include "db/Bases.h"

#include <QVariantList>

class Recordset;

// The rows one declared operator owns in the detail tables (sellers, buyers, goods and its own row
// of DatosOperadores): the declaration's key and the operator's CUIT, as a bound condition.
struct DetalleOperador {
    ClaveDDJJ dj;
    QString opeCuit; // digits

    // Both CUITs are reduced to their digits, whatever way they were written.
    static DetalleOperador de(const ClaveDDJJ& dj, const QString& opeCuit);
    QString condicion() const;
    QVariantList parametros() const;
    // The key columns of a row being added or edited: the declaration's and the operator's.
    void asignarClave(Recordset& rs) const;
};
