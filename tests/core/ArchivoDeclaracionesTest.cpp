/*
 * Starts the program over folders prepared in many states and checks what becomes of the
 * declaration database Tolvanes.mdb and the reference database Sistema.mdb beside it. The start
 * runs either as a child process that can be stopped at a named point (iniciarCli) or inside the
 * test through the steps of Inicio (arrancar). A start that should succeed is judged by
 * esperarCompleta, which opens the finished file exclusively, so the session has to be closed
 * first. A start that should be refused is judged by its single message and by comparing the bytes
 * taken before and after it.
 */
#include "db/ArchivoDeclaraciones.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "app/Inicio.h"
#include "common/Configuracion.h"
#include "db/Esquema.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

const QString kBase = QStringLiteral("Tolvanes.mdb");
const QString kNoSePudoAbrir =
    QStringLiteral("No se pudo abrir la base de datos del sistema.\r\nLa aplicación se cerrará.");

// codigo means something only while cortada is false: Qt gives no valid exit code for a process
// that ended by a crash.
struct Corrida {
    bool cortada = false;
    int codigo = -1;
    QString errores;
};

// tolvanes-cli iniciar, ended by force at the named moment when corte is given.
Corrida iniciarCli(const Entorno& entorno, const char* corte = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Ties the child to the case's own folder, the one the test looks into afterwards, so a second
    // run with the same Entorno carries on from the files the first one left.
    env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
    if (corte)
        env.insert(QStringLiteral("TOLVANES_CORTE"), QString::fromUtf8(corte));
    p.setProcessEnvironment(env);
    p.start(Entorno::programaConCortes(QStringLiteral("tolvanes-cli")), {QStringLiteral("iniciar"), Entorno::kCuit});
    p.waitForFinished(120000);
    // A process ended by force is reported as CrashExit, one that fails in an orderly way as
    // NormalExit with its code; cortada keeps the two apart. The error text is read after the
    // wait, when the child has finished writing it.
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

// An absent file, one that cannot be opened and an empty one all give an empty array; where the
// difference matters the caller also asks QFile::exists.
QByteArray bytesDe(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs it, and a failed assertion leaves this helper but not its
// caller. The file is closed when f goes out of scope, so the bytes are on disk before the start
// under test opens it.
void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

void sqlcipher(const QString& ruta, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlcipher"), {ruta, sql});
    ASSERT_TRUE(p.waitForFinished(30000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

// The file is keyed, has every table and the stored queries.
void esperarCompleta(const QString& ruta, const std::string& caso) {
    // A plain SQLite file opens with this text and a zero byte; the 15 characters are compared
    // without the zero. A keyed file has its first page encrypted, so the text cannot be read
    // there.
    EXPECT_NE(bytesDe(ruta).left(15), QByteArray("SQLite format 3")) << caso << ": stored in the clear";
    ConexionBD db;
    // Abrir gives 0 on success. Read-only keeps the check from altering the file, and the
    // assertion stops here because the queries below need an open connection.
    ASSERT_EQ(db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true, .soloLectura = true}), 0) << caso;
    EXPECT_TRUE(db.Protegida()) << caso;
    EXPECT_EQ(db.Tablas().size(), qsizetype(Esquema::tablas().size())) << caso;
    QStringList consultas = db.Consultas();
    // Sorted so that the order in which the queries were stored does not matter; the expected list
    // is in alphabetical order.
    consultas.sort();
    EXPECT_EQ(consultas, (QStringList{"vw_DatosFormales_D", "vw_DatosOperadores_D", "vw_PadronOperadores_D"})) << caso;
}

// The same bytes every run, none of them a database's.
QByteArray alAzar(int cuantos) {
    QRandomGenerator generador(20240601);
    // Left uninitialized because the loop writes each byte; bounded(256) gives 0 to 255, the whole
    // range of a byte.
    QByteArray bytes(cuantos, Qt::Uninitialized);
    for (char& b : bytes)
        b = char(generador.bounded(256));
    return bytes;
}

// Tables in the clear as an interrupted creation of an earlier version left them.
QString tablasEnClaro(int cuantas) {
    // Takes the first cuantas tables in the schema's own order, so cuantas may not exceed the size
    // of Esquema::tablas(). The text carries no key: a caller that puts clave in front of it gets
    // a keyed file with the same tables.
    QString sql;
    for (int i = 0; i < cuantas; ++i)
        sql += Esquema::sqlCreacion(Esquema::tablas()[std::size_t(i)]) + QStringLiteral(";");
    return sql;
}

// Runs the start-up as the program does; the messages of a start that ended, or empty.
QStringList arrancar(Sesion& sesion, bool* termino) {
    QStringList mensajes;
    *termino = false;
    Inicio inicio(sesion);
    // Steps run in order and the first one that asks to end stops the rest. Messages are gathered
    // before that test, also from steps that go on, which lets a caller demand that a good start
    // says nothing.
    for (const Inicio::Paso& paso : inicio.pasos(Entorno::kCuit)) {
        const Inicio::Resultado r = paso.ejecutar();
        for (const Inicio::Mensaje& m : r.mensajes)
            mensajes << m.texto;
        if (r.terminar) {
            *termino = true;
            // Only a start that ended is closed here. One that went through leaves the session
            // open for the caller to query, and the caller must close it before opening the file
            // again.
            sesion.cerrarTodo();
            break;
        }
    }
    return mensajes;
}

// prueba labels the case in failures; punto is the moment handed to iniciarCli as corte.
struct CasoCorte {
    const char* prueba;
    const char* punto;
};

class CorteEnLaCreacion : public ::testing::TestWithParam<CasoCorte> {};

} // namespace

// A crash while the database is made leaves no file or a whole keyed one, and the next start
// finishes the work and leaves nothing stray.
TEST_P(CorteEnLaCreacion, DejaLaBaseAusenteOCompleta) {
    const CasoCorte& c = GetParam();
    Entorno entorno;
    const QString ruta = entorno.ruta(kBase);
    const Corrida cortada = iniciarCli(entorno, c.punto);
    // Without this the test would prove nothing: a run that was never stopped also leaves a whole
    // database.
    ASSERT_TRUE(cortada.cortada) << "the process was not stopped at " << c.punto;
    // Absent and complete are both accepted after the cut; a file that bears the final name but is
    // half made is the failure looked for.
    if (QFile::exists(ruta))
        esperarCompleta(ruta, c.prueba);
    const Corrida siguiente = iniciarCli(entorno);
    EXPECT_EQ(siguiente.codigo, 0) << siguiente.errores.toStdString();
    esperarCompleta(ruta, c.prueba);
    // The pattern also matches names that continue the database's, such as .nueva or .clave, so
    // one leftover working file makes the list differ.
    EXPECT_EQ(QDir(entorno.programa()).entryList({QStringLiteral("Tolvanes.mdb*")}, QDir::Files), QStringList{kBase});
}

// A punto the program does not act on lets the child run to its end, and the case then fails at
// the assertion on cortada.
const CasoCorte kCortes[] = {
    {"recien abierto el archivo temporal", "creacion-abierta"}, {"con parte de las tablas", "creacion-tablas"},
    {"con las consultas sin confirmar", "creacion-consultas"},  {"confirmado pero sin nombre", "creacion-confirmada"},
    {"sincronizado sin nombre", "creacion-antes-de-renombrar"}, {"ya con su nombre", "creacion-renombrada"},
};
INSTANTIATE_TEST_SUITE_P(Casos, CorteEnLaCreacion, ::testing::ValuesIn(kCortes), NombreCaso());

// Files left by earlier versions are finished at the next start: what is missing is added, what
// is there is kept, and the leftovers beside them go.
TEST(ArchivoDeclaraciones, ElInicioCompletaLoQueFalta) {
    // SQLCipher takes the key before the first access to the data, so this has to be the first
    // statement of any text it is joined to.
    const QString clave = QStringLiteral("PRAGMA key = '%1';").arg(Configuracion::claveBaseDatos());
    struct Caso {
        const char* que;
        std::function<void(Entorno&)> preparar;
    } casos[] = {
        {"una consulta borrada",
         [](Entorno& e) {
             Sesion s;
             e.iniciar(s);
             // Takes out one row and leaves its two companions, so the start has to notice a
             // single missing query and not only a missing table.
             s.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM tolvanes_consultas WHERE Nombre = ?"),
                                         {QStringLiteral("vw_DatosOperadores_D")});
         }},
        {"sin la tabla de consultas",
         [](Entorno& e) {
             Sesion s;
             e.iniciar(s);
             s.declaraciones.EjecutarSQL(QStringLiteral("DROP TABLE tolvanes_consultas"));
         }},
        {"creación cortada con cinco tablas",
         [&clave](Entorno& e) { sqlcipher(e.ruta(kBase), clave + tablasEnClaro(5)); }},
        {"creación cortada en claro con tres tablas y su copia a medio proteger",
         [](Entorno& e) {
             // The main file is still readable and the .clave file beside it is not a database.
             // The start has to work from the first and remove the second.
             sqlcipher(e.ruta(kBase), tablasEnClaro(3));
             escribir(e.ruta(kBase + QStringLiteral(".clave")), "a medio copiar");
         }},
        {"datos cargados en claro",
         [](Entorno& e) {
             // Every table is there but unkeyed, and one row of data has to survive the
             // protection; it is counted at the end of the loop.
             sqlcipher(e.ruta(kBase), tablasEnClaro(int(Esquema::tablas().size())) +
                                          QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre) VALUES "
                                                         "('30712345671', 'PEREZ JUAN');"));
         }},
        {"creación de otro inicio abandonada",
         [](Entorno& e) { escribir(e.ruta(kBase + QStringLiteral(".nueva")), QByteArray(2048, 'x')); }},
    };
    for (Caso& c : casos) {
        Entorno entorno;
        c.preparar(entorno);
        Sesion sesion;
        bool termino = false;
        const QStringList mensajes = arrancar(sesion, &termino);
        EXPECT_FALSE(termino) << c.que << ": " << mensajes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(mensajes.isEmpty()) << c.que << ": " << mensajes.join(QLatin1Char('\n')).toStdString();
        // Asked before the session closes, so the start that repaired the file must itself be able
        // to use the view. No case loads operators, hence zero rows.
        EXPECT_EQ(sesion.declaraciones.ContarRegistros(QStringLiteral("vw_PadronOperadores_D"), QString()), 0) << c.que;
        sesion.cerrarTodo();
        esperarCompleta(entorno.ruta(kBase), c.que);
        EXPECT_EQ(QDir(entorno.programa()).entryList({QStringLiteral("Tolvanes.mdb*")}, QDir::Files),
                  QStringList{kBase})
            << c.que;
        // The case is picked by the beginning of its description: renaming it without changing
        // this text would skip the count of its row.
        if (QString::fromUtf8(c.que).startsWith(QLatin1String("datos"))) {
            ConexionBD db;
            if (db.Abrir(entorno.ruta(kBase), QStringLiteral("korb"), {.soloLectura = true}) == 0)
                EXPECT_EQ(db.ContarRegistros(QStringLiteral("DatosFirmante"), QString()), 1) << c.que;
            else
                ADD_FAILURE() << c.que << ": the database does not open";
        }
    }
}

// An empty file is made anew; a file that is not ours is refused and left byte for byte as it
// was, and neither is any database written by a start that fails. Each database is told by its
// tables and their columns, keyed or not.
TEST(ArchivoDeclaraciones, ArchivosQueNoSonDelSistema) {
    const QString clave = QStringLiteral("PRAGMA key = '%1';").arg(Configuracion::claveBaseDatos());
    // Built without a file name; only the text before the first quote mark and after the last one
    // is compared later.
    const QString referenciaAjena = Inicio::mensajeReferenciaAjena(QString());
    const QString sistema = QStringLiteral("Sistema.mdb");
    struct Caso {
        const char* que;
        std::function<void(Entorno&)> preparar;
        QString mensaje; // empty: the start goes on
    } casos[] = {
        {"archivo vacío", [](Entorno& e) { escribir(e.ruta(kBase), {}); }, {}},
        {"base en claro de otro programa",
         [](Entorno& e) {
             sqlcipher(e.ruta(kBase), QStringLiteral("CREATE TABLE clientes (nombre TEXT); INSERT INTO clientes "
                                                     "VALUES ('ACME');"));
         },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"base en claro de otro programa sin tablas",
         [](Entorno& e) { sqlcipher(e.ruta(kBase), QStringLiteral("PRAGMA user_version = 7;")); },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"base en claro con tablas nuestras y ajenas",
         [](Entorno& e) { sqlcipher(e.ruta(kBase), tablasEnClaro(2) + QStringLiteral("CREATE TABLE clientes (a);")); },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"texto", [](Entorno& e) { escribir(e.ruta(kBase), "no soy una base de datos\n"); }, kNoSePudoAbrir},
        {"base cifrada con otra contraseña",
         [](Entorno& e) { sqlcipher(e.ruta(kBase), QStringLiteral("PRAGMA key = 'otra'; CREATE TABLE t (a);")); },
         kNoSePudoAbrir},
        {"referencia sin una de sus tablas",
         [](Entorno& e) {
             Sesion s;
             e.iniciar(s);
             // Closed first because the next connection asks for exclusive use of Sistema.mdb.
             s.cerrarTodo();
             ConexionBD db;
             db.Abrir(e.ruta(QStringLiteral("Sistema.mdb")), QStringLiteral("korb"), {.exclusivo = true});
             db.EjecutarSQL(QStringLiteral("DROP TABLE TipoDeEstadoCivil"));
         },
         QStringLiteral("No se encontró la tabla 'TipoDeEstadoCivil'")},
        {"Sistema.mdb copiada sobre Tolvanes.mdb",
         [&](Entorno& e) { EXPECT_TRUE(QFile::copy(e.ruta(sistema), e.ruta(kBase))); },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"base cifrada con una sola tabla ddjj",
         [&](Entorno& e) { sqlcipher(e.ruta(kBase), clave + QStringLiteral("CREATE TABLE ddjj (cuit TEXT);")); },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"base cifrada con nuestra tabla ddjj sola",
         [&](Entorno& e) {
             // Uses the schema's own definition, so the columns are right and the table is still
             // refused when it stands alone. The first three or five tables of the schema are
             // accepted in the test above as a creation cut short.
             for (const Esquema::Tabla& t : Esquema::tablas())
                 if (t.nombre == QLatin1String("ddjj"))
                     sqlcipher(e.ruta(kBase), clave + Esquema::sqlCreacion(t) + QStringLiteral(";"));
         },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"base en claro con nuestra primera tabla con otros campos",
         [](Entorno& e) { sqlcipher(e.ruta(kBase), QStringLiteral("CREATE TABLE DatosCompradores (Cuit TEXT);")); },
         ArchivoDeclaraciones::mensajeAjena(QString())},
        {"bytes al azar", [](Entorno& e) { escribir(e.ruta(kBase), alAzar(16384)); }, kNoSePudoAbrir},
        {"Tolvanes.mdb copiada sobre Sistema.mdb",
         [&](Entorno& e) {
             Sesion s;
             e.iniciar(s);
             s.cerrarTodo();
             // QFile::copy does not overwrite, so the reference file has to go before the copy can
             // take its name.
             QFile::remove(e.ruta(sistema));
             EXPECT_TRUE(QFile::copy(e.ruta(kBase), e.ruta(sistema)));
         },
         referenciaAjena},
        {"Sistema.mdb en claro de otro programa",
         [&](Entorno& e) {
             // Removed first, or sqlcipher would open the installed reference database instead of
             // making a new one.
             QFile::remove(e.ruta(sistema));
             sqlcipher(e.ruta(sistema), QStringLiteral("CREATE TABLE clientes (nombre TEXT);"));
         },
         referenciaAjena},
        {"Sistema.mdb cifrada con una sola tabla ddjj",
         [&](Entorno& e) {
             QFile::remove(e.ruta(sistema));
             sqlcipher(e.ruta(sistema), clave + QStringLiteral("CREATE TABLE ddjj (cuit TEXT);"));
         },
         referenciaAjena},
        {"Sistema.mdb con bytes al azar", [&](Entorno& e) { escribir(e.ruta(sistema), alAzar(16384)); },
         kNoSePudoAbrir},
        {"Sistema.mdb vacía", [&](Entorno& e) { escribir(e.ruta(sistema), {}); }, kNoSePudoAbrir},
        {"Sistema.mdb ausente", [&](Entorno& e) { QFile::remove(e.ruta(sistema)); }, kNoSePudoAbrir},
    };
    for (Caso& c : casos) {
        Entorno entorno;
        c.preparar(entorno);
        const QString referencia = entorno.ruta(QStringLiteral("Sistema.mdb"));
        // Kept apart from the bytes because an empty Sistema.mdb and a missing one both read as
        // empty, and the start must not turn the second into the first.
        const bool habiaReferencia = QFile::exists(referencia);
        const QByteArray antes = bytesDe(entorno.ruta(kBase));
        const QByteArray referenciaAntes = bytesDe(referencia);
        Sesion sesion;
        bool termino = false;
        const QStringList mensajes = arrancar(sesion, &termino);
        sesion.cerrarTodo();
        if (c.mensaje.isEmpty()) {
            EXPECT_FALSE(termino) << c.que << ": " << mensajes.join(QLatin1Char('\n')).toStdString();
            esperarCompleta(entorno.ruta(kBase), c.que);
            continue;
        }
        EXPECT_TRUE(termino) << c.que;
        EXPECT_EQ(mensajes.size(), 1) << c.que << ": " << mensajes.join(QLatin1Char('\n')).toStdString();
        // EXPECT_EQ lets the test go on, so the loop has to skip the case itself before first() is
        // called on a list that may be empty.
        if (mensajes.size() != 1)
            continue;
        // The refusal names the file; the cases compare the text around the name.
        EXPECT_TRUE(mensajes.first().startsWith(c.mensaje.section(QLatin1Char('\''), 0, 0)))
            << c.que << ": " << mensajes.first().toStdString();
        // A message without quote marks, such as kNoSePudoAbrir, comes whole out of both section
        // calls, so the start and the end are each compared with the full text.
        EXPECT_TRUE(mensajes.first().endsWith(c.mensaje.section(QLatin1Char('\''), -1)))
            << c.que << ": " << mensajes.first().toStdString();
        // A missing declaration database is made before the reference database is looked at.
        if (!antes.isEmpty()) {
            EXPECT_EQ(bytesDe(entorno.ruta(kBase)), antes) << c.que << ": the file was modified";
        }
        EXPECT_EQ(bytesDe(referencia), referenciaAntes) << c.que << ": the reference database was modified";
        EXPECT_EQ(QFile::exists(referencia), habiaReferencia) << c.que << ": the reference database was made";
    }
}
