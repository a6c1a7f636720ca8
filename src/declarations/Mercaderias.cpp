/*
 * Looks in DatosMercaderias for another row of the same operator holding the proposed code or
 * description, and turns the first clash into a refusal tied to a screen field. Nothing is stored
 * here, so the caller writes the row once it is accepted.
 */
#include "Mercaderias.h"

#include "db/ConexionBD.h"

namespace Mercaderias {

namespace {

// Another of the operator's goods holding the value in the column; while modifying, the row's own
// stored value does not count.
bool repetido(ConexionBD& db, const DetalleOperador& detalle, const char* columna, const QString& valor,
              const QString* propio) {
    // A column name cannot be bound as a parameter, so it goes into the SQL text; the value itself
    // is bound.
    const QString c = QLatin1String(columna);
    QString condicion = detalle.condicion() + QStringLiteral(" AND %1 = ?").arg(c);
    QVariantList parametros = detalle.parametros() << valor;
    if (propio) {
        // Saving a row with its code unchanged asks for Mer_Codigo = '5' AND Mer_Codigo <> '5',
        // which matches nothing.
        condicion += QStringLiteral(" AND %1 <> ?").arg(c);
        parametros << *propio;
    }
    return db.ExisteRegistro(QStringLiteral("DatosMercaderias"), condicion, parametros);
}

} // namespace

QString mensajeCodigoRepetido() { return QStringLiteral("Ya existe ese código de mercadería."); }

QString mensajeDescripcionRepetida() { return QStringLiteral("Ya existe esa mercadería."); }

Rechazo validoMercaderia(ConexionBD& db, const DetalleOperador& detalle, const QString& codigo,
                         const QString& descripcion, const Actual& actual) {
    if (repetido(db, detalle, "Mer_Codigo", codigo, actual.modificando ? &actual.codigo : nullptr))
        return Rechazo::en(QStringLiteral("txtMer_Codigo"), mensajeCodigoRepetido());
    if (repetido(db, detalle, "Mer_Descripcion", descripcion, actual.modificando ? &actual.descripcion : nullptr))
        return Rechazo::en(QStringLiteral("txtMer_Descripcion"), mensajeDescripcionRepetida());
    return Rechazo::aceptado();
}

} // namespace Mercaderias
