/*
 * Writes a file where the user chose, after checking that the destination is acceptable. The bytes
 * go through a GuardadoSeguro copy: abrir checks and creates it, the caller writes to dispositivo,
 * and confirmar flushes, checks again and renames. A failure is kept as a Falla with its Spanish
 * message. comprobar and escribir serve callers that want only the check or the whole run in one
 * call.
 */
#include "ReemplazoArchivo.h"

#include "Carpetas.h"
#include "ErrorSistema.h"
#include "GuardadoSeguro.h"
#include "RutaSistema.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// An inode number is unique only within its device, so both have to be compared.
struct Identidad {
    dev_t dispositivo;
    ino_t nodo;
};

bool identidad(const QString& ruta, Identidad* id) {
    struct stat st {};
    // stat follows links, so a path through a link gets the identity of the file it reaches.
    if (::stat(RutaSistema::aBytes(ruta).constData(), &st) != 0)
        return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

QString carpetaDe(const QString& ruta) { return GuardadoSeguro::carpetaDe(ruta); }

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

bool ReemplazoArchivo::esDeLaInstalacion(const QString& ruta) {
    Identidad buscada{};
    if (!identidad(ruta, &buscada))
        return false;
    const auto es = [&](const QString& otra) {
        Identidad id{};
        return identidad(otra, &id) && id.dispositivo == buscada.dispositivo && id.nodo == buscada.nodo;
    };
    const QDir programa(Carpetas::programa());
    // "*.mdb.*" takes in copies with a suffix, such as "datos.mdb.anterior-1", which "*.mdb" does
    // not match.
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
    // An empty setting is skipped, since QDir would take an empty path for the current folder.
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
    // lstat looks at the name itself, so a link is refused even when it leads nowhere. When it
    // fails the name is taken as free, and any other trouble shows when the copy is created.
    if (::lstat(RutaSistema::aBytes(ruta).constData(), &st) != 0)
        return Falla::Ninguna;
    if (S_ISLNK(st.st_mode))
        return fallo(Falla::Enlace);
    if (!S_ISREG(st.st_mode))
        return fallo(Falla::NoEsArchivo);
    // Comes before the test of existente, so that asking for Reemplazar does not open these files
    // to replacement.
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
        // The result can be left aside: the device keeps its first error, and asentar inside
        // confirmar fails with it.
        archivo.dispositivo()->write(bytes);
        ok = archivo.confirmar();
    }
    if (error)
        *error = archivo.error();
    if (falla)
        *falla = archivo.falla();
    return ok;
}

// m_copia is built from m_ruta, so m_ruta must stay declared before it in the class: members are
// initialised in that order.
ReemplazoArchivo::ReemplazoArchivo(const QString& ruta, Existente existente)
    : m_ruta(RutaSistema::absoluta(ruta)), m_existente(existente), m_copia(m_ruta, {.existente = existente}) {}

ReemplazoArchivo::~ReemplazoArchivo() = default;

QIODevice* ReemplazoArchivo::dispositivo() { return m_copia.dispositivo(); }

bool ReemplazoArchivo::fallar(Falla falla, int numero) {
    m_falla = falla;
    m_error = mensaje(falla, m_ruta, numero);
    return false;
}

bool ReemplazoArchivo::fallarCopia() {
    const int numero = m_copia.numeroError();
    // EEXIST counts as an existing destination only at the renaming; while creating, it concerns
    // the copy's own name.
    if (m_copia.pasoFallido() == GuardadoSeguro::Paso::Renombrar && numero == EEXIST)
        return fallar(Falla::Existe);
    return fallar(numero == ENOSPC || numero == EDQUOT ? Falla::DiscoLleno : Falla::Escritura, numero);
}

bool ReemplazoArchivo::abrir() {
    const Falla previa = comprobar(m_ruta, m_existente);
    if (previa != Falla::Ninguna)
        return fallar(previa);
    m_abierta = m_copia.abrir();
    return m_abierta || fallarCopia();
}

bool ReemplazoArchivo::confirmar() {
    // If abrir failed, its reason is kept; if it was never called, EBADF stands for the missing
    // copy.
    if (!m_abierta)
        return m_falla == Falla::Ninguna ? fallar(Falla::Escritura, EBADF) : false;
    if (!m_copia.asentar())
        return fallarCopia();
    // Looked at once more: the destination may have changed while the copy was written.
    const Falla previa = comprobar(m_ruta, m_existente);
    if (previa != Falla::Ninguna)
        return fallar(previa);
    // With Rechazar the rename itself refuses an existing name, so a file created after the check
    // above is not replaced either.
    return m_copia.renombrar() || fallarCopia();
}
