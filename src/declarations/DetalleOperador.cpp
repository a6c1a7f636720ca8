/*
 * Ties an operator to its declaration for the detail tables: condicion and parametros filter its
 * rows, and asignarClave writes the same key into one.
 */
#include "DetalleOperador.h"

#include "common/Caracteres.h"
#include "db/Recordset.h"

// Only opeCuit is stripped here; dj is taken as given.
DetalleOperador DetalleOperador::de(const ClaveDDJJ& dj, const QString& opeCuit) {
    return DetalleOperador{dj, soloDigitos(opeCuit)};
}

QString DetalleOperador::condicion() const { return condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ?"); }

// Ope_Cuit is the last placeholder of condicion, so its value must come last here.
QVariantList DetalleOperador::parametros() const { return valoresClaveDDJJ(dj) << opeCuit; }

void DetalleOperador::asignarClave(Recordset& rs) const {
    rs.Asignar(QStringLiteral("Cuit"), dj.cuit);
    rs.Asignar(QStringLiteral("Dj_TipoDJ"), numero(dj.tipo));
    rs.Asignar(QStringLiteral("Dj_NroRectif"), dj.rectificativa);
    rs.Asignar(QStringLiteral("Dj_Anio"), dj.anio);
    rs.Asignar(QStringLiteral("Dj_Periodo"), dj.periodo);
    rs.Asignar(QStringLiteral("Ope_Cuit"), opeCuit);
}
