/*
 * Creates, deletes, lists, fills, copies, reviews and generates the agent's sworn declarations.
 * The helper declaracion gives most commands the group's prefix and a full key, while the yearly
 * calendar and generar are built apart. Options that can be judged without data are refused in
 * comprobar; ejecutar then starts a session and works on the key it holds. Generation runs the
 * same review as the review command and builds the file from what that review read. Paths and
 * findings go through salida, while refusals and the warnings of a generation go elsewhere.
 */
#include "ComandosDeclaracion.h"

#include "Utiles.h"
#include "common/Regional.h"
#include "db/ErrorBD.h"
#include "db/Fechas.h"
#include "declarations/Calendario.h"
#include "declarations/OperacionesDDJJ.h"
#include "declarations/ResumenDDJJ.h"
#include "output/Empaquetado.h"
#include "output/Generacion.h"
#include "output/Revision.h"

namespace Comandos {

// Stands outside the unnamed namespace, so other files can link to it. The session must have been
// started, because both the database and the key come from it.
bool existeDeclaracion(SesionCli& sesion) {
    return sesion->declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(),
                                                valoresClaveDDJJ(sesion.clave()));
}

namespace {

const QString kTodos = QStringLiteral("--todos");
const QString kCuits = QStringLiteral("--cuits");
const QString kVencimiento = QStringLiteral("--vencimiento");
const QString kSobreescribir = QStringLiteral("--sobreescribir");
const QString kDesdeAnterior = QStringLiteral("--desde-anterior");

const QString kNoExiste = QStringLiteral("La declaración jurada no existe.");

// A full key is the default here. A command that covers more than one declaration must reset clave
// afterwards, as listar does.
Comando declaracion(const QString& accion, const QString& descripcion) {
    Comando c;
    c.nombre = QStringLiteral("declaracion ") + accion;
    c.descripcion = descripcion;
    c.clave = Clave::Completa;
    return c;
}

Comando nueva() {
    Comando c = declaracion(QStringLiteral("nueva"),
                            QStringLiteral("Crea la declaración jurada (tipo 2: con --rectificativa)."));
    c.opciones = {
        {{kDesdeAnterior.mid(2),
          QStringLiteral("Toma los operadores de la declaración del período anterior (su última rectificativa), "
                         "con los datos que hoy tienen en el padrón; no sus vendedores, compradores ni mercaderías. "
                         "Los que ya no están activos en el padrón quedan fuera.")}},
    };
    c.comprobar = [](Orden& orden) {
        // Only type 2 carries a rectification number. For another type, 0 passes and 1 is refused,
        // so a number typed by mistake is not silently ignored.
        if (orden.dj.tipo != TipoDDJJ::Rectificativa && orden.dj.rectificativa != 0)
            return uso(QStringLiteral("--rectificativa corresponde sólo a las declaraciones de tipo 2."));
        if (orden.tiene(kDesdeAnterior) && orden.dj.tipo == TipoDDJJ::Multa)
            return uso(QStringLiteral("--desde-anterior no corresponde a las declaraciones de multas (tipo 3)."));
        return 0;
    };
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        const ClaveDDJJ& dj = sesion.clave();
        // The year and the rectification are handed over as typed, and the type as text, so the
        // check sees the user's own input and not only the parsed key. An empty answer means it
        // may be created.
        const QString aviso = OperacionesDDJJ::verificoNuevaDeclaracion(
            orden.valor(Compartidas::anio().nombre()), dj.periodo, numero(dj.tipo),
            orden.valor(Compartidas::rectificativa().nombre()));
        if (!aviso.isEmpty())
            return fallo(aviso);
        QString mensaje;
        OperacionesDDJJ::OperadoresTomados tomados;
        // Both ways of creating answer a bool and leave the reason in mensaje. Only the one that
        // starts from the previous period fills tomados, which is why it is printed under the same
        // option.
        const bool creada =
            orden.tiene(kDesdeAnterior)
                ? OperacionesDDJJ::nuevaDeclaracionDesdeAnterior(sesion->declaraciones, dj, &tomados, &mensaje)
                : OperacionesDDJJ::nuevaDeclaracion(sesion->declaraciones, dj, &mensaje);
        if (!creada)
            return fallo(mensaje);
        // The period is padded to two digits: period 3 of 2024 prints as 03/2024.
        salida(
            QStringLiteral("Declaración jurada %1/%2 creada.").arg(dj.periodo, 2, 10, QLatin1Char('0')).arg(dj.anio));
        if (orden.tiene(kDesdeAnterior))
            salida(OperacionesDDJJ::mensajeOperadoresTomados(tomados));
        return 0;
    };
    return c;
}

Comando eliminar() {
    Comando c =
        declaracion(QStringLiteral("eliminar"), QStringLiteral("Elimina la declaración jurada con todos sus datos."));
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        // Asked first so that a wrong key gets its own message and is not reported as a deletion.
        if (!existeDeclaracion(sesion))
            return fallo(kNoExiste);
        QString mensaje;
        if (!OperacionesDDJJ::eliminarDeclaracion(sesion->declaraciones, sesion.clave(), &mensaje))
            return fallo(mensaje);
        salida(QStringLiteral("La Declaración Jurada ha sido eliminada."));
        return 0;
    };
    return c;
}

Comando listar() {
    Comando c = declaracion(QStringLiteral("listar"),
                            QStringLiteral("Lista las declaraciones juradas del agente: si fueron generadas y cuántos "
                                           "operadores, vendedores, compradores y mercaderías tienen."));
    // The list covers the agent's declarations as a whole, so no key is asked for.
    c.clave = Clave::Ninguna;
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        try {
            salida(QStringLiteral("Año\tPeríodo\tTipo DJ\tNro\tGenerada\tOperadores\tVendedores\tCompradores\t"
                                  "Mercaderías"));
            for (const OperacionesDDJJ::FilaDeclaracion& f :
                 OperacionesDDJJ::listar(sesion->declaraciones, sesion->cuitAgente)) {
                // The counts come from a separate call for each declaration, so the time taken
                // grows with the number of rows.
                const ResumenDDJJ::Cantidades n = ResumenDDJJ::contar(sesion->declaraciones, f.dj);
                // Each arg call fills the lowest marker still left, so the calls must keep the
                // order of the header's columns.
                salida(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\t%9")
                           .arg(f.dj.anio)
                           .arg(f.dj.periodo)
                           .arg(f.tipo)
                           .arg(f.dj.rectificativa)
                           .arg(f.generada)
                           .arg(n.operadores)
                           .arg(n.vendedores)
                           .arg(n.compradores)
                           .arg(n.mercaderias));
            }
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        return 0;
    };
    return c;
}

Comando calendario() {
    // Built without the declaracion helper, so the full key that it sets is not asked for. The
    // year is added as an ordinary option instead.
    Comando c;
    c.nombre = QStringLiteral("declaracion calendario");
    c.descripcion = QStringLiteral(
        "Muestra el calendario de presentaciones del año: una línea por mes con el período, su vencimiento, el "
        "estado de la declaración original y el de cada rectificativa, separados por tabuladores. Los estados son "
        "Sin empezar, En curso, Revisada, Generada, Modificada (después de generarla) y Vencida (pasó el "
        "vencimiento sin generar la original).");
    // This is a copy, so making it obligatory here leaves the shared option unchanged for other
    // commands.
    Opcion anio = Compartidas::anio();
    anio.obligatoria = true;
    c.opciones = {anio};
    c.comprobar = [](Orden& orden) {
        int a = 0;
        // Limits the year to 1900 to 9999 before a session starts. The value is dropped, and
        // ejecutar converts the same text again without a check of its own.
        return entero(orden, Compartidas::anio().nombre(), 1900, 9999, &a) ? 0 : 2;
    };
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        try {
            const int anio = orden.valor(Compartidas::anio().nombre()).trimmed().toInt();
            for (const Calendario::Mes& m : Calendario::delAnio(sesion->declaraciones, sesion->cuitAgente, anio))
                salida(Calendario::linea(m));
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        return 0;
    };
    return c;
}

Comando operadores() {
    Comando c = declaracion(QStringLiteral("operadores"),
                            QStringLiteral("Rehace los operadores de la declaración desde el padrón con los operadores "
                                           "activos que indican --todos o --cuits."));
    c.opciones = {
        {{kTodos.mid(2), QStringLiteral("Todos los operadores activos del padrón.")}},
        {{kCuits.mid(2), QStringLiteral("Los operadores activos del padrón con esos CUIT, separados por comas."),
          QStringLiteral("CUIT,CUIT,…")}},
    };
    c.comprobar = [](Orden& orden) {
        // Comparing the two answers refuses both bad cases at once: neither option given (false
        // and false) or both given (true and true). Exactly one must be present.
        if (orden.tiene(kTodos) == orden.tiene(kCuits))
            return uso(QStringLiteral("Indique --todos o --cuits CUIT,CUIT,…"));
        return 0;
    };
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        if (!existeDeclaracion(sesion))
            return fallo(kNoExiste);
        // A fines declaration exists but has no operators, so it is refused before its operators
        // are rebuilt.
        if (sesion.clave().esMulta())
            return fallo(OperacionesDDJJ::mensajeMultasSinOperadores());
        QStringList marcados;
        try {
            if (orden.tiene(kTodos)) {
                for (const auto& o : OperacionesDDJJ::operadoresPadron(sesion->declaraciones, sesion.clave()))
                    marcados << o.cuit;
            } else {
                // Empty parts are skipped and blanks are trimmed, so "A, B,,C" gives A, B and C.
                for (const QString& cuit : orden.valor(kCuits).split(QLatin1Char(','), Qt::SkipEmptyParts))
                    marcados << cuit.trimmed();
            }
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        QString mensaje;
        // This replaces the declaration's operators with the marked ones and does not add to them,
        // so the list must name the ones to keep too. Failure is told by the return value, with
        // the reason in mensaje.
        if (!OperacionesDDJJ::reconstruirOperadores(sesion->declaraciones, sesion.clave(), marcados, &mensaje))
            return fallo(mensaje);
        salida(QStringLiteral("Operadores de la declaración: %1.").arg(marcados.size()));
        return 0;
    };
    return c;
}

Comando copiar() {
    Comando c = declaracion(QStringLiteral("copiar"),
                            QStringLiteral("Copia la declaración en una nueva rectificativa e informa su número."));
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        QString mensaje;
        // A negative number means the copy failed and mensaje says why. Otherwise it is the number
        // of the new rectification, printed bare so that a script can use it as it is.
        const int numero = OperacionesDDJJ::copiarDeclaracion(sesion->declaraciones, sesion.clave(), &mensaje);
        if (numero < 0)
            return fallo(mensaje);
        salida(QString::number(numero));
        return 0;
    };
    return c;
}

// One finding a line: its kind, its place and its text, between tabs.
QString linea(const Revision::Hallazgo& h) {
    // The text is passed through enUnaLinea so that one finding stays on one line and the columns
    // remain readable to a script. A gravity other than Error is written as "aviso".
    return QStringLiteral("%1\t%2\t%3")
        .arg(h.gravedad == Revision::Gravedad::Error ? QStringLiteral("error") : QStringLiteral("aviso"),
             Revision::lugarCompleto(h), Revision::enUnaLinea(h.texto));
}

Comando revisar() {
    Comando c = declaracion(
        QStringLiteral("revisar"),
        QStringLiteral("Revisa la declaración antes de generarla: escribe un hallazgo por línea (error o aviso, lugar "
                       "y texto, separados por tabulaciones). Los errores impiden la generación; los avisos señalan lo "
                       "que probablemente está mal. Termina con 0 si no hay hallazgos, 1 si hay errores y 3 si sólo "
                       "hay avisos."));
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        if (!existeDeclaracion(sesion))
            return fallo(kNoExiste);
        try {
            // SoloRevisar asks for a reading meant for review alone. generar below omits it,
            // because it goes on to use the prepared declaration.
            const Revision::Resultado r = Revision::revisar(*sesion, sesion.clave(), Generacion::Lectura::SoloRevisar);
            for (const Revision::Hallazgo& h : r.hallazgos)
                salida(linea(h));
            // The summary goes through error, so the lines written by salida are findings and
            // nothing else.
            error(Revision::resumen(r));
            // Errors outrank warnings: one error with five warnings ends with 1, two warnings
            // alone end with 3, and no findings with 0. Code 3 lets a script tell a declaration
            // that can be generated from one that cannot.
            return r.errores() > 0 ? 1 : (r.avisos() > 0 ? 3 : 0);
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
    };
    return c;
}

Comando generar() {
    // Its name is a single word, outside the declaracion group, so the fields that the helper
    // would set are given here by hand.
    Comando c;
    c.nombre = QStringLiteral("generar");
    c.descripcion = QStringLiteral(
        "Genera la declaración jurada e informa la ruta del archivo. Sin --vencimiento conserva la fecha guardada; "
        "sin --destino usa la carpeta del C.U.I.T. dentro de la del programa; sin --sobreescribir no reemplaza "
        "archivos generados antes para la misma declaración.");
    c.clave = Clave::Completa;
    c.opciones = {
        {{kVencimiento.mid(2), QStringLiteral("Fecha de vencimiento de la declaración (dd/mm/aaaa)."),
          QStringLiteral("FECHA")}},
        Compartidas::destino(),
        {{kSobreescribir.mid(2), QStringLiteral("Reemplaza los archivos generados antes para la misma declaración.")}},
    };
    c.comprobar = [](Orden& orden) {
        // The date is checked only when given, since leaving it out is a valid request to keep the
        // stored one. The same reading is repeated in ejecutar, which can therefore use the result
        // without testing it.
        if (orden.tiene(kVencimiento) && !Regional::leerFecha(orden.valor(kVencimiento)).isValid())
            return uso(QStringLiteral("--vencimiento debe ser una fecha dd/mm/aaaa."));
        return 0;
    };
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!sesion.iniciar(orden))
            return 1;
        if (!existeDeclaracion(sesion))
            return fallo(kNoExiste);
        const ClaveDDJJ& dj = sesion.clave();
        try {
            QDate vencimiento;
            if (orden.tiene(kVencimiento)) {
                vencimiento = Regional::leerFecha(orden.valor(kVencimiento));
            } else {
                // Without a new date the stored one is kept, as the generation screen shows it.
                vencimiento = Fechas::dia(
                    sesion->declaraciones.BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_FechaVencimiento"),
                                                      condicionClaveDDJJ(), QVariant(), valoresClaveDDJJ(dj)));
            }
            // The review reads the declaration once: an error stops here, and the declaration it read is
            // generated once its warnings are said.
            const Revision::Resultado revision = Revision::revisar(*sesion, dj);
            // Without a prepared declaration there is nothing to generate, and the first finding
            // gives the reason. value(0) copes with an empty list by giving a default finding
            // instead of reading past the end.
            if (!revision.preparada)
                return fallo(revision.hallazgos.value(0).texto);
            // The reference leads into what revision holds, so revision must stay in scope until
            // generar has finished.
            const Generacion::Preparada& preparada = *revision.preparada;
            QString problema;
            const QString carpeta = carpetaDestino(orden, *sesion, &problema);
            if (carpeta.isEmpty())
                return fallo(problema);
            const bool sobreescribir = orden.tiene(kSobreescribir);
            // The output's base name is known only once the declaration is prepared, so this test
            // cannot come before the review. It stops the run before warnings are printed or a
            // file is written.
            if (!sobreescribir && Empaquetado::existeSalida(carpeta, preparada.base))
                return fallo(Generacion::preguntaSobreescribir());
            // The warnings go through error, which leaves the path of the file as the only line
            // that salida writes on success.
            for (const Revision::Hallazgo& h : revision.hallazgos)
                error(linea(h));
            // The overwrite choice is passed on as well, so the writing step applies the same rule
            // as the test above. The date is the one from the option or, failing that, the stored
            // one.
            const Generacion::Resultado r =
                Generacion::generar(sesion->declaraciones, preparada, vencimiento, carpeta, sobreescribir);
            if (!r.ok)
                return fallo(r.mensaje);
            salida(r.ruta);
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        return 0;
    };
    return c;
}

} // namespace

QList<Comando> comandosDeclaracion() {
    // The order is the one in which the help lists them. comandoVaciar is defined outside this
    // file and takes its place among the others here.
    return {nueva(), eliminar(), listar(), calendario(), operadores(), copiar(), comandoVaciar(), revisar(), generar()};
}

} // namespace Comandos
