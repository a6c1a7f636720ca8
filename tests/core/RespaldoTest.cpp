/*
 * Exercises the backup of the two databases, its check and its restore, partly by calling Respaldo
 * inside the test process and partly by running tolvanes-cli as a child. The usual path is to back
 * up a temporary installation, change its live data so that it differs from the backup, take a
 * text snapshot with estado(), attempt the operation and compare snapshots. Helpers open the
 * databases exclusively and let go of them before the next step, because a database still held
 * makes a restore refuse. Interrupted and paused runs go through environment variables that name a
 * point in the child's work. Parametrized suites take their damaged archives, stop points and disk
 * sizes from constant tables beside them.
 */
#include "db/Respaldo.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/Montaje.h"
#include "apoyo/NombreCaso.h"
#include "common/Carpetas.h"
#include "common/Reloj.h"
#include "db/Esquema.h"
#include "db/Recordset.h"
#include "output/Generacion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <zip.h>

using namespace DeclaracionDatos;

namespace {

// Every row of every table, sorted: what "the same data" means here (the start-up's own mark aside).
QString contenido(const QString& ruta) {
    // A file that does not open gives a marker text instead of ending the test, so the comparison
    // in the caller is what fails. No row can look like the marker, since rows start with a table
    // name and a bar.
    ConexionBD db;
    if (db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true, .soloLectura = true}) != 0)
        return QStringLiteral("(no se abre)");
    QStringList filas;
    for (const QString& tabla : db.Tablas()) {
        // The table name is spliced in through literalSql() because SQL parameters can stand for
        // values but not for table names.
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM %1").arg(literalSql(tabla)), {},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int f = 0; f < rs->RecordCount(); ++f) {
            // The table name leads the row, so equal values in two tables stay distinct: a row (1,
            // x) of a table Sexo becomes "Sexo|1|x".
            QStringList valores{tabla};
            for (int c = 0; c < rs->CantidadCampos(); ++c)
                valores << rs->ValorEn(f, c).toString();
            filas << valores.join(QLatin1Char('|'));
        }
    }
    // Sorting takes table order and row order out of the comparison. A database that was rebuilt
    // by inserting its rows in another sequence still compares equal to the one it came from.
    filas.sort();
    return filas.join(QLatin1Char('\n'));
}

// Holds both databases as text, so one comparison covers the pair and a mix of one restored and
// one old database equals neither the state before nor the state after.
struct Estado {
    QString declaraciones;
    QString referencia;
    // C++20 also derives != from this, which is what ASSERT_NE uses.
    bool operator==(const Estado&) const = default;
};

// contenido() asks for exclusive access to each file, so callers close their own sessions and
// connections before taking a snapshot.
Estado estado(const Entorno& e) {
    return {contenido(e.ruta(QStringLiteral("Tolvanes.mdb"))), contenido(e.ruta(QStringLiteral("Sistema.mdb")))};
}

// The files the program keeps beside its databases, apart from the databases themselves.
QStringList sobrantes(const Entorno& e) {
    // The dated copies that a restore keeps on purpose are not counted:
    // "Sistema.mdb.anterior-20240210-103015" matches none of these patterns. Hidden files are
    // listed too, so a leftover whose name starts with a dot does not escape.
    QStringList lista =
        QDir(e.programa())
            .entryList({QStringLiteral("*.restaurada"), QStringLiteral("*.restauracion*"), QStringLiteral("*.nueva")},
                       QDir::Files | QDir::Hidden);
    return lista;
}

// The update has no WHERE, so every row of MsgConfig gets the same value. A failed ASSERT_EQ in
// here leaves just this function, not the test that called it; tests that depend on the change
// compare snapshots afterwards.
void cambiarReferencia(const Entorno& e, bool activo) {
    ConexionBD db;
    ASSERT_EQ(db.Abrir(e.ruta(QStringLiteral("Sistema.mdb")), QStringLiteral("korb"), {.exclusivo = true}), 0);
    db.EjecutarSQL(QStringLiteral("UPDATE MsgConfig SET Activo = ?"), {activo ? 1 : 0});
}

// A backup of the installation made with its data open, as the running program makes it.
QString respaldar(Entorno& e, const QString& carpeta) {
    // The session has to be closed before returning, since callers go on to take snapshots or
    // restore, and both need the databases free. The check is an EXPECT because the fatal
    // assertions of GoogleTest return without a value and do not compile in a function that
    // returns one.
    Sesion s;
    e.iniciar(s);
    const Respaldo::Resultado r = Respaldo::crear(s.declaraciones, s.referencia, Entorno::kCuitDigitos, carpeta);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    s.cerrarTodo();
    return r.ruta;
}

// Goes through a full session start, unlike insertarDeclaracion(), and writes for the demo agent.
// Tests pass a year such as 2222 that the backup lacks, so the row tells the live data from the
// restored data.
void agregarDeclaracion(Entorno& e, int anio) {
    Sesion s;
    e.iniciar(s);
    s.declaraciones.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                               "Dj_Generada) VALUES (?, 1, 0, ?, 2, 'No')"),
                                {Entorno::kCuitDigitos, anio});
    s.cerrarTodo();
}

// Replaces one entry of a zip by other bytes, and the manifest too when given.
void reemplazarEntrada(const QString& archivo, const QString& nombre, const QByteArray& bytes,
                       const QByteArray& manifiesto = {}) {
    // Both byte arrays must outlive zip_close(): libzip keeps pointers to them and reads them when
    // the archive is written. They are parameters of this function, so they last until it returns,
    // even when the caller passed temporaries.
    int error = 0;
    // With flags 0 the archive must already exist; a missing file gives a null handle instead of a
    // new empty zip.
    zip_t* z = zip_open(QFile::encodeName(archivo).constData(), 0, &error);
    ASSERT_NE(z, nullptr);
    // The assertions in the lambda leave the lambda, not the function, so zip_close() is still
    // reached after a failed replacement. An entry that is absent is a failure: nothing is added
    // under a new name.
    auto cambiar = [&](const QString& entrada, const QByteArray& datos) {
        const zip_int64_t i = zip_name_locate(z, entrada.toUtf8().constData(), 0);
        ASSERT_GE(i, 0);
        // The final 0 tells libzip not to free the buffer, which still belongs to the QByteArray.
        zip_source_t* s = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        ASSERT_EQ(zip_file_replace(z, zip_uint64_t(i), s, 0), 0);
    };
    cambiar(nombre, bytes);
    // An empty manifest means that the one in the archive stays, which leaves its digest
    // describing the old bytes.
    if (!manifiesto.isEmpty())
        cambiar(Respaldo::kManifiesto, manifiesto);
    // Replacements are only queued until this call, which writes the new archive to disk.
    ASSERT_EQ(zip_close(z), 0);
}

// Works on its own copy and flips four bits of the middle byte, for instance 0x00 to 0x5a or 0xff
// to 0xa5. An XOR with a nonzero value always changes the byte, and the length stays the same. The
// input must not be empty, since the middle index has to exist.
QByteArray danarPagina(QByteArray bytes) {
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    return bytes;
}

// A database of the backup replaced by other bytes, with the manifest's digest and size made to
// match, as whoever crafts a backup would.
void reemplazarBase(const QString& archivo, const QString& nombre, const QByteArray& bytes) {
    // With digest and size both matching, a refusal has to come from what the database contains
    // and not from the comparison with the manifest. Tests that want the opposite use
    // reemplazarEntrada() directly.
    QJsonObject raiz = QJsonDocument::fromJson(entrada(leerArchivo(archivo), Respaldo::kManifiesto)).object();
    QJsonArray archivos = raiz.value(QStringLiteral("archivos")).toArray();
    for (qsizetype i = 0; i < archivos.size(); ++i) {
        // toObject() gives a copy, so the edited object has to be stored back into the array, and
        // the array into the root further down. Without those two steps the manifest would keep
        // its old values.
        QJsonObject o = archivos[i].toObject();
        if (o.value(QStringLiteral("nombre")).toString() != nombre)
            continue;
        o.insert(QStringLiteral("sha256"),
                 QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, far above the
        // size of these files.
        o.insert(QStringLiteral("bytes"), double(bytes.size()));
        archivos[i] = o;
    }
    raiz.insert(QStringLiteral("archivos"), archivos);
    reemplazarEntrada(archivo, nombre, bytes, QJsonDocument(raiz).toJson());
}

// Runs statements on a database of the backup (keyed as it is) and puts it back, digest matching.
void cambiarBase(const QString& archivo, const QString& nombre, const QStringList& sentencias) {
    // The database is unpacked into a temporary folder, edited there as an ordinary file and
    // packed again. The folder goes away when the function returns, by which time the new bytes
    // are in the zip.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(nombre);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(entrada(leerArchivo(archivo), nombre));
    // Closed explicitly so that buffered bytes are on disk before the database engine opens the
    // same path.
    f.close();
    {
        // The inner scope ends the connection before the file is read back below, so that the
        // bytes packed are those of a database nobody has open.
        ConexionBD db;
        ASSERT_EQ(db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true}), 0);
        for (const QString& sql : sentencias)
            db.EjecutarSQL(sql);
    }
    reemplazarBase(archivo, nombre, leerArchivo(ruta));
}

// The program's own tables in a file the engine made without a key.
QByteArray baseSinCifrar() {
    // Uses the SQLite interface directly because it sets no key, which leaves the file in plain
    // form. The tables are created from the program's own schema, so that the missing encryption
    // is the difference the check has to find.
    QTemporaryDir carpeta;
    const QByteArray ruta = QFile::encodeName(carpeta.filePath(QStringLiteral("plana.mdb")));
    sqlite3* db = nullptr;
    sqlite3_open(ruta.constData(), &db);
    for (const Esquema::Tabla& t : Esquema::tablas())
        sqlite3_exec(db, Esquema::sqlCreacion(t).toUtf8().constData(), nullptr, nullptr, nullptr);
    // This table is created by hand next to the ones that Esquema::tablas() lists.
    sqlite3_exec(db, "CREATE TABLE tolvanes_consultas (Nombre TEXT NOT NULL PRIMARY KEY, Instruccion TEXT NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The return value is read before the temporary folder is destroyed, so the file is still
    // there.
    return leerArchivo(QFile::decodeName(ruta));
}

} // namespace

// The whole road: a backup made while the program has its databases open, restored into a new
// installation, gives a program that generates the very same archive.
TEST(Respaldo, HechoConElSistemaAbiertoSeRestauraEnUnaInstalacionNuevaYGeneraLoMismo) {
    // The fixed clock decides the backup's file name, the recorded time of the last backup and the
    // suffix of the kept database, all of which are compared literally below.
    Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
    // Declared outside the block so that the zip survives the first installation. The second one
    // has nothing else of the first to draw on.
    QTemporaryDir carpeta;
    QString archivo;
    QByteArray original;
    {
        Entorno entorno;
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        const Respaldo::Resultado r =
            Respaldo::crear(sesion.declaraciones, sesion.referencia, Entorno::kCuitDigitos, carpeta.path());
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        archivo = r.ruta;
        EXPECT_EQ(QFileInfo(archivo).fileName(), QStringLiteral("Respaldo 30712345671 2024-02-10 10.30.15.zip"));
        EXPECT_EQ(entradas(leerArchivo(archivo)),
                  (QStringList{Respaldo::kManifiesto, QStringLiteral("Tolvanes.mdb"), QStringLiteral("Sistema.mdb")}));
        // Still keyed: nothing of the data can be read without the password.
        EXPECT_FALSE(entrada(leerArchivo(archivo), QStringLiteral("Tolvanes.mdb")).startsWith("SQLite format 3"));
        EXPECT_EQ(Respaldo::ultimo(), QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));

        QTemporaryDir salida;
        // The archive is generated from the original data with a fixed period and date, and its
        // bytes are the reference that the restored installation must reproduce.
        const Generacion::Resultado g = Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), salida.path());
        ASSERT_TRUE(g.ok) << g.mensaje.toStdString();
        original = leerArchivo(g.ruta);
        sesion.cerrarTodo();
    }
    Entorno nueva;
    // The check runs on its own first, so that a bad archive is told apart from a failed restore.
    const Respaldo::Resultado v = Respaldo::verificar(archivo, Entorno::kCuitDigitos);
    ASSERT_TRUE(v.ok) << v.mensaje.toStdString();
    EXPECT_EQ(v.manifiesto.cuit, Entorno::kCuitDigitos);
    EXPECT_EQ(v.manifiesto.archivos.size(), 2u);

    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, nueva.programa());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // Only the reference database stood there before; it is kept under a dated name.
    ASSERT_EQ(r.anteriores.size(), 1);
    EXPECT_EQ(QFileInfo(r.anteriores.first()).fileName(), QStringLiteral("Sistema.mdb.anterior-20240210-103015"));
    EXPECT_TRUE(sobrantes(nueva).isEmpty()) << sobrantes(nueva).join(QLatin1Char(' ')).toStdString();

    Sesion restaurada;
    nueva.iniciar(restaurada);
    QTemporaryDir salida;
    const Generacion::Resultado g = Generacion::generar(restaurada, enero2024(), QDate(2024, 2, 15), salida.path());
    ASSERT_TRUE(g.ok) << g.mensaje.toStdString();
    // The comparison is byte for byte, so a row lost, changed or read in a different order by the
    // generator would show here even if the restore reported success.
    EXPECT_EQ(leerArchivo(g.ruta), original);
    restaurada.cerrarTodo();
    // Releases the fixed clock, which is shared by the whole process and would otherwise reach the
    // tests that run afterwards.
    Reloj::fijar({});
}

// A restore keeps what was there under a dated name and puts the backup's data in place.
TEST(Respaldo, RestaurarConservaLoQueHabiaConFecha) {
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    // Taken right after the backup and before any change, so it equals what the zip holds.
    const Estado respaldado = estado(entorno);
    agregarDeclaracion(entorno, 2222);
    cambiarReferencia(entorno, false);
    const Estado posterior = estado(entorno);
    // Guards the test itself: if the two changes had not taken effect, a restore that did nothing
    // would pass the comparison below.
    ASSERT_NE(posterior, respaldado);

    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(estado(entorno), respaldado);
    ASSERT_EQ(r.anteriores.size(), 2);
    // The kept files come in a fixed order, declarations first and reference second, and each must
    // hold the data from just before the restore, not that of the backup.
    EXPECT_EQ(contenido(r.anteriores[0]), posterior.declaraciones);
    EXPECT_EQ(contenido(r.anteriores[1]), posterior.referencia);
    EXPECT_TRUE(sobrantes(entorno).isEmpty());
}

// One way of spoiling a good backup. The archive is edited in place by estropear, then checked on
// behalf of cuit, and the refusal must contain mensaje, which is UTF-8 text.
struct CasoInservible {
    const char* prueba;
    std::function<void(const QString& archivo)> estropear;
    QString cuit;
    const char* mensaje; // what the user is told, in part
};

class RespaldoInservible : public ::testing::TestWithParam<CasoInservible> {};

// A backup that is not this agent's, or is damaged, is refused by both the check and the restore,
// and the installation is left exactly as it was.
TEST_P(RespaldoInservible, SeRechazaSinTocarNada) {
    const CasoInservible& c = GetParam();
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    c.estropear(archivo);
    // The row is added after the backup was made, so an installation that was restored despite the
    // refusal would lose it and the snapshots would differ.
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    // File names are compared as well as data, because a refused restore could leave the rows
    // alone and still drop a working file in the folder.
    const QStringList archivos = QDir(entorno.programa()).entryList(QDir::Files | QDir::Hidden);

    const Respaldo::Resultado v = Respaldo::verificar(archivo, c.cuit);
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.mensaje.contains(QString::fromUtf8(c.mensaje))) << v.mensaje.toStdString();
    const Respaldo::Resultado r = Respaldo::restaurar(archivo, c.cuit, entorno.programa());
    EXPECT_FALSE(r.ok);
    // The check and the restore must refuse with the same words, so a user who verifies first
    // learns exactly what a restore would say.
    EXPECT_EQ(r.mensaje, v.mensaje);
    EXPECT_EQ(estado(entorno), antes);
    EXPECT_EQ(QDir(entorno.programa()).entryList(QDir::Files | QDir::Hidden), archivos);
}

// The table is built before any other file's constants: the agent's CUIT is spelled out.
const QString kAgente = QStringLiteral("30712345671");

// Each damage is built to get past the checks before the one it is about, and the expected text
// tells which check refused. When a check is added or reordered, a case may start to fail with
// another message although the backup is still refused.
const CasoInservible kInservibles[] = {
    {"de otro agente", [](const QString&) {}, QStringLiteral("20123456789"), "El respaldo «"},
    {"con una base alterada",
     [](const QString& a) {
         // Only the database changes here. The manifest keeps the digest of the old bytes, so the
         // mismatch is what gets reported.
         reemplazarEntrada(a, QStringLiteral("Tolvanes.mdb"),
                           danarPagina(entrada(leerArchivo(a), QStringLiteral("Tolvanes.mdb"))));
     },
     kAgente, "no coincide con su huella"},
    {"con una base alterada y su huella rehecha",
     [](const QString& a) {
         // The archive is read once before it is rewritten, so the old digest, the damaged copy
         // and the edited manifest all derive from the same bytes.
         const QByteArray zip = leerArchivo(a);
         const QByteArray danada = danarPagina(entrada(zip, QStringLiteral("Tolvanes.mdb")));
         QByteArray manifiesto = entrada(zip, Respaldo::kManifiesto);
         const QByteArray vieja =
             QCryptographicHash::hash(entrada(zip, QStringLiteral("Tolvanes.mdb")), QCryptographicHash::Sha256).toHex();
         // The old hexadecimal digest is swapped as text inside the manifest. Its size field needs
         // no edit, because danarPagina() keeps the length. The digest then matches and the damage
         // has to be found by working with the database itself.
         manifiesto.replace(vieja, QCryptographicHash::hash(danada, QCryptographicHash::Sha256).toHex());
         reemplazarEntrada(a, QStringLiteral("Tolvanes.mdb"), danada, manifiesto);
     },
     kAgente, "La copia de Tolvanes.mdb del respaldo"},
    {"cortado a la mitad",
     [](const QString& a) {
         // A zip keeps its directory of entries at the end of the file, so cutting the second half
         // away leaves an archive that cannot be opened.
         QFile f(a);
         f.resize(f.size() / 2);
     },
     kAgente, "no es un respaldo del sistema o está dañado"},
    {"con un manifiesto sin agente",
     [](const QString& a) {
         const QByteArray zip = leerArchivo(a);
         QByteArray manifiesto = entrada(zip, Respaldo::kManifiesto);
         manifiesto.replace("\"30712345671\"", "\"\"");
         // The database goes back unchanged: reemplazarEntrada() needs a named entry, and the
         // edited manifest travels as its extra argument.
         reemplazarEntrada(a, QStringLiteral("Tolvanes.mdb"), entrada(zip, QStringLiteral("Tolvanes.mdb")), manifiesto);
     },
     QString(), "no es un respaldo del sistema o está dañado"},
    {"que no es un respaldo",
     [](const QString& a) {
         QFile f(a);
         // Truncating empties the zip before the text is written, so no trace of the archive
         // format remains.
         f.open(QIODevice::WriteOnly | QIODevice::Truncate);
         f.write("no soy un respaldo\n");
     },
     kAgente, "no es un respaldo del sistema o está dañado"},
    {"con una base sin cifrar",
     [](const QString& a) { reemplazarBase(a, QStringLiteral("Tolvanes.mdb"), baseSinCifrar()); }, kAgente,
     "La copia de Tolvanes.mdb del respaldo no está cifrada"},
    {"con una tabla que el sistema no tiene",
     [](const QString& a) {
         // cambiarBase() keeps the encryption and renews the digest, so the extra table is the one
         // thing out of place.
         cambiarBase(a, QStringLiteral("Tolvanes.mdb"), {QStringLiteral("CREATE TABLE ajena (x)")});
     },
     kAgente, "no es una base de datos del sistema: tiene una tabla que el sistema no usa"},
    {"con una columna que el sistema no tiene",
     [](const QString& a) {
         cambiarBase(a, QStringLiteral("Tolvanes.mdb"), {QStringLiteral("ALTER TABLE ddjj ADD COLUMN ajena TEXT")});
     },
     kAgente, "no es una base de datos del sistema: las columnas de la tabla ddjj no son las del sistema"},
    {"sin una tabla del sistema",
     [](const QString& a) {
         // The table is dropped as Integrantes while the message expects integrantes: table names
         // appear in lower case in these refusals.
         cambiarBase(a, QStringLiteral("Tolvanes.mdb"), {QStringLiteral("DROP TABLE Integrantes")});
     },
     kAgente, "no es una base de datos del sistema: le falta la tabla integrantes"},
    {"con una base de referencia sin una tabla",
     [](const QString& a) { cambiarBase(a, QStringLiteral("Sistema.mdb"), {QStringLiteral("DROP TABLE TipoMulta")}); },
     kAgente, "La copia de Sistema.mdb del respaldo no es una base de datos del sistema: le falta la tabla tipomulta"},
    {"con una base de referencia de otras columnas",
     [](const QString& a) {
         // The reference database gets the same check of tables and columns as the declarations.
         // The expected text names the file, so a refusal that blamed the other database would
         // fail.
         cambiarBase(a, QStringLiteral("Sistema.mdb"), {QStringLiteral("ALTER TABLE Sexo ADD COLUMN ajena TEXT")});
     },
     kAgente,
     "La copia de Sistema.mdb del respaldo no es una base de datos del sistema: las columnas de la tabla sexo"},
};
INSTANTIATE_TEST_SUITE_P(Casos, RespaldoInservible, ::testing::ValuesIn(kInservibles), NombreCaso());

// While a process holds the databases (the program running, a command) nothing is replaced.
TEST(Respaldo, NoSeRestauraMientrasOtroTieneLasBases) {
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    // The two databases are held one at a time, so each has to stop the restore by itself. A
    // restore that looked only at Tolvanes.mdb would pass the first round and fail the second.
    for (const char* base : {"Tolvanes.mdb", "Sistema.mdb"}) {
        ConexionBD otro;
        // A plain test is used instead of a fatal assertion so that the other database is still
        // tried when this one does not open.
        if (otro.Abrir(entorno.ruta(QLatin1String(base)), QStringLiteral("korb"), {.exclusivo = true}) != 0) {
            ADD_FAILURE() << base << " does not open";
            continue;
        }
        const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
        EXPECT_FALSE(r.ok) << base;
        EXPECT_EQ(r.mensaje, Respaldo::mensajeEnUso()) << base;
    }
    // Both connections are gone by now, as each ended with its round of the loop, so the snapshot
    // can open the files.
    EXPECT_EQ(estado(entorno), antes);
    EXPECT_TRUE(sobrantes(entorno).isEmpty());
}

namespace {

// What is left of a finished child: cortada tells whether a signal ended it, and the exit code has
// a meaning just when it did not.
struct Corrida {
    bool cortada = false;
    int codigo = -1;
    QString salida;
    QString errores;
};

// Runs the build of the command that can be stopped at a named point and waits for it. Without
// corte the same build runs to its end, which is how the tests start the run that follows an
// interrupted one.
Corrida cli(const Entorno& e, const QStringList& argumentos, const char* corte = nullptr,
            const QProcessEnvironment& extra = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Points the child at the temporary installation; the rest of its environment is inherited
    // from the test process.
    env.insert(QStringLiteral("TOLVANES_CARPETA"), e.programa());
    if (corte)
        env.insert(QStringLiteral("TOLVANES_CORTE"), QString::fromUtf8(corte));
    // Merged last, so a variable given by the caller wins over an inherited one of the same name.
    env.insert(extra);
    p.setProcessEnvironment(env);
    p.start(Entorno::programaConCortes(QStringLiteral("tolvanes-cli")), argumentos);
    p.waitForFinished(120000);
    // QProcess reports a process ended by a signal as CrashExit. That tells a child killed at its
    // stop point from one that ran past it and exited normally.
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

struct CasoCorte {
    const char* prueba;
    const char* punto;
    bool hecho; // whether the work counts as done once the process got there
};

// The two fixtures are empty. They exist so that each suite has its own table, since the points of
// a backup and those of a restore are different.
class CorteEnElRespaldo : public ::testing::TestWithParam<CasoCorte> {};
class CorteEnLaRestauracion : public ::testing::TestWithParam<CasoCorte> {};

// Matches finished names only, so an archive still waiting for its name in a work folder is not
// taken for a backup.
QStringList respaldosEn(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("Respaldo *.zip")}, QDir::Files);
}

} // namespace

// kill -9 while a backup is made leaves the data as they were and no backup but a whole one; the
// next backup clears what the stopped one left.
TEST_P(CorteEnElRespaldo, DejaLosDatosYNingunRespaldoAMedias) {
    const CasoCorte& c = GetParam();
    Entorno entorno;
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    QTemporaryDir carpeta;
    const QStringList orden{QStringLiteral("respaldo"),  QStringLiteral("crear"),
                            QStringLiteral("--cuit"),    Entorno::kCuit,
                            QStringLiteral("--destino"), carpeta.path()};
    const Corrida cortada = cli(entorno, orden, c.punto);
    // Required before going on: if the child ended by itself, the stop point was never reached and
    // the checks below would prove nothing about an interruption.
    ASSERT_TRUE(cortada.cortada) << cortada.errores.toStdString();
    EXPECT_EQ(estado(entorno), antes);
    const QStringList hechos = respaldosEn(carpeta.path());
    // A backup shows up under its name only when it is complete. Stopped at "respaldo-copias" or
    // "respaldo-empaquetado" there must be none, and at "respaldo-renombrado" exactly one, which
    // must also verify.
    ASSERT_EQ(hechos.size(), c.hecho ? 1 : 0);
    if (c.hecho) {
        EXPECT_TRUE(Respaldo::verificar(QDir(carpeta.path()).filePath(hechos.first()), Entorno::kCuitDigitos).ok);
    }

    const Corrida siguiente = cli(entorno, orden);
    EXPECT_EQ(siguiente.codigo, 0) << siguiente.errores.toStdString();
    // The next run has to add a backup without replacing the one that was already finished.
    EXPECT_EQ(respaldosEn(carpeta.path()).size(), hechos.size() + 1);
    // Counts everything in the destination, hidden entries included. After a stop before the
    // rename that is 0 + 1 = 1 entry, so a work folder left by the killed run would make it 2.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              hechos.size() + 1);
}

// The points are listed in the order the work reaches them. Giving the archive its name is the
// step that turns it into a backup.
const CasoCorte kCortesRespaldo[] = {
    {"con las copias hechas", "respaldo-copias", false},
    {"empaquetado sin nombre", "respaldo-empaquetado", false},
    {"ya con su nombre", "respaldo-renombrado", true},
};
INSTANTIATE_TEST_SUITE_P(Casos, CorteEnElRespaldo, ::testing::ValuesIn(kCortesRespaldo), NombreCaso());

// kill -9 while a backup is restored: both databases stay as they were, or, once every file was
// ready, the next start finishes the restore; never one of each.
TEST_P(CorteEnLaRestauracion, DejaTodoComoEstabaOTodoRestaurado) {
    const CasoCorte& c = GetParam();
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    const Estado respaldado = estado(entorno);
    agregarDeclaracion(entorno, 2222);
    cambiarReferencia(entorno, false);
    // Both databases differ from the backup by now, so an outcome that mixes one restored file
    // with one old file matches neither of the two snapshots.
    const Estado posterior = estado(entorno);

    const Corrida cortada = cli(
        entorno,
        {QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"), Entorno::kCuit, archivo},
        c.punto);
    ASSERT_TRUE(cortada.cortada) << cortada.errores.toStdString();
    // The start-up is what settles an interrupted restore, so the outcome is judged after it and
    // not right after the kill.
    const Corrida inicio = cli(entorno, {QStringLiteral("iniciar"), Entorno::kCuit});
    EXPECT_EQ(inicio.codigo, 0) << inicio.errores.toStdString();
    // Confirmation is the turning point. Killed before it, the start must leave the later data;
    // killed after it, the start must carry the restore through to the backup's data.
    EXPECT_EQ(estado(entorno), c.hecho ? respaldado : posterior);
    EXPECT_TRUE(sobrantes(entorno).isEmpty()) << sobrantes(entorno).join(QLatin1Char(' ')).toStdString();
}

// The last point matters most: one database is already replaced and the other is not. The expected
// result is the restored pair, so the start goes forward from there and does not undo the first
// replacement.
const CasoCorte kCortesRestauracion[] = {
    {"con las copias listas sin confirmar", "restauracion-extraida", false},
    {"confirmada sin nada en su lugar", "restauracion-confirmada", true},
    {"con una sola base en su lugar", "restauracion-primera", true},
};
INSTANTIATE_TEST_SUITE_P(Casos, CorteEnLaRestauracion, ::testing::ValuesIn(kCortesRestauracion), NombreCaso());

// The commands: paths are the caller's, refusals say why and exit 1, wrong usage exits 2.
TEST(CliRespaldo, CrearVerificarYRestaurarDesdeOtraCarpeta) {
    Entorno entorno;
    // Serves as the working directory of the commands, apart from the installation, so a relative
    // path resolved against the program's folder would not find anything here.
    QTemporaryDir llamador;
    QDir(llamador.path()).mkdir(QStringLiteral("copias"));
    Entorno::Corrida c =
        entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("crear"), QStringLiteral("--cuit"),
                           Entorno::kCuit, QStringLiteral("--destino"), QStringLiteral("copias")},
                          llamador.path());
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    // The command prints the path of the new backup on its standard output, and it must be
    // absolute even though the destination was given as a relative one.
    const QString ruta = c.salida.trimmed();
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(llamador.path()).filePath(QStringLiteral("copias")));
    const QString relativa = QStringLiteral("copias/") + QFileInfo(ruta).fileName();

    c = entorno.correrCli(
        {QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"), Entorno::kCuit, relativa},
        llamador.path());
    EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_TRUE(c.salida.startsWith(QStringLiteral("Respaldo correcto: del "))) << c.salida.toStdString();

    // The file is sound and belongs to the demo agent, so the refusal is about the CUIT asked for,
    // and its text names the agent that the backup does belong to.
    c = entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"),
                           QStringLiteral("20-12345678-9"), relativa},
                          llamador.path());
    EXPECT_EQ(c.codigo, 1);
    EXPECT_TRUE(c.errores.contains(QStringLiteral("es del agente C.U.I.T. 30-71234567-1"))) << c.errores.toStdString();

    {
        // Held by the test process while the child tries to restore. The block ends it, and the
        // same command is then expected to succeed.
        ConexionBD programa; // the program running
        ASSERT_EQ(
            programa.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"), {.exclusivo = true}),
            0);
        c = entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"),
                               Entorno::kCuit, relativa},
                              llamador.path());
        EXPECT_EQ(c.codigo, 1);
        // The command must show the very text that the library gives, with nothing added on the
        // error output.
        EXPECT_EQ(c.errores.trimmed(), Respaldo::mensajeEnUso());
    }
    c = entorno.correrCli(
        {QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"), Entorno::kCuit, relativa},
        llamador.path());
    EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_TRUE(c.salida.startsWith(QStringLiteral("Respaldo restaurado: del "))) << c.salida.toStdString();

    // Wrong usage has its own exit code, 2, so a script can tell a mistyped command from a backup
    // that was refused, which gives 1.
    const struct {
        const char* prueba;
        QStringList argumentos;
    } usos[] = {
        {"sin acción", {QStringLiteral("respaldo")}},
        {"sin archivo",
         {QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"), Entorno::kCuit}},
        {"sin CUIT", {QStringLiteral("respaldo"), QStringLiteral("restaurar"), relativa}},
        {"opción desconocida",
         {QStringLiteral("respaldo"), QStringLiteral("crear"), QStringLiteral("--cuit"), Entorno::kCuit,
          QStringLiteral("--otra"), QStringLiteral("x")}},
    };
    for (const auto& u : usos)
        EXPECT_EQ(entorno.correrCli(u.argumentos, llamador.path()).codigo, 2) << u.prueba;
}

namespace {

// The same number in two forms: the host's table and the command line use the one with hyphens,
// the program's own tables the one with digits alone. Both have to change together.
const QString kOtroCuit = QStringLiteral("20-12345678-6");
const QString kOtroDigitos = QStringLiteral("20123456786");

// A second agent of the host whose rows are a copy of the demo agent's, in every table that has one.
void agregarOtroAgente(const Entorno& e) {
    {
        // The host's database has to list the agent as well, because a session is later started
        // for it. The block closes this connection before the program's database is opened.
        ConexionBD anfitrion;
        ASSERT_EQ(anfitrion.Abrir(QDir(e.anfitrion()).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"),
                                  {.exclusivo = true}),
                  0);
        anfitrion.EjecutarSQL(QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) "
                                             "VALUES (1002, ?, 'OTRO MERCADO S.A.', 2)"),
                              {kOtroCuit});
    }
    ConexionBD db;
    ASSERT_EQ(db.Abrir(e.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"), {.exclusivo = true}), 0);
    for (const QString& tabla : db.Tablas()) {
        // Tables without the column hold nothing that belongs to one agent, so there is nothing to
        // duplicate in them.
        if (!db.TieneCampo(QStringLiteral("Cuit"), tabla))
            continue;
        // Copying through a temporary table avoids naming columns: the rows are taken whole, their
        // CUIT is changed in the copy, and the insert relies on the copy having the same column
        // order as its source.
        db.EjecutarSQL(
            QStringLiteral("CREATE TEMP TABLE copia AS SELECT * FROM %1 WHERE Cuit = ?").arg(literalSql(tabla)),
            {Entorno::kCuitDigitos});
        db.EjecutarSQL(QStringLiteral("UPDATE copia SET Cuit = ?"), {kOtroDigitos});
        db.EjecutarSQL(QStringLiteral("INSERT INTO %1 SELECT * FROM copia").arg(literalSql(tabla)));
        // Dropped at the end of each round because the next table creates its copy under the same
        // name.
        db.EjecutarSQL(QStringLiteral("DROP TABLE copia"));
    }
}

// One agent's rows in every table that has them, sorted.
QString filasDe(const Entorno& e, const QString& cuit) {
    // Gives the same text format as contenido(), limited to one agent, so that two agents in one
    // file can be compared separately. The CUIT is expected as bare digits, as these tables store
    // it.
    ConexionBD db;
    if (db.Abrir(e.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"),
                 {.exclusivo = true, .soloLectura = true}) != 0)
        return QStringLiteral("(no se abre)");
    QStringList filas;
    for (const QString& tabla : db.Tablas()) {
        if (!db.TieneCampo(QStringLiteral("Cuit"), tabla))
            continue;
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM %1 WHERE Cuit = ?").arg(literalSql(tabla)), {cuit},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int f = 0; f < rs->RecordCount(); ++f) {
            QStringList valores{tabla};
            for (int c = 0; c < rs->CantidadCampos(); ++c)
                valores << rs->ValorEn(f, c).toString();
            filas << valores.join(QLatin1Char('|'));
        }
    }
    filas.sort();
    return filas.join(QLatin1Char('\n'));
}

// Writes straight to the file instead of starting a session, so that a row can be added for either
// agent. The installation must not be open elsewhere at that moment.
void insertarDeclaracion(const Entorno& e, const QString& cuit, int anio) {
    ConexionBD db;
    ASSERT_EQ(db.Abrir(e.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"), {.exclusivo = true}), 0);
    db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                  "Dj_Generada) VALUES (?, 1, 0, ?, 2, 'No')"),
                   {cuit, anio});
}

// Whether the process has stopped itself (SIGSTOP) at its pause point.
bool parado(qint64 pid) {
    // Linux describes a process here in one line, such as "123 (tolvanes-cli) T 1 ...", where the
    // letter after the name is its state and T means stopped.
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    // A process that is already gone has no such file and counts as not stopped, so the waiting
    // loop also looks at whether it is still running.
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = estado.readAll();
    // The name may itself contain spaces or parentheses, so the search is for the last closing
    // one. The state letter comes two characters later, after a space. A line without a
    // parenthesis gives -1 and the answer is false.
    const int cierre = linea.lastIndexOf(')');
    return cierre > 0 && linea.mid(cierre + 2, 1) == "T";
}

// System entries are included so that a link whose target is missing is listed as well.
QStringList restosDeTrabajo(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral(".tolvanes-respaldo-*")},
                                   QDir::AllEntries | QDir::Hidden | QDir::System);
}

} // namespace

// The declaration database holds every agent of the host: restoring one agent's backup puts back
// that agent's rows in every table and leaves the other agent's rows, and the reference database
// they share, as they are; the user is told why the reference database stayed.
TEST(Respaldo, RestaurarUnAgenteDejaLosDatosDeOtroComoEstan) {
    Entorno entorno;
    {
        Sesion sesion;
        entorno.iniciar(sesion);
        // The data is loaded before the second agent is created, since that agent's rows are
        // copied from these.
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        sesion.cerrarTodo();
    }
    agregarOtroAgente(entorno);
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    // The expected result for the restored agent, taken before the later changes. It must not be
    // empty, or a restore that deleted the rows would look correct.
    const QString respaldado = filasDe(entorno, Entorno::kCuitDigitos);
    ASSERT_FALSE(respaldado.isEmpty());

    // Both agents get a row after the backup, and their fates must differ: the one for 2222
    // disappears with the restore and the one for 3333 stays.
    insertarDeclaracion(entorno, Entorno::kCuitDigitos, 2222);
    insertarDeclaracion(entorno, kOtroDigitos, 3333);
    cambiarReferencia(entorno, false);
    const Estado antes = estado(entorno);
    const QString delOtro = filasDe(entorno, kOtroDigitos);

    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(filasDe(entorno, Entorno::kCuitDigitos), respaldado);
    EXPECT_EQ(filasDe(entorno, kOtroDigitos), delOtro);
    EXPECT_EQ(estado(entorno).referencia, antes.referencia);
    // Just the declarations were replaced, so one earlier file is kept. It holds the rows of both
    // agents as they were before the restore.
    ASSERT_EQ(r.anteriores.size(), 1);
    EXPECT_EQ(contenido(r.anteriores.first()), antes.declaraciones);
    EXPECT_EQ(r.avisos, QStringList{QStringLiteral("Se conservó la base de referencia Sistema.mdb de la instalación "
                                                   "porque también la usan los agentes C.U.I.T. 20-12345678-6.")});
    EXPECT_TRUE(sobrantes(entorno).isEmpty()) << sobrantes(entorno).join(QLatin1Char(' ')).toStdString();
    // Starting a session for the other agent shows that the merged database still serves an agent
    // the restore was not about.
    Sesion otro;
    entorno.iniciar(otro, kOtroCuit);
}

// A restore is for an agent of the host: a backup made out to a CUIT the host does not list is
// refused before anything is touched.
TEST(CliRespaldo, RestaurarSoloParaUnAgenteDelAnfitrion) {
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    // The manifest's CUIT is edited to equal the one on the command line. That gets past the
    // comparison between backup and agent, so the refusal has to come from the host's list.
    QJsonObject manifiesto = QJsonDocument::fromJson(entrada(leerArchivo(archivo), Respaldo::kManifiesto)).object();
    manifiesto.insert(QStringLiteral("cuit"), QStringLiteral("20111111112"));
    // Here the manifest is itself the entry to replace, so it goes in as the named entry and the
    // optional argument stays unused.
    reemplazarEntrada(archivo, Respaldo::kManifiesto, QJsonDocument(manifiesto).toJson());
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);

    const Entorno::Corrida c = entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("restaurar"),
                                                  QStringLiteral("--cuit"), QStringLiteral("20-11111111-2"), archivo});
    EXPECT_EQ(c.codigo, 1);
    EXPECT_EQ(c.errores.trimmed(), QStringLiteral("El agente C.U.I.T. 20-11111111-2 no figura en la base de datos del "
                                                  "anfitrión: no se restaura su respaldo."));
    EXPECT_EQ(estado(entorno), antes);
    EXPECT_TRUE(sobrantes(entorno).isEmpty());
}

// A link planted where backups keep their work folders, named like one of them, is never followed:
// what it points to stays whole after a backup, a check, a restore and a start.
TEST(Respaldo, UnEnlaceConNombreDeCarpetaDeTrabajoNoSeSigue) {
    Entorno entorno;
    QTemporaryDir destino;
    QTemporaryDir ajena;
    // A file outside both the installation and the destination. If some cleaning step followed the
    // link, this is what would disappear.
    const QString importante = QDir(ajena.path()).filePath(QStringLiteral("importante.txt"));
    QFile f(importante);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no se borra\n");
    f.close();
    // The folder is created ahead of time so that a link can wait in it before the program first
    // uses it. The other link waits in the backup's destination.
    QDir(entorno.programa()).mkdir(QStringLiteral("trabajo"));
    for (const QString& lugar : {destino.path(), entorno.ruta(QStringLiteral("trabajo"))})
        EXPECT_TRUE(QFile::link(ajena.path(), QDir(lugar).filePath(QStringLiteral(".tolvanes-respaldo-trampa"))));

    const QString archivo = respaldar(entorno, destino.path());
    const Respaldo::Resultado v = Respaldo::verificar(archivo, Entorno::kCuitDigitos);
    EXPECT_TRUE(v.ok) << v.mensaje.toStdString();
    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    // Calls the completion step directly, without a whole session. An empty text is its answer
    // when there is nothing to report.
    EXPECT_EQ(Respaldo::completarRestauracion(entorno.programa()), QString());
    EXPECT_TRUE(QFile::exists(importante));
    // Listing the folder also catches the opposite mistake, in which the file survives but copies
    // of the data were written through the link.
    EXPECT_EQ(QDir(ajena.path()).entryList(QDir::Files), QStringList{QStringLiteral("importante.txt")});
}

// Two installations back up into one shared folder at the same moment: each works in a folder of
// its own, neither removes the other's, and both backups come out whole.
TEST(CliRespaldo, DosRespaldosALaVezEnUnaMismaCarpetaSalenLosDos) {
    Entorno primera;
    Entorno segunda;
    QTemporaryDir destino;
    const QStringList orden{QStringLiteral("respaldo"),  QStringLiteral("crear"),
                            QStringLiteral("--cuit"),    Entorno::kCuit,
                            QStringLiteral("--destino"), destino.path()};
    // The first backup is frozen with its copies made and its work folder in place, which gives
    // the second one a chance to mistake that folder for an abandoned one. A pause makes the
    // overlap certain instead of leaving it to timing.
    QProcess demorado;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), primera.programa());
    env.insert(QStringLiteral("TOLVANES_PAUSA"), QStringLiteral("respaldo-copias"));
    demorado.setProcessEnvironment(env);
    demorado.start(Entorno::programaConCortes(QStringLiteral("tolvanes-cli")), orden);
    ASSERT_TRUE(demorado.waitForStarted());
    // Waiting for the end for 50 ms doubles as a sleep and lets QProcess notice an early exit. At
    // most 2400 rounds give 2400 × 50 ms = 120 s, and the loop ends sooner if the child stops
    // itself or dies.
    for (int i = 0; i < 2400 && !parado(demorado.processId()) && demorado.state() == QProcess::Running; ++i)
        demorado.waitForFinished(50);
    ASSERT_TRUE(parado(demorado.processId())) << demorado.readAllStandardError().toStdString();

    // Runs from start to finish while the first process stands still, so any cleaning it does in
    // the shared folder happens with the first one's folder in use.
    const Entorno::Corrida otra = segunda.correrCli(orden);
    EXPECT_EQ(otra.codigo, 0) << otra.errores.toStdString();
    ::kill(pid_t(demorado.processId()), SIGCONT);
    // The child has just been told to continue and must finish normally with the copies it had
    // made before the pause.
    ASSERT_TRUE(demorado.waitForFinished(120000));
    EXPECT_EQ(demorado.exitCode(), 0) << demorado.readAllStandardError().toStdString();

    const QStringList hechos = respaldosEn(destino.path());
    ASSERT_EQ(hechos.size(), 2);
    for (const QString& hecho : hechos)
        EXPECT_TRUE(Respaldo::verificar(QDir(destino.path()).filePath(hecho), Entorno::kCuitDigitos).ok)
            << hecho.toStdString();
    // The destination must hold the two backups and nothing else, so each process also removed its
    // own work folder.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), hechos);
}

// kill -9 while a backup is checked leaves no copy of the data in the temporary folder; the one in
// the program's work folder goes at the next start, or with the next check.
TEST(CliRespaldo, UnaVerificacionCortadaNoDejaCopias) {
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    QTemporaryDir temporal;
    // Starts empty on purpose: cli() lays it over the inherited environment, so the temporary
    // folder is the one setting that changes. A private one makes a stray copy easy to spot.
    QProcessEnvironment env;
    env.insert(QStringLiteral("TMPDIR"), temporal.path());
    const QStringList orden{QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"),
                            Entorno::kCuit, archivo};
    const QString trabajo = entorno.ruta(QStringLiteral("trabajo"));
    // Two independent ways of clearing the leftovers. Each has to be enough by itself, so the
    // check is interrupted again before each one.
    const struct {
        const char* prueba;
        QStringList siguiente;
    } siguientes[] = {
        {"el inicio", {QStringLiteral("iniciar"), Entorno::kCuit}},
        {"otra verificación", orden},
    };
    for (const auto& s : siguientes) {
        const Corrida cortada = cli(entorno, orden, "verificacion-extraida", env);
        EXPECT_TRUE(cortada.cortada) << s.prueba;
        EXPECT_EQ(QDir(temporal.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList())
            << s.prueba;
        // Proves that the interruption did leave something to clear. Being exactly one, it also
        // shows that nothing from the round before has piled up.
        EXPECT_EQ(restosDeTrabajo(trabajo).size(), 1) << s.prueba;
        const Corrida despues = cli(entorno, s.siguiente, nullptr, env);
        EXPECT_EQ(despues.codigo, 0) << s.prueba << despues.errores.toStdString();
        EXPECT_EQ(restosDeTrabajo(trabajo), QStringList()) << s.prueba;
    }
}

namespace {

// A case for a check or a restore on a disk sized to run out at a chosen moment.
struct CasoSinLugar {
    const char* prueba;
    bool restaurar;
    // Room left on the program's disk beyond its files: none of the backup's copies, or those copies
    // but not the new database. Unused for a check, whose work folder gets a tiny disk.
    bool caberCopias;
};

class SinLugarEnElDisco : public ::testing::TestWithParam<CasoSinLugar> {};

} // namespace

// A disk without room while a backup is checked or restored is told as such, never as a damaged
// backup, and the data stay as they were.
TEST_P(SinLugarEnElDisco, LoDiceYNoTocaNada) {
    const CasoSinLugar& c = GetParam();
    // Mounting a small disk needs root, so the test is skipped, not failed, for other users.
    if (::geteuid() != 0)
        GTEST_SKIP() << Montaje::razonSinMontaje();
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    Respaldo::Resultado r;
    QTemporaryDir otra;
    const QString programa = QDir(otra.path()).filePath(QStringLiteral("programa"));
    // Optional because the size and place of the disk depend on the branch taken. Declared after
    // the temporary folders, it is destroyed before them, while the folder it stands on still
    // exists.
    std::optional<Montaje> chico;
    if (!c.restaurar) {
        // 64 << 10 is 65536 bytes, the size of the disk placed where the check keeps its work
        // folders. The installation's own databases are not on it.
        chico.emplace(Montaje::chico(entorno.ruta(QStringLiteral("trabajo")), 64 << 10));
        ASSERT_TRUE(chico->listo());
        r = Respaldo::verificar(archivo, Entorno::kCuitDigitos);
    } else {
        // A program's folder on a disk that holds its files and little more.
        ASSERT_TRUE(QFile::copy(QDir(entorno.anfitrion()).filePath(QStringLiteral("vexo.mdb")),
                                QDir(otra.path()).filePath(QStringLiteral("vexo.mdb"))));
        const QByteArray zip = leerArchivo(archivo);
        // These are the unpacked sizes, which is what the copies take once they are out of the
        // zip.
        const qint64 copias =
            entrada(zip, QStringLiteral("Tolvanes.mdb")).size() + entrada(zip, QStringLiteral("Sistema.mdb")).size();
        const qint64 ocupado = QFileInfo(entorno.ruta(QStringLiteral("Tolvanes.mdb"))).size() +
                               QFileInfo(entorno.ruta(QStringLiteral("Sistema.mdb"))).size();
        // If the databases took 300 KiB and the copies another 300 KiB, the disk would have 300 +
        // 128 = 428 KiB when the copies must not fit and 300 + 300 + 128 = 728 KiB when they must.
        // In the second case the space runs out later, while the restored database is being built.
        chico.emplace(Montaje::chico(programa, int(ocupado + (c.caberCopias ? copias : 0) + (128 << 10))));
        ASSERT_TRUE(chico->listo());
        // Copied after mounting, since files put in the folder earlier would be hidden beneath the
        // new disk.
        for (const char* base : {"Tolvanes.mdb", "Sistema.mdb"})
            EXPECT_TRUE(QFile::copy(entorno.ruta(QLatin1String(base)), QDir(programa).filePath(QLatin1String(base))));
        r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, programa);
        // The comparison is with the installation the files were copied from, so it shows that
        // running out of space changed neither database. The listing below shows that no partial
        // copy stayed behind.
        EXPECT_EQ(contenido(QDir(programa).filePath(QStringLiteral("Tolvanes.mdb"))), antes.declaraciones);
        EXPECT_EQ(contenido(QDir(programa).filePath(QStringLiteral("Sistema.mdb"))), antes.referencia);
        EXPECT_EQ(QDir(programa).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("Sistema.mdb"), QStringLiteral("Tolvanes.mdb")}));
    }
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(QStringLiteral("no queda espacio en el disco"))) << r.mensaje.toStdString();
    // A full disk and a damaged file can both surface as a failed write or read. Blaming the
    // backup could lead someone to discard a good one, so that word must not appear.
    EXPECT_FALSE(r.mensaje.contains(QStringLiteral("dañado"))) << r.mensaje.toStdString();
}

const CasoSinLugar kSinLugar[] = {
    {"al verificar", false, false},
    {"al copiar el respaldo para restaurarlo", true, false},
    {"al armar la base restaurada", true, true},
};
INSTANTIATE_TEST_SUITE_P(Casos, SinLugarEnElDisco, ::testing::ValuesIn(kSinLugar), NombreCaso());

// A backup writes when and where it was made into the installation's settings without dropping
// any of their lines, comments included, and its manifest names the program's version.
TEST(Respaldo, AnotaseEnLosAjustesSinPerderComentariosYNombraLaVersion) {
    Entorno entorno;
    // Mixes both comment marks with a section of another program, because rewriting the file
    // through a settings class would drop the comments.
    const QByteArray ajustes = "; Ajustes de la instalación\n"
                               "# no borrar\n"
                               "[Otra]\n"
                               "; la clave de abajo es de otro programa\n"
                               "valor=1\n";
    {
        QFile f(entorno.ruta(QStringLiteral("Tolvanes.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ajustes);
    }
    QTemporaryDir carpeta;
    // The folder name contains a comma, a semicolon and quotes, characters with a meaning in INI
    // files. It has to come back unchanged from carpetaUltima().
    const QString destino = QDir(carpeta.path()).filePath(QStringLiteral("copias, de hoy; \"todas\""));
    ASSERT_TRUE(QDir().mkpath(destino));
    QString archivo;
    // Two backups at different times, 10:30:15 and 11:00, show that the second mark replaces the
    // first: one "Ultimo=" line remains and it gives the later time.
    for (const QTime hora : {QTime(10, 30, 15), QTime(11, 0)}) {
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), hora));
        archivo = respaldar(entorno, destino);
    }
    Reloj::fijar({});
    const QByteArray escrito = leerArchivo(entorno.ruta(QStringLiteral("Tolvanes.ini")));
    // The original text must still open the file exactly as written, so the program's own lines
    // come after it.
    EXPECT_TRUE(escrito.startsWith(ajustes)) << escrito.toStdString();
    EXPECT_EQ(escrito.count("Ultimo="), 1) << escrito.toStdString();
    EXPECT_EQ(Respaldo::ultimo(), QDateTime(QDate(2024, 2, 10), QTime(11, 0)));
    EXPECT_EQ(Respaldo::carpetaUltima(), destino);
    // Reading the file with QSettings confirms that the other program's value is still found under
    // its section after the new lines were written.
    EXPECT_EQ(QSettings(entorno.ruta(QStringLiteral("Tolvanes.ini")), QSettings::IniFormat)
                  .value(QStringLiteral("Otra/valor"))
                  .toString(),
              QStringLiteral("1"));

    const QJsonObject manifiesto =
        QJsonDocument::fromJson(entrada(leerArchivo(archivo), Respaldo::kManifiesto)).object();
    EXPECT_EQ(manifiesto.value(QStringLiteral("version")).toString(), QStringLiteral(TOLVANES_VERSION));
    // Without this, an empty version macro would equal an empty or missing value in the manifest
    // and the line above would pass.
    EXPECT_FALSE(QStringLiteral(TOLVANES_VERSION).isEmpty());
}

namespace {

// The modes that are not the owner's only among what a backup, a check or a restore leaves in a
// folder: its work folders (0700, and what they hold 0600), backups and restore pieces (0600).
QStringList modosAbiertos(const QString& carpeta, int* vistos) {
    // An empty list means that nothing had the wrong mode, but it is also what a folder with no
    // matching entries gives. The count in vistos lets the caller tell the two apart; it is added
    // to, not reset, and must not be null.
    QStringList abiertos;
    auto mirar = [&](const QString& ruta) {
        struct stat st {};
        // lstat describes a link itself and not its target. An entry that is gone by now is
        // skipped and not counted.
        if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
            return;
        ++*vistos;
        const mode_t esperado = S_ISDIR(st.st_mode) ? 0700 : 0600;
        // The mask keeps the permission bits and the three special ones, and drops the file type.
        // A file with mode 0644 differs from 0600 and is listed with its path and "644".
        if ((st.st_mode & 07777) != esperado)
            abiertos << QStringLiteral("%1 %2").arg(ruta).arg(st.st_mode & 07777, 0, 8);
    };
    const QStringList nuestros{QStringLiteral(".tolvanes-respaldo-*"), QStringLiteral("*.restaurada"),
                               QStringLiteral("Tolvanes.restauracion"), QStringLiteral("Respaldo *.zip")};
    for (const QString& nombre : QDir(carpeta).entryList(nuestros, QDir::AllEntries | QDir::Hidden)) {
        const QString ruta = QDir(carpeta).filePath(nombre);
        mirar(ruta);
        // Walks down into work folders. For a plain file there is nothing inside, so the loop does
        // not run.
        QDirIterator dentro(ruta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (dentro.hasNext())
            mirar(dentro.next());
    }
    return abiertos;
}

} // namespace

// What a backup, a check and a restore write (the backup, their work folders and copies, the
// restore's pieces and record) is its owner's only, whatever the process's umask.
TEST(CliRespaldo, LoQueEscribeEsSoloDeSuDueno) {
    // The usual umask, for this process and the commands it starts.
    struct Umask {
        // The member's initializer sets the new mask and stores the previous one in a single step,
        // and the destructor puts it back even if an assertion ends the test early. Under 022 a
        // file created with 0666 becomes 0644, so a mode of 0600 has to come from the program.
        mode_t anterior = ::umask(022);
        ~Umask() { ::umask(anterior); }
    } umask;
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    // Each command is killed at a point where its working files are on disk, since a run that ends
    // normally would have removed them before they could be inspected.
    const struct {
        const char* prueba;
        QStringList orden;
        const char* punto;
        QStringList carpetas;
    } cortes[] = {
        {"un respaldo",
         {QStringLiteral("respaldo"), QStringLiteral("crear"), QStringLiteral("--cuit"), Entorno::kCuit,
          QStringLiteral("--destino"), carpeta.path()},
         "respaldo-empaquetado",
         {carpeta.path()}},
        {"una verificación",
         {QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"), Entorno::kCuit, archivo},
         "verificacion-extraida",
         {entorno.ruta(QStringLiteral("trabajo"))}},
        {"una restauración",
         {QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"), Entorno::kCuit, archivo},
         "restauracion-confirmada",
         {entorno.programa(), entorno.ruta(QStringLiteral("trabajo"))}},
    };
    for (const auto& c : cortes) {
        EXPECT_TRUE(cli(entorno, c.orden, c.punto).cortada) << c.prueba;
        for (const QString& lugar : c.carpetas) {
            int vistos = 0;
            EXPECT_EQ(modosAbiertos(lugar, &vistos), QStringList()) << c.prueba;
            // At least two entries must have been seen, so a stop that came too early or a changed
            // file name cannot make the empty list above pass unnoticed.
            EXPECT_GT(vistos, 1) << c.prueba << " " << lugar.toStdString();
        }
    }
    // And what the restore puts in place.
    EXPECT_EQ(cli(entorno, {QStringLiteral("iniciar"), Entorno::kCuit}).codigo, 0);
    for (const char* base : {"Tolvanes.mdb", "Sistema.mdb"}) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(entorno.ruta(QLatin1String(base))).constData(), &st), 0) << base;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << base;
    }
}

namespace {

// An entry of n equal bytes made as it is read: a huge entry without a huge buffer.
struct Relleno {
    // The number of bytes still to give is total minus dados, which never goes below zero.
    zip_uint64_t total;
    char byte;
    zip_uint64_t dados = 0;
};

// A libzip source callback: the library calls it with a command, and the meaning of destino and of
// the result depends on that command.
zip_int64_t rellenar(void* datos, void* destino, zip_uint64_t largo, zip_source_cmd_t orden) {
    auto* r = static_cast<Relleno*>(datos);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        // Starting over at each opening lets the library read the entry more than once.
        r->dados = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // Returning 0 marks the end of the data. With a total of 10 and reads of 4, the calls give
        // 4, 4, 2 and then 0.
        const zip_uint64_t n = std::min(largo, r->total - r->dados);
        std::memset(destino, r->byte, n);
        r->dados += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(destino);
        zip_stat_init(st);
        // The size is announced ahead of reading, and the flag in valid tells the library that
        // this field can be used.
        st->size = r->total;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        // The error command expects two integers, and zeros mean that there is no error to report.
        std::memset(destino, 0, 2 * sizeof(int));
        return 2 * sizeof(int);
    case ZIP_SOURCE_SUPPORTS:
        // Lists the commands the callback answers, ended by -1. There is no seeking, so the entry
        // can only be read from start to end.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                              ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        // Closing and freeing need no work, because the Relleno belongs to armarZip() and not to
        // the source.
        return 0;
    }
}

// A zip of the given entries, each either bytes or a run of one byte deflated.
struct Entrada {
    QString nombre;
    QByteArray bytes;
    zip_uint64_t relleno = 0;
    char byte = 0;
};

void armarZip(const QString& ruta, const std::vector<Entrada>& entradas) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    // Holding each Relleno through a pointer keeps its address fixed when the vector grows, which
    // matters because the sources already added refer to it. The vector also outlives zip_close(),
    // where the sources are read.
    std::vector<std::unique_ptr<Relleno>> rellenos;
    for (const Entrada& e : entradas) {
        zip_source_t* fuente = nullptr;
        if (e.relleno) {
            rellenos.push_back(std::make_unique<Relleno>(Relleno{e.relleno, e.byte}));
            fuente = zip_source_function(z, rellenar, rellenos.back().get());
        } else {
            fuente = zip_source_buffer(z, e.bytes.constData(), zip_uint64_t(e.bytes.size()), 0);
        }
        const zip_int64_t i = zip_file_add(z, e.nombre.toUtf8().constData(), fuente, 0);
        ASSERT_GE(i, 0);
        // Level 1 is the fastest setting and is enough here: a run of equal bytes shrinks so much
        // that the archive stays below the limit the test asserts.
        zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, 1);
    }
    // The gigabyte is produced and compressed during this call; until then the entries are only
    // descriptions.
    ASSERT_EQ(zip_close(z), 0);
}

constexpr zip_uint64_t kUnGiga = zip_uint64_t(1) << 30;

// Builds a manifest with the expected structure and a chosen size for the declarations. The
// digests are placeholders that match nothing, so the refusal has to come before any digest is
// compared. The size 4 of Sistema.mdb is the length of "nada", the content given to it in the
// table below.
QByteArray manifiestoCon(qint64 bytesDeclaraciones) {
    QJsonArray archivos;
    for (const auto& [nombre, bytes] : {std::pair{QStringLiteral("Tolvanes.mdb"), bytesDeclaraciones},
                                        std::pair{QStringLiteral("Sistema.mdb"), qint64(4)}})
        archivos.append(QJsonObject{{QStringLiteral("nombre"), nombre},
                                    {QStringLiteral("sha256"), QStringLiteral("00")},
                                    {QStringLiteral("bytes"), double(bytes)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("formato"), 1},
                                     {QStringLiteral("version"), QStringLiteral("1.0.1")},
                                     {QStringLiteral("fecha"), QStringLiteral("2024-02-10T10:30:15")},
                                     {QStringLiteral("cuit"), kAgente},
                                     {QStringLiteral("archivos"), archivos}})
        .toJson();
}

struct CasoEnorme {
    const char* prueba;
    std::vector<Entrada> entradas;
    const char* mensaje;
};

class RespaldoEnorme : public ::testing::TestWithParam<CasoEnorme> {};

} // namespace

// A crafted backup whose manifest or database inflates to a gigabyte is refused with its reason,
// before it is read: even a process whose memory cannot hold it says so and ends normally.
TEST_P(RespaldoEnorme, SeRechazaSinLeerloEntero) {
    const CasoEnorme& c = GetParam();
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = QDir(carpeta.path()).filePath(QStringLiteral("Respaldo armado.zip"));
    armarZip(archivo, c.entradas);
    // 16 << 20 is 16777216 bytes. The file on disk must be small, as the point is what it turns
    // into when it is unpacked.
    ASSERT_LT(QFileInfo(archivo).size(), qint64(16) << 20);
    const QString mensaje = QString::fromUtf8(c.mensaje);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
    p.setProcessEnvironment(env);
#ifndef __SANITIZE_ADDRESS__
    // Runs in the child between fork and exec, so the limit applies to the command and not to the
    // tests. It is left out under AddressSanitizer, which reserves far more address space than
    // this for itself.
    p.setChildProcessModifier([] {
        // 768 << 20 is 805306368 bytes, below the 1073741824 that the entry unpacks to, so holding
        // all of it in memory is impossible. The soft and hard limits are equal, so the child
        // cannot raise it back.
        const rlimit limite{rlim_t(768) << 20, rlim_t(768) << 20};
        ::setrlimit(RLIMIT_AS, &limite);
    });
#endif
    p.start(
        Entorno::programaConstruido(QStringLiteral("tolvanes-cli")),
        {QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"), Entorno::kCuit, archivo});
    ASSERT_TRUE(p.waitForFinished(120000));
    // A process that ran out of memory and aborted would be reported as a crash. A normal exit
    // with code 1 shows that the refusal was an ordinary one.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    const QString errores = QString::fromUtf8(p.readAllStandardError());
    EXPECT_TRUE(errores.contains(mensaje)) << errores.toStdString();

    // Then the restore is tried inside the test process, without the memory limit, and it must
    // give the same reason and leave the data alone.
    const Estado antes = estado(entorno);
    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.contains(mensaje)) << r.mensaje.toStdString();
    EXPECT_EQ(estado(entorno), antes);
}

// The first archive has a manifest and no databases, so it must be refused for the manifest's size
// before anything else is looked for. In the second the manifest is normal and declares the same
// gigabyte that the database unpacks to, so a comparison of sizes would not catch it.
const CasoEnorme kEnormes[] = {
    {"un manifiesto de un giga",
     {{QStringLiteral("manifiesto.json"), {}, kUnGiga, ' '}},
     "su manifiesto es demasiado grande"},
    {"una base que se infla a un giga",
     {{QStringLiteral("manifiesto.json"), manifiestoCon(qint64(kUnGiga))},
      {QStringLiteral("Tolvanes.mdb"), {}, kUnGiga, 0},
      {QStringLiteral("Sistema.mdb"), QByteArray("nada")}},
     "la copia de Tolvanes.mdb no puede ser una base de datos cifrada"},
};
INSTANTIATE_TEST_SUITE_P(Casos, RespaldoEnorme, ::testing::ValuesIn(kEnormes), NombreCaso());
