/*
 * Creates, lists, copies, partly clears and refills declarations: a row in ddjj plus detail rows
 * in other tables, tied together by one five-column key. Functions that write do so inside a
 * Transaccion confirmed as the last step, and report failure through the return value and the
 * optional error text instead of letting ErrorBD out. The read-only queries do let ErrorBD
 * through. Creating from the previous period chains three of the others: it makes the row, finds
 * the earlier declaration and rebuilds the operators from the register.
 */
#include "OperacionesDDJJ.h"

#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <QHash>
#include <QSet>
#include <cstdlib>

namespace OperacionesDDJJ {

namespace {

// Its placeholders are filled by clave(), so values for any condition added after it must be
// appended after those five.
QString condicion(const QString& prefijo = {}) { return condicionClaveDDJJ(prefijo); }

// The values come as cuit, type, rectification number, year, period. The column lists of the
// INSERT statements below follow the same order, so a change in one must be made in the others.
QVariantList clave(const ClaveDDJJ& dj) { return valoresClaveDDJJ(dj); }

// The same row of another declaration table: the five key columns and the operator.
QString mismaFila(const QString& a, const QString& b) {
    QStringList partes;
    // With a = "o" and b = "DatosVendedores" the first part reads o.Cuit = DatosVendedores.Cuit.
    // Ope_Cuit makes the match one operator of the declaration and not the declaration as a whole.
    for (const char* c : {"Cuit", "Dj_TipoDJ", "Dj_NroRectif", "Dj_Anio", "Dj_Periodo", "Ope_Cuit"})
        partes << QStringLiteral("%1.%3 = %2.%3").arg(a, b, QLatin1String(c));
    return partes.join(QStringLiteral(" AND "));
}

// Both callers run this inside their own transaction, so the generated mark and its dates are
// reset together with the deletion or copy that made them stale.
void marcarNoGenerada(ConexionBD& db, const ClaveDDJJ& dj) {
    db.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'No', Dj_FechaGenerada = NULL, Dj_Hora = NULL, "
                                  "Dj_FechaVencimiento = NULL WHERE ") +
                       condicion(),
                   clave(dj));
    CambiosDDJJ::olvidar(db, dj);
}

// The order matters: copiarDeclaracion collects a table's key columns in this sequence and pairs
// them by position with the bound values. Case is ignored there, since tables spell these columns
// differently.
const QStringList kClaveCopia{QStringLiteral("cuit"), QStringLiteral("Dj_TipoDj"), QStringLiteral("Dj_NroRectif"),
                              QStringLiteral("Dj_Anio"), QStringLiteral("Dj_Periodo")};

// Names are in capitals with a semicolon on both sides, because the lookup searches for ";NAME;".
// That keeps PADRONOPERADORES from matching inside PADRONOPERADORES_NAIIB; a new entry needs both
// semicolons, also where two literals join.
const char* const kExcluidasCopia =
    ";TMP_DATOSCOMPRADORES;TMP_DATOSMERCADERIAS;TMP_PADRONOPERADORES;TMP_PADRONOPERADORES_NAIIB;"
    "TMP_PADRONOPERADORES_UBICACIONDELPUESTO;TMP_DATOSVENDEDORES;DATOSFORMALES;DATOSFORMALES_NAIIB_SEC;"
    "DOMICILIO;DDJJ_CAMBIOS;"
    "INTEGRANTES;PADRONOPERADORES;PADRONOPERADORES_NAIIB;PADRONOPERADORES_UBICACIONDELPUESTO;";

} // namespace

QString mensajeYaExiste() { return QStringLiteral("La declaración jurada ya existe."); }

QString verificoNuevaDeclaracion(const QString& anio, int periodo, int tipo, const QString& numero) {
    return validoNuevaDeclaracion(anio, periodo, tipo, numero).mensaje;
}

// The checks run in the order year, period, type, number, and the first failure is the one
// returned, with the name of the field it concerns.
Rechazo validoNuevaDeclaracion(const QString& anio, int periodo, int tipo, const QString& numero) {
    if (anio.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtAño"),
                           QStringLiteral("Debe Ingresar el año de la Declaración Jurada que desea presentar."));
    if (periodo < 1 || periodo > 12)
        return Rechazo::en(QStringLiteral("cboperiodo"),
                           QStringLiteral("Debe Seleccionar el Período de la Declaración Jurada que desea presentar."));
    if (tipo <= 0)
        return Rechazo::en(QStringLiteral("cboSecuencia"),
                           QStringLiteral("Debe Seleccionar el tipo de Declaración Jurada."));
    // A blank number gets its own message here; otherwise it would fail the conversion below and
    // be reported as out of range.
    if (tipo == 2 && numero.trimmed().isEmpty())
        return Rechazo::en(QStringLiteral("txtNroRec"), QStringLiteral("Debe Ingresar el Número de Rectificativa."));
    // The filed record keeps the number in two positions.
    bool ok = false;
    // The conversion runs for every type but its result counts only for type 2, so an original may
    // come with a blank or non-numeric number. For a rectification "07" passes as 7, while "0" and
    // "abc" are refused.
    const int n = numero.trimmed().toInt(&ok);
    if (tipo == 2 && (!ok || n < 1 || n > kMaximaRectificativa))
        return Rechazo::en(
            QStringLiteral("txtNroRec"),
            QStringLiteral("El Número de Rectificativa debe estar entre 1 y %1.").arg(kMaximaRectificativa));
    return {};
}

namespace {
// Whether the declaration d changed after its generation.
const char* const kModificada =
    "EXISTS (SELECT 1 FROM ddjj_Cambios c WHERE c.cuit = d.cuit AND c.Dj_TipoDJ = d.Dj_TipoDJ "
    "AND c.Dj_NroRectif = d.Dj_NroRectif AND c.Dj_Anio = d.Dj_Anio AND "
    "c.Dj_Periodo = d.Dj_Periodo)";
} // namespace

// The first placeholder is the text shown in Generada when the declaration changed after its
// generation, the second is the agent's cuit; parametrosLista gives them in that order. The stored
// Dj_Generada still comes along in d.*.
QString consultaLista() {
    return QStringLiteral("SELECT d.*, t.descrip, CASE WHEN %1 THEN ? ELSE d.Dj_Generada END AS Generada "
                          "FROM ddjj d INNER JOIN TipoDDJJ t ON d.Dj_TipoDJ = t.IdTipoDJ WHERE d.cuit = ?")
        .arg(QLatin1String(kModificada));
}

QVariantList parametrosLista(const QString& cuit) { return {CambiosDDJJ::textoGenerada({}, true), cuit}; }

// The absolute value picks the column and the sign the direction, which applies to the leading
// column only; the rest stay ascending. So -2 gives "Dj_Periodo DESC, Dj_Anio, Dj_TipoDj,
// Dj_Generada".
QString ordenLista(int columnaOrden) {
    const QString sentido = columnaOrden < 0 ? QStringLiteral("DESC") : QStringLiteral("ASC");
    switch (std::abs(columnaOrden)) {
    case 2:
        return QStringLiteral("Dj_Periodo %1, Dj_Anio, Dj_TipoDj, Dj_Generada").arg(sentido);
    case 4:
        return QStringLiteral("Dj_TipoDj %1, Dj_Anio, Dj_Periodo, Dj_Generada").arg(sentido);
    case 5:
        return QStringLiteral("Dj_Generada %1, Dj_Anio, Dj_Periodo, Dj_TipoDj").arg(sentido);
    // Any other number, 0 and 3 included, sorts by year.
    default:
        return QStringLiteral("Dj_Anio %1, Dj_Periodo, Dj_TipoDj, Dj_Generada").arg(sentido);
    }
}

bool nuevaDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, QString* error) {
    try {
        // The lists join TipoDDJJ with an INNER JOIN, so a declaration of an unknown type would be
        // stored but never shown.
        if (!db.ExisteRegistro(QStringLiteral("TipoDDJJ"), QStringLiteral("IdTipoDJ = ?"), {numero(dj.tipo)})) {
            if (error)
                *error = QStringLiteral("Debe Seleccionar el tipo de Declaración Jurada.");
            return false;
        }
        Transaccion t(db);
        db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                      "Dj_Generada) VALUES (?, ?, ?, ?, ?, 'No')"),
                       clave(dj));
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        // There is no earlier look for an existing declaration: the table's key decides, and its
        // duplicate error becomes the friendlier message. Other errors keep the database's
        // description.
        if (error)
            *error = e.numero() == CodigoError::ClaveDuplicada ? mensajeYaExiste() : e.descripcion();
        return false;
    }
}

// Fines are left out of the search. The result is empty when the month before has neither an
// original nor a rectification, even if older months do.
std::optional<ClaveDDJJ> declaracionAnterior(ConexionBD& db, const ClaveDDJJ& dj) {
    // January goes back to December of the year before: 1/2026 looks for 12/2025, while 3/2026
    // looks for 2/2026.
    const int anio = dj.periodo == 1 ? dj.anio - 1 : dj.anio;
    const int periodo = dj.periodo == 1 ? 12 : dj.periodo - 1;
    // A rectification replaces what came before it: the highest number is what was last filed.
    Sentencia s(db,
                QStringLiteral("SELECT Dj_TipoDJ, Dj_NroRectif FROM ddjj WHERE cuit = ? AND Dj_Anio = ? AND "
                               "Dj_Periodo = ? AND Dj_TipoDJ IN (?, ?) ORDER BY Dj_NroRectif DESC, Dj_TipoDJ DESC "
                               "LIMIT 1"),
                {dj.cuit, anio, periodo, numero(TipoDDJJ::Original), numero(TipoDDJJ::Rectificativa)});
    if (!s.siguiente())
        return std::nullopt;
    return ClaveDDJJ{dj.cuit, tipoDDJJ(s.valor(0).toInt()), s.valor(1).toInt(), anio, periodo};
}

QString mensajeMultasSinOperadores() { return QStringLiteral("Las declaraciones de multas no tienen operadores."); }

// Having no earlier declaration is not a failure: the new one is created without operators and
// tomados->anterior stays empty. On failure tomados is left untouched.
bool nuevaDeclaracionDesdeAnterior(ConexionBD& db, const ClaveDDJJ& dj, OperadoresTomados* tomados, QString* error) {
    if (dj.esMulta()) {
        if (error)
            *error = mensajeMultasSinOperadores();
        return false;
    }
    OperadoresTomados r;
    try {
        // This outer transaction joins the creation and the operators in one unit. The two
        // functions called below open a Transaccion of their own, so this depends on nesting: what
        // they confirm must still be undone if this one is not confirmed.
        Transaccion t(db);
        if (!nuevaDeclaracion(db, dj, error))
            return false;
        r.anterior = declaracionAnterior(db, dj);
        if (r.anterior) {
            // reconstruirOperadores refuses the whole list when a single operator is not active in
            // the register, so those are filtered out and counted first. With five earlier
            // operators and two no longer active, three are taken and fueraDelPadron is 2.
            QSet<QString> activos;
            for (const OperadorPadron& o : operadoresPadron(db, dj))
                activos.insert(o.cuit);
            QStringList marcados;
            {
                // The block ends the reading statement before the rebuild deletes from and inserts
                // into the same table.
                Sentencia s(db, QStringLiteral("SELECT Ope_Cuit FROM DatosOperadores WHERE ") + condicion(),
                            clave(*r.anterior));
                while (s.siguiente()) {
                    const QString cuit = s.valor(0).toString();
                    if (activos.contains(cuit))
                        marcados << cuit;
                    else
                        ++r.fueraDelPadron;
                }
            }
            r.tomados = int(marcados.size());
            if (!marcados.isEmpty() && !reconstruirOperadores(db, dj, marcados, error))
                return false;
        }
        t.confirmar();
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
    if (tomados)
        *tomados = r;
    return true;
}

QString mensajeOperadoresTomados(const OperadoresTomados& tomados) {
    if (!tomados.anterior)
        return QStringLiteral("No hay una declaración jurada del período anterior de la que tomar los operadores: "
                              "la declaración se creó sin operadores.");
    const ClaveDDJJ& a = *tomados.anterior;
    // The month is padded to two digits: period 3 of 2026 reads "03/2026".
    QString de = QStringLiteral("%1/%2").arg(a.periodo, 2, 10, QLatin1Char('0')).arg(a.anio);
    if (a.tipo == TipoDDJJ::Rectificativa)
        de += QStringLiteral(" (rectificativa %1)").arg(a.rectificativa);
    // Zero takes the plural form, which happens when the earlier declaration had no operators or
    // none of them is still active.
    QString m =
        tomados.tomados == 1
            ? QStringLiteral("Se tomó 1 operador de la declaración jurada %1.").arg(de)
            : QStringLiteral("Se tomaron %1 operadores de la declaración jurada %2.").arg(tomados.tomados).arg(de);
    if (tomados.fueraDelPadron == 1)
        m += QStringLiteral(" 1 operador de esa declaración ya no está activo en el padrón y no se tomó.");
    else if (tomados.fueraDelPadron > 1)
        m += QStringLiteral(" %1 operadores de esa declaración ya no están activos en el padrón y no se tomaron.")
                 .arg(tomados.fueraDelPadron);
    return m;
}

bool eliminarDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, QString* error, const std::function<void()>& alAvanzar) {
    return eliminoDeclaracion(db, dj.cuit, dj.anio, dj.periodo, QString::number(numero(dj.tipo)), dj.rectificativa,
                              error, alAvanzar);
}

// Unlike consultaLista, whose order is chosen apart, this returns finished rows in a fixed order:
// year, period, type and rectification number.
std::vector<FilaDeclaracion> listar(ConexionBD& db, const QString& cuit) {
    std::vector<FilaDeclaracion> filas;
    Sentencia s(
        db,
        QStringLiteral("SELECT d.Dj_Anio, d.Dj_Periodo, d.Dj_TipoDJ, d.Dj_NroRectif, t.descrip, d.Dj_Generada, %1 "
                       "FROM ddjj d INNER JOIN TipoDDJJ t ON d.Dj_TipoDJ = t.IdTipoDJ WHERE d.cuit = ? "
                       "ORDER BY d.Dj_Anio, d.Dj_Periodo, d.Dj_TipoDJ, d.Dj_NroRectif")
            .arg(QLatin1String(kModificada)),
        {cuit});
    while (s.siguiente()) {
        FilaDeclaracion f;
        // The key is built as cuit, type, number, year, period, but the SELECT starts with the
        // year, hence the indexes 2, 3, 0, 1. Reordering the SELECT means changing them.
        f.dj = {cuit, tipoDDJJ(s.valor(2).toInt()), s.valor(3).toInt(), s.valor(0).toInt(), s.valor(1).toInt()};
        f.tipo = s.valor(4).toString();
        f.generada = CambiosDDJJ::textoGenerada(s.valor(5).toString(), s.valor(6).toBool());
        filas.push_back(f);
    }
    return filas;
}

// An unknown branch name counts as having no data, and eliminarRama relies on that to do nothing
// for it.
bool ramaConDatos(ConexionBD& db, const ClaveDDJJ& dj, const QString& rama) {
    if (rama == QLatin1String("consu"))
        return dj.tipo != TipoDDJJ::Multa &&
               db.ExisteRegistro(QStringLiteral("DatosOperadores"), condicion(), clave(dj));
    // This branch has no table of its own here: it has data when the declaration carries a
    // generated mark other than "No". A null or empty mark counts as none.
    if (rama == QLatin1String("liq")) {
        if (dj.tipo == TipoDDJJ::Multa)
            return false;
        const QString generada =
            db.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicion(), QString(), clave(dj))
                .toString();
        return !generada.isEmpty() && generada != QLatin1String("No");
    }
    if (rama == QLatin1String("mul"))
        return dj.tipo == TipoDDJJ::Multa && db.ExisteRegistro(QStringLiteral("liqMulta"), condicion(), clave(dj));
    return false;
}

// A branch with nothing to delete is a success and leaves the database untouched, the generated
// mark included.
bool eliminarRama(ConexionBD& db, const ClaveDDJJ& dj, const QString& rama, QString* error) {
    try {
        if (!ramaConDatos(db, dj, rama))
            return true;
        Transaccion t(db);
        if (rama == QLatin1String("consu")) {
            // The rows that belong to an operator go first and DatosOperadores last, so no detail
            // is left without its operator along the way.
            for (const char* tabla :
                 {"DatosVendedores", "DatosCompradores", "DatosMercaderias", "DatosOperadores_Naiib_Sec",
                  "DatosOperadores_UbicacionDelPuesto", "DatosOperadores"})
                db.EjecutarSQL(QStringLiteral("DELETE FROM %1 WHERE ").arg(QLatin1String(tabla)) + condicion(),
                               clave(dj));
            // Without its operators the declaration no longer matches what was generated, so the
            // mark goes too.
            marcarNoGenerada(db, dj);
        } else if (rama == QLatin1String("liq")) {
            marcarNoGenerada(db, dj);
        } else {
            // Only "mul" gets here, because ramaConDatos has already returned false for names it
            // does not know.
            db.EjecutarSQL(QStringLiteral("DELETE FROM liqMulta WHERE ") + condicion(), clave(dj));
        }
        t.confirmar();
        return true;
    } catch (const ErrorBD&) {
        if (error)
            *error = QStringLiteral("No se pudo eliminar los datos.");
        return false;
    }
}

// A temporary view exists only for the connection that made it, so the returned name must be used
// on this same db. Calling again is harmless thanks to IF NOT EXISTS. The inner joins hide
// operators whose state or commercial figure is not in its table.
QString vistaOperadores(ConexionBD& db) {
    db.EjecutarSQL(QStringLiteral(
        "CREATE TEMP VIEW IF NOT EXISTS vista_DatosOperadores AS SELECT d.*, e.Est_Descripcion AS Est_Descripcion, "
        "f.Fic_Descripcion AS Fic_Descripcion FROM DatosOperadores d "
        "INNER JOIN TipoDeEstado e ON e.Est_Codigo = d.Est_Codigo "
        "INNER JOIN TipoFiguraComercial f ON f.Fic_Codigo = d.Fic_Codigo"));
    return QStringLiteral("vista_DatosOperadores");
}

bool hojaOperadorConDatos(ConexionBD& db, const ClaveDDJJ& dj, const QString& opeCuit, const QString& hoja) {
    // Each screen name maps to the table that holds its data and an extra condition. Activities
    // count only with Act_Codigo 1. frmDatosCompradoresCF has no table of its own but a column in
    // the operator's row, where a stored 0 counts as data and only NULL means none.
    static const QHash<QString, QPair<QString, QString>> tablas{
        {QStringLiteral("frmActividades"),
         {QStringLiteral("DatosOperadores_Naiib_Sec"), QStringLiteral(" AND Act_Codigo = 1")}},
        {QStringLiteral("frmDatosOperadoresUbicacionPuesto"),
         {QStringLiteral("DatosOperadores_UbicacionDelPuesto"), {}}},
        {QStringLiteral("frmDatosVendedores"), {QStringLiteral("DatosVendedores"), {}}},
        {QStringLiteral("frmDatosCompradores"), {QStringLiteral("DatosCompradores"), {}}},
        {QStringLiteral("frmDatosCompradoresCF"),
         {QStringLiteral("DatosOperadores"), QStringLiteral(" AND Com_TotalVendidoCF IS NOT NULL")}},
        {QStringLiteral("frmDatosMercaderias"), {QStringLiteral("DatosMercaderias"), {}}}};
    const auto it = tablas.constFind(hoja);
    if (it == tablas.constEnd() || opeCuit.isEmpty())
        return false;
    QVariantList valores = clave(dj);
    // The operator's value follows the five of the key, as its condition does, and is reduced to
    // digits so that a formatted cuit also matches.
    valores << soloDigitos(opeCuit);
    return db.ExisteRegistro(it->first, condicion() + QStringLiteral(" AND Ope_Cuit = ?") + it->second, valores);
}

// Lists the agent's register operators in state 1, each flagged when the declaration already
// includes it. The join with TipoFiguraComercial adds no column but drops operators whose figure
// code is unknown.
std::vector<OperadorPadron> operadoresPadron(ConexionBD& db, const ClaveDDJJ& dj) {
    std::vector<OperadorPadron> lista;
    // clave() does not serve here: the subquery's four placeholders come first in the text and the
    // agent's cuit comes last.
    QVariantList parametros{numero(dj.tipo), dj.rectificativa, dj.anio, dj.periodo, dj.cuit};
    Sentencia s(db,
                QStringLiteral("SELECT O.Ope_Cuit, O.Ope_RazonSocial, EXISTS (SELECT 1 FROM DatosOperadores D "
                               "WHERE D.Cuit = O.Cuit AND D.Ope_Cuit = O.Ope_Cuit AND D.Dj_TipoDJ = ? AND "
                               "D.Dj_NroRectif = ? AND D.Dj_Anio = ? AND D.Dj_Periodo = ?) "
                               "FROM PadronOperadores O "
                               "INNER JOIN TipoDeEstado E ON E.Est_Codigo = O.Est_Codigo "
                               "INNER JOIN TipoFiguraComercial F ON F.Fic_Codigo = O.Fic_Codigo "
                               "WHERE O.Cuit = ? AND E.Est_Codigo = 1 ORDER BY O.Ope_Cuit"),
                parametros);
    while (s.siguiente())
        lista.push_back({s.valor(0).toString(), s.valor(1).toString(), s.valor(2).toInt() != 0});
    return lista;
}

// Replaces the declaration's operators with marcados, taking their data afresh from the register.
// Operators that stay keep their Com_TotalVendidoCF and their sellers, buyers and goods; those
// dropped lose them. An empty list removes every operator.
bool reconstruirOperadores(ConexionBD& db, const ClaveDDJJ& dj, const QStringList& marcados, QString* error,
                           const std::function<void(int)>& progreso) {
    try {
        const std::vector<OperadorPadron> lista = operadoresPadron(db, dj);
        // Reducing to digits and using a set makes formatted and repeated entries count once.
        QSet<QString> pedidos;
        for (const QString& c : marcados)
            pedidos.insert(soloDigitos(c));
        QSet<QString> listados;
        for (const OperadorPadron& o : lista)
            listados.insert(o.cuit);
        QStringList ajenos;
        for (const QString& c : pedidos)
            if (!listados.contains(c))
                ajenos << formatoCuit(c);
        // One operator outside the active register refuses the whole request before anything is
        // written. The list is sorted because a QSet has no fixed order and the message would
        // otherwise vary.
        if (!ajenos.isEmpty()) {
            ajenos.sort();
            if (error)
                *error =
                    QStringLiteral("No son operadores activos del padrón: %1.").arg(ajenos.join(QStringLiteral(", ")));
            return false;
        }

        Transaccion t(db);
        // The totals exist only in the rows about to be deleted, not in the register, so they are
        // kept by operator. One that was not declared before has no entry and gets an empty
        // QVariant.
        QHash<QString, QVariant> totales;
        {
            Sentencia s(db,
                        QStringLiteral("SELECT Ope_Cuit, Com_TotalVendidoCF FROM DatosOperadores WHERE ") + condicion(),
                        clave(dj));
            while (s.siguiente())
                totales.insert(s.valor(0).toString(), s.valor(1));
        }
        // These deletions have to precede the one on DatosOperadores, because the EXISTS finds its
        // operators there; afterwards it would match nothing and the old rows would stay beside
        // the new ones.
        for (const char* tabla : {"DatosOperadores_UbicacionDelPuesto", "DatosOperadores_Naiib_Sec"})
            db.EjecutarSQL(
                QStringLiteral("DELETE FROM %1 WHERE %2 AND EXISTS (SELECT 1 FROM DatosOperadores o "
                               "WHERE %3)")
                    .arg(QLatin1String(tabla), condicion(), mismaFila(QStringLiteral("o"), QLatin1String(tabla))),
                clave(dj));
        // Sellers, buyers and goods are left alone for now; which of them stay is known only when
        // the new operators are in.
        db.EjecutarSQL(QStringLiteral("DELETE FROM DatosOperadores WHERE ") + condicion(), clave(dj));

        // The chosen operators go into a table of this connection, in the register's order, so
        // each table is filled by one statement instead of one per operator.
        db.EjecutarSQL(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS tolvanes_elegidos (Ope_Cuit TEXT PRIMARY "
                                      "KEY, Orden INTEGER NOT NULL, Total)"));
        // The table outlives the call on this connection, so leftovers would break its primary key
        // or bring in operators nobody chose.
        db.EjecutarSQL(QStringLiteral("DELETE FROM temp.tolvanes_elegidos"));
        {
            Sentencia elegido(db, QStringLiteral("INSERT INTO temp.tolvanes_elegidos VALUES (?, ?, ?)"),
                              Sentencia::Preparada{});
            const int n = int(lista.size());
            for (int i = 0; i < n; ++i) {
                const QString& cuit = lista[size_t(i)].cuit;
                // The index in the register list becomes Orden, which the insertions below sort
                // by.
                if (pedidos.contains(cuit))
                    elegido.ejecutar({cuit, i, totales.value(cuit)});
                // Progress counts every register operator, chosen or not. With n = 3 it reports
                // 33, 67 and 100; with n = 400 the first step rounds to 0 and is raised to 1. It
                // reaches 100 before the insertions below have run.
                if (progreso)
                    progreso(qMax(1, int(std::lround((i + 1) * 100.0 / n))));
            }
        }
        // The five key values fill the SELECT list and the sixth, the agent's cuit, the WHERE; the
        // three insertions share this layout.
        QVariantList p = clave(dj);
        p << dj.cuit;
        // The 'X' in Ope_Imp_Estado marks the rows written by this run for the clean-up further
        // down. The cuit in the WHERE is needed because another agent's register may hold the same
        // operator.
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                           "Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo, "
                           "Com_TotalVendidoCF, Ope_Imp_Estado) SELECT ?, ?, ?, ?, ?, P.Ope_Cuit, P.Ope_RazonSocial, "
                           "P.Ope_TelPref, P.Ope_TelNro, P.Ope_Nro_ConvMult, P.Est_Codigo, P.Fic_Codigo, E.Total, 'X' "
                           "FROM temp.tolvanes_elegidos E INNER JOIN PadronOperadores P ON P.Ope_Cuit = E.Ope_Cuit "
                           "WHERE P.Cuit = ? ORDER BY E.Orden"),
            p);
        // rowid keeps each operator's activities in the order the register has them.
        db.EjecutarSQL(QStringLiteral("INSERT INTO DatosOperadores_Naiib_Sec (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, "
                                      "Dj_Periodo, Ope_Cuit, codNaiib, Act_Codigo) SELECT ?, ?, ?, ?, ?, A.Ope_Cuit, "
                                      "A.codNaiib, A.Act_Codigo FROM temp.tolvanes_elegidos E INNER JOIN "
                                      "PadronOperadores_Naiib A ON A.Ope_Cuit = E.Ope_Cuit WHERE A.Cuit = ? "
                                      "ORDER BY E.Orden, A.rowid"),
                       p);
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO DatosOperadores_UbicacionDelPuesto (Cuit, Dj_TipoDJ, Dj_NroRectif, "
                           "Dj_Anio, Dj_Periodo, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) SELECT ?, ?, ?, "
                           "?, ?, U.Ope_Cuit, U.Pue_Codigo, U.Pue_Nave, U.Pue_Puesto FROM "
                           "temp.tolvanes_elegidos E INNER JOIN PadronOperadores_UbicacionDelPuesto U ON "
                           "U.Ope_Cuit = E.Ope_Cuit WHERE U.Cuit = ? ORDER BY E.Orden, U.rowid"),
            p);
        db.EjecutarSQL(QStringLiteral("DELETE FROM temp.tolvanes_elegidos"));
        // Details survive only if their operator is in the new set. If A and B had sellers and the
        // choice is now A and C, A's sellers stay, B's are deleted and C starts with none.
        for (const char* tabla : {"DatosVendedores", "DatosCompradores", "DatosMercaderias"})
            db.EjecutarSQL(
                QStringLiteral("DELETE FROM %1 WHERE %2 AND NOT EXISTS (SELECT 1 FROM DatosOperadores o "
                               "WHERE %3 AND o.Ope_Imp_Estado IS NOT NULL)")
                    .arg(QLatin1String(tabla), condicion(), mismaFila(QStringLiteral("o"), QLatin1String(tabla))),
                clave(dj));
        // The mark is for this run only and is cleared before confirming. It must come after the
        // deletions above, which would otherwise find no marked operator and remove all the
        // details.
        db.EjecutarSQL(QStringLiteral("UPDATE DatosOperadores SET Ope_Imp_Estado = NULL WHERE %1 AND "
                                      "Ope_Imp_Estado = 'X'")
                           .arg(condicion()),
                       clave(dj));
        t.confirmar();
        return true;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return false;
    }
}

// The highest number of the period counts whatever the declaration's type, and gaps are not
// refilled: with an original at 0 the next is 1, with 1 and 3 present it is 4.
int proximaRectificativa(ConexionBD& db, const QString& cuit, int anio, int periodo) {
    Sentencia s(db,
                QStringLiteral("SELECT Max(Dj_NroRectif) AS Max_Dj_NroRectif FROM ddjj WHERE cuit = ? AND "
                               "Dj_Anio = ? AND Dj_Periodo = ?"),
                {cuit, anio, periodo});
    if (!s.siguiente())
        return 1;
    const QVariant v = s.valor(0);
    // Max without GROUP BY gives one row even when nothing matches, with NULL in it, so an empty
    // period shows up here and starts at 1.
    return (!v.isValid() || v.isNull()) ? 1 : v.toInt() + 1;
}

// Copies an original or a rectification, always into a new rectification of the same period.
// Returns its number, or -1 with the reason in error.
int copiarDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, QString* error, const std::function<void()>& alAvanzar) {
    if (dj.tipo == TipoDDJJ::Multa) {
        if (error)
            *error = QStringLiteral("No puede copiar MULTAS.");
        return -1;
    }
    try {
        if (!db.ExisteRegistro(QStringLiteral("ddjj"), condicion(), clave(dj))) {
            if (error)
                *error = QStringLiteral("La declaración jurada no existe.");
            return -1;
        }
        // One transaction: a copy that fails half-way leaves nothing behind.
        Transaccion t(db);
        const int nuevo = proximaRectificativa(db, dj.cuit, dj.anio, dj.periodo);
        // Returning here leaves the transaction unconfirmed, but nothing has been written yet.
        if (nuevo > kMaximaRectificativa) {
            if (error)
                *error = QStringLiteral("No se puede copiar la declaración jurada: ya existe la rectificativa número "
                                        "%1 de este período, la última que admite la presentación.")
                             .arg(kMaximaRectificativa);
            return -1;
        }
        const QString excluidas = QString::fromLatin1(kExcluidasCopia);
        // The tables come from the database itself: any with the five key columns is copied, ddjj
        // included. A new declaration table is therefore picked up without changes here, and one
        // that must not be copied has to be added to kExcluidasCopia.
        for (const QString& tabla : db.Tablas()) {
            if (excluidas.contains(QLatin1Char(';') + tabla.toUpper() + QLatin1Char(';')))
                continue;
            const QStringList campos = db.Campos(tabla);
            QStringList claveTabla;
            // The outer loop runs over the key names and not the table's columns, so claveTabla
            // follows the key order however the table declares them.
            for (const QString& k : kClaveCopia) {
                for (const QString& c : campos)
                    if (c.compare(k, Qt::CaseInsensitive) == 0)
                        claveTabla << c;
            }
            // A table lacking any of the five columns is not keyed by declaration and is skipped.
            if (claveTabla.size() != kClaveCopia.size())
                continue;
            QStringList otras;
            for (const QString& c : campos)
                if (!claveTabla.contains(c))
                    otras << literalSql(c);
            QStringList k;
            for (const QString& c : claveTabla)
                k << literalSql(c);
            // The comma goes with the list, so a table made of key columns alone still gives valid
            // SQL.
            const QString resto = otras.isEmpty() ? QString() : QStringLiteral(", ") + otras.join(QStringLiteral(", "));
            // The first four values are the new key, with type 2 written in the text, and the last
            // five pick the source rows. Copying original 0 of 3/2026 when 1 is the next number
            // reads the rows of number 0 and writes them again as type 2, number 1, the other
            // columns unchanged.
            db.EjecutarSQL(
                QStringLiteral("INSERT INTO %1 (%2%3) SELECT ?, 2, ?, ?, ?%3 FROM %1 WHERE %4 = ? AND %5 = ? "
                               "AND %6 = ? AND %7 = ? AND %8 = ?")
                    .arg(literalSql(tabla), k.join(QStringLiteral(", ")), resto, k[0], k[1], k[2], k[3], k[4]),
                {dj.cuit, nuevo, dj.anio, dj.periodo, dj.cuit, numero(dj.tipo), dj.rectificativa, dj.anio, dj.periodo});
            // Called once for each table copied; skipped tables do not count.
            if (alAvanzar)
                alAvanzar();
        }
        // The ddjj row was copied with the source's generated mark and dates, but the new
        // rectification has not been generated yet.
        marcarNoGenerada(db, ClaveDDJJ{dj.cuit, TipoDDJJ::Rectificativa, nuevo, dj.anio, dj.periodo});
        t.confirmar();
        return nuevo;
    } catch (const ErrorBD& e) {
        if (error)
            *error = e.descripcion();
        return -1;
    }
}

} // namespace OperacionesDDJJ
