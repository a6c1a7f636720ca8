#include "ComandosDeclaracion.h"

#include "Utiles.h"
#include "common/Regional.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/ResumenDDJJ.h"
#include "output/Empaquetado.h"
#include "output/Generacion.h"

#include <QDateTime>

namespace Comandos {

namespace {

const QString kCuit = QStringLiteral("--cuit");
const QString kAnio = QStringLiteral("--anio");
const QString kPeriodo = QStringLiteral("--periodo");
const QString kTipo = QStringLiteral("--tipo");
const QString kRect = QStringLiteral("--rectificativa");

} // namespace

namespace Declaracion {

int leer(const QStringList& args, const QStringList& conValor, const QStringList& sinValor, bool pideDeclaracion,
         Orden* orden, int tipoFijo) {
    QStringList sueltos;
    QString problema;
    QStringList valores = conValor;
    valores << kCuit;
    if (pideDeclaracion)
        valores << kAnio << kPeriodo << kRect;
    if (pideDeclaracion && !tipoFijo)
        valores << kTipo;
    if (!opciones(args, valores, sinValor, &orden->op, &sueltos, &problema))
        return uso(problema);
    if (!sueltos.isEmpty())
        return uso(QStringLiteral("Argumento inesperado: %1.").arg(sueltos.first()));
    if (orden->op.value(kCuit).trimmed().isEmpty())
        return uso(QStringLiteral("Falta --cuit."));
    if (!pideDeclaracion)
        return 0;
    for (const QString& o : {kAnio, kPeriodo, kTipo})
        if (!orden->op.contains(o) && !(o == kTipo && tipoFijo))
            return uso(QStringLiteral("Falta %1.").arg(o));
    DeclaracionActual& dj = orden->dj;
    dj.tipo = tipoFijo;
    if (!entero(orden->op, kAnio, 1900, 9999, &dj.anio, &problema) ||
        !entero(orden->op, kPeriodo, 1, 12, &dj.periodo, &problema) ||
        (!tipoFijo && !entero(orden->op, kTipo, 1, 99, &dj.tipo, &problema)))
        return uso(problema);
    dj.rectificativa = 0;
    if (orden->op.contains(kRect) && !entero(orden->op, kRect, 0, 99, &dj.rectificativa, &problema))
        return uso(problema);
    return 0;
}

bool abrir(Sesion& sesion, Orden& orden) {
    if (!iniciar(sesion, orden.op.value(kCuit)))
        return false;
    orden.dj.cuit = sesion.cuitAgente;
    sesion.declaracion = orden.dj;
    return true;
}

bool existe(Sesion& sesion) {
    const DeclaracionActual& dj = sesion.declaracion;
    return sesion.declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(), valoresClaveDDJJ(dj));
}

int fallo(Sesion& sesion, const QString& mensaje) {
    error(mensaje);
    sesion.cerrarTodo();
    return 1;
}

} // namespace Declaracion

using namespace Declaracion;

namespace {

int nueva(const QStringList& args) {
    Orden orden;
    if (const int r = leer(args, {}, {}, true, &orden))
        return r;
    if (orden.dj.tipo != 2 && orden.dj.rectificativa != 0)
        return uso(QStringLiteral("--rectificativa corresponde sólo a las declaraciones de tipo 2."));
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    const QString aviso = OperacionesDDJJ::verificoNuevaDeclaracion(orden.op.value(kAnio), orden.dj.periodo,
                                                                    orden.dj.tipo, orden.op.value(kRect));
    if (!aviso.isEmpty())
        return fallo(sesion, aviso);
    QString mensaje;
    if (!OperacionesDDJJ::nuevaDeclaracion(sesion.declaraciones, sesion.declaracion, &mensaje))
        return fallo(sesion, mensaje);
    salida(QStringLiteral("Declaración jurada %1/%2 creada.")
               .arg(orden.dj.periodo, 2, 10, QLatin1Char('0'))
               .arg(orden.dj.anio));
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
    if (!existe(sesion))
        return fallo(sesion, QStringLiteral("La declaración jurada no existe."));
    QString mensaje;
    if (!OperacionesDDJJ::eliminarDeclaracion(sesion.declaraciones, sesion.declaracion, &mensaje))
        return fallo(sesion, mensaje);
    salida(QStringLiteral("La Declaración Jurada ha sido eliminada."));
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
        salida(QStringLiteral("Año\tPeríodo\tTipo DJ\tNro\tGenerada\tOperadores\tVendedores\tCompradores\t"
                              "Mercaderías"));
        for (const OperacionesDDJJ::FilaDeclaracion& f :
             OperacionesDDJJ::listar(sesion.declaraciones, sesion.cuitAgente)) {
            const ResumenDDJJ::Cantidades c = ResumenDDJJ::contar(sesion.declaraciones, f.dj);
            salida(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
                       .arg(f.dj.anio)
                       .arg(f.dj.periodo)
                       .arg(f.tipo)
                       .arg(f.dj.rectificativa)
                       .arg(f.generada)
                       .arg(c.operadores)
                       .arg(c.vendedores)
                       .arg(c.compradores)
                       .arg(c.mercaderias));
        }
    } catch (const ErrorBD& e) {
        return fallo(sesion, e.descripcion());
    }
    sesion.cerrarTodo();
    return 0;
}

int operadores(const QStringList& args) {
    Orden orden;
    if (const int r = leer(args, {QStringLiteral("--cuits")}, {QStringLiteral("--todos")}, true, &orden))
        return r;
    const bool todos = orden.op.contains(QStringLiteral("--todos"));
    if (todos == orden.op.contains(QStringLiteral("--cuits")))
        return uso(QStringLiteral("Indique --todos o --cuits CUIT,CUIT,…"));
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    if (!existe(sesion))
        return fallo(sesion, QStringLiteral("La declaración jurada no existe."));
    if (sesion.declaracion.tipo == 3)
        return fallo(sesion, QStringLiteral("Las declaraciones de multas no tienen operadores."));
    QStringList marcados;
    try {
        if (todos) {
            for (const auto& o : OperacionesDDJJ::operadoresPadron(sesion.declaraciones, sesion.declaracion))
                marcados << o.cuit;
        } else {
            for (const QString& c :
                 orden.op.value(QStringLiteral("--cuits")).split(QLatin1Char(','), Qt::SkipEmptyParts))
                marcados << c.trimmed();
        }
    } catch (const ErrorBD& e) {
        return fallo(sesion, e.descripcion());
    }
    QString mensaje;
    if (!OperacionesDDJJ::reconstruirOperadores(sesion.declaraciones, sesion.declaracion, marcados, &mensaje))
        return fallo(sesion, mensaje);
    salida(QStringLiteral("Operadores de la declaración: %1.").arg(marcados.size()));
    sesion.cerrarTodo();
    return 0;
}

int copiar(const QStringList& args) {
    Orden orden;
    if (const int r = leer(args, {}, {}, true, &orden))
        return r;
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    QString mensaje;
    const int numero = OperacionesDDJJ::copiarDeclaracion(sesion.declaraciones, sesion.declaracion, &mensaje);
    if (numero < 0)
        return fallo(sesion, mensaje);
    salida(QString::number(numero));
    sesion.cerrarTodo();
    return 0;
}

} // namespace

int comandoDeclaracion(const QStringList& argumentos) {
    const QString sub = argumentos.value(0);
    const QStringList resto = argumentos.mid(1);
    if (sub == QLatin1String("nueva"))
        return nueva(resto);
    if (sub == QLatin1String("eliminar"))
        return eliminar(resto);
    if (sub == QLatin1String("listar"))
        return listar(resto);
    if (sub == QLatin1String("operadores"))
        return operadores(resto);
    if (sub == QLatin1String("copiar"))
        return copiar(resto);
    if (sub == QLatin1String("vaciar"))
        return comandoVaciar(resto);
    return uso(sub.isEmpty() ? QStringLiteral("Falta la acción de declaracion.")
                             : QStringLiteral("Acción desconocida: declaracion %1.").arg(sub));
}

int comandoGenerar(const QStringList& argumentos) {
    Orden orden;
    const QString kVence = QStringLiteral("--vencimiento"), kDestino = QStringLiteral("--destino"),
                  kSobre = QStringLiteral("--sobreescribir");
    if (const int r = leer(argumentos, {kVence, kDestino}, {kSobre}, true, &orden))
        return r;
    QDate vencimiento;
    if (orden.op.contains(kVence)) {
        vencimiento = Regional::leerFecha(orden.op.value(kVence));
        if (!vencimiento.isValid())
            return uso(QStringLiteral("--vencimiento debe ser una fecha dd/mm/aaaa."));
    }
    Sesion sesion;
    if (!abrir(sesion, orden))
        return 1;
    if (!existe(sesion))
        return fallo(sesion, QStringLiteral("La declaración jurada no existe."));
    const DeclaracionActual& dj = sesion.declaracion;
    try {
        if (!orden.op.contains(kVence)) {
            // Without a new date the stored one is kept, as the generation screen shows it.
            const QVariant guardada =
                sesion.declaraciones.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_FechaVencimiento"),
                                                 condicionClaveDDJJ(), QVariant(), valoresClaveDDJJ(dj));
            if (guardada.typeId() == QMetaType::QDateTime)
                vencimiento = guardada.toDateTime().date();
        }
        const Generacion::Preparacion preparacion = Generacion::preparar(sesion);
        if (!preparacion.lista())
            return fallo(sesion, preparacion.primerMotivo());
        QString carpeta = orden.op.value(kDestino);
        if (carpeta.isEmpty()) {
            QString problema;
            carpeta = Generacion::carpetaPorDefecto(sesion.cuitAgente, &problema);
            if (carpeta.isEmpty())
                return fallo(sesion, problema);
        }
        sesion.sobreescribirSalida = orden.op.contains(kSobre);
        if (!sesion.sobreescribirSalida && Empaquetado::existeSalida(carpeta, preparacion.preparada->base))
            return fallo(sesion, Generacion::preguntaSobreescribir());
        const Generacion::Resultado r = Generacion::generar(sesion, *preparacion.preparada, vencimiento, carpeta);
        if (!r.ok)
            return fallo(sesion, r.mensaje);
        salida(r.ruta);
    } catch (const ErrorBD& e) {
        return fallo(sesion, e.descripcion());
    }
    sesion.cerrarTodo();
    return 0;
}

QString ayudaDeclaracion() {
    return QStringLiteral(
        "  Una declaración se indica con --anio A --periodo M --tipo T [--rectificativa N] (N es 0 si "
        "falta);\n"
        "  todos los comandos piden --cuit <C.U.I.T. como lo conoce el anfitrión>.\n"
        "  declaracion nueva --cuit C <declaración>\n"
        "                                 Crea la declaración jurada (tipo 2: con --rectificativa).\n"
        "  declaracion eliminar --cuit C <declaración>\n"
        "                                 Elimina la declaración jurada con todos sus datos.\n"
        "  declaracion listar --cuit C    Lista las declaraciones juradas del agente: si fueron generadas\n"
        "                                 y cuántos operadores, vendedores, compradores y mercaderías tienen.\n"
        "  declaracion operadores --cuit C <declaración> (--todos | --cuits CUIT,CUIT,…)\n"
        "                                 Rehace los operadores de la declaración desde el padrón con los\n"
        "                                 operadores activos indicados (--todos: todos los activos).\n"
        "  declaracion copiar --cuit C <declaración>\n"
        "                                 Copia la declaración en una nueva rectificativa e informa su "
        "número.\n"
        "  declaracion vaciar --cuit C <declaración> --rama operadores|presentacion|multas\n"
        "                                 Elimina los datos de una rama de la declaración, como el árbol de\n"
        "                                 la pantalla: operadores (con sus vendedores, compradores y\n"
        "                                 mercaderías; deja de estar generada), presentacion (sólo la marca\n"
        "                                 de generada) o multas.\n"
        "  generar --cuit C <declaración> [--vencimiento dd/mm/aaaa] [--destino CARPETA] [--sobreescribir]\n"
        "                                 Genera la declaración jurada e informa la ruta del archivo. Sin\n"
        "                                 --vencimiento conserva la fecha guardada; sin --destino usa la "
        "carpeta\n"
        "                                 del C.U.I.T. dentro de la del programa; sin --sobreescribir no\n"
        "                                 reemplaza archivos generados antes para la misma declaración.\n");
}

} // namespace Comandos
