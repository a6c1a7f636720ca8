/*
 * Opens a modal view of one operator's stalls within a declaration. The inherited screen does the
 * work from what the constructor hands it: a table name, a condition with placeholders and the
 * values for them.
 */
#include "frmDatosOperadoresUbicacionPuesto.h"

#include "db/Sesion.h"
#include "db/UtilesBD.h"

namespace {

// The values follow the order of the placeholders in the condition: first those of the declaration
// key, then the one for Ope_Cuit, which the constructor appends last.
QVariantList valores(const ClaveDDJJ& dj, const QString& opeCuit) {
    QVariantList v = valoresClaveDDJJ(dj);
    v << soloDigitos(opeCuit);
    return v;
}

} // namespace

frmDatosOperadoresUbicacionPuesto::frmDatosOperadoresUbicacionPuesto(Sesion& sesion, const ClaveDDJJ& dj,
                                                                     const QString& opeCuit, const QString& encabezado,
                                                                     QWidget* padre)
    : frmPadronOperadoresUbicacionPuesto(sesion, encabezado,
                                         {QStringLiteral("DatosOperadores_UbicacionDelPuesto"),
                                          condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ?"),
                                          valores(dj, opeCuit), true},
                                         padre) {}

void frmDatosOperadoresUbicacionPuesto::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                                   const QString& encabezado, QWidget* padre) {
    frmDatosOperadoresUbicacionPuesto f(sesion, dj, opeCuit, encabezado, padre);
    f.ejecutar();
}
