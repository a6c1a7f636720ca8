#include "app/Calculadora.h"
#include "apoyo/Pantallas.h"
#include "app/MDI.h"
#include "db/Sesion.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Desktop entries in a user's and a system's applications folder, which the lookup reads instead of
// the machine's own while it lives.
class Escritorio {
public:
    Escritorio() : m_inicio(qgetenv("XDG_DATA_HOME")), m_sistema(qgetenv("XDG_DATA_DIRS")) {
        QDir(m_dir.path()).mkpath(QStringLiteral("usuario/applications"));
        QDir(m_dir.path()).mkpath(QStringLiteral("sistema/applications"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("usuario"))));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(m_dir.filePath(QStringLiteral("sistema"))));
        // The calculator: a script that leaves a mark when it runs.
        QFile programa(calculadora());
        programa.open(QIODevice::WriteOnly);
        programa.write("#!/bin/sh\ntouch \"$0.abierta\"\n");
        programa.close();
        programa.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ~Escritorio() {
        qputenv("XDG_DATA_HOME", m_inicio);
        qputenv("XDG_DATA_DIRS", m_sistema);
    }
    QString calculadora() const { return m_dir.filePath(QStringLiteral("calculadora.sh")); }
    bool abierta() const { return QFileInfo::exists(calculadora() + QStringLiteral(".abierta")); }
    // carpeta: "usuario" or "sistema"; lineas: the entry's keys after its type and name.
    QString entrada(const QString& carpeta, const QString& nombre, const QString& lineas) const {
        const QString ruta = m_dir.filePath(carpeta + QStringLiteral("/applications/") + nombre);
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(("[Desktop Entry]\nType=Application\nName=" + nombre + "\n" + lineas).toUtf8());
        return ruta;
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_inicio, m_sistema;
};

} // namespace

TEST(Calculadora, LaDelEscritorioSeBuscaComoLaBuscaElMenuYSeAbreDesdeLaVentana) {
    Escritorio escritorio;
    const QString exec = QStringLiteral("Exec=") + escritorio.calculadora() + QStringLiteral("\n");
    const QString deCalculo = QStringLiteral("Categories=Utility;Calculator;\n") + exec;
    const QString propia = escritorio.entrada(QStringLiteral("usuario"), QStringLiteral("propia.desktop"), deCalculo);
    const QString delSistema =
        escritorio.entrada(QStringLiteral("sistema"), QStringLiteral("del-sistema.desktop"), deCalculo);
    // None of these is offered: not a calculator, kept out of the menu, hidden by the user's entry of
    // the same name, without its program, shown only in another desktop.
    escritorio.entrada(QStringLiteral("sistema"), QStringLiteral("editor.desktop"),
                       QStringLiteral("Categories=Utility;TextEditor;\n") + exec);
    escritorio.entrada(QStringLiteral("sistema"), QStringLiteral("oculta.desktop"),
                       deCalculo + QStringLiteral("NoDisplay=true\n"));
    escritorio.entrada(QStringLiteral("sistema"), QStringLiteral("quitada.desktop"), deCalculo);
    escritorio.entrada(QStringLiteral("usuario"), QStringLiteral("quitada.desktop"), QStringLiteral("Hidden=true\n"));
    escritorio.entrada(QStringLiteral("sistema"), QStringLiteral("sin-programa.desktop"),
                       QStringLiteral("Categories=Calculator;\nExec=/sin/programas/calculadora\n"));
    escritorio.entrada(QStringLiteral("sistema"), QStringLiteral("de-otro-escritorio.desktop"),
                       deCalculo + QStringLiteral("OnlyShowIn=EscritorioDePrueba;\n"));

    EXPECT_EQ(Calculadora::delEscritorio(), (QStringList{propia, delSistema}));

    MensajesDePrueba mensajes;
    Sesion sesion;
    MDI mdi(sesion);
    control<QAction>(&mdi, QStringLiteral("mnuCalculadora"))->trigger();
    const QDeadlineTimer plazo(20000);
    while (!escritorio.abierta() && !plazo.hasExpired())
        QThread::msleep(20);
    EXPECT_TRUE(escritorio.abierta());
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
}
