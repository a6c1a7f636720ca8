#include "frmDatosOperadoresUbicacionPuesto.h"

#include "db/Sesion.h"
#include "db/UtilesBD.h"

namespace {

QVariantList valores(const Sesion& sesion, const QString& opeCuit) {
    QVariantList v = valoresClaveDDJJ(sesion.declaracion);
    v << soloDigitos(opeCuit);
    return v;
}

} // namespace

frmDatosOperadoresUbicacionPuesto::frmDatosOperadoresUbicacionPuesto(Sesion& sesion, const QString& opeCuit,
                                                                     const QString& encabezado, QWidget* padre)
    : frmPadronOperadoresUbicacionPuesto(sesion, encabezado,
                                         {QStringLiteral("DatosOperadores_UbicacionDelPuesto"),
                                          condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ?"),
                                          valores(sesion, opeCuit), true},
                                         padre) {}

void frmDatosOperadoresUbicacionPuesto::Inicializo(Sesion& sesion, const QString& opeCuit, const QString& encabezado,
                                                   QWidget* padre) {
    frmDatosOperadoresUbicacionPuesto f(sesion, opeCuit, encabezado, padre);
    f.ejecutar();
}
