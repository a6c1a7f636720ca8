/*
 * Turns a template and a caller's request into filled blocks and paints them as A4 pages. preparar
 * does the work that needs the database: Lectura finds and caches the rows of each section,
 * distintas picks among them, Relleno fills the texts, and the results are kept in the blocks as
 * plain strings. pintar works from those strings alone, so it needs no connection. It writes them
 * into a QTextDocument, lays it out once and draws one slice per page between a heading and a
 * footer. Both escribirPdf overloads end in pintar.
 */
#include "Reporte.h"

#include "CodigoBarras.h"
#include "ErrorInforme.h"
#include "common/ReemplazoArchivo.h"
#include "common/Regional.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Fechas.h"
#include "db/Sentencia.h"
#include "db/UtilesBD.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QTextTableFormat>

namespace {

// Builds the SQL expression, not the value, so the argument must be a column name from this code.
// Eleven digits 12345678901 come out as 12-34567890-1.
QString cuitSql(const QString& columna) {
    return QStringLiteral("substr(%1,1,2) || '-' || substr(%1,3,8) || '-' || substr(%1,11,1)").arg(columna);
}

// Sources of the engine's own besides the stored queries: what the sheets show and no stored
// query holds. Every CUIT in them is written with dashes, as in the stored queries, so that the
// caller's selection applies to them too.
QString fuentePropia(const QString& nombre) {
    // The name is matched without regard to case, and an empty return tells Lectura::filas to look
    // for a stored query instead.
    if (nombre.compare(QLatin1String("Firmante_D"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("SELECT %1 AS CUIT, f.Fir_ApelliyNombre AS Fir_ApelliyNombre, f.Fir_Caracter AS "
                              "Fir_Caracter, f.Fir_TipoDocume AS Fir_TipoDocume, TipoDocume.descrip AS "
                              "Tdoc_Descripcion, f.Fir_NroDocume AS Fir_NroDocume, f.Fir_Email AS Fir_Email "
                              "FROM DatosFirmante f LEFT JOIN TipoDocume ON TipoDocume.idTipoDoc = f.Fir_TipoDocume")
            .arg(cuitSql(QStringLiteral("f.cuit")));
    // An operator's own data, also when it still lacks a stall or an activity (the stored
    // queries have no row for it then).
    for (const bool declarado : {false, true}) {
        // The two tables share one SELECT. The third argument adds the Dj_ columns for the
        // declared one; it ends in a comma and a blank so that it can sit before the next column,
        // or be empty for the other table.
        const QString tabla = declarado ? QStringLiteral("DatosOperadores") : QStringLiteral("PadronOperadores");
        if (nombre.compare(tabla + QStringLiteral("_D"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("SELECT %1 AS CUIT, %2 AS OPE_CUIT, %3o.Ope_RazonSocial AS Ope_RazonSocial, "
                                  "o.Ope_TelPref AS Ope_TelPref, o.Ope_TelNro AS Ope_TelNro, o.Ope_Nro_ConvMult AS "
                                  "Ope_Nro_ConvMult, o.Est_Codigo AS Est_Codigo, o.Fic_Codigo AS Fic_Codigo, "
                                  "TipoDeEstado.Est_Descripcion AS Est_Descripcion, "
                                  "TipoFiguraComercial.Fic_Descripcion AS Fic_Descripcion FROM %4 o "
                                  "LEFT JOIN TipoDeEstado ON TipoDeEstado.Est_Codigo = o.Est_Codigo "
                                  "LEFT JOIN TipoFiguraComercial ON TipoFiguraComercial.Fic_Codigo = o.Fic_Codigo")
                .arg(cuitSql(QStringLiteral("o.Cuit")), cuitSql(QStringLiteral("o.Ope_Cuit")),
                     declarado ? QStringLiteral("o.Dj_TipoDJ AS Dj_TipoDJ, o.Dj_NroRectif AS Dj_NroRectif, o.Dj_Anio "
                                                "AS Dj_Anio, o.Dj_Periodo AS Dj_Periodo, ")
                               : QString(),
                     tabla);
    }
    // The lookups are LEFT JOINs, so a member without a position, a civil status or an address
    // still gives a row, with nulls in those columns. The test on n_TipoDom stands in the ON
    // clause for the same reason: in a WHERE it would drop members that have no such address.
    if (nombre.compare(QLatin1String("Integrantes_D"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(
                   "SELECT %1 AS CUIT, %2 AS INT_CUIT, i.Int_Nombre AS Int_Nombre, i.Int_DNI AS Int_DNI, "
                   "TipoDeCargo.Car_Descripcion AS Car_Descripcion, Sexo.Sex_Descripcion AS Sex_Descripcion, "
                   "TipoDeEstadoCivil.Eci_Descripcion AS Eci_Descripcion, d.t_Calle AS t_Calle, d.n_Numero AS "
                   "n_Numero, d.b_Sin_Numero AS b_Sin_Numero, d.t_Piso AS t_Piso, d.t_Depto AS t_Depto, "
                   "d.n_CPostal AS n_CPostal, Localidad.T_Localidad AS T_Localidad, PPartidos.x_Partido AS "
                   "X_Partido, Provincias.Provincia AS Provincia "
                   "FROM Integrantes i "
                   "LEFT JOIN TipoDeCargo ON TipoDeCargo.Car_Codigo = i.Car_Codigo "
                   "LEFT JOIN Sexo ON Sexo.Sex_Codigo = i.Int_Sexo "
                   "LEFT JOIN TipoDeEstadoCivil ON TipoDeEstadoCivil.Eci_Codigo = i.Eci_Codigo "
                   "LEFT JOIN Domicilio d ON d.Cuit = i.Cuit AND d.Int_Cuit = i.Int_Cuit AND d.n_TipoDom = 3 "
                   "LEFT JOIN Localidad ON Localidad.Id_Localidad = d.n_Localidad "
                   "LEFT JOIN PPartidos ON PPartidos.c_Partido = d.n_Partido "
                   "LEFT JOIN Provincias ON Provincias.Codigo = d.n_Provincia "
                   "ORDER BY i.Int_Nombre, i.Int_Cuit")
            .arg(cuitSql(QStringLiteral("i.Cuit")), cuitSql(QStringLiteral("i.Int_Cuit")));
    return {};
}

// Quotes a name for SQL and doubles the quotes inside it: a"b becomes "a""b". Without this a
// column named by the caller could end the identifier early.
QString comillas(const QString& identificador) {
    QString q = identificador;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The rows of one source under its conditions, with its columns found without regard to case.
struct Filas {
    // Positions in each row. When two columns differ only in case, the later one replaces the
    // earlier in the index.
    QHash<QString, int> indice; // lower-case name → column
    std::vector<QVariantList> filas;

    // Gives -1 for an unknown column; callers test it before indexing a row.
    int columna(const QString& nombre) const { return indice.value(nombre.toLower(), -1); }
};

// Finds the rows of a section and keeps them for the length of one preparar call. It holds
// references to the connection, template and request, which must outlive it. The Filas it returns
// stay valid as long as the object does, because std::map does not move its nodes and the filtered
// sets are held by pointer.
class Lectura {
public:
    Lectura(ConexionBD& db, const Plantilla& p, const PedidoInforme& pedido) : m_db(db), m_p(p), m_pedido(pedido) {}

    // Looks for the source in a fixed order: rows given by the caller, then the queries built in
    // here, then a stored query by name. A caller's source therefore hides another of the same
    // name. The caller's rows are not put through the selection, only through the section's own
    // donde.
    const Filas& filas(const Plantilla::Seccion& s) {
        const QString origen = s.origen.isEmpty() ? m_p.origen : s.origen;
        // Takes the line from the same place as the name, so an error points to the origen line
        // that was used, in the section or in [informe].
        const int lineaOrigen = s.origen.isEmpty() ? m_p.lineaOrigen : s.lineaOrigen;
        for (const PedidoInforme::Fuente& f : m_pedido.fuentes)
            if (f.nombre.compare(origen, Qt::CaseInsensitive) == 0)
                return conDonde(s, origen, dada(f));
        QString desde = fuentePropia(origen);
        if (!desde.isEmpty()) {
            // A built-in query is used as a subquery, so that the selection can name its output
            // columns, such as the CUIT with dashes, and not those of the tables beneath.
            desde = u'(' + desde + u')';
        } else {
            // A stored query's name may hold just letters, digits and underscores; another
            // character is reported as an unknown source before it reaches the SQL.
            for (const QChar c : origen)
                if (!c.isLetterOrNumber() && c != u'_')
                    throw ErrorInforme(CodigoInforme::TablaInexistente, origen, lineaOrigen);
            desde = comillas(origen);
        }
        const QStringList columnas = columnasDe(desde, origen, lineaOrigen);
        auto tiene = [&columnas](const QString& c) { return columnas.contains(c, Qt::CaseInsensitive); };

        QStringList condiciones;
        QVariantList valores;
        // The report's own source must have each column of the selection, or the report would show
        // rows the caller did not ask for. Another source that lacks a column is read without that
        // condition.
        const bool principal = origen.compare(m_p.origen, Qt::CaseInsensitive) == 0;
        for (const PedidoInforme::Condicion& c : m_pedido.seleccion) {
            if (tiene(c.columna)) {
                // The column is quoted and its value is bound, so the order of valores must follow
                // that of the question marks.
                condiciones << comillas(c.columna) + QStringLiteral(" = ?");
                valores << c.valor;
            } else if (principal) {
                throw ErrorInforme(CodigoInforme::FormulaMalEscrita,
                                   QStringLiteral("%1 no tiene la columna %2").arg(origen, c.columna));
            }
        }
        QString sql = QStringLiteral("SELECT * FROM ") + desde + QStringLiteral(" AS o");
        if (!condiciones.isEmpty())
            sql += QStringLiteral(" WHERE ") + condiciones.join(QStringLiteral(" AND "));

        // The bound values are part of the key, because the SQL text has just question marks. The
        // separator keeps the values «1», «23» apart from «12», «3».
        QString clave = sql;
        for (const QVariant& v : valores)
            clave += u'\x1f' + v.toString();
        auto hecho = m_cache.find(clave);
        if (hecho == m_cache.end())
            hecho = m_cache.emplace(clave, leer(sql, valores)).first;
        // The cached rows are those before donde, which lets sections with other fixed conditions
        // share a single read.
        return conDonde(s, origen, hecho->second);
    }

private:
    // The caller's rows, indexed once.
    const Filas& dada(const PedidoInforme::Fuente& fuente) {
        // Starts with a control character, so it cannot match a key made from SQL, which starts
        // with SELECT.
        const QString clave = u'\x1e' + fuente.nombre.toLower();
        auto hecho = m_cache.find(clave);
        if (hecho != m_cache.end())
            return hecho->second;
        Filas f;
        for (int i = 0; i < fuente.columnas.size(); ++i)
            f.indice.insert(fuente.columnas.at(i).toLower(), i);
        for (const QVariantList& fila : fuente.filas) {
            QVariantList completa = fila;
            // Short rows are filled up with nulls so that at(i) is in range for each indexed
            // column.
            while (completa.size() < fuente.columnas.size())
                completa << QVariant();
            f.filas.push_back(std::move(completa));
        }
        return m_cache.emplace(clave, std::move(f)).first->second;
    }

    // Sections of one source differ only in their fixed conditions: the source is read once and
    // each section keeps its rows.
    const Filas& conDonde(const Plantilla::Seccion& s, const QString& origen, const Filas& todas) {
        // Without conditions the shared rows are returned themselves, with no copy.
        if (s.donde.isEmpty())
            return todas;
        Filas f;
        f.indice = todas.indice;
        std::vector<std::pair<int, QString>> donde;
        // Columns are resolved once, before the rows are visited, so a wrong name fails even when
        // the source is empty.
        for (const Plantilla::Condicion& c : s.donde) {
            const int i = f.columna(c.columna);
            if (i < 0)
                throw ErrorInforme(CodigoInforme::ArchivoIncorrecto,
                                   QStringLiteral("%1 no tiene la columna %2").arg(origen, c.columna), c.numero);
            donde.emplace_back(i, c.valor);
        }
        // Values are compared as text, exactly and with regard to case. A null reads as empty
        // text, so it meets a condition with an empty value.
        for (const QVariantList& fila : todas.filas)
            if (std::all_of(donde.begin(), donde.end(),
                            [&fila](const auto& d) { return fila.at(d.first).toString() == d.second; }))
                f.filas.push_back(fila);
        // Held by pointer so that growing the vector does not move sets already handed out by
        // reference.
        m_filtradas.push_back(std::make_unique<Filas>(std::move(f)));
        return *m_filtradas.back();
    }

    // Reads the whole result into memory, with columns indexed in lower case. A database error
    // leaves as an ErrorInforme without a line, so preparar does not add the template's name to
    // it.
    Filas leer(const QString& sql, const QVariantList& valores) {
        Filas f;
        try {
            Sentencia st(m_db, sql, valores);
            for (int i = 0; i < st.columnas(); ++i)
                f.indice.insert(st.nombre(i).toLower(), i);
            while (st.siguiente()) {
                QVariantList fila;
                fila.reserve(st.columnas());
                for (int i = 0; i < st.columnas(); ++i)
                    fila << st.valor(i);
                f.filas.push_back(std::move(fila));
            }
        } catch (const ErrorBD& e) {
            throw ErrorInforme(CodigoInforme::FalloBaseDeDatos, e.descripcion());
        }
        return f;
    }

    // Learns the column names of a source without reading rows, by running it with LIMIT 0. The
    // names are needed before the real query is built, to decide which conditions apply. Just a
    // successful answer is cached.
    QStringList columnasDe(const QString& desde, const QString& origen, int lineaOrigen) {
        auto it = m_columnas.find(desde);
        if (it != m_columnas.end())
            return it->second;
        QStringList columnas;
        try {
            Sentencia st(m_db, QStringLiteral("SELECT * FROM ") + desde + QStringLiteral(" AS o LIMIT 0"));
            for (int i = 0; i < st.columnas(); ++i)
                columnas << st.nombre(i);
        } catch (const ErrorBD& e) {
            // A source that does not exist is the template's mistake and carries its line; other
            // failures are reported as the database's.
            if (e.numero() == CodigoError::TablaNoEncontrada)
                throw ErrorInforme(CodigoInforme::TablaInexistente, QStringLiteral("no hay consulta %1").arg(origen),
                                   lineaOrigen);
            throw ErrorInforme(CodigoInforme::FalloBaseDeDatos, QStringLiteral("%1: %2").arg(origen, e.descripcion()));
        }
        m_columnas.emplace(desde, columnas);
        return columnas;
    }

    ConexionBD& m_db;
    const Plantilla& m_p;
    const PedidoInforme& m_pedido;
    std::map<QString, Filas> m_cache;
    std::vector<std::unique_ptr<Filas>> m_filtradas;
    std::map<QString, QStringList> m_columnas;
};

// Turns a stored value into what the sheet shows. A null gives empty text before the format is
// looked at, so a null with sino stays blank while a stored empty text gives «No».
QString textoDe(const QVariant& v, const QString& formato) {
    if (v.isNull())
        return {};
    QString t;
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        // A real without decimals prints as an integer, so 12.0 gives «12» and 12.5 goes through
        // the pattern with two decimals. This also lets 0.0 become «0», which sino and nocero
        // compare with.
        t = d == static_cast<double>(static_cast<qint64>(d)) ? QString::number(static_cast<qint64>(d))
                                                             : Regional::formatear(d, QStringLiteral("#,##0.00"));
    } else if (v.typeId() == QMetaType::QDate) {
        t = Regional::fecha(v.toDate());
    } else if (v.typeId() == QMetaType::QDateTime) {
        t = Regional::fecha(v.toDateTime().date());
    } else {
        t = v.toString();
    }
    if (formato == QLatin1String("fecha")) {
        const QDate dia = Fechas::dia(v);
        // A value that is not a date is shown as it is instead of being lost.
        return dia.isValid() ? Regional::fecha(dia) : t;
    }
    if (formato == QLatin1String("sino"))
        return t == QLatin1String("0") || t.isEmpty() ? QStringLiteral("No") : QStringLiteral("Sí");
    if (formato == QLatin1String("nocero"))
        return t.trimmed() == QLatin1String("0") ? QString() : t;
    if (formato == QLatin1String("cuit"))
        return formatoCuit(t);
    return t;
}

// Fills template texts with formula values and row values. It keeps a reference to the formulas,
// whose keys must be in lower case.
class Relleno {
public:
    Relleno(const QHash<QString, QString>& formulas) : m_formulas(formulas) {}

    // The text with its pieces filled from the row (none for a section without rows).
    QString llenar(const QString& texto, const Filas* filas, const QVariantList* fila, int numero) const {
        QString r;
        for (const Pieza& p : piezasDe(texto)) {
            switch (p.tipo) {
            case Pieza::Tipo::Constante:
                r += p.texto;
                break;
            case Pieza::Tipo::Formula:
                r += m_formulas.value(p.texto.toLower());
                break;
            case Pieza::Tipo::Columna: {
                const int i = filas ? filas->columna(p.texto) : -1;
                // The column is checked even when there is no row, so a wrong name fails on empty
                // data too. With no row the piece adds nothing to the text.
                if (i < 0)
                    throw ErrorInforme(CodigoInforme::ArchivoIncorrecto,
                                       QStringLiteral("no hay columna %1").arg(p.texto), numero);
                if (fila)
                    r += textoDe(fila->at(i), p.formato);
                break;
            }
            }
        }
        // A stored value may hold a line break or a tab; the form shows it on one line.
        for (QChar& ch : r)
            if (ch == u'\n' || ch == u'\r' || ch == u'\t')
                ch = u' ';
        return r.trimmed();
    }

private:
    const QHash<QString, QString>& m_formulas;
};

// One row per distinct value of the named columns, the first one met.
std::vector<const QVariantList*> distintas(const Filas& f, const QStringList& columnas, int numero) {
    std::vector<int> indices;
    for (const QString& c : columnas) {
        const int i = f.columna(c);
        if (i < 0)
            throw ErrorInforme(CodigoInforme::ArchivoIncorrecto, QStringLiteral("no hay columna %1").arg(c), numero);
        indices.push_back(i);
    }
    std::vector<const QVariantList*> r;
    QSet<QString> vistas;
    for (const QVariantList& fila : f.filas) {
        if (!indices.empty()) {
            QString clave;
            // Each value is followed by a separator, so the pairs «1», «23» and «12», «3» give
            // different keys.
            for (int i : indices)
                clave += fila.at(i).toString() + u'\x1f';
            if (vistas.contains(clave))
                continue;
            vistas.insert(clave);
        }
        r.push_back(&fila);
    }
    return r;
}

} // namespace

// Reads the template and then prepares from it. leer has already put the file name in its own
// errors, so it stays outside the try.
Reporte Reporte::preparar(const PedidoInforme& pedido, ConexionBD& db) {
    const Plantilla p = Plantilla::leer(pedido.reporte);
    try {
        return preparar(p, pedido, db);
    } catch (ErrorInforme& e) {
        // Just errors with a line concern the template's text; an unknown formula or a database
        // failure passes unchanged.
        if (e.linea() > 0)
            e.ubicarEn(QFileInfo(pedido.reporte).fileName());
        throw;
    }
}

// Gathers the formula values, then turns each section into a block of finished strings. An error
// in one section abandons the whole report, so no partial result is returned.
Reporte Reporte::preparar(const Plantilla& p, const PedidoInforme& pedido, ConexionBD& db) {
    QHash<QString, QString> formulas;
    for (auto it = p.formulas.cbegin(); it != p.formulas.cend(); ++it)
        formulas.insert(it.key().toLower(), it.value());
    // The caller's values go in after the template's defaults and replace them, even with an empty
    // text. A formula the template does not declare is refused.
    for (const Formula& f : pedido.formulas) {
        if (p.nombreFormula(f.nombre).isEmpty())
            throw ErrorInforme(CodigoInforme::FormulaDesconocida, f.nombre);
        formulas.insert(f.nombre.toLower(), f.valor);
    }

    Reporte inf;
    inf.m_titulo = pedido.titulo.isEmpty() ? p.titulo : pedido.titulo;
    // Two titles are kept: m_titulo may come from the caller, while the pages and the PDF's
    // properties use the template's.
    inf.m_tituloInforme = p.titulo;
    inf.m_subtitulo = p.subtitulo;
    inf.m_encabezamiento = p.encabezamiento;
    inf.m_apaisada = p.apaisada;
    // Taken once here, so painting the report again prints the same date and time.
    inf.m_impreso = Reloj::ahora();

    Lectura lectura(db, p, pedido);
    const Relleno relleno(formulas);
    for (const Plantilla::Seccion& s : p.secciones) {
        Bloque b;
        b.tipo = s.tipo;
        b.titulo = s.titulo;
        b.pares = s.pares;
        b.vacio = s.vacio;
        const Filas* filas = nullptr;
        std::vector<const QVariantList*> elegidas;
        // Sections without columns do not touch the database. A table does even if its texts are
        // constant, because it needs the number of rows.
        if (Plantilla::leeFilas(s) || s.tipo == Plantilla::Tipo::Tabla) {
            filas = &lectura.filas(s);
            elegidas = distintas(*filas, s.distinto, s.lineaDistinto);
        }
        // Sections other than tables show just the first row; when there is none, their columns
        // come out blank.
        const QVariantList* primera = elegidas.empty() ? nullptr : elegidas.front();
        switch (s.tipo) {
        case Plantilla::Tipo::Encabezado:
        case Plantilla::Tipo::Datos:
            for (const Plantilla::Linea& l : s.lineas) {
                const QString valor = relleno.llenar(l.texto, filas, primera, l.numero);
                // A linea entry has no label and becomes a line across the box instead of a pair.
                if (l.etiqueta.isEmpty())
                    b.lineas << valor;
                else
                    b.campos.append({l.etiqueta, valor});
            }
            break;
        case Plantilla::Tipo::Tabla:
            for (const Plantilla::Linea& l : s.lineas) {
                b.encabezados << l.etiqueta;
                b.anchos << l.ancho;
                relleno.llenar(l.texto, filas, nullptr, l.numero); // a wrong column fails even without rows
            }
            for (const QVariantList* fila : elegidas) {
                QStringList celdas;
                for (const Plantilla::Linea& l : s.lineas)
                    celdas << relleno.llenar(l.texto, filas, fila, l.numero);
                b.filas.append(celdas);
            }
            break;
        case Plantilla::Tipo::Texto:
        case Plantilla::Tipo::Firma:
            for (const Plantilla::Linea& l : s.lineas)
                b.lineas << relleno.llenar(l.texto, filas, primera, l.numero);
            break;
        case Plantilla::Tipo::Barras:
            // Refused here, not left as a blank space on the page.
            for (const Plantilla::Linea& l : s.lineas) {
                const QString digitos = relleno.llenar(l.texto, filas, primera, l.numero);
                if (!CodigoBarras::verificar(digitos))
                    throw ErrorInforme(
                        CodigoInforme::CodigoBarrasInvalido,
                        QStringLiteral("«%1»").arg(digitos.size() > 60 ? digitos.left(60) + u'…' : digitos), l.numero);
                b.lineas << digitos;
            }
            break;
        }
        inf.m_bloques.append(b);
    }
    return inf;
}

// Gives the report's texts in block order, without the empty ones, and with the template's title
// instead of the caller's.
QStringList Reporte::textos() const {
    QStringList t{m_encabezamiento, m_tituloInforme, m_subtitulo};
    for (const Bloque& b : m_bloques) {
        t << b.titulo;
        for (const auto& [etiqueta, valor] : b.campos)
            t << etiqueta << valor;
        t << b.encabezados;
        for (const QStringList& f : b.filas)
            t << f;
        t << b.lineas;
    }
    t.removeAll(QString());
    return t;
}

namespace {

QFont fuente(qreal puntos, bool negrita = false) {
    // A font every installation has (fonts-dejavu-core), so that pages look the same everywhere.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

const QColor kGrisTitulo(0xd9, 0xd9, 0xd9);
const QColor kGrisEtiqueta(0xf0, 0xf0, 0xf0);
const QColor kBorde(0x70, 0x70, 0x70);

// Returns a reference into a static map. It stays valid when more formats are added, because map
// nodes do not move.
const QTextCharFormat& letra(qreal puntos, bool negrita = false, bool cursiva = false) {
    // A handful of formats serve every page: built once, each text only refers to one.
    static std::map<std::tuple<qreal, bool, bool>, QTextCharFormat> hechas;
    auto [it, nueva] = hechas.try_emplace({puntos, negrita, cursiva});
    if (nueva) {
        it->second.setFont(fuente(puntos, negrita));
        it->second.setFontItalic(cursiva);
    }
    return it->second;
}

// Qt looks for where to break a line ahead to the next chance to break: in a run of characters
// without one, that look-ahead covers the rest of the run for each of its lines, and a long run
// costs its length squared. Zero-width spaces every few characters of a long run give it chances
// close by; they draw nothing and a PDF's text leaves them out.
QString conCortes(const QString& texto) {
    constexpr qsizetype kCorridaLarga = 100;
    constexpr qsizetype kTramo = 4;
    auto largoDesde = [&texto](qsizetype i) {
        qsizetype j = i;
        while (j < texto.size() && !texto[j].isSpace())
            ++j;
        return j - i;
    };
    // r stays null until a long run is found, so a text without one is returned as it came, with
    // nothing rebuilt.
    QString r;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (texto[i].isSpace()) {
            if (!r.isNull())
                r += texto[i];
            ++i;
            continue;
        }
        const qsizetype largo = largoDesde(i);
        // A run of exactly 100 characters is left alone. One of 101 gets a break before positions
        // 4, 8 and so on up to 100, which makes 25 in all.
        if (largo <= kCorridaLarga) {
            if (!r.isNull())
                r += QStringView(texto).mid(i, largo);
            i += largo;
            continue;
        }
        if (r.isNull()) {
            r.reserve(texto.size() + texto.size() / kTramo);
            // Copies what was passed over before the first long run; from here on each branch
            // appends to r.
            r += QStringView(texto).left(i);
        }
        qsizetype tramo = 0;
        for (const qsizetype fin = i + largo; i < fin; ++i) {
            // Never inside a character made of two, nor before a mark that goes with the last.
            if (tramo >= kTramo && !texto[i].isLowSurrogate() && !texto[i].isMark()) {
                // When a break is not allowed here, tramo goes on growing past 4 and the break
                // falls before the next character that admits one.
                r += QChar(0x200B);
                tramo = 0;
            }
            r += texto[i];
            ++tramo;
        }
    }
    return r.isNull() ? texto : r;
}

// The widths are percentages of a table that takes the whole page width, one per column and in the
// same order.
QTextTableFormat formatoTabla(const QList<int>& anchos, bool bordes) {
    QTextTableFormat f;
    f.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    f.setCellSpacing(0);
    f.setCellPadding(bordes ? 2 : 1);
    f.setBorder(bordes ? 1 : 0);
    f.setBorderStyle(bordes ? QTextFrameFormat::BorderStyle_Solid : QTextFrameFormat::BorderStyle_None);
    f.setBorderBrush(kBorde);
    f.setBorderCollapse(true);
    QList<QTextLength> columnas;
    for (int a : anchos)
        columnas << QTextLength(QTextLength::PercentageLength, a);
    f.setColumnWidthConstraints(columnas);
    return f;
}

void escribirCelda(QTextTable* t, int fila, int col, const QString& texto, const QTextCharFormat& f,
                   const QColor& fondo = {}, Qt::Alignment alineacion = Qt::AlignLeft) {
    QTextTableCell celda = t->cellAt(fila, col);
    // A default QColor is not valid, so a cell written without a colour keeps its background. The
    // present cell format is changed and put back, which keeps its other properties.
    if (fondo.isValid()) {
        QTextTableCellFormat cf = celda.format().toTableCellFormat();
        cf.setBackground(fondo);
        celda.setFormat(cf);
    }
    QTextCursor c = celda.firstCursorPosition();
    QTextBlockFormat bf = c.blockFormat();
    bf.setAlignment(alineacion);
    c.setBlockFormat(bf);
    c.insertText(conCortes(texto), f);
}

void parrafo(QTextCursor& c, const QString& texto, const QTextCharFormat& f, Qt::Alignment alineacion,
             qreal espacioAntes = 0, qreal espacioDespues = 0) {
    QTextBlockFormat bf;
    bf.setAlignment(alineacion);
    bf.setTopMargin(espacioAntes);
    bf.setBottomMargin(espacioDespues);
    // Opens a new block before writing, so the cursor must be at the place where the previous
    // content ended. It stays at the end of the new text.
    c.insertBlock(bf, f);
    c.insertText(conCortes(texto), f);
}

void barraTitulo(QTextCursor& c, const QString& titulo) {
    QTextTable* t = c.insertTable(1, 1, formatoTabla({100}, true));
    escribirCelda(t, 0, 0, titulo.toUpper(), letra(8.5, true), kGrisTitulo);
    // insertTable leaves the cursor inside the first cell. Without this move the next content
    // would be nested in the table; the other functions that insert one do the same.
    c.movePosition(QTextCursor::End);
}

void campos(QTextCursor& c, const QList<QPair<QString, QString>>& lista, int pares) {
    if (lista.isEmpty())
        return;
    QList<int> anchos;
    const int par = 100 / pares;
    // Splits each pair's share into two fifths for the label and the rest for the value: one pair
    // gives 40 and 60, two give 20, 30, 20, 30.
    for (int i = 0; i < pares; ++i)
        anchos << par * 2 / 5 << par - par * 2 / 5;
    // Rounds up: 5 fields in 2 pairs give (5 + 1) / 2 = 3 rows. Field 4 falls in row 2, column 0,
    // and the label cell of the unused place beside it is shaded below.
    const int filas = static_cast<int>((lista.size() + pares - 1) / pares);
    QTextTable* t = c.insertTable(filas, pares * 2, formatoTabla(anchos, true));
    for (int i = 0; i < lista.size(); ++i) {
        const int fila = i / pares;
        const int col = (i % pares) * 2;
        escribirCelda(t, fila, col, lista[i].first, letra(8, true), kGrisEtiqueta);
        escribirCelda(t, fila, col + 1, lista[i].second, letra(9));
    }
    for (int i = static_cast<int>(lista.size()); i < filas * pares; ++i)
        escribirCelda(t, i / pares, (i % pares) * 2, QString(), letra(8), kGrisEtiqueta);
    c.movePosition(QTextCursor::End);
}

void lineas(QTextCursor& c, const QStringList& lista) {
    if (lista.isEmpty())
        return;
    QTextTable* t = c.insertTable(static_cast<int>(lista.size()), 1, formatoTabla({100}, true));
    for (int i = 0; i < lista.size(); ++i)
        escribirCelda(t, i, 0, lista[i], letra(9));
    c.movePosition(QTextCursor::End);
}

// Body rows in each stretch of a long table, without its headings.
constexpr int kFilasPorTramo = 100;

void tabla(QTextCursor& c, const Reporte::Bloque& b) {
    const int columnas = static_cast<int>(b.encabezados.size());
    const QString vacio = b.vacio.isEmpty() ? QStringLiteral("Sin datos.") : b.vacio;
    if (columnas == 0) {
        // Nothing of its rows to show: only what an empty table says.
        lineas(c, {vacio});
        return;
    }
    QTextTableFormat f = formatoTabla(b.anchos, true);
    f.setHeaderRowCount(1); // the headings come back at the top of every page the table reaches
    const auto encabezar = [&](QTextTable* t) {
        for (int i = 0; i < columnas; ++i)
            escribirCelda(t, 0, i, b.encabezados[i], letra(8, true), kGrisEtiqueta);
    };
    if (b.filas.isEmpty()) {
        QTextTable* t = c.insertTable(2, columnas, f);
        encabezar(t);
        // The message takes one cell across the full width, in the row under the headings.
        t->mergeCells(1, 0, 1, columnas);
        escribirCelda(t, 1, 0, vacio, letra(8.5, false, true));
        c.movePosition(QTextCursor::End);
        return;
    }
    // Many rows go in stretches of tables one under the other: Qt visits every cell of a table
    // to draw each page it reaches, so one table of thousands of rows cost its cells times its
    // pages. Each stretch starts with the headings.
    const int total = static_cast<int>(b.filas.size());
    // With 250 rows this makes tables of 100, 100 and 50 rows, each with one more for its
    // headings.
    for (int desde = 0; desde < total; desde += kFilasPorTramo) {
        const int filas = std::min(kFilasPorTramo, total - desde);
        QTextTable* t = c.insertTable(1 + filas, columnas, f);
        encabezar(t);
        for (int r = 0; r < filas; ++r)
            for (int i = 0; i < columnas; ++i)
                escribirCelda(t, r + 1, i, b.filas[desde + r].value(i), letra(9));
        c.movePosition(QTextCursor::End);
    }
}

void firmas(QTextCursor& c, const QStringList& lineas) {
    if (lineas.isEmpty())
        return;
    QList<int> anchos;
    // Integer division gives each signature an equal share: three get 33 percent each.
    for (int i = 0; i < lineas.size(); ++i)
        anchos << static_cast<int>(100 / lineas.size());
    QTextTableFormat f = formatoTabla(anchos, false);
    // Leaves room above the rules for signing by hand.
    f.setTopMargin(40);
    f.setCellPadding(8);
    QTextTable* t = c.insertTable(1, static_cast<int>(lineas.size()), f);
    for (int i = 0; i < lineas.size(); ++i) {
        QTextCursor k = t->cellAt(0, i).firstCursorPosition();
        QTextBlockFormat bf;
        bf.setAlignment(Qt::AlignHCenter);
        k.setBlockFormat(bf);
        k.insertText(QStringLiteral("________________________________"), letra(9));
        // The text goes in a second block of the same cell, which keeps it centred under its rule.
        k.insertBlock(bf);
        k.insertText(conCortes(lineas[i]), letra(8));
    }
    c.movePosition(QTextCursor::End);
}

// The barcode as an object of the document: drawn by the painter of each page, so a PDF keeps
// its bars as vectors.
constexpr int kObjetoBarras = QTextFormat::UserObject + 1;
// Digits and size travel in the character format, so one handler object serves all the barcodes of
// the document.
constexpr int kDigitos = QTextFormat::UserProperty + 1;
constexpr int kTamanio = QTextFormat::UserProperty + 2;

// The layout calls intrinsicSize to reserve room and drawObject to paint there. Q_INTERFACES is
// needed because the layout finds the interface through qobject_cast, and having Q_OBJECT in a
// .cpp is why Reporte.moc is included at the end.
class ObjetoBarras : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& f) override { return f.property(kTamanio).toSizeF(); }
    void drawObject(QPainter* p, const QRectF& r, QTextDocument*, int, const QTextFormat& f) override {
        CodigoBarras::dibujar(*p, r, f.property(kDigitos).toString());
    }
};

// Inserts the placeholder character that the layout hands over to ObjetoBarras, then the digits as
// text under it. The parameter mm is the number of device units in a millimetre, so the stored
// size is already in those of the device: at 300 dpi the least width, 160 mm, is about 1890 units.
void barras(QTextCursor& c, const QString& digitos, qreal mm) {
    QTextBlockFormat bf;
    bf.setAlignment(Qt::AlignHCenter);
    bf.setTopMargin(2 * mm);
    c.insertBlock(bf);
    QTextCharFormat f;
    f.setObjectType(kObjetoBarras);
    f.setProperty(kDigitos, digitos);
    // 0.33 mm a bar at least: the 50 digits with their quiet zones take about 160 mm.
    f.setProperty(
        kTamanio,
        QSizeF(qMax(160.0, CodigoBarras::modulos(int(digitos.size())) * CodigoBarras::kModuloMinimoMm) * mm, 15 * mm));
    c.insertText(QString(QChar::ObjectReplacementCharacter), f);
    parrafo(c, digitos, letra(10), Qt::AlignHCenter, 1);
}

} // namespace

// Paints the whole report on the device and returns the number of pages. The content is written
// first, then laid out, and then drawn page by page; the total in the footer needs the layout to
// be complete before the first page is drawn.
int Reporte::pintar(QPagedPaintDevice* d) const {
    // Fonts and text layout need a QGuiApplication; this gives an error where Qt would otherwise
    // abort or crash.
    if (!QCoreApplication::instance() || !QCoreApplication::instance()->inherits("QGuiApplication"))
        throw ErrorInforme(20501, QStringLiteral("pintar necesita una aplicación gráfica"));
    // Set before painting begins, so the first page has this size and the width and height read
    // below are those inside the margins.
    d->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), m_apaisada ? QPageLayout::Landscape : QPageLayout::Portrait,
                                 QMarginsF(15, 12, 15, 12), QPageLayout::Millimeter));
    QPainter p;
    if (!p.begin(d))
        throw ErrorInforme(CodigoInforme::FalloArchivoSalida, QStringLiteral("no se pudo empezar a pintar"));
    const qreal mm = d->logicalDpiY() / 25.4;
    const qreal ancho = d->width();
    const qreal cabecera = 8 * mm;
    const qreal pie = 9 * mm;
    // Height of the body on each page. In portrait it is 297 - 24 - 8 - 9 = 256 mm, and in
    // landscape 210 - 24 - 8 - 9 = 169 mm.
    const qreal alto = d->height() - cabecera - pie;

    QTextDocument doc;
    doc.setDefaultFont(fuente(9));
    doc.setDocumentMargin(0);
    // The layout keeps a pointer to it, so it must live until the last page is drawn. It is
    // registered before the first layout, which asks it for the size of the barcodes.
    ObjetoBarras objetoBarras;

    doc.setUndoRedoEnabled(false);
    QTextCursor c(&doc);
    // One edit for the whole sheet: the layout runs once at its end, not after every cell.
    c.beginEditBlock();
    // A new document already holds one empty block. The heading uses it; parrafo would open a
    // second one and leave a blank line on top.
    c.setBlockFormat([] {
        QTextBlockFormat bf;
        bf.setAlignment(Qt::AlignHCenter);
        return bf;
    }());
    c.insertText(conCortes(m_encabezamiento.toUpper()), letra(8, true));
    parrafo(c, m_tituloInforme.toUpper(), letra(14, true), Qt::AlignHCenter, 4);
    if (!m_subtitulo.isEmpty())
        parrafo(c, m_subtitulo, letra(10), Qt::AlignHCenter, 2);
    for (const Bloque& b : m_bloques) {
        // A small empty paragraph separates one block from the next, and keeps a table from
        // following directly on the one before.
        parrafo(c, QString(), letra(5), Qt::AlignLeft, 6);
        switch (b.tipo) {
        case Plantilla::Tipo::Encabezado:
            campos(c, b.campos, b.pares);
            break;
        case Plantilla::Tipo::Datos:
            barraTitulo(c, b.titulo);
            campos(c, b.campos, b.pares);
            lineas(c, b.lineas);
            break;
        case Plantilla::Tipo::Tabla:
            barraTitulo(c, b.titulo);
            tabla(c, b);
            break;
        case Plantilla::Tipo::Texto:
            for (const QString& l : b.lineas)
                parrafo(c, l, letra(9), Qt::AlignJustify, 2);
            break;
        case Plantilla::Tipo::Firma:
            firmas(c, b.lineas);
            break;
        case Plantilla::Tipo::Barras:
            for (const QString& digitos : b.lineas)
                barras(c, digitos, mm);
            break;
        }
    }

    c.endEditBlock();
    // Laid out once, when all is written: a page size set before would lay out every table
    // again at each cell written, and a layout made before the writing lays out the whole
    // sheet once more at its end.
    doc.documentLayout()->registerHandler(kObjetoBarras, &objetoBarras);
    // Makes the layout measure fonts at the resolution of the device; line breaks would otherwise
    // be worked out for the screen.
    doc.documentLayout()->setPaintDevice(d);
    doc.setPageSize(QSizeF(ancho, alto));
    const int paginas = doc.pageCount();
    // Each page draws the blocks it shows; a block's layout would otherwise drop its shaped text
    // after every draw and shape it all again for the next page: a paragraph over many pages then
    // cost its length times its pages.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        b.layout()->setCacheEnabled(true);
    const QString impreso =
        QStringLiteral("Fecha de impresión: %1 %2")
            .arg(Regional::fecha(m_impreso.date()), m_impreso.time().toString(QStringLiteral("HH:mm")));
    // The page heading holds one line: texts too long for it are cut once, not laid out whole
    // on every page.
    const QFontMetricsF medida(fuente(7.5), d);
    const QString tituloArriba = medida.elidedText(m_tituloInforme, Qt::ElideRight, ancho);
    const QString encabezamientoArriba = medida.elidedText(m_encabezamiento, Qt::ElideRight, ancho);
    QPen linea(kBorde);
    linea.setWidthF(0.25 * mm);
    for (int i = 0; i < paginas; ++i) {
        // The first page is already open once the painter has begun, so a new one is asked for
        // from the second on.
        if (i > 0)
            d->newPage();
        p.setPen(Qt::black);
        p.setFont(fuente(7.5));
        const QRectF arriba(0, 0, ancho, cabecera - 2 * mm);
        p.drawText(arriba, Qt::AlignLeft | Qt::AlignBottom, tituloArriba);
        p.drawText(arriba, Qt::AlignRight | Qt::AlignBottom, encabezamientoArriba);
        p.setPen(linea);
        p.drawLine(QPointF(0, cabecera - 1.2 * mm), QPointF(ancho, cabecera - 1.2 * mm));

        p.save();
        // Page i shows the part of the document from i * alto to (i + 1) * alto. The shift brings
        // it just below the heading: on page index 2 a point at 2 * alto + 10 lands at cabecera +
        // 10.
        p.translate(0, cabecera - i * alto);
        const QRectF visible(0, i * alto, ancho, alto);
        // Set after the translation, so it is in document coordinates. It stops content that
        // crosses the edge of the slice from running over the heading or footer.
        p.setClipRect(visible);
        QAbstractTextDocumentLayout::PaintContext contexto;
        // Lets the layout skip blocks outside the page; the painter's clip alone would hide them
        // after drawing.
        contexto.clip = visible;
        // Fixes the text colour, which would otherwise follow the application's palette and could
        // be light under a dark theme.
        contexto.palette.setColor(QPalette::Text, Qt::black);
        doc.documentLayout()->draw(&p, contexto);
        // Back to page coordinates, which the footer is measured in.
        p.restore();

        const qreal base = cabecera + alto;
        p.setPen(linea);
        p.drawLine(QPointF(0, base + 2 * mm), QPointF(ancho, base + 2 * mm));
        p.setPen(Qt::black);
        p.setFont(fuente(7.5));
        const QRectF abajo(0, base + 3 * mm, ancho, pie - 3 * mm);
        p.drawText(abajo, Qt::AlignLeft | Qt::AlignTop, impreso);
        p.drawText(abajo, Qt::AlignRight | Qt::AlignTop, QStringLiteral("Página %1 de %2").arg(i + 1).arg(paginas));
    }
    // Finishes the document on the device. It must happen before a caller confirms the file, as
    // the end of a PDF is written here.
    p.end();
    return paginas;
}

// Writes to a device that stays the caller's. The resolution is set before pintar, which derives
// its millimetres from it.
int Reporte::escribirPdf(QIODevice* destino) const {
    QPdfWriter pdf(destino);
    pdf.setResolution(300);
    pdf.setTitle(m_tituloInforme);
    pdf.setCreator(QStringLiteral("Tolvanes"));
    return pintar(&pdf);
}

int Reporte::escribirPdf(const QString& ruta, bool reemplazar) const {
    ReemplazoArchivo archivo(ruta, reemplazar ? ReemplazoArchivo::Existente::Reemplazar
                                              : ReemplazoArchivo::Existente::Rechazar);
    // Reads the cause when called, not when defined, so the same translation serves a failure to
    // open and one to confirm.
    const auto codigo = [&] {
        switch (archivo.falla()) {
        case ReemplazoArchivo::Falla::Existe:
            return CodigoInforme::ArchivoSalidaExiste;
        case ReemplazoArchivo::Falla::DiscoLleno:
            return CodigoInforme::DiscoLleno;
        default:
            return CodigoInforme::FalloArchivoSalida;
        }
    };
    if (!archivo.abrir())
        throw ErrorInforme(codigo(), archivo.error());
    const int paginas = escribirPdf(archivo.dispositivo());
    // Reached after the whole PDF is written: an exception while painting leaves the function
    // without confirming. A failure here, such as a full disk, is reported instead of returning
    // the page count.
    if (!archivo.confirmar())
        throw ErrorInforme(codigo(), archivo.error());
    return paginas;
}

#include "Reporte.moc"
