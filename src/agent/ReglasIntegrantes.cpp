/*
 * Checks a member before it is stored and keeps the member's address in step with it, with plain
 * functions that hold no state and work on the connection they are given. validoIntegrante goes
 * from the empty boxes to the database queries and stops at the first refusal, so a query runs
 * only on data that is already filled in. The view function gives the list its readable columns,
 * and the two address functions act only on addresses of kind 3. They open no transaction, so the
 * caller's one must cover them together with the change to the member.
 */
#include "ReglasIntegrantes.h"

#include "db/ConexionBD.h"

namespace ReglasIntegrantes {

// cantidad is the quota of the position, not the number of members holding it: a quota of 3 gives
// "Los 3 cargos de ...", while 1 and also 0 give the singular text.
QString mensajeCupo(int cantidad, const QString& descripcion) {
    if (cantidad > 1)
        return QStringLiteral("Los %1 cargos de %2 ya fueron utilizados.").arg(cantidad).arg(descripcion.trimmed());
    return QStringLiteral("El cargo de %1 ya fué utilizado.").arg(descripcion.trimmed());
}

// When a row is modified, each query adds a condition that leaves out the value the row held
// before, so a member does not collide with itself. Without it, saving an unchanged D.N.I. would
// be refused as a duplicate.
Rechazo validoIntegrante(ConexionBD& db, const QString& cuitAgente, const Ingreso& d, const Actual& actual) {
    const QString nombre = QStringLiteral("txtInt_Nombre"), dni = QStringLiteral("txtInt_DNI"),
                  cuit = QStringLiteral("txtInt_CUIT"), cargo = QStringLiteral("cboTipoDeCargo");
    if (d.nombre.trimmed().isEmpty())
        return Rechazo::en(nombre, QStringLiteral("Debe ingresar el nombre."));
    if (d.dni.trimmed().isEmpty())
        return Rechazo::en(dni, QStringLiteral("Debe ingresar el numero de D.N.I."));
    if (d.cuit.isEmpty())
        return Rechazo::en(cuit, QStringLiteral("Debe ingresar el numero de C.U.I.T."));
    if (d.cuit == cuitAgente)
        return Rechazo::en(cuit, QStringLiteral("El C.U.I.T. del Integrante no puede ser el mismo que el del Agente."));
    if (d.sexo.isEmpty())
        return Rechazo::en(QStringLiteral("cboSexo"), QStringLiteral("Debe seleccionar el sexo."));
    if (d.estadoCivil == 0)
        return Rechazo::en(QStringLiteral("cboTipoDeEstadoCivil"), QStringLiteral("Debe seleccionar un estado civil."));
    if (d.cargo == 0)
        return Rechazo::en(cargo, QStringLiteral("Debe seleccionar un cargo."));
    const QString tabla = QStringLiteral("Integrantes");
    QString cond = QStringLiteral("Cuit = ? AND Int_DNI = ?");
    QVariantList p{cuitAgente, d.dni.trimmed()};
    if (actual.modificando) {
        cond += QStringLiteral(" AND Int_DNI <> ?");
        p << actual.dni.trimmed();
    }
    if (db.ExisteRegistro(tabla, cond, p))
        return Rechazo::en(dni, QStringLiteral("Ya existe el numero de D.N.I."));
    cond = QStringLiteral("Cuit = ? AND Int_Cuit = ?");
    p = {cuitAgente, d.cuit};
    if (actual.modificando) {
        cond += QStringLiteral(" AND Int_Cuit <> ?");
        p << actual.cuit;
    }
    if (db.ExisteRegistro(tabla, cond, p))
        return Rechazo::en(cuit, QStringLiteral("Ya existe el numero de C.U.I.T."));
    cond = QStringLiteral("Cuit = ? AND Car_Codigo = ?");
    p = {cuitAgente, d.cargo};
    if (actual.modificando) {
        // Keeping one's own position never counts against its quota.
        cond += QStringLiteral(" AND Car_Codigo <> ?");
        p << actual.cargo;
    }
    const qint64 ocupados = db.ContarRegistros(tabla, cond, p);
    // A position missing from TipoDeCargo counts as a quota of 0 and is refused. With a quota of
    // 2, one holder passes (2 <= 1 is false) and two holders refuse.
    const int cupo = db.BuscarValor(QStringLiteral("TipoDeCargo"), QStringLiteral("Car_Cantidad"),
                                    QStringLiteral("Car_Codigo = ?"), 0, {d.cargo})
                         .toInt();
    if (cupo <= ocupados) {
        const QString descripcion = db.BuscarValor(QStringLiteral("TipoDeCargo"), QStringLiteral("Car_Descripcion"),
                                                   QStringLiteral("Car_Codigo = ?"), QString(), {d.cargo})
                                        .toString();
        return Rechazo::en(cargo, mensajeCupo(cupo, descripcion));
    }
    return Rechazo::aceptado();
}

// The left joins keep a member whose position or civil status has no description; an inner join
// would drop it from the list. A temporary view belongs to its connection, hence the name is
// returned for use on that same db.
QString vistaConDescripciones(ConexionBD& db) {
    const QString vista = QStringLiteral("vista_Integrantes");
    db.EjecutarSQL(QStringLiteral(
        "CREATE TEMP VIEW IF NOT EXISTS vista_Integrantes AS SELECT i.*, c.Car_Descripcion AS Car_Descripcion, "
        "CASE WHEN i.Int_Sexo = 'M' THEN 'Masculino' ELSE 'Femenino' END AS Sexo_Descripcion, "
        "e.Eci_Descripcion AS Eci_Descripcion FROM Integrantes i "
        "LEFT JOIN TipoDeCargo c ON c.Car_Codigo = i.Car_Codigo "
        "LEFT JOIN TipoDeEstadoCivil e ON e.Eci_Codigo = i.Eci_Codigo"));
    return vista;
}

// Moves only the kind 3 address, so the agent's fiscal and market addresses stay put even if they
// matched the CUIT. An unchanged CUIT writes nothing.
void muevoDomicilio(ConexionBD& db, const QString& cuitAgente, const QString& anterior, const QString& nuevo) {
    if (anterior == nuevo)
        return;
    db.EjecutarSQL(
        QStringLiteral("UPDATE Domicilio SET Int_Cuit = ? WHERE Cuit = ? AND Int_Cuit = ? AND n_TipoDom = 3"),
        {nuevo, cuitAgente, anterior});
}

void eliminoDomicilio(ConexionBD& db, const QString& cuitAgente, const QString& cuit) {
    db.EjecutarSQL(QStringLiteral("DELETE FROM Domicilio WHERE Cuit = ? AND Int_Cuit = ? AND n_TipoDom = 3"),
                   {cuitAgente, cuit});
}

} // namespace ReglasIntegrantes
