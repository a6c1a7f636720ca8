#pragma once

#include "Exportacion.h"
#include "db/Bases.h"

#include <QStringList>
#include <optional>

class ConexionBD;

// The program's lists as the batch program exports them: the same rows and headings as the grids.
namespace Listados {

enum class Tabla {
    Padron,
    Actividades,
    Puestos,
    Declaraciones,
    Operadores,
    Vendedores,
    Compradores,
    Consumidores,
    Mercaderias,
    Multas
};

// padron, actividades, puestos, declaraciones, operadores, vendedores, compradores, consumidores,
// mercaderias, multas.
QStringList nombres();
std::optional<Tabla> deNombre(const QString& nombre);
// Whether the list belongs to one declaration (the rest are the agent's).
bool deUnaDeclaracion(Tabla tabla);

struct Pedido {
    Tabla tabla = Tabla::Padron;
    QString cuit;     // the agent's, digits
    ClaveDDJJ dj;     // for the lists of a declaration
    QString operador; // digits; empty: every operator, named in a first column
};

// Writes the list to the file; answers the rows written, or -1 with the Spanish reason.
qint64 exportar(ConexionBD& db, const Pedido& pedido, const QString& ruta, Exportacion::Formato formato,
                bool reemplazar, QString* error);

} // namespace Listados
