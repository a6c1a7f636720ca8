/*
 * Builds a document as a libxml2 tree and saves it in ISO-8859-1, with room for a tail of elements
 * already written as bytes. Text for the tree is cleaned by textoPermitido and handed over in
 * UTF-8; the saver escapes and converts it. agregarAlFinal normally skips the tree and has
 * escribirElemento append to m_cola, which bytes() then splices in before the root's end tag. Tree
 * children therefore come out ahead of m_cola, whatever the order of the calls. Both routes write
 * the same kind of element, so a change in escaping or indentation must be made to both.
 */
#include "DocumentoXml.h"

#include "ErrorSalida.h"
#include "common/ErrorSistema.h"

#include <QFile>
#include <QIODevice>
#include <cstdio>
#include <cstring>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

namespace {
const char* const kCodificacion = "iso-8859-1";

QByteArray utf8(const QString& texto) { return DocumentoXml::textoPermitido(texto).toUtf8(); }
// Borrows the array's bytes: the QByteArray must be a named local that outlives the libxml2 call,
// which makes its own copy.
const xmlChar* x(const QByteArray& b) { return reinterpret_cast<const xmlChar*>(b.constData()); }

// Works on UTF-16 units, and both halves of a surrogate pair are above 0xFF, so characters beyond
// the BMP fail as well.
bool esLatin1(const QString& texto) {
    for (QChar c : texto)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}
} // namespace

DocumentoXml::DocumentoXml() : m_doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"))) {}

DocumentoXml::~DocumentoXml() {
    if (m_doc)
        xmlFreeDoc(m_doc);
}

DocumentoXml::DocumentoXml(DocumentoXml&& otro) noexcept : m_doc(otro.m_doc), m_cola(std::move(otro.m_cola)) {
    // Ownership of the tree moves, and the null keeps the other object's destructor from freeing
    // it a second time.
    otro.m_doc = nullptr;
}

DocumentoXml& DocumentoXml::operator=(DocumentoXml&& otro) noexcept {
    // Without this test a self-move would free the tree and then keep a pointer to it.
    if (this != &otro) {
        if (m_doc)
            xmlFreeDoc(m_doc);
        m_doc = otro.m_doc;
        m_cola = std::move(otro.m_cola);
        otro.m_doc = nullptr;
    }
    return *this;
}

xmlNode* DocumentoXml::raiz() const { return xmlDocGetRootElement(m_doc); }

xmlNode* DocumentoXml::crearRaiz(const QString& nombre) {
    const QByteArray n = utf8(nombre);
    xmlNode* nodo = xmlNewDocNode(m_doc, nullptr, x(n), nullptr);
    xmlDocSetRootElement(m_doc, nodo);
    // The tree owns the node from here on; callers must not free it.
    return nodo;
}

xmlNode* DocumentoXml::agregarElemento(xmlNode* padre, const QString& nombre, const QString& texto) {
    const QByteArray n = utf8(nombre);
    // The content argument stays null because xmlNewDocNode would read entity references in it;
    // the text goes in through agregarTexto instead.
    xmlNode* nodo = xmlNewDocNode(padre->doc, nullptr, x(n), nullptr);
    xmlAddChild(padre, nodo);
    if (!texto.isEmpty())
        agregarTexto(nodo, texto);
    return nodo;
}

xmlNode* DocumentoXml::agregarElemento(xmlNode* padre, const char* nombre, const QString& texto) {
    xmlNode* nodo = xmlNewDocNode(padre->doc, nullptr, reinterpret_cast<const xmlChar*>(nombre), nullptr);
    xmlAddChild(padre, nodo);
    if (!texto.isEmpty())
        agregarTexto(nodo, texto);
    return nodo;
}

void DocumentoXml::agregarTexto(xmlNode* elemento, const QString& texto) {
    // A raw text node: the saver escapes it, so "&" and "<" in data stay data.
    const QByteArray t = utf8(texto);
    // The length is in UTF-8 bytes, not characters: "é" counts 2. xmlAddChild may merge the new
    // node into a neighbouring text node and free it, so its pointer is not kept.
    xmlAddChild(elemento, xmlNewDocTextLen(elemento->doc, x(t), t.size()));
}

void DocumentoXml::agregarCData(xmlNode* elemento, const QString& texto) {
    // Cleaned before the tests, because dropping a forbidden character can join a "]]" and a ">"
    // that it kept apart.
    const QString limpio = textoPermitido(texto);
    // Inside CDATA the saver cannot use character references, and "]]>" would end the section.
    if (!esLatin1(limpio) || limpio.contains(QLatin1String("]]>"))) {
        agregarTexto(elemento, limpio);
        return;
    }
    const QByteArray t = limpio.toUtf8();
    xmlAddChild(elemento, xmlNewCDataBlock(elemento->doc, x(t), t.size()));
}

void DocumentoXml::fijarAtributo(xmlNode* elemento, const QString& nombre, const QString& valor) {
    const QByteArray n = utf8(nombre), v = utf8(valor);
    // xmlSetProp replaces the value when the attribute already exists.
    xmlSetProp(elemento, x(n), x(v));
}

xmlNode* DocumentoXml::ultimoHijo(xmlNode* padre) { return xmlGetLastChild(padre); }

void DocumentoXml::agregarAlFinal(const char* nombre, const QString& texto) {
    xmlNode* r = raiz();
    // A root without children is saved as a self-closed tag, which leaves bytes() no end tag to
    // insert before, and escribirElemento has no self-closed form for an empty text. Both cases go
    // through the tree.
    if (!r || !r->children || texto.isEmpty()) {
        agregarElemento(r, nombre, texto);
        return;
    }
    escribirElemento(m_cola, nombre, texto);
}

void DocumentoXml::escribirElemento(QByteArray& cola, const char* nombre, const QString& texto) {
    // As the saver writes a child of the root: indented, escaped, in ISO-8859-1 with character
    // references for what it cannot hold, without the characters XML forbids.
    const qsizetype largoNombre = qsizetype(std::strlen(nombre));
    const qsizetype largo = texto.size();
    // Worst case: every character a reference of up to 10 bytes.
    const qsizetype maximo = 2 * largoNombre + 8 + 10 * largo;
    const qsizetype inicio = cola.size();
    // Capacity at least doubles when it runs out, so appending a long series of records does not
    // copy the whole tail each time.
    if (cola.capacity() - inicio < maximo)
        cola.reserve(std::max(2 * cola.capacity(), inicio + maximo));
    cola.resize(inicio + maximo);
    char* d = cola.data() + inicio;
    // Copies without a bounds check; maximo is what keeps d inside the array.
    auto poner = [&d](const char* t, qsizetype n) {
        std::memcpy(d, t, size_t(n));
        d += n;
    };
    poner("  <", 3);
    poner(nombre, largoNombre);
    *d++ = '>';
    const QChar* c = texto.constData();
    for (qsizetype i = 0; i < largo; ++i) {
        const char16_t u = c[i].unicode();
        // Up to 0xFF the code point is also the ISO-8859-1 byte, so "é" (U+00E9) is written as the
        // single byte E9.
        if (u >= 0x20 && u <= 0xFF && u != u'<' && u != u'>' && u != u'&') {
            *d++ = char(u);
            continue;
        }
        switch (u) {
        case u'<':
            poner("&lt;", 4);
            continue;
        case u'>':
            poner("&gt;", 4);
            continue;
        case u'&':
            poner("&amp;", 5);
            continue;
        case u'\r':
            // A parser turns a bare carriage return into a line feed; the reference preserves it.
            poner("&#13;", 5);
            continue;
        case u'\t':
        case u'\n':
            *d++ = char(u);
            continue;
        default:
            break;
        }
        if (u < 0x20 || u == 0xFFFE || u == 0xFFFF)
            continue;
        char32_t punto = u;
        // A pair becomes one reference and uses up both units: D83D DE00 gives "&#128512;". A half
        // without its partner is dropped.
        if (c[i].isHighSurrogate()) {
            if (i + 1 >= largo || !c[i + 1].isLowSurrogate())
                continue;
            punto = QChar::surrogateToUcs4(c[i], c[i + 1]);
            ++i;
        } else if (c[i].isLowSurrogate()) {
            continue;
        }
        char numero[16];
        const int n = std::snprintf(numero, sizeof numero, "&#%u;", unsigned(punto));
        poner(numero, n);
    }
    poner("</", 2);
    poner(nombre, largoNombre);
    poner(">\n", 2);
    // Gives back the unused part of the worst case; without it the tail would hold leftover bytes.
    cola.resize(d - cola.constData());
}

QString DocumentoXml::textoPermitido(const QString& texto) {
    bool limpio = true;
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF) {
            limpio = false;
            break;
        }
    }
    // Clean text, the usual case, is returned as the same shared string; the rebuilding below runs
    // only when something has to go.
    if (limpio && !texto.isEmpty()) {
        // Lone surrogates are dropped by the check below; well-formed pairs stay.
        bool pares = true;
        for (int i = 0; i < texto.size() && pares; ++i) {
            const QChar c = texto.at(i);
            if (c.isHighSurrogate())
                pares = i + 1 < texto.size() && texto.at(++i).isLowSurrogate();
            else if (c.isLowSurrogate())
                pares = false;
        }
        if (pares)
            return texto;
    }
    QString salida;
    salida.reserve(texto.size());
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D) || u == 0xFFFE || u == 0xFFFF)
            continue;
        if (c.isHighSurrogate()) {
            // A lone high half is dropped without advancing i, so the unit after it is still
            // judged on its own.
            if (i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) {
                salida += c;
                salida += texto.at(++i);
            }
            continue;
        }
        if (c.isLowSurrogate())
            continue;
        salida += c;
    }
    return salida;
}

QByteArray DocumentoXml::bytes() const {
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr ctx = xmlSaveToBuffer(buffer, kCodificacion, XML_SAVE_FORMAT);
    if (!ctx) {
        xmlBufferFree(buffer);
        throw ErrorSalida(QStringLiteral("No se pudo preparar el documento XML."));
    }
    const long escrito = xmlSaveDoc(ctx, m_doc);
    // Closing flushes what the context still holds, so it must come before the buffer is read.
    xmlSaveClose(ctx);
    if (escrito < 0) {
        xmlBufferFree(buffer);
        throw ErrorSalida(QStringLiteral("No se pudo escribir el documento XML."));
    }
    QByteArray salida(reinterpret_cast<const char*>(xmlBufferContent(buffer)), xmlBufferLength(buffer));
    xmlBufferFree(buffer);
    if (!m_cola.isEmpty()) {
        // The elements kept as bytes go just before the root's end tag, the last line.
        const QByteArray cierre = "</" + QByteArray(reinterpret_cast<const char*>(raiz()->name)) + ">";
        // Searched from the end, so a nested element with the root's name is not taken for the
        // root.
        const qsizetype donde = salida.lastIndexOf(cierre);
        if (donde < 0)
            throw ErrorSalida(QStringLiteral("No se pudo escribir el documento XML."));
        salida.insert(donde, m_cola);
    }
    return salida;
}

bool DocumentoXml::guardar(QIODevice& destino, QString* error) const {
    try {
        // The whole document is serialised before the first write, so a failure here writes
        // nothing to the device.
        const QByteArray b = bytes();
        if (destino.write(b) != b.size()) {
            if (error)
                *error = textoErrorDispositivo(destino);
            return false;
        }
        return true;
    } catch (const ErrorSalida& e) {
        if (error)
            *error = e.mensaje();
        return false;
    }
}

bool DocumentoXml::guardar(const QString& ruta, QString* error) const {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error =
                QStringLiteral("No se pudo escribir el archivo «%1»: %2").arg(ruta, textoErrorDispositivo(archivo));
        return false;
    }
    const bool ok = guardar(archivo, error);
    // Closing flushes QFile's buffer, and a write can fail only then; that is why the error is
    // checked afterwards.
    archivo.close();
    return ok && archivo.error() == QFileDevice::NoError;
}
