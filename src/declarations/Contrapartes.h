#pragma once

#include "DetalleOperador.h"
#include "common/Rechazo.h"

#include <QVariant>

class ConexionBD;

// The counterparts of a declared operator: the sellers that sold to it and the buyers it sold to.
// Both lists keep the same rules; only their table, columns and words differ.
namespace Contrapartes {

enum class Lado { Vendedores, Compradores };

struct Definicion {
    QString tabla;           // DatosVendedores
    QString columnaCuit;     // Ven_CUIT
    QString columnaCantidad; // Ven_CantOperaciones
    QString columnaTotal;    // Ven_TotalComprado
    QString quien;           // "Vendedor", as the messages name it
    // The box of the counterpart's CUIT, where a refusal puts the focus.
    QString controlCuit() const { return QStringLiteral("txt") + columnaCuit; }
};
const Definicion& definicion(Lado lado);

QString mensajeMismoAgente(Lado lado);
QString mensajeMismoOperador(Lado lado);
QString mensajeDuplicado();

// The checks of a counterpart as typed, in the order the user meets them: the agent's CUIT, the
// operator's, then another row of the operator with the same CUIT. cuitActual is the stored CUIT
// of the row being modified (empty while adding): that row does not count as a duplicate.
Rechazo validoContraparte(ConexionBD& db, const DetalleOperador& detalle, Lado lado, const QString& cuit,
                          const QString& cuitActual);

// Stores the operator's total sold to final consumers (null for an empty total) in one transaction.
// False with the message when it could not be stored, or when the operator is no longer in the
// declaration (nothing would have been written).
bool guardoTotalConsumidorFinal(ConexionBD& db, const DetalleOperador& detalle, const QVariant& total, QString* error);
QString mensajeOperadorAusente();

} // namespace Contrapartes
