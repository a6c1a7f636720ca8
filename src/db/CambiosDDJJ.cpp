/*
 * Keeps two records about a declaration, when a generated one first changed and how its last
 * review came out, and leaves their upkeep to the database. vigilar installs temporary triggers on
 * the detail tables; they add a mark to ddjj_Cambios and delete the review from ddjj_Revisiones.
 * The remaining queries read, write or clear those tables by the declaration's key. vigilar must
 * run on a connection before its writes are noticed, because the triggers and the clock function
 * they call exist on that connection alone.
 */
#include "CambiosDDJJ.h"

#include "ConexionBD.h"
#include "Fechas.h"
#include "Sentencia.h"
#include "common/Reloj.h"

#include <sqlite3.h>

namespace CambiosDDJJ {

namespace {

// The tables that make up what a generation files.
const char* const kDetalle[] = {"DatosOperadores", "DatosOperadores_Naiib_Sec", "DatosOperadores_UbicacionDelPuesto",
                                "DatosVendedores", "DatosCompradores",          "DatosMercaderias",
                                "liqMulta"};

// Marks the declaration of the row (fila: NEW or OLD) when it was generated. The first change
// after a generation is the one kept.
QString marcar(const QString& fila) {
    // Selecting from ddjj instead of giving VALUES inserts nothing when the declaration is absent
    // or not generated. OR IGNORE can keep the first date only through a unique key on the
    // declaration's columns.
    return QStringLiteral("INSERT OR IGNORE INTO ddjj_Cambios (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                          "Dj_FechaCambio) SELECT cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                          "momento_del_programa() FROM ddjj WHERE cuit = %1.cuit AND Dj_TipoDJ = %1.Dj_TipoDJ "
                          "AND Dj_NroRectif = %1.Dj_NroRectif AND Dj_Anio = %1.Dj_Anio AND Dj_Periodo = %1.Dj_Periodo "
                          "AND Dj_Generada = 'Si'; ")
        .arg(fila);
}

// A review no longer says anything of a declaration whose detail changed.
QString olvidarRevision(const QString& fila) {
    // There is no test of Dj_Generada here: the review of a declaration not yet generated goes as
    // well.
    return QStringLiteral(
               "DELETE FROM ddjj_Revisiones WHERE cuit = %1.cuit AND Dj_TipoDJ = %1.Dj_TipoDJ "
               "AND Dj_NroRectif = %1.Dj_NroRectif AND Dj_Anio = %1.Dj_Anio AND Dj_Periodo = %1.Dj_Periodo; ")
        .arg(fila);
}

// Year first and zero-padded, so the stored texts sort in time order.
const char* const kFormato = "yyyy-MM-dd HH:mm:ss";

// The program's own clock, so that a change and a generation are dated alike.
void momentoDelPrograma(sqlite3_context* contexto, int, sqlite3_value**) {
    const QByteArray texto = Reloj::ahora().toString(QLatin1String(kFormato)).toUtf8();
    // TRANSIENT makes the engine copy the text, which is gone when this function returns.
    sqlite3_result_text(contexto, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
}

} // namespace

// Can be repeated on one connection: the function is registered again and the existing triggers
// are kept.
void vigilar(ConexionBD& db) {
    const int rc = sqlite3_create_function_v2(db.handle(), "momento_del_programa", 0, SQLITE_UTF8, nullptr,
                                              momentoDelPrograma, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        db.lanzar(rc);
    const QString esquema = literalSql(db.esquema());
    for (const char* nombre : kDetalle) {
        const QString tabla = QString::fromLatin1(nombre);
        const QString base = QStringLiteral("cambio_") + tabla;
        // Temporary triggers belong to this connection only and go with it.
        const auto crear = [&](const QString& sufijo, const QString& suceso, const QString& cuerpo) {
            // An insert into DatosCompradores is watched by "cambio_DatosCompradores_alta". The
            // body ends in "; ", which closes its last statement before END.
            db.EjecutarSQL(QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 AFTER %2 ON %3.%4 BEGIN %5END")
                               .arg(literalSql(base + sufijo), suceso, esquema, literalSql(tabla), cuerpo));
        };
        const auto ambos = [](const QString& fila) { return marcar(fila) + olvidarRevision(fila); };
        crear(QStringLiteral("_alta"), QStringLiteral("INSERT"), ambos(QStringLiteral("NEW")));
        crear(QStringLiteral("_baja"), QStringLiteral("DELETE"), ambos(QStringLiteral("OLD")));
        // An update can move a row to another declaration by changing its key columns, so both the
        // old and the new one are treated. With the key unchanged the second half finds nothing
        // left to do.
        crear(QStringLiteral("_cambio"), QStringLiteral("UPDATE"),
              ambos(QStringLiteral("OLD")) + ambos(QStringLiteral("NEW")));
    }
}

std::optional<QDateTime> modificadaDesde(const ConexionBD& db, const ClaveDDJJ& dj) {
    Sentencia s(db, QStringLiteral("SELECT Dj_FechaCambio FROM ddjj_Cambios WHERE ") + condicionClaveDDJJ(),
                valoresClaveDDJJ(dj));
    if (!s.siguiente())
        return std::nullopt;
    return Fechas::momento(s.valor(0));
}

// Without this the OR IGNORE of the triggers would keep the date of a change made before the new
// generation.
void olvidar(ConexionBD& db, const ClaveDDJJ& dj) {
    db.EjecutarSQL(QStringLiteral("DELETE FROM ddjj_Cambios WHERE ") + condicionClaveDDJJ(), valoresClaveDDJJ(dj));
}

void recordarRevision(ConexionBD& db, const ClaveDDJJ& dj, int errores, int avisos) {
    QVariantList valores = valoresClaveDDJJ(dj);
    // The three values follow the five of the key, so the column list below must keep the order
    // valoresClaveDDJJ gives.
    valores << Reloj::ahora().toString(QLatin1String(kFormato)) << errores << avisos;
    db.EjecutarSQL(QStringLiteral("INSERT OR REPLACE INTO ddjj_Revisiones (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, "
                                  "Dj_Periodo, Rev_Fecha, Rev_Errores, Rev_Avisos) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   valores);
}

std::optional<Revisada> ultimaRevision(const ConexionBD& db, const ClaveDDJJ& dj) {
    Sentencia s(db,
                QStringLiteral("SELECT Rev_Fecha, Rev_Errores, Rev_Avisos FROM ddjj_Revisiones WHERE ") +
                    condicionClaveDDJJ(),
                valoresClaveDDJJ(dj));
    if (!s.siguiente())
        return std::nullopt;
    return Revisada{Fechas::momento(s.valor(0)), s.valor(1).toInt(), s.valor(2).toInt()};
}

QString textoGenerada(const QString& generada, bool modificada) {
    return modificada ? QStringLiteral("Si (modificada)") : generada;
}

} // namespace CambiosDDJJ
