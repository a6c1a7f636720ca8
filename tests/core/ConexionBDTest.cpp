/*
 * Exercises ConexionBD against real database files: opening and its error numbers, sharing and
 * locks, nested transactions, bound parameters, saved queries and linked tables. Each test builds
 * its file in the folder of its own Entorno with crearBase and opens it with abrir, which gives 0
 * or an error number; operations after that report failure by throwing ErrorBD. Where a second
 * program is needed, the sqlcipher command line plays it, so that locks and encryption are judged
 * from outside the connection class.
 */
#include "apoyo/Entorno.h"
#include "app/Inicio.h"
#include "common/Configuracion.h"
#include "db/Esquema.h"
#include "db/Recordset.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Builds the file with its tables and, if asked, protects it in a second step, so the same schema
// is there either way. It returns a value, so it can only use EXPECT: the ASSERT macros need a
// void function.
QString crearBase(const Entorno& e, const QString& nombre, bool proteger) {
    const QString ruta = e.ruta(nombre);
    GeneraBase(ruta);
    if (proteger) {
        EXPECT_TRUE(Inicio::protejoBase(ruta, nullptr));
    }
    return ruta;
}

// Passes the same password whether or not the file is protected, as both kinds must open with it.
// The result is the number from Abrir, 0 on success.
int abrir(ConexionBD& db, const QString& ruta, bool exclusivo, bool soloLectura = false) {
    return db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = exclusivo, .soloLectura = soloLectura});
}

} // namespace

TEST(ConexionBD, AbreArchivosProtegidosYSinProteger) {
    Entorno e(false);
    ConexionBD db;
    EXPECT_EQ(abrir(db, crearBase(e, QStringLiteral("a.mdb"), false), true), 0);
    EXPECT_FALSE(db.Protegida());
    // The same object is opened again on another file, so it has to be closed first.
    db.Cerrar();
    const QString protegida = crearBase(e, QStringLiteral("b.mdb"), true);
    EXPECT_EQ(abrir(db, protegida, true), 0);
    EXPECT_TRUE(db.Protegida());
    EXPECT_EQ(db.Tablas().size(), 24);
    db.Cerrar();
    // Without the password the file reads as noise.
    QProcess sqlcipher;
    // No key is given to the tool here. An empty error output would mean that the tables could be
    // read, or that the tool never ran.
    sqlcipher.start(QStringLiteral("sqlcipher"), {protegida, QStringLiteral("SELECT count(*) FROM sqlite_master;")});
    sqlcipher.waitForFinished();
    EXPECT_FALSE(sqlcipher.readAllStandardError().isEmpty());
}

TEST(ConexionBD, CadaFallaDeAperturaTieneSuNumero) {
    Entorno e(false);
    const QString ruta = crearBase(e, QStringLiteral("Tolvanes.mdb"), true);

    QFile texto(e.ruta(QStringLiteral("texto.mdb")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("Esto no es una base de datos.\n");
    // Closed so that the text is on disk before the connection looks at it.
    texto.close();

    const QString otraClave = e.ruta(QStringLiteral("otra.mdb"));
    {
        QProcess p;
        // Encrypted by the tool itself under a different key: a real database, which must be told
        // apart from the text file above.
        p.start(QStringLiteral("sqlcipher"),
                {otraClave, QStringLiteral("PRAGMA key='otra'; CREATE TABLE t(a); INSERT INTO t VALUES (1);")});
        ASSERT_TRUE(p.waitForFinished());
    }

    struct Caso {
        const char* que;
        QString ruta;
        int numero;
    } casos[] = {
        {"archivo inexistente", e.ruta(QStringLiteral("no.mdb")), CodigoError::ArchivoNoEncontrado},
        {"archivo que no es una base", texto.fileName(), CodigoError::FormatoNoReconocido},
        {"base con otra contraseña", otraClave, CodigoError::ClaveIncorrecta},
        {"base correcta", ruta, 0},
    };
    for (const Caso& c : casos) {
        // A new connection for each case, so that nothing left by a failed opening can reach the
        // next one.
        ConexionBD db;
        QString descripcion;
        EXPECT_EQ(db.Abrir(c.ruta, QStringLiteral("korb"), {.exclusivo = true, .marca = true}, &descripcion), c.numero)
            << c.que;
        // The three results go together: number 0, connection open and description empty, or else
        // a number, connection closed and some description.
        EXPECT_EQ(db.Abierta(), c.numero == 0) << c.que;
        EXPECT_EQ(descripcion.isEmpty(), c.numero == 0) << c.que;
    }
}

TEST(ConexionBD, LaAperturaExclusivaDejaAfueraALasDemas) {
    Entorno e(false);
    const QString ruta = crearBase(e, QStringLiteral("Tolvanes.mdb"), true);
    ConexionBD duena, otra;
    ASSERT_EQ(abrir(duena, ruta, true), 0);
    // The number depends on what the second one asks for: exclusive use is refused with
    // ArchivoEnUso, a shared reading with AbiertaEnExclusiva.
    EXPECT_EQ(abrir(otra, ruta, true), CodigoError::ArchivoEnUso);
    EXPECT_EQ(abrir(otra, ruta, false, true), CodigoError::AbiertaEnExclusiva);
    duena.Cerrar();
    EXPECT_EQ(abrir(otra, ruta, false, true), 0);
    // Readers share the file; nobody gets it exclusively meanwhile.
    ConexionBD lectora;
    EXPECT_EQ(abrir(lectora, ruta, false, true), 0);
    EXPECT_EQ(abrir(duena, ruta, true), CodigoError::ArchivoEnUso);
}

TEST(ConexionBD, OtroProgramaQueTieneLaBaseBloqueadaDa3045) {
    Entorno e(false);
    const QString ruta = crearBase(e, QStringLiteral("Tolvanes.mdb"), true);
    QProcess sqlcipher;
    // Started without statements, the tool reads them from its input and stays alive while that
    // channel is open, and so does its transaction.
    sqlcipher.start(QStringLiteral("sqlcipher"), {ruta});
    ASSERT_TRUE(sqlcipher.waitForStarted());
    // The key and the page size come before the first access, as SQLCipher needs both to read the
    // file. The SELECT comes last so that its row is printed after the lock and the insert have
    // been run.
    sqlcipher.write(
        QStringLiteral(
            "PRAGMA key='%1';\nPRAGMA cipher_page_size=16384;\nBEGIN EXCLUSIVE;\nINSERT INTO ddjj (cuit, Dj_Generada) VALUES "
            "('1', 'No');\nSELECT 'bloqueada';\n")
            .arg(Configuracion::claveBaseDatos())
            .toUtf8());
    ASSERT_TRUE(sqlcipher.waitForReadyRead(5000));
    ConexionBD db;
    EXPECT_EQ(abrir(db, ruta, true), CodigoError::ArchivoEnUso);
    // End of input makes the tool quit with its transaction uncommitted; SQLite drops the lock,
    // and the same opening that failed now succeeds.
    sqlcipher.closeWriteChannel();
    sqlcipher.waitForFinished();
    EXPECT_EQ(abrir(db, ruta, true), 0);
}

TEST(ConexionBD, SoloLecturaNoEscribe) {
    Entorno e(false);
    const QString ruta = crearBase(e, QStringLiteral("Tolvanes.mdb"), true);
    ConexionBD db;
    ASSERT_EQ(abrir(db, ruta, false, true), 0);
    try {
        db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_Generada) VALUES ('1', 'No')"));
        FAIL() << "escribió en una base abierta para lectura";
    } catch (const ErrorBD& err) {
        EXPECT_EQ(err.numero(), CodigoError::SoloLectura);
    }
}

TEST(ConexionBD, TransaccionesAnidadasDeshacenSoloLoSuyo) {
    Entorno e(false);
    ConexionBD db;
    ASSERT_EQ(abrir(db, crearBase(e, QStringLiteral("Tolvanes.mdb"), false), true), 0);
    // The CUIT and the year are fixed, so the month alone tells the rows apart.
    auto alta = [&](int mes) {
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('1', 2026, ?, 'No')"),
            {mes});
    };
    db.IniciarTransaccion();
    alta(1);
    db.IniciarTransaccion();
    alta(2);
    // Undoes month 2 alone. Months 1 and 3 belong to the outer transaction and are confirmed with
    // it, hence the count of 2.
    db.DeshacerTransaccion();
    alta(3);
    db.ConfirmarTransaccion();
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("ddjj"), QString()), 2);
    EXPECT_FALSE(db.ExisteRegistro(QStringLiteral("ddjj"), QStringLiteral("Dj_Periodo = ?"), {2}));

    // A failed statement inside a transaction leaves nothing behind once it is undone.
    db.IniciarTransaccion();
    alta(4);
    // The same month again is refused. The first row of month 4 did go in, and it is the undo that
    // removes it, so the count is still 2.
    EXPECT_THROW(alta(4), ErrorBD);
    db.DeshacerTransaccion();
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("ddjj"), QString()), 2);
}

TEST(ConexionBD, BuscarYGrabarValorConParametros) {
    Entorno e(false);
    ConexionBD db;
    ASSERT_EQ(abrir(db, crearBase(e, QStringLiteral("Tolvanes.mdb"), false), true), 0);
    // Quotes of both kinds, a semicolon, a comment mark and letters outside ASCII: the text has to
    // come back identical because it travels as a parameter and never as part of the statement.
    const QString nombre = QStringLiteral("O'Higgins \"el Mayorista\" Ñandú; DROP TABLE ddjj;--");
    db.EjecutarSQL(
        QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial) VALUES ('1', '2', ?)"),
        {nombre});
    // Table and field are written in other casing than in the INSERT and must still be found.
    EXPECT_EQ(db.BuscarValor(QStringLiteral("PADRONOPERADORES"), QStringLiteral("ope_razonsocial"),
                             QStringLiteral("Ope_Cuit = ?"), QString(), {QStringLiteral("2")})
                  .toString(),
              nombre);
    // No row has this CUIT, so the fourth argument, the default, comes back.
    EXPECT_EQ(db.BuscarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Ope_RazonSocial"),
                             QStringLiteral("Ope_Cuit = ?"), QStringLiteral("ninguno"), {QStringLiteral("3")})
                  .toString(),
              QStringLiteral("ninguno"));
    // The value comes before the list, which only fills the condition's placeholders. The leading
    // zero of 0221 must survive the saving.
    db.GrabarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Ope_TelPref"), QStringLiteral("Ope_Cuit = ?"),
                   QStringLiteral("0221"), {QStringLiteral("2")});
    EXPECT_TRUE(db.ExisteRegistro(QStringLiteral("PadronOperadores"), QStringLiteral("Ope_TelPref = ?"),
                                  {QStringLiteral("0221")}));
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("ddjj"), QString()), 0);
}

TEST(ConexionBD, ConsultasGuardadasVuelvenAlReabrir) {
    Entorno e(false);
    const QString ruta = crearBase(e, QStringLiteral("Tolvanes.mdb"), false);
    {
        // The block ends the first connection's life, and with it its exclusive hold, before the
        // file is opened again.
        ConexionBD db;
        ASSERT_EQ(abrir(db, ruta, true), 0);
        db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_Generada) VALUES ('1', 'No')"));
        db.CrearConsulta(QStringLiteral("vw_Prueba"), QStringLiteral("SELECT cuit, Dj_Generada FROM ddjj"));
        EXPECT_EQ(db.ContarRegistros(QStringLiteral("vw_Prueba"), QString()), 1);
        EXPECT_EQ(db.Tablas().size(), 24); // the program's bookkeeping is not one of its tables
    }
    ConexionBD db;
    ASSERT_EQ(abrir(db, ruta, true), 0);
    // After reopening, the query is stored but cannot yet be used as a table;
    // MaterializarConsultas brings it back, and then any casing of its name will do.
    EXPECT_FALSE(db.ExisteTabla(QStringLiteral("vw_Prueba")));
    db.MaterializarConsultas();
    EXPECT_EQ(db.Consultas(), QStringList{QStringLiteral("vw_Prueba")});
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("vw_prueba"), QString()), 1);
}

TEST(ConexionBD, VincularTablaExigeArchivoYTabla) {
    Entorno e(false);
    ConexionBD db;
    ASSERT_EQ(abrir(db, crearBase(e, QStringLiteral("Tolvanes.mdb"), true), true), 0);
    // This test does not create Sistema.mdb: it counts on finding it in the environment's folder.
    const QString sistema = e.ruta(QStringLiteral("Sistema.mdb"));
    db.VincularTabla(sistema, QStringLiteral("TipoDDJJ"));
    db.VincularTabla(sistema, QStringLiteral("tipoddjj")); // twice, any casing
    EXPECT_EQ(
        db.BuscarValor(QStringLiteral("TipoDDJJ"), QStringLiteral("descrip"), QStringLiteral("IdTipoDJ = 3"), QString())
            .toString(),
        QStringLiteral("Multas"));
    try {
        db.VincularTabla(sistema, QStringLiteral("NoExiste"));
        ADD_FAILURE() << "vinculó una tabla inexistente";
    } catch (const ErrorBD& err) {
        EXPECT_EQ(err.numero(), CodigoError::TablaNoEncontrada);
    }
    const QString falta = e.ruta(QStringLiteral("Falta.mdb"));
    // SQLite by default creates a database file it cannot find, so besides the exception the test
    // checks that no empty Falta.mdb was left.
    EXPECT_THROW(db.VincularTabla(falta, QStringLiteral("TipoDDJJ")), ErrorBD);
    EXPECT_FALSE(QFile::exists(falta));
}
