#pragma once

#include "common/Rechazo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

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

// Where the user completes what is missing: the agent's general data, a leaf of the agent's
// tree, the signer, or the operators register (an operator's own tree when the item names one).
enum class Lugar { DatosGenerales, Actividades, DomicilioFiscal, DomicilioMercado, Integrantes, Firmante, Operadores };

// One thing that still keeps declarations closed, worded for the user.
struct Faltante {
    Lugar lugar;
    QString texto;
    QString cuit; // the member or operator it is about (digits); empty when it is about the agent
    bool operator==(const Faltante&) const = default;
};

struct Completitud {
    bool datosBasicos = false; // formal data, principal activity and both addresses
    bool completo = false;     // nothing missing
    // In the check's order, members and operators by CUIT.
    QList<Faltante> faltantes;
    QStringList textos() const;
};
// tipoNaturaleza as chosen on the screen (empty until one is chosen).
Completitud verificoDatosCompletos(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza);

// A legal nature without members: the agent's members and every member address go, inside the
// caller's transaction.
void eliminoIntegrantes(ConexionBD& db, const QString& cuit);

// The agent's formal data as they are stored: null for what was not chosen or is not shown.
struct DatosFormales {
    QVariant najCodigo;
    QVariant regCodigo;
    QString inscripcionIIBB; // the Convenio Multilateral number; stored only when conConvenio
    QVariant altaImpuesto;
    QVariant ivaCodigo;
    bool conConvenio = false; // the régimen asks for a Convenio Multilateral number
};
struct Firmante {
    QString nombre;
    QString caracter;
    QVariant tipoDocumento; // null while none was chosen
    QString nroDocumento;
    QString email;
};

// The rules of the agent's data after the screen's own boxes: the Convenio Multilateral number
// when the régimen asks for one ("txtInscripcionIIBB"), then the signer's name ("txtNombre"),
// capacity ("txtCaracter"), document type and number (both "cboTipoDoc").
Rechazo validoDatosAgente(const DatosFormales& datos, const Firmante& firmante);

// How many members a save with this legal-nature configuration would remove (0 when it admits them).
int integrantesAEliminar(ConexionBD& db, const QString& cuit, const QString& tipoNaturaleza);
// Stores the formal data and the signer in one transaction; when the legal nature admits no
// members, the members and their addresses go with it. Throws ErrorBD, leaving nothing written.
void guardar(ConexionBD& db, const QString& cuit, const DatosFormales& datos, const Firmante& firmante);

} // namespace DatosAgente
