#pragma once

#include <QStringList>
#include <vector>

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
};

const std::vector<Tabla>& tablas();
QString sqlCreacion(const Tabla& tabla);

} // namespace Esquema

// Creates the declaration database file with every table. The file must not exist.
// Throws ErrorBD; what was made before a failure stays, as the caller decides by opening it.
void GeneraBase(const QString& ruta);
