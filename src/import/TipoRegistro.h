#pragma once

// The kinds of record a text file can bring in, with the numbers the layout table keeps.
namespace TipoRegistro {
enum Tipo {
    Operadores = 1,
    Actividades = 2, // of the register's operators
    Puestos = 3,     // of the register's operators
    Vendedores = 4,
    Compradores = 5,
    Mercaderias = 6
};
} // namespace TipoRegistro
