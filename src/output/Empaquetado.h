#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class DocumentoXml;
class QIODevice;

// The archive that is filed: an outer zip holding "Control.xml" and "DJTolvanes.zip", which holds
// "DJTolvanes.xml". Entries are deflated at level 6, in that order, stamped with one given moment,
// so the same documents on the same day give the same bytes and the same digest.
namespace Empaquetado {

inline const QString kDeclaracion = QStringLiteral("DJTolvanes.xml");
inline const QString kInterno = QStringLiteral("DJTolvanes.zip");
inline const QString kControl = QStringLiteral("Control.xml");

// A document read piece by piece, so that a large one is never whole in memory: abrir starts
// from its beginning, leer fills up to n bytes and says how many (0 at its end, -1 on failure).
class Flujo {
public:
    virtual ~Flujo() = default;
    virtual qint64 tamanio() const = 0;
    virtual bool abrir() = 0;
    virtual qint64 leer(char* datos, qint64 n) = 0;
};

// Throw ErrorSalida when the archive cannot be made.
QByteArray empaquetar(Flujo& declaracion, const QByteArray& control, const QDateTime& momento);
QByteArray empaquetar(const QByteArray& declaracion, const QByteArray& control, const QDateTime& momento);
void empaquetar(QIODevice& destino, const QByteArray& declaracion, const QByteArray& control, const QDateTime& momento);

// MD5 of the bytes, lowercase hex.
QString huella(const QByteArray& bytes);
// The archive name up to its first ".", "_", the digest and ".zip".
QString NombreZipConHuella(const QString& nombreArchivo, const QByteArray& bytes);

// Archives of earlier generations of the same declaration in the folder: names that begin with
// the base name without its final blank and end in ".zip".
QStringList archivosPrevios(const QString& carpeta, const QString& base);
// Whether the overwrite question applies: a name that begins with the base name and ends in ".zip".
bool existeSalida(const QString& carpeta, const QString& base);

QString mensajeColision();

// The installation's work folder, where earlier versions kept a plain copy of the last declaration
// document: start-up removes what is left there.
QString carpetaTrabajo();
// Names of the archives being written, which a stopped generation leaves behind.
inline const QString kPatronTemporal = QStringLiteral(".tolvanes-*.tmp");

struct Resultado {
    bool ok = false;
    QString ruta;    // the archive, when ok
    QString mensaje; // why not, when !ok
};

// Saves and packs one generation into carpeta. control builds the control document for the
// declaration document's size. The folder gains exactly one archive, {S}_{digest}.zip, or
// nothing at all: loose files never stay behind. With sobreescribir the earlier archives of the
// same base name are removed, but only once the new one is complete.
Resultado GuardarYEmpaquetar(const QString& carpeta, const QString& base, Flujo& declaracion,
                             const std::function<QByteArray(qint64)>& control, bool sobreescribir,
                             const QDateTime& momento);
Resultado GuardarYEmpaquetar(const QString& carpeta, const QString& base, const DocumentoXml& declaracion,
                             const std::function<QByteArray(qint64)>& control, bool sobreescribir,
                             const QDateTime& momento);

} // namespace Empaquetado
