/*
 * Checks a seller's or buyer's CUIT before it is stored and saves an operator's total for final
 * consumers. definicion supplies the table, columns and wording of each side, so the checks and
 * messages are written once for both. Refusals come back as a Rechazo tied to the CUIT box, and
 * database errors in the saving are turned into a message.
 */
#include "Contrapartes.h"

#include "common/Caracteres.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Transaccion.h"

namespace Contrapartes {

// The definitions are built once and live until the program ends, so callers may keep the
// reference.
const Definicion& definicion(Lado lado) {
    static const Definicion vendedores{QStringLiteral("DatosVendedores"), QStringLiteral("Ven_CUIT"),
                                       QStringLiteral("Ven_CantOperaciones"), QStringLiteral("Ven_TotalComprado"),
                                       QStringLiteral("Vendedor")};
    static const Definicion compradores{QStringLiteral("DatosCompradores"), QStringLiteral("Com_CUIT"),
                                        QStringLiteral("Com_CantOperaciones"), QStringLiteral("Com_TotalVendido"),
                                        QStringLiteral("Comprador")};
    return lado == Lado::Vendedores ? vendedores : compradores;
}

QString mensajeMismoAgente(Lado lado) {
    return QStringLiteral("El C.U.I.T. del %1 no puede ser el mismo que el del Agente.").arg(definicion(lado).quien);
}

QString mensajeMismoOperador(Lado lado) {
    return QStringLiteral("El C.U.I.T. del %1 no puede ser el mismo que el del Operador.").arg(definicion(lado).quien);
}

QString mensajeDuplicado() { return QStringLiteral("Ya existe el numero de C.U.I.T."); }

Rechazo validoContraparte(ConexionBD& db, const DetalleOperador& detalle, Lado lado, const QString& cuit,
                          const QString& cuitActual) {
    const Definicion& d = definicion(lado);
    const QString digitos = soloDigitos(cuit);
    // Only the typed CUIT is reduced here, so "20-12345678-9" matches a stored "20123456789"; both
    // CUITs in detalle must already be digits.
    if (digitos == detalle.dj.cuit)
        return Rechazo::en(d.controlCuit(), mensajeMismoAgente(lado));
    if (digitos == detalle.opeCuit)
        return Rechazo::en(d.controlCuit(), mensajeMismoOperador(lado));
    QString condicion = detalle.condicion() + QStringLiteral(" AND %1 = ?").arg(d.columnaCuit);
    QVariantList parametros = detalle.parametros() << digitos;
    const QString actual = soloDigitos(cuitActual);
    if (!actual.isEmpty()) {
        // Values are appended in the order of the question marks; this one leaves out the row
        // being modified.
        condicion += QStringLiteral(" AND %1 <> ?").arg(d.columnaCuit);
        parametros << actual;
    }
    if (db.ExisteRegistro(d.tabla, condicion, parametros))
        return Rechazo::en(d.controlCuit(), mensajeDuplicado());
    return Rechazo::aceptado();
}

QString mensajeOperadorAusente() {
    return QStringLiteral("El operador ya no forma parte de la declaración jurada: el total no se guardó.");
}

bool guardoTotalConsumidorFinal(ConexionBD& db, const DetalleOperador& detalle, const QVariant& total, QString* error) {
    try {
        Transaccion t(db);
        const QVariant valor = total.isNull() || !total.isValid() ? QVariant() : QVariant(total.toDouble());
        const int filas = db.EjecutarSQL(QStringLiteral("UPDATE DatosOperadores SET Com_TotalVendidoCF = ? WHERE ") +
                                             detalle.condicion(),
                                         QVariantList{valor} + detalle.parametros());
        // Returning without confirmar makes the destructor of t undo the update, also if more than
        // one row was touched.
        if (filas != 1) {
            if (error)
                *error = mensajeOperadorAusente();
            return false;
        }
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
}

} // namespace Contrapartes
