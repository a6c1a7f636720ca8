/*
 * Describes whose activity rows are meant and decides whether one more or one changed activity
 * fits among them. A Duenio carries a table, a condition and its bound values, so the same
 * counting and checking code serves each kind of owner. The database overload of validoActividad
 * gathers the facts with existentes and hands them to the plain overload, which needs no
 * connection.
 */
#include "Actividades.h"

#include "db/ConexionBD.h"

namespace Actividades {

Duenio duenioAgente(const QString& cuit) {
    return {QStringLiteral("DatosFormales_Naiib_Sec"), QStringLiteral("Cuit = ?"), {cuit}};
}

Duenio duenioOperador(const QString& cuit, const QString& opeCuit) {
    return {QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("Cuit = ? AND Ope_Cuit = ?"), {cuit, opeCuit}};
}

// The declaration condition is spliced in as text and only the operator's CUIT is bound, so a
// placeholder inside that condition would shift the values.
Duenio duenioDeclarado(const QString& condicionDeclaracion, const QString& opeCuit) {
    return {QStringLiteral("DatosOperadores_Naiib_Sec"),
            condicionDeclaracion + QStringLiteral(" AND Ope_Cuit = ?"),
            {opeCuit}};
}

bool soloLectura(const Duenio& d) {
    return d.tabla.compare(QStringLiteral("DatosOperadores_Naiib_Sec"), Qt::CaseInsensitive) == 0;
}

// "1234" becomes "001234". Text that is not a whole number comes back merely trimmed, so a null
// code gives an empty string.
QString codigoNaiib(const QVariant& codigo) {
    bool ok = false;
    const qlonglong n = codigo.toString().trimmed().toLongLong(&ok);
    return ok ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : codigo.toString().trimmed();
}

int secundarias(ConexionBD& db, const Duenio& d) {
    return int(db.ContarRegistros(d.tabla, d.condicion + QStringLiteral(" AND Act_Codigo = %1").arg(kSecundaria),
                                  d.parametros));
}

Existentes existentes(ConexionBD& db, const Duenio& d, const QString& codNaiib, const QString& codigoActual) {
    QString otras = d.condicion;
    QVariantList p = d.parametros;
    // Leaving out the row being modified lets it be saved unchanged without clashing with itself.
    if (!codigoActual.isEmpty()) {
        otras += QStringLiteral(" AND codNaiib <> ?");
        p << codigoActual;
    }
    // Only the first query has the extra placeholder, so the code goes into a copy, last, to match
    // the order of the question marks.
    QVariantList conCodigo = p;
    conCodigo << codNaiib;
    Existentes e;
    e.mismoCodigo = db.ExisteRegistro(d.tabla, otras + QStringLiteral(" AND codNaiib = ?"), conCodigo);
    e.principal = db.ExisteRegistro(d.tabla, otras + QStringLiteral(" AND Act_Codigo = %1").arg(kPrincipal), p);
    e.secundarias =
        int(db.ContarRegistros(d.tabla, otras + QStringLiteral(" AND Act_Codigo = %1").arg(kSecundaria), p));
    return e;
}

// When one of ten secondary activities is modified, existentes counts the other nine and it
// passes; an eleventh finds ten and is refused.
Rechazo validoActividad(const Existentes& e, int actCodigo) {
    if (e.mismoCodigo)
        return Rechazo::en(QStringLiteral("cboNaiibSec_Codigo"), QStringLiteral("Ya existe esa actividad"));
    if (actCodigo == kPrincipal && e.principal)
        return Rechazo::en(QStringLiteral("cboTipoActividad"), QStringLiteral("Ya existe la actividad principal"));
    if (actCodigo == kSecundaria && e.secundarias >= kMaximoSecundarias)
        return Rechazo::en(QStringLiteral("cboTipoActividad"),
                           QStringLiteral("Ya existen diez actividades secundarias"));
    return Rechazo::aceptado();
}

Rechazo validoActividad(ConexionBD& db, const Duenio& d, const QString& codNaiib, int actCodigo,
                        const QString& codigoActual) {
    return validoActividad(existentes(db, d, codNaiib, codigoActual), actCodigo);
}

// The left joins keep an activity whose code or type has no description.
QString vistaConDescripciones(ConexionBD& db, const QString& tabla) {
    const QString vista = QStringLiteral("vista_") + tabla;
    db.EjecutarSQL(QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT a.*, n.Descrip AS Descrip, "
                                  "t.Act_Descripcion AS Act_Descripcion FROM %2 a "
                                  "LEFT JOIN Naiib n ON n.codNaiib = a.codNaiib "
                                  "LEFT JOIN TipoActividad t ON t.Act_Codigo = a.Act_Codigo")
                       .arg(literalSql(vista), literalSql(tabla)));
    return vista;
}

} // namespace Actividades
