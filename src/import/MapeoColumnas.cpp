/*
 * Decides which column of a sheet feeds each row of a record design, and remembers that choice in
 * an INI file. The mapping is a vector parallel to the design: entry k holds the zero-based column
 * for diseno[k], or -1 for none. propuesta builds it from what was remembered and from the
 * headings, leerColumnas changes it from written pairs, faltantes tells which required fields
 * still lack a column, and campos applies it to the cells of a row. Headings and concepts are
 * compared through normalizado, so case, accents and punctuation don't count.
 */
#include "MapeoColumnas.h"

#include "Planilla.h"
#include "common/Carpetas.h"
#include "db/UtilesBD.h"

#include <QSettings>
#include <algorithm>

namespace Mapeo {

namespace {

// Words that name nothing by themselves.
bool vacia(const QString& palabra) {
    static const QStringList kVacias{QStringLiteral("de"),  QStringLiteral("del"), QStringLiteral("la"),
                                     QStringLiteral("las"), QStringLiteral("el"),  QStringLiteral("los"),
                                     QStringLiteral("en"),  QStringLiteral("y")};
    return kVacias.contains(palabra);
}

// Expects text from normalizado, where words are in lower case and parted by single spaces; the
// list of empty words is written that way too.
QStringList palabras(const QString& normal) {
    QStringList lista = normal.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    lista.removeIf(vacia);
    return lista;
}

// Lets names that differ only in spacing match: "cod postal" and "codpostal".
QString junto(const QString& normal) { return QString(normal).remove(QLatin1Char(' ')); }

// Rows without a format take no data. They keep their place in the parallel vectors, with -1 as
// column and an empty text.
bool tomaDato(const FilaDiseno& fila) { return !fila.formato.isEmpty(); }

// QSettings can't be copied; returning it by value works because the object is built directly in
// the caller's variable.
QSettings ajustes() { return QSettings(Carpetas::enPrograma(QStringLiteral("Planillas.ini")), QSettings::IniFormat); }

// One group for each pair of agent and record type, so they don't overwrite each other's mapping.
QString grupo(const QString& cuitAgente, int tipoRegistro) {
    return QStringLiteral("Agente%1/Registro%2").arg(soloDigitos(cuitAgente)).arg(tipoRegistro);
}

} // namespace

// "C.U.I.T. / Razón-Social" gives "cuit razon social". Form D splits an accented letter into the
// letter and its mark, and the mark is then dropped.
QString normalizado(const QString& texto) {
    QString r;
    r.reserve(texto.size());
    bool separar = false;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D)) {
        // A dot disappears without parting words, so that "C.U.I.T." becomes one word and not
        // four.
        if (c.isMark() || c == QLatin1Char('.'))
            continue;
        if (c.isLetterOrNumber()) {
            // The space is written only when another letter follows, so none is left at either end
            // and several separators give just one.
            if (separar && !r.isEmpty())
                r += QLatin1Char(' ');
            r += c.toLower();
            separar = false;
        } else {
            separar = true;
        }
    }
    return r;
}

// 2 when the heading is the concept or the field name, 1 when it resembles the concept, 0 when it
// doesn't. An empty heading gives 0, which propuesta relies on to hide columns already taken.
int parecido(const FilaDiseno& fila, const QString& encabezado) {
    const QString h = normalizado(encabezado);
    if (h.isEmpty())
        return 0;
    if (junto(h) == junto(normalizado(fila.concepto)) || junto(h) == junto(normalizado(fila.campo)))
        return 2;
    const QStringList buscadas = palabras(h), delConcepto = palabras(normalizado(fila.concepto));
    // A heading made only of empty words would pass the loop below without a comparison and count
    // as a match.
    if (buscadas.isEmpty())
        return 0;
    // A heading that starts with the whole concept and says more ("Código actividad" for "Código").
    if (!delConcepto.isEmpty() && buscadas.size() > delConcepto.size() &&
        std::equal(delConcepto.cbegin(), delConcepto.cend(), buscadas.cbegin()))
        return 1;
    // The heading's words must appear in the concept in the same order, whole or shortened, though
    // the concept may have others between: "Fec. comprobante" fits "Fecha de emisión del
    // comprobante", as "fec" starts "fecha" and "emision" is skipped.
    qsizetype j = 0;
    for (const QString& p : buscadas) {
        // A short word must be the whole word: "c" starts too many.
        while (j < delConcepto.size() && delConcepto[j] != p && (p.size() < 3 || !delConcepto[j].startsWith(p)))
            ++j;
        if (j == delConcepto.size())
            return 0;
        // A word of the concept serves only one word of the heading.
        ++j;
    }
    return 1;
}

std::vector<int> porEncabezados(const std::vector<FilaDiseno>& diseno, const QStringList& encabezados) {
    std::vector<int> columnas(diseno.size(), -1);
    std::vector<bool> tomada(size_t(encabezados.size()), false);
    // The full matches of every field go first, so that a mere resemblance doesn't take a column
    // that is the exact one for a later field. Within a level, fields choose in design order, each
    // the leftmost free column.
    for (const int nivel : {2, 1})
        for (size_t k = 0; k < diseno.size(); ++k) {
            if (!tomaDato(diseno[k]) || columnas[k] >= 0)
                continue;
            for (qsizetype c = 0; c < encabezados.size(); ++c)
                if (!tomada[size_t(c)] && parecido(diseno[k], encabezados[c]) == nivel) {
                    columnas[k] = int(c);
                    tomada[size_t(c)] = true;
                    break;
                }
        }
    return columnas;
}

// Headings go before letters: in a sheet with a column headed "B", that name means that column and
// not the second one. Among equal headings the first is taken.
int columnaNombrada(const QString& texto, const QStringList& encabezados) {
    const QString buscado = normalizado(texto);
    if (!buscado.isEmpty())
        for (qsizetype c = 0; c < encabezados.size(); ++c)
            if (normalizado(encabezados[c]) == buscado)
                return int(c);
    return Planilla::columnaDeLetra(texto);
}

// Looks for the field name in the whole design before trying any concept, so a concept can't hide
// a field of that name further down.
int filaNombrada(const std::vector<FilaDiseno>& diseno, const QString& texto) {
    const QString t = texto.trimmed();
    for (size_t k = 0; k < diseno.size(); ++k)
        if (tomaDato(diseno[k]) && diseno[k].campo.compare(t, Qt::CaseInsensitive) == 0)
            return int(k);
    const QString buscado = normalizado(t);
    for (size_t k = 0; k < diseno.size(); ++k)
        if (tomaDato(diseno[k]) && !buscado.isEmpty() && normalizado(diseno[k].concepto) == buscado)
            return int(k);
    return -1;
}

bool leerColumnas(const QString& texto, const std::vector<FilaDiseno>& diseno, const QStringList& encabezados,
                  std::vector<int>& columnas, QString* error) {
    // Keeps the columns already chosen and fills only new entries with -1: the pairs in texto are
    // changes over an earlier mapping. Pairs before a wrong one remain applied when it returns
    // false.
    columnas.resize(diseno.size(), -1);
    auto falla = [&](const QString& motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    // The comma always parts pairs, so a column whose heading has one must be given by its letter.
    for (const QString& parte : texto.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Only the first equals sign parts the pair; a heading may contain others.
        const qsizetype igual = parte.indexOf(QLatin1Char('='));
        if (igual < 0)
            return falla(
                QStringLiteral("Cada columna se indica como CAMPO=COLUMNA: «%1» no lo es.").arg(parte.trimmed()));
        const QString campo = parte.left(igual).trimmed(), columna = parte.mid(igual + 1).trimmed();
        const int k = filaNombrada(diseno, campo);
        if (k < 0) {
            QStringList nombres;
            for (const FilaDiseno& f : diseno)
                if (tomaDato(f))
                    nombres << f.campo;
            return falla(QStringLiteral("«%1» no es un campo de este tipo de registro; sus campos son %2.")
                             .arg(campo, nombres.join(QStringLiteral(", "))));
        }
        const int c = columnaNombrada(columna, encabezados);
        if (c < 0)
            return falla(QStringLiteral("La columna «%1» (de %2) no es un encabezado de la planilla ni una letra de "
                                        "columna.")
                             .arg(columna, campo));
        columnas[size_t(k)] = c;
    }
    return true;
}

QString faltantes(const std::vector<FilaDiseno>& diseno, const std::vector<int>& columnas) {
    QStringList sin;
    // A vector shorter than the design counts as having no column for the rest.
    for (size_t k = 0; k < diseno.size(); ++k)
        if (tomaDato(diseno[k]) && diseno[k].requerido && (k >= columnas.size() || columnas[k] < 0))
            sin << QStringLiteral("«%1»").arg(diseno[k].concepto);
    if (sin.isEmpty())
        return {};
    return (sin.size() == 1 ? QStringLiteral("Falta elegir la columna del campo requerido %1.")
                            : QStringLiteral("Falta elegir la columna de los campos requeridos %1."))
        .arg(sin.join(QStringLiteral(", ")));
}

// Gives one text for each design row, in order, including those that take no data. A column past
// the end of celdas gives an empty text, as LectorXlsx ends a row at its last cell with text.
QStringList campos(const std::vector<FilaDiseno>& diseno, const std::vector<int>& columnas, const QStringList& celdas) {
    QStringList textos;
    textos.reserve(qsizetype(diseno.size()));
    for (size_t k = 0; k < diseno.size(); ++k) {
        const int c = k < columnas.size() ? columnas[k] : -1;
        textos << (tomaDato(diseno[k]) && c >= 0 && c < celdas.size() ? celdas.at(c) : QString());
    }
    return textos;
}

// Column 1 headed "Importe total" gives "B: Importe total". Needs a column of 0 or more, since
// only the upper end is checked.
QString nombreColumna(int columna, const QStringList& encabezados) {
    const QString encabezado = columna < encabezados.size() ? encabezados.at(columna).simplified() : QString();
    return encabezado.isEmpty() ? Planilla::letra(columna)
                                : Planilla::letra(columna) + QStringLiteral(": ") + encabezado;
}

// Finds each field's column by its remembered heading, so it is still found after the columns
// change places.
std::vector<int> Recordado::aplicar(const std::vector<FilaDiseno>& diseno, const QStringList& encabezados) const {
    std::vector<int> columnas(diseno.size(), -1);
    for (size_t k = 0; k < diseno.size(); ++k) {
        if (!tomaDato(diseno[k]))
            continue;
        for (const Campo& c : campos) {
            if (c.campo.compare(diseno[k].campo, Qt::CaseInsensitive) != 0)
                continue;
            const QString buscado = normalizado(c.encabezado);
            // Without a heading on either side only the position is left to go by. When both exist
            // and the heading isn't found, the field stays at -1 and doesn't take the old
            // position.
            if (buscado.isEmpty() || encabezados.isEmpty()) {
                columnas[k] = c.columna;
            } else {
                for (qsizetype i = 0; i < encabezados.size(); ++i)
                    if (normalizado(encabezados[i]) == buscado) {
                        columnas[k] = int(i);
                        break;
                    }
            }
            break;
        }
    }
    return columnas;
}

std::vector<int> propuesta(const std::optional<Recordado>& recordado, const std::vector<FilaDiseno>& diseno,
                           const QStringList& encabezados) {
    std::vector<int> columnas =
        recordado ? recordado->aplicar(diseno, encabezados) : std::vector<int>(diseno.size(), -1);
    // Taken headings are cleared, not removed, so the indexes that porEncabezados returns are
    // still those of the sheet.
    QStringList libres = encabezados;
    for (const int c : columnas)
        if (c >= 0 && c < libres.size())
            libres[c].clear(); // a column already taken is not proposed again
    const std::vector<int> porNombre = porEncabezados(diseno, libres);
    for (size_t k = 0; k < columnas.size(); ++k)
        if (columnas[k] < 0)
            columnas[k] = porNombre[k];
    return columnas;
}

void recordar(const QString& cuitAgente, int tipoRegistro, const std::vector<FilaDiseno>& diseno,
              const MapeoColumnas& mapeo, const QStringList& encabezados) {
    QSettings s = ajustes();
    // Drops the earlier mapping first, or fields it had and this one lacks would come back in
    // recordado.
    s.remove(grupo(cuitAgente, tipoRegistro));
    s.beginGroup(grupo(cuitAgente, tipoRegistro));
    s.setValue(QStringLiteral("Hoja"), mapeo.hoja);
    s.setValue(QStringLiteral("FilaEncabezado"), mapeo.filaEncabezado);
    for (size_t k = 0; k < diseno.size() && k < mapeo.columnas.size(); ++k) {
        if (!tomaDato(diseno[k]))
            continue;
        const int c = mapeo.columnas[k];
        s.beginGroup(diseno[k].campo);
        // An unassigned field is stored with an empty letter, and recordado leaves out entries
        // whose letter gives no column.
        s.setValue(QStringLiteral("Columna"), c >= 0 ? Planilla::letra(c) : QString());
        s.setValue(QStringLiteral("Encabezado"), c >= 0 && c < encabezados.size() ? encabezados.at(c) : QString());
        s.endGroup();
    }
    s.endGroup();
    s.sync();
}

std::optional<Recordado> recordado(const QString& cuitAgente, int tipoRegistro) {
    QSettings s = ajustes();
    s.beginGroup(grupo(cuitAgente, tipoRegistro));
    // recordar writes this key each time, so its absence means that nothing was saved for the
    // pair.
    if (!s.contains(QStringLiteral("FilaEncabezado")))
        return std::nullopt;
    Recordado r;
    r.hoja = s.value(QStringLiteral("Hoja")).toString();
    // A value that isn't a number reads as 0, and a negative one is raised to 0.
    r.filaEncabezado = qMax(0, s.value(QStringLiteral("FilaEncabezado")).toInt());
    // The order of these groups doesn't matter, as aplicar looks fields up by name.
    for (const QString& campo : s.childGroups()) {
        s.beginGroup(campo);
        const int columna = Planilla::columnaDeLetra(s.value(QStringLiteral("Columna")).toString());
        const QString encabezado = s.value(QStringLiteral("Encabezado")).toString();
        if (columna >= 0)
            r.campos.push_back({campo, encabezado, columna});
        s.endGroup();
    }
    return r;
}

} // namespace Mapeo
