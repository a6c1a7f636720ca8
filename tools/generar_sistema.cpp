// Builds the protected reference database from the text tables kept in data/.
// Each <Tabla>.tsv: a first line "Nombre TIPO" per column (a "*" after the name marks the key),
// then one row per line; TAB between values, \N for Null.

#include "common/Configuracion.h"
#include "db/Cifrado.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <sqlite3.h>

namespace {

int fallar(const QString& texto) {
    std::fprintf(stderr, "generar-sistema: %s\n", qPrintable(texto));
    return 1;
}

QVariant valorDe(const QString& texto, const QString& tipo, bool* ok) {
    *ok = true;
    if (texto == QLatin1String("\\N"))
        return {};
    if (tipo == QLatin1String("TEXT"))
        return texto;
    if (tipo == QLatin1String("DOUBLE"))
        return texto.toDouble(ok);
    if (tipo == QLatin1String("DATETIME"))
        return texto;
    return texto.toLongLong(ok);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return fallar(QStringLiteral("uso: generar-sistema <carpeta de datos> <Sistema.mdb>"));
    const QDir datos(args[1]);
    const QString destino = args[2];
    const QString temporal = destino + QStringLiteral(".nuevo");
    QFile::remove(temporal);

    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(temporal).constData(), &db) != SQLITE_OK)
        return fallar(QStringLiteral("no se pudo crear %1").arg(temporal));
    if (Cifrado::aplicar(db, Cifrado::claveNueva(Configuracion::claveBaseDatos()), Cifrado::kPagina) != SQLITE_OK)
        return fallar(QStringLiteral("no se pudo proteger %1").arg(temporal));
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);

    const QStringList archivos = datos.entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (const QString& archivo : archivos) {
        const QString tabla = archivo.chopped(4);
        QFile f(datos.filePath(archivo));
        if (!f.open(QIODevice::ReadOnly))
            return fallar(QStringLiteral("no se pudo leer %1").arg(f.fileName()));
        QTextStream in(&f);
        in.setEncoding(QStringConverter::Utf8);
        const QStringList cabecera = in.readLine().split(QLatin1Char('\t'));
        QStringList columnas, clave, tipos;
        for (const QString& def : cabecera) {
            QString nombre = def.section(QLatin1Char(' '), 0, 0);
            const QString tipo = def.section(QLatin1Char(' '), 1, 1);
            if (nombre.endsWith(QLatin1Char('*'))) {
                nombre.chop(1);
                clave << literalSql(nombre);
            }
            tipos << tipo;
            columnas << literalSql(nombre) + QLatin1Char(' ') + tipo +
                            (tipo == QLatin1String("TEXT") ? QStringLiteral(" COLLATE NOCASE") : QString());
        }
        if (!clave.isEmpty())
            columnas << QStringLiteral("PRIMARY KEY (%1)").arg(clave.join(QLatin1Char(',')));
        const QString crear =
            QStringLiteral("CREATE TABLE %1 (%2)").arg(literalSql(tabla), columnas.join(QLatin1Char(',')));
        char* error = nullptr;
        if (sqlite3_exec(db, crear.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
            return fallar(QStringLiteral("%1: %2").arg(tabla, QString::fromUtf8(error)));
        const QString insertar =
            QStringLiteral("INSERT INTO %1 VALUES (%2)")
                .arg(literalSql(tabla), QStringList(tipos.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, insertar.toUtf8().constData(), -1, &st, nullptr);
        int linea = 1;
        while (!in.atEnd()) {
            const QString texto = in.readLine();
            ++linea;
            const QStringList valores = texto.split(QLatin1Char('\t'));
            if (valores.size() != tipos.size())
                return fallar(
                    QStringLiteral("%1:%2: se esperaban %3 valores").arg(archivo).arg(linea).arg(tipos.size()));
            sqlite3_reset(st);
            for (int i = 0; i < valores.size(); ++i) {
                bool ok = true;
                const QVariant v = valorDe(valores[i], tipos[i], &ok);
                if (!ok)
                    return fallar(
                        QStringLiteral("%1:%2: valor no válido '%3'").arg(archivo).arg(linea).arg(valores[i]));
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
        sqlite3_finalize(st);
    }
    if (sqlite3_exec(db, "COMMIT; PRAGMA user_version = 1;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fallar(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_close(db);
    QFile::remove(destino);
    if (!QFile::rename(temporal, destino))
        return fallar(QStringLiteral("no se pudo escribir %1").arg(destino));
    std::printf("Sistema.mdb: %lld tablas\n", static_cast<long long>(archivos.size()));
    return 0;
}
