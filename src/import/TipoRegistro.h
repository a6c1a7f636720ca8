#pragma once

// The kinds of record a text file can bring in, with the numbers the layout table keeps.
namespace TipoRegistro {
enum Tipo { Operadores = 1, Vendedores = 4, Compradores = 5, Mercaderias = 6 };
} // namespace TipoRegistro
