/*
 * Runs one SQLite prepared statement with Qt values going in and coming out. Both constructors
 * compile the SQL through preparar; one also binds its parameters at once, the other leaves them
 * for reiniciar or ejecutar. After that, siguiente moves row by row and valor reads the current
 * row, so valor needs a siguiente that has just answered true. SQLite errors from compiling and
 * stepping go to the connection, which turns them into exceptions.
 */
#include "Sentencia.h"

#include "ConexionBD.h"
#include "Fechas.h"

#include <QDateTime>
#include <sqlite3.h>

namespace {
QString texto(const char* c) { return c ? QString::fromUtf8(c) : QString(); }

} // namespace

Sentencia::Sentencia(const ConexionBD& conexion, const QString& sql, Preparada) : m_conexion(conexion) {
    preparar(sql);
}

void Sentencia::preparar(const QString& sql) {
    if (!m_conexion.handle())
        throw ErrorBD(CodigoError::General, QStringLiteral("La base de datos no está abierta."));
    // utf8 must outlive the prepare call and the use of cola, which points into its buffer.
    const QByteArray utf8 = sql.toUtf8();
    const char* cola = nullptr;
    const int rc = sqlite3_prepare_v2(m_conexion.handle(), utf8.constData(), utf8.size(), &m_st, &cola);
    if (rc != SQLITE_OK)
        m_conexion.lanzar(rc);
    // SQLite compiles only the first statement; what follows it is kept. "DELETE FROM a; DELETE
    // FROM b" leaves "DELETE FROM b" in m_resto.
    if (cola)
        m_resto = QString::fromUtf8(cola).trimmed();
}

Sentencia::Sentencia(const ConexionBD& conexion, const QString& sql, const QVariantList& parametros)
    : m_conexion(conexion) {
    preparar(sql);
    if (!m_st)
        return; // only blanks or a comment
    // SQLite reports the highest parameter index, so a query that uses ?1 twice expects one value,
    // not two.
    if (sqlite3_bind_parameter_count(m_st) != parametros.size())
        throw ErrorBD(CodigoError::General, QStringLiteral("La consulta espera %1 parámetros y recibió %2.")
                                                .arg(sqlite3_bind_parameter_count(m_st))
                                                .arg(parametros.size()));
    // SQLite numbers parameters from 1 and the list from 0, hence i + 1.
    for (int i = 0; i < parametros.size(); ++i)
        vincular(m_st, i + 1, parametros.at(i));
}

Sentencia::~Sentencia() { sqlite3_finalize(m_st); }

// Text and blobs are bound with SQLITE_TRANSIENT: SQLite takes its own copy, because the local
// QByteArray is gone before the statement runs.
void Sentencia::vincular(sqlite3_stmt* st, int indice, const QVariant& valor) {
    if (!valor.isValid() || valor.isNull()) {
        sqlite3_bind_null(st, indice);
        return;
    }
    switch (valor.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(st, indice, valor.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
    case QMetaType::Long:
        sqlite3_bind_int64(st, indice, valor.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(st, indice, valor.toDouble());
        break;
    case QMetaType::QDate: {
        const QByteArray t = valor.toDate().toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(st, indice, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QDateTime: {
        // Fixed-width fields, largest unit first, make text order match date order. Milliseconds
        // are dropped.
        const QByteArray t = valor.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(st, indice, t.constData(), t.size(), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = valor.toByteArray();
        sqlite3_bind_blob(st, indice, b.constData(), b.size(), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = valor.toString().toUtf8();
        sqlite3_bind_text(st, indice, t.constData(), t.size(), SQLITE_TRANSIENT);
    }
    }
}

void Sentencia::reiniciar(const QVariantList& parametros) {
    // The reset comes first because SQLite refuses to bind on a statement that is still stepping.
    // Clearing then turns old values into NULL, so none carries over from the previous run.
    sqlite3_reset(m_st);
    sqlite3_clear_bindings(m_st);
    for (int i = 0; i < parametros.size(); ++i)
        vincular(m_st, i + 1, parametros.at(i));
}

bool Sentencia::ejecutar(const QVariantList& parametros) {
    reiniciar(parametros);
    const bool fila = siguiente();
    // Ends the run and frees its locks. The row, if there was one, can no longer be read: the
    // answer only tells that it existed.
    sqlite3_reset(m_st);
    return fila;
}

bool Sentencia::siguiente() {
    if (!m_st)
        return false;
    const int rc = sqlite3_step(m_st);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Relies on lanzar never returning, as no value is returned after it.
    m_conexion.lanzar(rc);
}

int Sentencia::columnas() const { return m_st ? sqlite3_column_count(m_st) : 0; }
QString Sentencia::nombre(int i) const { return texto(sqlite3_column_name(m_st, i)); }
QString Sentencia::declarado(int i) const { return texto(sqlite3_column_decltype(m_st, i)); }
// For a computed column such as count(*), SQLite gives no origin and the answer is an empty
// string.
QString Sentencia::tablaOrigen(int i) const { return texto(sqlite3_column_table_name(m_st, i)); }
QString Sentencia::columnaOrigen(int i) const { return texto(sqlite3_column_origin_name(m_st, i)); }
QString Sentencia::baseOrigen(int i) const { return texto(sqlite3_column_database_name(m_st, i)); }

// The type stored in this row decides the conversion, not the column's declared type; tipo only
// refines integers and text.
QVariant Sentencia::valor(int i, TipoCampo tipo) const {
    switch (sqlite3_column_type(m_st, i)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(m_st, i);
        if (tipo == TipoCampo::Booleano)
            return v != 0;
        if (tipo == TipoCampo::Doble)
            return double(v);
        // The same column can yield different types: 42 comes back as int, 3000000000 as qint64.
        if (v >= INT_MIN && v <= INT_MAX)
            return int(v);
        return v;
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_st, i);
    case SQLITE_BLOB:
        // Copies the bytes, since SQLite's pointer is good only until the next step or reset.
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(m_st, i)), sqlite3_column_bytes(m_st, i));
    default: {
        const QString s = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_st, i)),
                                            sqlite3_column_bytes(m_st, i));
        if (tipo == TipoCampo::Fecha) {
            // Text that doesn't parse as a date is handed back unchanged, so a Fecha column may
            // still yield a string.
            const QDateTime m = Fechas::momento(s);
            if (m.isValid())
                return m;
        }
        return s;
    }
    }
}
