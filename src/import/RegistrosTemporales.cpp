#include "RegistrosTemporales.h"

#include "Numeros.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"

#include <cmath>

namespace {

const QString kFinLinea = QStringLiteral("\r\n");

QString valorGuardado(const FilaDiseno& fila, const QString& valor) {
    if (fila.formato.isEmpty())
        return {};
    const QString limpio = valor.trimmed();
    if (fila.formato.compare(QLatin1String("String"), Qt::CaseInsensitive) == 0)
        return limpio;
    // A number keeps its value even when it starts with "0," (a plain leading-number reading would
    // make 0,50 a zero); text fields keep what they say.
    double numero = 0;
    if (Numeros::leeComoNumero(Numeros::normalizado(limpio), &numero))
        return numero == 0 ? QStringLiteral("0") : Numeros::normalizado(limpio);
    if (Numeros::numeroInicial(limpio) == 0)
        return QStringLiteral("0");
    return limpio;
}

// A kept value in the type of its staging column; what cannot be represented stays Null
// (the record has then been reported already).
QVariant valorColumna(const QString& texto, const Esquema::Campo& campo) {
    switch (campo.tipo) {
    case Esquema::Tipo::Texto:
        return campo.nombre.contains(QLatin1String("cuit"), Qt::CaseInsensitive) ? soloDigitos(texto) : texto;
    case Esquema::Tipo::Doble: {
        double v = 0;
        return Numeros::leeComoNumero(texto, &v) ? QVariant(v) : QVariant();
    }
    default: {
        double v = 0;
        if (!Numeros::leeComoNumero(texto, &v) || v != std::floor(v) || std::fabs(v) > 2147483647.0)
            return {};
        return qint64(v);
    }
    }
}

} // namespace

RegistrosTemporales::RegistrosTemporales(ConexionBD& db, const Esquema::Tabla& tabla) : m_columnas(tabla.campos) {
    QStringList nombres;
    for (const Esquema::Campo& c : m_columnas)
        nombres << literalSql(c.nombre);
    // Staged in this connection's own copy of the table, kept in memory: verifying writes nothing
    // to the file, and a pass cut short leaves nothing in it. The copy hides the file's table of
    // the same name from this connection, so whoever reads the staged records finds them there.
    QString creacion = Esquema::sqlCreacion(tabla);
    creacion.replace(0, int(qstrlen("CREATE TABLE")), QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS"));
    db.EjecutarSQL(creacion);
    db.EjecutarSQL(QStringLiteral("DELETE FROM temp.%1").arg(literalSql(tabla.nombre)));
    m_alta = std::make_unique<Sentencia>(
        db,
        QStringLiteral("INSERT INTO temp.%1 (%2) VALUES (%3)")
            .arg(literalSql(tabla.nombre), nombres.join(QLatin1Char(',')),
                 QStringList(qsizetype(m_columnas.size()), QStringLiteral("?")).join(QLatin1Char(','))),
        Sentencia::Preparada{});
}

RegistrosTemporales::~RegistrosTemporales() = default;

QStringList RegistrosTemporales::guardados(const std::vector<FilaDiseno>& diseno, const QStringList& campos) {
    QStringList guardados;
    guardados.reserve(qsizetype(diseno.size()));
    for (size_t k = 0; k < diseno.size(); ++k)
        guardados << valorGuardado(diseno[k], campos.at(qsizetype(k)));
    return guardados;
}

void RegistrosTemporales::agregar(int registro, const QStringList& guardados, ResultadoVerificacion& r) {
    QVariantList valores;
    QStringList clave;
    for (size_t k = 0; k < m_columnas.size(); ++k) {
        const QVariant v = valorColumna(guardados.value(qsizetype(k)), m_columnas[k]);
        valores << v;
        clave << (v.isNull() ? QStringLiteral("\x1b") : v.toString());
    }
    const qsizetype antes = m_leidos.size();
    m_leidos.insert(clave.join(QChar(0x1f)));
    if (m_leidos.size() == antes)
        r.anotarProblema(registro, QStringLiteral("Registro duplicado.") + kFinLinea);
    try {
        m_alta->ejecutar(valores);
    } catch (const ErrorBD& e) {
        // A record the staging table refuses was reported above or is reported here.
        r.anotarProblema(registro, e.descripcion() + kFinLinea);
    }
}
