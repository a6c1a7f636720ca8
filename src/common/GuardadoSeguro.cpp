/*
 * Writes a file aside and puts it in place in three steps: abrir makes the copy, asentar passes
 * the buffered bytes to the system and flushes them to the disk, and renombrar gives the copy the
 * destination's name. A failed step is kept with its errno, and asentar and renombrar then refuse
 * to go on. The calls that create, write, flush and name the copy go through g_disco, shared by
 * the whole process. The destructor closes the descriptor and removes a named copy that never took
 * its place.
 */
#include "GuardadoSeguro.h"

#include "RutaSistema.h"

#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

GuardadoSeguro::Disco g_sistema;
GuardadoSeguro::Disco* g_disco = &g_sistema;

QString nombreAlAzar(const QString& carpeta) {
    static const char letras[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString nombre = QStringLiteral(".tolvanes-");
    // The size of letras counts its closing null, so 63 - 1 = 62 and bounded gives an index from 0
    // to 61.
    for (int i = 0; i < 6; ++i)
        nombre += QLatin1Char(letras[QRandomGenerator::system()->bounded(int(sizeof letras - 1))]);
    return carpeta + QLatin1Char('/') + nombre + QStringLiteral(".tmp");
}

} // namespace

int GuardadoSeguro::Disco::crear(const QString&, const QByteArray& ruta, int banderas, int modo) {
    return ::open(ruta.constData(), banderas, mode_t(modo));
}

ssize_t GuardadoSeguro::Disco::escribir(const QString&, int fd, const char* datos, size_t largo) {
    return ::write(fd, datos, largo);
}

int GuardadoSeguro::Disco::asentar(const QString&, int fd) { return ::fsync(fd); }

int GuardadoSeguro::Disco::renombrar(const QString&, const QByteArray& desde, const QByteArray& hacia,
                                     Existente existente) {
    if (existente == Existente::Reemplazar)
        return ::rename(desde.constData(), hacia.constData());
    // The kernel checks and renames in one step, so a file that appears meanwhile is refused with
    // EEXIST and not replaced.
    if (::renameat2(AT_FDCWD, desde.constData(), AT_FDCWD, hacia.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    // Only these two codes are taken to mean that the flag is not supported; any other is the
    // answer itself. In the fallback the link comes before the unlink, so the bytes are never
    // without a name.
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without a renaming that refuses: a hard link refuses an existing name just the same.
    if (::link(desde.constData(), hacia.constData()) != 0)
        return -1;
    ::unlink(desde.constData());
    return 0;
}

int GuardadoSeguro::Disco::enlazar(const QString&, int fd, const QByteArray& hacia) {
    // The entry under /proc is a link to the open file; AT_SYMLINK_FOLLOW makes linkat name that
    // file and not the entry.
    const QByteArray propio = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, propio.constData(), AT_FDCWD, hacia.constData(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != ENOENT)
        return -1;
    // Without /proc: by the descriptor itself, which only a privileged process may do.
    return ::linkat(fd, "", AT_FDCWD, hacia.constData(), AT_EMPTY_PATH);
}

void GuardadoSeguro::usarDisco(Disco* disco) { g_disco = disco ? disco : &g_sistema; }

QString GuardadoSeguro::carpetaDe(const QString& ruta) {
    const QString absoluta = RutaSistema::absoluta(ruta);
    const qsizetype barra = absoluta.lastIndexOf(QLatin1Char('/'));
    // The absolute path "/datos/a.mdb" has its last slash at 6 and gives "/datos"; "/a.mdb" has it
    // at 0 and gives "/", not an empty path.
    return barra <= 0 ? QStringLiteral("/") : absoluta.left(barra);
}

// Written straight to the descriptor, so that the reason of a failed write (a full disk above all) is
// the system's own and not a guess.
class GuardadoSeguro::Copia : public QIODevice {
public:
    Copia(const QString& destino, int fd) : m_destino(destino), m_fd(fd) { open(QIODevice::WriteOnly); }
    bool isSequential() const override { return true; }
    int numeroError() const { return m_numero; }

    // Once a write has failed its errno stays and nothing more is written, so later bytes can
    // never follow a gap. A short write moves p on: of 70000 bytes, if 65536 are taken, the next
    // call gets the other 4464.
    bool vaciar() {
        if (m_numero != 0)
            return false;
        const char* p = m_pendiente.constData();
        qsizetype resto = m_pendiente.size();
        while (resto > 0) {
            const ssize_t escrito = g_disco->escribir(m_destino, m_fd, p, size_t(resto));
            if (escrito < 0 && errno == EINTR)
                continue;
            if (escrito <= 0) {
                // A write of zero bytes sets no errno and could repeat for ever, so it counts as
                // EIO.
                m_numero = escrito < 0 ? errno : EIO;
                return false;
            }
            p += escrito;
            resto -= escrito;
        }
        m_pendiente.clear();
        return true;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* datos, qint64 largo) override {
        if (m_numero != 0)
            return -1;
        // Bytes wait here until there are 65536: a first write of 40000 stays, a second makes
        // 80000 and sends them all. A success therefore says only that they were accepted; whether
        // the last ones could be written is known at asentar.
        m_pendiente.append(datos, largo);
        if (m_pendiente.size() >= kBloque && !vaciar())
            return -1;
        return largo;
    }

private:
    static constexpr qsizetype kBloque = 1 << 16;

    QString m_destino;
    int m_fd;
    int m_numero = 0;
    QByteArray m_pendiente;
};

GuardadoSeguro::GuardadoSeguro(const QString& destino, Opciones opciones)
    : m_destino(RutaSistema::absoluta(destino)), m_opciones(std::move(opciones)) {}

GuardadoSeguro::~GuardadoSeguro() {
    m_dispositivo.reset();
    // Removed while still locked: nobody takes an abandoned copy for one being written. One without
    // a name goes with its descriptor.
    if (!m_hecho && !m_copia.isEmpty())
        ::unlink(RutaSistema::aBytes(m_copia).constData());
    cerrar();
}

void GuardadoSeguro::cerrar() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool GuardadoSeguro::fallar(Paso paso, int numero) {
    m_paso = paso;
    m_numero = numero ? numero : EIO;
    return false;
}

QIODevice* GuardadoSeguro::dispositivo() { return m_dispositivo.get(); }

GuardadoSeguro::Paso GuardadoSeguro::pasoFallido() const {
    if (m_paso == Paso::Ninguno && m_dispositivo && m_dispositivo->numeroError() != 0)
        return Paso::Escribir;
    return m_paso;
}

int GuardadoSeguro::numeroError() const {
    if (m_paso == Paso::Ninguno && m_dispositivo)
        return m_dispositivo->numeroError();
    return m_numero;
}

bool GuardadoSeguro::abrir() {
    // With a mode asked for, the copy starts closed to others and gets the exact mode by fchmod,
    // which ignores the umask.
    const int modo = m_opciones.modo ? 0600 : 0666;
    const int banderas = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    const QString carpeta = carpetaDe(m_destino);
    int fd = -1;
    if (!m_opciones.copia.isEmpty()) {
        m_copia = RutaSistema::absoluta(m_opciones.copia);
        fd = g_disco->crear(m_destino, RutaSistema::aBytes(m_copia), banderas, modo);
    } else {
        // O_EXCL must stay out of these flags: with O_TMPFILE it would forbid giving the file a
        // name later.
        fd = g_disco->crear(m_destino, RutaSistema::aBytes(carpeta), O_RDWR | O_TMPFILE | O_CLOEXEC, modo);
        m_sinNombre = fd >= 0;
        // A file system that knows no file without a name: a hidden one, which the start-up removes.
        for (int intento = 0;
             fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL || errno == EEXIST) && intento < 100;
             ++intento) {
            // EEXIST means the drawn name is taken and another is tried; a code outside the list,
            // such as EACCES, ends the loop.
            m_copia = nombreAlAzar(carpeta);
            fd = g_disco->crear(m_destino, RutaSistema::aBytes(m_copia), banderas, modo);
        }
    }
    if (fd < 0) {
        const int numero = errno;
        // Cleared so that the destructor does not remove a file this object did not create, as
        // when the given name was already taken.
        m_copia.clear();
        return fallar(Paso::Crear, numero);
    }
    m_fd = fd;
    if (m_opciones.modo && *m_opciones.modo != 0600 && ::fchmod(fd, *m_opciones.modo) != 0)
        return fallar(Paso::Crear, errno);
    if (m_opciones.candado)
        ::flock(fd, LOCK_EX);
    m_dispositivo = std::make_unique<Copia>(m_destino, fd);
    return true;
}

bool GuardadoSeguro::asentar() {
    if (m_paso != Paso::Ninguno)
        return false;
    if (m_fd < 0)
        return fallar(Paso::Asentar, EBADF);
    if (!m_dispositivo->vaciar())
        return fallar(Paso::Escribir, m_dispositivo->numeroError());
    if (g_disco->asentar(m_destino, m_fd) != 0)
        return fallar(Paso::Asentar, errno);
    return true;
}

// Leaves the reason of a failure in errno for renombrar to read, which is why errno is put back
// after the clear below.
bool GuardadoSeguro::nombrar() {
    const QByteArray destino = RutaSistema::aBytes(m_destino);
    if (!m_sinNombre)
        return g_disco->renombrar(m_destino, RutaSistema::aBytes(m_copia), destino, m_opciones.existente) == 0;
    // A name given to a file without one never replaces another.
    if (m_opciones.existente == Existente::Rechazar)
        return g_disco->enlazar(m_destino, m_fd, destino) == 0;
    // To replace, it is named first beside the destination, and renamed over it.
    for (int intento = 0; intento < 100; ++intento) {
        m_copia = nombreAlAzar(carpetaDe(m_destino));
        // If the rename then fails, m_copia still holds the name and the destructor removes it.
        if (g_disco->enlazar(m_destino, m_fd, RutaSistema::aBytes(m_copia)) == 0)
            return g_disco->renombrar(m_destino, RutaSistema::aBytes(m_copia), destino, Existente::Reemplazar) == 0;
        const int numero = errno;
        m_copia.clear();
        errno = numero;
        if (numero != EEXIST)
            return false;
    }
    return false;
}

// Does not flush: asentar must have succeeded before, or bytes still in the buffer are lost.
bool GuardadoSeguro::renombrar() {
    if (m_paso != Paso::Ninguno)
        return false;
    if (m_fd < 0 || m_hecho)
        return fallar(Paso::Renombrar, EBADF);
    if (!nombrar())
        return fallar(Paso::Renombrar, errno);
    // From here the destructor must not unlink: m_copia still holds the copy's former name.
    m_hecho = true;
    sincronizarCarpeta(carpetaDe(m_destino));
    // The lock goes only now that the file is whole under its name.
    m_dispositivo.reset();
    cerrar();
    return true;
}

int GuardadoSeguro::asentarArchivo(const QString& ruta) {
    const int fd = ::open(RutaSistema::aBytes(ruta).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int rc = g_disco->asentar(RutaSistema::absoluta(ruta), fd);
    const int numero = rc == 0 ? 0 : errno ? errno : EIO;
    ::close(fd);
    return numero;
}

int GuardadoSeguro::renombrar(const QString& desde, const QString& hacia, Existente existente) {
    const QString destino = RutaSistema::absoluta(hacia);
    if (g_disco->renombrar(destino, RutaSistema::aBytes(desde), RutaSistema::aBytes(destino), existente) != 0)
        return errno ? errno : EIO;
    sincronizarCarpeta(carpetaDe(destino));
    return 0;
}

// fsync on a file does not cover its entry in the folder, so the folder is opened and flushed
// itself.
void GuardadoSeguro::sincronizarCarpeta(const QString& carpeta) {
    const int fd = ::open(RutaSistema::aBytes(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
