#pragma once

#include "common/ChequeosDocumento.h"

#include <optional>

class ConexionBD;

// A row of the document types table.
struct TipoDocumento {
    int id = 0;
    QString descripcion;
    bool controlCUIT = false;
    bool soloNumeros = false;
    int largoMaximo = 0;
    QString mascara;
    TiposCuit tipos;
};
// The type with that code, read from the attached reference table; nothing when it is missing.
std::optional<TipoDocumento> leerTipoDocumento(ConexionBD& db, int idTipoDoc);
