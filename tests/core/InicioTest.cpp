/*
 * Exercises the start-up steps, the closing of the session and the welcome message against the
 * databases an Entorno provides. The helper arrancar walks the steps of an Inicio over a Sesion as
 * the program would and returns a Salida with the messages and whether a step ended the run. Tests
 * that need a session already started call entorno.iniciar instead. Sessions hold their databases
 * against other openers, so many tests put a session in its own block: the files must be released
 * before the next session, connection or process opens them.
 */
#include "app/Inicio.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "app/CMsgIni.h"
#include "app/Cierre.h"
#include "common/Configuracion.h"
#include "db/CandadoArchivo.h"
#include "db/Recordset.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <functional>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The outcome of one run of the steps. With termino false the run reached the last step; mensajes
// keeps the order in which the steps gave them.
struct Salida {
    bool termino = false;
    QStringList mensajes;
};

// Runs the start-up as the program does and collects what the user would read.
Salida arrancar(Sesion& sesion, const QString& linea) {
    Salida s;
    Inicio inicio(sesion);
    // Steps run in list order and the first one that asks to end stops the loop, so later steps
    // never see a session left half prepared.
    for (const Inicio::Paso& paso : inicio.pasos(linea)) {
        const Inicio::Resultado r = paso.ejecutar();
        // Messages are copied before the terminar test below; otherwise the message of the very
        // step that ends the program would be lost.
        for (const Inicio::Mensaje& m : r.mensajes)
            s.mensajes << m.texto;
        if (r.terminar) {
            s.termino = true;
            // Whatever earlier steps had opened is closed here, which is what lets FallaDeInicio
            // check that no database stays open after a failed start.
            sesion.cerrarTodo();
            break;
        }
    }
    return s;
}

// Truncates a file that already exists. A file that cannot be opened is skipped silently, so the
// caller has to check that it is there, as the leftovers test does with QFile::exists.
void escribirArchivo(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// Has to stay above kFallas: objects of one source file are built from top to bottom, and that
// table copies this text while it is being built.
const QString kNoSePudoAbrir =
    QStringLiteral("No se pudo abrir la base de datos del sistema.\r\nLa aplicación se cerrará.");

} // namespace

// Starts twice over the same folder. The first start must leave three views in the declarations
// database and the second must find them there without adding more.
TEST(Inicio, PrimeraYSegundaEjecucion) {
    Entorno entorno;
    {
        // The block destroys this session before the second one is created, so the second start
        // finds the files released.
        Sesion sesion;
        const Salida s = arrancar(sesion, Entorno::kCuit);
        // Asserted before the data checks, because an ended start leaves nothing to check; the
        // collected messages are printed to show which step stopped it.
        ASSERT_FALSE(s.termino) << s.mensajes.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(s.mensajes.isEmpty());
        EXPECT_EQ(sesion.cuitAgente, Entorno::kCuitDigitos);
        EXPECT_EQ(sesion.razonSocialAgente, QStringLiteral("MERCADO CONCENTRADOR DE VALDELUNA S.A."));
        EXPECT_EQ(sesion.nroContribuyente, 1001);
        EXPECT_EQ(sesion.tipoPersona, 2);
        EXPECT_FALSE(sesion.baseNueva);
        EXPECT_TRUE(sesion.declaraciones.Protegida());
        EXPECT_EQ(sesion.declaraciones.Consultas(),
                  (QStringList{"vw_DatosFormales_D", "vw_DatosOperadores_D", "vw_PadronOperadores_D"}));
        for (const QString& t : Bases::tablasReferencia())
            EXPECT_TRUE(sesion.declaraciones.ExisteTabla(t)) << t.toStdString();
        EXPECT_EQ(QDir::currentPath(), entorno.programa());
    }
    {
        Sesion sesion;
        const Salida s = arrancar(sesion, Entorno::kCuit);
        ASSERT_FALSE(s.termino);
        EXPECT_EQ(sesion.declaraciones.Consultas().size(), 3); // none added the second time
        // Counting through the view also proves that it can be queried after reopening, not just
        // that its name is listed; with no operators loaded the count is 0.
        EXPECT_EQ(sesion.declaraciones.ContarRegistros(QStringLiteral("vw_PadronOperadores_D"), QString()), 0);
    }
}

namespace {

// One way for the start to fail. preparar spoils the environment before the session exists, linea
// is the command line handed to the steps, and an empty mensaje means that any single message will
// do.
struct CasoFalla {
    const char* prueba;
    std::function<void(Entorno&)> preparar;
    QString linea;
    QString mensaje;
};

// The demo agent, spelled out: the table is built before Entorno's own constants.
const QString kCuitDemo = QStringLiteral("30-71234567-1");

// The rows go from a bad command line to missing or damaged databases. In the row with a leading
// blank the expected text has two blanks before the CUIT: one belongs to the sentence and the
// other to the line, which is looked up exactly as it was given.
const CasoFalla kFallas[] = {
    {"línea de comandos vacía", [](Entorno&) {}, QString(),
     QStringLiteral("El ingreso al sistema se debe realizar por medio del módulo K.O.Rb.\n"
                    "En este equipo, empiece por «Tolvanes» en el menú de aplicaciones (tolvanes-lanzador): "
                    "allí elige el agente o agrega uno nuevo.")},
    {"CUIT que el anfitrión no conoce", [](Entorno&) {}, QStringLiteral("20-12345678-6"),
     QStringLiteral("Imposible localizar los datos del contribuyente 20-12345678-6")},
    {"blanco antes del CUIT", [](Entorno&) {}, QStringLiteral(" 30-71234567-1"),
     QStringLiteral("Imposible localizar los datos del contribuyente  30-71234567-1")},
    {"base del anfitrión ausente",
     [](Entorno& e) { QFile::remove(QDir(e.anfitrion()).filePath(QStringLiteral("vexo.mdb"))); }, kCuitDemo, QString()},
    {"Tolvanes.mdb dañada",
     [](Entorno& e) {
         // Opening for writing empties the file first, so what remains is 4096 bytes of 'x' and no
         // database header. The file is closed when f goes out of scope, before the start-up tries
         // to open it.
         QFile f(e.ruta(QStringLiteral("Tolvanes.mdb")));
         f.open(QIODevice::WriteOnly);
         f.write(QByteArray(4096, 'x'));
     },
     kCuitDemo, kNoSePudoAbrir},
    {"Tolvanes.mdb con otra contraseña",
     [](Entorno& e) {
         QProcess p;
         p.start(QStringLiteral("sqlcipher"),
                 {e.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("PRAGMA key='otra'; CREATE TABLE t(a);")});
         // Waits so that sqlcipher is no longer using the file when the start-up opens it.
         p.waitForFinished();
     },
     kCuitDemo, kNoSePudoAbrir},
    {"Sistema.mdb sin una tabla de referencia",
     [](Entorno& e) {
         // The connection is exclusive and local to the lambda, so it is gone by the time the test
         // creates its session. The expected message names the very table dropped here.
         ConexionBD db;
         db.Abrir(e.ruta(QStringLiteral("Sistema.mdb")), QStringLiteral("korb"), {.exclusivo = true});
         db.EjecutarSQL(QStringLiteral("DROP TABLE TipoDeEstadoCivil"));
     },
     kCuitDemo, QStringLiteral("No se encontró la tabla 'TipoDeEstadoCivil'")},
    {"Sistema.mdb ausente", [](Entorno& e) { QFile::remove(e.ruta(QStringLiteral("Sistema.mdb"))); }, kCuitDemo,
     kNoSePudoAbrir},
};

// Carries one row of kFallas into each run of the test below.
class FallaDeInicio : public ::testing::TestWithParam<CasoFalla> {};

} // namespace

// The order matters: the environment is built, then spoiled, and after that the steps run.
// Whatever the cause, a failed start must end the run with exactly one message and leave the
// declarations database closed.
TEST_P(FallaDeInicio, TerminaElProgramaConUnMensaje) {
    const CasoFalla& c = GetParam();
    Entorno entorno;
    c.preparar(entorno);
    Sesion sesion;
    const Salida s = arrancar(sesion, c.linea);
    EXPECT_TRUE(s.termino);
    // Asserted rather than expected, because first() below needs a message to be there.
    ASSERT_EQ(s.mensajes.size(), 1);
    if (!c.mensaje.isEmpty()) {
        // Compares the beginning alone, so a message may go on with further detail after the
        // expected text.
        EXPECT_TRUE(s.mensajes.first().startsWith(c.mensaje)) << s.mensajes.first().toStdString();
    }
    EXPECT_FALSE(sesion.declaraciones.Abierta());
}

INSTANTIATE_TEST_SUITE_P(Casos, FallaDeInicio, ::testing::ValuesIn(kFallas), NombrePorDescripcion());

// Calls a single step, without the rest of the start. The step accepts the line and keeps the
// blank in lineaComando while cuitAgente gets bare digits; the same line ends the full start in
// kFallas, because the later lookup uses the text with its blank.
TEST(Inicio, BlancoAntesDelCuitSeBuscaConElBlancoPeroElCuitSonOnceDigitos) {
    Entorno entorno;
    Sesion sesion;
    Inicio inicio(sesion);
    EXPECT_FALSE(inicio.obtenerLineaComando(QStringLiteral(" 30-71234567-1")).terminar);
    EXPECT_EQ(sesion.lineaComando, QStringLiteral(" 30-71234567-1"));
    EXPECT_EQ(sesion.cuitAgente, Entorno::kCuitDigitos);
}

// Runs the command line program against a folder whose databases this process holds, then again
// once they are released. The same command must give exit code 1 the first time and 0 the second,
// so the refusal comes from the open session and not from the command.
TEST(Inicio, OtroProcesoConLaBaseAbiertaImpideElInicio) {
    Entorno entorno;
    {
        Sesion primera;
        entorno.iniciar(primera);
        // This process holds both files, as a running copy of the program would.
        QProcess cli;
        // setProcessEnvironment replaces the child's whole environment, so the system's variables
        // are copied first and the folder variable is added to them.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
        cli.setProcessEnvironment(env);
        cli.start(Entorno::programaConstruido(QStringLiteral("tolvanes-cli")),
                  {QStringLiteral("iniciar"), Entorno::kCuit});
        ASSERT_TRUE(cli.waitForFinished(30000));
        EXPECT_EQ(cli.exitCode(), 1);
        // The refusal goes to standard error; trimmed() drops the line end around the message
        // before comparing.
        EXPECT_EQ(QString::fromUtf8(cli.readAllStandardError()).trimmed(), Inicio::mensajeOtroUsuario());
    }
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
    cli.setProcessEnvironment(env);
    cli.start(Entorno::programaConstruido(QStringLiteral("tolvanes-cli")), {QStringLiteral("iniciar"), Entorno::kCuit});
    ASSERT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
}

// While the program runs no other program writes its databases, not even one that ignores the
// program's own lock on the files; the program itself goes on writing both.
TEST(Inicio, MientrasCorreNingunOtroProgramaEscribeSusBases) {
    Entorno entorno;
    // sqlcipher needs the key and the page size before the first statement that touches the file,
    // so this prefix goes ahead of the SQL in the same argument.
    const QString clave =
        QStringLiteral("PRAGMA key = '%1'; PRAGMA cipher_page_size = 16384; ").arg(Configuracion::claveBaseDatos());
    const struct {
        const char* base;
        const char* sql;
    } escrituras[] = {
        {"Tolvanes.mdb", "INSERT INTO ddjj (cuit, Dj_Generada) VALUES ('1', 'No');"},
        {"Sistema.mdb", "UPDATE MsgConfig SET Activo = 0;"},
    };
    // Returns what sqlcipher wrote to standard error: text with "database is locked" when the
    // write was refused, an empty string when it had nothing to report.
    auto escribirDeAfuera = [&](const char* base, const char* sql) {
        QProcess p;
        p.start(QStringLiteral("sqlcipher"), {entorno.ruta(QLatin1String(base)), clave + QLatin1String(sql)});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardError());
    };
    {
        Sesion sesion;
        entorno.iniciar(sesion);
        for (const auto& e : escrituras)
            EXPECT_TRUE(escribirDeAfuera(e.base, e.sql).contains(QStringLiteral("database is locked"))) << e.base;
        EXPECT_NO_THROW(sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_Generada) VALUES ('2', 'No')")));
        // Writes the reference database too, since a lock that kept the program itself out would
        // be as wrong as one that let others in.
        EXPECT_NO_THROW(
            sesion.referencia.GrabarValor(QStringLiteral("MsgConfig"), QStringLiteral("Activo"), QString(), false));
        // The fallback passed is true, so a false here has to come from the value just stored.
        EXPECT_FALSE(
            sesion.referencia.BuscarValor(QStringLiteral("MsgConfig"), QStringLiteral("Activo"), QString(), true)
                .toBool());
        // Tried again after the program's own writes: finishing a write must not give up the hold
        // on either file.
        for (const auto& e : escrituras)
            EXPECT_TRUE(escribirDeAfuera(e.base, e.sql).contains(QStringLiteral("database is locked"))) << e.base;
    }
    // Closed, the same writes go through.
    for (const auto& e : escrituras)
        EXPECT_EQ(escribirDeAfuera(e.base, e.sql), QString()) << e.base;
}

TEST(Inicio, UnaCopiaCompactadaQueQuedoSeDescarta) {
    Entorno entorno;
    QFile resto(entorno.ruta(QStringLiteral("Tolvanescomp.mdb")));
    ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
    resto.write("a medio copiar");
    // Closed before the start so that the bytes are on disk and no handle of this test remains on
    // the leftover file.
    resto.close();
    Sesion sesion;
    entorno.iniciar(sesion);
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanescomp.mdb"))));
}

namespace {

// A process that takes the lock and ends without giving it back.
void candadoAbandonado(const QString& ruta) {
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        // _exit ends the child without running destructors. A normal return would destroy the
        // QLockFile, which unlocks and removes its file, and nothing abandoned would be left to
        // test.
        QLockFile candado(ruta);
        ::_exit(candado.lock() ? 0 : 1);
    }
    // The wait also reaps the child. Until then its process number still exists, and the lock
    // could be taken for one whose owner is alive.
    int estado = 0;
    ::waitpid(hijo, &estado, 0);
}

void archivoZip(const QString& ruta) { escribirArchivo(ruta, "PK"); }
void copiaEnClaro(const QString& ruta) { escribirArchivo(ruta, "<?xml version=\"1.0\"?><DDJJ/>"); }

// One leftover file. dejar creates it at the full path, otroTrabajando says whether the database
// is held while maintenance runs, and queda is whether the file must still exist afterwards.
struct CasoResto {
    const char* prueba;
    const char* archivo; // in the program's folder
    void (*dejar)(const QString& ruta);
    bool otroTrabajando; // another process holds the database meanwhile
    bool queda;
};

class RestoDeEjecucionDetenida : public ::testing::TestWithParam<CasoResto> {};

} // namespace

// What stopped runs left in the program's folder goes at the next start, unless another process
// holding the database may still be at work on it.
TEST_P(RestoDeEjecucionDetenida, SeQuitaAlIniciarSiNadieLoUsa) {
    const CasoResto& c = GetParam();
    Entorno entorno;
    {
        // A complete start and close first, so that the folder is in the state a previous run
        // leaves; the leftover is added to it later.
        Sesion s;
        entorno.iniciar(s);
    }
    const QString ruta = entorno.ruta(QLatin1String(c.archivo));
    // Some rows put the file in a subfolder such as trabajo, which may not exist yet; without it
    // the write would fail quietly and the assertion on the file would stop the test.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    c.dejar(ruta);
    ASSERT_TRUE(QFile::exists(ruta));
    // Declared outside the if so that a lock taken there lasts through the maintenance and the
    // final check.
    CandadoArchivo otro;
    if (c.otroTrabajando) {
        ASSERT_EQ(otro.tomar(entorno.ruta(QStringLiteral("Tolvanes.mdb"))), CandadoArchivo::Estado::Tomado);
    }
    Sesion sesion;
    // Runs the maintenance step alone. It must not end the program even when the database is held
    // by someone else.
    EXPECT_FALSE(Inicio(sesion).mantenimiento().terminar);
    EXPECT_EQ(QFile::exists(ruta), c.queda);
}

// The held database protects the half-written archive, as its owner may still be writing it. The
// settings lock goes in both cases: a QLockFile records the process that took it, and that process
// has ended.
const CasoResto kRestos[] = {
    {"copia en claro de una declaración", "trabajo/DJTolvanes.xml", copiaEnClaro, false, false},
    {"archivo a medio escribir en la carpeta del agente", "30712345671/.tolvanes-a1b2c3.tmp", archivoZip, false, false},
    {"archivo a medio escribir en la carpeta del programa", ".tolvanes-d4e5f6.tmp", archivoZip, false, false},
    {"archivo a medio escribir de otro proceso que trabaja", "30712345671/.tolvanes-a1b2c3.tmp", archivoZip, true,
     true},
    {"candado de los ajustes de un proceso que se detuvo", "Tolvanes.ini.lock", candadoAbandonado, false, false},
    {"candado de los ajustes de un proceso detenido mientras otro trabaja", "Tolvanes.ini.lock", candadoAbandonado,
     true, false},
};
INSTANTIATE_TEST_SUITE_P(Casos, RestoDeEjecucionDetenida, ::testing::ValuesIn(kRestos), NombreCaso());

// Fills and empties a table so that the file has room to give back, then checks that closing
// shrinks it, marks both databases as closed and keeps the remaining rows.
TEST(Cierre, CompactaYMarcaElCierre) {
    Entorno entorno;
    {
        Sesion sesion;
        entorno.iniciar(sesion);
        // One transaction for the 2000 inserts avoids a commit for each row. Ven_Cuit runs from
        // 20000000000 to 20000001999.
        sesion.declaraciones.IniciarTransaccion();
        for (int i = 0; i < 2000; ++i)
            sesion.declaraciones.EjecutarSQL(QStringLiteral("INSERT INTO Tmp_DatosVendedores (Ven_Cuit) VALUES (?)"),
                                             {QString::number(20000000000LL + i)});
        sesion.declaraciones.ConfirmarTransaccion();
        // The comparison is between texts, which agrees with numeric order because the values have
        // eleven digits. Those ending in 0 to 9 stay, hence the 10 rows counted at the end.
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("DELETE FROM Tmp_DatosVendedores WHERE Ven_Cuit > '20000000009'"));
        // Measured after the delete: SQLite normally keeps freed pages in the file, so the
        // reduction checked below has to come from compacting.
        const qint64 antes = QFileInfo(entorno.ruta(QStringLiteral("Tolvanes.mdb"))).size();
        const Cierre::Resultado r = Cierre::ejecutar(sesion);
        EXPECT_TRUE(r.cerrado);
        EXPECT_TRUE(r.compactado);
        EXPECT_LT(QFileInfo(entorno.ruta(QStringLiteral("Tolvanes.mdb"))).size(), antes);
        EXPECT_FALSE(sesion.declaraciones.Abierta());
    }
    for (const QString& nombre : {QStringLiteral("Tolvanes.mdb"), QStringLiteral("Sistema.mdb")}) {
        ConexionBD db;
        // Read-only, so looking at the closing mark cannot change it; a result of 0 means the
        // database opened.
        ASSERT_EQ(db.Abrir(entorno.ruta(nombre), QStringLiteral("korb"), {.exclusivo = true, .soloLectura = true}), 0);
        EXPECT_TRUE(db.Protegida());
        EXPECT_TRUE(db.CierreMarcado()) << nombre.toStdString();
    }
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanescomp.mdb"))));
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("SistemaComp.mdb"))));
    Sesion otra;
    entorno.iniciar(otra);
    EXPECT_EQ(otra.declaraciones.ContarRegistros(QStringLiteral("Tmp_DatosVendedores"), QString()), 10);
}

// Makes the compacted copy impossible and checks that the original keeps its bytes, that the
// failure is reported, and that the database still starts with its row.
TEST(Cierre, UnaCompactacionQueFallaDejaElOriginalIntacto) {
    Entorno entorno;
    {
        Sesion sesion;
        entorno.iniciar(sesion);
        sesion.declaraciones.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_Generada) VALUES ('1', 'No')"));
        sesion.cerrarTodo();
    }
    const QString ruta = entorno.ruta(QStringLiteral("Tolvanes.mdb"));
    QFile original(ruta);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The whole content is kept, since an equal size would not show that the file was left
    // unchanged.
    const QByteArray bytes = original.readAll();
    original.close();
    // The temporary name is taken by a folder: the copy cannot be made.
    QDir().mkpath(entorno.ruta(QStringLiteral("Tolvanescomp.mdb")));
    EXPECT_THROW(Cierre::compactar(ruta, entorno.ruta(QStringLiteral("Tolvanescomp.mdb"))), ErrorBD);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), bytes);

    Sesion sesion;
    // Cierre::ejecutar reports the failure through compactado, whereas the direct call to
    // Cierre::compactar above throws.
    const Cierre::Resultado r = Cierre::ejecutar(sesion);
    EXPECT_FALSE(r.compactado);
    Sesion otra;
    // The folder has to go before the next start so that the temporary name is free again.
    QDir(entorno.ruta(QStringLiteral("Tolvanescomp.mdb"))).removeRecursively();
    entorno.iniciar(otra);
    EXPECT_EQ(otra.declaraciones.ContarRegistros(QStringLiteral("ddjj"), QString()), 1);
}

TEST(CMsgIni, NoMostrarMasApagaLaBienvenida) {
    Entorno entorno;
    Sesion sesion;
    entorno.iniciar(sesion);
    {
        CMsgIni msg(sesion.referencia);
        EXPECT_TRUE(msg.Activo());
        EXPECT_FALSE(msg.Mensaje().isEmpty());
        EXPECT_EQ(msg.NombreAplicativo(), QStringLiteral("Sistema de declaración de Tolvanes"));
        // Changes the object and the stored row: Activo() turns false at once, and the checks
        // after the block read the table and a new CMsgIni to see that the change lasts.
        msg.NoMostrarMas();
        EXPECT_FALSE(msg.Activo());
    }
    EXPECT_FALSE(
        sesion.referencia.BuscarValor(QStringLiteral("msgConfig"), QStringLiteral("Activo"), QStringLiteral("1"), true)
            .toBool());
    CMsgIni otra(sesion.referencia);
    EXPECT_FALSE(otra.Activo());
}
