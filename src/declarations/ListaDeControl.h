#pragma once

#include "Calendario.h"

#include <QDateTime>
#include <QList>
#include <QString>

class ConexionBD;
class Sesion;

// The steps of filing the period due now, each with where it stands, as the agent screen shows
// them: the agent's data as the generation checks them, the original declaration created, its
// operators chosen, its detail loaded, reviewed, generated, and a backup made after that.
namespace ListaDeControl {

enum class Paso { DatosAgente, Creada, Operadores, Detalle, Revisada, Generada, Respaldada };
inline constexpr int kPasos = 7;

// Espera: an earlier step has to be done first. Atencion: done, but something in it needs looking at.
enum class Estado { Hecho, Pendiente, Atencion, Espera };

struct Item {
    Paso paso = Paso::DatosAgente;
    Estado estado = Estado::Pendiente;
    QString titulo;  // short: the step's button
    QString detalle; // where it stands, for a person
};

struct Lista {
    Calendario::Mes mes; // the period, its due date and its declarations
    ClaveDDJJ dj;        // the period's original, created or not
    QString titulo;      // "Período a presentar: noviembre de 2026"
    QString plazo;       // Calendario::textoPlazo
    bool vencida = false;
    QString archivo; // the archive of the last generation, when generated (its step says when)
    QList<Item> pasos;

    const Item& paso(Paso p) const { return pasos.at(int(p)); }
};

// ultimoRespaldo: the installation's last backup (invalid when none). Throws ErrorBD.
Lista calcular(ConexionBD& db, const QString& cuit, const QString& razonSocial, const QDateTime& ultimoRespaldo);
// The session's agent, with the installation's last backup.
Lista calcular(Sesion& sesion);

// The archive a generation of the declaration left: found in the folder its agent's archives go to,
// else its name without the digest.
QString nombreArchivo(ConexionBD& db, const ClaveDDJJ& dj);

} // namespace ListaDeControl
