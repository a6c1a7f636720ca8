#pragma once

#include <QString>
#include <vector>

// The agents of the host's database (vexo.mdb), as the launcher offers them.
namespace AgentesAnfitrion {

struct Agente {
    QString nombre;
    QString cuit; // exactly as the host stores it: the program's whole command line
};

struct Lectura {
    std::vector<Agente> agentes; // by name
    QString error;               // for the user: the database could not be read
    QString aviso;               // without agents (no database yet, or an empty one): the way to add one
};

// Reads vexo.mdb in the host's folder, read-only.
Lectura leer(const QString& carpetaAnfitrion);

} // namespace AgentesAnfitrion
