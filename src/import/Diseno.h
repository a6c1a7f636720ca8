#pragma once

#include <QString>
#include <QVariant>
#include <vector>

class ConexionBD;
namespace Esquema {
struct Tabla;
}

// One row of a record type's layout (table Importacion): where a value sits in a line and
// how it is checked.
struct FilaDiseno {
    int orden = 0;
    QString concepto;
    QString campo;
    int desde = 0;
    int hasta = 0;
    int longitud = 0;
    bool esTitulo = false; // no length: a heading that holds no data
    bool requerido = false;
    QString leyTipo;
    QString formato; // empty when the row takes nothing from a line
    bool esRango = false;
    QVariant valorMi, valorMa; // null: not given
};

namespace Diseno {

// The rows of one record type, ordered by Orden; throws ErrorBD.
std::vector<FilaDiseno> leer(ConexionBD& db, int tipoRegistro);
// The staging table of a record type; empty for an unknown type.
QString tablaTemporal(int tipoRegistro);
// Its columns, one per layout row in order; nullptr for an unknown type.
const Esquema::Tabla* estructuraTemporal(int tipoRegistro);

// Gives a reference database the program's layout of every record type it has no rows for (one made
// before the type existed), leaving the rows it has as they are. In one transaction; answers the
// types added. Throws ErrorBD.
QList<int> completar(ConexionBD& referencia);

// Positions typed while configuring a fixed-width layout: checked before they are taken.
struct Posiciones {
    QString desde;
    QString hasta;
};
struct ResultadoConfiguracion {
    bool ok = true;
    bool esError = false; // shown as an error rather than a warning
    QString mensaje;
    int fila = -1;
    int columna = -1; // 4 start, 5 end, as in the layout grid
    int longitudRegistro = 0;
};
ResultadoConfiguracion chequearConfiguracion(const std::vector<FilaDiseno>& filas,
                                             const std::vector<Posiciones>& posiciones);

} // namespace Diseno
