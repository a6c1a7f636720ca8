/*
 * Turns a Libro into the XML parts of a spreadsheet package and packs them into a zip assembled
 * byte by byte in memory. bytes chains partes and zip; a test may instead take the parts, alter
 * one or its declarado, and call zip itself. Sheet names, rows, texts and styles enter the XML as
 * given, so callers must supply them already escaped.
 */
#include "LibroXlsx.h"

#include <QFile>
#include <zlib.h>

namespace LibroXlsx {

namespace {

void u16(QByteArray& b, quint32 v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
// Low half first, as zip's little-endian fields require: 0x04034b50 is written as the bytes 50 4b
// 03 04.
void u32(QByteArray& b, quint32 v) {
    u16(b, v & 0xffff);
    u16(b, v >> 16);
}

// Compresses, despite its name. The -15 asks for raw deflate without zlib's header and trailer,
// the form zip entries hold, and deflateBound sizes the buffer so that one deflate call can
// finish.
QByteArray desinflado(const QByteArray& datos) {
    z_stream s{};
    deflateInit2(&s, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    QByteArray salida(int(deflateBound(&s, uLong(datos.size()))), '\0');
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.constData()));
    s.avail_in = uInt(datos.size());
    s.next_out = reinterpret_cast<Bytef*>(salida.data());
    s.avail_out = uInt(salida.size());
    deflate(&s, Z_FINISH);
    salida.resize(qsizetype(s.total_out));
    deflateEnd(&s);
    return salida;
}

const QByteArray kNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const QByteArray kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

} // namespace

QByteArray zip(const std::vector<Parte>& partes) {
    QByteArray salida, central;
    for (const Parte& p : partes) {
        const QByteArray comprimido = desinflado(p.datos);
        // Taken over the real uncompressed data, so it stays true even when the declared size is
        // falsified.
        const quint32 crc =
            quint32(crc32(0, reinterpret_cast<const Bytef*>(p.datos.constData()), uInt(p.datos.size())));
        // Zero counts as a declared size; only a negative value selects the real one. The result
        // goes into both the local and the central header, so the two agree.
        const quint32 tamano = quint32(p.declarado >= 0 ? p.declarado : p.datos.size());
        // Must be read before the local header is appended. The first part gets 0; if its name has
        // 11 bytes and its data compress to 100, the second gets 30 + 11 + 100 = 141.
        const quint32 desplazamiento = quint32(salida.size());
        u32(salida, 0x04034b50);
        // Version 2.0 needed, no flags, method 8 (deflate), time zero and date 0x21, which is 1
        // January 1980; fixed values keep the date out of the output.
        for (const quint32 v : {20u, 0u, 8u, 0u, 0x21u})
            u16(salida, v);
        u32(salida, crc);
        u32(salida, quint32(comprimido.size()));
        u32(salida, tamano);
        u16(salida, quint32(p.nombre.size()));
        u16(salida, 0);
        salida += p.nombre + comprimido;

        u32(central, 0x02014b50);
        for (const quint32 v : {20u, 20u, 0u, 8u, 0u, 0x21u})
            u16(central, v);
        u32(central, crc);
        u32(central, quint32(comprimido.size()));
        u32(central, tamano);
        u16(central, quint32(p.nombre.size()));
        // Extra field length, comment length, disk number and internal attributes, all zero; the
        // external attributes follow.
        for (int i = 0; i < 4; ++i)
            u16(central, 0);
        u32(central, 0);
        u32(central, desplazamiento);
        central += p.nombre;
    }
    // Measured before the directory is appended, because the closing record must point at its
    // first byte.
    const quint32 inicioCentral = quint32(salida.size());
    salida += central;
    u32(salida, 0x06054b50);
    u16(salida, 0);
    u16(salida, 0);
    u16(salida, quint32(partes.size()));
    u16(salida, quint32(partes.size()));
    u32(salida, quint32(central.size()));
    u32(salida, inicioCentral);
    u16(salida, 0);
    return salida;
}

std::vector<Parte> partes(const Libro& libro) {
    std::vector<Parte> p;
    p.push_back({"_rels/.rels", "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/"
                                "package/2006/relationships\"><Relationship Id=\"rId1\" Type=\"" +
                                    kRel + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"});
    QByteArray hojas, relaciones;
    for (qsizetype i = 0; i < libro.hojas.size(); ++i) {
        // Sheet 0 becomes sheet1.xml, sheetId 1 and rId1; the workbook and its relationships must
        // use the same id to reach the part.
        const QByteArray n = QByteArray::number(i + 1);
        hojas += "<sheet name=\"" + libro.hojas[i].toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        relaciones += "<Relationship Id=\"rId" + n + "\" Type=\"" + kRel + "/worksheet\" Target=\"worksheets/sheet" +
                      n + ".xml\"/>";
        // A sheet with no matching item in filas gets an empty sheetData, because value(i) returns
        // an empty array.
        p.push_back({"xl/worksheets/sheet" + n + ".xml", "<?xml version=\"1.0\"?><worksheet xmlns=\"" + kNs +
                                                             "\"><sheetData>" + libro.filas.value(i) +
                                                             "</sheetData></worksheet>"});
    }
    if (!libro.textos.isEmpty()) {
        // rIdT, like rIdE below, cannot collide with the numbered sheet ids.
        relaciones += "<Relationship Id=\"rIdT\" Type=\"" + kRel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        p.push_back(
            {"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst xmlns=\"" + kNs + "\">" + libro.textos + "</sst>"});
    }
    if (!libro.estilos.isEmpty()) {
        relaciones += "<Relationship Id=\"rIdE\" Type=\"" + kRel + "/styles\" Target=\"styles.xml\"/>";
        p.push_back({"xl/styles.xml",
                     "<?xml version=\"1.0\"?><styleSheet xmlns=\"" + kNs + "\">" + libro.estilos + "</styleSheet>"});
    }
    p.push_back({"xl/workbook.xml", "<?xml version=\"1.0\"?><workbook xmlns=\"" + kNs + "\" xmlns:r=\"" + kRel + "\">" +
                                        (libro.fecha1904 ? QByteArray("<workbookPr date1904=\"1\"/>") : QByteArray()) +
                                        "<sheets>" + hojas + "</sheets></workbook>"});
    p.push_back({"xl/_rels/workbook.xml.rels",
                 "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                 "relationships\">" +
                     relaciones + "</Relationships>"});
    return p;
}

QByteArray bytes(const Libro& libro) { return zip(partes(libro)); }

bool escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace LibroXlsx
