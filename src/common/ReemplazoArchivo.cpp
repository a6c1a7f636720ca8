#include "ReemplazoArchivo.h"

#include "Carpetas.h"
#include "ErrorSistema.h"
#include "RutaSistema.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Identidad {
    dev_t dispositivo;
    ino_t nodo;
};

bool identidad(const QString& ruta, Identidad* id) {
    struct stat st {};
    if (::stat(RutaSistema::aBytes(ruta).constData(), &st) != 0)
        return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

QString carpetaDe(const QString& ruta) {
    const QString absoluta = RutaSistema::absoluta(ruta);
    const qsizetype barra = absoluta.lastIndexOf(QLatin1Char('/'));
    return barra <= 0 ? QStringLiteral("/") : absoluta.left(barra);
}

void sincronizarCarpeta(const QString& carpeta) {
    const int fd = ::open(RutaSistema::aBytes(carpeta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

QString mostrable(const QString& ruta) { return QDir::toNativeSeparators(RutaSistema::mostrable(ruta)); }

QString mensaje(ReemplazoArchivo::Falla falla, const QString& ruta, int numero) {
    using F = ReemplazoArchivo::Falla;
    switch (falla) {
    case F::Ninguna:
        return {};
    case F::Existe:
        return QStringLiteral("El archivo «%1» ya existe.").arg(mostrable(ruta));
    case F::Enlace:
        return QStringLiteral("«%1» es un enlace: el programa no escribe a través de enlaces.").arg(mostrable(ruta));
    case F::NoEsArchivo:
        return QStringLiteral("«%1» no es un archivo.").arg(mostrable(ruta));
    case F::Instalacion:
        return QStringLiteral("«%1» es un archivo de datos del programa y no se lo puede reemplazar.")
            .arg(mostrable(ruta));
    case F::Carpeta:
        return QStringLiteral("No existe la carpeta «%1».").arg(mostrable(carpetaDe(ruta)));
    case F::Escritura:
    case F::DiscoLleno:
        return QStringLiteral("No se pudo escribir «%1»: %2.").arg(mostrable(ruta), textoErrorSistema(numero));
    }
    return {};
}

} // namespace

// The aside copy, written straight to its descriptor so that the reason of a failed write (a full
// disk above all) is the system's own and not a guess.
class ReemplazoArchivo::Copia : public QIODevice {
public:
    explicit Copia(int fd) : m_fd(fd) { open(QIODevice::WriteOnly); }
    ~Copia() override { cerrar(); }
    bool isSequential() const override { return true; }
    int numeroError() const { return m_numero; }

    // Everything written reaches the disk; false, with the system's reason, when it does not.
    bool asentar() {
        if (!vaciar())
            return false;
        if (::fsync(m_fd) != 0) {
            m_numero = errno;
            return false;
        }
        return true;
    }
    void cerrar() {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* datos, qint64 largo) override {
        if (m_numero != 0)
            return -1;
        m_pendiente.append(datos, largo);
        if (m_pendiente.size() >= kBloque && !vaciar())
            return -1;
        return largo;
    }

private:
    static constexpr qsizetype kBloque = 1 << 16;

    bool vaciar() {
        if (m_numero != 0)
            return false;
        const char* p = m_pendiente.constData();
        qsizetype resto = m_pendiente.size();
        while (resto > 0) {
            const ssize_t escrito = ::write(m_fd, p, size_t(resto));
            if (escrito < 0 && errno == EINTR)
                continue;
            if (escrito <= 0) {
                m_numero = escrito < 0 ? errno : EIO;
                return false;
            }
            p += escrito;
            resto -= escrito;
        }
        m_pendiente.clear();
        return true;
    }

    int m_fd;
    int m_numero = 0;
    QByteArray m_pendiente;
};

bool ReemplazoArchivo::esDeLaInstalacion(const QString& ruta) {
    Identidad buscada{};
    if (!identidad(ruta, &buscada))
        return false;
    const auto es = [&](const QString& otra) {
        Identidad id{};
        return identidad(otra, &id) && id.dispositivo == buscada.dispositivo && id.nodo == buscada.nodo;
    };
    const QDir programa(Carpetas::programa());
    const QStringList propios{QStringLiteral("*.mdb"), QStringLiteral("*.mdb.*"), QStringLiteral("*.ini"),
                              QStringLiteral("*.rpt")};
    for (const QString& nombre : programa.entryList(propios, QDir::Files | QDir::Hidden | QDir::System))
        if (es(programa.filePath(nombre)))
            return true;
    if (es(QDir(Carpetas::anfitrion()).filePath(QStringLiteral("vexo.mdb"))))
        return true;
    const QString comun =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("tolvanes/Tolvanes.ini"));
    if (!comun.isEmpty() && es(comun))
        return true;
    const QString respaldos = QSettings(programa.filePath(QStringLiteral("Tolvanes.ini")), QSettings::IniFormat)
                                  .value(QStringLiteral("Respaldo/Carpeta"))
                                  .toString();
    if (!respaldos.isEmpty()) {
        const QDir dir(respaldos);
        for (const QString& nombre : dir.entryList({QStringLiteral("Respaldo *.zip")}, QDir::Files))
            if (es(dir.filePath(nombre)))
                return true;
    }
    return false;
}

ReemplazoArchivo::Falla ReemplazoArchivo::comprobar(const QString& ruta, Existente existente, QString* error) {
    const auto fallo = [&](Falla f) {
        if (error)
            *error = mensaje(f, ruta, 0);
        return f;
    };
    if (!RutaSistema::esCarpeta(carpetaDe(ruta)))
        return fallo(Falla::Carpeta);
    struct stat st {};
    if (::lstat(RutaSistema::aBytes(ruta).constData(), &st) != 0)
        return Falla::Ninguna;
    if (S_ISLNK(st.st_mode))
        return fallo(Falla::Enlace);
    if (!S_ISREG(st.st_mode))
        return fallo(Falla::NoEsArchivo);
    if (esDeLaInstalacion(ruta))
        return fallo(Falla::Instalacion);
    if (existente == Existente::Rechazar)
        return fallo(Falla::Existe);
    return Falla::Ninguna;
}

bool ReemplazoArchivo::escribir(const QString& ruta, const QByteArray& bytes, Existente existente, QString* error,
                                Falla* falla) {
    ReemplazoArchivo archivo(ruta, existente);
    bool ok = archivo.abrir();
    if (ok) {
        archivo.dispositivo()->write(bytes);
        ok = archivo.confirmar();
    }
    if (error)
        *error = archivo.error();
    if (falla)
        *falla = archivo.falla();
    return ok;
}

ReemplazoArchivo::ReemplazoArchivo(const QString& ruta, Existente existente)
    : m_ruta(RutaSistema::absoluta(ruta)), m_existente(existente) {}

ReemplazoArchivo::~ReemplazoArchivo() {
    m_copia.reset();
    if (!m_rutaCopia.isEmpty())
        ::unlink(m_rutaCopia.constData());
}

QIODevice* ReemplazoArchivo::dispositivo() { return m_copia.get(); }

bool ReemplazoArchivo::fallar(Falla falla, int numero) {
    m_falla = falla;
    m_error = mensaje(falla, m_ruta, numero);
    return false;
}

bool ReemplazoArchivo::abrir() {
    const Falla previa = comprobar(m_ruta, m_existente);
    if (previa != Falla::Ninguna)
        return fallar(previa);
    // A hidden name in the same folder: the rename that follows never crosses a disk.
    QByteArray plantilla = RutaSistema::aBytes(carpetaDe(m_ruta)) + "/.tolvanes-XXXXXX.tmp";
    const int fd = ::mkostemps(plantilla.data(), 4, O_CLOEXEC); // created 0600
    if (fd < 0)
        return fallar(errno == ENOSPC || errno == EDQUOT ? Falla::DiscoLleno : Falla::Escritura, errno);
    m_rutaCopia = plantilla;
    m_copia = std::make_unique<Copia>(fd);
    return true;
}

bool ReemplazoArchivo::confirmar() {
    if (!m_copia)
        return m_falla == Falla::Ninguna ? fallar(Falla::Escritura, EBADF) : false;
    if (!m_copia->asentar()) {
        const int numero = m_copia->numeroError();
        return fallar(numero == ENOSPC || numero == EDQUOT ? Falla::DiscoLleno : Falla::Escritura, numero);
    }
    m_copia->cerrar();
    // Looked at once more: the destination may have changed while the copy was written.
    const Falla previa = comprobar(m_ruta, m_existente);
    if (previa != Falla::Ninguna)
        return fallar(previa);
    const QByteArray destino = RutaSistema::aBytes(m_ruta);
    // Renaming replaces a name, never what a link there points at.
    int rc = m_existente == Existente::Reemplazar
                 ? ::rename(m_rutaCopia.constData(), destino.constData())
                 : ::renameat2(AT_FDCWD, m_rutaCopia.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE);
    // Some file systems know no renaming that refuses: a hard link refuses just the same.
    if (rc != 0 && errno == EINVAL && m_existente == Existente::Rechazar) {
        rc = ::link(m_rutaCopia.constData(), destino.constData());
        if (rc == 0)
            ::unlink(m_rutaCopia.constData());
    }
    if (rc != 0)
        return fallar(errno == EEXIST ? Falla::Existe : Falla::Escritura, errno);
    m_rutaCopia.clear();
    sincronizarCarpeta(carpetaDe(m_ruta));
    return true;
}
