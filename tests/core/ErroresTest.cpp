/*
 * Pins the Spanish wording of failures at three levels: result codes of SQLite, errno values of
 * the C library, and whole statements that the database refuses. The first two map a number to a
 * phrase and fall back to quoting the number when it is unknown. The third runs bad SQL on a new
 * database and reads the description carried by ErrorBD, which falls back on the phrase for the
 * result code.
 */
#include "apoyo/Entorno.h"
#include "common/ErrorSistema.h"
#include "db/ConexionBD.h"
#include "db/Esquema.h"

#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>
#include <sqlite3.h>

// The texts of the engine and of the C library are English; what reaches the user is said in Spanish.

TEST(Errores, CadaResultadoDelMotorSeDiceEnCastellano) {
    // SQLite keeps the primary code in the low byte of an extended one. SQLITE_IOERR_READ is 266,
    // that is 256 + 10, and 10 is SQLITE_IOERR, so the general disk text applies. The check
    // constraint, 275 = 256 + 19, is reduced the same way.
    const struct {
        const char* prueba;
        int codigo;
        const char* texto;
    } casos[] = {
        {"instrucción que falla", SQLITE_ERROR, "la instrucción no se pudo ejecutar"},
        {"base bloqueada", SQLITE_BUSY, "la base de datos está bloqueada"},
        {"tabla bloqueada", SQLITE_LOCKED, "una tabla de la base de datos está bloqueada"},
        {"sólo lectura", SQLITE_READONLY, "la base de datos es de sólo lectura"},
        {"lectura del disco, código extendido", SQLITE_IOERR_READ, "error de lectura o escritura en el disco"},
        {"base dañada", SQLITE_CORRUPT, "la base de datos está dañada"},
        {"disco lleno", SQLITE_FULL, "no queda espacio en el disco"},
        {"archivo que no se abre", SQLITE_CANTOPEN, "no se pudo abrir el archivo de la base de datos"},
        {"restricción", SQLITE_CONSTRAINT_CHECK, "no se cumple una restricción de la base de datos"},
        {"otro archivo", SQLITE_NOTADB, "el archivo no es una base de datos o tiene otra contraseña"},
        {"sin memoria", SQLITE_NOMEM, "no hay memoria suficiente"},
        {"código que el motor no tiene", 99, "error del motor de base de datos número 99"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(textoErrorMotor(c.codigo), QString::fromUtf8(c.texto)) << c.prueba;
}

TEST(Errores, CadaErrorDelSistemaSeDiceEnCastellano) {
    // EACCES and EPERM share one text. 4000 is no known errno, so the number itself is shown.
    const struct {
        const char* prueba;
        int numero;
        const char* texto;
    } casos[] = {
        {"archivo inexistente", ENOENT, "no existe el archivo o la carpeta"},
        {"sin permiso", EACCES, "permiso denegado"},
        {"operación no permitida", EPERM, "permiso denegado"},
        {"disco lleno", ENOSPC, "no queda espacio en el disco"},
        {"disco de sólo lectura", EROFS, "el disco es de sólo lectura"},
        {"carpeta en lugar de archivo", EISDIR, "es una carpeta, no un archivo"},
        {"archivo en medio de la ruta", ENOTDIR, "una parte de la ruta no es una carpeta"},
        {"nombre largo", ENAMETOOLONG, "el nombre es demasiado largo"},
        {"archivo en uso", EBUSY, "el archivo está en uso"},
        {"demasiados archivos abiertos", EMFILE, "hay demasiados archivos abiertos"},
        {"número que no conoce", 4000, "error del sistema número 4000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(textoErrorSistema(c.numero), QString::fromUtf8(c.texto)) << c.prueba;
}

// A statement the engine refuses is described in Spanish, keeping the names it speaks of.
TEST(Errores, LoQueElMotorRechazaSeDescribeEnCastellano) {
    Entorno e(false);
    const QString ruta = e.ruta(QStringLiteral("Tolvanes.mdb"));
    GeneraBase(ruta);
    ConexionBD db;
    // Fatal on failure, since each statement below needs an open connection.
    ASSERT_EQ(db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true}), 0);
    // The name or word at fault must survive the translation. The COMMIT fails because no
    // transaction was begun. The UNION joins two columns with one; that error has no text of its
    // own and gets the general phrase of SQLITE_ERROR behind a prefix.
    const struct {
        const char* prueba;
        const char* sql;
        const char* texto;
    } casos[] = {
        {"campo inexistente", "SELECT inventado FROM ddjj", "No se encontró el campo 'inventado'."},
        {"tabla sin ese campo", "INSERT INTO ddjj (inventado) VALUES (1)",
         "La tabla 'ddjj' no tiene el campo 'inventado'."},
        {"palabra mal escrita", "SELEC 1", "Error de sintaxis en la instrucción SQL cerca de «SELEC»."},
        {"función inexistente", "SELECT inventada(1)", "No existe la función 'inventada'."},
        {"confirmar sin transacción", "COMMIT", "No hay ninguna transacción para confirmar."},
        {"falla sin texto propio", "SELECT 1, 2 UNION SELECT 1",
         "Error de la base de datos: la instrucción no se pudo ejecutar."},
    };
    for (const auto& c : casos) {
        // Starts empty for each statement, so one that is wrongly accepted fails the comparison
        // below instead of passing with the previous text.
        QString descripcion;
        try {
            db.EjecutarSQL(QString::fromUtf8(c.sql));
        } catch (const ErrorBD& error) {
            descripcion = error.descripcion();
        }
        EXPECT_EQ(descripcion, QString::fromUtf8(c.texto)) << c.prueba;
    }
}
