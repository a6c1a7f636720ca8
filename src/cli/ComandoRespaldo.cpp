#include "ComandoRespaldo.h"

#include "Utiles.h"
#include "common/Caracteres.h"
#include "common/Carpetas.h"
#include "db/Respaldo.h"

#include <QDir>
#include <QFileInfo>

namespace Comandos {

namespace {

const QString kCuit = QStringLiteral("--cuit");
const QString kDestino = QStringLiteral("--destino");

// --cuit and, unless sinArchivo, the backup file: taken against the caller's folder.
int leer(const QStringList& args, const QStringList& conValor, bool conArchivo, QMap<QString, QString>* op,
         QString* archivo) {
    QStringList sueltos;
    QString problema;
    if (!opciones(args, QStringList{kCuit} + conValor, {}, op, &sueltos, &problema))
        return uso(problema);
    if (op->value(kCuit).trimmed().isEmpty())
        return uso(QStringLiteral("Falta --cuit."));
    if (!conArchivo) {
        if (!sueltos.isEmpty())
            return uso(QStringLiteral("Argumento inesperado: %1.").arg(sueltos.first()));
        return 0;
    }
    if (sueltos.size() != 1)
        return uso(QStringLiteral("Indique un solo archivo de respaldo."));
    *archivo = QFileInfo(sueltos.first()).absoluteFilePath();
    return 0;
}

QString describir(const Respaldo::Manifiesto& m) {
    return QStringLiteral("del %1, versión %2, C.U.I.T. %3")
        .arg(m.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), m.version, m.cuit);
}

int crear(const QStringList& args) {
    QMap<QString, QString> op;
    if (const int r = leer(args, {kDestino}, false, &op, nullptr))
        return r;
    Sesion sesion;
    if (!iniciar(sesion, op.value(kCuit)))
        return 1;
    QString carpeta = op.value(kDestino);
    if (carpeta.isEmpty()) {
        carpeta = Carpetas::enPrograma(QStringLiteral("respaldos"));
        QDir().mkpath(carpeta);
    }
    const Respaldo::Resultado r = Respaldo::crear(sesion.declaraciones, sesion.referencia, sesion.cuitAgente, carpeta);
    sesion.cerrarTodo();
    if (!r.ok) {
        error(r.mensaje);
        return 1;
    }
    salida(r.ruta);
    return 0;
}

int verificar(const QStringList& args) {
    QMap<QString, QString> op;
    QString archivo;
    if (const int r = leer(args, {}, true, &op, &archivo))
        return r;
    const Respaldo::Resultado r = Respaldo::verificar(archivo, soloDigitos(op.value(kCuit)));
    if (!r.ok) {
        error(r.mensaje);
        return 1;
    }
    salida(QStringLiteral("Respaldo correcto: %1.").arg(describir(r.manifiesto)));
    return 0;
}

int restaurar(const QStringList& args) {
    QMap<QString, QString> op;
    QString archivo;
    if (const int r = leer(args, {}, true, &op, &archivo))
        return r;
    // No start-up: a restore is what a damaged database needs, and it must find the files free.
    const Respaldo::Resultado r = Respaldo::restaurar(archivo, soloDigitos(op.value(kCuit)), Carpetas::programa());
    if (!r.ok) {
        error(r.mensaje);
        return 1;
    }
    salida(QStringLiteral("Respaldo restaurado: %1.").arg(describir(r.manifiesto)));
    for (const QString& anterior : r.anteriores)
        salida(QStringLiteral("Datos anteriores conservados en %1").arg(anterior));
    for (const QString& aviso : r.avisos)
        salida(aviso);
    return 0;
}

} // namespace

QString ayudaRespaldo() {
    return QStringLiteral(
        "  respaldo crear --cuit C [--destino CARPETA]\n"
        "                                 Copia las dos bases (cifradas) con un manifiesto en un archivo\n"
        "                                 «Respaldo <CUIT> <fecha>.zip» (por omisión en la carpeta respaldos del\n"
        "                                 programa) e imprime su ruta.\n"
        "  respaldo verificar --cuit C ARCHIVO\n"
        "                                 Comprueba que el respaldo sea del agente, sus huellas SHA-256, que cada\n"
        "                                 base sea del sistema (contraseña, tablas y columnas) y su integridad.\n"
        "  respaldo restaurar --cuit C ARCHIVO\n"
        "                                 Con el sistema cerrado y para un agente del anfitrión: verifica el\n"
        "                                 respaldo, conserva las bases actuales como <base>.anterior-<fecha> y\n"
        "                                 reemplaza los datos del agente por los del respaldo; los de los demás\n"
        "                                 agentes no cambian. Sistema.mdb se toma del respaldo sólo si ningún otro\n"
        "                                 agente tiene datos.\n");
}

int comandoRespaldo(const QStringList& argumentos) {
    const QString sub = argumentos.value(0);
    const QStringList resto = argumentos.mid(1);
    if (sub == QLatin1String("crear"))
        return crear(resto);
    if (sub == QLatin1String("verificar"))
        return verificar(resto);
    if (sub == QLatin1String("restaurar"))
        return restaurar(resto);
    return uso(sub.isEmpty() ? QStringLiteral("Falta la acción de respaldo: crear, verificar o restaurar.")
                             : QStringLiteral("Acción de respaldo desconocida: %1.").arg(sub));
}

} // namespace Comandos
