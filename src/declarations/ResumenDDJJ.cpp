/*
 * Counts what a declaration holds and gathers the figures of its printed receipt. recibo fills one
 * Recibo in steps: the generation row first, then the due date and later changes, the archive with
 * its digest, and finally one Totales per operator with the grand totals added up on the way. The
 * order matters, because the search for the archive explains a missing file by the generation date
 * read before it. Amounts stay whole cents from the SQL sums to textoImporte, which alone turns
 * them into text.
 */
#include "ResumenDDJJ.h"

#include "common/Regional.h"
#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/Fechas.h"
#include "db/Sentencia.h"
#include "output/Generacion.h"
#include "output/Redondeo.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace ResumenDDJJ {

// The same key condition and bound values serve the four tables, so each count covers exactly this
// declaration's rows.
Cantidades contar(ConexionBD& db, const ClaveDDJJ& dj) {
    const QString condicion = condicionClaveDDJJ();
    const QVariantList clave = valoresClaveDDJJ(dj);
    Cantidades c;
    c.operadores = db.ContarRegistros(QStringLiteral("DatosOperadores"), condicion, clave);
    c.vendedores = db.ContarRegistros(QStringLiteral("DatosVendedores"), condicion, clave);
    c.compradores = db.ContarRegistros(QStringLiteral("DatosCompradores"), condicion, clave);
    c.mercaderias = db.ContarRegistros(QStringLiteral("DatosMercaderias"), condicion, clave);
    return c;
}

// The comparison is exact, capitals included. An unknown name gives an empty key, which tieneRama
// answers with false for every type, so the result can be passed on without a check between.
QString claveRama(const QString& nombre) {
    if (nombre == QLatin1String("operadores"))
        return QStringLiteral("consu");
    if (nombre == QLatin1String("presentacion"))
        return QStringLiteral("liq");
    if (nombre == QLatin1String("multas"))
        return QStringLiteral("mul");
    return {};
}

// Any type other than Multa is treated as an operators declaration.
bool tieneRama(TipoDDJJ tipo, const QString& clave) {
    return tipo == TipoDDJJ::Multa ? clave == QLatin1String("mul")
                                   : clave == QLatin1String("consu") || clave == QLatin1String("liq");
}

namespace {

// The archive of the last generation among those of the declaration's name in the folder, and
// the MD5 of its bytes.
void buscarArchivo(ConexionBD& db, const QString& carpeta, Recibo* r) {
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        r->faltaArchivo = QStringLiteral("No se encuentra la carpeta de los archivos generados.");
        return;
    }
    const QString ruta = Generacion::ultimoArchivo(db, r->dj, {carpeta});
    if (ruta.isEmpty()) {
        // generada must already be filled in here: it separates a declaration that was generated
        // but whose file is elsewhere from one that was never generated.
        r->faltaArchivo = r->generada.isValid()
                              ? QStringLiteral("El archivo generado no se encuentra en «%1».").arg(carpeta)
                              : QStringLiteral("La declaración jurada no fue generada.");
        return;
    }
    r->archivo = QFileInfo(ruta).fileName();
    QFile f(ruta);
    QCryptographicHash md5(QCryptographicHash::Md5);
    // addData reads the device to its end and answers false if reading fails. By then the file's
    // name is already in the receipt, so a file that cannot be read is still named, with the
    // reason and without a digest.
    if (!f.open(QIODevice::ReadOnly) || !md5.addData(&f)) {
        r->faltaArchivo = QStringLiteral("No se pudo leer el archivo «%1»: %2").arg(r->archivo, f.errorString());
        return;
    }
    r->md5 = QString::fromLatin1(md5.result().toHex());
}

} // namespace

bool tieneRecibo(const ClaveDDJJ& dj) { return !dj.esMulta(); }

QString mensajeReciboMultas() {
    return QStringLiteral("El resumen corresponde a las declaraciones juradas de operadores; las de multas no lo "
                          "tienen.");
}

Recibo recibo(ConexionBD& db, const ClaveDDJJ& dj, const QString& carpeta) {
    Recibo r;
    r.dj = dj;
    r.tipo = Generacion::obtenerTipoDj(db, dj.tipo);
    {
        Sentencia s(db,
                    QStringLiteral("SELECT Dj_Generada, Dj_FechaGenerada, Dj_Hora, Dj_FechaVencimiento FROM ddjj "
                                   "WHERE ") +
                        condicionClaveDDJJ(),
                    valoresClaveDDJJ(dj));
        // Without a row marked "Si" the generation and its due date stay invalid, and the later
        // check for changes is skipped.
        if (s.siguiente() && s.valor(0).toString() == QLatin1String("Si")) {
            // The time of day is kept apart from the day.
            const QDateTime hora = Fechas::momento(s.valor(2));
            r.generada = Fechas::momento(s.valor(1));
            // A day of 05/03 at 00:00 with a time value of 14:30 gives 05/03 14:30. With no valid
            // time the day stands as read; with no valid day the time value is taken whole.
            if (r.generada.isValid() && hora.isValid())
                r.generada.setTime(hora.time());
            else if (!r.generada.isValid())
                r.generada = hora;
            r.vencimiento = Fechas::momento(s.valor(3)).date();
        }
    }
    // Looked up for the month whether or not the declaration was generated, unlike vencimiento,
    // which comes from the generated row.
    r.vencimientoPeriodo = Generacion::buscoVencimiento(db, dj.anio, dj.periodo);
    if (r.generada.isValid())
        r.modificada = CambiosDDJJ::modificadaDesde(db, dj);
    buscarArchivo(db, carpeta, &r);

    // Each amount as the record carries it (two decimals, rounded as a person would).
    Redondeo::registrarCentavos(db);
    // Each detail table is read once along its key, grouped by operator.
    const auto porOperador = [](const char* tabla, const char* importe) {
        // A null importe marks a table without amounts: its t is the constant 0 and only the row
        // count matters. The text ends in a space because the caller appends the alias right after
        // it.
        return QStringLiteral("LEFT JOIN (SELECT Ope_Cuit, COUNT(*) AS n, %2 AS t FROM %1 WHERE %3 GROUP BY Ope_Cuit) ")
            .arg(QLatin1String(tabla),
                 importe ? QStringLiteral("SUM(centavos_del_programa(%1))").arg(QLatin1String(importe))
                         : QStringLiteral("0"),
                 condicionClaveDDJJ());
    };
    // Details are grouped before they are joined, so each operator stays one row. Joined raw, an
    // operator with 3 sellers and 2 buyers would give 6 rows, counting purchases twice and sales
    // three times. COALESCE turns the missing side of a LEFT JOIN into zero for operators without
    // details.
    const QString sql =
        QStringLiteral("SELECT o.Ope_Cuit, o.Ope_RazonSocial, COALESCE(v.n, 0), COALESCE(v.t, 0), COALESCE(c.n, 0), "
                       "COALESCE(c.t, 0), COALESCE(centavos_del_programa(o.Com_TotalVendidoCF), 0), "
                       "COALESCE(m.n, 0) FROM DatosOperadores o ") +
        porOperador("DatosVendedores", "Ven_TotalComprado") + QStringLiteral("v ON v.Ope_Cuit = o.Ope_Cuit ") +
        porOperador("DatosCompradores", "Com_TotalVendido") + QStringLiteral("c ON c.Ope_Cuit = o.Ope_Cuit ") +
        porOperador("DatosMercaderias", nullptr) + QStringLiteral("m ON m.Ope_Cuit = o.Ope_Cuit WHERE ") +
        condicionClaveDDJJ(QStringLiteral("o")) + QStringLiteral(" ORDER BY o.Ope_Cuit");
    const QVariantList clave = valoresClaveDDJJ(dj);
    // The key condition appears four times in the text, in the three subqueries and the final
    // WHERE, so its values are bound four times. Another joined table needs another copy.
    Sentencia s(db, sql, clave + clave + clave + clave);
    while (s.siguiente()) {
        Totales t;
        t.cuit = s.valor(0).toString();
        t.razonSocial = s.valor(1).toString();
        t.vendedores = s.valor(2).toLongLong();
        t.totalComprado = s.valor(3).toLongLong();
        t.compradores = s.valor(4).toLongLong();
        t.totalVendido = s.valor(5).toLongLong();
        t.totalConsumidorFinal = s.valor(6).toLongLong();
        t.mercaderias = s.valor(7).toLongLong();
        // Only the numbers are added up; the CUIT and name of the grand totals stay empty.
        Totales& suma = r.totales;
        suma.vendedores += t.vendedores;
        suma.totalComprado += t.totalComprado;
        suma.compradores += t.compradores;
        suma.totalVendido += t.totalVendido;
        suma.totalConsumidorFinal += t.totalConsumidorFinal;
        suma.mercaderias += t.mercaderias;
        r.operadores.push_back(std::move(t));
    }
    return r;
}

// With "." and "," as separators, -123450 gives the whole part "1234", a separator where three
// digits remain, and then the cents: "-1.234,50". The sign comes from the cents and not from the
// whole part, so -75 gives "-0,75". Negating as unsigned also holds for the lowest qint64, which
// has no positive counterpart.
QString textoImporte(qint64 centavos) {
    // Grouped as Regional's "#,###,##0.00" groups, but from the whole number itself: a double
    // would lose the last digits of a large total.
    const quint64 absoluto = centavos < 0 ? 0 - quint64(centavos) : quint64(centavos);
    const QString entero = QString::number(absoluto / 100);
    QString texto = centavos < 0 ? QStringLiteral("-") : QString();
    for (qsizetype i = 0; i < entero.size(); ++i) {
        if (i > 0 && (entero.size() - i) % 3 == 0)
            texto += Regional::ajustes().miles;
        texto += entero.at(i);
    }
    return texto + Regional::ajustes().decimal + QStringLiteral("%1").arg(absoluto % 100, 2, 10, QLatin1Char('0'));
}

} // namespace ResumenDDJJ
