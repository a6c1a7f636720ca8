#pragma once

#include "db/Bases.h"

#include <QDateTime>
#include <optional>
#include <vector>

class ConexionBD;

// How much a declaration holds: the counts of the batch listing, and the receipt printed as
// "Resumen de la declaración jurada".
namespace ResumenDDJJ {

struct Cantidades {
    qint64 operadores = 0;
    qint64 vendedores = 0;
    qint64 compradores = 0;
    qint64 mercaderias = 0;
};
Cantidades contar(ConexionBD& db, const ClaveDDJJ& dj);

// The branches of the declaration's tree by the names the batch uses ("operadores",
// "presentacion", "multas"): the tree's key ("consu", "liq", "mul"), or empty for another name.
QString claveRama(const QString& nombre);
// Whether a declaration of that type has the branch (types 1 and 2 the first two, type 3 fines).
bool tieneRama(TipoDDJJ tipo, const QString& clave);

// What one operator declares, or the declaration in all. Amounts are whole cents, each record's
// amount taken with two decimals as the generation files it, so the sums are exact.
struct Totales {
    QString cuit; // digits; empty for the grand totals
    QString razonSocial;
    qint64 vendedores = 0;
    qint64 totalComprado = 0;
    qint64 compradores = 0;
    qint64 totalVendido = 0;
    qint64 totalConsumidorFinal = 0;
    qint64 mercaderias = 0;
};

struct Recibo {
    ClaveDDJJ dj;
    QString tipo;         // TipoDDJJ.descrip
    QString archivo;      // the archive's name in the folder; empty when none is there
    QString md5;          // of the archive's bytes, lowercase hex; empty without it
    QString faltaArchivo; // why there is no archive or digest, as the sheet says it
    QDateTime generada;   // invalid when not generated
    QDate vencimiento;    // kept with the generation
    std::optional<QDate> vencimientoPeriodo;
    std::optional<QDateTime> modificada; // changed after its generation, since then
    std::vector<Totales> operadores;     // by CUIT
    Totales totales;
};

// The receipt of an operators declaration (types 1 and 2), its archive looked for in carpeta
// among the names its generation gives. Throws ErrorBD.
Recibo recibo(ConexionBD& db, const ClaveDDJJ& dj, const QString& carpeta);
// Whether the declaration has a receipt: fines do not.
bool tieneRecibo(const ClaveDDJJ& dj);
QString mensajeReciboMultas();

// An amount in cents as the program's sheets write amounts ("1.234,50", "-0,75").
QString textoImporte(qint64 centavos);

} // namespace ResumenDDJJ
