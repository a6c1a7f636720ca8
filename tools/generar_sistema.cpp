// Builds the protected reference database from the text tables kept in data/.
// Each <Tabla>.tsv is a table of text (db/TablaDeTexto.h).

#include "common/Configuracion.h"
#include "db/Cifrado.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/TablaDeTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <sqlite3.h>

namespace {

// Hands back 1 so that main can report a problem and end with a failing exit code in a single
// return statement.
int fallar(const QString& texto) {
    std::fprintf(stderr, "generar-sistema: %s\n", qPrintable(texto));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fallar(QStringLiteral("uso: generar-sistema <carpeta de datos> <Sistema.mdb>"));
    const QDir datos(args[1]);
    const QString destino = args[2];
    // The build goes to a sibling file, so a failure while reading or loading the tables leaves an
    // existing destination as it was.
    const QString temporal = destino + QStringLiteral(".nuevo");
    // A leftover from an interrupted run would be opened instead of created, and its tables would
    // clash with the CREATE TABLE statements below.
    QFile::remove(temporal);

    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(temporal).constData(), &db) != SQLITE_OK)
        return fallar(QStringLiteral("no se pudo crear %1").arg(temporal));
    // The key has to be set before the first statement touches the file, so that its pages are
    // written encrypted from the start.
    if (Cifrado::aplicar(db, Cifrado::claveNueva(Configuracion::claveBaseDatos()), Cifrado::kPagina) != SQLITE_OK)
        return fallar(QStringLiteral("no se pudo proteger %1").arg(temporal));
    // One transaction spans all the tables; without it SQLite would commit each INSERT separately.
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);

    const QStringList archivos = datos.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& archivo : archivos) {
        // Drops the four characters of ".tsv": "Paises.tsv" fills the table Paises.
        const QString tabla = archivo.chopped(4);
        QFile f(datos.filePath(archivo));
        if (!f.open(QIODevice::ReadOnly))
            return fallar(QStringLiteral("no se pudo leer %1").arg(f.fileName()));
        TablaDeTexto t;
        QString problema;
        if (!TablaDeTexto::leer(QString::fromUtf8(f.readAll()), &t, &problema))
            return fallar(QStringLiteral("%1:%2").arg(archivo, problema));
        QStringList columnas, clave;
        // A TEXT column compares without regard to ASCII case, so "abc" and "ABC" count as
        // duplicates when it is the whole primary key.
        for (qsizetype i = 0; i < t.columnas.size(); ++i)
            columnas << literalSql(t.columnas[i]) + QLatin1Char(' ') + t.tipos[i] +
                            (t.tipos[i] == QLatin1String("TEXT") ? QStringLiteral(" COLLATE NOCASE") : QString());
        for (const QString& k : t.clave)
            clave << literalSql(k);
        // SQL wants table constraints after the column definitions, hence the key is appended
        // last.
        if (!clave.isEmpty())
            columnas << QStringLiteral("PRIMARY KEY (%1)").arg(clave.join(QLatin1Char(',')));
        const QString crear =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(literalSql(tabla), columnas.join(QLatin1Char(',')));
        char* error = nullptr;
        if (sqlite3_exec(db, crear.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            return fallar(QStringLiteral("%1: %2").arg(tabla, QString::fromUtf8(error)));
        // One placeholder per column: three types give VALUES (?,?,?).
        const QString insertar =
            QStringLiteral("INSERT INTO %1 VALUES (%2)")
                .arg(literalSql(tabla), QStringList(t.tipos.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insertar.toUtf8().constData(), -1, &st, nullptr);
        int linea = 1;
        for (const QVariantList& fila : t.filas) {
            ++linea;
            // A statement that has been stepped must be reset before it accepts new bindings.
            sqlite3_reset(st);
            for (int i = 0; i < fila.size(); ++i) {
                const QVariant& v = fila[i];
                // An invalid variant is stored as NULL, which keeps it distinct from an empty
                // text.
                if (!v.isValid())
                    sqlite3_bind_null(st, i + 1);
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                else if (v.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(st, i + 1, v.toLongLong());
                else
                    sqlite3_bind_text(st, i + 1, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            }
            if (sqlite3_step(st) != SQLITE_DONE)
                return fallar(
                    QStringLiteral("%1:%2: %3").arg(archivo).arg(linea).arg(QString::fromUtf8(sqlite3_errmsg(db))));
        }
        // sqlite3_close refuses to close a connection that still has unfinalized statements.
        sqlite3_finalize(st);
    }
    // The version is set only if the COMMIT succeeds, as sqlite3_exec stops at the first error.
    if (sqlite3_exec(db, "COMMIT; PRAGMA user_version = 1;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fallar(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    // QFile::rename does not overwrite, so the old database has to go first.
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino))
        return fallar(QStringLiteral("no se pudo escribir %1").arg(destino));
    std::printf("Sistema.mdb: %lld tablas\n", static_cast<long long>(archivos.size()));
    return 0;
}
