/*
 * Turns error codes into short Spanish phrases, one function for errno values and the other for
 * the error state of a Qt device. Both return lower-case fragments without a full stop, so that a
 * caller can set them inside a sentence of its own. Neither keeps state nor reads errno: the
 * caller passes the number it saved or the device that failed.
 */
#include "ErrorSistema.h"

#include <QFileDevice>
#include <cerrno>

// The number has to be saved right after the failed call, since later calls may overwrite errno.
// Codes that come to the same for the user share a text: a full disk and a used-up quota both
// answer that no space is left. A number without a case is shown as it is: 5000 gives "error del
// sistema número 5000".
QString textoErrorSistema(int numero) {
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("permiso denegado");
    case EROFS:
        return QStringLiteral("el disco es de sólo lectura");
    case ENOENT:
        return QStringLiteral("no existe el archivo o la carpeta");
    case ENOTDIR:
        return QStringLiteral("una parte de la ruta no es una carpeta");
    case EISDIR:
        return QStringLiteral("es una carpeta, no un archivo");
    case ENAMETOOLONG:
        return QStringLiteral("el nombre es demasiado largo");
    case ELOOP:
        return QStringLiteral("la ruta tiene demasiados enlaces simbólicos");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EEXIST:
        return QStringLiteral("el archivo ya existe");
    case ENOTEMPTY:
        return QStringLiteral("la carpeta no está vacía");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("el archivo está en uso");
    // On Linux EAGAIN has this same value, so it is covered here and a case of its own would not
    // compile.
    case EWOULDBLOCK:
        return QStringLiteral("el archivo está bloqueado por otro proceso");
    case EXDEV:
        return QStringLiteral("el archivo no se puede mover a otro disco");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("hay demasiados archivos abiertos");
    case ENOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case EFBIG:
        return QStringLiteral("el archivo es demasiado grande");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("el dispositivo no está disponible");
    case EINVAL:
        return QStringLiteral("la operación no es válida para ese archivo");
    case EINTR:
        return QStringLiteral("la operación fue interrumpida");
    default:
        return QStringLiteral("error del sistema número %1").arg(numero);
    }
}

QString textoErrorDispositivo(const QIODevice& dispositivo) {
    // Gives null for a device that is not a file, such as a QBuffer, which has no file error to
    // translate; the general text answers for it.
    const auto* archivo = qobject_cast<const QFileDevice*>(&dispositivo);
    if (!archivo)
        return QStringLiteral("no se pudo leer o escribir los datos");
    switch (archivo->error()) {
    case QFileDevice::NoError:
        return QStringLiteral("sin error");
    case QFileDevice::ReadError:
        return QStringLiteral("error de lectura");
    case QFileDevice::WriteError:
        return QStringLiteral("error de escritura");
    case QFileDevice::ResourceError:
        return QStringLiteral("no queda espacio en el disco o faltan recursos del sistema");
    case QFileDevice::OpenError:
        return QStringLiteral("no se pudo abrir el archivo");
    case QFileDevice::PermissionsError:
        return QStringLiteral("permiso denegado");
    case QFileDevice::AbortError:
        return QStringLiteral("la operación fue anulada");
    case QFileDevice::TimeOutError:
        return QStringLiteral("se agotó el tiempo de espera");
    case QFileDevice::RemoveError:
        return QStringLiteral("no se pudo eliminar el archivo");
    case QFileDevice::RenameError:
        return QStringLiteral("no se pudo cambiar el nombre del archivo");
    case QFileDevice::CopyError:
        return QStringLiteral("no se pudo copiar el archivo");
    // These share the general text below. With no default, a compiler that checks switches over
    // enumerations can point out a value Qt adds.
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("error del archivo");
}
