#pragma once

#include <QString>

// The kind of a column, from the type it was declared with in the schema.
enum class TipoCampo { Texto, Byte, Entero16, Entero32, Doble, Fecha, Booleano, Otro };

TipoCampo tipoDesdeDeclarado(const QString& declarado);
bool esNumerico(TipoCampo tipo);
