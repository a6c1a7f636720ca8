#include "ErrorSistema.h"

#include <cerrno>

QString textoErrorSistema(int numero) {
    switch (numero) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("no queda espacio en el disco");
    case EACCES:
    case EPERM:
        return QStringLiteral("no tiene permiso para escribir allí");
    case EROFS:
        return QStringLiteral("el disco es de sólo lectura");
    case ENOENT:
        return QStringLiteral("la carpeta no existe");
    case EIO:
        return QStringLiteral("error de lectura o escritura en el disco");
    case EEXIST:
        return QStringLiteral("el archivo ya existe");
    default:
        return QStringLiteral("error del sistema número %1").arg(numero);
    }
}
