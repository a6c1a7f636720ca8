/*
 * Builds the findings of one declaration: the refusals returned by preparing its generation become
 * errors, and SQL queries over the saved rows add the warnings. revisar runs the preparation
 * first, registers the SQL functions that the queries call, gathers everything in a Hallazgos
 * grouped by operator CUIT, and then records the counts in a transaction. Warnings and recorded
 * counts are skipped for a fine (esMulta) and for a declaration with no row in ddjj. The functions
 * after revisar turn findings and counts into the Spanish text shown to the user.
 */
#include "Revision.h"

#include "Redondeo.h"
#include "common/ChequeosDocumento.h"
#include "common/Regional.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/Sentencia.h"
#include "db/Sesion.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <algorithm>
#include <sqlite3.h>

namespace Revision {

namespace {

using De = Rechazo::Lugar::De;

// The program's own CUIT check over a column: the warnings read only the rows it refuses.
void cuitValido(sqlite3_context* contexto, int, sqlite3_value** valores) {
    // The text is asked for before its length: sqlite3_value_text may convert the value to UTF-8,
    // and sqlite3_value_bytes then measures that converted text. A NULL column gives a null
    // pointer and counts as not valid.
    const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(valores[0]));
    const int largo = sqlite3_value_bytes(valores[0]);
    const bool valido = texto && examinarCuitUtf8(std::string_view(texto, std::size_t(largo))) == EstadoCuit::Valido;
    sqlite3_result_int(contexto, valido ? 1 : 0);
}

// Has to run on the connection before a query naming cuit_valido or centavos_del_programa is
// prepared, or SQLite refuses the statement. Running it again for a later review is harmless for
// cuit_valido, since SQLite replaces a function of the same name, argument count and encoding.
void registrarFunciones(ConexionBD& db) {
    // Declared deterministic because the answer depends on the argument alone, which leaves SQLite
    // free to reuse a result within a statement. There is no user data or destructor to pass, as
    // cuitValido keeps no state.
    const int rc = sqlite3_create_function_v2(db.handle(), "cuit_valido", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                              nullptr, cuitValido, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        db.lanzar(rc);
    Redondeo::registrarCentavos(db);
}

// An amount as the record writes it, in whole cents: the generation's rounding, as the receipt's.
QString centavos(const QString& columna) { return QStringLiteral("centavos_del_programa(ifnull(%1, 0))").arg(columna); }

// The rows of one operator's detail table that belong to the operator of the row o.
QString delOperador(const QString& tabla) {
    // The subquery yields 1 or 0 and is tied to the outer row by the declaration's four key
    // columns plus the operator's CUIT, so the enclosing query must give DatosOperadores the alias
    // o. A table name cannot be bound as a parameter, hence the text substitution.
    return QStringLiteral("EXISTS (SELECT 1 FROM %1 d WHERE d.Cuit = o.Cuit AND d.Dj_TipoDJ = o.Dj_TipoDJ AND "
                          "d.Dj_NroRectif = o.Dj_NroRectif AND d.Dj_Anio = o.Dj_Anio AND d.Dj_Periodo = o.Dj_Periodo "
                          "AND d.Ope_Cuit = o.Ope_Cuit)")
        .arg(tabla);
}

// Takes currency units, not cents: a caller holding 12000 cents divides by 100 first and passes
// 120.0.
QString importe(double valor) { return Regional::formatear(valor, QStringLiteral("#,###,##0.00")); }

// The reason is added after a colon when motivoCuit has one to give; with an empty reason the
// sentence ends at the number.
QString textoCuit(const QString& cuit) {
    const QString motivo = motivoCuit(cuit);
    return motivo.isEmpty() ? QStringLiteral("El C.U.I.T. %1 no es válido.").arg(formatoCuit(cuit))
                            : QStringLiteral("El C.U.I.T. %1 no es válido: %2.").arg(formatoCuit(cuit), motivo);
}

// "a", "a ni b", "a, b ni c".
QString enumerar(const QStringList& partes) {
    // value(0) gives an empty string for an empty list, where first() would need an element.
    if (partes.size() < 2)
        return partes.value(0);
    return partes.mid(0, partes.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" ni ") + partes.last();
}

// Names the place of an error. The warnings build their own labels with the same wording
// ("Vendedor %1", "Mercadería «%1»"), so a change here has to be made there too, or one place
// would appear under two names.
QString lugarDe(const Rechazo::Lugar& l) {
    switch (l.de) {
    case De::Declaracion:
        return QStringLiteral("Declaración");
    case De::Agente:
        return QStringLiteral("Datos del agente");
    case De::Firmante:
        return QStringLiteral("Firmante");
    case De::DomicilioFiscal:
        return QStringLiteral("Domicilio fiscal");
    case De::DomicilioMercado:
        return QStringLiteral("Domicilio del mercado");
    case De::ActividadAgente:
        return QStringLiteral("Actividades del agente");
    case De::Integrante:
        return QStringLiteral("Integrante %1").arg(formatoCuit(l.cual));
    case De::Anfitrion:
        return QStringLiteral("Sistema anfitrión");
    case De::Operadores:
        return QStringLiteral("Operadores");
    case De::Operador:
        // lugarCompleto compares a finding's place with this exact word to avoid naming the
        // operator twice.
        return QStringLiteral("Operador");
    case De::ActividadOperador:
        return QStringLiteral("Actividades del operador");
    case De::PuestoOperador:
        return QStringLiteral("Ubicación del puesto");
    case De::Vendedor:
        return QStringLiteral("Vendedor %1").arg(formatoCuit(l.cual));
    case De::Comprador:
        return QStringLiteral("Comprador %1").arg(formatoCuit(l.cual));
    case De::Mercaderia:
        return QStringLiteral("Mercadería «%1»").arg(l.cual);
    }
    // Reached only by a value outside the cases above; the switch has no default, so compilers can
    // warn when a new place is left out.
    return {};
}

// The place decides the screen, except for the agent and the operator, where the refused field's
// name chooses between two.
Pantalla pantallaDe(const Rechazo& r) {
    switch (r.lugar.de) {
    case De::Agente:
        // The signer's fields are in the agent's record too.
        return r.control.startsWith(QLatin1String("Fir_")) ? Pantalla::Firmante : Pantalla::DatosAgente;
    case De::Firmante:
        return Pantalla::Firmante;
    case De::DomicilioFiscal:
        return Pantalla::DomicilioFiscal;
    case De::DomicilioMercado:
        return Pantalla::DomicilioMercado;
    case De::ActividadAgente:
        return Pantalla::ActividadesAgente;
    case De::Integrante:
        return Pantalla::Integrantes;
    case De::Operadores:
        return Pantalla::Operadores;
    case De::Operador:
        // The final-consumer total is the only field of the operator's row typed in its own screen.
        return r.control == QLatin1String("Com_TotalVendidoCF") ? Pantalla::ConsumidoresFinales : Pantalla::Operadores;
    case De::ActividadOperador:
        return Pantalla::ActividadesOperador;
    case De::PuestoOperador:
        return Pantalla::PuestosOperador;
    case De::Vendedor:
        return Pantalla::Vendedores;
    case De::Comprador:
        return Pantalla::Compradores;
    case De::Mercaderia:
        return Pantalla::Mercaderias;
    // Refusals about the declaration itself or the host system have no screen among these where
    // they could be mended.
    case De::Declaracion:
    case De::Anfitrion:
        return Pantalla::Ninguna;
    }
    return Pantalla::Ninguna;
}

// De::Operadores, the plural, is left out: it concerns the declaration's list of operators, so its
// findings belong with the declaration and not under one CUIT.
bool esDeOperador(De de) {
    return de == De::Operador || de == De::ActividadOperador || de == De::PuestoOperador || de == De::Vendedor ||
           de == De::Comprador || de == De::Mercaderia;
}

// The operator is kept just for places that belong to one. For the others it is blanked, which
// files the error under the empty key, together with the declaration's and the agent's findings.
Hallazgo error(const Rechazo& r) {
    return {Gravedad::Error,  esDeOperador(r.lugar.de) ? r.lugar.operador : QString(),
            lugarDe(r.lugar), r.control,
            r.mensaje,        pantallaDe(r)};
}

// An empty operador files the warning with the declaration and the agent, as avisosDeLaDeclaracion
// does.
Hallazgo aviso(const QString& operador, const QString& lugar, const QString& campo, const QString& texto,
               Pantalla pantalla) {
    return {Gravedad::Aviso, operador, lugar, campo, texto, pantalla};
}

// The findings of the whole declaration, kept apart by group until they are put in order.
class Hallazgos {
public:
    // operator[] creates the group at its first finding, and later ones are appended, so a group
    // keeps the order of arrival. That is why revisar must add the errors before the warnings.
    void agregar(const Hallazgo& h) { m_grupos[h.operador] << h; }
    QList<Hallazgo> enOrden() const {
        // The empty key, the declaration and the agent, sorts first; within a group errors came first.
        QList<Hallazgo> todos;
        for (const QList<Hallazgo>& grupo : m_grupos)
            todos += grupo;
        return todos;
    }

private:
    // The map's key order is the order of the groups in the result; an unordered container would
    // lose it.
    QMap<QString, QList<Hallazgo>> m_grupos;
};

// Takes one of two paths. A generated declaration is checked for changes made since then and never
// for its due date; one not generated is checked for its due date alone.
void avisosDeLaDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, Hallazgos& h) {
    // A missing value falls back to the empty string and so counts as not generated; "Si" is
    // accepted in any letter case.
    const bool generada = db.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(),
                                         QString(), valoresClaveDDJJ(dj))
                              .toString()
                              .compare(QLatin1String("Si"), Qt::CaseInsensitive) == 0;
    const QString lugar = QStringLiteral("Declaración");
    if (generada) {
        if (const auto cambio = CambiosDDJJ::modificadaDesde(db, dj))
            h.agregar(aviso({}, lugar, {}, Generacion::mensajeModificada(*cambio), Pantalla::Ninguna));
        return;
    }
    const auto vencimiento = Generacion::buscoVencimiento(db, dj.anio, dj.periodo);
    // Strictly earlier than today: a period due on the 15th gives no warning on the 15th and gives
    // one from the 16th. With no due date known there is nothing to compare.
    if (vencimiento && *vencimiento < Reloj::hoy())
        h.agregar(aviso({}, lugar, {},
                        QStringLiteral("El período venció el %1 y la declaración no está generada.")
                            .arg(Regional::fecha(*vencimiento)),
                        Pantalla::Ninguna));
}

// Besides adding warnings, fills operadores with the name and final-consumer total of every
// operator read, those without findings included.
void avisosDeOperadores(ConexionBD& db, const ClaveDDJJ& dj, Hallazgos& h, QMap<QString, Operador>& operadores) {
    // One row per operator, with columns read by position below: 0 CUIT, 1 name, 2 final-consumer
    // total, 3 CUIT valid, 4 has sellers, 5 has sales, 6 has goods. Sales are buyers or a
    // final-consumer total that is not zero in cents, so an amount that comes to zero cents does
    // not count. The multi-argument arg substitutes all the pieces in one pass.
    Sentencia s(db,
                QStringLiteral("SELECT o.Ope_Cuit, o.Ope_RazonSocial, ifnull(o.Com_TotalVendidoCF, 0), "
                               "cuit_valido(o.Ope_Cuit), %1, %2 OR %3 <> 0, %4 FROM DatosOperadores o WHERE %5 "
                               "ORDER BY o.Ope_Cuit")
                    .arg(delOperador(QStringLiteral("DatosVendedores")),
                         delOperador(QStringLiteral("DatosCompradores")),
                         centavos(QStringLiteral("o.Com_TotalVendidoCF")),
                         delOperador(QStringLiteral("DatosMercaderias")), condicionClaveDDJJ(QStringLiteral("o"))),
                valoresClaveDDJJ(dj));
    const QString lugar = QStringLiteral("Operador");
    while (s.siguiente()) {
        const QString cuit = s.valor(0).toString();
        operadores.insert(cuit, {s.valor(1).toString(), s.valor(2).toDouble()});
        if (s.valor(3).toInt() == 0)
            h.agregar(aviso(cuit, lugar, QStringLiteral("Ope_Cuit"), textoCuit(cuit), Pantalla::Operadores));
        QStringList faltan;
        Pantalla pantalla = Pantalla::Ninguna;
        // Reads the row s stands on, so it must be called before the next siguiente. The missing
        // parts are gathered into one warning, and the first of them decides its screen: with
        // sellers but neither sales nor goods, the text names both and the screen is Compradores.
        const auto falta = [&](int columna, const QString& que, Pantalla donde) {
            if (s.valor(columna).toInt() != 0)
                return;
            faltan << que;
            if (pantalla == Pantalla::Ninguna)
                pantalla = donde;
        };
        falta(4, QStringLiteral("vendedores"), Pantalla::Vendedores);
        falta(5, QStringLiteral("ventas (compradores o total vendido a consumidores finales)"), Pantalla::Compradores);
        falta(6, QStringLiteral("mercaderías"), Pantalla::Mercaderias);
        if (!faltan.isEmpty())
            h.agregar(
                aviso(cuit, lugar, {}, QStringLiteral("El operador no tiene %1.").arg(enumerar(faltan)), pantalla));
    }
}

// Sellers and buyers: a CUIT that fails its check and a total of zero.
void avisosDeContrapartes(ConexionBD& db, const ClaveDDJJ& dj, Hallazgos& h, bool vendedores) {
    // Table and column names go into the SQL as text, since they cannot be bound. The column names
    // are used again below as the campo of the findings.
    const QString tabla = vendedores ? QStringLiteral("DatosVendedores") : QStringLiteral("DatosCompradores");
    const QString cuit = vendedores ? QStringLiteral("Ven_Cuit") : QStringLiteral("Com_Cuit");
    const QString total = vendedores ? QStringLiteral("Ven_TotalComprado") : QStringLiteral("Com_TotalVendido");
    // The inner query names the two tests so the outer WHERE can keep just the rows failing at
    // least one. A NULL total is taken as zero by centavos and is warned about like a written
    // zero.
    Sentencia s(
        db,
        QStringLiteral("SELECT Ope_Cuit, %1, valido, cero FROM (SELECT Ope_Cuit, %1, cuit_valido(%1) AS "
                       "valido, %2 = 0 AS cero FROM %3 WHERE %4) WHERE NOT valido OR cero ORDER BY Ope_Cuit, %1")
            .arg(cuit, centavos(total), tabla, condicionClaveDDJJ()),
        valoresClaveDDJJ(dj));
    const Pantalla pantalla = vendedores ? Pantalla::Vendedores : Pantalla::Compradores;
    while (s.siguiente()) {
        const QString operador = s.valor(0).toString();
        const QString suyo = s.valor(1).toString();
        const QString lugar =
            (vendedores ? QStringLiteral("Vendedor %1") : QStringLiteral("Comprador %1")).arg(formatoCuit(suyo));
        // The two tests are independent: a row with a bad CUIT and a zero total gives two
        // warnings.
        if (s.valor(2).toInt() == 0)
            h.agregar(aviso(operador, lugar, cuit, textoCuit(suyo), pantalla));
        if (s.valor(3).toInt() != 0)
            h.agregar(aviso(operador, lugar, total,
                            vendedores ? QStringLiteral("El total comprado es cero.")
                                       : QStringLiteral("El total vendido es cero."),
                            pantalla));
    }
}

// Goods: a unit value of zero, and a final stock that is not the initial plus purchases minus
// sales, compared (and shown) in the cents the record writes.
void avisosDeMercaderias(ConexionBD& db, const ClaveDDJJ& dj, Hallazgos& h) {
    // Each amount is turned into cents before adding, so no fraction below a cent can make equal
    // stocks differ. With an initial stock of 100.00, purchases of 50.00 and sales of 30.00,
    // esperada is 10000 + 5000 - 3000 = 12000; a final stock of 119.99 is 11999 and the row is
    // returned.
    Sentencia s(
        db,
        QStringLiteral("SELECT Ope_Cuit, Mer_Descripcion, final, esperada, cero FROM (SELECT Ope_Cuit, "
                       "Mer_Codigo, Mer_Descripcion, %1 = 0 AS cero, %2 AS final, %3 + %4 - %5 AS esperada "
                       "FROM DatosMercaderias WHERE %6) WHERE cero OR final <> esperada "
                       "ORDER BY Ope_Cuit, Mer_Codigo")
            .arg(centavos(QStringLiteral("Mer_MedidaValorUnitario")), centavos(QStringLiteral("Mer_ExistenciaFinal")),
                 centavos(QStringLiteral("Mer_ExistenciaInicial")), centavos(QStringLiteral("Mer_PeriodoCompras")),
                 centavos(QStringLiteral("Mer_PeriodoVentas")), condicionClaveDDJJ()),
        valoresClaveDDJJ(dj));
    while (s.siguiente()) {
        const QString operador = s.valor(0).toString();
        const QString lugar = QStringLiteral("Mercadería «%1»").arg(s.valor(1).toString());
        // Kept as whole numbers so the comparison below agrees with the query's; they become
        // double just to be shown.
        const qint64 existencia = s.valor(2).toLongLong();
        const qint64 esperada = s.valor(3).toLongLong();
        if (s.valor(4).toInt() != 0)
            h.agregar(aviso(operador, lugar, QStringLiteral("Mer_MedidaValorUnitario"),
                            QStringLiteral("El valor unitario es cero."), Pantalla::Mercaderias));
        // Tested again because the row may have been returned for its zero unit value alone.
        if (existencia != esperada)
            h.agregar(aviso(operador, lugar, QStringLiteral("Mer_ExistenciaFinal"),
                            QStringLiteral("La existencia final (%1) no es la inicial más las compras menos las "
                                           "ventas (%2).")
                                .arg(importe(double(existencia) / 100), importe(double(esperada) / 100)),
                            Pantalla::Mercaderias));
    }
}

} // namespace

// Counted afresh from the list on each call, so the result follows whatever hallazgos holds at
// that moment.
int Resultado::errores() const {
    return int(std::count_if(hallazgos.begin(), hallazgos.end(),
                             [](const Hallazgo& h) { return h.gravedad == Gravedad::Error; }));
}

// Whatever is not an error is a warning; a third Gravedad would be counted here.
int Resultado::avisos() const { return int(hallazgos.size()) - errores(); }

// The order matters: errors go in before warnings, the SQL functions are registered before the
// queries, and the list is put in order before its counts are recorded.
Resultado revisar(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj, const QString& razonSocial,
                  Generacion::Lectura lectura) {
    Resultado r;
    Hallazgos h;
    Generacion::Preparacion p = Generacion::preparar(declaraciones, anfitrion, dj, razonSocial, lectura);
    for (const Rechazo& rechazo : p.rechazos)
        h.agregar(error(rechazo));
    // Moved out once the refusals have been read.
    r.preparada = std::move(p.preparada);
    // A fine is ruled out first, without querying ddjj. When existe is false the result holds the
    // preparation's errors alone, operadores stays empty and no counts are recorded.
    const bool existe = !dj.esMulta() && declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(),
                                                                      valoresClaveDDJJ(dj));
    if (existe) {
        registrarFunciones(declaraciones);
        avisosDeLaDeclaracion(declaraciones, dj, h);
        avisosDeOperadores(declaraciones, dj, h, r.operadores);
        avisosDeContrapartes(declaraciones, dj, h, true);
        avisosDeContrapartes(declaraciones, dj, h, false);
        avisosDeMercaderias(declaraciones, dj, h);
    }
    // Must come before recordarRevision, because errores and avisos count this list.
    r.hallazgos = h.enOrden();
    if (existe) {
        // Opened after all the reading is done, so the transaction covers just the recording of
        // the counts; confirmar commits it.
        Transaccion t(declaraciones);
        CambiosDDJJ::recordarRevision(declaraciones, dj, r.errores(), r.avisos());
        t.confirmar();
    }
    return r;
}

// Same review, taking both connections and the agent's name from the session.
Resultado revisar(Sesion& sesion, const ClaveDDJJ& dj, Generacion::Lectura lectura) {
    return revisar(sesion.declaraciones, sesion.anfitrion, dj, sesion.razonSocialAgente, lectura);
}

// simplified also trims the ends and shrinks runs of blanks, so "a\r\n\r\n b" becomes "a b".
QString enUnaLinea(QString texto) {
    return texto.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
        .replace(QLatin1Char('\r'), QLatin1Char(' '))
        .replace(QLatin1Char('\n'), QLatin1Char(' '))
        .simplified();
}

QString textoGravedad(Gravedad gravedad) {
    return gravedad == Gravedad::Error ? QStringLiteral("Error") : QStringLiteral("Aviso");
}

// A finding with no operator is named by its place alone.
QString lugarCompleto(const Hallazgo& hallazgo) {
    if (hallazgo.operador.isEmpty())
        return hallazgo.lugar;
    const QString operador = QStringLiteral("Operador %1").arg(formatoCuit(hallazgo.operador));
    // Without this case the text would read "Operador …, operador".
    if (hallazgo.lugar == QLatin1String("Operador"))
        return operador;
    // Just the first letter is lowered, because the place now continues a sentence: "Mercadería
    // «Papa»" becomes "mercadería «Papa»", with the description untouched.
    return operador + QStringLiteral(", ") + hallazgo.lugar.left(1).toLower() + hallazgo.lugar.mid(1);
}

// A CUIT absent from operadores yields a default Operador with an empty name, and the heading then
// stops at the number instead of ending in a loose dash.
QString tituloGrupo(const QString& operador, const QMap<QString, Operador>& operadores) {
    if (operador.isEmpty())
        return QStringLiteral("Declaración y agente");
    const QString razon = operadores.value(operador).razonSocial;
    const QString titulo = QStringLiteral("Operador %1").arg(formatoCuit(operador));
    return razon.isEmpty() ? titulo : titulo + QStringLiteral(" - ") + razon;
}

// The verdict hangs on the errors alone: 2 errors and 1 warning give "2 errores y 1 aviso: la
// declaración no puede generarse.", while 3 warnings give "3 avisos: la declaración puede
// generarse."
QString resumen(const Resultado& resultado) {
    const int e = resultado.errores();
    const int a = resultado.avisos();
    if (e == 0 && a == 0)
        return QStringLiteral("Sin observaciones: la declaración puede generarse.");
    // Spanish needs the singular for exactly 1.
    const auto cuantos = [](int n, const char* uno, const char* varios) {
        return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? uno : varios));
    };
    QString texto;
    if (e > 0 && a > 0)
        texto = cuantos(e, "error", "errores") + QStringLiteral(" y ") + cuantos(a, "aviso", "avisos");
    else if (e > 0)
        texto = cuantos(e, "error", "errores");
    else
        texto = cuantos(a, "aviso", "avisos");
    return texto + (e > 0 ? QStringLiteral(": la declaración no puede generarse.")
                          : QStringLiteral(": la declaración puede generarse."));
}

// One warning is spelled "un aviso"; other counts are written as a number with the plural. The
// count comes from the caller and is not checked here.
QString preguntaConAvisos(int avisos) {
    return QStringLiteral("La revisión de la declaración encontró %1. ¿Desea generarla de todos modos?")
        .arg(avisos == 1 ? QStringLiteral("un aviso") : QStringLiteral("%1 avisos").arg(avisos));
}

} // namespace Revision
