#pragma once

#include "db/Bases.h"
#include "db/Sesion.h"

#include <QCommandLineOption>
#include <QList>
#include <QMap>
#include <QStringList>
#include <functional>

// The base every tolvanes-cli command is written on: what it takes is declared once, and the parser,
// the checks every command shares and the help all come from that declaration.
namespace Comandos {

// One option of a command.
struct Opcion {
    QCommandLineOption opcion;
    bool obligatoria = false;
    // Names a file or folder: taken against the caller's folder, before start-up moves to the program's.
    bool ruta = false;

    // "--cuit": how messages and the help name it.
    QString nombre() const { return QStringLiteral("--") + opcion.names().constLast(); }
};

// Options several commands share, defined once.
namespace Compartidas {
const Opcion& cuit();
const Opcion& anio();
const Opcion& periodo();
const Opcion& tipo();
const Opcion& rectificativa();
const Opcion& destino();
} // namespace Compartidas

// Whose data the command works on.
enum class Agente {
    Ninguno,
    Obligatorio, // --cuit
    Opcional,    // --cuit when given (start-up says what a missing one means)
};

// Which declaration the command works on.
enum class Clave {
    Ninguna,
    Completa,    // --anio --periodo --tipo [--rectificativa]
    DeMultas,    // --anio --periodo [--rectificativa]: the fines declaration, always of type 3
    SiHaceFalta, // the options of Completa, read by the command itself when it needs them
};

// A command line once read.
class Orden {
public:
    bool tiene(const QString& nombre) const { return m_valores.contains(nombre); }
    // The option's value ("" when not given); a path already absolute.
    QString valor(const QString& nombre) const { return m_valores.value(nombre); }

    void poner(const QString& nombre, const QString& valor) { m_valores.insert(nombre, valor); }

    QStringList sueltos;
    QString cuit;
    // The declaration's key (without the agent's CUIT, which start-up finds).
    ClaveDDJJ dj;

private:
    QMap<QString, QString> m_valores;
};

struct Comando {
    QString nombre; // "declaracion nueva"
    QString descripcion;
    Agente agente = Agente::Obligatorio;
    Clave clave = Clave::Ninguna;
    QList<Opcion> opciones; // its own, beyond --cuit and the key
    QString sueltos;        // the loose arguments as the help shows them ("<ARCHIVO>"); none when empty
    // The checks of its own options: 0, or the usage exit code once the problem is printed.
    std::function<int(Orden&)> comprobar;
    std::function<int(const Orden&)> ejecutar;

    // Every option the command takes, the shared ones first.
    QList<Opcion> todas() const;
    // "tolvanes-cli", "declaracion nueva", "--cuit CUIT", "--anio AÑO", …, "[--rectificativa N]", …: each
    // piece stays on one line when the help is cut into lines.
    QStringList sinopsis() const;
};

// Runs a command on its command line (its words already taken off): reads and checks it, prints the
// command's help when asked, and answers the exit code (0 done, 1 refused or failed, 2 wrong usage).
int correr(const Comando& comando, const QStringList& argumentos);

// Reads the declaration's key: 0, or the usage exit code once the problem is printed.
int leerClave(const Orden& orden, Clave forma, ClaveDDJJ* dj);

// A whole number within limits; false once the usage problem is printed.
bool entero(const Orden& orden, const QString& nombre, int minimo, int maximo, int* valor);

// The session of a command: started for its agent, and closed however the command ends.
class SesionCli {
public:
    SesionCli() = default;
    ~SesionCli() { m_sesion.cerrarTodo(); }
    SesionCli(const SesionCli&) = delete;
    SesionCli& operator=(const SesionCli&) = delete;

    // Start-up without windows; false (messages printed) when the program would end. With a key, the
    // command works on its declaration (clave), the agent's CUIT in it.
    bool iniciar(const QString& cuit, const ClaveDDJJ& dj = {});
    bool iniciar(const Orden& orden) { return iniciar(orden.cuit, orden.dj); }

    Sesion* operator->() { return &m_sesion; }
    Sesion& operator*() { return m_sesion; }
    const ClaveDDJJ& clave() const { return m_clave; }

private:
    Sesion m_sesion;
    ClaveDDJJ m_clave;
};

// Prints the reason of a refusal and answers its exit code.
int fallo(const QString& mensaje);

// Where a generation writes: --destino, or else the agent's folder inside the program's (made when
// missing); empty with the reason when it cannot be.
QString carpetaDestino(const Orden& orden, const Sesion& sesion, QString* problema);

} // namespace Comandos
