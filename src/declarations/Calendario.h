#pragma once

#include "db/CambiosDDJJ.h"
#include "db/ClaveDDJJ.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ConexionBD;

// Where the filing of each month stands: its original declaration (type 1) and its
// rectifications, against the month's due date. The calendar screen, the batch and the agent
// screen's checklist all read it from here; today is the program's clock.
namespace Calendario {

// How far a declaration went. A month without a generated original past its due date is Vencida
// whatever its original holds.
enum class Estado { SinEmpezar, EnCurso, Revisada, Generada, Modificada, Vencida };
QString texto(Estado estado);

// One declaration of the month as it stands.
struct Declaracion {
    ClaveDDJJ dj;
    Estado estado = Estado::EnCurso;
    bool generada = false;
    QDateTime fechaGenerada; // of its last generation (invalid when the row has none)
    std::optional<QDateTime> modificada;
    std::optional<CambiosDDJJ::Revisada> revision;
};
// "Generada el 10/02/2026", "Revisada el 05/02/2026: 2 errores, 1 aviso", "En curso", …
QString detalle(const Declaracion& declaracion);
// What a review found: "sin errores ni avisos", "sin errores, 2 avisos", "1 error, 0 avisos".
QString textoRevision(const CambiosDDJJ::Revisada& revision);

struct Mes {
    int anio = 0;
    int periodo = 0;
    std::optional<QDate> vencimiento;
    Estado estado = Estado::SinEmpezar;
    std::optional<Declaracion> original;
    QList<Declaracion> rectificativas; // by number

    bool generada() const { return original && original->generada; }
    // Days from today to the due date (negative once it passed); 0 without one.
    int dias() const;
};
// The month's state for a person: "Vencida: original en curso", "Generada el 10/02/2026", …
QString textoEstado(const Mes& mes);
// "Rect. 1: Generada el 20/03/2026", one for each rectification; and all of them on one line.
QStringList lineasRectificativas(const Mes& mes);
QString textoRectificativas(const Mes& mes);
// "Vence el 15/01/2027: faltan 28 días", "Vence hoy, 15/01/2027", "Venció el 15/12/2026: 3 días de
// atraso"; without the count once the original is generated.
QString textoPlazo(const Mes& mes);
// One line of the batch: period, due date, state and rectifications, separated by tabs.
QString linea(const Mes& mes);

// The agent's twelve months of a year; one month.
QList<Mes> delAnio(ConexionBD& db, const QString& cuit, int anio);
Mes delMes(ConexionBD& db, const QString& cuit, int anio, int periodo);

struct Periodo {
    int anio = 0;
    int periodo = 0;
    bool operator==(const Periodo&) const = default;
};
// The month to file now: the earliest of the last twelve that ended without a generated original,
// else the last one that ended.
Periodo periodoAPresentar(ConexionBD& db, const QString& cuit);

// "enero" … "diciembre"
QString nombreMes(int periodo);

} // namespace Calendario
