/*
 * Checks activity and stall records from a file against the register and, in separate functions,
 * inserts the rows of a query into it. Chequeos takes one record at a time, in file order: an
 * operator is looked up once and cached, and each accepted activity is added to that cached state,
 * so the next records are judged with it. The loading functions do not use that state; they walk a
 * query and run one prepared insert per row. TipoActividad turns a written type into its code for
 * both the check and the load.
 */
#include "PadronImportado.h"

#include "TipoRegistro.h"

#include "agent/Actividades.h"
#include "common/Caracteres.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/Sentencia.h"
#include "operators/Padron.h"
#include "operators/Puestos.h"

namespace PadronImportado {

namespace {
const QString kTablaPuestos = QStringLiteral("PadronOperadores_UbicacionDelPuesto");
// The marks take the agent's CUIT and then the operator's, the order in which cargarPuestos gives
// them.
const QString kCondicionOperador = QStringLiteral("Cuit = ? AND Ope_Cuit = ?");
} // namespace

TipoActividad::TipoActividad(ConexionBD& db)
    : m_buscar(std::make_unique<Sentencia>(
          db,
          QStringLiteral("SELECT Act_Codigo FROM TipoActividad WHERE CAST(Act_Codigo AS TEXT) = ?1 OR "
                         "upper(Act_Codigo_XML) = upper(?1) OR upper(Act_Descripcion) = upper(?1)"),
          Sentencia::Preparada{})) {}

// Defined here because the header only declares Sentencia, and unique_ptr needs the complete type
// to destroy it.
TipoActividad::~TipoActividad() = default;

// Each written form is searched once, and an unknown one is remembered too, as 0. The key keeps
// its case, so "p" and "P" are two entries with the same code.
int TipoActividad::codigo(const QString& escrito) {
    const QString t = escrito.trimmed();
    const auto hallado = m_leidos.constFind(t);
    if (hallado != m_leidos.constEnd())
        return hallado.value();
    // 0 doubles as "not found yet": the loop keeps the first nonzero code and merely passes over
    // later rows.
    int codigo = 0;
    m_buscar->reiniciar({t});
    // Read to its end, so the statement holds nothing between records.
    while (m_buscar->siguiente())
        codigo = codigo ? codigo : m_buscar->valor(0).toInt();
    m_leidos.insert(t, codigo);
    return codigo;
}

Chequeos::Chequeos(ConexionBD& db, int tipoRegistro, const QString& cuitAgente)
    : m_db(db), m_tipo(tipoRegistro), m_cuitAgente(soloDigitos(cuitAgente)) {
    m_existeOperador = std::make_unique<Sentencia>(
        db, QStringLiteral("SELECT 1 FROM PadronOperadores WHERE Cuit = ? AND Ope_Cuit = ?"), Sentencia::Preparada{});
    m_existeNaiib = std::make_unique<Sentencia>(db, QStringLiteral("SELECT 1 FROM Naiib WHERE codNaiib = ?"),
                                                Sentencia::Preparada{});
    m_tipoActividad = std::make_unique<TipoActividad>(db);
}

Chequeos::~Chequeos() = default;

QString Chequeos::chequear(const QStringList& valores) {
    // A record type other than Actividades is checked as a stall.
    return m_tipo == TipoRegistro::Actividades ? actividad(valores) : puesto(valores);
}

// The result is cached per CUIT, null included, so an operator missing from the register costs one
// query however many records name it.
Chequeos::Operador* Chequeos::operador(const QString& cuit) {
    const auto hallado = m_operadores.constFind(cuit);
    if (hallado != m_operadores.constEnd())
        return hallado->get();
    std::shared_ptr<Operador> o;
    if (m_existeOperador->ejecutar({m_cuitAgente, cuit})) {
        o = std::make_shared<Operador>();
        // Stalls only need the operator to exist, so the activities are read for activity records
        // alone.
        if (m_tipo == TipoRegistro::Actividades) {
            const Actividades::Duenio d = Actividades::duenioOperador(m_cuitAgente, cuit);
            auto rs = m_db.AbrirRecordset(
                QStringLiteral("SELECT codNaiib, Act_Codigo FROM %1 WHERE %2").arg(d.tabla, d.condicion), d.parametros,
                ConexionBD::TipoRecordset::Instantanea);
            for (int f = 0; f < rs->RecordCount(); ++f) {
                o->codigos.insert(rs->ValorEn(f, 0).toString());
                const int tipo = rs->ValorEn(f, 1).toInt();
                o->principal = o->principal || tipo == Actividades::kPrincipal;
                o->secundarias += tipo == Actividades::kSecundaria ? 1 : 0;
            }
        }
    }
    m_operadores.insert(cuit, o);
    // The object lives on the heap and the map shares its ownership, so the pointer stays good
    // when the map grows, and what actividad changes through it is seen by the operator's next
    // record.
    return o.get();
}

// v holds the operator's CUIT, the activity's code and the type as written. The first check that
// fails gives the record's only message, and the operator's state changes only after all have
// passed, so a rejected record does not count for the next ones.
QString Chequeos::actividad(const QStringList& v) {
    Operador* o = operador(soloDigitos(v.value(0)));
    if (!o)
        return QStringLiteral("No existe el operador en el padrón");
    const QString codigo = v.value(1).trimmed();
    if (!m_existeNaiib->ejecutar({codigo}))
        return QStringLiteral("No existe la actividad");
    const int tipo = m_tipoActividad->codigo(v.value(2));
    if (tipo == 0)
        return QStringLiteral("No existe el tipo de actividad");
    // The register screen's rule, over the operator's activities and those of the file before.
    const Actividades::Existentes ya{o->codigos.contains(codigo), o->principal, o->secundarias};
    const Rechazo r = Actividades::validoActividad(ya, tipo);
    if (!r.valido())
        return r.mensaje;
    // If the register has no principal activity for the operator and the file brings two, the
    // second is judged with principal already true.
    o->codigos.insert(codigo);
    o->principal = o->principal || tipo == Actividades::kPrincipal;
    o->secundarias += tipo == Actividades::kSecundaria ? 1 : 0;
    return {};
}

// v holds the operator's CUIT, the nave and the puesto. Unlike actividad, it adds nothing to the
// cached operator.
QString Chequeos::puesto(const QStringList& v) {
    if (!operador(soloDigitos(v.value(0))))
        return QStringLiteral("No existe el operador en el padrón");
    const Rechazo r = Puestos::validoPuesto(v.value(1), v.value(2));
    if (!r.valido())
        return r.mensaje;
    // What the screen's keystroke filter lets through.
    if (!Caracteres::textoPermitido(v.value(1)))
        return QStringLiteral("Existen caracteres no permitidos en Nave");
    if (!Caracteres::textoPermitido(v.value(2)))
        return QStringLiteral("Existen caracteres no permitidos en Puesto");
    return {};
}

// Nothing is checked here: a type that TipoActividad does not know would be inserted as 0, so the
// rows need to have passed Chequeos before.
void cargarActividades(ConexionBD& db, const QString& consulta, const QVariantList& parametros) {
    TipoActividad tipos(db);
    Sentencia filas(db, consulta, parametros);
    Sentencia alta(db,
                   QStringLiteral("INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) "
                                  "VALUES (?, ?, ?, ?)"),
                   Sentencia::Preparada{});
    while (filas.siguiente())
        alta.ejecutar({filas.valor(0), filas.valor(1), filas.valor(2), tipos.codigo(filas.valor(3).toString())});
}

void cargarPuestos(ConexionBD& db, const QString& consulta, const QVariantList& parametros) {
    Sentencia filas(db, consulta, parametros);
    Sentencia alta(db,
                   QStringLiteral("INSERT INTO %1 (Cuit, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) "
                                  "VALUES (?, ?, ?, ?, ?)")
                       .arg(kTablaPuestos),
                   Sentencia::Preparada{});
    // The next code is asked of the register at an operator's first row and counted in memory from
    // then on: if it is 4, three stalls take 4, 5 and 6. The key is the operator's CUIT alone, so
    // the query must give the rows of a single agent.
    QHash<QString, int> proximo;
    while (filas.siguiente()) {
        const QString cuit = filas.valor(0).toString();
        const QString ope = filas.valor(1).toString();
        auto codigo = proximo.find(ope);
        if (codigo == proximo.end())
            codigo =
                proximo.insert(ope, Padron::proximoCodigoPuesto(db, kTablaPuestos, kCondicionOperador, {cuit, ope}));
        // value() is a reference into the map, so the increment leaves the following code stored
        // for the operator's next row.
        alta.ejecutar({cuit, ope, codigo.value()++, filas.valor(2), filas.valor(3)});
    }
}

} // namespace PadronImportado
