#pragma once

#include "db/Sesion.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A throw-away installation: <tmp>/programa holds Sistema.mdb (a copy of the built one) and is
// the program's folder; <tmp> holds the host's vexo.mdb with the demo agent.
class Entorno {
public:
    static const QString kCuit;        // as the host writes it
    static const QString kCuitDigitos; // the agent's CUIT

    explicit Entorno(bool conAnfitrion = true);
    ~Entorno();

    QString programa() const;
    QString anfitrion() const;
    QString ruta(const QString& nombre) const; // inside the program's folder

    // Runs the whole start-up without windows; fails the test on a message that ends it.
    void iniciar(Sesion& sesion, const QString& lineaComando = kCuit);
    // The welcome screen of every start turned off, as a user who ticked it away.
    void apagarBienvenida() const;
    // Path of a program built beside the tests (tolvanes-cli, tolvanes).
    static QString programaConstruido(const QString& nombre);
    // The tests' own build of a program (tolvanes, tolvanes-cli), the only one that acts at the
    // crash points TOLVANES_CORTE and TOLVANES_PAUSA name.
    static QString programaConCortes(const QString& nombre);

    // Runs tolvanes-cli on this installation.
    struct Corrida {
        int codigo = -1;
        QString salida;
        QString errores;
        QString todo() const { return salida + errores; }
    };
    // carpeta is the caller's folder (the test's own when empty).
    Corrida correrCli(const QStringList& argumentos, const QString& carpeta = {}) const;
    // Starts the windowed program (offscreen) on this installation with extra in its environment,
    // and waits until it holds its instance lock: from then on a signal sent to it is its own.
    // Answers whether it got there.
    bool arrancarPrograma(QProcess& programa, const QProcessEnvironment& extra = {}) const;

private:
    QTemporaryDir m_dir;
};
