/*
 * Turns one sheet of an XLSX book, a zip of XML parts, into rows of plain text. Libro::abrir
 * follows the package's relations to the workbook, then to its sheets, styles and shared texts;
 * LectorXlsx::abrir picks a sheet and leaves an XML reader standing at its start. Calls to
 * siguiente then move that reader forward, one row with content at a time, looking up the tables
 * that Libro holds. A Parte links the two libraries: libxml2 asks for bytes, leerParte inflates
 * them from the zip and counts them, so a Parte has to outlive the reader built on it.
 */
#include "LectorXlsx.h"

#include "common/Regional.h"
#include "common/RutaSistema.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <libxml/xmlreader.h>
#include <zip.h>

namespace {

QString danada(const QString& motivo) { return QStringLiteral("La planilla está dañada: ") + motivo; }

QString cantidad(qint64 n) { return Regional::formatear(double(n), QStringLiteral("#,##0")); }

// Rounds up, so a part one byte over a limit doesn't show the limit itself: 33554433 bytes give
// 33, not 32.
QString megas(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

// A part of the book as it inflates, counted against the size it declares: a part that inflates
// beyond it (a zip bomb declares little) stops at once.
struct Parte {
    zip_file_t* archivo = nullptr;
    QString nombre;
    // The uncompressed size from the zip's own data, set by abrirParte once it is known to be
    // within the limit.
    qint64 declarado = 0;
    // Bytes inflated so far; for the open sheet this is also what LectorXlsx::leido reports.
    qint64 leido = 0;
    // The reason of a failed read. leerParte can only return -1 to libxml2, so it leaves the
    // message here for fallaXml.
    QString error;
    ~Parte() {
        if (archivo)
            zip_fclose(archivo);
    }
};

// The read callback of libxml2: the bytes placed in destino, 0 at the end of the part, -1 to make
// the parser stop with an error.
int leerParte(void* contexto, char* destino, int largo) {
    auto* p = static_cast<Parte*>(contexto);
    const zip_int64_t n = zip_fread(p->archivo, destino, zip_uint64_t(largo));
    if (n < 0) {
        p->error = danada(QStringLiteral("no se pudo descomprimir su parte «%1».").arg(p->nombre));
        return -1;
    }
    p->leido += n;
    // Checked after each block, so at most one block is inflated beyond the declared size.
    // Reaching exactly that size is the normal end.
    if (p->leido > p->declarado) {
        p->error = danada(QStringLiteral("su parte «%1» es más larga de lo que declara.").arg(p->nombre));
        return -1;
    }
    return int(n);
}

// The zip entry stays open when the XML reader is freed; closing it belongs to the destructor of
// Parte.
int cerrarParte(void*) { return 0; }

// Takes the parser's messages, which libxml2 would otherwise print to the error output. A failure
// is still noticed, by the negative result of xmlTextReaderRead.
void sinAvisos(void*, xmlErrorPtr) {}

// A null name equals nothing, so an absent attribute can be compared directly.
bool es(const xmlChar* nombre, const char* esperado) {
    return nombre && std::strcmp(reinterpret_cast<const char*>(nombre), esperado) == 0;
}

// The texts a spreadsheet escapes as _xHHHH_ (control characters, mostly a carriage return).
QString sinEscapes(QString texto) {
    if (!texto.contains(QLatin1String("_x")))
        return texto;
    QString r;
    r.reserve(texto.size());
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // An escape takes seven characters, and i + 6 < size makes sure that they all exist before
        // they are looked at.
        if (texto.at(i) == QLatin1Char('_') && i + 6 < texto.size() && texto.at(i + 1) == QLatin1Char('x') &&
            texto.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            const uint codigo = QStringView(texto).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                r += QChar(char16_t(codigo));
                // With the loop's own ++i this passes the closing underscore. What was decoded
                // isn't looked at again: "_x005F_x000D_" gives the literal text "_x000D_", not a
                // carriage return.
                i += 6;
                continue;
            }
        }
        r += texto.at(i);
    }
    return r;
}

// A number as a spreadsheet shows it at most: 15 significant digits, decimal comma, no exponent.
QString textoNumero(double v) {
    // Also turns a negative zero into a plain "0", and keeps infinities and NaN out of the text.
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    char corto[64];
    // Rounding goes through text: 0.30000000000000004 becomes "0.3", is read back as the double
    // nearest to 0.3, and the shortest fixed form of that is "0,3". The second pass also undoes
    // the exponent this format may use: "1e+20" ends as a 1 with twenty zeros.
    auto [fin, e] = std::to_chars(corto, corto + sizeof corto, v, std::chars_format::general, 15);
    double redondo = v;
    std::from_chars(corto, fin, redondo);
    // The largest double has 309 digits before the point, so the fixed form fits.
    char largo[512];
    auto [fin2, e2] = std::to_chars(largo, largo + sizeof largo, redondo, std::chars_format::fixed);
    if (e2 != std::errc())
        return QString::fromLatin1(corto, fin - corto);
    QString t = QString::fromLatin1(largo, fin2 - largo);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

// Whether a number format shows a date: a day or a year outside quotes, escapes and brackets.
bool formatoDeFecha(const QString& codigo) {
    // Only d and y decide. An m alone doesn't, since it also stands for minutes: "mm:ss" is no
    // date, "dd/mm" is. In "[Red]0.00" the bracket is skipped whole, so the d of the colour
    // doesn't count.
    for (qsizetype i = 0; i < codigo.size(); ++i) {
        const QChar c = codigo.at(i).toLower();
        if (c == QLatin1Char('"')) {
            i = codigo.indexOf(QLatin1Char('"'), i + 1);
            if (i < 0)
                return false;
        } else if (c == QLatin1Char('[')) {
            i = codigo.indexOf(QLatin1Char(']'), i + 1);
            if (i < 0)
                return false;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            // The character after any of these three is a literal, a width or a filler, not a
            // format code.
            ++i;
        } else if (c == QLatin1Char('d') || c == QLatin1Char('y')) {
            return true;
        }
    }
    return false;
}

// The built-in number formats that show a date (those of times alone are left as numbers).
bool fechaIncorporada(int id) {
    return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

// "AB12" → 27; -1 when the reference has no letters, -2 past the last column.
int columnaDeReferencia(const xmlChar* referencia) {
    // Letters work as base 26 digits from 1 to 26, without a zero: in "AB12" A gives 1, B gives 1
    // * 26 + 2 = 28, the digit stops the loop, and 28 - 1 is the index 27.
    int columna = 0, letras = 0;
    for (const xmlChar* c = referencia; *c; ++c) {
        int valor = 0;
        if (*c >= 'A' && *c <= 'Z')
            valor = *c - 'A' + 1;
        else if (*c >= 'a' && *c <= 'z')
            valor = *c - 'a' + 1;
        else
            break;
        // Stops at the fourth letter, which also keeps a long run of letters from overflowing
        // columna.
        if (++letras > 3)
            return -2;
        columna = columna * 26 + valor;
    }
    // Distinct from -2 because siguiente treats the two differently: -1 means the cell follows the
    // previous one, -2 ends the reading with an error.
    if (letras == 0)
        return -1;
    return columna > Planilla::kMaxColumnas ? -2 : columna - 1;
}

// What the content of a cell means, which decides in siguiente how it becomes text. Formula is a
// formula's text result; a formula with a numeric result comes as Numero.
enum class TipoCelda { Numero, Compartido, EnLinea, Formula, Booleano, Error, Fecha };

// An unknown type counts as a number. That loses nothing, as siguiente keeps content that doesn't
// parse as a number as text.
TipoCelda tipoDe(const xmlChar* t) {
    if (es(t, "s"))
        return TipoCelda::Compartido;
    if (es(t, "inlineStr"))
        return TipoCelda::EnLinea;
    if (es(t, "str"))
        return TipoCelda::Formula;
    if (es(t, "b"))
        return TipoCelda::Booleano;
    if (es(t, "e"))
        return TipoCelda::Error;
    if (es(t, "d"))
        return TipoCelda::Fecha;
    return TipoCelda::Numero;
}

} // namespace

// Everything known of one open book. abrir fills the tables once; the members of the sheet being
// read are set by LectorXlsx::abrir and then change only as siguiente advances.
struct LectorXlsx::Libro {
    zip_t* zip = nullptr;
    bool fecha1904 = false;
    struct Hoja {
        QString nombre;
        QString parte;
    };
    // In the workbook's order, and not empty once abrir has succeeded, which LectorXlsx::abrir
    // relies on to take the first.
    std::vector<Hoja> hojas;
    // Indexed by the style number of a cell (its attribute s). Empty when the book has no styles,
    // and then no number is shown as a date.
    std::vector<bool> estilosFecha;
    // The shared texts, as UTF-8 one after the other: a QString each would double them.
    QByteArray textos;
    // Where each text starts in textos, plus a final entry with the total length: text i runs from
    // inicios[i] to inicios[i + 1], so n texts take n + 1 entries. The limit on the part's size
    // keeps the offsets within 32 bits.
    std::vector<quint32> inicios;

    // The sheet being read.
    QString hoja;
    // On the heap because the reader keeps its address as the context of leerParte.
    std::unique_ptr<Parte> parte;
    // Owned by Libro and freed in its destructor. It stays null when the book is opened just to
    // list its sheets.
    xmlTextReaderPtr lector = nullptr;
    // Set at the end of the sheet and on any failure; from then on siguiente returns false without
    // touching the reader.
    bool terminado = false;
    // The number of the last row element met, from which a row without a number of its own gets
    // the next one.
    int ultimaFila = 0;

    // The order matters: the reader reads through parte, and parte holds an entry of the zip, so
    // each goes before what it depends on.
    ~Libro() {
        if (lector)
            xmlFreeTextReader(lector);
        parte.reset();
        if (zip)
            zip_discard(zip);
    }

    // For one call on a new Libro: it overwrites zip and appends to the tables.
    bool abrir(const QString& ruta, QString* error);
    // Opens a part; false with error when it is missing (and obligatoria), too large or unreadable.
    bool abrirParte(const QString& nombre, qint64 limite, bool obligatoria, Parte& parte, bool* falta, QString* error);
    // Reads a whole part node by node.
    bool recorrer(const QString& nombre, qint64 limite, bool obligatoria, QString* error,
                  const std::function<bool(xmlTextReaderPtr, int tipo, QString* error)>& nodo);
    // The reader keeps a pointer to parte, which must neither move nor die before the reader is
    // freed.
    xmlTextReaderPtr lectorDe(Parte& parte);
    QString fallaXml(const Parte& parte) const;
    // Needs 0 <= indice and indice + 1 < inicios.size(); siguiente checks both before calling.
    QString textoCompartido(qsizetype indice) const;
};

// Each step needs what the one before found: the root relations give the workbook, the workbook
// gives the sheet names and ids, its relations give the paths of sheets, styles and texts. On
// failure it returns false with error set, and the destructor releases what was opened.
bool LectorXlsx::Libro::abrir(const QString& ruta, QString* error) {
    int numero = 0;
    zip = zip_open(RutaSistema::aBytes(ruta).constData(), ZIP_RDONLY, &numero);
    if (!zip) {
        switch (numero) {
        case ZIP_ER_NOZIP:
            *error = QStringLiteral("El archivo no es una planilla XLSX: no tiene la forma de un archivo zip.");
            break;
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
        case ZIP_ER_NOENT:
            *error = QStringLiteral("No se pudo leer el archivo.");
            break;
        default:
            *error = danada(QStringLiteral("su índice de partes no es coherente."));
        }
        return false;
    }

    // Where the book's workbook part is: the package's relations say, else the usual place.
    QString libro = QStringLiteral("xl/workbook.xml");
    // This part is optional: when it is missing, recorrer succeeds without visiting a node and
    // libro keeps the usual path.
    if (!recorrer(QStringLiteral("_rels/.rels"), kMaxParte, false, error, [&](xmlTextReaderPtr r, int tipo, QString*) {
            if (tipo == XML_READER_TYPE_ELEMENT && es(xmlTextReaderConstLocalName(r), "Relationship")) {
                // This call returns a copy to be released with xmlFree, unlike the Const
                // functions, whose strings belong to the reader.
                xmlChar* clase = xmlTextReaderGetAttribute(r, BAD_CAST "Type");
                xmlChar* destino = xmlTextReaderGetAttribute(r, BAD_CAST "Target");
                // Only the end of the type is compared, because Strict and Transitional books use
                // different addresses before it.
                if (clase && destino && QByteArray(reinterpret_cast<const char*>(clase)).endsWith("/officeDocument")) {
                    QString t = QString::fromUtf8(reinterpret_cast<const char*>(destino));
                    // Names inside the zip have no leading slash: "/xl/workbook.xml" is looked for
                    // as "xl/workbook.xml".
                    libro = QDir::cleanPath(t.startsWith(QLatin1Char('/')) ? t.mid(1) : t);
                }
                xmlFree(clase);
                xmlFree(destino);
            }
            return true;
        }))
        return false;

    // A sheet as the workbook lists it: a name and a relation id. Its path is known only after the
    // relations are read.
    struct Declarada {
        QString nombre;
        QString relacion;
    };
    std::vector<Declarada> declaradas;
    const QByteArray nsRelaciones = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    if (!recorrer(libro, kMaxParte, true, error, [&](xmlTextReaderPtr r, int tipo, QString*) {
            if (tipo != XML_READER_TYPE_ELEMENT)
                return true;
            const xmlChar* nombre = xmlTextReaderConstLocalName(r);
            if (es(nombre, "workbookPr")) {
                xmlChar* v = xmlTextReaderGetAttribute(r, BAD_CAST "date1904");
                // A book without this attribute counts its days from the 1900 base.
                fecha1904 = v && (es(v, "1") || es(v, "true"));
                xmlFree(v);
            } else if (es(nombre, "sheet")) {
                xmlChar* n = xmlTextReaderGetAttribute(r, BAD_CAST "name");
                // Looked up by namespace, so the prefix a book chooses for it doesn't matter.
                xmlChar* id = xmlTextReaderGetAttributeNs(r, BAD_CAST "id", BAD_CAST nsRelaciones.constData());
                if (!id) // Strict books name the relations' namespace otherwise
                    id = xmlTextReaderGetAttribute(r, BAD_CAST "r:id");
                declaradas.push_back({QString::fromUtf8(reinterpret_cast<const char*>(n ? n : BAD_CAST "")),
                                      QString::fromUtf8(reinterpret_cast<const char*>(id ? id : BAD_CAST ""))});
                xmlFree(n);
                xmlFree(id);
            }
            return true;
        }))
        return false;

    // The workbook's relations: its sheets, shared texts and styles.
    const QString carpeta =
        libro.contains(QLatin1Char('/')) ? libro.left(libro.lastIndexOf(QLatin1Char('/')) + 1) : QString();
    // For "xl/workbook.xml" the folder is "xl/" and the relations are in
    // "xl/_rels/workbook.xml.rels".
    const QString relaciones = carpeta + QStringLiteral("_rels/") + libro.mid(carpeta.size()) + QStringLiteral(".rels");
    QHash<QString, QString> hojasPorId;
    QString partetextos, parteEstilos;
    if (!recorrer(relaciones, kMaxParte, true, error, [&](xmlTextReaderPtr r, int tipo, QString*) {
            if (tipo != XML_READER_TYPE_ELEMENT || !es(xmlTextReaderConstLocalName(r), "Relationship"))
                return true;
            xmlChar* id = xmlTextReaderGetAttribute(r, BAD_CAST "Id");
            xmlChar* clase = xmlTextReaderGetAttribute(r, BAD_CAST "Type");
            xmlChar* destino = xmlTextReaderGetAttribute(r, BAD_CAST "Target");
            if (id && clase && destino) {
                const QString t = QString::fromUtf8(reinterpret_cast<const char*>(destino));
                // A relative target starts from the workbook's folder: "worksheets/sheet1.xml"
                // becomes "xl/worksheets/sheet1.xml". cleanPath resolves any "..", which a zip
                // name wouldn't match.
                const QString parte = QDir::cleanPath(t.startsWith(QLatin1Char('/')) ? t.mid(1) : carpeta + t);
                const QByteArray c(reinterpret_cast<const char*>(clase));
                if (c.endsWith("/worksheet"))
                    hojasPorId.insert(QString::fromUtf8(reinterpret_cast<const char*>(id)), parte);
                else if (c.endsWith("/sharedStrings"))
                    partetextos = parte;
                else if (c.endsWith("/styles"))
                    parteEstilos = parte;
            }
            xmlFree(id);
            xmlFree(clase);
            xmlFree(destino);
            return true;
        }))
        return false;
    // Walks the workbook's list and not the hash, which has no order. A listed sheet whose
    // relation isn't a worksheet, such as a chart sheet, is left out here.
    for (const Declarada& d : declaradas)
        if (hojasPorId.contains(d.relacion))
            hojas.push_back({d.nombre, hojasPorId.value(d.relacion)});
    if (hojas.empty()) {
        *error = QStringLiteral("La planilla no tiene hojas de cálculo.");
        return false;
    }

    // Date styles: the cell formats (cellXfs) whose number format shows a date.
    if (!parteEstilos.isEmpty()) {
        // For each number format the book defines itself, whether it shows a date.
        QHash<int, bool> propios;
        // The number format of each cell format, by position, since a cell names its style by that
        // position.
        std::vector<int> formatos;
        // Elements named xf also occur outside cellXfs, in cellStyleXfs; counting those would
        // shift every position.
        bool enFormatosCelda = false;
        if (!recorrer(parteEstilos, kMaxParte, false, error, [&](xmlTextReaderPtr r, int tipo, QString*) {
                const xmlChar* nombre = xmlTextReaderConstLocalName(r);
                if (tipo == XML_READER_TYPE_END_ELEMENT && es(nombre, "cellXfs"))
                    enFormatosCelda = false;
                if (tipo != XML_READER_TYPE_ELEMENT)
                    return true;
                if (es(nombre, "numFmt")) {
                    xmlChar* id = xmlTextReaderGetAttribute(r, BAD_CAST "numFmtId");
                    xmlChar* codigo = xmlTextReaderGetAttribute(r, BAD_CAST "formatCode");
                    if (id && codigo)
                        propios.insert(std::atoi(reinterpret_cast<const char*>(id)),
                                       formatoDeFecha(QString::fromUtf8(reinterpret_cast<const char*>(codigo))));
                    xmlFree(id);
                    xmlFree(codigo);
                } else if (es(nombre, "cellXfs")) {
                    // An empty element brings no end event, so the flag would stay raised after
                    // it.
                    enFormatosCelda = !xmlTextReaderIsEmptyElement(r);
                } else if (es(nombre, "xf") && enFormatosCelda) {
                    xmlChar* id = xmlTextReaderGetAttribute(r, BAD_CAST "numFmtId");
                    // An entry without a format id is still added, to keep the positions of those
                    // that follow.
                    formatos.push_back(id ? std::atoi(reinterpret_cast<const char*>(id)) : 0);
                    xmlFree(id);
                }
                return true;
            }))
            return false;
        estilosFecha.reserve(formatos.size());
        // The book's own definition goes first: if it defines id 14 as "0.00", cells of that
        // format are numbers even though the built-in 14 is a date.
        for (const int id : formatos)
            estilosFecha.push_back(propios.contains(id) ? propios.value(id) : fechaIncorporada(id));
    }

    // The shared texts, kept whole: any cell may name any of them.
    if (!partetextos.isEmpty()) {
        int enTexto = 0; // depth of <t> inside an entry, outside its phonetic runs
        bool enFonetica = false;
        if (!recorrer(partetextos, kMaxTextos, false, error, [&](xmlTextReaderPtr r, int tipo, QString* e) {
                const xmlChar* nombre = xmlTextReaderConstLocalName(r);
                if (tipo == XML_READER_TYPE_ELEMENT) {
                    const bool vacio = xmlTextReaderIsEmptyElement(r);
                    if (es(nombre, "si")) {
                        // Checked before adding, so a table with exactly the limit is accepted.
                        if (inicios.size() >= size_t(kMaxTextosCompartidos)) {
                            *e = QStringLiteral("La planilla es demasiado grande: tiene más de %1 textos compartidos, "
                                                "y se leen hasta %1.")
                                     .arg(cantidad(kMaxTextosCompartidos));
                            return false;
                        }
                        // Added even for an empty entry, because cells refer to the texts by their
                        // position.
                        inicios.push_back(quint32(textos.size()));
                    } else if (es(nombre, "rPh") && !vacio) {
                        // Phonetic runs hold the reading of a text, not the text, and would
                        // otherwise be joined to it.
                        enFonetica = true;
                    } else if (es(nombre, "t") && !vacio && !enFonetica) {
                        enTexto = 1;
                    }
                } else if (tipo == XML_READER_TYPE_END_ELEMENT) {
                    if (es(nombre, "rPh"))
                        enFonetica = false;
                    else if (es(nombre, "t"))
                        enTexto = 0;
                } else if (enTexto && !inicios.empty()) {
                    // An entry with several formatted runs has one <t> for each; they are appended
                    // one after the other, so "Ju" and "an" give "Juan".
                    textos.append(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
                }
                return true;
            }))
            return false;
        // The closing entry, which gives the last text its end.
        inicios.push_back(quint32(textos.size()));
    }
    return true;
}

// A missing optional part returns true with falta set and p.archivo still null, so the caller has
// to look at falta before it builds a reader.
bool LectorXlsx::Libro::abrirParte(const QString& nombre, qint64 limite, bool obligatoria, Parte& p, bool* falta,
                                   QString* error) {
    *falta = false;
    p.nombre = nombre;
    // Case is ignored, so a relation whose target differs from the entry's name only in case still
    // finds it.
    const zip_int64_t indice = zip_name_locate(zip, nombre.toUtf8().constData(), ZIP_FL_NOCASE);
    if (indice < 0) {
        *falta = true;
        if (obligatoria)
            *error = QStringLiteral("La planilla está incompleta: le falta su parte «%1».").arg(nombre);
        return !obligatoria;
    }
    zip_stat_t estado;
    zip_stat_init(&estado);
    if (zip_stat_index(zip, zip_uint64_t(indice), 0, &estado) != 0 || !(estado.valid & ZIP_STAT_SIZE)) {
        *error = danada(QStringLiteral("no se puede saber el tamaño de su parte «%1».").arg(nombre));
        return false;
    }
    // Compared unsigned, so a huge declared size can't turn negative and pass. The message caps it
    // at 2^60, which leaves megas room to add without overflowing.
    if (estado.size > zip_uint64_t(limite)) {
        *error = QStringLiteral("La planilla es demasiado grande: su parte «%1» ocupa %2 MB descomprimida, y se leen "
                                "hasta %3 MB.")
                     .arg(nombre, megas(qint64(qMin<zip_uint64_t>(estado.size, zip_uint64_t(1) << 60))), megas(limite));
        return false;
    }
    p.declarado = qint64(estado.size);
    p.archivo = zip_fopen_index(zip, zip_uint64_t(indice), 0);
    if (!p.archivo) {
        *error = danada(QStringLiteral("no se pudo abrir su parte «%1».").arg(nombre));
        return false;
    }
    return true;
}

xmlTextReaderPtr LectorXlsx::Libro::lectorDe(Parte& p) {
    // No network, no entities replaced: a part is the book's own data and nothing else.
    xmlTextReaderPtr r = xmlReaderForIO(leerParte, cerrarParte, &p, nullptr, nullptr, XML_PARSE_NONET);
    // Set on this reader alone, so other uses of libxml2 in the program keep their own handling.
    if (r)
        xmlTextReaderSetStructuredErrorHandler(r, sinAvisos, nullptr);
    return r;
}

QString LectorXlsx::Libro::fallaXml(const Parte& p) const {
    return p.error.isEmpty() ? danada(QStringLiteral("su parte «%1» no es XML válido.").arg(p.nombre)) : p.error;
}

// Used for the small parts and the shared texts; the sheet has its own loop in siguiente because
// it stops between rows. The callback returns false to stop, after setting error itself.
bool LectorXlsx::Libro::recorrer(const QString& nombre, qint64 limite, bool obligatoria, QString* error,
                                 const std::function<bool(xmlTextReaderPtr, int, QString*)>& nodo) {
    Parte p;
    bool falta = false;
    if (!abrirParte(nombre, limite, obligatoria, p, &falta, error))
        return false;
    if (falta)
        return true;
    xmlTextReaderPtr r = lectorDe(p);
    if (!r) {
        *error = fallaXml(p);
        return false;
    }
    bool ok = true;
    int paso = 0;
    // Gives 1 for each node, 0 at the end and a negative number on failure, which is told apart
    // after the loop.
    while ((paso = xmlTextReaderRead(r)) == 1) {
        const int tipo = xmlTextReaderNodeType(r);
        // The declaration comes before the root element, so such a part is refused before any of
        // its elements reaches nodo.
        if (tipo == XML_READER_TYPE_DOCUMENT_TYPE) {
            *error = danada(QStringLiteral("su parte «%1» declara un DTD, que una planilla no lleva.").arg(nombre));
            ok = false;
            break;
        }
        if (!nodo(r, tipo, error)) {
            ok = false;
            break;
        }
    }
    // Only when the loop wasn't stopped from inside, so as not to overwrite the message already
    // set.
    if (ok && paso < 0) {
        *error = fallaXml(p);
        ok = false;
    }
    // Freed while p is still alive; p closes its zip entry on leaving the function.
    xmlFreeTextReader(r);
    return ok;
}

// Escapes are decoded on each use, as textos keeps the bytes as the book wrote them.
QString LectorXlsx::Libro::textoCompartido(qsizetype indice) const {
    const quint32 desde = inicios[size_t(indice)], hasta = inicios[size_t(indice) + 1];
    return sinEscapes(QString::fromUtf8(textos.constData() + desde, qsizetype(hasta - desde)));
}

LectorXlsx::LectorXlsx() : m_libro(std::make_unique<Libro>()) {}

// Defined here, where Libro is a complete type, which the unique_ptr needs to destroy it.
LectorXlsx::~LectorXlsx() = default;

// Opens the book as for reading, shared texts included, so a book that fails there gives no names
// either. The local Libro closes it all on return.
QStringList LectorXlsx::hojas(const QString& ruta, QString* error) {
    Libro libro;
    QString motivo;
    if (!libro.abrir(ruta, &motivo)) {
        if (error)
            *error = motivo;
        return {};
    }
    QStringList nombres;
    for (const Libro::Hoja& h : libro.hojas)
        nombres << h.nombre;
    return nombres;
}

std::unique_ptr<LectorXlsx> LectorXlsx::abrir(const QString& ruta, const QString& hoja, QString* error) {
    // The constructor is private, so std::make_unique can't reach it.
    std::unique_ptr<LectorXlsx> lector(new LectorXlsx);
    Libro& l = *lector->m_libro;
    QString motivo;
    auto falla = [&](const QString& texto) {
        if (error)
            *error = texto;
        return nullptr;
    };
    if (!l.abrir(ruta, &motivo))
        return falla(motivo);
    const Libro::Hoja* elegida = &l.hojas.front();
    if (!hoja.isEmpty()) {
        elegida = nullptr;
        QStringList nombres;
        for (const Libro::Hoja& h : l.hojas) {
            nombres << QStringLiteral("«%1»").arg(h.nombre);
            // The name must match exactly, case included. The loop goes on after a match because
            // nombres has to be complete for the error message.
            if (h.nombre == hoja)
                elegida = &h;
        }
        if (!elegida)
            return falla(QStringLiteral("La planilla no tiene una hoja «%1»; sus hojas son %2.")
                             .arg(hoja, nombres.join(QStringLiteral(", "))));
    }
    l.hoja = elegida->nombre;
    l.parte = std::make_unique<Parte>();
    bool falta = false;
    // Opened into the Parte that Libro owns, since the reader goes on using it after this function
    // returns.
    if (!l.abrirParte(elegida->parte, kMaxHoja, true, *l.parte, &falta, &motivo))
        return falla(motivo);
    l.lector = l.lectorDe(*l.parte);
    if (!l.lector)
        return falla(l.fallaXml(*l.parte));
    return lector;
}

// Counts inflated bytes, which arrive in blocks, so it runs ahead of the row last returned.
qint64 LectorXlsx::leido() const { return m_libro->parte ? m_libro->parte->leido : 0; }

qint64 LectorXlsx::total() const { return m_libro->parte ? m_libro->parte->declarado : 0; }

// A forward-only walk that returns true at the end of each row. The flags can be local because a
// row starts and ends within one call; reader position, row number and end mark stay in Libro. An
// empty row element gives no result, so the caller sees a jump in fila.numero and not an empty
// row.
bool LectorXlsx::siguiente(FilaPlanilla& fila) {
    Libro& l = *m_libro;
    if (l.terminado || !l.lector)
        return false;
    xmlTextReaderPtr r = l.lector;
    QStringList celdas;
    bool enFila = false, enCelda = false, enValor = false, enEnLinea = false, enTexto = false, enFonetica = false;
    int numero = 0, columna = -1, estilo = 0;
    TipoCelda tipoCelda = TipoCelda::Numero;
    QByteArray valor;
    auto terminar = [&](const QString& motivo) {
        l.terminado = true;
        return fallar(motivo);
    };
    int paso = 0;
    while ((paso = xmlTextReaderRead(r)) == 1) {
        const int tipo = xmlTextReaderNodeType(r);
        if (tipo == XML_READER_TYPE_ELEMENT) {
            const xmlChar* nombre = xmlTextReaderConstLocalName(r);
            // Asked before the attributes are walked, while the reader is on the element. Empty
            // elements have no end event, so none of the flags below is raised for them.
            const bool vacio = xmlTextReaderIsEmptyElement(r);
            if (es(nombre, "row")) {
                xmlChar* n = xmlTextReaderGetAttribute(r, BAD_CAST "r");
                // A row without a number follows the last one: after row 7 it is row 8.
                numero = n ? std::atoi(reinterpret_cast<const char*>(n)) : l.ultimaFila + 1;
                xmlFree(n);
                if (numero <= 0 || numero > Planilla::kMaxFilas)
                    return terminar(QStringLiteral("La hoja «%1» tiene filas más allá de la última de una planilla "
                                                   "(%2).")
                                        .arg(l.hoja, cantidad(Planilla::kMaxFilas)));
                l.ultimaFila = numero;
                celdas.clear();
                columna = -1;
                enFila = !vacio;
            } else if (es(nombre, "c") && enFila) {
                int referida = -1;
                tipoCelda = TipoCelda::Numero;
                estilo = 0;
                while (xmlTextReaderMoveToNextAttribute(r) == 1) {
                    const xmlChar* atributo = xmlTextReaderConstLocalName(r);
                    const xmlChar* v = xmlTextReaderConstValue(r);
                    if (es(atributo, "r"))
                        referida = columnaDeReferencia(v);
                    else if (es(atributo, "t"))
                        tipoCelda = tipoDe(v);
                    else if (es(atributo, "s"))
                        estilo = std::atoi(reinterpret_cast<const char*>(v));
                }
                // Back from the last attribute to the element that holds it.
                xmlTextReaderMoveToElement(r);
                // After a cell in C (2), one without a reference goes to D (3). A reference past
                // the last column becomes kMaxColumnas, which the next check refuses.
                columna = referida >= 0 ? referida : referida == -1 ? columna + 1 : Planilla::kMaxColumnas;
                if (columna >= Planilla::kMaxColumnas)
                    return terminar(QStringLiteral("La fila %1 de la hoja «%2» tiene celdas más allá de la última "
                                                   "columna de una planilla (XFD, la %3.ª).")
                                        .arg(numero)
                                        .arg(l.hoja, cantidad(Planilla::kMaxColumnas)));
                valor.clear();
                // A cell with only a style still moves columna, so that the next one without a
                // reference falls in its place.
                enCelda = !vacio;
            } else if (enCelda && es(nombre, "v")) {
                enValor = !vacio;
            } else if (enCelda && es(nombre, "is")) {
                enEnLinea = !vacio;
            } else if (enEnLinea && es(nombre, "rPh")) {
                enFonetica = !vacio;
            } else if (enEnLinea && !enFonetica && es(nombre, "t")) {
                enTexto = !vacio;
            }
        } else if (tipo == XML_READER_TYPE_END_ELEMENT) {
            const xmlChar* nombre = xmlTextReaderConstLocalName(r);
            if (es(nombre, "v")) {
                enValor = false;
            } else if (es(nombre, "t")) {
                enTexto = false;
            } else if (es(nombre, "rPh")) {
                enFonetica = false;
            } else if (es(nombre, "is")) {
                enEnLinea = false;
            } else if (es(nombre, "c") && enCelda) {
                enCelda = false;
                QString texto;
                switch (tipoCelda) {
                case TipoCelda::Compartido: {
                    bool ok = false;
                    const qsizetype i = QByteArray(valor).trimmed().toLongLong(&ok);
                    // With three texts inicios has four entries: index 2 passes (3 < 4) and index
                    // 3 doesn't. qMax covers a book without shared texts, where inicios is empty
                    // and every index is refused.
                    if (!ok || i < 0 || size_t(i) + 1 >= qMax<size_t>(l.inicios.size(), 1))
                        return terminar(danada(QStringLiteral("la celda %1%2 de la hoja «%3» remite a un texto "
                                                              "compartido que no existe.")
                                                   .arg(Planilla::letra(columna))
                                                   .arg(numero)
                                                   .arg(l.hoja)));
                    texto = l.textoCompartido(i);
                    break;
                }
                case TipoCelda::EnLinea:
                    texto = sinEscapes(QString::fromUtf8(valor));
                    break;
                case TipoCelda::Formula:
                case TipoCelda::Error:
                    texto = QString::fromUtf8(valor);
                    break;
                case TipoCelda::Booleano:
                    // Anything but "1" or "true" counts as false, empty content included.
                    texto =
                        valor.trimmed() == "1" || valor.trimmed() == "true" ? QStringLiteral("1") : QStringLiteral("0");
                    break;
                case TipoCelda::Fecha: {
                    // Only the day is kept: "2024-03-05T10:30:00" gives 05/03/2024. Content that
                    // isn't a date stays as written.
                    const QDate d = QDate::fromString(QString::fromLatin1(valor.left(10)), Qt::ISODate);
                    texto = d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString::fromUtf8(valor);
                    break;
                }
                case TipoCelda::Numero: {
                    const QByteArray v = valor.trimmed();
                    if (v.isEmpty())
                        break;
                    double numeroCelda = 0;
                    const auto [fin, e] = std::from_chars(v.constData(), v.constData() + v.size(), numeroCelda);
                    // The whole content must be a number: "12abc" is kept as text and not cut to
                    // 12. from_chars expects a decimal point whatever the system's language.
                    if (e != std::errc() || fin != v.constData() + v.size()) {
                        texto = QString::fromUtf8(v);
                        break;
                    }
                    // The style number comes from the book, so it is checked against the table. A
                    // value under 1, such as the 0.5 of a time alone, is shown as a number even
                    // with a date style.
                    const bool fecha = estilo >= 0 && size_t(estilo) < l.estilosFecha.size() &&
                                       l.estilosFecha[size_t(estilo)] && numeroCelda >= 1 && numeroCelda < 2958466;
                    // floor drops the time of day: 45292.75 counts 45292 days from 30/12/1899 and
                    // gives 01/01/2024.
                    if (fecha)
                        texto = (l.fecha1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30))
                                    .addDays(qint64(std::floor(numeroCelda)))
                                    .toString(QStringLiteral("dd/MM/yyyy"));
                    else
                        texto = textoNumero(numeroCelda);
                    break;
                }
                }
                // Empty cells don't lengthen the list: a row with texts in A and C gives three
                // entries, the second empty, and nothing after C. Whoever takes a column must
                // check it against the size.
                if (!texto.isEmpty()) {
                    if (celdas.size() <= columna)
                        celdas.resize(columna + 1);
                    celdas[columna] = texto;
                }
            } else if (es(nombre, "row") && enFila) {
                // The row's number in the sheet, not a count of the rows returned.
                fila.numero = numero;
                fila.celdas = std::move(celdas);
                return true;
            } else if (es(nombre, "sheetData")) {
                // The rest of the part isn't read, so leido may end below total.
                l.terminado = true;
                return false;
            }
        } else if (tipo == XML_READER_TYPE_TEXT || tipo == XML_READER_TYPE_CDATA ||
                   tipo == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || tipo == XML_READER_TYPE_WHITESPACE) {
            // Only the value and the inline text are collected; a formula's own expression, in
            // <f>, is passed over. Whitespace nodes count too, or a text made only of spaces would
            // be lost.
            if (enValor || enTexto)
                valor.append(reinterpret_cast<const char*>(xmlTextReaderConstValue(r)));
        } else if (tipo == XML_READER_TYPE_DOCUMENT_TYPE) {
            return terminar(danada(
                QStringLiteral("su parte «%1» declara un DTD, que una planilla no lleva.").arg(l.parte->nombre)));
        }
    }
    // Covers both broken XML and a sheet that inflates beyond its declared size; fallaXml tells
    // them apart.
    if (paso < 0)
        return terminar(l.fallaXml(*l.parte));
    l.terminado = true;
    return false;
}
