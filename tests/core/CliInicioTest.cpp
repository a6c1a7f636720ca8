/*
 * Checks how the command-line program starts and how it treats the files around it: exit codes and
 * messages, creation of the host database, relative paths, read-only folders, file permissions and
 * links. Each test builds its own Entorno, runs the program in it one or more times, and then
 * inspects the output and the files left on disk. Several tests depend on the order of their runs,
 * because an earlier run creates the database or report that a later one must find or refuse to
 * replace.
 */
#include "apoyo/Entorno.h"
#include "apoyo/Montaje.h"
#include "db/ConexionBD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// All rows share one Entorno. The correct start comes last, and the check after the loop expects
// Tolvanes.mdb to be there by then.
TEST(CliInicio, UsoYSalidas) {
    Entorno entorno;
    struct Caso {
        const char* que;
        QStringList args;
        int codigo;
        const char* texto;
    } casos[] = {
        {"ayuda", {"--help"}, 0, "iniciar <CUIT>"},
        {"sin comando", {}, 2, "Falta el comando."},
        {"comando desconocido", {"volar"}, 2, "Comando desconocido: volar."},
        {"opción desconocida", {"iniciar", "--rapido"}, 2, "Opción desconocida: --rapido."},
        {"agente inexistente",
         {"iniciar", "20-12345678-6"},
         1,
         "Imposible localizar los datos del contribuyente 20-12345678-6"},
        {"sin CUIT", {"iniciar"}, 1, "El ingreso al sistema se debe realizar por medio del módulo K.O.Rb."},
        {"inicio correcto", {"iniciar", "--cuit", "30-71234567-1"}, 0, "Sistema iniciado para MERCADO CONCENTRADOR"},
    };
    for (const Caso& c : casos) {
        const Entorno::Corrida r = entorno.correrCli(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.que;
        EXPECT_TRUE(r.todo().contains(QString::fromUtf8(c.texto))) << c.que << ": " << r.todo().toStdString();
    }
    EXPECT_TRUE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb"))));
}

// Creates a host database in a folder the test itself does not make, then opens it to see that the
// agent's name and one fiscal address were stored.
TEST(CliInicio, CreaLaBaseDelAnfitrion) {
    Entorno entorno(false);
    const QString carpeta = QDir(entorno.anfitrion()).filePath(QStringLiteral("otro"));
    const Entorno::Corrida r = entorno.correrCli(
        {"crear-anfitrion", "--carpeta", carpeta, "--cuit", "20-11111111-2", "--nombre", "PRUEBA S.R.L."});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    // Opened read-only, so checking the new database cannot alter it.
    ConexionBD db;
    ASSERT_EQ(
        db.Abrir(QDir(carpeta).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), {.soloLectura = true}), 0);
    EXPECT_EQ(db.BuscarValor(QStringLiteral("contribs"), QStringLiteral("descrip"), QStringLiteral("cuit = ?"),
                             QString(), {QStringLiteral("20-11111111-2")})
                  .toString(),
              QStringLiteral("PRUEBA S.R.L."));
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("DOMICILIO"), QStringLiteral("domFiscal = 1")), 1);
}

TEST(CliInicio, NoReemplazaUnaBaseDelAnfitrionQueExiste) {
    Entorno entorno;
    const QString base = QDir(entorno.anfitrion()).filePath(QStringLiteral("vexo.mdb"));
    // The lambda gives an empty array when the file cannot be opened. The assertion that follows
    // stops the test in that case; otherwise the later comparison would have no real content to
    // compare with.
    const QByteArray antes = [&] {
        QFile f(base);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    ASSERT_FALSE(antes.isEmpty());
    // Without --reemplazar the command must fail, name that option in its error, and leave the
    // existing database the same byte for byte.
    Entorno::Corrida r = entorno.correrCli({"crear-anfitrion", "--carpeta", entorno.anfitrion()});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("--reemplazar"))) << r.todo().toStdString();
    QFile f(base);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // Closed before the next run, so the test holds no handle on the file that --reemplazar is
    // about to replace.
    f.close();
    r = entorno.correrCli({"crear-anfitrion", "--carpeta", entorno.anfitrion(), "--reemplazar"});
    EXPECT_EQ(r.codigo, 0) << r.todo().toStdString();
}

// Paths on the command line are the caller's: start-up's move to the program's folder changes
// nothing, and no report ever lands on one of the program's databases.
TEST(CliInicio, LasRutasSonLasDeQuienLlama) {
    Entorno entorno;
    QTemporaryDir llamador;
    const QString archivo = llamador.filePath(QStringLiteral("operadores.txt"));
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One short line is enough as input: these runs are about where the report goes, and
        // --solo-verificar asks for a check only.
        f.write("x\r\n");
    }
    const QString programa = entorno.ruta(QStringLiteral("Tolvanes.mdb"));
    // This start creates Tolvanes.mdb, which the rows below then try to use as the report's path.
    ASSERT_EQ(entorno.correrCli({"iniciar", "30-71234567-1"}).codigo, 0);
    struct Caso {
        const char* que;
        QString informe;
        QString carpeta;
        int codigo;
        const char* texto;
    } casos[] = {
        {"relativo queda junto a quien llama", QStringLiteral("informe.txt"), llamador.path(), 1, ""},
        {"sobre la base por su ruta", programa, llamador.path(), 1, "archivo de datos del programa"},
        {"sobre la base por un camino relativo", QStringLiteral("Tolvanes.mdb"), entorno.programa(), 1,
         "archivo de datos del programa"},
        {"un informe que ya existe", QStringLiteral("informe.txt"), llamador.path(), 1, "--sobreescribir"},
        {"carpeta que no existe", QStringLiteral("no/hay/informe.txt"), llamador.path(), 1, "No existe la carpeta"},
    };
    for (const Caso& c : casos) {
        // The second argument sets the folder the run starts from. In the row that starts in the
        // program's folder, operadores.txt has not been put there, yet the message must still be
        // the one about the program's data file.
        const Entorno::Corrida r =
            entorno.correrCli({"importar", "--cuit", "30-71234567-1", "--registro", "1", "--archivo",
                               QStringLiteral("operadores.txt"), "--informe", c.informe, "--solo-verificar"},
                              c.carpeta == entorno.programa() ? entorno.programa() : llamador.path());
        EXPECT_EQ(r.codigo, c.codigo) << c.que << ": " << r.todo().toStdString();
        EXPECT_TRUE(r.todo().contains(QString::fromUtf8(c.texto))) << c.que << ": " << r.todo().toStdString();
    }
    // The relative name must have been resolved against the caller's folder and not against the
    // program's, so the report exists in the first and not in the second.
    EXPECT_TRUE(QFile::exists(llamador.filePath(QStringLiteral("informe.txt"))));
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("informe.txt"))));
    // The database is still the program's own.
    EXPECT_EQ(entorno.correrCli({"iniciar", "30-71234567-1"}).codigo, 0);
}

// Without Tolvanes.mdb in a folder that cannot be written the start ends, and says why.
TEST(CliInicio, SinBaseEnUnaCarpetaDeSoloLecturaLoDice) {
    Entorno entorno;
    // Set up before the first start, because that start is the one that would create Tolvanes.mdb.
    // The test is skipped where such a mount cannot be made.
    const Montaje soloLectura = Montaje::soloLectura(entorno.programa());
    if (!soloLectura.listo())
        GTEST_SKIP() << Montaje::razonSinMontaje();
    const Entorno::Corrida r = entorno.correrCli({"iniciar", Entorno::kCuit});
    EXPECT_EQ(r.codigo, 1);
    // startsWith leaves room for further text after the sentence that names the database and the
    // reason.
    EXPECT_TRUE(
        r.errores.startsWith(QStringLiteral("No se pudo crear la base de datos '%1': el disco es de sólo lectura.")
                                 .arg(entorno.ruta(QStringLiteral("Tolvanes.mdb")))))
        << r.todo().toStdString();
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb"))));
}

// What the program writes holds the agent's data: only its owner may read it, and databases an
// earlier installation left open to others are closed at the next start.
TEST(CliInicio, LosArchivosDelAgenteSonSoloDeSuDueno) {
    Entorno entorno;
    const QString sistema = entorno.ruta(QStringLiteral("Sistema.mdb"));
    // Gives Sistema.mdb owner read and write plus read for group and others, mode 0644 on Unix, so
    // the next start has something to close. The call fails if the file is missing, hence the
    // assertion.
    ASSERT_TRUE(
        QFile::setPermissions(sistema, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QTemporaryDir llamador;
    const QString pdf = llamador.filePath(QStringLiteral("agente.pdf"));
    const QString informe = llamador.filePath(QStringLiteral("informe.txt"));
    const QString operadores = llamador.filePath(QStringLiteral("operadores.txt"));
    {
        QFile f(operadores);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    ASSERT_EQ(entorno.correrCli({"iniciar", Entorno::kCuit}).codigo, 0);
    ASSERT_EQ(entorno.correrCli({"informe", "agente", "--cuit", Entorno::kCuit, "--pdf", pdf}).codigo, 0);
    // The exit code is not checked, because the one-line input is there just to get a report
    // written; the existence check in the loop shows that it was.
    entorno.correrCli({"importar", "--cuit", Entorno::kCuit, "--registro", "1", "--archivo", operadores, "--informe",
                       informe, "--solo-verificar"});
    // Collects the permission bits of group and others. Masking with it must leave nothing, while
    // the owner's bits are not looked at: 0600 passes and 0640 fails because of the group's read
    // bit.
    const QFile::Permissions ajenos =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    for (const QString& ruta : {entorno.ruta(QStringLiteral("Tolvanes.mdb")), sistema, pdf, informe}) {
        ASSERT_TRUE(QFile::exists(ruta)) << ruta.toStdString();
        EXPECT_EQ(QFile::permissions(ruta) & ajenos, QFile::Permissions()) << ruta.toStdString();
    }
}

// A report is never written through a link, and replaces a file only when asked.
TEST(CliInicio, ElInformeNoPisaNiSigueEnlaces) {
    Entorno entorno;
    QTemporaryDir llamador;
    const QString operadores = llamador.filePath(QStringLiteral("operadores.txt"));
    const QString ajeno = llamador.filePath(QStringLiteral("ajeno.txt"));
    const QString enlace = llamador.filePath(QStringLiteral("enlace.txt"));
    for (const QString& ruta : {operadores, ajeno}) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x\r\n");
    }
    // The link points to ajeno.txt, so writing through it would change that file's content, which
    // is compared further down.
    ASSERT_TRUE(QFile::link(ajeno, enlace));
    const QStringList importar{"importar",  "--cuit",   Entorno::kCuit, "--registro",      "1",
                               "--archivo", operadores, "--informe",    "--solo-verificar"};
    const auto correr = [&](const QString& informe, bool sobreescribir) {
        QStringList args = importar;
        // --informe is at index 7 of the list, so the path goes in at index 8, between it and
        // --solo-verificar. The insertion works on a copy, which leaves importar ready for the
        // next call.
        args.insert(args.indexOf(QStringLiteral("--informe")) + 1, informe);
        if (sobreescribir)
            args << QStringLiteral("--sobreescribir");
        return entorno.correrCli(args);
    };
    // Overwriting is allowed in this run, so the refusal can come only from the path being a link
    // and not from an existing file.
    Entorno::Corrida r = correr(enlace, true);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("es un enlace"))) << r.todo().toStdString();
    r = correr(ajeno, false);
    EXPECT_EQ(r.codigo, 1);
    EXPECT_TRUE(r.errores.contains(QStringLiteral("ya existe"))) << r.todo().toStdString();
    QFile f(ajeno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Covers both refused runs at once: neither the one through the link nor the direct one
    // changed the file.
    EXPECT_EQ(f.readAll(), QByteArray("x\r\n"));
    f.close();
    // The same path that was just refused is accepted with --sobreescribir, and "Hora:" in the
    // file shows that a report took the place of the old line.
    r = correr(ajeno, true);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Hora:")) << r.todo().toStdString();
}

// A relative TOLVANES_CARPETA names a folder from where the program is started; start-up's move to
// the program's folder does not make it name another.
TEST(CliInicio, UnaCarpetaRelativaSeTomaDesdeDondeSeInicia) {
    Entorno entorno;
    // Uses QProcess directly to choose both the working folder and the value of TOLVANES_CARPETA.
    // From the host folder, "programa" must lead to entorno.programa().
    QProcess p;
    p.setWorkingDirectory(entorno.anfitrion());
    // Starts from the current environment so that the rest of it, such as the search path, is
    // kept; insert() replaces any value the variable already had.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), QStringLiteral("programa"));
    p.setProcessEnvironment(env);
    p.start(Entorno::programaConstruido(QStringLiteral("tolvanes-cli")), {QStringLiteral("iniciar"), Entorno::kCuit});
    // The limit is in milliseconds: two minutes.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QString salida = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(salida.contains(QStringLiteral(" en %1.").arg(entorno.programa()))) << salida.toStdString();
    EXPECT_TRUE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb"))));
    // Had the relative name been resolved again after the move, it would have meant a programa
    // folder inside the program's own folder, so nothing may exist there.
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("programa"))));
}
