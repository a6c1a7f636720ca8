/*
 * Packs a declaration and its control document into an archive within an archive, in memory, and
 * saves the result under a name that carries the MD5 of its bytes. GuardarYEmpaquetar obtains the
 * control document from the declaration's size, empaquetar closes the inner archive and puts it
 * beside the control document in the outer one, and the name can be made only after that. The file
 * is then written under a temporary name and renamed, and earlier archives are deleted last. Zip
 * turns libzip failures into ErrorSalida, which GuardarYEmpaquetar returns as a message in its
 * Resultado.
 */
#include "Empaquetado.h"

#include "DocumentoXml.h"
#include "ErrorSalida.h"
#include "common/Carpetas.h"
#include "common/ErrorSistema.h"
#include "common/GuardadoSeguro.h"
#include "common/PuntoCorte.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <zip.h>

namespace Empaquetado {

namespace {

// Applied to every entry. Another level changes the archive's bytes, and with them the hash in its
// name.
constexpr int kNivelDeflate = 6;

// The library's own texts are English.
QString errorZip(zip_error_t* e) {
    // When libzip failed because of a system call, the errno says more than libzip's own code, so
    // it is looked at first.
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        return textoErrorSistema(zip_error_code_system(e));
    switch (zip_error_code_zip(e)) {
    case ZIP_ER_MEMORY:
        return QStringLiteral("no hay memoria suficiente");
    case ZIP_ER_WRITE:
        return QStringLiteral("error de escritura");
    case ZIP_ER_READ:
        return QStringLiteral("error de lectura");
    case ZIP_ER_INVAL:
        return QStringLiteral("datos no válidos");
    default:
        return QStringLiteral("error número %1 de la biblioteca de compresión").arg(zip_error_code_zip(e));
    }
}

// One archive built in memory and used once: entries are added, then cerrar returns the bytes.
// m_memoria is held apart from m_zip because the result is read from it after the archive handle
// is gone.
class Zip {
public:
    explicit Zip(const QDateTime& momento) : m_momento(momento.toSecsSinceEpoch()) {
        zip_error_init(&m_error);
        // Starts as an empty buffer that libzip enlarges as it writes.
        m_memoria = zip_source_buffer_create(nullptr, 0, 0, &m_error);
        if (!m_memoria)
            fallar();
        m_zip = zip_open_from_source(m_memoria, ZIP_TRUNCATE, &m_error);
        if (!m_zip) {
            // A failed open leaves the source with the caller, and the destructor does not run for
            // a constructor that throws, so it is freed here.
            zip_source_free(m_memoria);
            m_memoria = nullptr;
            fallar();
        }
        // Adds a reference of our own. Closing or discarding the archive releases the other one,
        // and without this the bytes would go with it.
        zip_source_keep(m_memoria);
    }
    ~Zip() {
        // Still set only when cerrar was not reached or failed; discarding drops the entries
        // without writing them.
        if (m_zip)
            zip_discard(m_zip);
        if (m_memoria)
            zip_source_free(m_memoria);
        zip_error_fini(&m_error);
    }

    // The data must outlive cerrar().
    void agregar(const QString& nombre, const QByteArray& datos) {
        // The final 0 tells libzip not to free the data. It keeps only the pointer and reads the
        // bytes when the archive is closed.
        zip_source_t* fuente = zip_source_buffer(m_zip, datos.constData(), zip_uint64_t(datos.size()), 0);
        if (!fuente)
            fallarZip();
        const zip_int64_t i = zip_file_add(m_zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the entry is added; after a failure it still
        // has to be freed here.
        if (i < 0) {
            zip_source_free(fuente);
            fallarZip();
        }
        const auto indice = zip_uint64_t(i);
        // The upper 16 bits of the attributes hold the Unix mode: a regular file with 0644 is
        // 0x81A4, stored as 0x81A40000. The time is the given momento, not the clock.
        if (zip_set_file_compression(m_zip, indice, ZIP_CM_DEFLATE, kNivelDeflate) < 0 ||
            zip_file_set_mtime(m_zip, indice, time_t(m_momento), 0) < 0 ||
            zip_file_set_external_attributes(m_zip, indice, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) < 0)
            fallarZip();
    }

    // The document is read while the archive is closed, and must outlive cerrar().
    void agregar(const QString& nombre, Flujo& documento) {
        // The document's address is the state libzip hands back to leerFlujo on each call.
        zip_source_t* fuente = zip_source_function(m_zip, &Zip::leerFlujo, &documento);
        if (!fuente)
            fallarZip();
        const zip_int64_t i = zip_file_add(m_zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(fuente);
            fallarZip();
        }
        const auto indice = zip_uint64_t(i);
        // The same settings as for a buffer, so an entry does not depend on how its data arrived.
        if (zip_set_file_compression(m_zip, indice, ZIP_CM_DEFLATE, kNivelDeflate) < 0 ||
            zip_file_set_mtime(m_zip, indice, time_t(m_momento), 0) < 0 ||
            zip_file_set_external_attributes(m_zip, indice, 0, ZIP_OPSYS_UNIX, (S_IFREG | 0644u) << 16) < 0)
            fallarZip();
    }

    QByteArray cerrar() {
        // Reading and compressing the entries happens here, so a failure of a Flujo shows up now
        // and not in agregar. When closing fails the handle stays valid: fallarZip can read its
        // error and the destructor discards it.
        if (zip_close(m_zip) < 0)
            fallarZip();
        // A successful close has freed the handle; the null keeps the destructor from discarding
        // it again.
        m_zip = nullptr;
        if (zip_source_open(m_memoria) < 0)
            fallarFuente();
        // The length is found by going to the end, and the position must return to the start
        // before reading.
        zip_source_seek(m_memoria, 0, SEEK_END);
        const zip_int64_t largo = zip_source_tell(m_memoria);
        zip_source_seek(m_memoria, 0, SEEK_SET);
        QByteArray bytes(qsizetype(largo), Qt::Uninitialized);
        const zip_int64_t leido = largo > 0 ? zip_source_read(m_memoria, bytes.data(), zip_uint64_t(largo)) : 0;
        zip_source_close(m_memoria);
        if (leido != largo)
            fallarFuente();
        return bytes;
    }

private:
    // Says of the document what a buffer says of its bytes, so the entry is written as from one.
    static zip_int64_t leerFlujo(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t orden) {
        auto* flujo = static_cast<Flujo*>(estado);
        switch (orden) {
        case ZIP_SOURCE_OPEN:
            // Reading starts from wherever abrir leaves the document, so abrir must put it at its
            // beginning.
            return flujo->abrir() ? 0 : -1;
        case ZIP_SOURCE_READ:
            // Passes on the number of bytes delivered; 0 tells libzip the data has ended.
            return flujo->leer(static_cast<char*>(datos), qint64(largo));
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            // Nothing is released, because the document belongs to whoever called agregar.
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(datos);
            zip_stat_init(st);
            st->mtime = time(nullptr);
            // Announces the uncompressed size ahead of the data, so tamanio must match what leer
            // delivers in total.
            st->size = zip_uint64_t(flujo->tamanio());
            st->comp_size = st->size;
            st->comp_method = ZIP_CM_STORE;
            st->encryption_method = ZIP_EM_NONE;
            st->valid =
                ZIP_STAT_MTIME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
            return sizeof(*st);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(nullptr, datos, largo);
        case ZIP_SOURCE_SUPPORTS:
            // Seeking is not offered, so the document is read from front to back. The -1 ends the
            // variable argument list.
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default:
            return -1;
        }
    }

    // Each of the three functions reads the error where libzip left it: here m_error, used while
    // there is no archive yet, then the archive's own error, and last that of the memory source.
    [[noreturn]] void fallar() {
        throw ErrorSalida(QStringLiteral("No se pudo armar el archivo comprimido: %1").arg(errorZip(&m_error)));
    }
    [[noreturn]] void fallarZip() {
        throw ErrorSalida(
            QStringLiteral("No se pudo armar el archivo comprimido: %1").arg(errorZip(zip_get_error(m_zip))));
    }
    [[noreturn]] void fallarFuente() {
        throw ErrorSalida(
            QStringLiteral("No se pudo armar el archivo comprimido: %1").arg(errorZip(zip_source_error(m_memoria))));
    }

    qint64 m_momento;
    zip_error_t m_error;
    zip_source_t* m_memoria = nullptr;
    zip_t* m_zip = nullptr;
};

bool esArchivoPrevio(const QString& nombre, const QString& prefijo) {
    // Whatever lies between the prefix and ".zip" is accepted, so archives with any hash match.
    // The comparison is case-sensitive.
    return nombre.startsWith(prefijo) && nombre.endsWith(QLatin1String(".zip"));
}

QStringList coincidencias(const QString& carpeta, const QString& prefijo) {
    QStringList nombres;
    // QDir leaves hidden and system files out unless asked for them. Subfolders are not searched.
    for (const QFileInfo& f : QDir(carpeta).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (esArchivoPrevio(f.fileName(), prefijo))
            nombres << f.fileName();
    return nombres;
}

// Removes one blank at most: "AB " gives "AB", and two blanks leave one.
QString sinBlancoFinal(const QString& base) { return base.endsWith(QLatin1Char(' ')) ? base.chopped(1) : base; }

} // namespace

QByteArray empaquetar(Flujo& declaracion, const QByteArray& control, const QDateTime& momento) {
    Zip interno(momento);
    interno.agregar(kDeclaracion, declaracion);
    // The inner archive must be closed before the outer one can take it, and this array must live
    // until externo.cerrar() because the entry only points to it.
    const QByteArray bytesInterno = interno.cerrar();
    Zip externo(momento);
    externo.agregar(kControl, control);
    externo.agregar(kInterno, bytesInterno);
    return externo.cerrar();
}

QByteArray empaquetar(const QByteArray& declaracion, const QByteArray& control, const QDateTime& momento) {
    Zip interno(momento);
    interno.agregar(kDeclaracion, declaracion);
    const QByteArray bytesInterno = interno.cerrar();
    Zip externo(momento);
    externo.agregar(kControl, control);
    externo.agregar(kInterno, bytesInterno);
    return externo.cerrar();
}

void empaquetar(QIODevice& destino, const QByteArray& declaracion, const QByteArray& control,
                const QDateTime& momento) {
    const QByteArray bytes = empaquetar(declaracion, control, momento);
    if (destino.write(bytes) != bytes.size())
        throw ErrorSalida(
            QStringLiteral("No se pudo escribir el archivo comprimido: %1").arg(textoErrorDispositivo(destino)));
}

QString huella(const QByteArray& bytes) {
    // Gives 32 lowercase hexadecimal digits.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString NombreZipConHuella(const QString& nombreArchivo, const QByteArray& bytes) {
    // Cuts at the first dot, not the last: "a.b.zip" becomes "a_", the hash and ".zip". Without a
    // dot the whole name is kept.
    const int punto = nombreArchivo.indexOf(QLatin1Char('.'));
    const QString s = punto < 0 ? nombreArchivo : nombreArchivo.left(punto);
    return s + QLatin1Char('_') + huella(bytes) + QStringLiteral(".zip");
}

QStringList archivosPrevios(const QString& carpeta, const QString& base) {
    // Without the final blank the prefix also matches names that lack it; existeSalida searches
    // with base exactly as given.
    return coincidencias(carpeta, sinBlancoFinal(base));
}

bool existeSalida(const QString& carpeta, const QString& base) { return !coincidencias(carpeta, base).isEmpty(); }

QString mensajeColision() {
    return QStringLiteral("Ya existe un archivo del contribuyente generado hoy en está carpeta.");
}

QString carpetaTrabajo() { return Carpetas::enPrograma(QStringLiteral("trabajo")); }

namespace {
// A document already whole in memory.
class FlujoBytes : public Flujo {
public:
    explicit FlujoBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    qint64 tamanio() const override { return m_bytes.size(); }
    bool abrir() override {
        // Going back to the start lets the same document be read more than once.
        m_leido = 0;
        return true;
    }
    qint64 leer(char* datos, qint64 n) override {
        // Never more than what is left: 10 bytes asked for in pieces of 8 come as 8, 2 and then 0,
        // which marks the end.
        const qint64 parte = std::min(n, m_bytes.size() - m_leido);
        std::memcpy(datos, m_bytes.constData() + m_leido, size_t(parte));
        m_leido += parte;
        return parte;
    }

private:
    QByteArray m_bytes;
    qint64 m_leido = 0;
};
} // namespace

Resultado GuardarYEmpaquetar(const QString& carpeta, const QString& base, const DocumentoXml& declaracion,
                             const std::function<QByteArray(qint64)>& control, bool sobreescribir,
                             const QDateTime& momento) {
    try {
        // Serialising happens before the other overload's try block is entered, so its ErrorSalida
        // is caught here.
        FlujoBytes flujo(declaracion.bytes());
        return GuardarYEmpaquetar(carpeta, base, flujo, control, sobreescribir, momento);
    } catch (const ErrorSalida& e) {
        Resultado r;
        r.mensaje = e.mensaje();
        return r;
    }
}

Resultado GuardarYEmpaquetar(const QString& carpeta, const QString& base, Flujo& declaracion,
                             const std::function<QByteArray(qint64)>& control, bool sobreescribir,
                             const QDateTime& momento) {
    Resultado r;
    const QFileInfo destino(carpeta);
    // An empty path is refused by itself because QDir would take it for the current folder.
    if (carpeta.isEmpty() || !destino.exists() || !destino.isDir()) {
        r.mensaje = QStringLiteral("La carpeta de destino «%1» no existe.").arg(carpeta);
        return r;
    }
    // The declaration in the clear never touches the disk: a generation that is stopped would leave
    // it there for anyone to read. The archive is made in memory.
    try {
        // The size passed is that of the declaration before compression.
        const QByteArray bytesControl = control(declaracion.tamanio());
        const QByteArray archivo = empaquetar(declaracion, bytesControl, momento);
        // The ".zip" added here is cut off again at the dot: base "X" gives "X_", the hash and
        // ".zip". A dot within base would shorten the name there.
        const QString nombre = NombreZipConHuella(base + QStringLiteral(".zip"), archivo);
        const QString ruta = QDir(carpeta).filePath(nombre);

        // Temporary names of a generation that was killed are nobody's any more.
        for (const QString& resto : QDir(carpeta).entryList({kPatronTemporal}, QDir::Files | QDir::Hidden))
            QFile::remove(QDir(carpeta).filePath(resto));

        // Written under a name no question or deletion looks at, and given its name only when whole. The new
        // archive takes its name before any earlier one goes: a crash in between leaves both, never
        // none. Overwriting replaces an earlier archive of the very same bytes.
        GuardadoSeguro temporal(ruta, {.existente = sobreescribir ? GuardadoSeguro::Existente::Reemplazar
                                                                  : GuardadoSeguro::Existente::Rechazar});
        // Stops at the first step that fails, and the message is made from that step's error
        // number.
        if (!temporal.abrir() || temporal.dispositivo()->write(archivo) != archivo.size() || !temporal.asentar()) {
            r.mensaje = QStringLiteral("No se pudo escribir en la carpeta de destino «%1»: %2")
                            .arg(carpeta, textoErrorSistema(temporal.numeroError()));
            return r;
        }
        PuntoCorte::alcanzar("empaquetado-escrito");
        if (!temporal.renombrar()) {
            const int numero = temporal.numeroError();
            // EEXIST means this exact name is taken. An archive with other bytes has another hash
            // and does not collide here; existeSalida is what finds those.
            r.mensaje = numero == EEXIST
                            ? mensajeColision()
                            : QStringLiteral("No se pudo guardar «%1»: %2").arg(ruta, textoErrorSistema(numero));
            return r;
        }
        PuntoCorte::alcanzar("empaquetado-renombrado");

        if (sobreescribir) {
            for (const QString& previo : archivosPrevios(carpeta, base)) {
                // The new archive matches the prefix too and has to be skipped, or it would be
                // deleted along with the old ones.
                if (previo != nombre && !QFile::remove(QDir(carpeta).filePath(previo))) {
                    r.mensaje = QStringLiteral("No se pudo eliminar el archivo anterior «%1».").arg(previo);
                    // The result is a failure, so the archive just saved is removed again.
                    QFile::remove(ruta);
                    return r;
                }
            }
            GuardadoSeguro::sincronizarCarpeta(carpeta);
        }
        PuntoCorte::alcanzar("empaquetado-previos-borrados");
        // Success and the path are reported only here, after the earlier archives have gone.
        r.ok = true;
        r.ruta = ruta;
        return r;
    } catch (const ErrorSalida& e) {
        // Only ErrorSalida becomes a message; other exceptions, such as one thrown by control,
        // reach the caller.
        r.mensaje = e.mensaje();
        return r;
    }
}

} // namespace Empaquetado
