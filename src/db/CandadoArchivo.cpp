/*
 * Locks a database file with flock and checks that the locked file still owns its name; closing
 * the descriptor releases it.
 */
#include "CandadoArchivo.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

int CandadoArchivo::abrirYBloquear(const QString& ruta, bool exclusivo, bool crear) {
    const QByteArray nativa = QFile::encodeName(ruta);
    for (int intento = 0;; ++intento) {
        const int fd = ::open(nativa.constData(), O_RDONLY | O_CLOEXEC | (crear ? O_CREAT : 0), 0600);
        if (fd < 0)
            return -1;
        if (::flock(fd, (exclusivo ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
            // close may change errno, which the caller reads to tell a held file from a failure.
            const int numero = errno;
            ::close(fd);
            errno = numero;
            return -1;
        }
        struct stat abierto {};
        struct stat actual {};
        // A file renamed onto the path between open and flock would leave the lock on the old one;
        // device and inode reveal it.
        const bool mismo = ::fstat(fd, &abierto) == 0 && ::stat(nativa.constData(), &actual) == 0 &&
                           abierto.st_dev == actual.st_dev && abierto.st_ino == actual.st_ino;
        if (mismo)
            return fd;
        ::close(fd);
        // Nine tries, 0 to 8.
        if (intento == 8) {
            errno = EWOULDBLOCK;
            return -1;
        }
    }
}

CandadoArchivo::Estado CandadoArchivo::tomar(const QString& ruta, bool crear) {
    // A second descriptor would conflict with our own lock.
    soltar();
    m_fd = abrirYBloquear(ruta, true, crear);
    if (m_fd >= 0)
        return Estado::Tomado;
    m_errno = errno;
    return m_errno == EWOULDBLOCK ? Estado::Ocupado : Estado::Fallido;
}

void CandadoArchivo::soltar() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
