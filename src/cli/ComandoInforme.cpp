/*
 * Builds the commands that write one printed sheet each to a PDF file. One factory fills a Comando
 * for a given Hoja, and its two lambdas carry that value: comprobar tests the options, then
 * ejecutar does the work. The work runs in a fixed order: output path, session, existence of the
 * record, report request, PDF. A refusal at one step returns at once, so the PDF is written only
 * after the earlier steps have passed.
 */
#include "ComandoInforme.h"

#include "ComandoMulta.h"
#include "Utiles.h"
#include "common/Caracteres.h"
#include "common/ReemplazoArchivo.h"
#include "db/ErrorBD.h"
#include "db/UtilesBD.h"
#include "declarations/ResumenDDJJ.h"
#include "printing/ErrorInforme.h"
#include "printing/Fichas.h"

#include <QFileInfo>

namespace Comandos {

namespace {

// The constants keep the leading dashes because Orden is queried with them. The option
// declarations below drop the dashes with mid(2), so "--pdf" is declared as "pdf".
const QString kPdf = QStringLiteral("--pdf");
const QString kSobreescribir = QStringLiteral("--sobreescribir");
const QString kOperador = QStringLiteral("--operador");

enum class Hoja { Agente, Padron, Operador, Multa, Resumen };

int ejecutar(Hoja hoja, const Orden& orden) {
    // Made absolute against the working directory, so the path printed on success is complete even
    // when the caller gave a relative one.
    const QString pdf = QFileInfo(orden.valor(kPdf)).absoluteFilePath();
    // Read only by the Padron and Operador cases. It is reduced exactly as comprobar reduces it,
    // so those cases get the eleven digits that were checked there.
    const QString ope = soloDigitos(orden.valor(kOperador));
    const bool reemplazar = orden.tiene(kSobreescribir);
    // Refused before the session starts: nothing is done for a sheet that could not be kept.
    QString motivo;
    const auto falla = ReemplazoArchivo::comprobar(
        pdf, reemplazar ? ReemplazoArchivo::Existente::Reemplazar : ReemplazoArchivo::Existente::Rechazar, &motivo);
    // An existing file gets the fixed report message, while the other failures use the reason that
    // comprobar left in motivo.
    if (falla != ReemplazoArchivo::Falla::Ninguna)
        return fallo(falla == ReemplazoArchivo::Falla::Existe
                         ? ErrorInforme(CodigoInforme::ArchivoSalidaExiste).mensaje()
                         : motivo);

    SesionCli sesion;
    if (!sesion.iniciar(orden))
        return 1;
    const ClaveDDJJ& dj = sesion.clave();
    try {
        PedidoInforme pedido;
        switch (hoja) {
        case Hoja::Agente:
            pedido = Fichas::datosAgente(*sesion);
            break;
        case Hoja::Padron:
            // The registry is keyed by agent and operator, without a declaration, so the agent
            // comes from the session. Asking first turns an unknown operator into a plain refusal
            // instead of a request for a sheet with no record behind it.
            if (!sesion->declaraciones.ExisteRegistro(QStringLiteral("PadronOperadores"),
                                                      QStringLiteral("Cuit = ? AND Ope_Cuit = ?"),
                                                      {sesion->cuitAgente, ope}))
                return fallo(QStringLiteral("El operador %1 no figura en el padrón.").arg(formatoCuit(ope)));
            pedido = Fichas::operadorPadron(*sesion, ope);
            break;
        case Hoja::Operador:
            // The operator's placeholder comes after those of the declaration key, so ope must be
            // appended last to the key values. Changing one order without the other would bind the
            // values to the wrong columns.
            if (!sesion->declaraciones.ExisteRegistro(QStringLiteral("DatosOperadores"),
                                                      condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ?"),
                                                      valoresClaveDDJJ(dj) << ope))
                return fallo(
                    QStringLiteral("El operador %1 no figura en la declaración jurada.").arg(formatoCuit(ope)));
            pedido = Fichas::operadorDeclarado(*sesion, dj, ope);
            break;
        case Hoja::Multa:
            // The type has already passed the 1 to 99 check in comprobar, so toInt needs no check
            // of its own here.
            pedido = Fichas::detalleMulta(*sesion, {dj, orden.valor(opcionTipoMulta().nombre()).trimmed().toInt()});
            break;
        case Hoja::Resumen:
            // This test needs nothing but the key, so it comes before the database is asked
            // whether the declaration exists.
            if (!ResumenDDJJ::tieneRecibo(dj))
                return fallo(ResumenDDJJ::mensajeReciboMultas());
            if (!sesion->declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(),
                                                      valoresClaveDDJJ(dj)))
                return fallo(QStringLiteral("La declaración jurada no existe."));
            pedido = Fichas::resumenDeclaracion(*sesion, dj);
            break;
        }
        // The overwrite choice is passed again because the write happens well after the first path
        // check. The result is the page count, which also picks the plural: 1 gives "1 página" and
        // 3 gives "3 páginas".
        const int paginas = Reporte::preparar(pedido, sesion->declaraciones).escribirPdf(pdf, reemplazar);
        salida(QStringLiteral("%1 (%2 página%3)").arg(pdf).arg(paginas).arg(paginas == 1 ? "" : "s"));
    } catch (const ErrorInforme& e) {
        // Report and database errors from the cases above or from the PDF step end here as a
        // printed message and a failure code, so neither leaves the command as an exception.
        return fallo(e.mensaje());
    } catch (const ErrorBD& e) {
        return fallo(e.descripcion());
    }
    return 0;
}

// The options, key and check depend on the sheet, so a new Hoja value must be considered in each
// condition below as well as in the switch of ejecutar.
Comando informe(Hoja hoja, const QString& nombre, const QString& descripcion) {
    Comando c;
    c.nombre = QStringLiteral("informe ") + nombre;
    c.descripcion = descripcion;
    if (hoja == Hoja::Padron || hoja == Hoja::Operador)
        c.opciones << Opcion{{kOperador.mid(2), QStringLiteral("CUIT del operador."), QStringLiteral("CUIT")}, true};
    if (hoja == Hoja::Multa)
        c.opciones << opcionTipoMulta();
    c.opciones << Opcion{{kPdf.mid(2), QStringLiteral("Archivo PDF que se escribe."), QStringLiteral("ARCHIVO")},
                         true,
                         true}
               << Opcion{{kSobreescribir.mid(2), QStringLiteral("Reemplaza un ARCHIVO que ya existe.")}};
    // The declared operator and the summary need a full declaration key and the fine needs a fines
    // key. The agent and registry sheets use no declaration.
    c.clave = hoja == Hoja::Operador || hoja == Hoja::Resumen ? Clave::Completa
              : hoja == Hoja::Multa                           ? Clave::DeMultas
                                                              : Clave::Ninguna;
    // The sheet is captured by value because the lambda outlives this call and its parameter.
    c.comprobar = [hoja](Orden& orden) {
        if ((hoja == Hoja::Padron || hoja == Hoja::Operador) && soloDigitos(orden.valor(kOperador)).size() != 11)
            return uso(QStringLiteral("--operador debe ser un CUIT de 11 dígitos."));
        int tipoMulta = 0;
        // Only the verdict matters here: the number read is dropped and ejecutar reads the option
        // again. By then entero has printed the problem, so the usage code is returned directly.
        if (hoja == Hoja::Multa && !entero(orden, opcionTipoMulta().nombre(), 1, 99, &tipoMulta))
            return 2;
        return 0;
    };
    c.ejecutar = [hoja](const Orden& orden) { return ejecutar(hoja, orden); };
    return c;
}

} // namespace

QList<Comando> comandosInforme() {
    return {
        informe(Hoja::Agente, QStringLiteral("agente"),
                QStringLiteral("Escribe en ARCHIVO (PDF) la hoja de datos del agente.")),
        informe(Hoja::Padron, QStringLiteral("padron"),
                QStringLiteral("Escribe en ARCHIVO (PDF) la ficha de un operador del padrón.")),
        informe(Hoja::Operador, QStringLiteral("operador"),
                QStringLiteral("Escribe en ARCHIVO (PDF) la ficha de un operador de la declaración jurada.")),
        informe(Hoja::Multa, QStringLiteral("multa"),
                QStringLiteral("Escribe en ARCHIVO (PDF) la hoja de una multa de la declaración jurada de multas.")),
        informe(Hoja::Resumen, QStringLiteral("resumen"),
                QStringLiteral("Escribe en ARCHIVO (PDF) el resumen de la declaración jurada: su archivo generado "
                               "con su MD5, las fechas, y por cada operador y en total los vendedores, compradores, "
                               "consumidores finales y mercaderías declarados.")),
    };
}

} // namespace Comandos
