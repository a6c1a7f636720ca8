#pragma once

#include <QFile>
#include <QStringList>

// File names on this system are bytes, not always UTF-8 (a name written on a Latin-1 system keeps
// its bytes). Qt reads and writes names as UTF-8 only, so a byte that is not UTF-8 is carried in a
// QString as the lone surrogate U+DC00 + byte and given back as that byte when the file is reached.
namespace RutaSistema {

// The text of a name as the system gives it; valid UTF-8 reads as always.
QString desdeBytes(QByteArrayView bytes);
// The system's bytes of a name read by desdeBytes.
QByteArray aBytes(const QString& ruta);
// argv, from its second element, read by desdeBytes.
QStringList argumentos(int argc, const char* const* argv);

// The name made absolute against the current folder, by its text alone (QFileInfo would pass it
// through UTF-8 and lose the bytes carried as such).
QString absoluta(const QString& ruta);

// The name fit for a message: each byte carried as such shows as U+FFFD.
QString mostrable(const QString& ruta);

bool esArchivo(const QString& ruta);
bool esCarpeta(const QString& ruta);
// Opens the file by its bytes; error gets the reason when it cannot.
bool abrir(QFile& archivo, const QString& ruta, QIODevice::OpenMode modo, QString* error = nullptr);

} // namespace RutaSistema
