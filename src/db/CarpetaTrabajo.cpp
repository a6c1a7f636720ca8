#include "CarpetaTrabajo.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

QList<QByteArray> nombresEn(int carpeta) {
    QList<QByteArray> nombres;
    const int copia = ::dup(carpeta);
    DIR* dir = copia >= 0 ? ::fdopendir(copia) : nullptr;
    if (!dir) {
        if (copia >= 0)
            ::close(copia);
        return nombres;
    }
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray nombre(e->d_name);
        if (nombre != "." && nombre != "..")
            nombres << nombre;
    }
    ::closedir(dir);
    return nombres;
}

// Removes what an open folder holds without ever following a link: a link is removed as a name.
void vaciar(int carpeta) {
    for (const QByteArray& nombre : nombresEn(carpeta)) {
        struct stat st {};
        if (::fstatat(carpeta, nombre.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            const int dentro = ::openat(carpeta, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (dentro >= 0) {
                vaciar(dentro);
                ::close(dentro);
            }
            ::unlinkat(carpeta, nombre.constData(), AT_REMOVEDIR);
        } else {
            ::unlinkat(carpeta, nombre.constData(), 0);
        }
    }
}

} // namespace

int CarpetaTrabajo::crear(const QString& padre) {
    quitar();
    for (int intento = 0; intento < 8; ++intento) {
        QByteArray plantilla = nativa(QDir(padre).filePath(m_prefijo + QStringLiteral("XXXXXX")));
        if (!::mkdtemp(plantilla.data()))
            return errno;
        const int fd = ::open(plantilla.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno;
        // A cleaning run may have taken it for a stopped one between its making and its lock. A
        // file system without locks keeps it unheld: nobody but its owner removes it then.
        struct stat st {};
        const bool tomada = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK;
        if (tomada && ::fstat(fd, &st) == 0 && st.st_nlink > 0) {
            m_fd = fd;
            m_ruta = QFile::decodeName(plantilla);
            return 0;
        }
        ::close(fd);
    }
    return EEXIST;
}

QString CarpetaTrabajo::archivo(const QString& nombre) const { return QDir(m_ruta).filePath(nombre); }

void CarpetaTrabajo::quitar() {
    if (m_fd < 0)
        return;
    vaciar(m_fd);
    ::rmdir(nativa(m_ruta).constData());
    ::close(m_fd);
    m_fd = -1;
    m_ruta.clear();
}

void CarpetaTrabajo::limpiar(const QString& carpeta, const QString& prefijo) {
    const int padre = ::open(nativa(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (padre < 0)
        return;
    const QByteArray inicio = nativa(prefijo);
    for (const QByteArray& nombre : nombresEn(padre)) {
        struct stat st {};
        if (!nombre.startsWith(inicio) || ::fstatat(padre, nombre.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        const int fd = ::openat(padre, nombre.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        // Held while it is emptied, as its owner would hold it had it been alive.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            vaciar(fd);
            ::unlinkat(padre, nombre.constData(), AT_REMOVEDIR);
        }
        ::close(fd);
    }
    ::close(padre);
}
