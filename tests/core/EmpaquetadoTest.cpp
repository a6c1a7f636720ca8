/*
 * Builds declaration archives and opens them again to check their contents, names and effect on
 * the destination folder. An outer zip holds the control document and an inner zip with the
 * declaration; its file name carries the MD5 of its own bytes. That makes identical input on the
 * same date produce the same name, and the tests on collisions and overwriting rest on this.
 * Streamed sources, read in pieces, must give the same result as whole buffers. The last test
 * covers compressed records that are read back as such a stream.
 */
#include "output/Empaquetado.h"
#include "apoyo/DeclaracionDatos.h"
#include "output/DocumentoXml.h"
#include "output/RegistrosComprimidos.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <zip.h>

using namespace DeclaracionDatos;

namespace {

// A fixed date, since it is written into the zip entries and so changes the bytes, the MD5 and the
// file name.
const QDateTime kDia(QDate(2024, 2, 10), QTime(0, 0));
const QString kBase = QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  ");

DocumentoXml documento(const QString& texto) {
    DocumentoXml doc;
    DocumentoXml::agregarElemento(doc.crearRaiz(QStringLiteral("R")), QStringLiteral("DATOS"), texto);
    return doc;
}

// Handed to GuardarYEmpaquetar as a callback that receives the size of the declaration and returns
// the control document. A 120-byte declaration would give <C>120</C>.
QByteArray control(qint64 tamanio) { return "<C>" + QByteArray::number(tamanio) + "</C>"; }

// Hidden files are listed too, so that a temporary file left behind under a dotted name would show
// up.
QStringList archivos(const QString& carpeta) { return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

} // namespace

TEST(Empaquetado, ArchivoExternoConControlYZipInternoConLaDeclaracion) {
    // 5007 bytes, nearly all the same letter, so deflating the entry clearly pays off.
    const QByteArray decl = QByteArray("<D>").append(QByteArray(5000, 'x')).append("</D>");
    const QByteArray zip = Empaquetado::empaquetar(decl, "<C/>", kDia);
    EXPECT_EQ(entradas(zip), (QStringList{QStringLiteral("Control.xml"), QStringLiteral("DJTolvanes.zip")}));
    EXPECT_EQ(entrada(zip, QStringLiteral("Control.xml")), QByteArray("<C/>"));
    const QByteArray interno = entrada(zip, QStringLiteral("DJTolvanes.zip"));
    EXPECT_EQ(entradas(interno), QStringList{QStringLiteral("DJTolvanes.xml")});
    EXPECT_EQ(entrada(interno, QStringLiteral("DJTolvanes.xml")), decl);

    // unzip agrees, for both archives, and every entry is deflated.
    QTemporaryDir dir;
    for (const auto& [nombre, bytes] :
         {std::pair{QStringLiteral("externo.zip"), zip}, std::pair{QStringLiteral("interno.zip"), interno}}) {
        QFile f(dir.filePath(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing flushes the bytes to disk before the external unzip reads the file.
        f.close();
        QByteArray salida;
        EXPECT_EQ(ejecutar(QStringLiteral("unzip"), {QStringLiteral("-t"), f.fileName()}, &salida), 0)
            << salida.toStdString();
        EXPECT_EQ(ejecutar(QStringLiteral("unzip"), {QStringLiteral("-v"), f.fileName()}, &salida), 0);
        // unzip -v prints the method of each entry: Stored would mean uncompressed, Defl:N is
        // normal deflate. The outer archive must deflate even the inner zip.
        EXPECT_FALSE(salida.contains("Stored")) << salida.toStdString();
        EXPECT_TRUE(salida.contains("Defl:N")) << salida.toStdString();
        // The date of the entries must be kDia and not the current time. Builds of unzip differ in
        // how they print dates, hence the two forms.
        EXPECT_TRUE(salida.contains("2024-02-10 00:00") || salida.contains("02-10-2024 00:00")) << salida.toStdString();
    }
}

// Equal input gives equal bytes; changing either the declaration or the day alone changes them.
// The overload that writes to a device must agree with the one that returns the bytes.
TEST(Empaquetado, MismosDocumentosMismoDiaMismosBytes) {
    const QByteArray a = Empaquetado::empaquetar("<D>1</D>", "<C/>", kDia);
    EXPECT_EQ(a, Empaquetado::empaquetar("<D>1</D>", "<C/>", kDia));
    EXPECT_NE(a, Empaquetado::empaquetar("<D>2</D>", "<C/>", kDia));
    EXPECT_NE(a, Empaquetado::empaquetar("<D>1</D>", "<C/>", kDia.addDays(1)));
    QBuffer b;
    b.open(QIODevice::WriteOnly);
    Empaquetado::empaquetar(b, "<D>1</D>", "<C/>", kDia);
    EXPECT_EQ(b.data(), a);
}

namespace {
// A document handed over in small uneven pieces, as a streamed declaration comes.
class FlujoEnPedazos : public Empaquetado::Flujo {
public:
    explicit FlujoEnPedazos(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 tamanio() const override { return m_bytes.size(); }
    // Goes back to the start, so the same object can be read more than once.
    bool abrir() override {
        m_leido = 0;
        return true;
    }
    qint64 leer(char* datos, qint64 n) override {
        // The piece is the smallest of what the caller asks for, what remains, and 1000 to 1006
        // bytes. With a large buffer the first reads give 1000, then 1006 (1000 % 7 = 6), then
        // 1004 (2006 % 7 = 4). At the end nothing remains and the result is 0.
        const qint64 parte = std::min({n, m_bytes.size() - m_leido, qint64(1000 + m_leido % 7)});
        std::memcpy(datos, m_bytes.constData() + m_leido, size_t(parte));
        m_leido += parte;
        return parte;
    }

private:
    QByteArray m_bytes;
    qint64 m_leido = 0;
};
} // namespace

// The archive of a document read in pieces is, byte for byte, the archive of the same bytes whole.
TEST(Empaquetado, UnDocumentoLeidoEnPedazosDaElMismoArchivo) {
    QByteArray decl = "<D>";
    // Each line takes 45 bytes, so the document has 2,700,007 bytes and needs well over two
    // thousand reads.
    for (int i = 0; i < 60000; ++i)
        decl += "<DATOS>10" + QByteArray::number(20000000000LL + i * 7919LL) + "0000070001234500</DATOS>\n";
    decl += "</D>";
    FlujoEnPedazos flujo(decl);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both archives in full.
    EXPECT_TRUE(Empaquetado::empaquetar(flujo, "<C/>", kDia) == Empaquetado::empaquetar(decl, "<C/>", kDia));
    // An empty stream returns 0 on its first read and must still give the archive of an empty
    // document.
    FlujoEnPedazos vacio{QByteArray()};
    EXPECT_TRUE(Empaquetado::empaquetar(vacio, "<C/>", kDia) == Empaquetado::empaquetar(QByteArray(), "<C/>", kDia));
}

TEST(Empaquetado, NombreConHuellaMd5) {
    const QByteArray bytes("abc");
    EXPECT_EQ(Empaquetado::huella(bytes), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(Empaquetado::NombreZipConHuella(kBase + QStringLiteral(".zip"), bytes),
              kBase + QStringLiteral("_900150983cd24fb0d6963f7d28e17f72.zip"));
    // The name is cut at its first dot, so ".v2" is dropped along with the extension before the
    // MD5 is added.
    EXPECT_EQ(Empaquetado::NombreZipConHuella(QStringLiteral("multa.v2.zip"), bytes),
              QStringLiteral("multa_900150983cd24fb0d6963f7d28e17f72.zip"));
}

TEST(Empaquetado, GuardaUnSoloArchivoConNombreDeHuellaYSinSueltos) {
    QTemporaryDir dir;
    const DocumentoXml doc = documento(QStringLiteral("uno"));
    const Empaquetado::Resultado r = Empaquetado::GuardarYEmpaquetar(dir.path(), kBase, doc, control, false, kDia);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    const QByteArray bytes = leerArchivo(r.ruta);
    // The MD5 is taken over the finished archive as it lies on disk, so the name can be checked
    // against the file.
    EXPECT_EQ(QFileInfo(r.ruta).fileName(),
              kBase + QLatin1Char('_') + Empaquetado::huella(bytes) + QStringLiteral(".zip"));
    EXPECT_EQ(archivos(dir.path()), QStringList{QFileInfo(r.ruta).fileName()});
    EXPECT_EQ(entrada(bytes, QStringLiteral("Control.xml")), control(doc.bytes().size()));
}

TEST(Empaquetado, SegundaGeneracionIgualChocaSinSobreescribirYSeReemplazaConSobreescribir) {
    QTemporaryDir dir;
    const DocumentoXml doc = documento(QStringLiteral("uno"));
    const Empaquetado::Resultado primera =
        Empaquetado::GuardarYEmpaquetar(dir.path(), kBase, doc, control, false, kDia);
    ASSERT_TRUE(primera.ok);
    // The same document and day give the same MD5 and therefore the same name. Without permission
    // to overwrite, the call fails and the first file stays alone.
    const Empaquetado::Resultado choque = Empaquetado::GuardarYEmpaquetar(dir.path(), kBase, doc, control, false, kDia);
    EXPECT_FALSE(choque.ok);
    EXPECT_EQ(choque.mensaje, QStringLiteral("Ya existe un archivo del contribuyente generado hoy en está carpeta."));
    EXPECT_EQ(archivos(dir.path()).size(), 1);

    // Another content: a second archive beside the first, unless overwriting.
    const DocumentoXml otro = documento(QStringLiteral("dos"));
    const Empaquetado::Resultado segunda =
        Empaquetado::GuardarYEmpaquetar(dir.path(), kBase, otro, control, false, kDia);
    ASSERT_TRUE(segunda.ok);
    EXPECT_EQ(archivos(dir.path()).size(), 2);
    // Overwriting removes both earlier archives of this base name, not just the one with the same
    // MD5. The name of the first comes back because the content is the same again.
    const Empaquetado::Resultado tercera = Empaquetado::GuardarYEmpaquetar(dir.path(), kBase, doc, control, true, kDia);
    ASSERT_TRUE(tercera.ok) << tercera.mensaje.toStdString();
    EXPECT_EQ(tercera.ruta, primera.ruta);
    EXPECT_EQ(archivos(dir.path()), QStringList{QFileInfo(primera.ruta).fileName()});
}

TEST(Empaquetado, SobreescribirSoloBorraLosDeLaMismaDeclaracion) {
    QTemporaryDir dir;
    // The base ends in "RECT 1- ", which differs from "RECT 10- " right after the 1. A match on a
    // shorter prefix would also delete the archive of rectification 10.
    const QString rect1 = QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJRectificativa - RECT 1- ");
    for (const QString& ajeno :
         {QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJRectificativa - RECT 10- _x.zip"),
          QStringLiteral("CUIT 30712345671 - PERIODO 202402 - TIPODJ Original -  _x.zip"),
          QStringLiteral("notas.txt")}) {
        QFile f(dir.filePath(ajeno));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile previo(dir.filePath(rect1 + QStringLiteral("_viejo.zip")));
    ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    previo.close();
    EXPECT_TRUE(Empaquetado::existeSalida(dir.path(), rect1));
    EXPECT_EQ(Empaquetado::archivosPrevios(dir.path(), rect1), QStringList{rect1 + QStringLiteral("_viejo.zip")});
    const Empaquetado::Resultado r =
        Empaquetado::GuardarYEmpaquetar(dir.path(), rect1, documento(QStringLiteral("x")), control, true, kDia);
    ASSERT_TRUE(r.ok);
    EXPECT_FALSE(QFile::exists(previo.fileName()));
    // Three unrelated files plus the new archive; the earlier archive of this declaration is gone.
    EXPECT_EQ(archivos(dir.path()).size(), 4);
}

TEST(Empaquetado, CarpetaInexistenteOSoloLecturaSeInformaYNoDejaNada) {
    QTemporaryDir dir;
    const DocumentoXml doc = documento(QStringLiteral("uno"));
    const QString falta = dir.filePath(QStringLiteral("no-existe"));
    Empaquetado::Resultado r = Empaquetado::GuardarYEmpaquetar(falta, kBase, doc, control, false, kDia);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, QStringLiteral("La carpeta de destino «%1» no existe.").arg(falta));

    QDir(dir.path()).mkdir(QStringLiteral("ro"));
    QString ro = dir.filePath(QStringLiteral("ro"));
    QFile::setPermissions(ro, QFile::ReadOwner | QFile::ExeOwner);
    QFile prueba(ro + QStringLiteral("/p"));
    if (prueba.open(QIODevice::WriteOnly)) {
        // Permissions do not stop this user (root): a folder of a read-only file system does.
        prueba.remove();
        ro = QStringLiteral("/proc");
    }
    r = Empaquetado::GuardarYEmpaquetar(ro, kBase, doc, control, false, kDia);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("No se pudo escribir en la carpeta de destino «%1»").arg(ro)))
        << r.mensaje.toStdString();
    // A failed save must leave neither an archive nor a partial file with the .tolvanes suffix.
    EXPECT_TRUE(archivos(ro).filter(QStringLiteral(".zip")).isEmpty());
    EXPECT_TRUE(archivos(ro).filter(QStringLiteral(".tolvanes")).isEmpty());
    // Gives the owner write access back before the temporary folder is removed. The path is built
    // again because ro may point to /proc by now.
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Records kept deflated read back, in pieces and more than once, as the bytes they were written as.
TEST(RegistrosComprimidos, SeLeenComoSeEscribieron) {
    RegistrosComprimidos registros;
    QByteArray esperado;
    for (int i = 0; i < 30000; ++i) {
        // Accents, the euro sign and markup characters make the byte length differ from the
        // character count and exercise the escaping done by escribirElemento.
        const QString texto = QStringLiteral("12%1 MERCADERÍA <%2> & €").arg(i * 7919).arg(i % 13);
        registros.agregar("DATOS", texto);
        DocumentoXml::escribirElemento(esperado, "DATOS", texto);
    }
    // Ends the writing phase; size and contents are read only after this call.
    registros.terminar();
    // The size reported is that of the XML text, not of its compressed form.
    EXPECT_EQ(registros.tamanio(), esperado.size());
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(registros.abrir());
        QByteArray leido;
        // The size matches no record length, so pieces can end inside a record or in the middle of
        // a multi-byte character.
        char pedazo[4093];
        qint64 n = 0;
        while ((n = registros.leer(pedazo, sizeof pedazo)) > 0)
            leido.append(pedazo, n);
        // The loop ends on 0 or on a negative result; only 0 is a normal end of data.
        EXPECT_EQ(n, 0);
        EXPECT_TRUE(leido == esperado) << "vez " << vez;
    }
}
