#pragma once

#include "Bases.h"

#include <QDateTime>
#include <optional>

class ConexionBD;

// A generated declaration whose content changes afterwards is marked, so that nobody takes the
// filed archive for the current data. The generated state itself stays as it is stored. A review
// is remembered the same way, and forgotten when what it reviewed changes.
namespace CambiosDDJJ {

// Keeps the marks on this connection: every row written, changed or removed in a generated
// declaration's detail marks it, whichever screen, import or command wrote it. Other connections
// (a backup, a restore) are not watched.
void vigilar(ConexionBD& db);

// When the declaration was first changed after its last generation; none if it was not.
std::optional<QDateTime> modificadaDesde(const ConexionBD& db, const ClaveDDJJ& dj);

// A generation (or the declaration's going back to not generated) starts afresh; inside the
// caller's transaction.
void olvidar(ConexionBD& db, const ClaveDDJJ& dj);

// The last review of a declaration: kept until a row of its detail changes (on a watched connection).
struct Revisada {
    QDateTime fecha;
    int errores = 0;
    int avisos = 0;
};
// Inside the caller's transaction.
void recordarRevision(ConexionBD& db, const ClaveDDJJ& dj, int errores, int avisos);
std::optional<Revisada> ultimaRevision(const ConexionBD& db, const ClaveDDJJ& dj);

// How the lists show the generated state: the stored value, or that it changed since.
QString textoGenerada(const QString& generada, bool modificada);

} // namespace CambiosDDJJ
