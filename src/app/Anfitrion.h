#pragma once

#include <QString>

// The host's database, vexo.mdb. The program only reads it; this builds one for the demo
// installation and the tests.
namespace Anfitrion {

struct Contribuyente {
    QString cuit = QStringLiteral("30-71234567-1"); // as the host writes it
    QString nombre = QStringLiteral("MERCADO CONCENTRADOR DE VALDELUNA S.A.");
    int nroContribuyente = 1001;
    int tipoPersona = 2;
};

// Creates (or replaces) vexo.mdb in the folder with the agent and its fiscal address. Throws ErrorBD.
void crearDemo(const QString& carpeta, const Contribuyente& agente = {});

} // namespace Anfitrion
