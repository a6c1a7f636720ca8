/*
 * Makes small example files for each record type, with keys chosen to be absent from the database
 * so that the rows do not repeat what is already there. The caller first gets the rows from
 * registros, as texts in layout order, and then passes them with the layout to escribir. That
 * function writes a spreadsheet cell by cell, or has texto lay out delimited or fixed-width lines
 * and writes the result. The text form follows the rules by which CorteLinea cuts a line, so a
 * change to one has to be matched in the other.
 */
#include "Ejemplo.h"

#include "TipoRegistro.h"

#include "Numeros.h"
#include "agent/Actividades.h"
#include "common/Caracteres.h"
#include "common/ChequeosDocumento.h"
#include "common/ReemplazoArchivo.h"
#include "db/Bases.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "export/Exportacion.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <functional>

namespace Ejemplo {

namespace {

const QString kFinLinea = QStringLiteral("\r\n");
// Binds the agent first and the operator second.
const QString kMismoOperador = QStringLiteral("Cuit = ? AND Ope_Cuit = ?");

using Ocupado = std::function<bool(const QString&)>;

// The first valid CUITs of a series that nothing refuses.
QStringList cuitsLibres(const QString& prefijo, int desde, int cuantos, const Ocupado& ocupado) {
    QStringList libres;
    // For prefix 20 and number 10000001 this tries 20100000010 to 20100000019 and stops at the
    // digit that makes the CUIT valid, taken or not, then goes on to the next number. After 1000
    // numbers it gives up, so the list may be shorter than asked; callers read it with value(),
    // which then gives an empty text.
    for (int n = desde; libres.size() < cuantos && n < desde + 1000; ++n)
        for (int digito = 0; digito <= 9; ++digito) {
            const QString cuit =
                prefijo + QString::number(n).rightJustified(8, QLatin1Char('0')) + QString::number(digito);
            if (cuitValido(cuit)) {
                if (!ocupado(cuit))
                    libres << cuit;
                break;
            }
        }
    return libres;
}

// Operators of the register, by CUIT; none when it is empty.
QStringList operadoresDelPadron(ConexionBD& db, const QString& agente) {
    // The fixed order makes the same register give the same operators each time.
    auto rs =
        db.AbrirRecordset(QStringLiteral("SELECT Ope_Cuit FROM PadronOperadores WHERE Cuit = ? ORDER BY Ope_Cuit"),
                          {agente}, ConexionBD::TipoRecordset::Instantanea);
    QStringList cuits;
    for (int f = 0; f < rs->RecordCount(); ++f)
        cuits << rs->ValorEn(f, 0).toString();
    return cuits;
}

QStringList operadoresNuevos(ConexionBD& db, const QString& agente) {
    // The agent's own CUIT and operators already registered are passed over, because the check of
    // operator records refuses both.
    return cuitsLibres(QStringLiteral("20"), 10000001, 2, [&](const QString& cuit) {
        return cuit == agente || db.ExisteRegistro(QStringLiteral("PadronOperadores"), kMismoOperador, {agente, cuit});
    });
}

// The operators the register's examples name: its own, else those of the operators' example.
QStringList operadoresDeEjemplo(ConexionBD& db, const QString& agente) {
    const QStringList delPadron = operadoresDelPadron(db, agente);
    return delPadron.isEmpty() ? operadoresNuevos(db, agente) : delPadron;
}

std::vector<QStringList> operadores(ConexionBD& db, const ContextoImportacion& c) {
    const QStringList cuits = operadoresNuevos(db, c.cuitAgente);
    // The lowest existing code is taken so that the import's lookup of the commercial figure finds
    // it.
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT min(Fic_Codigo) FROM TipoFiguraComercial"), {},
                                ConexionBD::TipoRecordset::Instantanea);
    const QString figura = rs->RecordCount() > 0 ? rs->Valor(0).toString() : QStringLiteral("1");
    // The values stand in layout order. The fifth is left empty, which makes the operator check
    // skip its Convenio Multilateral test; the sixth is the state and the seventh the figure.
    return {{cuits.value(0), QStringLiteral("OPERADOR DE EJEMPLO UNO"), QStringLiteral("221"),
             QStringLiteral("4512345"), QString(), QStringLiteral("1"), figura},
            {cuits.value(1), QStringLiteral("OPERADOR DE EJEMPLO DOS"), QStringLiteral("11"),
             QStringLiteral("43218765"), QString(), QStringLiteral("1"), figura}};
}

// For each operator in turn, a code it does not have yet, principal while it has none; an operator
// with its ten secondary activities is passed by. The type is written as the lists show it.
std::vector<QStringList> actividades(ConexionBD& db, const ContextoImportacion& c) {
    QStringList codigos;
    {
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT codNaiib FROM Naiib ORDER BY codNaiib"), {},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int f = 0; f < rs->RecordCount(); ++f)
            codigos << rs->ValorEn(f, 0).toString();
    }
    // Type codes are mapped to their descriptions because the example shows the type in words.
    QHash<int, QString> descripciones;
    {
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT Act_Codigo, Act_Descripcion FROM TipoActividad"), {},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int f = 0; f < rs->RecordCount(); ++f)
            descripciones.insert(rs->ValorEn(f, 0).toInt(), rs->ValorEn(f, 1).toString());
    }
    struct Elegida {
        QString ope, codigo;
        int tipo;
    };
    // The rows chosen so far. They are not in the database, so each later choice has to take them
    // into account as well.
    std::vector<Elegida> elegidas;
    const QStringList ops = operadoresDeEjemplo(db, c.cuitAgente);
    // Two laps, two rows at most: with several operators the first lap can already give a row to
    // each of two, while a lone operator gets its second row on the second lap.
    for (int vuelta = 0; vuelta < 2 && elegidas.size() < 2; ++vuelta)
        for (const QString& ope : ops) {
            if (elegidas.size() == 2)
                break;
            const Actividades::Duenio d = Actividades::duenioOperador(c.cuitAgente, ope);
            Actividades::Existentes e;
            QString elegido;
            for (const QString& codigo : codigos) {
                // The counts are read afresh for every code, then the rows already chosen for this
                // operator are added. Without that, a lone operator without activities would get
                // the same code twice, both times as principal.
                e = Actividades::existentes(db, d, codigo, {});
                bool enEjemplo = false;
                for (const Elegida& a : elegidas)
                    if (a.ope == ope) {
                        enEjemplo = enEjemplo || a.codigo == codigo;
                        e.principal = e.principal || a.tipo == Actividades::kPrincipal;
                        e.secundarias += a.tipo == Actividades::kSecundaria ? 1 : 0;
                    }
                // The first code that neither the database nor the example has for this operator
                // is taken, and e keeps the counts that belong to it for the choice of type below.
                if (!e.mismoCodigo && !enEjemplo) {
                    elegido = codigo;
                    break;
                }
            }
            const int tipo = e.principal ? Actividades::kSecundaria : Actividades::kPrincipal;
            // The type must also pass the activity rules; an operator that fails them adds no row,
            // and the search moves on to the next.
            if (!elegido.isEmpty() && Actividades::validoActividad(e, tipo).valido())
                elegidas.push_back({ope, elegido, tipo});
        }
    std::vector<QStringList> filas;
    // A type without a description is written as its number.
    for (const Elegida& a : elegidas)
        filas.push_back({a.ope, a.codigo, descripciones.value(a.tipo, QString::number(a.tipo))});
    return filas;
}

std::vector<QStringList> puestos(ConexionBD& db, const ContextoImportacion& c) {
    QStringList ops = operadoresDeEjemplo(db, c.cuitAgente);
    // With a single operator both rows name it, and the differing locations keep them apart.
    return {{ops.value(0), QStringLiteral("NAVE 1"), QStringLiteral("12")},
            {ops.value(1, ops.value(0)), QStringLiteral("NAVE 2"), QStringLiteral("7 B")}};
}

// The declared operator's rows: the declaration's key, the agent's CUIT in it, and the operator.
QVariantList claveDelOperador(const ContextoImportacion& c) {
    // Works on a copy whose CUIT is replaced by the agent's, so the caller's context stays as it
    // was. The operator comes last, where the conditions that use this key expect it.
    ClaveDDJJ dj = c.declaracion;
    dj.cuit = c.cuitAgente;
    return valoresClaveDDJJ(dj) << c.cuitOperador;
}

std::vector<QStringList> contrapartes(ConexionBD& db, const ContextoImportacion& c, bool vendedores) {
    const QString tabla = vendedores ? QStringLiteral("DatosVendedores") : QStringLiteral("DatosCompradores");
    const QString columna = vendedores ? QStringLiteral("Ven_Cuit") : QStringLiteral("Com_Cuit");
    const QString condicion = condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ? AND %1 = ?").arg(columna);
    // Skips the same CUITs that the seller and buyer check refuses: the agent, the operator, and
    // those already declared under this key. The differing prefixes keep the sellers' example and
    // the buyers' from proposing the same CUITs.
    const QStringList cuits =
        cuitsLibres(vendedores ? QStringLiteral("20") : QStringLiteral("27"), 30000001, 2, [&](const QString& cuit) {
            return cuit == c.cuitAgente || cuit == c.cuitOperador ||
                   db.ExisteRegistro(tabla, condicion, claveDelOperador(c) << cuit);
        });
    // Counts and totals are non-zero and the totals have two decimals, as that check demands.
    return {{cuits.value(0), QStringLiteral("3"), QStringLiteral("1500,50")},
            {cuits.value(1), QStringLiteral("12"), QStringLiteral("84320,00")}};
}

std::vector<QStringList> mercaderias(ConexionBD& db, const ContextoImportacion& c) {
    const QString condicion =
        condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ? AND (Mer_Codigo = ? OR Mer_Descripcion = ?)");
    std::vector<QStringList> filas;
    // A number is skipped when its code or its description is already declared: if EJEMPLO-1 is
    // taken, the rows become EJEMPLO-2 and EJEMPLO-3, provided those are free. The search ends at
    // 999, so fewer than two rows are possible.
    for (int n = 1; filas.size() < 2 && n < 1000; ++n) {
        const QString codigo = QStringLiteral("EJEMPLO-%1").arg(n);
        const QString descripcion = QStringLiteral("MERCADERIA DE EJEMPLO %1").arg(n);
        if (db.ExisteRegistro(QStringLiteral("DatosMercaderias"), condicion,
                              claveDelOperador(c) << codigo << descripcion))
            continue;
        // The first row found takes the first set of figures and the second the other. The stocks
        // balance in both: 100 + 40 bought - 60 sold = 80, and 15,5 + 20 - 25,5 = 10. No figure is
        // zero, since the goods check would take it as missing.
        filas.push_back(filas.empty()
                            ? QStringList{codigo, descripcion, QStringLiteral("KILOGRAMO"), QStringLiteral("125,50"),
                                          QStringLiteral("100"), QStringLiteral("80"), QStringLiteral("40"),
                                          QStringLiteral("60")}
                            : QStringList{codigo, descripcion, QStringLiteral("CAJON"), QStringLiteral("2300,00"),
                                          QStringLiteral("15,5"), QStringLiteral("10"), QStringLiteral("20"),
                                          QStringLiteral("25,5")});
    }
    return filas;
}

// Decides alignment and the decimal sign in text files. claseCelda lists the same formats for
// spreadsheets, so a new numeric format has to be added to both.
bool esNumerico(const FilaDiseno& f) {
    static const QSet<QString> numericos{"byte", "integer", "long", "single", "double", "currency"};
    return numericos.contains(f.formato.toLower());
}

Exportacion::Clase claseCelda(const FilaDiseno& f) {
    const QString formato = f.formato.toLower();
    if (formato == QLatin1String("byte") || formato == QLatin1String("integer") || formato == QLatin1String("long"))
        return Exportacion::Clase::Entero;
    if (formato == QLatin1String("single") || formato == QLatin1String("double") ||
        formato == QLatin1String("currency"))
        return Exportacion::Clase::Numero;
    if (formato == QLatin1String("date"))
        return Exportacion::Clase::Fecha;
    // A format not named above, an empty one included, is treated as text.
    return Exportacion::Clase::Texto;
}

} // namespace

QString nombre(int tipoRegistro) {
    switch (tipoRegistro) {
    case TipoRegistro::Operadores:
        return QStringLiteral("Ejemplo de operadores del padrón");
    case TipoRegistro::Actividades:
        return QStringLiteral("Ejemplo de actividades del padrón");
    case TipoRegistro::Puestos:
        return QStringLiteral("Ejemplo de puestos del padrón");
    case TipoRegistro::Vendedores:
        return QStringLiteral("Ejemplo de vendedores");
    case TipoRegistro::Compradores:
        return QStringLiteral("Ejemplo de compradores");
    case TipoRegistro::Mercaderias:
        return QStringLiteral("Ejemplo de mercaderías");
    default:
        return QStringLiteral("Ejemplo");
    }
}

// The file's extension decides first: a csv path is a spreadsheet even when delimitado is true.
Clase claseDe(const QString& ruta, bool delimitado) {
    const QString sufijo = QFileInfo(ruta).suffix();
    if (sufijo.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0 ||
        sufijo.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return Clase::Planilla;
    return delimitado ? Clase::Delimitado : Clase::AnchoFijo;
}

std::vector<QStringList> registros(ConexionBD& db, int tipoRegistro, const ContextoImportacion& contexto) {
    // Both CUITs are reduced to digits on a copy, because they are compared with generated CUITs
    // that hold digits only and are bound in the queries.
    ContextoImportacion c = contexto;
    c.cuitAgente = soloDigitos(c.cuitAgente);
    c.cuitOperador = soloDigitos(c.cuitOperador);
    switch (tipoRegistro) {
    case TipoRegistro::Operadores:
        return operadores(db, c);
    case TipoRegistro::Actividades:
        return actividades(db, c);
    case TipoRegistro::Puestos:
        return puestos(db, c);
    case TipoRegistro::Vendedores:
    case TipoRegistro::Compradores:
        return contrapartes(db, c, tipoRegistro == TipoRegistro::Vendedores);
    case TipoRegistro::Mercaderias:
        return mercaderias(db, c);
    default:
        return {};
    }
}

// Gives the whole file as one text, or an empty text with the reason in error when the delimiter
// cannot be used.
QString texto(const std::vector<FilaDiseno>& diseno, int longitudRegistro, const std::vector<QStringList>& registros,
              Clase clase, const QString& delimitador, QString* error) {
    QString todo;
    for (const QStringList& r : registros) {
        QString linea;
        if (clase == Clase::AnchoFijo)
            linea = QString(longitudRegistro, QLatin1Char(' '));
        for (size_t k = 0; k < diseno.size(); ++k) {
            const FilaDiseno& f = diseno[k];
            QString valor = r.value(qsizetype(k));
            if (clase == Clase::AnchoFijo) {
                if (f.formato.isEmpty() || f.desde <= 0)
                    continue;
                // Numbers to the right of their field, texts to the left, as programs write them.
                valor = esNumerico(f) ? valor.rightJustified(f.longitud, QLatin1Char(' '), true)
                                      : valor.leftJustified(f.longitud, QLatin1Char(' '), true);
                // The layout counts from 1: a field at 12 with length 8 overwrites indexes 11 to
                // 18.
                linea.replace(f.desde - 1, f.longitud, valor);
                continue;
            }
            // With the comma as delimiter, amounts take the point, which the import reads as well.
            if (delimitador == QLatin1String(",") && esNumerico(f))
                valor.replace(QLatin1Char(','), QLatin1Char('.'));
            // A delimiter inside a value would add one to the count that CorteLinea requires and
            // split the field in two. The test for empty comes first because any text contains the
            // empty string.
            if (!delimitador.isEmpty() && valor.contains(delimitador)) {
                *error = QStringLiteral("El delimitador «%1» aparece en los datos del ejemplo (%2): elija otro.")
                             .arg(delimitador, valor);
                return {};
            }
            // The delimiter follows every row of the layout, the last one and headings included,
            // which gives the one per row that CorteLinea counts.
            linea += valor + delimitador;
        }
        todo += linea + kFinLinea;
    }
    return todo;
}

bool escribir(const QString& ruta, Clase clase, const std::vector<FilaDiseno>& diseno, int longitudRegistro,
              const std::vector<QStringList>& registros, const QString& delimitador, bool reemplazar, QString* error) {
    if (clase != Clase::Planilla) {
        const QString contenido = texto(diseno, longitudRegistro, registros, clase, delimitador, error);
        // An empty text means that there is nothing to write, and an existing file is left
        // untouched.
        if (contenido.isEmpty())
            return false;
        return ReemplazoArchivo::escribir(
            ruta, contenido.toUtf8(),
            reemplazar ? ReemplazoArchivo::Existente::Reemplazar : ReemplazoArchivo::Existente::Rechazar, error);
    }
    std::vector<Exportacion::Columna> columnas;
    // Remembers the layout row behind each column, since headings get no column: with a heading at
    // row 0, columns 0 and 1 take their values from rows 1 and 2.
    std::vector<size_t> filasDiseno;
    for (size_t k = 0; k < diseno.size(); ++k) {
        if (diseno[k].formato.isEmpty())
            continue;
        columnas.push_back({diseno[k].concepto, claseCelda(diseno[k])});
        filasDiseno.push_back(k);
    }
    size_t siguiente = 0;
    // Supplies the export with one record per call and answers false once they run out. It keeps
    // its place in siguiente, so it can be run through only once.
    const auto fuente = [&](QVariantList& fila) {
        if (siguiente >= registros.size())
            return false;
        const QStringList& r = registros[siguiente++];
        for (size_t i = 0; i < columnas.size(); ++i) {
            const QString valor = r.value(qsizetype(filasDiseno[i]));
            double numero = 0;
            if (valor.trimmed().isEmpty())
                fila << QVariant();
            else if (columnas[i].clase != Exportacion::Clase::Texto &&
                     Numeros::leeComoNumero(Numeros::normalizado(valor), &numero))
                fila << numero;
            else
                fila << valor;
        }
        return true;
    };
    // A negative result means failure; zero or more counts as success.
    return Exportacion::escribir(ruta, Exportacion::formatoDe(ruta), columnas, fuente, reemplazar, error) >= 0;
}

} // namespace Ejemplo
