#pragma once

#include <QString>

class ConexionBD;

// The declaration database as a file: what stands under its name, its creation, and the
// completion of one whose creation was interrupted by an earlier version of the program.
namespace ArchivoDeclaraciones {

enum class Clase {
    Ausente,     // missing, or empty: created as new
    SinClave,    // a plain declaration database (Esquema::esDeclaraciones): protected in place
    Ajena,       // any other plain database: never opened for writing
    Desconocida, // anything else; opening it with the key decides
};
Clase examinar(const QString& ruta);
// The refusal of a file that is not a declaration database, plain or keyed.
QString mensajeAjena(const QString& ruta);

// Where a creation builds the file before it takes its name.
QString rutaTemporal(const QString& ruta);

// Removes what an interrupted creation or protection left beside the file. False when another
// process is creating it right now.
bool limpiarRestos(const QString& ruta);

// Creates the file keyed, with every table and the stored queries, in a temporary file that takes
// its name only when complete: a crash leaves either no file or a whole one. Throws ErrorBD;
// ArchivoEnUso when another process is creating it.
void crear(const QString& ruta);

// Adds the tables an interrupted creation did not get to, and those an earlier version did not
// make (they come last); a file missing others is left as it is.
// Answers whether anything was added.
bool completarTablas(ConexionBD& db);
// Stores the stored queries that are missing; the ones present are kept as they are.
void completarConsultas(ConexionBD& db);

} // namespace ArchivoDeclaraciones
