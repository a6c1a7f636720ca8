#pragma once

#include "Importador.h"

#include <QStringList>
#include <memory>
#include <vector>

class ConexionBD;

// The checks of a record's fields. Each layout row takes, once, the kinds of check that apply to it
// (a missing value, the width, the format, the kind, the range or the accepted values); every
// value of that field then meets them in that order.
class ChequeosCampo {
public:
    // anchoFijo: every field but the last must fill its width.
    ChequeosCampo(ConexionBD& db, const std::vector<FilaDiseno>& diseno, bool anchoFijo, const ClaveDDJJ& declaracion);
    ~ChequeosCampo();

    // Checks the texts cut from record `registro`, one per layout row: each problem becomes a line
    // of r's report, and the first format the program does not know its warning. Throws ErrorBD.
    void chequear(int registro, const QStringList& campos, ResultadoVerificacion& r);
    // Room for the records of a file, known before the pass.
    void reservar(qsizetype registros);

    struct Campo;  // a layout row with the checks it takes
    struct Estado; // what the checks of one pass share

private:
    ConexionBD& m_db;
    std::vector<Campo> m_campos;
    std::unique_ptr<Estado> m_estado;
};
