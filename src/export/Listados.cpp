/*
 * Builds the query, bound values and columns of a list and streams its rows into a CSV or XLSX
 * file. A list needs both an entry in kDefiniciones, for its name and nature, and a case in
 * consulta, for its SQL. exportar takes that query, narrows or widens it for lists kept by
 * operator, then gives Exportacion::escribir a function that advances one Sentencia per call. The
 * cursor, the field list and the column positions live in exportar until the writer returns.
 */
#include "Listados.h"

#include "agent/Actividades.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"
#include "declarations/OperacionesDDJJ.h"
#include "operators/Padron.h"

namespace Listados {

namespace {

using Exportacion::Clase;
using Exportacion::Columna;

struct Campo {
    Columna columna;
    QString nombre;    // in the rows read
    bool cuit = false; // shown with its dashes, as the grids show it
};

struct Definicion {
    const char* nombre;
    Tabla tabla;
    bool deDeclaracion;
    bool porOperador; // rows of one operator each: --operador, or every operator named first
};

// Found by search, so the order here does not have to follow the enumeration; it is the order in
// which nombres gives them.
const Definicion kDefiniciones[] = {
    {"padron", Tabla::Padron, false, false},         {"actividades", Tabla::Actividades, false, true},
    {"puestos", Tabla::Puestos, false, true},        {"declaraciones", Tabla::Declaraciones, false, false},
    {"operadores", Tabla::Operadores, true, false},  {"vendedores", Tabla::Vendedores, true, true},
    {"compradores", Tabla::Compradores, true, true}, {"consumidores", Tabla::Consumidores, true, false},
    {"mercaderias", Tabla::Mercaderias, true, true}, {"multas", Tabla::Multas, true, false},
};

const Definicion& definicion(Tabla tabla) {
    for (const Definicion& d : kDefiniciones)
        if (d.tabla == tabla)
            return d;
    return kDefiniciones[0];
}

Campo texto(const char* titulo, const char* nombre) {
    return {{QString::fromUtf8(titulo), Clase::Texto}, QString::fromUtf8(nombre)};
}
Campo cuit(const char* titulo, const char* nombre) {
    return {{QString::fromUtf8(titulo), Clase::Texto}, QString::fromUtf8(nombre), true};
}
Campo entero(const char* titulo, const char* nombre) {
    return {{QString::fromUtf8(titulo), Clase::Entero}, QString::fromUtf8(nombre)};
}
Campo numero(const char* titulo, const char* nombre, int decimales = 2) {
    return {{QString::fromUtf8(titulo), Clase::Numero, decimales}, QString::fromUtf8(nombre)};
}
Campo fecha(const char* titulo, const char* nombre) {
    return {{QString::fromUtf8(titulo), Clase::Fecha}, QString::fromUtf8(nombre)};
}

// valores follow the order of the ? marks in sql; whoever adds a condition has to add its value at
// the same position.
struct Consulta {
    QString sql;
    QVariantList valores;
    std::vector<Campo> campos;
};

// Its marks are bound with valoresClaveDDJJ, so the two are used together in each list of a
// declaration.
QString clave() { return condicionClaveDDJJ(); }

// For the lists by operator exportar edits this text: it looks for " WHERE " with its spaces and
// sorts by the first field, so a change to either here also changes what happens there.
Consulta consulta(ConexionBD& db, const Pedido& p) {
    const QVariantList dj = valoresClaveDDJJ(p.dj);
    switch (p.tabla) {
    case Tabla::Padron:
        return {QStringLiteral("SELECT * FROM %1 WHERE Cuit = ? ORDER BY Ope_Cuit")
                    .arg(literalSql(Padron::vistaConDescripciones(db))),
                {p.cuit},
                {cuit("C.U.I.T.", "Ope_Cuit"), texto("Razón Social", "Ope_RazonSocial"),
                 texto("Estado", "Est_Descripcion")}};
    case Tabla::Actividades:
        return {QStringLiteral("SELECT * FROM %1 WHERE Cuit = ?")
                    .arg(literalSql(Actividades::vistaConDescripciones(db, QStringLiteral("PadronOperadores_Naiib")))),
                {p.cuit},
                {texto("Código", "codNaiib"), texto("Actividad", "Descrip"), texto("Tipo", "Act_Descripcion")}};
    case Tabla::Puestos:
        return {QStringLiteral("SELECT * FROM PadronOperadores_UbicacionDelPuesto WHERE Cuit = ?"),
                {p.cuit},
                {texto("Nave", "Pue_Nave"), texto("Puesto", "Pue_Puesto")}};
    // Text, order and parameters all come from OperacionesDDJJ, so the list follows changes made
    // there.
    case Tabla::Declaraciones:
        return {OperacionesDDJJ::consultaLista() + QStringLiteral(" ORDER BY ") + OperacionesDDJJ::ordenLista(1),
                OperacionesDDJJ::parametrosLista(p.cuit),
                {entero("Año", "Dj_Anio"), entero("Período", "Dj_Periodo"), entero("Nro", "Dj_NroRectif"),
                 texto("Tipo DJ", "descrip"), texto("Generada", "Generada")}};
    case Tabla::Operadores:
        // Both markers are filled in a single pass, so a percent sign in the view's text is not
        // taken for the next marker.
        return {QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Ope_Cuit")
                    .arg(literalSql(OperacionesDDJJ::vistaOperadores(db)), clave()),
                dj,
                {cuit("C.U.I.T.", "Ope_Cuit"), texto("Razón Social", "Ope_RazonSocial"),
                 texto("Figura Comercial", "Fic_Descripcion"), texto("Conv. Mult.", "Ope_Nro_ConvMult"),
                 texto("Estado", "Est_Descripcion")}};
    case Tabla::Vendedores:
        return {QStringLiteral("SELECT * FROM DatosVendedores WHERE %1").arg(clave()),
                dj,
                {cuit("C.U.I.T.", "Ven_Cuit"), entero("Cantidad de operaciones", "Ven_CantOperaciones"),
                 numero("Total comprado", "Ven_TotalComprado")}};
    case Tabla::Compradores:
        return {QStringLiteral("SELECT * FROM DatosCompradores WHERE %1").arg(clave()),
                dj,
                {cuit("C.U.I.T.", "Com_Cuit"), entero("Cantidad de operaciones", "Com_CantOperaciones"),
                 numero("Total vendido", "Com_TotalVendido")}};
    case Tabla::Consumidores:
        return {QStringLiteral("SELECT * FROM DatosOperadores WHERE %1 ORDER BY Ope_Cuit").arg(clave()),
                dj,
                {cuit("C.U.I.T.", "Ope_Cuit"), texto("Razón Social", "Ope_RazonSocial"),
                 numero("Total vendido", "Com_TotalVendidoCF")}};
    // Unit value and stocks show three decimals; purchases and sales keep the usual two. This sets
    // the workbook's format, while CSV writes the stored value.
    case Tabla::Mercaderias:
        return {
            QStringLiteral("SELECT * FROM DatosMercaderias WHERE %1").arg(clave()),
            dj,
            {texto("Código", "Mer_Codigo"), texto("Descripción", "Mer_Descripcion"),
             texto("Unidad de Medida", "Mer_MedidaDescripcion"), numero("Valor Unitario", "Mer_MedidaValorUnitario", 3),
             numero("Existencia Inicial", "Mer_ExistenciaInicial", 3),
             numero("Existencia Final", "Mer_ExistenciaFinal", 3), numero("Compras del Período", "Mer_PeriodoCompras"),
             numero("Ventas del Período", "Mer_PeriodoVentas")}};
    case Tabla::Multas:
        return {QStringLiteral("SELECT * FROM liqMulta WHERE %1 ORDER BY Tipo").arg(clave()),
                dj,
                {entero("Tipo", "tipo"), entero("Nro res", "nroRes"), entero("Número", "nroExp"),
                 fecha("Fecha pago", "fechaPago"), numero("Importe", "importe", 1)}};
    }
    return {};
}

} // namespace

QStringList nombres() {
    QStringList lista;
    for (const Definicion& d : kDefiniciones)
        lista << QString::fromLatin1(d.nombre);
    return lista;
}

std::optional<Tabla> deNombre(const QString& nombre) {
    for (const Definicion& d : kDefiniciones)
        if (nombre == QLatin1String(d.nombre))
            return d.tabla;
    return std::nullopt;
}

bool deUnaDeclaracion(Tabla tabla) { return definicion(tabla).deDeclaracion; }

qint64 exportar(ConexionBD& db, const Pedido& pedido, const QString& ruta, Exportacion::Formato formato,
                bool reemplazar, QString* error) {
    Consulta c = consulta(db, pedido);
    if (definicion(pedido.tabla).porOperador) {
        // Taken before the operator's column is inserted, because afterwards the front field would
        // be Ope_Cuit and the sort would name it twice.
        const QString primera = c.campos.front().nombre;
        if (!pedido.operador.isEmpty()) {
            // The new condition comes first, so its value has to be bound first: WHERE Cuit = ?
            // becomes WHERE Ope_Cuit = ? AND Cuit = ?, with the operator before the agent. " WHERE
            // " must occur once in the text, since replace changes every occurrence and one value
            // is added.
            c.sql.replace(QStringLiteral(" WHERE "), QStringLiteral(" WHERE Ope_Cuit = ? AND "));
            c.valores.prepend(pedido.operador);
        } else {
            // Every operator's rows: whose each one is comes first.
            c.campos.insert(c.campos.begin(), cuit("C.U.I.T. del Operador", "Ope_Cuit"));
        }
        // As the grids open: by their first column, operator by operator.
        if (!c.sql.contains(QLatin1String(" ORDER BY ")))
            c.sql += QStringLiteral(" ORDER BY Ope_Cuit, %1").arg(literalSql(primera));
    }
    // Made after the possible insertion, so headings and row values share the same order.
    std::vector<Columna> columnas;
    for (const Campo& campo : c.campos)
        columnas.push_back(campo.columna);
    Sentencia filas(db, c.sql, c.valores);
    std::vector<int> indices;
    const auto fuente = [&](QVariantList& fila) {
        if (!filas.siguiente())
            return false;
        // Positions are looked up on the first row and reused; campos is not empty, so this runs
        // once. A list without rows skips it.
        if (indices.empty())
            for (const Campo& campo : c.campos) {
                // The search goes from the last column back, so of two columns with the same name
                // in a SELECT * the last one wins. Without a match i ends at -1 and the field is
                // written empty.
                int i = filas.columnas() - 1;
                while (i >= 0 && filas.nombre(i).compare(campo.nombre, Qt::CaseInsensitive) != 0)
                    --i;
                indices.push_back(i);
            }
        for (std::size_t i = 0; i < c.campos.size(); ++i) {
            const QVariant valor = indices[i] < 0 ? QVariant() : filas.valor(indices[i]);
            // A null C.U.I.T. stays null and so gives an empty cell, without passing through
            // formatoCuit.
            fila << (c.campos[i].cuit && !valor.isNull() ? QVariant(formatoCuit(valor.toString())) : valor);
        }
        return true;
    };
    return Exportacion::escribir(ruta, formato, columnas, fuente, reemplazar, error);
}

} // namespace Listados
