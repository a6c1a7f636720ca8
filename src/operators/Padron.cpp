/*
 * Rules and SQL for an agent's register of operators: whether one may be changed, how a C.U.I.T.
 * change reaches the dependent tables, and how one is removed. The deciding question is whether
 * the operator appears in a declaration, which incluidoEnDeclaraciones answers for both validation
 * and removal. Operators are identified by the agent's C.U.I.T. together with their own, so the
 * statements that write filter on both.
 */
#include "Padron.h"

#include "common/ChequeosDocumento.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"

namespace Padron {

// True while the operator appears in a declaration not yet generated. The subquery matches all
// five columns that identify a declaration, so a rectification is not confused with the one it
// corrects. No agent is passed in: declarations of any agent count.
bool bloqueado(ConexionBD& db, const QString& opeCuit) {
    return db.ExisteRegistro(QStringLiteral("ddjj"),
                             QStringLiteral("Dj_Generada = 'No' AND EXISTS (SELECT 1 FROM DatosOperadores o WHERE "
                                            "o.Cuit = ddjj.cuit AND o.Dj_TipoDJ = ddjj.Dj_TipoDJ AND "
                                            "o.Dj_NroRectif = ddjj.Dj_NroRectif AND o.Dj_Anio = ddjj.Dj_Anio AND "
                                            "o.Dj_Periodo = ddjj.Dj_Periodo AND o.Ope_Cuit = ?)"),
                             {opeCuit});
}

bool incluidoEnDeclaraciones(ConexionBD& db, const QString& cuit, const QString& opeCuit) {
    return db.ExisteRegistro(QStringLiteral("DatosOperadores"), QStringLiteral("Cuit = ? AND Ope_Cuit = ?"),
                             {cuit, opeCuit});
}

// Moves the two dependent tables to the new C.U.I.T.; the row in PadronOperadores is not touched
// here and is left to the caller.
void cambioCuit(ConexionBD& db, const QString& cuit, const QString& anterior, const QString& nuevo) {
    if (anterior == nuevo)
        return;
    for (const char* tabla : {"PadronOperadores_Naiib", "PadronOperadores_UbicacionDelPuesto"})
        db.EjecutarSQL(
            QStringLiteral("UPDATE %1 SET Ope_Cuit = ? WHERE Cuit = ? AND Ope_Cuit = ?").arg(QString::fromUtf8(tabla)),
            {nuevo, cuit, anterior});
}

QString mensajeCuitDeclarado() {
    return QStringLiteral("No puede modificar el C.U.I.T. del Operador porque fué incluido en declaraciones juradas.");
}

// Checks in order and answers with the first refusal, naming the control it concerns: same
// C.U.I.T. as the agent, duplicate, change of a declared C.U.I.T., then the Convenio Multilateral
// number.
Rechazo validoOperador(ConexionBD& db, const QString& cuitAgente, const Ingreso& d, const Actual& actual) {
    const QString cuit = QStringLiteral("txtCUIT");
    if (d.opeCuit == cuitAgente)
        return Rechazo::en(cuit, QStringLiteral("El C.U.I.T. del Operador no puede ser el mismo que el del Agente."));
    QString cond = QStringLiteral("Cuit = ? AND Ope_Cuit = ?");
    QVariantList p{cuitAgente, d.opeCuit};
    if (actual.modificando) {
        // Leaves out the row being edited; without this, saving an operator with its C.U.I.T.
        // unchanged would find itself and be refused as a duplicate.
        cond += QStringLiteral(" AND Ope_Cuit <> ?");
        p << actual.opeCuit;
    }
    if (db.ExisteRegistro(QStringLiteral("PadronOperadores"), cond, p))
        return Rechazo::en(cuit, QStringLiteral("Ya existe un Operador con esa C.U.I.T."));
    // Looks up the old C.U.I.T., because the declarations hold that one. Other data of a declared
    // operator can still change.
    if (actual.modificando && d.opeCuit != actual.opeCuit && incluidoEnDeclaraciones(db, cuitAgente, actual.opeCuit))
        return Rechazo::en(cuit, mensajeCuitDeclarado());
    const QString conv = d.convenioMultilateral.trimmed();
    QString mensaje;
    // The number is optional: blanks alone count as empty and are accepted.
    if (conv.isEmpty() || validoConvenioMultilateral(conv, &mensaje))
        return Rechazo::aceptado();
    // A "0" is refused by the check without a text of its own.
    return Rechazo::en(QStringLiteral("txtOpe_Nro_ConvMult"),
                       mensaje.isEmpty() ? QStringLiteral("El número de Convenio Multilateral ingresado es incorrecto.")
                                         : mensaje);
}

// An operator found in declarations is only marked as retired, so its row stays; otherwise it is
// deleted with its dependent rows. The answer tells the caller which of the two happened.
Baja eliminoOperador(ConexionBD& db, const QString& cuit, const QString& opeCuit) {
    Transaccion t(db);
    Baja r = Baja::Retirado;
    if (incluidoEnDeclaraciones(db, cuit, opeCuit)) {
        db.EjecutarSQL(QStringLiteral("UPDATE PadronOperadores SET Est_Codigo = ? WHERE Cuit = ? AND Ope_Cuit = ?"),
                       {kRetirado, cuit, opeCuit});
    } else {
        // Dependent tables come first and the operator's own row last, so no dependent row is left
        // without its operator between statements.
        for (const char* tabla : {"PadronOperadores_Naiib", "PadronOperadores_UbicacionDelPuesto", "PadronOperadores"})
            db.EjecutarSQL(
                QStringLiteral("DELETE FROM %1 WHERE Cuit = ? AND Ope_Cuit = ?").arg(QString::fromUtf8(tabla)),
                {cuit, opeCuit});
        r = Baja::Eliminado;
    }
    // Reached only when every statement has run; an exception leaves before the confirmation.
    t.confirmar();
    return r;
}

// The condition goes into the SQL as written, so its values belong in parametros, one for each
// question mark.
int proximoCodigoPuesto(ConexionBD& db, const QString& tabla, const QString& condicion,
                        const QVariantList& parametros) {
    auto rs = db.AbrirRecordset(
        QStringLiteral("SELECT max(Pue_Codigo) AS ultimo FROM %1 WHERE %2").arg(literalSql(tabla), condicion),
        parametros, ConexionBD::TipoRecordset::Instantanea);
    const QVariant v = rs->RecordCount() > 0 ? rs->Valor(QStringLiteral("ultimo")) : QVariant();
    // max() over no rows is null, which gives 1 as the first code. With codes 1, 2 and 5 the
    // answer is 6: gaps are not filled.
    return v.isNull() ? 1 : v.toInt() + 1;
}

QString vistaConDescripciones(ConexionBD& db) {
    // The view is temporary and belongs to this connection, so call this on each connection before
    // querying it; repeated calls do no harm. The left joins keep operators whose state or figure
    // code has no match, with a null description.
    db.EjecutarSQL(QStringLiteral(
        "CREATE TEMP VIEW IF NOT EXISTS vista_PadronOperadores AS SELECT p.*, e.Est_Descripcion AS Est_Descripcion, "
        "f.Fic_Descripcion AS Fic_Descripcion FROM PadronOperadores p "
        "LEFT JOIN TipoDeEstado e ON e.Est_Codigo = p.Est_Codigo "
        "LEFT JOIN TipoFiguraComercial f ON f.Fic_Codigo = p.Fic_Codigo"));
    return QStringLiteral("vista_PadronOperadores");
}

} // namespace Padron
