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
    QString error;               // for the user; empty when the agents were read
};

// Reads vexo.mdb in the host's folder, read-only; a missing database says how to make one.
Lectura leer(const QString& carpetaAnfitrion);

} // namespace AgentesAnfitrion
