/*
 * Parses a report template from text into a Plantilla and rejects a malformed one with an
 * ErrorInforme. leer loads and decodes the file and passes its text to interpretar, which walks it
 * line by line while remembering the kind of section it is in. piezasDe splits texts both here, to
 * validate them, and later when they are filled, so one grammar serves both. Checks that need the
 * whole template, such as undeclared formulas or a missing source, run after the last line.
 * Whether a column exists is not checked here, since no source is opened.
 */
#include "Plantilla.h"

#include "ErrorInforme.h"
#include "common/ErrorSistema.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Callers rely on this not returning: tipoSeccion dereferences its iterator right after the check,
// and the first case of the switch in interpretar ends with this call and no break.
[[noreturn]] void incorrecto(int linea, const QString& que) {
    throw ErrorInforme(CodigoInforme::ArchivoIncorrecto, que, linea);
}

// Kept in lower case because piezasDe lowers the format before looking here. textoDe in
// Reporte.cpp gives each name its effect, so a new one needs a branch there too or the value comes
// out unformatted.
const QStringList& formatos() {
    static const QStringList lista{QStringLiteral("fecha"), QStringLiteral("sino"), QStringLiteral("nocero"),
                                   QStringLiteral("cuit")};
    return lista;
}

Plantilla::Tipo tipoSeccion(const QString& nombre, int linea) {
    // The sections informe and formulas are absent because interpretar handles them before it
    // calls this.
    static const QMap<QString, Plantilla::Tipo> tipos{{QStringLiteral("encabezado"), Plantilla::Tipo::Encabezado},
                                                      {QStringLiteral("datos"), Plantilla::Tipo::Datos},
                                                      {QStringLiteral("tabla"), Plantilla::Tipo::Tabla},
                                                      {QStringLiteral("texto"), Plantilla::Tipo::Texto},
                                                      {QStringLiteral("firma"), Plantilla::Tipo::Firma},
                                                      {QStringLiteral("barras"), Plantilla::Tipo::Barras}};
    const auto it = tipos.find(nombre.toLower());
    if (it == tipos.end())
        incorrecto(linea, QStringLiteral("sección desconocida «%1»").arg(nombre));
    return *it;
}

// "a | {b|formato} | c": the bars inside braces belong to the piece.
QStringList partesDe(const QString& valor) {
    // Starts with one empty part so that last() is valid: an empty value gives one part and «a|»
    // gives two. In «Nro | {c|cuit} | 20» the bar after c is met at depth 1 and kept, so three
    // parts result, still with their blanks, which interpretar trims.
    QStringList partes{QString()};
    int llaves = 0;
    for (const QChar c : valor) {
        if (c == u'{')
            ++llaves;
        else if (c == u'}')
            --llaves;
        if (c == u'|' && llaves == 0)
            partes.append(QString());
        else
            partes.last() += c;
    }
    return partes;
}

void revisarTexto(const Plantilla& p, const QString& texto, int linea) {
    QList<Pieza> piezas;
    try {
        piezas = piezasDe(texto);
    } catch (const ErrorInforme& e) {
        // piezasDe knows no line number, so its detail is thrown again with the line the text came
        // from.
        incorrecto(linea, e.detalle());
    }
    for (const Pieza& pieza : piezas)
        if (pieza.tipo == Pieza::Tipo::Formula && p.nombreFormula(pieza.texto).isEmpty())
            incorrecto(linea, QStringLiteral("la fórmula «%1» no figura en [formulas]").arg(pieza.texto));
}

} // namespace

// Scans from left to right, taking constant text up to a brace and then the piece inside it.
// «Total: {imp|nocero} {@x}» gives the constant «Total: », the column imp with format nocero, the
// constant « » and the formula x. An empty text gives an empty list.
QList<Pieza> piezasDe(const QString& texto) {
    QList<Pieza> piezas;
    qsizetype i = 0;
    while (i < texto.size()) {
        const qsizetype abre = texto.indexOf(u'{', i);
        if (abre < 0) {
            piezas.append({Pieza::Tipo::Constante, texto.mid(i), {}});
            break;
        }
        // Skipped when one brace follows another directly, so no empty constants are produced.
        if (abre > i)
            piezas.append({Pieza::Tipo::Constante, texto.mid(i, abre - i), {}});
        const qsizetype cierra = texto.indexOf(u'}', abre);
        if (cierra < 0)
            throw ErrorInforme(CodigoInforme::ArchivoIncorrecto, QStringLiteral("falta «}» en «%1»").arg(texto));
        QString dentro = texto.mid(abre + 1, cierra - abre - 1).trimmed();
        Pieza pieza;
        if (dentro.startsWith(u'@')) {
            pieza.tipo = Pieza::Tipo::Formula;
            // A formula takes no format: a bar after its name is kept as part of the name.
            pieza.texto = dentro.mid(1).trimmed();
        } else {
            pieza.tipo = Pieza::Tipo::Columna;
            const qsizetype barra = dentro.indexOf(u'|');
            // Without a bar, barra is -1 and left(-1) returns the whole string, which is then the
            // column name.
            pieza.texto = dentro.left(barra).trimmed();
            if (barra >= 0) {
                pieza.formato = dentro.mid(barra + 1).trimmed().toLower();
                if (!formatos().contains(pieza.formato))
                    throw ErrorInforme(CodigoInforme::ArchivoIncorrecto,
                                       QStringLiteral("formato desconocido «%1»").arg(pieza.formato));
            }
        }
        // Tested after both branches, so «{}», «{@}» and «{|cuit}» are all refused.
        if (pieza.texto.isEmpty())
            throw ErrorInforme(CodigoInforme::ArchivoIncorrecto, QStringLiteral("«{}» vacío en «%1»").arg(texto));
        piezas.append(pieza);
        i = cierra + 1;
    }
    return piezas;
}

// Compares key by key because the map is ordered by exact spelling, and a direct lookup would miss
// a name written in another case.
QString Plantilla::nombreFormula(const QString& nombre) const {
    for (auto it = formulas.cbegin(); it != formulas.cend(); ++it)
        if (it.key().compare(nombre, Qt::CaseInsensitive) == 0)
            return it.key();
    return {};
}

// Splits the texts again. interpretar calls this after revisarTexto has accepted them, so a syntax
// error has already been reported with its line.
bool Plantilla::leeFilas(const Seccion& seccion) {
    for (const Linea& l : seccion.lineas)
        for (const Pieza& p : piezasDe(l.texto))
            if (p.tipo == Pieza::Tipo::Columna)
                return true;
    return false;
}

Plantilla Plantilla::leer(const QString& ruta) {
    // A directory fails this test too and is reported as missing. The error carries the full path,
    // as it is thrown outside the try that adds the file name.
    if (!QFileInfo(ruta).isFile())
        throw ErrorInforme(CodigoInforme::InformeInexistente, ruta);
    QFile archivo(ruta);
    try {
        if (!archivo.open(QIODevice::ReadOnly))
            throw ErrorInforme(CodigoInforme::ArchivoIncorrecto, textoErrorDispositivo(archivo));
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString texto = utf8(archivo.readAll());
        // The decoder records invalid bytes instead of stopping, so the check has to follow the
        // decoding.
        if (utf8.hasError())
            throw ErrorInforme(CodigoInforme::ArchivoIncorrecto, QStringLiteral("no está en UTF-8"));
        return interpretar(texto);
    } catch (ErrorInforme& e) {
        // Changes the exception caught by reference and rethrows that same object, so its code,
        // detail and line are kept.
        e.ubicarEn(QFileInfo(ruta).fileName());
        throw;
    }
}

Plantilla Plantilla::interpretar(const QString& texto) {
    Plantilla p;
    enum class Donde { Nada, Informe, Formulas, Seccion } donde = Donde::Nada;
    bool conInforme = false;
    const QStringList lineas = texto.split(u'\n');
    for (int n = 0; n < lineas.size(); ++n) {
        const int numero = n + 1;
        // Trimming also drops the carriage return that a file with Windows line ends leaves after
        // the split.
        const QString linea = lineas[n].trimmed();
        // The sign marks a comment just at the start of a line; further on it belongs to the
        // value.
        if (linea.isEmpty() || linea.startsWith(u'#'))
            continue;
        if (linea.startsWith(u'[')) {
            if (!linea.endsWith(u']'))
                incorrecto(numero, QStringLiteral("falta «]»"));
            const QString dentro = linea.mid(1, linea.size() - 2).trimmed();
            // The first blank separates kind from title: «[tabla Datos del socio]» gives the name
            // «tabla» and the title «Datos del socio». With no blank, left(-1) returns the whole
            // name.
            const qsizetype blanco = dentro.indexOf(u' ');
            const QString nombre = dentro.left(blanco);
            if (nombre.compare(QLatin1String("informe"), Qt::CaseInsensitive) == 0) {
                donde = Donde::Informe;
                conInforme = true;
            } else if (nombre.compare(QLatin1String("formulas"), Qt::CaseInsensitive) == 0) {
                donde = Donde::Formulas;
            } else {
                Seccion s;
                s.tipo = tipoSeccion(nombre, numero);
                s.titulo = blanco < 0 ? QString() : dentro.mid(blanco + 1).trimmed();
                s.numero = numero;
                p.secciones.append(s);
                donde = Donde::Seccion;
            }
            continue;
        }
        const qsizetype igual = linea.indexOf(u'=');
        // Refuses both a line without an equals sign (-1) and one that starts with it (0), which
        // would have no key.
        if (igual <= 0)
            incorrecto(numero, QStringLiteral("se esperaba «clave = valor»"));
        const QString clave = linea.left(igual).trimmed();
        // Splits at the first equals sign only, so «donde = Col = 5» leaves «Col = 5» as the value
        // for the donde branch to split again.
        const QString valor = linea.mid(igual + 1).trimmed();
        const QString c = clave.toLower();
        switch (donde) {
        case Donde::Nada:
            incorrecto(numero, QStringLiteral("línea fuera de una sección"));
        case Donde::Formulas:
            // Stored as written, since nombreFormula returns this spelling. Repeating a name in
            // the same spelling replaces the earlier value.
            p.formulas.insert(clave, valor);
            break;
        case Donde::Informe:
            if (c == QLatin1String("titulo"))
                p.titulo = valor;
            else if (c == QLatin1String("subtitulo"))
                p.subtitulo = valor;
            else if (c == QLatin1String("encabezamiento"))
                p.encabezamiento = valor;
            else if (c == QLatin1String("origen")) {
                p.origen = valor;
                p.lineaOrigen = numero;
            } else if (c == QLatin1String("orientacion") &&
                       (valor == QLatin1String("vertical") || valor == QLatin1String("horizontal")))
                p.apaisada = valor == QLatin1String("horizontal");
            else
                incorrecto(numero, QStringLiteral("clave desconocida «%1»").arg(clave));
            break;
        case Donde::Seccion: {
            // last() is valid because donde becomes Seccion only right after a section is
            // appended.
            Seccion& s = p.secciones.last();
            if (c == QLatin1String("origen")) {
                s.origen = valor;
                s.lineaOrigen = numero;
            } else if (c == QLatin1String("donde")) {
                const qsizetype i = valor.indexOf(u'=');
                if (i <= 0)
                    incorrecto(numero, QStringLiteral("se esperaba «donde = Columna = valor»"));
                // Repeated conditions add up, and Lectura requires all of them of a row.
                s.donde.append({valor.left(i).trimmed(), valor.mid(i + 1).trimmed(), numero});
            } else if (c == QLatin1String("distinto")) {
                for (const QString& col : valor.split(u',', Qt::SkipEmptyParts))
                    s.distinto << col.trimmed();
                // Repeated keys add columns to the list, while the line kept for messages is that
                // of the last one.
                s.lineaDistinto = numero;
            } else if (c == QLatin1String("vacio")) {
                s.vacio = valor;
            } else if (c == QLatin1String("pares")) {
                bool ok = false;
                s.pares = valor.toInt(&ok);
                // The limits matter later: campos in Reporte.cpp divides by this number and makes
                // two table columns for each pair.
                if (!ok || s.pares < 1 || s.pares > 3)
                    incorrecto(numero, QStringLiteral("pares debe ser 1, 2 o 3"));
            } else if (c == QLatin1String("campo") || c == QLatin1String("columna") || c == QLatin1String("linea") ||
                       c == QLatin1String("codigo")) {
                const QStringList partes = partesDe(valor);
                Linea l;
                l.numero = numero;
                if (c == QLatin1String("linea") || c == QLatin1String("codigo")) {
                    l.texto = valor;
                } else if (c == QLatin1String("campo") && partes.size() == 2) {
                    l.etiqueta = partes[0].trimmed();
                    l.texto = partes[1].trimmed();
                } else if (c == QLatin1String("columna") && partes.size() == 3) {
                    l.etiqueta = partes[0].trimmed();
                    l.texto = partes[1].trimmed();
                    bool ok = false;
                    l.ancho = partes[2].trimmed().toInt(&ok);
                    // Checks each width by itself; the sum of a table's widths is not compared
                    // with 100.
                    if (!ok || l.ancho < 1 || l.ancho > 100)
                        incorrecto(numero, QStringLiteral("el ancho debe ser un porcentaje"));
                } else {
                    incorrecto(numero, QStringLiteral("«%1» con partes de más o de menos").arg(clave));
                }
                // columna goes in tables and campo in encabezado or datos, while linea and codigo
                // are accepted in the sections that are neither tabla nor encabezado.
                const bool esperada = c == QLatin1String("columna") ? s.tipo == Tipo::Tabla
                                      : c == QLatin1String("campo")
                                          ? s.tipo == Tipo::Encabezado || s.tipo == Tipo::Datos
                                          : s.tipo != Tipo::Tabla && s.tipo != Tipo::Encabezado;
                if (!esperada)
                    incorrecto(numero, QStringLiteral("«%1» no va en esta sección").arg(clave));
                s.lineas.append(l);
            } else {
                incorrecto(numero, QStringLiteral("clave desconocida «%1»").arg(clave));
            }
            break;
        }
        }
    }
    // A missing section has no line of its own, so the message points to the first one.
    if (!conInforme)
        incorrecto(1, QStringLiteral("falta la sección [informe]"));
    if (p.titulo.isEmpty())
        incorrecto(1, QStringLiteral("el informe no tiene título"));
    // Formulas may be declared after the sections that show them.
    for (const Seccion& s : p.secciones)
        for (const Linea& l : s.lineas)
            revisarTexto(p, l.texto, l.numero);
    // Runs after the whole file is read because [informe], with the default source, may come after
    // the sections. A table needs a source even when its texts name no column, as it prints one
    // line per row.
    for (const Seccion& s : p.secciones)
        if (s.origen.isEmpty() && p.origen.isEmpty() && (leeFilas(s) || s.tipo == Tipo::Tabla))
            incorrecto(s.numero, QStringLiteral("la sección lee filas y no tiene origen"));
    return p;
}
