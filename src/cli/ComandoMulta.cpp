#include "ComandoMulta.h"

#include "ComandosDeclaracion.h"
#include "Utiles.h"
#include "common/Regional.h"
#include "db/ErrorBD.h"
#include "fines/DeclaracionMulta.h"
#include "fines/Multas.h"

namespace Comandos {

namespace {

const QString kTipoMulta = QStringLiteral("--tipo-multa");

using Declaracion::fallo;

struct Orden : Declaracion::Orden {
    int tipoMulta = 0;
};

// The fines declaration named on the command line (always of type 3) and, when pideTipo, the fine's type.
int leer(const QStringList& args, QStringList conValor, const QStringList& sinValor, bool pideTipo, Orden* orden) {
    if (pideTipo)
        conValor << kTipoMulta;
    if (const int r = Declaracion::leer(args, conValor, sinValor, true, orden, Multas::kTipoDeclaracion))
        return r;
    if (!pideTipo)
        return 0;
    if (orden->op.value(kTipoMulta).trimmed().isEmpty())
        return uso(QStringLiteral("Falta %1.").arg(kTipoMulta));
    QString problema;
    if (!entero(orden->op, kTipoMulta, 1, 99, &orden->tipoMulta, &problema))
        return uso(problema);
    return 0;
}

// Start-up, then the fines declaration becomes the current one; false (reason printed) when it cannot hold fines.
bool abrir(Sesion& sesion, Orden& orden) {
    if (!Declaracion::abrir(sesion, orden))
        return false;
    const QString motivo = Multas::verificoDeclaracion(sesion.declaraciones, orden.dj);
    if (!motivo.isEmpty()) {
        fallo(sesion, motivo);
        return false;
    }
    return true;
}

// "CARACT/TIPO/NUMERO/AÑO/ALCANCE", each part digits or empty.
bool leerExpediente(const QString& texto, Multas::Multa* m) {
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() != Multas::kPartes)
        return false;
    for (int i = 0; i < Multas::kPartes; ++i) {
        const QString p = partes[i].trimmed();
        if (p.isEmpty())
            continue;
        bool ok = false;
        const qint64 n = p.toLongLong(&ok);
        if (!ok || n < 0)
            return false;
        m->expediente[i] = n;
    }
    return true;
}

int agregar(const QStringList& args) {
    Orden orden;
    const QString kFecha = QStringLiteral("--fecha-pago"), kImporte = QStringLiteral("--importe"),
                  kResolucion = QStringLiteral("--resolucion"), kExpediente = QStringLiteral("--expediente");
    if (const int r = leer(args, {kFecha, kImporte, kResolucion, kExpediente}, {}, true, &orden))
        return r;
    Multas::Multa m;
    m.tipo = orden.tipoMulta;
    m.fechaPago = Regional::leerFecha(orden.op.value(kFecha));
    if (!m.fechaPago.isValid())
        return uso(QStringLiteral("--fecha-pago debe ser una fecha dd/mm/aaaa."));
    bool ok = false;
    m.importe = Regional::leerNumero(orden.op.value(kImporte).trimmed(), &ok);
    if (!ok)
        return uso(QStringLiteral("--importe debe ser un número con coma decimal (1234,5)."));
    if (orden.op.contains(kResolucion)) {
        const qint64 n = orden.op.value(kResolucion).trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            return uso(QStringLiteral("--resolucion debe ser un número."));
        m.nroRes = n;
    }
    if (orden.op.contains(kExpediente) && !leerExpediente(orden.op.value(kExpediente), &m))
        return uso(QStringLiteral("--expediente debe tener la forma CARACT/TIPO/NUMERO/AÑO/ALCANCE."));

    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    try {
        if (Multas::posicionTipo(Multas::tiposMulta(sesion.referencia), m.tipo) < 0)
            return fallo(sesion, QStringLiteral("El tipo de multa %1 no existe.").arg(m.tipo));
        const QList<Rechazo> rechazos = Multas::verificoMulta(sesion.declaraciones, orden.dj, m, true);
        if (!rechazos.isEmpty()) {
            for (const Rechazo& r : rechazos)
                error(r.mensaje);
            sesion.cerrarTodo();
            return 1;
        }
        Multas::guardarMulta(sesion.declaraciones, orden.dj, m);
    } catch (const ErrorBD& e) {
        return fallo(sesion,
                     e.numero() == CodigoError::ClaveDuplicada ? Multas::mensajeClaveDuplicada() : e.descripcion());
    }
    salida(QStringLiteral("Multa de tipo %1 agregada.").arg(m.tipo));
    sesion.cerrarTodo();
    return 0;
}

int listar(const QStringList& args) {
    Orden orden;
    if (const int r = leer(args, {}, {}, false, &orden))
        return r;
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    try {
        const QList<Multas::TipoMulta> tipos = Multas::tiposMulta(sesion.referencia);
        salida(QStringLiteral("Tipo\tDescripción\tNro res\tExpediente\tFecha pago\tImporte"));
        for (const Multas::Multa& m : Multas::leerMultas(sesion.declaraciones, orden.dj)) {
            const int i = Multas::posicionTipo(tipos, m.tipo);
            QStringList partes;
            for (int p = 0; p < Multas::kPartes; ++p)
                partes << Multas::textoParte(m, p);
            salida(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                       .arg(m.tipo)
                       .arg(i >= 0 ? tipos[i].descrip : QString(), Multas::textoResolucion(m),
                            m.sinExpediente() ? QString() : partes.join(QLatin1Char('/')), Regional::fecha(m.fechaPago),
                            Multas::textoImporte(m.importe)));
        }
    } catch (const ErrorBD& e) {
        return fallo(sesion, e.descripcion());
    }
    sesion.cerrarTodo();
    return 0;
}

int eliminar(const QStringList& args) {
    Orden orden;
    if (const int r = leer(args, {}, {}, true, &orden))
        return r;
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    try {
        if (!Multas::eliminarMulta(sesion.declaraciones, orden.dj, orden.tipoMulta))
            return fallo(sesion, QStringLiteral("La multa no existe."));
    } catch (const ErrorBD& e) {
        return fallo(sesion, e.descripcion());
    }
    salida(QStringLiteral("Multa de tipo %1 eliminada.").arg(orden.tipoMulta));
    sesion.cerrarTodo();
    return 0;
}

int generar(const QStringList& args) {
    Orden orden;
    const QString kDestino = QStringLiteral("--destino"), kSobre = QStringLiteral("--sobreescribir");
    if (const int r = leer(args, {kDestino}, {kSobre}, true, &orden))
        return r;
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    QString carpeta = orden.op.value(kDestino);
    if (carpeta.isEmpty()) {
        QString problema;
        carpeta = Generacion::carpetaPorDefecto(sesion.cuitAgente, &problema);
        if (carpeta.isEmpty())
            return fallo(sesion, problema);
    }
    sesion.sobreescribirSalida = orden.op.contains(kSobre);
    // The payment form goes beside the archive, with the archive's name: both or neither.
    QString pdf;
    const Generacion::Resultado r = DeclaracionMulta::generarConFormulario(sesion, orden.tipoMulta, carpeta, &pdf);
    if (!r.ok)
        return fallo(sesion, r.mensaje);
    salida(r.ruta);
    salida(pdf);
    sesion.cerrarTodo();
    return 0;
}

} // namespace

QString ayudaMulta() {
    return QStringLiteral(
        "  multa agregar --cuit C --anio A --periodo M [--rectificativa N] --tipo-multa T\n"
        "        --fecha-pago dd/mm/aaaa --importe I [--resolucion N]\n"
        "        [--expediente CARACT/TIPO/NUMERO/AÑO/ALCANCE]\n"
        "                                 Agrega una multa a la declaración jurada de multas (tipo 3), con los\n"
        "                                 controles de la pantalla. El importe va con coma decimal (1234,5).\n"
        "  multa listar --cuit C --anio A --periodo M [--rectificativa N]\n"
        "                                 Lista las multas de la declaración.\n"
        "  multa eliminar --cuit C --anio A --periodo M [--rectificativa N] --tipo-multa T\n"
        "                                 Elimina una multa.\n"
        "  multa generar --cuit C --anio A --periodo M [--rectificativa N] --tipo-multa T\n"
        "        [--destino CARPETA] [--sobreescribir]\n"
        "                                 Genera la declaración jurada de la multa y su formulario de pago en PDF,\n"
        "                                 junto al archivo; escribe la ruta del archivo y luego la del PDF.\n");
}

int comandoMulta(const QStringList& argumentos) {
    const QString sub = argumentos.value(0);
    const QStringList resto = argumentos.mid(1);
    if (sub == QLatin1String("agregar"))
        return agregar(resto);
    if (sub == QLatin1String("listar"))
        return listar(resto);
    if (sub == QLatin1String("eliminar"))
        return eliminar(resto);
    if (sub == QLatin1String("generar"))
        return generar(resto);
    return uso(sub.isEmpty() ? QStringLiteral("Falta la acción de multa (agregar, listar, eliminar o generar).")
                             : QStringLiteral("Acción de multa desconocida: %1.").arg(sub));
}

} // namespace Comandos
