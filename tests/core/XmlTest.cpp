/*
 * Checks how query results become XML and how the document turns into bytes. GeneradorXML runs a
 * SELECT on the connection it was given and reads each column alias as an element name with an
 * optional format, while DocumentoXml holds the tree and encodes it as Latin-1. Most checks
 * compare exact output text, so padding, rounding, escaping and indentation are all part of what
 * is fixed here. The last test needs no database and compares two ways of adding records to a
 * document.
 */
#include "apoyo/DeclaracionDatos.h"
#include "output/DocumentoXml.h"
#include "output/ErrorSalida.h"
#include "output/GeneradorXML.h"

#include <QBuffer>
#include <QDate>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <libxml/tree.h>

namespace {

// A SELECT of one bound value under one alias, written into a section, read back as saved text.
QString seccion(ConexionBD& db, const QString& alias, const QVariant& valor) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("R"));
    GeneradorXML g;
    g.AsignarConexionXml(db);
    g.AgregarSeccionXml(raiz, QStringLiteral("S"), QStringLiteral("SELECT ? AS '%1'").arg(alias), {valor});
    const QString texto = QString::fromLatin1(doc.bytes());
    // The opening mark is sought without its closing bracket, so a section that carries an
    // attribute or has no content is found too.
    const int desde = texto.indexOf(QLatin1String("<S"));
    const int hasta = texto.indexOf(QLatin1String("</R>"));
    // All spaces and line breaks go, so the expected texts do not depend on indentation. Spaces
    // inside a value or before an attribute go as well, which is why MERCADO S.A. is expected as
    // MERCADOS.A. and the attribute Tipo sits right against the S.
    return texto.mid(desde, hasta - desde).trimmed().remove(QLatin1Char('\n')).remove(QLatin1Char(' '));
}

class Xml : public ::testing::Test {
protected:
    void SetUp() override {
        // Opening creates the file and gives it a name; closing leaves it on disk until archivo is
        // destroyed, so Abrir receives the path of an existing, empty file.
        ASSERT_TRUE(archivo.open());
        archivo.close();
        ASSERT_EQ(db.Abrir(archivo.fileName(), {}, {}), 0);
    }
    // Must outlive db, which has the file open; members are destroyed in reverse order of
    // declaration.
    QTemporaryFile archivo;
    ConexionBD db;
};

} // namespace

TEST_F(Xml, AliasYFormatosComoLosEscribeLaSeccion) {
    struct Caso {
        const char* prueba;
        const char* alias;
        QVariant valor;
        const char* esperado;
    };
    // After the slash, L gives the width and D the decimals kept. With L15D1, 1234.56 rounds to
    // 1234.6, loses its point to become 12346 and gets ten zeros in front to reach fifteen digits.
    const Caso casos[] = {
        {"mes de un dígito a dos", "PERIODO/L02D0", 1, "<S><PERIODO>01</PERIODO></S>"},
        {"rectificación cero a dos dígitos", "N-RECTIF/L02D0", 0, "<S><N-RECTIF>00</N-RECTIF></S>"},
        {"importe cero con un decimal: quince ceros", "I-A-PAGAR/L15D1", QStringLiteral("0"),
         "<S><I-A-PAGAR>000000000000000</I-A-PAGAR></S>"},
        {"importe redondeado a un decimal", "I-A-PAGAR/L15D1", 1234.56,
         "<S><I-A-PAGAR>000000000012346</I-A-PAGAR></S>"},
        {"texto numérico conserva sus ceros", "C-CONCEP/L03D0", QStringLiteral("001"),
         "<S><C-CONCEP>001</C-CONCEP></S>"},
        {"texto no numérico tal cual", "C-FORMUL/L04D0", QStringLiteral("201B"), "<S><C-FORMUL>201B</C-FORMUL></S>"},
        {"razón social en mayúsculas, sin relleno", "C-RAZON-SOCIAL/L50D0", QStringLiteral("  Mercado s.a. "),
         "<S><C-RAZON-SOCIAL>MERCADOS.A.</C-RAZON-SOCIAL></S>"},
        {"razón social nula: cincuenta ceros", "C-RAZON-SOCIAL/L50D0", QVariant(),
         "<S><C-RAZON-SOCIAL>00000000000000000000000000000000000000000000000000</C-RAZON-SOCIAL></S>"},
        {"texto vacío: elemento vacío", "C-DESCRIP-MULTA/L20D0", QStringLiteral(""), "<S><C-DESCRIP-MULTA/></S>"},
        {"fecha como yyyymmdd", "F-VENCIM/", QStringLiteral("15/02/2004"), "<S><F-VENCIM>20040215</F-VENCIM></S>"},
        {"fecha nula: ocho ceros", "F-VENCIM/", QVariant(), "<S><F-VENCIM>00000000</F-VENCIM></S>"},
        {"valor plano", "ANIO", 2004, "<S><ANIO>2004</ANIO></S>"},
        {"valor plano nulo es 0", "ANIO", QVariant(), "<S><ANIO>0</ANIO></S>"},
        {"importe negativo sin signo", "I-A-PAGAR/L15D1", -12.5, "<S><I-A-PAGAR>000000000000125</I-A-PAGAR></S>"},
        {"CUIT con guiones: sus dígitos", "N-CUIT/C", QStringLiteral("20-12345678-9"),
         "<S><N-CUIT>20123456789</N-CUIT></S>"},
        {"atributo en mayúsculas", "attTipo", QStringLiteral("xml_"), "<STipo=\"XML_\"/>"},
        {"caracteres reservados escapados", "NOMBRE", QStringLiteral("A & B <C>"),
         "<S><NOMBRE>A&amp;B&lt;C&gt;</NOMBRE></S>"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(seccion(db, QLatin1String(c.alias), c.valor), QLatin1String(c.esperado)) << c.prueba;
}

TEST_F(Xml, FormatearValorXmlSinConexion) {
    struct Caso {
        const char* valor;
        const char* formato;
        const char* esperado;
    };
    // The pattern decides more than the width: 00 rounds 7,5 up to 08, while 0000 cuts 1234,9 down
    // to 1234. The case 1,005 must give 101 although the nearest double lies just below 1.005, so
    // rounding the binary value as it stands would give 100.
    const Caso casos[] = {
        {"1234,56", "00000000000000.0", "000000000012346"},
        {"1,005", "0.00", "101"},
        {"7", "00", "07"},
        {"7,5", "00", "08"},
        {"2004", "", "2004"},
        {"1234,9", "0000", "1234"},
        {"abc", "0", "abc"},
        {"15/02/2004", "YYYYMMDD", "20040215"},
        {"0", "YYYYMMDD", "00000000"},
        {"x", "CDATA", "x"},
        {"20-1-9", "CUIT", "2019"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(GeneradorXML::FormatearValorXml(QLatin1String(c.valor), QLatin1String(c.formato)),
                  QLatin1String(c.esperado))
            << c.valor << " " << c.formato;
}

TEST_F(Xml, SeccionSinSelectOSinFilasQuedaVacia) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("R"));
    GeneradorXML g;
    g.AsignarConexionXml(db);
    g.AgregarSeccionXml(raiz, QStringLiteral("A"), QStringLiteral("   "));
    g.AgregarSeccionXml(raiz, QStringLiteral("B"), QStringLiteral("SELECT 1 AS 'X' WHERE 0"));
    // The line break and the two spaces are the saver's indentation, so the layout between
    // sections is fixed here as well.
    EXPECT_TRUE(doc.bytes().contains("<A/>\n  <B/>"));
}

TEST_F(Xml, AliasMalFormadoSeInforma) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("R"));
    GeneradorXML g;
    g.AsignarConexionXml(db);
    // The alias has an L part but no D part, so it is neither a bare name nor a complete format.
    EXPECT_THROW(g.AgregarSeccionXml(raiz, QStringLiteral("S"), QStringLiteral("SELECT 1 AS 'X/L10'")), ErrorSalida);
}

TEST_F(Xml, DocumentoEnLatin1ConSuDeclaracion) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("R"));
    DocumentoXml::agregarElemento(raiz, QStringLiteral("A"), QStringLiteral("Ñandú"));
    const QByteArray b = doc.bytes();
    EXPECT_TRUE(b.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n<R>"));
    // The literal is broken after D1 because a hex escape takes in every hex digit that follows,
    // and the next letter, a, is one. The control characters in the next test are split off for
    // the same reason.
    EXPECT_TRUE(b.contains("<A>\xD1"
                           "and\xFA</A>"))
        << b.toStdString();
    EXPECT_TRUE(DeclaracionDatos::xmlBienFormado(b));
}

TEST_F(Xml, TextoFueraDeLatin1NuncaCorrompeElDocumento) {
    DocumentoXml doc;
    xmlNode* raiz = doc.crearRaiz(QStringLiteral("R"));
    // Mixes letters that Latin-1 has, é and ó, with others it lacks, and ends with a character
    // that takes two UTF-16 units, so a surrogate pair must survive too.
    const QString raro = QStringLiteral("Caf\u00e9 \u20ac \u0141\u00f3d\u017a \U0001F600 fin");
    DocumentoXml::agregarElemento(raiz, QStringLiteral("T"), raro);
    // Character references are not recognised inside CDATA, so text outside the encoding cannot
    // just be escaped there as it can in plain content; reading C back below shows that none of it
    // was lost.
    DocumentoXml::agregarCData(DocumentoXml::agregarElemento(raiz, QStringLiteral("C")), raro);
    DocumentoXml::agregarCData(DocumentoXml::agregarElemento(raiz, QStringLiteral("L")), QStringLiteral("Año"));
    DocumentoXml::agregarElemento(raiz, QStringLiteral("K"),
                                  QStringLiteral("a\x01"
                                                 "b\x1f"
                                                 "c"));
    DocumentoXml::fijarAtributo(raiz, QStringLiteral("a"), raro);
    const QByteArray b = doc.bytes();
    QByteArray problema;
    ASSERT_TRUE(DeclaracionDatos::xmlBienFormado(b, &problema)) << problema.toStdString();
    // Read back, every character is what was written (control characters dropped).
    QByteArray leido;
    // The final dash makes xmllint read the document from its standard input.
    DeclaracionDatos::ejecutar(QStringLiteral("xmllint"),
                               {QStringLiteral("--encode"), QStringLiteral("UTF-8"), QStringLiteral("--xpath"),
                                QStringLiteral("string(/R/C)"), QStringLiteral("-")},
                               &leido, b);
    // xmllint ends the string with a line break, which chopped(1) takes off before comparing.
    EXPECT_EQ(QString::fromUtf8(leido).chopped(1), raro);
    DeclaracionDatos::ejecutar(QStringLiteral("xmllint"),
                               {QStringLiteral("--encode"), QStringLiteral("UTF-8"), QStringLiteral("--xpath"),
                                QStringLiteral("string(/R/@a)"), QStringLiteral("-")},
                               &leido, b);
    EXPECT_EQ(QString::fromUtf8(leido).chopped(1), raro);
    // Text that fits Latin-1 stays in a single CDATA section, with ñ as the one byte F1.
    EXPECT_TRUE(b.contains("<L><![CDATA[A\xF1o]]></L>"));
    EXPECT_TRUE(b.contains("<K>abc</K>"));
}

TEST_F(Xml, ElDocumentoSeEscribeEnUnDispositivo) {
    DocumentoXml doc;
    doc.crearRaiz(QStringLiteral("R"));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(doc.guardar(buffer));
    EXPECT_EQ(buffer.data(), doc.bytes());
}

// Records written straight as bytes read exactly as the saver would have written them as nodes.
TEST(DocumentoXmlCola, EscribeLosRegistrosComoElArbol) {
    // Each text aims at a place where the two writers could part: padding spaces, reserved
    // characters, carriage return and tab, control characters, code points outside Latin-1, its
    // upper range, and lone halves of a surrogate pair.
    const QString textos[] = {
        QStringLiteral("10 20111111112 OPERADOR S.R.L.        000123"),
        QStringLiteral("PEÑA Y CÍA <&> \"comillas\" 'apóstrofo' ÁÉÍÓÚÜ ñ ç"),
        QStringLiteral("fin de línea\r\nsalto y\ttab"),
        QStringLiteral("control \x01\x1f fuera"),
        QStringLiteral("fuera de latin-1: € 中 ") + QString::fromUcs4(U"\U0001F600") + QStringLiteral(" fin"),
        QStringLiteral("latin-1 alto: \u0080\u009f\u00a0\u00ff"),
        QString(QChar(0xD800)) + QStringLiteral(" suelto ") + QChar(0xDC00),
    };
    // arbol receives each record as a node and cola through agregarAlFinal; the same first child
    // in both means the records follow existing content.
    DocumentoXml arbol, cola;
    for (DocumentoXml* d : {&arbol, &cola}) {
        xmlNode* r = d->crearRaiz(QStringLiteral("RAIZ"));
        DocumentoXml::agregarElemento(r, QStringLiteral("CABECERA"), QStringLiteral("X"));
    }
    for (const QString& t : textos) {
        DocumentoXml::agregarElemento(arbol.raiz(), "DATOS", t);
        cola.agregarAlFinal("DATOS", t);
    }
    // Whole documents are compared, so the declaration, the indentation and the closing tag must
    // agree too.
    EXPECT_EQ(cola.bytes().toStdString(), arbol.bytes().toStdString());
}
