/*
 * Works out how each month's filing stands by joining declarations with their change and review
 * records, and puts the result into words. leer does the reading for both delAnio and delMes: it
 * first lays out the months with their due dates, then hangs the declarations on them, and sets
 * the month's state last because that depends on both. The text functions work on the finished Mes
 * without querying again, while periodoAPresentar runs a query of its own. Deadlines are measured
 * against Reloj::hoy().
 */
#include "Calendario.h"

#include "common/Caracteres.h"
#include "common/Regional.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/Fechas.h"
#include "db/Sentencia.h"
#include "output/Generacion.h"

#include <QSet>
#include <QStringList>
#include <map>

namespace Calendario {

namespace {

QString cantidad(int n, const char* singular, const char* plural) {
    return QStringLiteral("%1 %2").arg(Regional::formatear(n, QStringLiteral("#,##0")),
                                       QString::fromUtf8(n == 1 ? singular : plural));
}

QString dia(const QDateTime& m) { return Regional::fecha(m.date()); }

// A generated declaration is Generada or Modificada even if it was also reviewed; the review
// counts only before generation.
Estado estadoDe(const Declaracion& d) {
    if (d.generada)
        return d.modificada ? Estado::Modificada : Estado::Generada;
    return d.revision ? Estado::Revisada : Estado::EnCurso;
}

// A month number counted from year 0, so that months compare and step across years.
int ordinal(int anio, int periodo) { return anio * 12 + periodo - 1; }

// The declarations of the agent's year (or of one month of it), each with its marks, by month.
std::map<int, Mes> leer(ConexionBD& db, const QString& cuit, int anio, int periodo) {
    std::map<int, Mes> meses;
    const int desde = periodo > 0 ? periodo : 1;
    const int hasta = periodo > 0 ? periodo : 12;
    // Months are created before the query so that one without declarations still appears, as
    // SinEmpezar or Vencida.
    for (int p = desde; p <= hasta; ++p) {
        Mes& m = meses[p];
        m.anio = anio;
        m.periodo = p;
        m.vencimiento = Generacion::buscoVencimiento(db, anio, p);
    }
    // The key has five columns, and the alias takes the place of each %1; both joins are LEFT so
    // that a declaration with no change or review record is still listed.
    const auto mismo = [](const char* t) {
        return QStringLiteral("%1.cuit = d.cuit AND %1.Dj_TipoDJ = d.Dj_TipoDJ AND %1.Dj_NroRectif = d.Dj_NroRectif "
                              "AND %1.Dj_Anio = d.Dj_Anio AND %1.Dj_Periodo = d.Dj_Periodo")
            .arg(QLatin1String(t));
    };
    Sentencia s(db,
                QStringLiteral("SELECT d.Dj_Periodo, d.Dj_TipoDJ, d.Dj_NroRectif, d.Dj_Generada, d.Dj_Hora, "
                               "d.Dj_FechaGenerada, c.Dj_FechaCambio, r.Rev_Fecha, r.Rev_Errores, r.Rev_Avisos "
                               "FROM ddjj d LEFT JOIN ddjj_Cambios c ON %1 LEFT JOIN ddjj_Revisiones r ON %2 "
                               "WHERE d.cuit = ? AND d.Dj_Anio = ? AND d.Dj_Periodo BETWEEN ? AND ? "
                               "AND d.Dj_TipoDJ IN (1, 2) ORDER BY d.Dj_Periodo, d.Dj_TipoDJ, d.Dj_NroRectif")
                    .arg(mismo("c"), mismo("r")),
                {soloDigitos(cuit), anio, desde, hasta});
    while (s.siguiente()) {
        const auto mes = meses.find(s.valor(0).toInt());
        if (mes == meses.end())
            continue;
        Declaracion d;
        d.dj = {soloDigitos(cuit), tipoDDJJ(s.valor(1).toInt()), s.valor(2).toInt(), anio, mes->first};
        d.generada = s.valor(3).toString().compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0;
        // A change record matters only after generation; for a declaration still in progress it is
        // not read, so modificada stays empty. The moment comes from Dj_Hora, or from
        // Dj_FechaGenerada when that one is not valid.
        if (d.generada) {
            d.fechaGenerada = Fechas::momento(s.valor(4));
            if (!d.fechaGenerada.isValid())
                d.fechaGenerada = Fechas::momento(s.valor(5));
            if (const QDateTime cambio = Fechas::momento(s.valor(6)); cambio.isValid())
                d.modificada = cambio;
        }
        if (const QDateTime revisada = Fechas::momento(s.valor(7)); revisada.isValid())
            d.revision = CambiosDDJJ::Revisada{revisada, s.valor(8).toInt(), s.valor(9).toInt()};
        // Must come after the fields above, which estadoDe reads.
        d.estado = estadoDe(d);
        if (d.dj.tipo == TipoDDJJ::Original)
            mes->second.original = d;
        else
            mes->second.rectificativas << d;
    }
    const QDate hoy = Reloj::hoy();
    for (auto& [p, m] : meses) {
        // The comparison is strict, so a month due today is not yet Vencida, and a generated
        // rectification does not help: generada() looks only at the original.
        const bool vencida = m.vencimiento && *m.vencimiento < hoy && !m.generada();
        m.estado = vencida ? Estado::Vencida : m.original ? m.original->estado : Estado::SinEmpezar;
    }
    return meses;
}

} // namespace

QString texto(Estado estado) {
    switch (estado) {
    case Estado::SinEmpezar:
        return QStringLiteral("Sin empezar");
    case Estado::EnCurso:
        return QStringLiteral("En curso");
    case Estado::Revisada:
        return QStringLiteral("Revisada");
    case Estado::Generada:
        return QStringLiteral("Generada");
    case Estado::Modificada:
        return QStringLiteral("Modificada después de generarla");
    case Estado::Vencida:
        return QStringLiteral("Vencida");
    }
    return {};
}

// Relies on estado agreeing with the optional fields, as leer leaves them: Modificada and Revisada
// read their values without checking.
QString detalle(const Declaracion& d) {
    switch (d.estado) {
    case Estado::Generada:
        return d.fechaGenerada.isValid() ? QStringLiteral("Generada el %1").arg(dia(d.fechaGenerada))
                                         : QStringLiteral("Generada");
    case Estado::Modificada:
        return QStringLiteral("Modificada el %1, después de generarla").arg(dia(*d.modificada));
    case Estado::Revisada:
        return QStringLiteral("Revisada el %1: %2").arg(dia(d.revision->fecha), textoRevision(*d.revision));
    default:
        return texto(d.estado);
    }
}

QString textoRevision(const CambiosDDJJ::Revisada& r) {
    if (r.errores > 0)
        return QStringLiteral("%1, %2").arg(cantidad(r.errores, "error", "errores"),
                                            cantidad(r.avisos, "aviso", "avisos"));
    return r.avisos > 0 ? QStringLiteral("sin errores, %1").arg(cantidad(r.avisos, "aviso", "avisos"))
                        : QStringLiteral("sin errores ni avisos");
}

// Also 0 when the month is due today, so callers must check vencimiento to tell the two apart.
int Mes::dias() const { return vencimiento ? int(Reloj::hoy().daysTo(*vencimiento)) : 0; }

// Vencida replaces the original's state in mes.estado, so that state is read from the original
// itself.
QString textoEstado(const Mes& mes) {
    if (mes.estado == Estado::Vencida)
        return mes.original ? QStringLiteral("Vencida: original ") + texto(mes.original->estado).toLower()
                            : QStringLiteral("Vencida: sin declaración original");
    return mes.original ? detalle(*mes.original) : texto(Estado::SinEmpezar);
}

QStringList lineasRectificativas(const Mes& mes) {
    QStringList lineas;
    for (const Declaracion& r : mes.rectificativas)
        lineas << QStringLiteral("Rect. %1: %2").arg(r.dj.rectificativa).arg(detalle(r));
    return lineas;
}

QString textoRectificativas(const Mes& mes) { return lineasRectificativas(mes).join(QStringLiteral("; ")); }

QString textoPlazo(const Mes& mes) {
    if (!mes.vencimiento)
        return QStringLiteral("Sin fecha de vencimiento");
    const QString fecha = Regional::fecha(*mes.vencimiento);
    const int dias = mes.dias();
    if (mes.generada())
        return (dias < 0 ? QStringLiteral("Venció el %1") : QStringLiteral("Vence el %1")).arg(fecha);
    if (dias == 0)
        return QStringLiteral("Vence hoy, %1").arg(fecha);
    if (dias > 0)
        return QStringLiteral("Vence el %1: %2 %3")
            .arg(fecha, dias == 1 ? QStringLiteral("falta") : QStringLiteral("faltan"), cantidad(dias, "día", "días"));
    // Here dias is negative; changing its sign gives the delay, so a due date 3 days ago has dias
    // = -3 and reads "3 días de atraso".
    return QStringLiteral("Venció el %1: %2 de atraso").arg(fecha, cantidad(-dias, "día", "días"));
}

QString linea(const Mes& mes) {
    const QString rectificativas = textoRectificativas(mes);
    // Empty fields become "-" so that each line keeps its four columns; month 3 of 2026 starts it
    // as "03/2026".
    return QStringLiteral("%1/%2\t%3\t%4\t%5")
        .arg(mes.periodo, 2, 10, QLatin1Char('0'))
        .arg(mes.anio)
        .arg(mes.vencimiento ? Regional::fecha(*mes.vencimiento) : QStringLiteral("-"), textoEstado(mes),
             rectificativas.isEmpty() ? QStringLiteral("-") : rectificativas);
}

QList<Mes> delAnio(ConexionBD& db, const QString& cuit, int anio) {
    QList<Mes> lista;
    for (auto& [p, m] : leer(db, cuit, anio, 0))
        lista << m;
    return lista;
}

// periodo must be 1 to 12: with 0, leer fills the whole year and at(0) throws.
Mes delMes(ConexionBD& db, const QString& cuit, int anio, int periodo) {
    return leer(db, cuit, anio, periodo).at(periodo);
}

Periodo periodoAPresentar(ConexionBD& db, const QString& cuit) {
    const QDate hoy = Reloj::hoy();
    const int actual = ordinal(hoy.year(), hoy.month());
    QSet<int> generados;
    // Two calendar years are enough, since the twelve months before the current one never reach
    // further back.
    Sentencia s(db,
                QStringLiteral("SELECT Dj_Anio, Dj_Periodo FROM ddjj WHERE cuit = ? AND Dj_TipoDJ = 1 "
                               "AND UPPER(Dj_Generada) = 'SI' AND Dj_Anio BETWEEN ? AND ?"),
                {soloDigitos(cuit), hoy.year() - 1, hoy.year()});
    while (s.siguiente())
        generados.insert(ordinal(s.valor(0).toInt(), s.valor(1).toInt()));
    // Stands when all twelve months are generated.
    int elegido = actual - 1;
    // Goes from oldest to newest and stops at the first gap. In May 2026 actual is 24316, so the
    // search covers 24304 (May 2025) to 24315 (April 2026).
    for (int m = actual - 12; m < actual; ++m)
        if (!generados.contains(m)) {
            elegido = m;
            break;
        }
    // Undoes ordinal: 24311 / 12 is 2025 and 24311 % 12 + 1 is 12, December 2025.
    return {elegido / 12, elegido % 12 + 1};
}

QString nombreMes(int periodo) {
    static const char* const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                         "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    // A number out of range gives an empty name instead of reading past the array.
    return periodo >= 1 && periodo <= 12 ? QString::fromUtf8(kMeses[periodo - 1]) : QString();
}

} // namespace Calendario
