/*
 * Builds a disposable installation in a temporary folder and runs the start-up inside the test
 * process, or the built programs as child processes, against it. Code in this process finds the
 * folder through Carpetas, while child programs receive it in TOLVANES_CARPETA. The Carpetas
 * setting is shared by the whole process and the destructor clears it, so two Entorno objects
 * should not overlap.
 */
#include "Entorno.h"

#include "app/Anfitrion.h"
#include "app/Inicio.h"
#include "common/Carpetas.h"
#include "db/ConexionBD.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

const QString Entorno::kCuit = QStringLiteral("30-71234567-1");
const QString Entorno::kCuitDigitos = QStringLiteral("30712345671");

Entorno::Entorno(bool conAnfitrion) {
    QDir(m_dir.path()).mkpath(QStringLiteral("programa"));
    QFile::copy(programaConstruido(QStringLiteral("Sistema.mdb")), ruta(QStringLiteral("Sistema.mdb")));
    // QFile::copy carries the source's permissions over, so a read-only built file would otherwise
    // give a database the tests cannot write.
    QFile(ruta(QStringLiteral("Sistema.mdb"))).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The report templates travel with the program.
    const QDir bin(QStringLiteral(TOLVANES_BIN));
    for (const QString& plantilla : bin.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(bin.filePath(plantilla), ruta(plantilla));
    if (conAnfitrion)
        Anfitrion::crearDemo(m_dir.path());
    Carpetas::fijarPrograma(programa());
}

Entorno::~Entorno() { Carpetas::fijarPrograma(QString()); }

QString Entorno::programa() const { return QDir(m_dir.path()).filePath(QStringLiteral("programa")); }
QString Entorno::anfitrion() const { return m_dir.path(); }
QString Entorno::ruta(const QString& nombre) const { return QDir(programa()).filePath(nombre); }

QString Entorno::programaConstruido(const QString& nombre) {
    return QDir(QStringLiteral(TOLVANES_BIN)).filePath(nombre);
}

void Entorno::iniciar(Sesion& sesion, const QString& lineaComando) {
    Inicio inicio(sesion);
    for (const Inicio::Paso& paso : inicio.pasos(lineaComando)) {
        const Inicio::Resultado r = paso.ejecutar();
        // Every message counts as a failure but lets the loop go on, so all are reported; only a
        // step that asks to end stops it.
        for (const Inicio::Mensaje& m : r.mensajes)
            ADD_FAILURE() << paso.leyenda.toStdString() << ": " << m.texto.toStdString();
        ASSERT_FALSE(r.terminar) << paso.leyenda.toStdString();
    }
}

Entorno::Corrida Entorno::correrCli(const QStringList& argumentos, const QString& carpeta) const {
    QProcess p;
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), programa());
    p.setProcessEnvironment(env);
    p.start(programaConstruido(QStringLiteral("tolvanes-cli")), argumentos);
    // A program that never started also lands here, and a Corrida is still returned after the
    // failure is recorded.
    if (!p.waitForFinished(120000))
        ADD_FAILURE() << "tolvanes-cli no terminó";
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString Entorno::programaConCortes(const QString& nombre) {
    return programaConstruido(nombre + QStringLiteral("-cortes"));
}

bool Entorno::arrancarPrograma(QProcess& programa, const QProcessEnvironment& extra) const {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), this->programa());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so extra can override the values set above.
    env.insert(extra);
    programa.setProcessEnvironment(env);
    programa.start(programaConCortes(QStringLiteral("tolvanes")), {kCuit});
    if (!programa.waitForStarted())
        return false;
    const QString candado = ruta(QStringLiteral("Tolvanes.lck"));
    // waitForFinished serves as a 50 ms pause that ends early if the program exits; 2400 rounds
    // allow about 120 seconds.
    for (int i = 0; i < 2400 && !QFile::exists(candado) && programa.state() == QProcess::Running; ++i)
        programa.waitForFinished(50);
    return QFile::exists(candado);
}

void Entorno::apagarBienvenida() const {
    ConexionBD db;
    // Changes this installation's copy, so the built Sistema.mdb stays as it was.
    db.Abrir(ruta(QStringLiteral("Sistema.mdb")), QStringLiteral("korb"), {.exclusivo = true});
    db.EjecutarSQL(QStringLiteral("UPDATE MsgConfig SET Activo = 0"));
}
