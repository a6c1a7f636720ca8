#pragma once

#include "common/Rechazo.h"

#include <QString>
#include <QVariantList>

class ConexionBD;

// The activities of one owner (the agent, a register operator or a declared operator): at most
// one principal (type code 1) and ten secondary ones (type code 2), no code twice.
namespace Actividades {

inline constexpr int kPrincipal = 1;
inline constexpr int kSecundaria = 2;
inline constexpr int kMaximoSecundarias = 10;

// The owner's rows of one of the three activity tables: a condition of program text and its values.
struct Duenio {
    QString tabla;
    QString condicion;
    QVariantList parametros;
};
Duenio duenioAgente(const QString& cuit);
Duenio duenioOperador(const QString& cuit, const QString& opeCuit);
// The declaration key is given as a condition of digits (condicionDDJJ).
Duenio duenioDeclarado(const QString& condicionDeclaracion, const QString& opeCuit);
bool soloLectura(const Duenio& d);

// A Naiib code as the tables keep it: six digits with leading zeros.
QString codigoNaiib(const QVariant& codigo);

// What the owner already has that an activity may clash with.
struct Existentes {
    bool mismoCodigo = false;
    bool principal = false;
    int secundarias = 0;
};
// The owner's rows other than the one being modified (codigoActual; empty when adding).
Existentes existentes(ConexionBD& db, const Duenio& d, const QString& codNaiib, const QString& codigoActual);
// No code twice, one principal, ten secondary ones. A refusal names the activity list
// ("cboNaiibSec_Codigo") or the type list ("cboTipoActividad").
Rechazo validoActividad(const Existentes& e, int actCodigo);
Rechazo validoActividad(ConexionBD& db, const Duenio& d, const QString& codNaiib, int actCodigo,
                        const QString& codigoActual);
int secundarias(ConexionBD& db, const Duenio& d);
// Whether one more secondary activity fits.
inline bool admiteOtraSecundaria(int cantidad) { return cantidad < kMaximoSecundarias; }

// A list over the table with the activity's and the type's descriptions, in which saved rows go
// back to the table itself. Creates it on this connection when missing; answers its name.
QString vistaConDescripciones(ConexionBD& db, const QString& tabla);

} // namespace Actividades
