#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;
typedef struct _xmlDoc xmlDoc;
typedef struct _xmlNode xmlNode;

// An XML document of the declaration output. It is always saved in ISO-8859-1 with the
// declaration <?xml version="1.0" encoding="iso-8859-1"?>; text the encoding cannot hold is
// written as character references, and characters XML forbids are dropped.
class DocumentoXml {
public:
    DocumentoXml();
    ~DocumentoXml();
    DocumentoXml(const DocumentoXml&) = delete;
    DocumentoXml& operator=(const DocumentoXml&) = delete;
    DocumentoXml(DocumentoXml&& otro) noexcept;
    DocumentoXml& operator=(DocumentoXml&& otro) noexcept;

    xmlDoc* doc() const { return m_doc; }
    xmlNode* raiz() const;
    xmlNode* crearRaiz(const QString& nombre);

    // Appends an element, with its text when given (an empty text leaves it empty).
    static xmlNode* agregarElemento(xmlNode* padre, const QString& nombre, const QString& texto = {});
    // The same for a fixed name already in UTF-8 (the many records of a declaration).
    static xmlNode* agregarElemento(xmlNode* padre, const char* nombre, const QString& texto);
    static void agregarTexto(xmlNode* elemento, const QString& texto);
    // A CDATA section holds only text the encoding can write as it is; anything else goes in as text.
    static void agregarCData(xmlNode* elemento, const QString& texto);
    static void fijarAtributo(xmlNode* elemento, const QString& nombre, const QString& valor);
    static xmlNode* ultimoHijo(xmlNode* padre);

    // Appends a text element to the root after everything else the root will hold, written
    // straight as saved bytes: a declaration has hundreds of thousands of records, and a tree
    // node each would cost their memory many times over. The root must already have a child.
    void agregarAlFinal(const char* nombre, const QString& texto);
    // One non-empty text element of the root as agregarAlFinal writes it, appended to cola: the
    // records are written before the document that will hold them exists.
    static void escribirElemento(QByteArray& cola, const char* nombre, const QString& texto);

    // The saved bytes; throws ErrorSalida when the document cannot be serialised.
    QByteArray bytes() const;
    bool guardar(QIODevice& destino, QString* error = nullptr) const;
    bool guardar(const QString& ruta, QString* error = nullptr) const;

    // Text as XML 1.0 allows it (control characters and non-characters dropped).
    static QString textoPermitido(const QString& texto);

private:
    xmlDoc* m_doc = nullptr;
    QByteArray m_cola;
};
