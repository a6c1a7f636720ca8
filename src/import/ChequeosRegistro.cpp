/*
 * Checks the values of one record against the database and the import's context, answering an
 * empty text or a single message. The constructor prepares just the lookups that its record type
 * needs, and chequear branches on the same type, so a branch may use a statement only because the
 * constructor filled it. Values are taken by their position in the layout, and a position beyond
 * the list reads as empty. Duplicate lookups bind the declaration's key first and the record's own
 * values last.
 */
#include "ChequeosRegistro.h"

#include "TipoRegistro.h"

#include "Numeros.h"
#include "PadronImportado.h"
#include "common/Caracteres.h"
#include "common/ChequeosDocumento.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"

namespace {
// Text that cannot be read as a number counts as 0, so the callers' tests for zero refuse an
// unreadable amount and a written zero alike.
double valorDe(const QString& texto) {
    double v = 0;
    return Numeros::leeComoNumero(texto, &v) ? v : 0.0;
}
bool enBlanco(const QString& t) { return t.trimmed().isEmpty(); }
} // namespace

ChequeosRegistro::ChequeosRegistro(ConexionBD& db, int tipoRegistro, const ContextoImportacion& contexto)
    : m_tipo(tipoRegistro), m_ctx(contexto) {
    // Shared by the duplicate lookups of sellers, buyers and goods. The placeholders come in the
    // order of the declaration's key, then the operator, then the record's own columns, and
    // claveDeclaracion has to list its values in that same order.
    const QString clave = condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ?");
    switch (m_tipo) {
    case TipoRegistro::Operadores:
        m_existe1 = std::make_unique<Sentencia>(db, QStringLiteral("SELECT 1 FROM TipoDeEstado WHERE Est_Codigo = ?"),
                                                Sentencia::Preparada{});
        m_existe2 = std::make_unique<Sentencia>(
            db, QStringLiteral("SELECT 1 FROM TipoFiguraComercial WHERE Fic_Codigo = ?"), Sentencia::Preparada{});
        m_existe3 = std::make_unique<Sentencia>(
            db, QStringLiteral("SELECT 1 FROM PadronOperadores WHERE Cuit = ? AND Ope_Cuit = ?"),
            Sentencia::Preparada{});
        break;
    case TipoRegistro::Actividades:
    case TipoRegistro::Puestos:
        // These two types hold no statement here: chequear passes their records whole to this
        // object.
        m_padron = std::make_unique<PadronImportado::Chequeos>(db, m_tipo, m_ctx.cuitAgente);
        break;
    case TipoRegistro::Vendedores:
        m_existe1 = std::make_unique<Sentencia>(
            db, QStringLiteral("SELECT 1 FROM DatosVendedores WHERE %1 AND Ven_Cuit = ?").arg(clave),
            Sentencia::Preparada{});
        break;
    case TipoRegistro::Compradores:
        m_existe1 = std::make_unique<Sentencia>(
            db, QStringLiteral("SELECT 1 FROM DatosCompradores WHERE %1 AND Com_Cuit = ?").arg(clave),
            Sentencia::Preparada{});
        break;
    case TipoRegistro::Mercaderias:
        m_existe1 = std::make_unique<Sentencia>(
            db,
            QStringLiteral("SELECT 1 FROM DatosMercaderias WHERE %1 AND (Mer_Codigo = ? OR Mer_Descripcion = ?)")
                .arg(clave),
            Sentencia::Preparada{});
        break;
    default:
        break;
    }
}

// Defined here, where the full types are included: the header only declares Sentencia and
// PadronImportado::Chequeos, and unique_ptr needs the complete type to delete them.
ChequeosRegistro::~ChequeosRegistro() = default;

QVariantList ChequeosRegistro::claveDeclaracion() const {
    const ClaveDDJJ& d = m_ctx.declaracion;
    // The first value is the agent's CUIT from the context, not the one inside the declaration.
    // Changing this order would bind values to the wrong columns without any error from the
    // compiler.
    return {m_ctx.cuitAgente, numero(d.tipo), d.rectificativa, d.anio, d.periodo, m_ctx.cuitOperador};
}

// A new record type needs its case here and in the constructor; with a case here alone, its check
// would call through a null pointer.
QString ChequeosRegistro::chequear(const QStringList& valores) {
    switch (m_tipo) {
    case TipoRegistro::Operadores:
        return operador(valores);
    case TipoRegistro::Actividades:
    case TipoRegistro::Puestos:
        return m_padron->chequear(valores);
    case TipoRegistro::Vendedores:
        return vendedorOComprador(valores, true);
    case TipoRegistro::Compradores:
        return vendedorOComprador(valores, false);
    case TipoRegistro::Mercaderias:
        return mercaderia(valores);
    default:
        return {};
    }
}

// Positions used: 0 CUIT, 1 name, 4 Convenio Multilateral, 5 state, 6 commercial figure. The tests
// that need no lookup come first, and the first failure is the answer.
QString ChequeosRegistro::operador(const QStringList& v) {
    // Reduced to digits so that a CUIT written with hyphens still equals the plain one in the
    // context and in the register.
    const QString cuit = soloDigitos(v.value(0));
    if (cuit == m_ctx.cuitAgente)
        return QStringLiteral("CUIT del operador no puede ser igual al CUIT del contribuyente que declara");
    if (enBlanco(v.value(1)))
        return QStringLiteral("Debe existir la razón social");
    if (!Caracteres::textoPermitido(v.value(1)))
        return QStringLiteral("Existen caracteres no permitidos en Razón Social");
    // A wrong Convenio Multilateral number is the record's answer; the other tests wait for a good one.
    if (!enBlanco(v.value(4))) {
        // The validator may explain the failure itself; the general text serves only when it
        // leaves this empty.
        QString mensaje;
        if (!validoConvenioMultilateral(v.value(4).trimmed(), &mensaje))
            return mensaje.isEmpty() ? QStringLiteral("El número de Convenio Multilateral no es válido") : mensaje;
    }
    // The codes are bound as whole numbers, so the text is read as a number first and any fraction
    // is dropped.
    if (!m_existe1->ejecutar({qint64(valorDe(v.value(5)))}))
        return QStringLiteral("No existe el estado ");
    if (!m_existe2->ejecutar({qint64(valorDe(v.value(6)))}))
        return QStringLiteral("No existe la figura comercial ");
    // Here a found row is the failure, the reverse of the two lookups above: the operator must not
    // yet be in this agent's register.
    if (m_existe3->ejecutar({m_ctx.cuitAgente, cuit}))
        return QStringLiteral("No puede repetirse el operador ");
    return {};
}

// One routine serves both types because the constructor already pointed m_existe1 at the right
// table and CUIT column; the flag changes only the wording.
QString ChequeosRegistro::vendedorOComprador(const QStringList& v, bool vendedor) {
    const QString quien = vendedor ? QStringLiteral("vendedor") : QStringLiteral("comprador");
    const QString cuit = soloDigitos(v.value(0));
    if (cuit == m_ctx.cuitAgente)
        return QStringLiteral("CUIT del %1 no puede ser igual al CUIT del contribuyente que declara").arg(quien);
    if (cuit == m_ctx.cuitOperador)
        return QStringLiteral("CUIT del %1 no puede ser igual al CUIT del operador").arg(quien);
    if (valorDe(v.value(1)) == 0)
        return QStringLiteral("La cantidad de operaciones debe ser distinto de cero");
    const double total = valorDe(v.value(2));
    if (total == 0)
        return QStringLiteral("El importe del total comprado debe ser distinto de cero");
    // The counterpart's CUIT goes last, to match the final placeholder of the prepared condition.
    // The same CUIT may therefore appear again under another period or operator.
    QVariantList clave = claveDeclaracion();
    clave << cuit;
    if (m_existe1->ejecutar(clave))
        return QStringLiteral("No puede repetirse el %1 ").arg(quien);
    if (total > 0 && !Numeros::dosDecimales(total))
        return QStringLiteral("El importe del total comprado debe tener dos decimales");
    return {};
}

// The chain keeps the first failure, taking a zero in a numeric field as a missing value, and
// reaches the database only when every field before it has passed.
QString ChequeosRegistro::mercaderia(const QStringList& v) {
    QString respuesta;
    if (enBlanco(v.value(0)))
        respuesta = QStringLiteral("El código es obligatorio.");
    else if (!Caracteres::textoPermitido(v.value(0)))
        respuesta = QStringLiteral("Existen caracteres no permitidos en Mercadería Código");
    else if (enBlanco(v.value(1)))
        respuesta = QStringLiteral("La descripción es obligatoria.");
    else if (!Caracteres::textoPermitido(v.value(1)))
        respuesta = QStringLiteral("Existen caracteres no permitidos en Mercadería Descripción");
    else if (enBlanco(v.value(2)))
        respuesta = QStringLiteral("La Unidad de Medida es obligatoria.");
    else if (!Caracteres::textoPermitido(v.value(2)))
        respuesta = QStringLiteral("Existen caracteres no permitidos en Medida Descripción");
    else if (valorDe(v.value(3)) == 0)
        respuesta = QStringLiteral("El Valor Unitario es obligatorio.");
    else if (valorDe(v.value(4)) == 0)
        respuesta = QStringLiteral("La Existencia Inicial en Unidades es obligatoria.");
    else if (valorDe(v.value(5)) == 0)
        respuesta = QStringLiteral("La Existencia Final en Unidades es obligatoria.");
    else if (valorDe(v.value(6)) == 0)
        respuesta = QStringLiteral("La Compras del Período en Unidades es obligatoria.");
    else if (valorDe(v.value(7)) == 0)
        respuesta = QStringLiteral("La Ventas del Período en Unidades es obligatoria.");
    else {
        QVariantList clave = claveDeclaracion();
        // The code is compared as written and the description in capitals, in the order of the two
        // placeholders inside the OR.
        clave << v.value(0) << v.value(1).toUpper();
        if (m_existe1->ejecutar(clave))
            respuesta = QStringLiteral("No puede repetirse la mercadería ");
    }
    // This runs whatever the chain answered, and its message replaces the earlier one: a unit
    // value of 12,345 beside a blank code reports the decimals.
    const double unitario = valorDe(v.value(3));
    if (unitario > 0 && !Numeros::dosDecimales(unitario))
        respuesta = QStringLiteral("El Valor Unitario debe tener dos decimales");
    return respuesta;
}
