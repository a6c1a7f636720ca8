#pragma once

#include "common/Rechazo.h"

#include <QString>
#include <QVariant>

class ConexionBD;

// Rules of an address: the checks of what was typed, in the order the user meets them, the
// real-estate parcel check digit and the parcel's uniqueness across persons.
namespace Domicilios {

enum Tipo { Fiscal = 1, Mercado = 2, Integrante = 3 };
// The province whose addresses carry a real-estate parcel, and the capital district.
inline constexpr int kProvinciaPropia = 2;
inline constexpr int kCapital = 1;

// The parcel check digit: partido (3 digits) weighted 4, 3, 2 and partida (6 digits) weighted
// 7, 6, 5, 4, 3, 2; 11 minus the remainder modulo 11, and "0" for a remainder of 0 or 1.
QString ChequeoPartida(const QString& partido, const QString& partida);

// The partidos a province's postal codes can lead to: the home province's own (below 400),
// the capital's (901) or the one that stands for any other province (999).
QString condicionPartidos(int provincia);

// What the address boxes hold, as the checks need it.
struct Ingreso {
    QString calle;
    QString numero;
    bool sinNumero = false;
    QString ruta;
    QString km;
    QString observacion;
    bool hayLocalidad = false;
    bool hayCPostal = false;
    bool hayPartido = false;
    QString email;
    bool conParcela = false; // the parcel boxes are shown
    QString partido;
    QString partida;
    QString digito;
};

// Everything the address screen stores: what the checks see and the rest of its boxes.
struct Domicilio : Ingreso {
    QString torre;
    QString piso;
    QString depto;
    QString manzana;
    QString telPref;
    QString telNro;
    QString faxPref;
    QString faxNro;
    // The chosen codes; null when none is chosen.
    QVariant codProvincia;
    QVariant codCPostal;
    QVariant codPartido;
    QVariant codLocalidad;
};

// The checks that need no database, first failure wins. A refusal names the box of the address
// screen: "VTB_Calle", "VTB_NroCasa", "VTB_Ruta", "Txt_Observacion", "Cbo_Localidad", "Cbo_CPostal",
// "Cbo_Partido", "VTB_Mail", "Vtb_Partido", "Vtb_Partida" or "Vtb_Digito".
Rechazo validoIngreso(const Ingreso& d);

// Whether another person of the agent already uses the parcel (removed rows aside). For the
// agent's own addresses only members' addresses count, so fiscal and market may share one.
bool partidaUsada(ConexionBD& db, const QString& cuit, const QString& intCuit, int tipoDom, const QString& partido,
                  const QString& partida, int digito);

// Every check of the address of the person intCuit (of kind tipoDom) of the agent cuit: what
// validoIngreso checks, then the parcel's uniqueness.
Rechazo validoDomicilio(ConexionBD& db, const QString& cuit, const QString& intCuit, int tipoDom, const Ingreso& d);

// Stores the address of the person intCuit (of kind tipoDom) of the agent cuit in one transaction:
// a new row, or over the stored one (an address entered again over a removed one is the person's
// address from then on). ErrorBD when it cannot be written.
void guardar(ConexionBD& db, const QString& cuit, const QString& intCuit, int tipoDom, const Domicilio& d);

} // namespace Domicilios
