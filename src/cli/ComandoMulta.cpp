/*
 * Adds, lists, deletes and files the fines of a fines declaration. The four actions start from the
 * multa factory, which sets the key kind and, where asked, the type option with its check. Options
 * are checked before a session exists; ejecutar then calls abrir, which starts the session and
 * confirms that the declaration can hold fines, and only then touches the data. Values are read
 * from the Orden again at that point, since a check hands back nothing but an exit code.
 */
#include "ComandoMulta.h"

#include "Utiles.h"
#include "common/Regional.h"
#include "db/ErrorBD.h"
#include "fines/DeclaracionMulta.h"
#include "fines/Multas.h"
#include "output/Generacion.h"

namespace Comandos {

// The static local is built on first use and lives until the program ends, so other files can call
// this whatever the order of static initialisation, and the reference stays valid.
const Opcion& opcionTipoMulta() {
    static const Opcion o{
        {QStringLiteral("tipo-multa"), QStringLiteral("Tipo de la multa (1 a 99)."), QStringLiteral("TIPO")}, true};
    return o;
}

namespace {

const QString kFecha = QStringLiteral("--fecha-pago");
const QString kImporte = QStringLiteral("--importe");
const QString kResolucion = QStringLiteral("--resolucion");
const QString kExpediente = QStringLiteral("--expediente");
const QString kSobreescribir = QStringLiteral("--sobreescribir");

// toInt gives 0 for text that is not a number, so this relies on the 1 to 99 check having run
// first. The actions that call it are built with conTipo true, which installs that check.
int tipoMulta(const Orden& orden) { return orden.valor(opcionTipoMulta().nombre()).trimmed().toInt(); }

// Start-up, then the fines declaration becomes the current one; false (reason printed) when it cannot hold fines.
bool abrir(SesionCli& sesion, const Orden& orden) {
    // The session must start first, because the test below reads its open database and its key.
    if (!sesion.iniciar(orden))
        return false;
    // An empty reason means the declaration is accepted. The code from fallo is dropped here, and
    // callers return 1 themselves when they get false.
    const QString motivo = Multas::verificoDeclaracion(sesion->declaraciones, sesion.clave());
    if (!motivo.isEmpty()) {
        fallo(motivo);
        return false;
    }
    return true;
}

// "CARACT/TIPO/NUMERO/AÑO/ALCANCE", each part digits or empty.
bool leerExpediente(const QString& texto, Multas::Multa* m) {
    // The split keeps empty parts, so the slashes fix each position: "//1234//" gives five parts
    // with 1234 in the third. A missing slash changes the count and is refused.
    const QStringList partes = texto.split(QLatin1Char('/'));
    if (partes.size() != Multas::kPartes)
        return false;
    for (int i = 0; i < Multas::kPartes; ++i) {
        const QString p = partes[i].trimmed();
        // An empty part is legal and leaves the field at the value Multa gave it, which is how a
        // partial file number is entered.
        if (p.isEmpty())
            continue;
        bool ok = false;
        // Text that is not a number, or one too large for 64 bits, clears ok. A minus sign still
        // parses, so negatives need the second test. On false, earlier parts may already be
        // stored, so the fine must then be discarded.
        const qint64 n = p.toLongLong(&ok);
        if (!ok || n < 0)
            return false;
        m->expediente[i] = n;
    }
    return true;
}

// The fine the options describe: 0, or the usage exit code once the problem is printed.
int leerMulta(const Orden& orden, Multas::Multa* m) {
    // Problems are reported one at a time: the first bad option ends the reading. The optional
    // values come last and leave the fields of Multa untouched when their option is absent.
    if (!entero(orden, opcionTipoMulta().nombre(), 1, 99, &m->tipo))
        return 2;
    m->fechaPago = Regional::leerFecha(orden.valor(kFecha));
    if (!m->fechaPago.isValid())
        return uso(QStringLiteral("--fecha-pago debe ser una fecha dd/mm/aaaa."));
    bool ok = false;
    // ok is what tells a bad amount from a real zero, so it must be tested before the value is
    // used.
    m->importe = Regional::leerNumero(orden.valor(kImporte).trimmed(), &ok);
    if (!ok)
        return uso(QStringLiteral("--importe debe ser un número con coma decimal (1234,5)."));
    if (orden.tiene(kResolucion)) {
        const qint64 n = orden.valor(kResolucion).trimmed().toLongLong(&ok);
        if (!ok || n < 0)
            return uso(QStringLiteral("--resolucion debe ser un número."));
        m->nroRes = n;
    }
    if (orden.tiene(kExpediente) && !leerExpediente(orden.valor(kExpediente), m))
        return uso(QStringLiteral("--expediente debe tener la forma CARACT/TIPO/NUMERO/AÑO/ALCANCE."));
    return 0;
}

// With conTipo the action gets both the type option and its range check, so the two cannot drift
// apart. Listing needs neither, as it covers the whole declaration.
Comando multa(const QString& accion, const QString& descripcion, bool conTipo) {
    Comando c;
    c.nombre = QStringLiteral("multa ") + accion;
    c.descripcion = descripcion;
    c.clave = Clave::DeMultas;
    if (conTipo) {
        c.opciones << opcionTipoMulta();
        // This default check covers only the type. An action with more options to verify replaces
        // it and must then test the type too, as agregar does through leerMulta.
        c.comprobar = [](Orden& orden) {
            int tipo = 0;
            return entero(orden, opcionTipoMulta().nombre(), 1, 99, &tipo) ? 0 : 2;
        };
    }
    return c;
}

Comando agregar() {
    Comando c =
        multa(QStringLiteral("agregar"),
              QStringLiteral("Agrega una multa a la declaración jurada de multas (tipo 3), con los controles de "
                             "la pantalla. El importe va con coma decimal (1234,5)."),
              true);
    // These are appended to the list that already holds the type option. Type, date and amount are
    // obligatory; resolution and file number may be left out.
    c.opciones << Opcion{{kFecha.mid(2), QStringLiteral("Fecha de pago (dd/mm/aaaa)."), QStringLiteral("FECHA")}, true}
               << Opcion{{kImporte.mid(2), QStringLiteral("Importe pagado, con coma decimal."),
                          QStringLiteral("IMPORTE")},
                         true}
               << Opcion{{kResolucion.mid(2), QStringLiteral("Número de resolución."), QStringLiteral("N")}}
               << Opcion{{kExpediente.mid(2), QStringLiteral("Expediente: cada parte, un número o nada."),
                          QStringLiteral("CARACT/TIPO/NUMERO/AÑO/ALCANCE")}};
    // Parses the whole fine only for its exit code, so a typing mistake is refused before a
    // session is opened. The parsed fine is local and is lost on return.
    c.comprobar = [](Orden& orden) {
        Multas::Multa m;
        return leerMulta(orden, &m);
    };
    c.ejecutar = [](const Orden& orden) {
        Multas::Multa m;
        leerMulta(orden, &m); // checked already: it says nothing now
        SesionCli sesion;
        if (!abrir(sesion, orden))
            return 1;
        const ClaveDDJJ& dj = sesion.clave();
        try {
            // Being within 1 to 99 does not make a type real. It must also be in the reference
            // table, and a negative position means that it is not.
            if (Multas::posicionTipo(Multas::tiposMulta(sesion->referencia), m.tipo) < 0)
                return fallo(QStringLiteral("El tipo de multa %1 no existe.").arg(m.tipo));
            // The rejections come as a list and are printed one by one, so the user sees them
            // together instead of fixing one per run. Nothing is saved while there is one.
            const QList<Rechazo> rechazos = Multas::verificoMulta(sesion->declaraciones, dj, m, true);
            if (!rechazos.isEmpty()) {
                for (const Rechazo& r : rechazos)
                    error(r.mensaje);
                return 1;
            }
            Multas::guardarMulta(sesion->declaraciones, dj, m);
        } catch (const ErrorBD& e) {
            // A duplicate key reported by the database gets the message written for that case;
            // other database errors show their own description.
            return fallo(e.numero() == CodigoError::ClaveDuplicada ? Multas::mensajeClaveDuplicada() : e.descripcion());
        }
        salida(QStringLiteral("Multa de tipo %1 agregada.").arg(m.tipo));
        return 0;
    };
    return c;
}

Comando listar() {
    Comando c = multa(QStringLiteral("listar"), QStringLiteral("Lista las multas de la declaración."), false);
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!abrir(sesion, orden))
            return 1;
        try {
            // Read once before the loop, so describing each fine is a search in memory and not
            // another query.
            const QList<Multas::TipoMulta> tipos = Multas::tiposMulta(sesion->referencia);
            salida(QStringLiteral("Tipo\tDescripción\tNro res\tExpediente\tFecha pago\tImporte"));
            for (const Multas::Multa& m : Multas::leerMultas(sesion->declaraciones, sesion.clave())) {
                // A fine whose type is no longer in the table is still listed, with an empty
                // description, so the list does not hide stored rows.
                const int i = Multas::posicionTipo(tipos, m.tipo);
                QStringList partes;
                for (int p = 0; p < Multas::kPartes; ++p)
                    partes << Multas::textoParte(m, p);
                // The text values go in through one arg call with several arguments, which
                // replaces them together. Chained calls would search text already inserted, so a
                // description containing "%4" could be taken for a marker.
                salida(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                           .arg(m.tipo)
                           .arg(i >= 0 ? tipos[i].descrip : QString(), Multas::textoResolucion(m),
                                m.sinExpediente() ? QString() : partes.join(QLatin1Char('/')),
                                Regional::fecha(m.fechaPago), Multas::textoImporte(m.importe)));
            }
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        return 0;
    };
    return c;
}

Comando eliminar() {
    Comando c = multa(QStringLiteral("eliminar"), QStringLiteral("Elimina una multa."), true);
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!abrir(sesion, orden))
            return 1;
        try {
            // False means there was no such fine to delete, which is reported as a refusal and not
            // as a success.
            if (!Multas::eliminarMulta(sesion->declaraciones, sesion.clave(), tipoMulta(orden)))
                return fallo(QStringLiteral("La multa no existe."));
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        salida(QStringLiteral("Multa de tipo %1 eliminada.").arg(tipoMulta(orden)));
        return 0;
    };
    return c;
}

Comando generar() {
    Comando c =
        multa(QStringLiteral("generar"),
              QStringLiteral("Genera la declaración jurada de la multa y su formulario de pago en PDF, junto al "
                             "archivo; escribe la ruta del archivo y luego la del PDF. Sin --destino usa la "
                             "carpeta del C.U.I.T. dentro de la del programa."),
              true);
    c.opciones << Compartidas::destino()
               << Opcion{{kSobreescribir.mid(2),
                          QStringLiteral("Reemplaza los archivos generados antes para la misma multa.")}};
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        if (!abrir(sesion, orden))
            return 1;
        QString problema;
        // An empty folder is the failure signal, and problema then holds the reason to print.
        const QString carpeta = carpetaDestino(orden, *sesion, &problema);
        if (carpeta.isEmpty())
            return fallo(problema);
        // The payment form goes beside the archive, with the archive's name: both or neither.
        QString pdf;
        // The fields are filled by position: key, agent name, type, folder and overwrite flag. A
        // change in the order of Pedido must be matched here.
        const DeclaracionMulta::Pedido pedido{sesion.clave(), sesion->razonSocialAgente, tipoMulta(orden), carpeta,
                                              orden.tiene(kSobreescribir)};
        const Generacion::Resultado r = DeclaracionMulta::generarConFormulario(sesion->declaraciones, sesion->anfitrion,
                                                                               sesion->referencia, pedido, &pdf);
        // A failure comes back in the result with its message. Nothing is printed through salida
        // before this test, so a caller that reads the output never gets a path from a failed run.
        if (!r.ok)
            return fallo(r.mensaje);
        // The order is part of what the help promises: the file on the first line, its PDF on the
        // second.
        salida(r.ruta);
        salida(pdf);
        return 0;
    };
    return c;
}

} // namespace

QList<Comando> comandosMulta() { return {agregar(), listar(), eliminar(), generar()}; }

} // namespace Comandos
