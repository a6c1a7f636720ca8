#pragma once

#include <QStringList>
#include <utility>
#include <vector>

struct sqlite3;

// The declaration database's tables, as data: what GeneraBase creates and what tests check.
namespace Esquema {

enum class Tipo { Texto, Entero16, Entero32, Byte, Doble, Fecha, Booleano };

struct Campo {
    QString nombre;
    Tipo tipo;
    int ancho = 0; // texts only
    bool requerido = false;
    bool vacioPermitido = false;
};

struct Tabla {
    QString nombre;
    std::vector<Campo> campos;
    QStringList clave; // empty: no index
    // Added after files were already in use: a file or a backup made before lacks it, and the
    // start-up adds it.
    bool posterior = false;
};

const std::vector<Tabla>& tablas();
QString sqlCreacion(const Tabla& tabla);

// The reference tables the declaration database attaches, in attaching order, with the columns of
// each as the build makes them from data/.
struct TablaReferencia {
    QString nombre;
    QStringList columnas;
};
const std::vector<TablaReferencia>& tablasReferencia();

// What a file holds: each table (the engine's own left out) with its columns, in the file's order.
using Estructura = std::vector<std::pair<QString, QStringList>>;
// Of the file known to the connection as esquema; false when it cannot be read.
bool leerEstructura(sqlite3* db, const QString& esquema, Estructura* estructura);

// A declaration database made by the program: each of its tables is one of ours with its columns,
// the first one in creation order among them (a creation cut short has only the first ones); the
// table of stored queries may be there too.
bool esDeclaraciones(const Estructura& estructura);

// How a file stands as the reference database.
struct Referencia {
    bool ajena = false; // not a reference database at all: none of its tables, a table of the
                        // declaration database, or a reference table without its columns
    QString falta;      // otherwise the first reference table missing, if any
};
Referencia examinarReferencia(const Estructura& estructura);

} // namespace Esquema

// Creates the declaration database file with every table. The file must not exist.
// Throws ErrorBD; what was made before a failure stays, as the caller decides by opening it.
void GeneraBase(const QString& ruta);
