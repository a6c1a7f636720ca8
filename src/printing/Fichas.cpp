/*
 * Builds the print request of each sheet: the template's path, the formulas that carry its texts
 * and the selection that picks its records. The agent and operator sheets take their values from
 * the session and the arguments, and leave the records to the selection. The fine's detail and the
 * declaration's summary query the declarations database themselves and send finished text; the
 * summary also adds a row source for its operators. In those two, a database error leaves as
 * ErrorInforme 20533 and an absent record as 20537, so callers have one exception type to catch.
 */
#include "Fichas.h"

#include "ErrorInforme.h"
#include "common/Carpetas.h"
#include "common/Regional.h"
#include "db/ErrorBD.h"
#include "db/Fechas.h"
#include "db/Recordset.h"
#include "db/Sentencia.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "declarations/ResumenDDJJ.h"
#include "output/Generacion.h"

namespace Fichas {

namespace {

// The common start of each sheet: the template is looked for in the program's folder and the title
// is the same for them all. Formulas, selection and sources are added by the caller.
PedidoInforme pedido(const QString& plantilla) {
    PedidoInforme p;
    p.reporte = Carpetas::enPrograma(plantilla);
    p.titulo = QStringLiteral("Impresión");
    return p;
}

// The agent's CUIT in its formatted form, used both for the text shown and for the selection, so
// the two agree.
QString cuitAgente(const Sesion& sesion) { return formatoCuit(sesion.cuitAgente); }

} // namespace

PedidoInforme datosAgente(const Sesion& sesion) {
    PedidoInforme p = pedido(kDatosAgente);
    p.agregarFormula(QStringLiteral("razonsocial"), sesion.razonSocialAgente);
    // The file may keep more than one agent: the sheet is this one's.
    p.seleccion.append({QStringLiteral("CUIT"), cuitAgente(sesion)});
    return p;
}

// Both the agent and the operator go into the selection, since the operator's CUIT alone would not
// tell one agent's register from another's.
PedidoInforme operadorPadron(const Sesion& sesion, const QString& opeCuit) {
    PedidoInforme p = pedido(kOperadorPadron);
    // Reducing to digits first makes the result independent of how the caller wrote the CUIT, with
    // separators or without.
    const QString ope = formatoCuit(soloDigitos(opeCuit));
    p.agregarFormula(QStringLiteral("razonsocial"), sesion.razonSocialAgente);
    p.agregarFormula(QStringLiteral("CUIT"), cuitAgente(sesion));
    p.agregarFormula(QStringLiteral("Ope_CUIT"), ope);
    p.seleccion.append({QStringLiteral("CUIT"), cuitAgente(sesion)});
    p.seleccion.append({QStringLiteral("OPE_CUIT"), ope});
    return p;
}

// The declaration's key goes out twice: as text in the formulas, for the sheet to show, and as
// numbers in the selection, to pick the records. A change to the key must be made in both groups,
// or the heading and the data would speak of different declarations.
PedidoInforme operadorDeclarado(const Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit) {
    PedidoInforme p = pedido(kOperadorDeclarado);
    const QString ope = formatoCuit(soloDigitos(opeCuit));
    p.agregarFormula(QStringLiteral("razonsocial"), sesion.razonSocialAgente);
    p.agregarFormula(QStringLiteral("CUIT"), cuitAgente(sesion));
    p.agregarFormula(QStringLiteral("DJ_TipoDJ"), QString::number(numero(dj.tipo)));
    p.agregarFormula(QStringLiteral("DJ_NroRectif"), QString::number(dj.rectificativa));
    p.agregarFormula(QStringLiteral("DJ_Anio"), QString::number(dj.anio));
    p.agregarFormula(QStringLiteral("DJ_Periodo"), QString::number(dj.periodo));
    p.agregarFormula(QStringLiteral("Ope_CUIT"), ope);
    p.seleccion.append({QStringLiteral("CUIT"), cuitAgente(sesion)});
    p.seleccion.append({QStringLiteral("Dj_TipoDJ"), numero(dj.tipo)});
    p.seleccion.append({QStringLiteral("Dj_NroRectif"), dj.rectificativa});
    p.seleccion.append({QStringLiteral("Dj_Anio"), dj.anio});
    p.seleccion.append({QStringLiteral("Dj_Periodo"), dj.periodo});
    p.seleccion.append({QStringLiteral("OPE_CUIT"), ope});
    return p;
}

// Reads the fine and then the agent's signer, and sends each line of the sheet as a label with its
// value. A missing fine stops the sheet; a missing signer only leaves its lines with the label
// alone.
PedidoInforme detalleMulta(Sesion& sesion, const ClaveMulta& clave) {
    PedidoInforme p = pedido(kDetalleMulta);
    const QString cuit = sesion.cuitAgente;
    const ClaveDDJJ& dj = clave.declaracion;
    // The "no hay tal multa" error thrown inside this block is an ErrorInforme, not an ErrorBD, so
    // it passes the handler below and keeps its own code.
    try {
        // The fines table keeps the CUIT wider than the others: either form may be stored.
        Sentencia multa(sesion.declaraciones,
                        QStringLiteral("SELECT TipoMulta.descrip, m.nroRes, m.caract, m.tipoExp, m.nroExp, "
                                       "m.\"añoExp\", m.alcance, m.doble, m.fechaPago, m.importe FROM liqMulta m "
                                       "LEFT JOIN TipoMulta ON TipoMulta.codigo = m.Tipo "
                                       "WHERE m.cuit IN (?, ?) AND m.DJ_Anio = ? AND m.DJ_Periodo = ? AND "
                                       "m.DJ_TipoDJ = ? AND m.DJ_NroRectif = ? AND m.Tipo = ?"),
                        {cuit, formatoCuit(cuit), dj.anio, dj.periodo, numero(dj.tipo), dj.rectificativa, clave.tipo});
        // The values are bound by position, in the order of the question marks, and the columns
        // are read below by index, 0 for the type's description to 9 for the amount. Changing the
        // SELECT list means renumbering those reads. The LEFT JOIN keeps a fine whose type has no
        // description.
        if (!multa.siguiente())
            throw ErrorInforme(CodigoInforme::TablaInexistente, QStringLiteral("no hay tal multa"));
        // A null column becomes an empty text, so the label is printed with nothing after it.
        auto texto = [&multa](int i) { return multa.valor(i).isNull() ? QString() : multa.valor(i).toString(); };
        // Gives the column's text when it reads as a whole number and a dash otherwise: 0 stays
        // "0", while null or blank gives " - ".
        auto numeroOGuion = [&](int i) {
            bool ok = false;
            texto(i).toLongLong(&ok);
            return ok ? texto(i) : QStringLiteral(" - ");
        };

        Sentencia firmante(sesion.declaraciones,
                           QStringLiteral("SELECT f.Fir_ApelliyNombre, f.Fir_Caracter, TipoDocume.descrip, "
                                          "f.Fir_NroDocume FROM DatosFirmante f LEFT JOIN TipoDocume ON "
                                          "TipoDocume.idTipoDoc = f.Fir_TipoDocume WHERE f.cuit = ?"),
                           {cuit});
        // Whether there is a signer is kept, because deFirmante may read a column only when a row
        // was found.
        const bool hayFirmante = firmante.siguiente();
        auto deFirmante = [&](int i) {
            return hayFirmante && !firmante.valor(i).isNull() ? firmante.valor(i).toString() : QString();
        };

        // Here the CUIT is shown as the session holds it, without formatoCuit, unlike the other
        // sheets.
        p.agregarFormula(QStringLiteral("datDJ1"), QStringLiteral("C.U.I.T: ") + cuit);
        p.agregarFormula(QStringLiteral("datDJ2"), QStringLiteral("Razón Social: ") + sesion.razonSocialAgente);
        p.agregarFormula(QStringLiteral("datDJ8"), QStringLiteral("Nombre y apellido: ") + deFirmante(0));
        p.agregarFormula(QStringLiteral("datDJ9"), QStringLiteral("En carácter de: ") + deFirmante(1));
        p.agregarFormula(QStringLiteral("datDJ10"), QStringLiteral("Tipo de documento: ") + deFirmante(2));
        p.agregarFormula(QStringLiteral("datDJ11"), QStringLiteral("Nro de documento: ") + deFirmante(3));
        p.agregarFormula(QStringLiteral("datReg1"), QStringLiteral("Tipo de multa: ") + texto(0));
        p.agregarFormula(QStringLiteral("datReg2"), QStringLiteral("Nro de resolución: ") + texto(1));
        // A fine has a file number when it has its number (nroExp); its first box, the character,
        // may well be 0.
        if (texto(4).trimmed().isEmpty() || texto(2).isEmpty())
            p.agregarFormula(QStringLiteral("datReg3"), QStringLiteral("Nro de expediente: "));
        else
            p.agregarFormula(QStringLiteral("datReg3"),
                             QStringLiteral("Carácter : %1      Tipo: %2       Número: %3      Año: %4      "
                                            "Alcance: %5     Doble: %6")
                                 .arg(texto(2), numeroOGuion(3), texto(4), texto(5), numeroOGuion(6), texto(7)));
        // When the stored value gives no valid date, its own text is shown instead, which is empty
        // for a null: an unpaid fine shows the label alone.
        const QDate pago = Fechas::dia(multa.valor(8));
        p.agregarFormula(QStringLiteral("datReg4"),
                         QStringLiteral("Fecha de pago: ") + (pago.isValid() ? Regional::fecha(pago) : texto(8)));
        // A null amount converts to 0 and is formatted as such, not left blank.
        p.agregarFormula(QStringLiteral("datReg5"),
                         QStringLiteral("Importe: ") +
                             Regional::formatear(multa.valor(9).toDouble(), QStringLiteral("###,###,###,##0.0")));
    } catch (const ErrorBD& e) {
        // The database's description travels as the detail: it appears in what(), while mensaje()
        // gives only the general text of 20533 as long as no template is named.
        throw ErrorInforme(CodigoInforme::FalloBaseDeDatos, e.descripcion());
    }
    return p;
}

// Checks that the declaration exists, takes its receipt from ResumenDDJJ::recibo and turns each
// part into text. Parts that are missing get a wording of their own, so that the sheet has no
// unexplained blanks.
PedidoInforme resumenDeclaracion(Sesion& sesion, const ClaveDDJJ& dj) {
    PedidoInforme p = pedido(kResumenDeclaracion);
    try {
        // Checked before asking for the receipt, so that an unknown key ends in 20537 and not in a
        // sheet without data.
        if (!sesion.declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(), valoresClaveDDJJ(dj)))
            throw ErrorInforme(CodigoInforme::TablaInexistente, QStringLiteral("no hay tal declaración"));
        // Without a folder the sheet says the archive is not found; the rest is still worth having.
        const QString carpeta = Generacion::carpetaPorDefecto(sesion.cuitAgente);
        const ResumenDDJJ::Recibo r = ResumenDDJJ::recibo(sesion.declaraciones, dj, carpeta);
        // An invalid date is shown as a dash. momento has no such case: its callers below check
        // for a value first.
        const auto fecha = [](const QDate& dia) { return dia.isValid() ? Regional::fecha(dia) : QStringLiteral("-"); };
        const auto momento = [](const QDateTime& m) {
            return Regional::fecha(m.date()) + QLatin1Char(' ') + m.time().toString(QStringLiteral("HH:mm"));
        };
        p.agregarFormula(QStringLiteral("razonsocial"), sesion.razonSocialAgente);
        p.agregarFormula(QStringLiteral("CUIT"), cuitAgente(sesion));
        // The period is padded to two digits: period 3 of 2024 gives "03/2024".
        p.agregarFormula(QStringLiteral("periodo"),
                         QStringLiteral("%1/%2").arg(dj.periodo, 2, 10, QLatin1Char('0')).arg(dj.anio));
        p.agregarFormula(QStringLiteral("tipo"), QStringLiteral("%1 - %2").arg(numero(dj.tipo)).arg(r.tipo));
        p.agregarFormula(QStringLiteral("rectificativa"), QString::number(dj.rectificativa));
        // When there is no archive, the reason takes the place of its name.
        p.agregarFormula(QStringLiteral("archivo"), r.archivo.isEmpty() ? r.faltaArchivo : r.archivo);
        // Three cases: the digest when there is one; a dash when there is no archive either, since
        // the line above already gives the reason; and the reason when the archive has a name but
        // no digest.
        p.agregarFormula(QStringLiteral("md5"), !r.md5.isEmpty()      ? r.md5
                                                : r.archivo.isEmpty() ? QStringLiteral("-")
                                                                      : r.faltaArchivo);
        p.agregarFormula(QStringLiteral("generada"),
                         r.generada.isValid() ? momento(r.generada) : QStringLiteral("No generada"));
        // The order of the tests matters: a declaration changed after its generation also has a
        // generation date, so the change is tested first. Otherwise it would be reported as
        // unchanged.
        QString estado = QStringLiteral("Sin generar");
        if (r.modificada)
            estado = QStringLiteral("Modificada el %1, después de generarla: el archivo no tiene esos cambios")
                         .arg(momento(*r.modificada));
        else if (r.generada.isValid())
            estado = QStringLiteral("Sin cambios desde su generación");
        p.agregarFormula(QStringLiteral("estado"), estado);
        p.agregarFormula(QStringLiteral("vencimiento"), fecha(r.vencimiento));
        // Two different absences: no due date set for the period reads "Sin vencimiento", while
        // one that is set but invalid reads "-".
        p.agregarFormula(QStringLiteral("vencimientoPeriodo"),
                         r.vencimientoPeriodo ? fecha(*r.vencimientoPeriodo) : QStringLiteral("Sin vencimiento"));

        const ResumenDDJJ::Totales& t = r.totales;
        // The number of operators is the number of rows sent below, so the total and the table
        // agree.
        p.agregarFormula(QStringLiteral("operadores"), QString::number(r.operadores.size()));
        p.agregarFormula(QStringLiteral("vendedores"), QString::number(t.vendedores));
        p.agregarFormula(QStringLiteral("totalComprado"), ResumenDDJJ::textoImporte(t.totalComprado));
        p.agregarFormula(QStringLiteral("compradores"), QString::number(t.compradores));
        p.agregarFormula(QStringLiteral("totalVendido"), ResumenDDJJ::textoImporte(t.totalVendido));
        p.agregarFormula(QStringLiteral("totalConsumidorFinal"), ResumenDDJJ::textoImporte(t.totalConsumidorFinal));
        p.agregarFormula(QStringLiteral("mercaderias"), QString::number(t.mercaderias));

        // The names the template finds the rows and columns by. Each row appended below gives its
        // values in this same order, so a new column must be added at the same place in both.
        PedidoInforme::Fuente filas{QStringLiteral("ResumenOperadores"),
                                    {QStringLiteral("Ope_Cuit"), QStringLiteral("Ope_RazonSocial"),
                                     QStringLiteral("Vendedores"), QStringLiteral("TotalComprado"),
                                     QStringLiteral("Compradores"), QStringLiteral("TotalVendido"),
                                     QStringLiteral("TotalConsumidorFinal"), QStringLiteral("Mercaderias")},
                                    {}};
        filas.filas.reserve(qsizetype(r.operadores.size()));
        // Counts go as numbers and amounts as text from textoImporte, the same format as the
        // totals above.
        for (const ResumenDDJJ::Totales& o : r.operadores)
            filas.filas.append({o.cuit, o.razonSocial, o.vendedores, ResumenDDJJ::textoImporte(o.totalComprado),
                                o.compradores, ResumenDDJJ::textoImporte(o.totalVendido),
                                ResumenDDJJ::textoImporte(o.totalConsumidorFinal), o.mercaderias});
        // Added even when there are no operators; the source then has its columns and no rows.
        p.fuentes.append(filas);
    } catch (const ErrorBD& e) {
        throw ErrorInforme(CodigoInforme::FalloBaseDeDatos, e.descripcion());
    }
    return p;
}

} // namespace Fichas
