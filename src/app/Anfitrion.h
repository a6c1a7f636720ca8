#pragma once

#include "common/Rechazo.h"

#include <QString>

// The host's database, vexo.mdb. The program only reads it; this builds one for the demo
// installation and the tests, and adds the agents the launcher is given on a workstation
// without a host of its own.
namespace Anfitrion {

struct Contribuyente {
    QString cuit = QStringLiteral("30-71234567-1"); // as the host writes it
    QString nombre = QStringLiteral("MERCADO CONCENTRADOR DE VALDELUNA S.A.");
    int nroContribuyente = 1001;
    int tipoPersona = 2;
};

// Creates (or replaces) vexo.mdb in the folder with the agent and its fiscal address. Throws ErrorBD.
void crearDemo(const QString& carpeta, const Contribuyente& agente = {});

// The boxes a refusal of agregarAgente points at.
inline const QString kControlCuit = QStringLiteral("txtCuit");
inline const QString kControlRazonSocial = QStringLiteral("txtRazonSocial");
// The declaration has room for this many characters of the agent's name.
inline constexpr int kLargoRazonSocial = 80;

// Adds an agent to vexo.mdb in the folder; a missing database (and folder) is created, and the
// agents already there are never touched. The CUIT, typed in any of its forms, is stored as the host
// writes it (99-99999999-9) and the name in upper case, with the next free host number. A refusal
// names the box to look at again, or none when the database itself failed; agregado gets the row
// stored.
Rechazo agregarAgente(const QString& carpeta, const QString& cuit, const QString& razonSocial,
                      Contribuyente* agregado = nullptr);

} // namespace Anfitrion
