/*
 * Drives backup and restore through the main window and the closing window, with queued replies
 * standing in for the folder, file and yes/no dialogs. The tests share one pattern: make a backup,
 * add a marker row to ddjj, restore, and count the rows once the session has let go of the
 * database. Others fix the clock to decide whether the last backup is recent enough for the
 * program to close without waiting. The last one puts two agents in one installation and checks
 * that a restore touches only the rows of its own agent.
 */
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "app/MDI.h"
#include "app/frmCerrando.h"
#include "common/Reloj.h"
#include "db/Respaldo.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Opens its own exclusive, read-only connection, so call it once the session has closed the
// database. A failed opening gives -1, which cannot be taken for an empty table's 0.
qint64 declaraciones(const Entorno& entorno, const QString& cuit = {}) {
    ConexionBD db;
    if (db.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"),
                 {.exclusivo = true, .soloLectura = true}) != 0)
        return -1;
    // Without a CUIT the rows of all agents are counted.
    if (cuit.isEmpty())
        return db.ContarRegistros(QStringLiteral("ddjj"), QString());
    return db.ContarRegistros(QStringLiteral("ddjj"), QStringLiteral("cuit = ?"), {cuit});
}

// The same CUIT in its two spellings: with hyphens for the host's register and for starting the
// session, digits alone for the ddjj rows. Its check digit holds: the weighted sum is 148, which
// leaves 5 when divided by 11, and 11 - 5 = 6.
const QString kOtroCuit = QStringLiteral("20-12345678-6");
const QString kOtroDigitos = QStringLiteral("20123456786");

// Another agent of the host, with one declaration of its own in the installation.
void agregarOtroAgente(Entorno& entorno) {
    {
        // The block ends the life of this exclusive connection before the session below starts.
        // The agent is entered in the host's register first, because the session is then started
        // under its CUIT.
        ConexionBD anfitrion;
        ASSERT_EQ(anfitrion.Abrir(QDir(entorno.anfitrion()).filePath(QStringLiteral("vexo.mdb")),
                                  QStringLiteral("korb"), {.exclusivo = true}),
                  0);
        anfitrion.EjecutarSQL(QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) "
                                             "VALUES (1002, ?, 'OTRO MERCADO S.A.', 2)"),
                              {kOtroCuit});
    }
    Sesion sesion;
    entorno.iniciar(sesion, kOtroCuit);
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 1, 0, 2023, 5, 'No')"),
        {kOtroDigitos});
    // Closed here so that the test can start other sessions on the same installation.
    sesion.cerrarTodo();
}

} // namespace

// From the main window: a backup while the program runs, then its restore, which closes the
// program and leaves the data as they were when the backup was made.
TEST(RespaldoPantalla, RespaldarYRestaurarDesdeElMenu) {
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    QTemporaryDir destino;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();

    // The folder is queued first because trigger() runs the action at once; the zip can be looked
    // for on the next line but one.
    mensajes.grabador().carpetas = {destino.path()};
    control<QAction>(&mdi, QStringLiteral("mnuRespaldar"))->trigger();
    const QStringList hechos = QDir(destino.path()).entryList({QStringLiteral("Respaldo *.zip")}, QDir::Files);
    ASSERT_EQ(hechos.size(), 1) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    const QString archivo = QDir(destino.path()).filePath(hechos.first());
    // The message shows the path with the separators of the platform, so the expected text is
    // built the same way.
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("El respaldo se guardó en «%1».").arg(QDir::toNativeSeparators(archivo)));

    // A marker added after the backup: year 2222 cannot be mistaken for real data. The table goes
    // from 0 rows to 1, and only a restore that truly puts the old data back makes it 0 again.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 1, 0, 2222, 2, 'No')"),
        {Entorno::kCuitDigitos});

    // Declining the question changes nothing and the program goes on.
    mensajes.grabador().archivos = {archivo};
    mensajes.grabador().respuestas = {false};
    control<QAction>(&mdi, QStringLiteral("mnuRestaurar"))->trigger();
    EXPECT_FALSE(mdi.cerrado());
    EXPECT_TRUE(sesion.declaraciones.Abierta());

    // The lists are assigned again, not appended to, so this round does not depend on what the
    // declined one used up.
    mensajes.grabador().archivos = {archivo};
    mensajes.grabador().respuestas = {true};
    control<QAction>(&mdi, QStringLiteral("mnuRestaurar"))->trigger();
    EXPECT_TRUE(mdi.cerrado());
    // The restore must leave the session closed; the count at the end opens the database
    // exclusively and relies on it.
    EXPECT_FALSE(sesion.declaraciones.Abierta());
    EXPECT_TRUE(mensajes.grabador().ultimo().startsWith(QStringLiteral("Se restauró el respaldo del ")))
        << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    // Only the start and the end of the message are compared, since the date of the backup stands
    // between them.
    EXPECT_TRUE(mensajes.grabador().ultimo().endsWith(QStringLiteral("Ingrese nuevamente al sistema para continuar.")));
    EXPECT_EQ(declaraciones(entorno), 0);
}

// The closing window tells when the last backup was made; when it is more than a day old, or there
// is none, it waits and offers one before closing.
TEST(RespaldoPantalla, LaVentanaDeCierreOfreceRespaldarCuandoHaceFalta) {
    Entorno entorno;
    MensajesDePrueba mensajes;
    QTemporaryDir destino;
    const QDateTime ahora(QDate(2024, 2, 10), QTime(10, 30));
    // The clock is fixed before the session and the backup, so 10:30 on 10 February is the time
    // that the cases further down expect to read back.
    Reloj::fijar(ahora);
    {
        Sesion sesion;
        entorno.iniciar(sesion);
        frmCerrando cerrando(sesion);
        // Waiting has to be allowed before the window is shown; whether it then really waits
        // depends on the last backup. Here none is recorded, so it does.
        cerrando.setEsperar(true);
        cerrando.show();
        procesarEventos();
        EXPECT_TRUE(cerrando.esperando());
        EXPECT_EQ(control<QLabel>(&cerrando, QStringLiteral("lblEspere"))->text(),
                  QStringLiteral("El sistema se cerrará."));
        EXPECT_EQ(control<QLabel>(&cerrando, QStringLiteral("lblRespaldo"))->text(),
                  QStringLiteral("Recuerde realizar diariamente un respaldo de la información."));
        EXPECT_EQ(control<QLabel>(&cerrando, QStringLiteral("lblUltimoRespaldo"))->text(),
                  QStringLiteral("No se registra ningún respaldo de la información."));
        // While the window waits nothing has been closed yet, which is what still makes a backup
        // possible.
        EXPECT_TRUE(sesion.declaraciones.Abierta());
        capturar(&cerrando, QStringLiteral("cerrando_sin_respaldo"));

        // One press has to do both things: leave a zip in the queued folder and then carry on with
        // the closing, so the window is gone and the database closed without a further click.
        mensajes.grabador().carpetas = {destino.path()};
        control<QPushButton>(&cerrando, QStringLiteral("cmdRespaldar"))->click();
        procesarEventos();
        EXPECT_EQ(QDir(destino.path()).entryList({QStringLiteral("Respaldo *.zip")}, QDir::Files).size(), 1);
        EXPECT_FALSE(cerrando.isVisible());
        EXPECT_FALSE(sesion.declaraciones.Abierta());
    }
    // Each case moves only the clock. One hour after the backup it is 11:30 of the same day and
    // the window does not wait; two days later 48 hours have passed, so it waits and adds the
    // second line. Both still quote 10:30 because no newer backup is made.
    struct Caso {
        const char* prueba;
        QDateTime momento;
        bool espera;
        QString texto;
    } casos[] = {
        {"el mismo día", ahora.addSecs(3600), false, QStringLiteral("Último respaldo: 10/02/2024 10:30.")},
        {"dos días después", ahora.addDays(2), true,
         QStringLiteral("Último respaldo: 10/02/2024 10:30.\nHace más de un día que no se respalda la información.")},
    };
    for (const Caso& c : casos) {
        Reloj::fijar(c.momento);
        // A fresh session and window for each case, while the environment is kept: the backup made
        // in the block above is the one being reported.
        Sesion sesion;
        entorno.iniciar(sesion);
        frmCerrando cerrando(sesion);
        cerrando.setEsperar(true);
        cerrando.show();
        procesarEventos();
        EXPECT_EQ(control<QLabel>(&cerrando, QStringLiteral("lblUltimoRespaldo"))->text(), c.texto) << c.prueba;
        EXPECT_EQ(cerrando.esperando(), c.espera) << c.prueba;
        // A window that waits needs the user's press to go on. In the other case nobody presses
        // anything and the database must still close.
        if (c.espera) {
            capturar(&cerrando, QStringLiteral("cerrando_respaldo_vencido"));
            control<QPushButton>(&cerrando, QStringLiteral("cmdCerrar"))->click();
            procesarEventos();
        }
        // The closing starts once its window has been painted.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !sesion.declaraciones.Abierta(); }, 2000)) << c.prueba;
    }
    // The fixed clock would carry over into later tests. The checks of this test are all EXPECT,
    // which do not return early, so a failed one still reaches this line.
    Reloj::fijar({});
}

// "Salir" of the menu is the user closing the program: without a recent backup the closing window
// waits; a request of the system (a signal, the session ending) never does.
TEST(RespaldoPantalla, SalirDelMenuSinRespaldoEsperaAlUsuario) {
    Entorno entorno;
    entorno.apagarBienvenida();
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();
    // The state is copied out of the callback because the window has gone by the time it is
    // checked. It is read before the click, since the click starts the closing.
    bool esperaba = false;
    AlAbrirse<frmCerrando> cierre([&](frmCerrando* f) {
        esperaba = f->esperando();
        control<QPushButton>(f, QStringLiteral("cmdCerrar"))->click();
        // The closing starts once its window has been painted, and the window goes when it ends.
        EXPECT_TRUE(QTest::qWaitFor([f] { return !f->isVisible(); }, 2000));
    });
    control<QAction>(&mdi, QStringLiteral("mnuSalir"))->trigger();
    EXPECT_EQ(cierre.abierta, 1);
    EXPECT_TRUE(esperaba);
    EXPECT_TRUE(mdi.cerrado());
    EXPECT_FALSE(sesion.declaraciones.Abierta());
}

// With two agents in the installation: another agent's backup is refused from the menu, and the
// agent's own restore puts back its data only; the other agent's stay, and the user is told that
// the shared reference database was kept.
TEST(RespaldoPantalla, RestaurarDesdeElMenuDejaLosDatosDeOtroAgente) {
    // The backup of the other agent is made directly, in a session of its own that ends before the
    // main window starts. Its path is all that leaves the block.
    Entorno entorno;
    entorno.apagarBienvenida();
    agregarOtroAgente(entorno);
    QTemporaryDir destino;
    QString delOtro;
    {
        Sesion otro;
        entorno.iniciar(otro, kOtroCuit);
        const Respaldo::Resultado r =
            Respaldo::crear(otro.declaraciones, otro.referencia, kOtroDigitos, destino.path());
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        delOtro = r.ruta;
        otro.cerrarTodo();
    }
    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    ASSERT_TRUE(mdi.cargar(Entorno::kCuit));
    mdi.show();

    // No answer is queued: the refusal is expected as soon as the file is chosen, with the program
    // still running afterwards.
    mensajes.grabador().archivos = {delOtro};
    control<QAction>(&mdi, QStringLiteral("mnuRestaurar"))->trigger();
    EXPECT_FALSE(mdi.cerrado());
    EXPECT_TRUE(mensajes.grabador().ultimo().contains(
        QStringLiteral("es del agente C.U.I.T. 20-12345678-6, no del agente C.U.I.T. 30-71234567-1")))
        << mensajes.textos().join(QLatin1Char('\n')).toStdString();

    mensajes.grabador().carpetas = {destino.path()};
    control<QAction>(&mdi, QStringLiteral("mnuRespaldar"))->trigger();
    // Both backups lie in the same folder, so the pattern includes the first digits of the agent's
    // own CUIT, 3071; the other's file starts with 2012.
    const QString propio =
        QDir(destino.path())
            .filePath(QDir(destino.path()).entryList({QStringLiteral("Respaldo 3071*.zip")}, QDir::Files).value(0));
    // One marker row for each agent, added after the agent's own backup. The agent goes from 0 to
    // 1 and back to 0, while the other goes from 1 to 2 and must stay at 2. Putting back the whole
    // file would leave the other at 1.
    for (const QString& cuit : {Entorno::kCuitDigitos, kOtroDigitos})
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES (?, 1, 0, 2222, 2, 'No')"),
            {cuit});

    mensajes.grabador().archivos = {propio};
    mensajes.grabador().respuestas = {true};
    control<QAction>(&mdi, QStringLiteral("mnuRestaurar"))->trigger();
    EXPECT_TRUE(mdi.cerrado());
    // The text names the agent that also uses the reference base, so the user learns why that part
    // of the backup was not put back.
    EXPECT_TRUE(mensajes.grabador().ultimo().contains(QStringLiteral(
        "Se conservó la base de referencia Sistema.mdb de la instalación porque también la usan los agentes "
        "C.U.I.T. 20-12345678-6.")))
        << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(declaraciones(entorno, Entorno::kCuitDigitos), 0);
    EXPECT_EQ(declaraciones(entorno, kOtroDigitos), 2);
}
