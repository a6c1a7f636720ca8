#pragma once

#include <QString>

class ConexionBD;

// Rules of the agent's data that do not need a screen: the legal-nature and régimen
// configurations, the state of the agent tree's leaves and the completeness check that decides
// whether declarations can be worked on.
namespace DatosAgente {

// The configuration a legal nature selects: "1" (public bodies: no régimen, date, VAT or
// Convenio Multilateral), "2" (no members) or "0" (everything else).
QString tipoNaturaleza(ConexionBD& db, int najCodigo);
inline bool admiteIntegrantes(const QString& tipo) { return tipo != QLatin1String("2"); }
// Whether the régimen asks for a Convenio Multilateral number.
bool regimenConConvenio(ConexionBD& db, int regCodigo);

// The leaves of the agent tree and whether each already holds what it is about.
enum class Nodo { Actividades, DomicilioFiscal, DomicilioMercado, Integrantes };
bool nodoLleno(ConexionBD& db, const QString& cuit, Nodo nodo);

struct Completitud {
    bool datosBasicos = false; // formal data, principal activity and both addresses
    bool completo = false;
};
// tipoNaturaleza as chosen on the screen (empty until one is chosen).
Completitud verificoDatosCompletos(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza);

// A legal nature without members: the agent's members and every member address go, inside the
// caller's transaction.
void eliminoIntegrantes(ConexionBD& db, const QString& cuit);

} // namespace DatosAgente
