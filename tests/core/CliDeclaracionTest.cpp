/*
 * Runs the built tolvanes-cli as a separate process against a throw-away installation and checks
 * its exit code, its two outputs and the files it leaves. The installation is filled in-process
 * and its session closed before the first command runs; after that, commands share state only
 * through the databases and folders on disk, so the order of calls within a test matters. Exit
 * code 1 is expected for a request the data refuses and 2 for a command line that is wrong in
 * itself. Two tests stop a generation midway, through environment variables the process reads, and
 * look at what remains on disk.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// What one run left. codigo is -1 when the process didn't exit by itself, which no expected exit
// code of the program equals. Both texts are trimmed, so they compare without their final line
// break.
struct Salida {
    int codigo = -1;
    QString out;
    QString err;
};

// Each test gets its own installation, loaded with the "agente" data, whose active operators the
// tests count on being two.
class CliDeclaracion : public ::testing::Test {
protected:
    // The session is closed here because the commands open the same databases from another
    // process.
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        sesion.cerrarTodo();
    }

    // corte: the moment at which the process is ended by force.
    Salida cli(QStringList argumentos, const char* corte = nullptr) {
        // Starts from the system's environment and adds only what steers the program: its folder,
        // the point where it is to be cut and the date it takes as today. The last two are set
        // only when asked for, so other runs behave normally.
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
        if (corte)
            env.insert(QStringLiteral("TOLVANES_CORTE"), QString::fromUtf8(corte));
        if (!reloj.isEmpty())
            env.insert(QStringLiteral("TOLVANES_RELOJ"), reloj);
        p.setProcessEnvironment(env);
        p.start(Entorno::programaConCortes(QStringLiteral("tolvanes-cli")), argumentos);
        p.waitForFinished(60000);
        // A process ended by a signal has no meaningful exit code, so it is reported as -1; the
        // tests that cut the program rely on that to know the cut took place.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }

    // The key of the January 2024 declaration. The order is relied on elsewhere: the first four
    // items are --cuit and --anio with their values, and the value of --periodo is replaced by its
    // position after the option.
    static QStringList declaracion(const char* tipo = "1", const char* rect = nullptr) {
        QStringList a{
            QStringLiteral("--cuit"),    Entorno::kCuit,      QStringLiteral("--anio"), QStringLiteral("2024"),
            QStringLiteral("--periodo"), QStringLiteral("1"), QStringLiteral("--tipo"), QLatin1String(tipo)};
        if (rect)
            a << QStringLiteral("--rectificativa") << QLatin1String(rect);
        return a;
    }

    Entorno entorno;
    // The program's today, when a test needs one ("2026-11-20T10:00:00").
    QString reloj;
};

} // namespace

// Takes one declaration through its whole life. Each step needs the state the one before it left,
// so steps can't be reordered or removed alone.
TEST_F(CliDeclaracion, PresentacionCompletaDesdeUnaDeclaracionVacia) {
    Salida s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion());
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();

    // The same key a second time is a refusal by the data, hence 1 and not 2.
    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion());
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("La declaración jurada ya existe."));

    // The declaration has just been made and has no operators yet, so generating must be refused.
    s = cli(QStringList{QStringLiteral("generar")} + declaracion());
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("Debe tener cargados los Operadores,\nantes de generar la declaración jurada."));

    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("operadores")} + declaracion() +
            QStringList{QStringLiteral("--todos")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Operadores de la declaración: 2."));

    // The due date is given as day/month/year and has to reach the document as 20240215.
    s = cli(QStringList{QStringLiteral("generar")} + declaracion() +
            QStringList{QStringLiteral("--vencimiento"), QStringLiteral("15/02/2024")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // On success generar prints the path of the archive and nothing else, so its output can be
    // used as a file name.
    const QString ruta = s.out;
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(entorno.programa()).filePath(QStringLiteral("30712345671")));
    // The period in the name is the year followed by a two-digit month: January 2024 is 202401.
    EXPECT_TRUE(QFileInfo(ruta).fileName().startsWith(
        QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  _")));
    QByteArray prueba;
    EXPECT_EQ(ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), ruta}, &prueba), 0) << prueba.toStdString();
    // The archive is nested: the outer zip holds DJTolvanes.zip, and that one holds the XML.
    EXPECT_TRUE(entrada(entrada(leerArchivo(ruta), QStringLiteral("DJTolvanes.zip")), QStringLiteral("DJTolvanes.xml"))
                    .contains("<F-VENCIM>20240215</F-VENCIM>"));

    // Without --sobreescribir an existing archive is never replaced; the command can't ask, so it
    // prints the question and exits 1.
    s = cli(QStringList{QStringLiteral("generar")} + declaracion());
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("Ya se generó un archivo de salida para esta DDJJ.\n¿Desea sobreescribirlo?"));

    // Overwriting keeps the stored due date, so the document and its name are the same.
    s = cli(QStringList{QStringLiteral("generar")} + declaracion() + QStringList{QStringLiteral("--sobreescribir")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, ruta);

    // copiar prints the number of the rectification it made, here the first.
    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("copiar")} + declaracion());
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("1"));

    s = cli({QStringLiteral("declaracion"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    // The copy keeps the two operators but not the generated mark: the original shows Si and the
    // rectification No.
    EXPECT_EQ(s.out,
              QStringLiteral("Año\tPeríodo\tTipo DJ\tNro\tGenerada\tOperadores\tVendedores\tCompradores\tMercaderías\n"
                             "2024\t1\tOriginal\t0\tSi\t2\t0\t0\t0\n2024\t1\tRectificativa\t1\tNo\t2\t0\t0\t0"));

    // A rectification is addressed as type 2 with its number. Deleting it twice shows that the
    // first call removed it and that a missing declaration is reported with 1.
    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("eliminar")} + declaracion("2", "1"));
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("eliminar")} + declaracion("2", "1"));
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("La declaración jurada no existe."));
}

TEST_F(CliDeclaracion, UsoIncorrectoSaleCon2) {
    // In order: no action, an unknown action, no --cuit, month 13, operadores without saying
    // which, a day that doesn't exist and an unknown option. No declaration is created in this
    // test, so the last three must be refused for their arguments alone. For month 13, mid(0, 4)
    // keeps only --cuit and --anio, so that --periodo isn't given twice.
    const QStringList casos[] = {
        {QStringLiteral("declaracion")},
        {QStringLiteral("declaracion"), QStringLiteral("inventada"), QStringLiteral("--cuit"), Entorno::kCuit},
        {QStringLiteral("declaracion"), QStringLiteral("nueva"), QStringLiteral("--anio"), QStringLiteral("2024")},
        QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva"), QStringLiteral("--periodo"),
                    QStringLiteral("13")} +
            declaracion().mid(0, 4) + QStringList{QStringLiteral("--tipo"), QStringLiteral("1")},
        QStringList{QStringLiteral("declaracion"), QStringLiteral("operadores")} + declaracion(),
        QStringList{QStringLiteral("generar")} + declaracion() +
            QStringList{QStringLiteral("--vencimiento"), QStringLiteral("31/02/2024")},
        QStringList{QStringLiteral("generar")} + declaracion() + QStringList{QStringLiteral("--inventada")},
    };
    for (const QStringList& args : casos) {
        const Salida s = cli(args);
        EXPECT_EQ(s.codigo, 2) << args.join(QLatin1Char(' ')).toStdString() << "\n" << s.err.toStdString();
        EXPECT_FALSE(s.err.isEmpty());
    }
}

TEST_F(CliDeclaracion, OperadoresPorCuitRechazaLosQueNoEstanActivos) {
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion()).codigo, 0);
    // The list mixes a CUIT with hyphens and one without. Only the second is named in the refusal,
    // written back as 23-99988877-7, so the first was recognised in spite of its hyphens.
    const Salida s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("operadores")} + declaracion() +
                         QStringList{QStringLiteral("--cuits"), QStringLiteral("20-11122233-3,23999888777")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.err, QStringLiteral("No son operadores activos del padrón: 23-99988877-7."));
}

TEST_F(CliDeclaracion, NuevaDesdeLaAnteriorTomaSusOperadoresYLoDice) {
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion()).codigo, 0);
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("operadores")} + declaracion() +
                  QStringList{QStringLiteral("--todos")})
                  .codigo,
              0);
    QStringList febrero = declaracion();
    // Replaces the value that follows --periodo and leaves the rest of the key as it was.
    febrero[febrero.indexOf(QStringLiteral("--periodo")) + 1] = QStringLiteral("2");
    Salida s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + febrero +
                   QStringList{QStringLiteral("--desde-anterior")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(s.out, QStringLiteral("Declaración jurada 02/2024 creada.\n"
                                    "Se tomaron 2 operadores de la declaración jurada 01/2024."));
    s = cli({QStringLiteral("declaracion"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit});
    // The listing confirms the message: February has two operators of its own and isn't generated.
    EXPECT_TRUE(s.out.endsWith(QStringLiteral("2024\t2\tOriginal\t0\tNo\t2\t0\t0\t0"))) << s.out.toStdString();

    // Without a previous declaration the new one is made all the same, and the user is told.
    QStringList abril = declaracion();
    // April has no March before it. February exists and has operators, yet it isn't used: only the
    // month just before counts as the previous one.
    abril[abril.indexOf(QStringLiteral("--periodo")) + 1] = QStringLiteral("4");
    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + abril +
            QStringList{QStringLiteral("--desde-anterior")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_TRUE(s.out.endsWith(QStringLiteral("la declaración se creó sin operadores."))) << s.out.toStdString();

    // Fines have no operators: a usage error, and nothing is made.
    s = cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion("3") +
            QStringList{QStringLiteral("--desde-anterior")});
    EXPECT_EQ(s.codigo, 2);
    EXPECT_TRUE(s.err.startsWith(QStringLiteral("--desde-anterior no corresponde a las declaraciones de multas")))
        << s.err.toStdString();
    // Exit code 2 alone wouldn't prove that nothing was stored, so the listing is searched for a
    // fines declaration.
    s = cli({QStringLiteral("declaracion"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit});
    EXPECT_FALSE(s.out.contains(QStringLiteral("Multas"))) << s.out.toStdString();
}

// Overwriting names the new archive before the earlier ones go and marks the declaration last: a
// crash at any moment leaves a whole archive for a declaration marked generated, and the plain
// copy of the declaration in the work folder is never readable by others nor outlives a generation.
TEST_F(CliDeclaracion, UnCorteAlSobreescribirNuncaDejaLaCarpetaSinArchivo) {
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion()).codigo, 0);
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("operadores")} + declaracion() +
                  QStringList{QStringLiteral("--todos")})
                  .codigo,
              0);
    // The first generation runs to its end, so each cut below happens with an earlier archive in
    // place and the declaration already marked as generated.
    Salida s = cli(QStringList{QStringLiteral("generar")} + declaracion());
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QDir carpeta = QFileInfo(s.out).absoluteDir();
    // Where the plain XML copy would be in the work folder. It must be gone once a generation
    // ends.
    const QString copia = QDir(entorno.programa()).filePath(QStringLiteral("trabajo/DJTolvanes.xml"));
    EXPECT_FALSE(QFile::exists(copia));

    // The cut points follow the order of the overwrite: new archive written, given its name,
    // earlier ones deleted. Each asks for a different due date, so the new document is never the
    // same as the one already there. The rounds aren't reset: each starts from what the last cut
    // left.
    const struct {
        const char* punto;
        const char* vencimiento;
    } cortes[] = {{"empaquetado-escrito", "16/02/2024"},
                  {"empaquetado-renombrado", "17/02/2024"},
                  {"empaquetado-previos-borrados", "18/02/2024"}};
    for (const auto& c : cortes) {
        s = cli(QStringList{QStringLiteral("generar")} + declaracion() +
                    QStringList{QStringLiteral("--sobreescribir"), QStringLiteral("--vencimiento"),
                                QLatin1String(c.vencimiento)},
                c.punto);
        // Any other code means that the process went past the point without being cut, and the
        // checks below would prove nothing.
        EXPECT_EQ(s.codigo, -1) << c.punto << ": not stopped";
        // Whatever bears the .zip name must be whole, and at least one must be there. An
        // unfinished archive may remain only under a name this pattern doesn't list.
        const QStringList zips = carpeta.entryList({QStringLiteral("*.zip")}, QDir::Files);
        EXPECT_FALSE(zips.isEmpty()) << c.punto;
        for (const QString& zip : zips) {
            QByteArray prueba;
            EXPECT_EQ(ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), carpeta.filePath(zip)}, &prueba), 0)
                << c.punto << ": " << prueba.toStdString();
        }
        if (QFile::exists(copia)) {
            // The copy may survive a cut, but then neither the group nor others may read it.
            EXPECT_EQ(QFileInfo(copia).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions())
                << c.punto;
        }
        // This is also the first run after the cut, so it shows that the installation still opens
        // and that the declaration is still marked as generated.
        s = cli({QStringLiteral("declaracion"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit});
        EXPECT_TRUE(s.out.contains(QStringLiteral("2024\t1\tOriginal\t0\tSi\t"))) << c.punto;
    }

    // A generation that isn't cut has to clear what the three cuts left behind. Hidden files are
    // listed too, so a forgotten temporary one fails the comparison: the folder must hold exactly
    // the archive just named.
    s = cli(
        QStringList{QStringLiteral("generar")} + declaracion() +
        QStringList{QStringLiteral("--sobreescribir"), QStringLiteral("--vencimiento"), QStringLiteral("19/02/2024")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    EXPECT_EQ(carpeta.entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(s.out).fileName()});
    EXPECT_FALSE(QFile::exists(copia));
}

// The declaration in the clear is never on disk while it is generated, so a generation stopped by a
// signal leaves none behind, nor anything else in the destination.
TEST_F(CliDeclaracion, UnaGeneracionDetenidaNoDejaLaDeclaracionEnClaro) {
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("nueva")} + declaracion()).codigo, 0);
    ASSERT_EQ(cli(QStringList{QStringLiteral("declaracion"), QStringLiteral("operadores")} + declaracion() +
                  QStringList{QStringLiteral("--todos")})
                  .codigo,
              0);
    // The process is started by hand because cli() waits for it to end, and here it must be
    // examined while it is halted.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), entorno.programa());
    env.insert(QStringLiteral("TOLVANES_PAUSA"), QStringLiteral("empaquetado-escrito"));
    p.setProcessEnvironment(env);
    p.start(Entorno::programaConCortes(QStringLiteral("tolvanes-cli")),
            QStringList{QStringLiteral("generar")} + declaracion());
    ASSERT_TRUE(p.waitForStarted());
    const pid_t pid = pid_t(p.processId());
    auto detenido = [pid] {
        // The line reads like "123 (tolvanes-cli) T ...". The name in parentheses may itself hold
        // spaces or parentheses, so the state is looked for after the last one, two characters on.
        // T means stopped by a signal. If the process has gone, the file doesn't open and the
        // answer is false.
        QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
        const QByteArray linea = estado.open(QIODevice::ReadOnly) ? estado.readAll() : QByteArray();
        const int cierre = linea.lastIndexOf(')');
        return cierre > 0 && linea.mid(cierre + 2, 1) == "T";
    };
    // Waits at most 2400 times 50 ms, two minutes. waitForFinished serves as the pause and also
    // notices if the process ends before it stops, which ends the loop at once.
    for (int i = 0; i < 2400 && !detenido() && p.state() == QProcess::Running; ++i)
        p.waitForFinished(50);
    ASSERT_TRUE(detenido()) << p.readAllStandardError().toStdString();

    // Every file the installation holds: the databases are keyed, an archive compressed.
    auto enClaro = [this] {
        // Lists every file whose bytes contain an XML declaration, hidden ones and subfolders
        // included. The paths are returned as text so that a failure names the files.
        QStringList rutas;
        QDirIterator todos(entorno.anfitrion(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (todos.hasNext()) {
            const QString ruta = todos.next();
            if (leerArchivo(ruta).contains("<?xml"))
                rutas << ruta;
        }
        return rutas.join(QLatin1Char('\n')).toStdString();
    };
    // Checked while the process is halted, with the archive written but the generation not
    // finished.
    EXPECT_EQ(enClaro(), "");

    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT);
    // A stopped process doesn't act on SIGTERM until it is resumed, so SIGCONT follows it. The
    // termination is then already pending and ends the process before it can go on with its work.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(enClaro(), "");
    const QDir carpeta(QDir(entorno.programa()).filePath(Entorno::kCuitDigitos));
    // The generation never gave its archive a final name, so the destination must hold nothing,
    // not even a hidden temporary file.
    EXPECT_EQ(carpeta.entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(cli({QStringLiteral("iniciar"), Entorno::kCuit}).codigo, 0);
}

// The year's calendar: one line a month, as today (the test's) finds each.
TEST_F(CliDeclaracion, CalendarioUnaLineaPorMesConSuEstado) {
    {
        // The rows are written straight into the database because their dates of generation and
        // change have to be fixed ones, which the commands don't let a user choose.
        Sesion sesion;
        entorno.iniciar(sesion);
        ConexionBD& db = sesion.declaraciones;
        // generada is the moment of generation, whose first ten characters are the date; null
        // makes a declaration still in progress, with both columns null.
        const auto crear = [&db](int periodo, int tipo, int rectificativa, const char* generada) {
            db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                          "Dj_Generada, Dj_FechaGenerada, Dj_Hora) VALUES (?, ?, ?, 2026, ?, ?, ?, ?)"),
                           {Entorno::kCuitDigitos, tipo, rectificativa, periodo,
                            generada ? QStringLiteral("Si") : QStringLiteral("No"),
                            generada ? QVariant(QString::fromLatin1(generada).left(10)) : QVariant(),
                            generada ? QVariant(QString::fromLatin1(generada)) : QVariant()});
        };
        // Each month stands for one state: January generated, February changed two days after
        // being generated, March with a rectification but no original, October and November
        // started and not generated. The other months have no row.
        crear(1, 1, 0, "2026-02-10 10:00:00");
        crear(2, 1, 0, "2026-03-10 10:00:00");
        db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj_Cambios (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                      "Dj_FechaCambio) VALUES (?, 1, 0, 2026, 2, '2026-03-12 08:00:00')"),
                       {Entorno::kCuitDigitos});
        crear(3, 2, 1, "2026-04-20 09:00:00");
        crear(10, 1, 0, nullptr);
        crear(11, 1, 0, nullptr);
        // This clock is the test process's own and dates the review 19/11/2026. It is set back at
        // once; the command gets its own date through the environment below.
        Reloj::fijar(QDateTime(QDate(2026, 11, 19), QTime(17, 0)));
        CambiosDDJJ::recordarRevision(db, {Entorno::kCuitDigitos, TipoDDJJ::Original, 0, 2026, 11}, 0, 2);
        Reloj::fijar({});
        sesion.cerrarTodo();
    }
    // Between the two due dates that matter: October's, 16/11, has passed, so it is overdue, while
    // November's, 15/12, hasn't.
    reloj = QStringLiteral("2026-11-20T10:00:00");
    const Salida s = cli({QStringLiteral("declaracion"), QStringLiteral("calendario"), QStringLiteral("--cuit"),
                          Entorno::kCuit, QStringLiteral("--anio"), QStringLiteral("2026")});
    ASSERT_EQ(s.codigo, 0) << s.err.toStdString();
    const QString sinOriginal = QStringLiteral("\tVencida: sin declaración original\t-");
    // Columns are month, due date, state of the original and rectifications, with a hyphen for
    // none. The due dates are the 15th of the next month, or the Monday after when that is a
    // weekend: 15/02/2026 is a Sunday, so January's is 16/02, and 15/08/2026 a Saturday, so July's
    // is 17/08. December's falls in the next year.
    EXPECT_EQ(
        s.out.split(QLatin1Char('\n')),
        (QStringList{
            QStringLiteral("01/2026\t16/02/2026\tGenerada el 10/02/2026\t-"),
            QStringLiteral("02/2026\t16/03/2026\tModificada el 12/03/2026, después de generarla\t-"),
            QStringLiteral("03/2026\t15/04/2026\tVencida: sin declaración original\t"
                           "Rect. 1: Generada el 20/04/2026"),
            QStringLiteral("04/2026\t15/05/2026") + sinOriginal, QStringLiteral("05/2026\t15/06/2026") + sinOriginal,
            QStringLiteral("06/2026\t15/07/2026") + sinOriginal, QStringLiteral("07/2026\t17/08/2026") + sinOriginal,
            QStringLiteral("08/2026\t15/09/2026") + sinOriginal, QStringLiteral("09/2026\t15/10/2026") + sinOriginal,
            QStringLiteral("10/2026\t16/11/2026\tVencida: original en curso\t-"),
            QStringLiteral("11/2026\t15/12/2026\tRevisada el 19/11/2026: sin errores, 2 avisos\t-"),
            QStringLiteral("12/2026\t15/01/2027\tSin empezar\t-")}))
        << s.out.toStdString();

    const Salida sinAnio =
        cli({QStringLiteral("declaracion"), QStringLiteral("calendario"), QStringLiteral("--cuit"), Entorno::kCuit});
    EXPECT_EQ(sinAnio.codigo, 2);
    EXPECT_TRUE(sinAnio.err.startsWith(QStringLiteral("Falta --anio."))) << sinAnio.err.toStdString();
    // A two-digit year isn't completed to 2026; it is out of range and refused as a usage error.
    const Salida anioMalo = cli({QStringLiteral("declaracion"), QStringLiteral("calendario"), QStringLiteral("--cuit"),
                                 Entorno::kCuit, QStringLiteral("--anio"), QStringLiteral("26")});
    EXPECT_EQ(anioMalo.codigo, 2);
    EXPECT_TRUE(anioMalo.err.startsWith(QStringLiteral("--anio debe ser un número entre 1900 y 9999.")))
        << anioMalo.err.toStdString();
}
