/*
 * Declares the command that writes one of the program's lists to a CSV or XLSX file. comprobar
 * settles the table, the format, the operator and, for tables of a declaration, the key; ejecutar
 * relies on those checks, opens the session and leaves the query and the writing to
 * Listados::exportar. The number of rows it answers decides between the success message and the
 * refusal.
 */
#include "ComandoExportar.h"

#include "Utiles.h"
#include "common/Caracteres.h"
#include "db/ErrorBD.h"
#include "db/UtilesBD.h"
#include "export/Listados.h"

namespace Comandos {

namespace {

// Dashed, as Orden stores them; the declarations below use mid(2) to give the parser the bare
// name.
const QString kFormato = QStringLiteral("--formato");
const QString kSalida = QStringLiteral("--salida");
const QString kOperador = QStringLiteral("--operador");
const QString kSobreescribir = QStringLiteral("--sobreescribir");

int ejecutar(const Orden& orden) {
    // Dereferenced without a test because comprobar has already refused an unknown table and any
    // count of arguments other than one.
    const Listados::Tabla tabla = *Listados::deNombre(orden.sueltos.first());
    SesionCli sesion;
    if (!sesion.iniciar(orden))
        return 1;
    try {
        // Tables outside a declaration skip this: their key was not read, so there is no
        // declaration to look for.
        if (Listados::deUnaDeclaracion(tabla) &&
            !sesion->declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(),
                                                  valoresClaveDDJJ(sesion.clave())))
            return fallo(QStringLiteral("La declaración jurada no existe."));
        const Listados::Pedido pedido{tabla, sesion->cuitAgente, sesion.clave(), soloDigitos(orden.valor(kOperador))};
        // comprobar lets through only "csv" and "xlsx" in lower case, so whatever is not xlsx here
        // is csv.
        const auto formato =
            orden.valor(kFormato) == QLatin1String("xlsx") ? Exportacion::Formato::Xlsx : Exportacion::Formato::Csv;
        QString problema;
        const qint64 filas = Listados::exportar(sesion->declaraciones, pedido, orden.valor(kSalida), formato,
                                                orden.tiene(kSobreescribir), &problema);
        // A negative count means failure, with the reason in problema. Zero is a success: the
        // message then says that 0 rows were exported.
        if (filas < 0)
            return fallo(problema);
        salida(QStringLiteral("Se exportaron %1 filas a %2.").arg(filas).arg(orden.valor(kSalida)));
        return 0;
    } catch (const ErrorBD& e) {
        return fallo(e.descripcion());
    }
}

} // namespace

Comando comandoExportar() {
    Comando c;
    c.nombre = QStringLiteral("exportar");
    c.descripcion = QStringLiteral("Escribe una lista del programa, con los encabezados de su grilla, en una planilla "
                                   "XLSX o en un archivo CSV (UTF-8, separado por punto y coma, con coma decimal). "
                                   "TABLA: %1; las de una declaración piden su clave. Las de un operador, sin "
                                   "--operador, traen las de todos con su C.U.I.T. primero.")
                        .arg(Listados::nombres().join(QStringLiteral(", ")));
    // The key options are accepted but not required by the parser; comprobar demands them only for
    // the tables that need them.
    c.clave = Clave::SiHaceFalta;
    c.sueltos = QStringLiteral("<TABLA>");
    c.opciones = {
        {{kFormato.mid(2), QStringLiteral("csv o xlsx."), QStringLiteral("FORMATO")}, true},
        {{kSalida.mid(2), QStringLiteral("Archivo que se escribe."), QStringLiteral("ARCHIVO")}, true, true},
        {{kOperador.mid(2), QStringLiteral("Sólo las filas de ese operador."), QStringLiteral("CUIT")}},
        {{kSobreescribir.mid(2), QStringLiteral("Reemplaza un archivo que ya existe.")}},
    };
    c.comprobar = [](Orden& orden) {
        // Declaring sueltos makes leer accept loose arguments in any number, so the count is
        // checked here.
        if (orden.sueltos.size() != 1)
            return uso(
                QStringLiteral("Indique una sola tabla: %1.").arg(Listados::nombres().join(QStringLiteral(", "))));
        const auto tabla = Listados::deNombre(orden.sueltos.first());
        if (!tabla)
            return uso(QStringLiteral("Tabla desconocida: %1. Puede ser %2.")
                           .arg(orden.sueltos.first(), Listados::nombres().join(QStringLiteral(", "))));
        const QString formato = orden.valor(kFormato);
        if (formato != QLatin1String("csv") && formato != QLatin1String("xlsx"))
            return uso(QStringLiteral("--formato debe ser csv o xlsx."));
        // Asks whether the option was given, not whether it has text: "--operador=" leaves 0
        // digits and is refused instead of exporting every operator.
        if (orden.tiene(kOperador) && soloDigitos(orden.valor(kOperador)).size() != 11)
            return uso(QStringLiteral("--operador debe ser un CUIT de 11 dígitos."));
        return Listados::deUnaDeclaracion(*tabla) ? leerClave(orden, Clave::Completa, &orden.dj) : 0;
    };
    c.ejecutar = ejecutar;
    return c;
}

} // namespace Comandos
