/*
 * Reads, checks and stores the fines of a declaration in liqMulta, where a row is addressed by the
 * declaration key plus Tipo. The checks return their refusals and write nothing, and guardarMulta
 * does not repeat them, so a caller runs verificoDeclaracion and verificoMulta first. Both readers
 * build their fines through deFila. The parts of the file number share one index order across the
 * limits, the column names and Multa::expediente, and that order must change in all of them
 * together.
 */
#include "Multas.h"

#include "CodigoPago.h"
#include "common/Regional.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Fechas.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"

#include <cmath>

namespace Multas {

namespace {

// The bounds are inclusive. digitos is the width to which the text functions pad the number, and
// nombre opens the refusal message.
struct Limite {
    qint64 minimo;
    qint64 maximo;
    int digitos;
    const char* nombre;
};

// Indexed by part, in the same order as columnasExpediente. Each width is that of the largest
// value allowed, so a value within its limits fits once padded.
const Limite kLimitesExpediente[kPartes] = {{0, 99999, 5, "El carácter del expediente"},
                                            {0, 1, 1, "El tipo del expediente"},
                                            {0, 9999999, 7, "El número del expediente"},
                                            {1992, 2900, 4, "El año del expediente"},
                                            {0, 9999, 4, "El alcance del expediente"}};
const Limite kLimiteResolucion{0, 99999999, 8, "El número de resolución"};

// For the second part this gives "El tipo del expediente debe estar entre 0 y 1." The names are
// plain char literals with accents, hence fromUtf8.
QString mensajeLimite(const Limite& l) {
    return QStringLiteral("%1 debe estar entre %2 y %3.").arg(QString::fromUtf8(l.nombre)).arg(l.minimo).arg(l.maximo);
}

// An empty value is not out of range; whether it may be empty is decided in verificoMulta. For the
// year, 1992 passes and 1991 does not.
bool fuera(const std::optional<qint64>& v, const Limite& l) { return v && (*v < l.minimo || *v > l.maximo); }

// An empty value is bound as a null variant, so the column gets NULL and not 0. existeMulta relies
// on this for nroRes.
QVariant valorDe(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(); }

// The reverse of valorDe, and tolerant: null or text that is not a whole number reads as empty
// instead of failing. Surrounding blanks are ignored, so " 12 " reads as 12.
std::optional<qint64> opcional(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

const QString kTablaMulta = QStringLiteral("liqMulta");

// Column names match without regard to case: the declaration key serves liqMulta too.
QString condicionMulta() { return condicionClaveDDJJ(); }

} // namespace

// The position in this array is the part's index in Multa::expediente. Reads and writes both take
// their column from here, so a changed order would store parts in the wrong columns.
const std::array<QString, kPartes>& columnasExpediente() {
    static const std::array<QString, kPartes> columnas{QStringLiteral("caract"), QStringLiteral("tipoExp"),
                                                       QStringLiteral("nroExp"), QStringLiteral("añoExp"),
                                                       QStringLiteral("alcance")};
    return columnas;
}

// Boxes are numbered from 1 and parts from 0: part 0 belongs to txtNroExp1.
QString cajaExpediente(int parte) { return QStringLiteral("txtNroExp%1").arg(parte + 1); }

// A part that holds 0 counts as present; the result is true only when all the parts are empty.
bool Multa::sinExpediente() const {
    for (const auto& p : expediente)
        if (p)
            return false;
    return true;
}

// The order by codigo is part of the result: FormularioPago derives the bar type from a type's
// position in this list.
QList<TipoMulta> tiposMulta(ConexionBD& referencia) {
    QList<TipoMulta> tipos;
    auto rs = referencia.AbrirRecordset(QStringLiteral("select * from tipoMulta order by codigo"), {},
                                        ConexionBD::TipoRecordset::Instantanea);
    const int codigo = rs->IndiceCampo(QStringLiteral("codigo")), descrip = rs->IndiceCampo(QStringLiteral("descrip"));
    for (int f = 0; f < rs->RecordCount(); ++f)
        tipos.append({rs->ValorEn(f, codigo).toInt(), rs->ValorEn(f, descrip).toString()});
    return tipos;
}

// Returns -1 for an unknown code, which callers must test before using it as an index.
int posicionTipo(const QList<TipoMulta>& tipos, int codigo) {
    for (qsizetype i = 0; i < tipos.size(); ++i)
        if (tipos[i].codigo == codigo)
            return int(i);
    return -1;
}

// Rounds to tenths: 12.34 becomes 12.3 and 12.36 becomes 12.4. The check and the write both use
// it, so the amount accepted is the amount stored.
double importeGuardado(double importe) { return std::round(importe * 10.0) / 10.0; }

// Any code other than 1 and 2 gets the last text, so a result does not prove that the type exists.
QString descripcionMulta(int codigo) {
    if (codigo == 1)
        return QStringLiteral("Deberes formales");
    if (codigo == 2)
        return QStringLiteral("Por omision");
    return QStringLiteral("Defraudacion");
}

QString mensajeImporte() { return QStringLiteral("El campo debe ser mayor a 0."); }
QString mensajeExpediente() { return QStringLiteral("El nro de expediente no es correcto."); }
QString mensajeFechaAnterior() { return QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia."); }
QString mensajeDuplicada() { return QStringLiteral("Ya existe declarada una multa con los valores ingresados."); }
QString mensajeClaveDuplicada() { return QStringLiteral("La multa ya se encuentra cargada para este período."); }
QString mensajeFechaFormulario() {
    return QStringLiteral("La Fecha de Pago No Debe ser Anterior a la Fecha de Proceso");
}
QString preguntaEliminar() { return QStringLiteral("¿Confirma eliminación?"); }

// An empty text means accepted. Existence is tested first, so a missing declaration is reported as
// such whatever its type.
QString verificoDeclaracion(ConexionBD& db, const ClaveDDJJ& dj) {
    if (!db.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(), valoresClaveDDJJ(dj)))
        return QStringLiteral("La declaración jurada no existe.");
    if (!dj.esMulta())
        return QStringLiteral("Las multas se declaran en las declaraciones juradas de tipo 3 (Multas).");
    return {};
}

// The checks on single fields return at the first refusal, since the later ones need valid values.
// The date and duplicate checks at the end are gathered and can be reported together. An empty
// list means the fine is accepted.
QList<Rechazo> verificoMulta(ConexionBD& db, const ClaveDDJJ& dj, const Multa& m, bool agregando) {
    // An empty type, date or amount would otherwise be stored as a fine nobody can pay.
    if (m.tipo <= 0)
        return {
            Rechazo::en(QStringLiteral("cboTipoMulta"), QStringLiteral("Debe completar el dato \"Tipo de multa\"."))};
    if (!m.fechaPago.isValid())
        return {
            Rechazo::en(QStringLiteral("txtFechaPago"), QStringLiteral("Debe completar el dato \"Fecha de pago\"."))};
    // The rounded amount is tested: 0.04 would be stored as 0, so it is refused here. The negated
    // comparison also refuses NaN, which a test for zero or less would let through.
    const double importe = importeGuardado(m.importe);
    if (!(importe > 0))
        return {Rechazo::en(QStringLiteral("txtTotalImp"), mensajeImporte())};
    if (importe > CodigoPago::kImporteMaximo)
        return {Rechazo::en(QStringLiteral("txtTotalImp"),
                            QStringLiteral("El importe de la multa no puede superar 9.999.999,9 (no cabe en el código "
                                           "de pago)."))};
    if (fuera(m.nroRes, kLimiteResolucion))
        return {Rechazo::en(QStringLiteral("txtNroRes"), mensajeLimite(kLimiteResolucion))};
    // Ranges come before completeness, so a wrong part is reported at its own box.
    for (int i = 0; i < kPartes; ++i)
        if (fuera(m.expediente[i], kLimitesExpediente[i]))
            return {Rechazo::en(cajaExpediente(i), mensajeLimite(kLimitesExpediente[i]))};
    // The file number is all or nothing on three parts: character, number and year. The type and
    // the scope may stay empty beside them, but filling in just one of those two is refused.
    const bool completo = m.expediente[Caract] && m.expediente[NroExp] && m.expediente[AnioExp];
    if (!completo && !m.sinExpediente())
        return {Rechazo::en(QStringLiteral("txtNroExp1"), mensajeExpediente())};

    QList<Rechazo> rechazos;
    // Today is still accepted; only earlier days are refused.
    if (m.fechaPago < Reloj::hoy())
        rechazos.append(Rechazo::en(QStringLiteral("cboTipoMulta"), mensajeFechaAnterior()));
    // Asked only when adding: a fine being modified would find its own stored row and be refused
    // as its own duplicate.
    if (agregando && existeMulta(db, dj, m))
        rechazos.append(Rechazo::en(QStringLiteral("cboTipoMulta"), mensajeDuplicada()));
    return rechazos;
}

// Builds the condition from the parts the fine has. An empty part adds no condition, so it matches
// whatever the stored row holds there, while an empty resolution number matches only rows without
// one. Each value is appended together with its placeholder, because they are bound by position.
bool existeMulta(ConexionBD& db, const ClaveDDJJ& dj, const Multa& m) {
    QString condicion = condicionMulta() + QStringLiteral(" AND Tipo = ?");
    QVariantList valores = valoresClaveDDJJ(dj);
    valores << m.tipo;
    for (int i = 0; i < kPartes; ++i) {
        if (!m.expediente[i])
            continue;
        condicion += QStringLiteral(" AND %1 = ?").arg(literalSql(columnasExpediente()[i]));
        valores << *m.expediente[i];
    }
    if (m.nroRes) {
        condicion += QStringLiteral(" AND nroRes = ?");
        valores << *m.nroRes;
    } else {
        // In SQL a comparison with NULL is never true, so the empty case needs IS NULL in place of
        // a bound value.
        condicion += QStringLiteral(" AND nroRes IS NULL");
    }
    return db.ExisteRegistro(kTablaMulta, condicion, valores);
}

// Updates the fine of type tipoAnterior when one is given and inserts a new one otherwise. Both
// statements share the ten values of valores, in column order; only the place of the five key
// values differs.
void guardarMulta(ConexionBD& db, const ClaveDDJJ& dj, const Multa& m, std::optional<int> tipoAnterior) {
    const auto& partes = columnasExpediente();
    QVariantList valores{m.tipo, valorDe(m.nroRes)};
    for (int i = 0; i < kPartes; ++i)
        valores << valorDe(m.expediente[i]);
    // doble is written as "00" for every fine, with or without a file number.
    valores << QStringLiteral("00") << importeGuardado(m.importe) << m.fechaPago;

    // confirmar comes last, so an error thrown by either statement leaves the function before the
    // change is confirmed.
    Transaccion t(db);
    if (tipoAnterior) {
        QStringList asignaciones{QStringLiteral("Tipo = ?"), QStringLiteral("nroRes = ?")};
        for (const QString& c : partes)
            asignaciones << literalSql(c) + QStringLiteral(" = ?");
        asignaciones << QStringLiteral("doble = ?") << QStringLiteral("importe = ?") << QStringLiteral("fechaPago = ?");
        // The key goes after the assigned values because the WHERE clause comes last in the
        // UPDATE.
        valores += valoresClaveDDJJ(dj);
        // The row is found by its old type, as Tipo is itself assigned: changing 1 to 2 sets Tipo
        // to 2 where Tipo is 1.
        valores << *tipoAnterior;
        const int filas =
            db.EjecutarSQL(QStringLiteral("UPDATE liqMulta SET ") + asignaciones.join(QStringLiteral(", ")) +
                               QStringLiteral(" WHERE ") + condicionMulta() + QStringLiteral(" AND Tipo = ?"),
                           valores);
        // An UPDATE that matches no row is not an error to the database, so the count is what
        // reveals a fine deleted in the meantime.
        if (filas != 1)
            throw ErrorBD(CodigoError::General, QStringLiteral("La multa que se modificaba ya no existe."));
    } else {
        QStringList columnas{QStringLiteral("cuit"),    QStringLiteral("DJ_TipoDJ"),  QStringLiteral("DJ_NroRectif"),
                             QStringLiteral("DJ_Anio"), QStringLiteral("DJ_Periodo"), QStringLiteral("Tipo"),
                             QStringLiteral("nroRes")};
        for (const QString& c : partes)
            columnas << literalSql(c);
        columnas << QStringLiteral("doble") << QStringLiteral("importe") << QStringLiteral("fechaPago");
        // Here the key comes first, as in the column list: five key values and ten of the fine for
        // fifteen columns.
        QVariantList todos = valoresClaveDDJJ(dj);
        todos += valores;
        db.EjecutarSQL(QStringLiteral("INSERT INTO liqMulta (%1) VALUES (%2)")
                           .arg(columnas.join(QStringLiteral(", ")),
                                QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                       todos);
    }
    t.confirmar();
}

// Returns false when there was no such fine, which is not treated as an error.
bool eliminarMulta(ConexionBD& db, const ClaveDDJJ& dj, int tipo) {
    QVariantList valores = valoresClaveDDJJ(dj);
    valores << tipo;
    Transaccion t(db);
    const int filas = db.EjecutarSQL(
        QStringLiteral("DELETE FROM liqMulta WHERE ") + condicionMulta() + QStringLiteral(" AND Tipo = ?"), valores);
    t.confirmar();
    return filas > 0;
}

// Reads the current row, so the caller must have placed the recordset on one. Columns are found by
// name, which lets the readers use SELECT *.
Multa deFila(const Recordset& rs) {
    Multa m;
    m.tipo = rs.Valor(QStringLiteral("Tipo")).toInt();
    m.nroRes = opcional(rs.Valor(QStringLiteral("nroRes")));
    // A fine without nroExp has no file number, whatever the other parts hold.
    if (opcional(rs.Valor(QStringLiteral("nroExp"))))
        for (int i = 0; i < kPartes; ++i)
            m.expediente[i] = opcional(rs.Valor(columnasExpediente()[i]));
    m.fechaPago = Fechas::dia(rs.Valor(QStringLiteral("fechaPago")));
    m.importe = rs.Valor(QStringLiteral("importe")).toDouble();
    return m;
}

// Ordered by type; a declaration without fines gives an empty vector.
std::vector<Multa> leerMultas(ConexionBD& db, const ClaveDDJJ& dj) {
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM liqMulta WHERE ") + condicionMulta() +
                                    QStringLiteral(" ORDER BY Tipo"),
                                valoresClaveDDJJ(dj), ConexionBD::TipoRecordset::Instantanea);
    std::vector<Multa> multas;
    for (rs->MoveFirst(); !rs->AlFinal(); rs->MoveNext())
        multas.push_back(deFila(*rs));
    return multas;
}

// An absent fine is an empty optional, not an error. The recordset is moved to its first row
// before deFila reads it.
std::optional<Multa> leerMulta(ConexionBD& db, const ClaveDDJJ& dj, int tipo) {
    QVariantList valores = valoresClaveDDJJ(dj);
    valores << tipo;
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM liqMulta WHERE ") + condicionMulta() +
                                    QStringLiteral(" AND Tipo = ?"),
                                valores, ConexionBD::TipoRecordset::Instantanea);
    if (rs->RecordCount() == 0)
        return std::nullopt;
    rs->MoveFirst();
    return deFila(*rs);
}

// Pairs column names with the key values by position, so it depends on the order of
// valoresClaveDDJJ, the same order the INSERT uses.
QList<Condicion> seleccionMulta(const ClaveDDJJ& dj, int tipo) {
    const QVariantList v = valoresClaveDDJJ(dj);
    return {{QStringLiteral("cuit"), v.value(0)},         {QStringLiteral("DJ_TipoDJ"), v.value(1)},
            {QStringLiteral("DJ_NroRectif"), v.value(2)}, {QStringLiteral("DJ_Anio"), v.value(3)},
            {QStringLiteral("DJ_Periodo"), v.value(4)},   {QStringLiteral("Tipo"), tipo}};
}

// Pads with zeros to the part's width: file number 123 becomes "0000123". An empty part gives an
// empty text, not zeros, which the payment form then shows as a dash. The index is not checked and
// must be below kPartes.
QString textoParte(const Multa& m, int parte) {
    const auto& v = m.expediente[parte];
    return v ? QString::number(*v).rightJustified(kLimitesExpediente[parte].digitos, QLatin1Char('0')) : QString();
}

// Resolution 4567 becomes "00004567"; without one the text is empty and the payment form puts
// dashes instead.
QString textoResolucion(const Multa& m) {
    return m.nroRes ? QString::number(*m.nroRes).rightJustified(kLimiteResolucion.digitos, QLatin1Char('0'))
                    : QString();
}

// One decimal is enough for a stored amount, since importeGuardado rounds to tenths.
QString textoImporte(double importe) { return Regional::formatear(importe, QStringLiteral("###,###,###,##0.0")); }

} // namespace Multas
