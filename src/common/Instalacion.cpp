/*
 * Fills the program's folder from a tree of templates and closes its data files to other users.
 * completarCarpeta walks the templates and hands each one the folder lacks to copiar, which writes
 * it through GuardadoSeguro under a temporary name. Files already there are skipped, so a run cut
 * short is completed by the next. soloDelDueno is independent of both and sets the umask of the
 * whole process.
 */
#include "Instalacion.h"

#include "Carpetas.h"
#include "GuardadoSeguro.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace Instalacion {

namespace {
QString mensajeCarpeta(const QString& carpeta) {
    return QStringLiteral("No se pudo preparar la carpeta de datos del sistema '%1'. Verifique que se pueda crear "
                          "y que tenga permiso para modificarla.")
        .arg(QDir::toNativeSeparators(carpeta));
}

// The copy is its owner's only, whatever the template's mode.
bool copiar(const QString& archivo, const QString& copia, const QString& parcial) {
    QFile origen(archivo);
    if (!origen.open(QIODevice::ReadOnly))
        return false;
    GuardadoSeguro nueva(copia, {.existente = GuardadoSeguro::Existente::Rechazar, .copia = parcial});
    if (!nueva.abrir())
        return false;
    QByteArray bloque;
    // An empty block means the end or a read error, so origen.error() is looked at before
    // confirming. Returning early lets the destructor of nueva remove the partial copy.
    while (!(bloque = origen.read(1 << 16)).isEmpty())
        if (nueva.dispositivo()->write(bloque) != bloque.size())
            return false;
    return origen.error() == QFileDevice::NoError && nueva.confirmar();
}
} // namespace

bool completarCarpeta(QString* error) {
    const QString origen = Carpetas::plantillas();
    // Having no templates folder counts as success, and error is left untouched.
    return origen.isEmpty() || completarCarpeta(origen, Carpetas::programa(), error);
}

bool completarCarpeta(const QString& origen, const QString& carpeta, QString* error) {
    const QDir destino(carpeta);
    if (!QDir().mkpath(destino.path())) {
        *error = mensajeCarpeta(destino.path());
        return false;
    }
    QDirIterator it(origen, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        // Keeps the subfolders: with origen "/p", the file "/p/ayuda/a.html" gives "ayuda/a.html".
        const QString relativa = QDir(origen).relativeFilePath(archivo);
        const QString copia = destino.filePath(relativa);
        if (QFileInfo::exists(copia))
            continue;
        // Copied under another name and given its own once whole: an interrupted copy is never
        // taken for a file that is already there.
        const QString parcial = copia + QStringLiteral(".nueva");
        // A leftover of an interrupted start must go, since the copy is created with O_EXCL and
        // would be refused.
        QFile::remove(parcial);
        if (!QDir().mkpath(QFileInfo(copia).absolutePath()) || !copiar(archivo, copia, parcial)) {
            // Another start of the program may have just copied it.
            if (QFileInfo::exists(copia))
                continue;
            *error = mensajeCarpeta(destino.path());
            return false;
        }
    }
    return true;
}

void soloDelDueno() {
    ::umask(S_IRWXG | S_IRWXO);
    const QDir programa(Carpetas::programa());
    const QStringList datos{QStringLiteral("*.mdb"), QStringLiteral("*.mdb.anterior-*"),
                            QStringLiteral("Tolvanes.ini")};
    for (const QString& nombre : programa.entryList(datos, QDir::Files | QDir::Hidden)) {
        const QByteArray ruta = QFile::encodeName(programa.filePath(nombre));
        struct stat st {};
        // lstat keeps links out, since chmod would change the file they lead to. A mode of 0644
        // becomes 0600.
        if (::lstat(ruta.constData(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & (S_IRWXG | S_IRWXO)))
            ::chmod(ruta.constData(), st.st_mode & ~(S_IRWXG | S_IRWXO));
    }
}

} // namespace Instalacion
