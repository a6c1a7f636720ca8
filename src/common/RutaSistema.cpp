/*
 * Carries file names between the system's bytes and QString, and reaches files through those
 * bytes. aBytes undoes what desdeBytes does; esByteSuelto is the one test of a carried byte, used
 * by aBytes and mostrable alike. estado and abrir hand the bytes straight to the system calls, so
 * the QFile receives an open descriptor and not a name.
 */
#include "RutaSistema.h"

#include "ErrorSistema.h"

#include <QDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace RutaSistema {

namespace {

constexpr char16_t kBaseByte = 0xDC00;

bool esByteSuelto(const QString& texto, qsizetype i) {
    const char16_t u = texto.at(i).unicode();
    // Carried bytes lie in U+DC80 to U+DCFF: 0xE9 is U+DCE9. The same unit after a high surrogate
    // is half of an ordinary pair and must not be taken for a byte.
    return u >= kBaseByte + 0x80 && u <= kBaseByte + 0xFF && (i == 0 || !texto.at(i - 1).isHighSurrogate());
}

bool conBytesSueltos(const QString& texto) {
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (esByteSuelto(texto, i))
            return true;
    return false;
}

int largoSecuencia(uchar b) {
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF)
        return 2;
    if (b >= 0xE0 && b <= 0xEF)
        return 3;
    if (b >= 0xF0 && b <= 0xF4)
        return 4;
    // Bytes that cannot start a sequence: the continuation bytes 0x80 to 0xBF, then 0xC0, 0xC1 and
    // 0xF5 upward.
    return 0;
}

bool estado(const QString& ruta, struct stat* st) { return ::stat(aBytes(ruta).constData(), st) == 0; }

} // namespace

QString desdeBytes(QByteArrayView bytes) {
    if (bytes.isValidUtf8())
        return QFile::decodeName(bytes.toByteArray());
    QString texto;
    texto.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        const uchar b = uchar(bytes[i]);
        const int largo = largoSecuencia(b);
        // The lead byte gives only a length; isValidUtf8 still refuses bad continuations, overlong
        // forms and encoded surrogates. On refusal one byte is carried and reading resumes at the
        // next.
        if (largo > 0 && i + largo <= bytes.size() && bytes.sliced(i, largo).isValidUtf8()) {
            texto += QString::fromUtf8(bytes.sliced(i, largo));
            i += largo;
        } else {
            texto += QChar(char16_t(kBaseByte + b));
            ++i;
        }
    }
    return texto;
}

QByteArray aBytes(const QString& ruta) {
    if (!conBytesSueltos(ruta))
        return QFile::encodeName(ruta);
    QByteArray bytes;
    qsizetype desde = 0;
    for (qsizetype i = 0; i < ruta.size(); ++i)
        if (esByteSuelto(ruta, i)) {
            // Text between carried bytes is encoded as one run, so surrogate pairs in it stay
            // together.
            bytes += QStringView(ruta).sliced(desde, i - desde).toUtf8();
            bytes += char(ruta.at(i).unicode() - kBaseByte);
            desde = i + 1;
        }
    bytes += QStringView(ruta).sliced(desde).toUtf8();
    return bytes;
}

QStringList argumentos(int argc, const char* const* argv) {
    QStringList lista;
    for (int i = 1; i < argc; ++i)
        lista << desdeBytes(QByteArrayView(argv[i]));
    return lista;
}

QString absoluta(const QString& ruta) {
    return QDir::cleanPath(QDir::isAbsolutePath(ruta) ? ruta : QDir::currentPath() + QLatin1Char('/') + ruta);
}

QString mostrable(const QString& ruta) {
    QString texto = ruta;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (esByteSuelto(ruta, i))
            texto[i] = QChar::ReplacementCharacter;
    return texto;
}

bool esArchivo(const QString& ruta) {
    struct stat st {};
    return estado(ruta, &st) && S_ISREG(st.st_mode);
}

bool esCarpeta(const QString& ruta) {
    struct stat st {};
    return estado(ruta, &st) && S_ISDIR(st.st_mode);
}

bool abrir(QFile& archivo, const QString& ruta, QIODevice::OpenMode modo, QString* error) {
    // Opened by the system, not by Qt: a name is reached by its bytes, and the reason of a failure is
    // the system's number, said in Spanish (Qt's texts may be English).
    int banderas = O_CLOEXEC;
    if (modo & QIODevice::WriteOnly) {
        banderas |= ((modo & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY) | O_CREAT;
        // Writing alone empties the file, reading and writing keeps it unless Truncate is asked
        // for, and Append keeps it in both cases.
        if (modo & QIODevice::Append)
            banderas |= O_APPEND;
        else if (!(modo & QIODevice::ReadOnly) || (modo & QIODevice::Truncate))
            banderas |= O_TRUNC;
    }
    const int descriptor = ::open(aBytes(ruta).constData(), banderas, 0666);
    struct stat st {};
    // The system opens a folder for reading without complaint, so the type is checked after
    // opening.
    if (descriptor >= 0 && ::fstat(descriptor, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(descriptor);
        // Set after close, which may change errno; the text below is made from it.
        errno = EISDIR;
    } else if (descriptor >= 0) {
        // On success the QFile owns the descriptor and closes it; when it refuses, the descriptor
        // is closed here.
        if (archivo.open(descriptor, modo, QFileDevice::AutoCloseHandle))
            return true;
        ::close(descriptor);
        errno = EIO;
    }
    if (error)
        *error = textoErrorSistema(errno);
    return false;
}

} // namespace RutaSistema
