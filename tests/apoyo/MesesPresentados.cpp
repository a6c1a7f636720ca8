/*
 * Writes declaration rows straight into the database; crear must come before generar, whose UPDATE
 * only marks an existing row.
 */
#include "MesesPresentados.h"

#include "apoyo/Entorno.h"
#include "db/ConexionBD.h"

#include <QVariantList>

namespace MesesPresentados {

void crear(ConexionBD& db, const ClaveDDJJ& dj) {
    db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                                  "VALUES (?, ?, ?, ?, ?, 'No')"),
                   valoresClaveDDJJ(dj));
}

void generar(ConexionBD& db, const ClaveDDJJ& dj, const QDateTime& cuando) {
    // Placeholders are filled by position: the date and time first, then the key values for the
    // WHERE condition.
    db.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = ?, Dj_Hora = ? WHERE ") +
                       condicionClaveDDJJ(),
                   QVariantList{cuando.date(), cuando} + valoresClaveDDJJ(dj));
}

void hastaDiciembre2023(ConexionBD& db) {
    for (int mes = 2; mes <= 12; ++mes) {
        const ClaveDDJJ dj{Entorno::kCuitDigitos, TipoDDJJ::Original, 0, 2023, mes};
        crear(db, dj);
        // For month 12: 1 December 2023, then 1 January 2024, then 10 January at noon.
        generar(db, dj, QDateTime(QDate(2023, mes, 1).addMonths(1).addDays(9), QTime(12, 0)));
    }
}

} // namespace MesesPresentados
