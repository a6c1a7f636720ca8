/*
 * Builds the payment form in steps that each stop on a failure. The fine, the signer and the fine
 * types are read from the databases, the barcode digits are computed, the texts become named
 * formulas, and the formulas become a report request that is handed to Reporte. Refusals travel
 * back as text in mensaje, and database and report errors are turned into the same kind of text,
 * so a caller tests ok or reporte before using the rest.
 */
#include "FormularioPago.h"

#include "common/Carpetas.h"

#include "CodigoPago.h"
#include "common/Regional.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"
#include "output/ContenidoDDJJ.h"
#include "printing/ErrorInforme.h"

#include <QFileInfo>

namespace FormularioPago {

namespace {

// The pattern asks for two decimals, while Multas::textoImporte formats the same amount with one.
QString importe(double valor) { return Regional::formatear(valor, QStringLiteral("#,###,##0.00")); }

// A part of the file number as the form shows it: " - " when it holds no number.
QString parte(const QString& texto) { return texto.isEmpty() ? QStringLiteral(" - ") : texto; }

} // namespace

QString Formula::asignacion() const { return CodigoPago::asignoFormula(nombre, valor); }

// Works from its arguments alone, without a database. Formulas are appended only once the digits
// exist and ok is set last, so a refusal leaves formulas empty and ok false.
Resultado cargoFormulas(const Agente& agente, const ClaveDDJJ& dj, const Multas::Multa& multa,
                        const QList<Multas::TipoMulta>& tipos) {
    Resultado r;
    // The barcode depends on the type's position in the list, not on its code. With codes 1, 2 and
    // 3 in order, code 3 is at position 2 and gets bar type 4. A list in another order would
    // change the barcode of the same fine.
    const int posicion = Multas::posicionTipo(tipos, multa.tipo);
    if (posicion < 0) {
        r.mensaje = QStringLiteral("El tipo de multa %1 no existe.").arg(multa.tipo);
        return r;
    }
    CodigoPago::Pedido pedido;
    pedido.cuit = agente.cuit;
    // One amount fills both total and balance, and one date fills both due date and deposit date,
    // so the pairs cannot disagree within a code.
    pedido.total = pedido.saldo = multa.importe;
    pedido.vencimiento = pedido.deposito = multa.fechaPago;
    pedido.mes = dj.periodo;
    pedido.anio = dj.anio;
    pedido.tipoBarra = CodigoPago::tipoBarraDeMulta(posicion);
    // An empty result is the sign of failure; r.mensaje is passed along to receive the reason.
    r.digitos = CodigoPago::obtenerCodigoBarras(pedido, &r.mensaje);
    if (r.digitos.isEmpty())
        return r;

    const QString fecha = Regional::fecha(multa.fechaPago);
    const QString resolucion = Multas::textoResolucion(multa);
    QStringList partes;
    // The list must end with six entries, because datNumeros reads partes[0] to partes[5]: five
    // parts come from the fine and the sixth is added below.
    for (int i = 0; i < Multas::kPartes; ++i)
        partes << parte(Multas::textoParte(multa, i));
    // The sixth part is not a field of the fine. It is "00" when there is a file number and " - "
    // when there is none, so a fine without one shows six dashes.
    partes << (multa.sinExpediente() ? parte({}) : QStringLiteral("00"));

    auto agregar = [&r](const char* nombre, const QString& valor) {
        r.formulas.append({QLatin1String(nombre), valor});
    };
    agregar("txtTipoMulta", QStringLiteral("Tipo de multa: ") + tipos[posicion].descrip +
                                QStringLiteral("           Fecha de pago : ") + fecha);
    agregar("txtCUIT", QStringLiteral("C.U.I.T. : ") + agente.cuit);
    agregar("txtRazon", QStringLiteral("Apellidos y nombres o razón social: ") + agente.razonSocial);
    // The seven texts go through a single call to arg, which replaces them in one pass. With
    // chained calls, a percent sign and digit inside one value could be taken for a later
    // placeholder.
    agregar("datNumeros", QStringLiteral("Nro resolución: %1        Carácter : %2 Tipo: %3 Número: %4 Año: %5 "
                                         "Alcance: %6 Doble: %7")
                              .arg(resolucion.isEmpty() ? QStringLiteral("-----") : resolucion, partes[0], partes[1],
                                   partes[2], partes[3], partes[4], partes[5]));
    agregar("datFechas", QStringLiteral("Año : %1         Mes: %2").arg(dj.anio).arg(dj.periodo));
    agregar("txtMulta", QStringLiteral("Importe de multa: "));
    agregar("datMulta", importe(multa.importe));
    agregar("datFechaDep", fecha);
    agregar("datTotalDep", importe(multa.importe));
    agregar("datSuscribe", agente.firmante + QStringLiteral("   ") + agente.tipoDocumento + QStringLiteral("   ") +
                               agente.nroDocumento);
    agregar("datCaracterDe", agente.caracter);
    agregar("datLiquidacion", QStringLiteral("Liquidación de multas"));
    agregar("datVersion", QStringLiteral("%1.%2").arg(ContenidoDDJJ::kVersionMayor).arg(ContenidoDDJJ::kVersionMenor));
    agregar("datRelease", QString::number(ContenidoDDJJ::revision()));
    // The template draws the barcode from these digits.
    agregar("txtBarra", r.digitos);
    agregar("txtnroBarra", r.digitos + QLatin1Char(' '));
    r.ok = true;
    return r;
}

// Collects the data and leaves the form itself to the overload above. A fine that is not stored
// and an ErrorBD both come back as mensaje with ok false.
Resultado cargoFormulas(ConexionBD& declaraciones, ConexionBD& referencia, const ClaveDDJJ& dj,
                        const QString& razonSocial, int tipoMulta) {
    Resultado r;
    try {
        const std::optional<Multas::Multa> multa = Multas::leerMulta(declaraciones, dj, tipoMulta);
        if (!multa) {
            r.mensaje = QStringLiteral("La multa no existe.");
            return r;
        }
        Agente agente;
        agente.cuit = dj.cuit;
        agente.razonSocial = razonSocial;
        // When a CUIT has several signers, the order by rowid makes the choice repeatable: the row
        // with the lowest rowid is used.
        auto firmante = declaraciones.AbrirRecordset(
            QStringLiteral("SELECT Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume FROM DatosFirmante "
                           "WHERE cuit = ? ORDER BY rowid LIMIT 1"),
            {agente.cuit}, ConexionBD::TipoRecordset::Instantanea);
        // A missing signer is not a refusal: the four signer fields stay empty and the form is
        // still made.
        if (firmante->RecordCount() > 0) {
            agente.firmante = firmante->ValorEn(0, 0).toString();
            agente.caracter = firmante->ValorEn(0, 1).toString();
            // The signer's row holds the document type as a code; its text is looked up in the
            // reference database.
            agente.tipoDocumento =
                referencia
                    .BuscarValor(QStringLiteral("TipoDocume"), QStringLiteral("descrip"),
                                 QStringLiteral("idTipoDoc = ?"), QString(), {firmante->ValorEn(0, 2)})
                    .toString();
            agente.nroDocumento = firmante->ValorEn(0, 3).toString();
            // Must follow the lookup, since it compares the type's text. Other document types keep
            // their number as stored.
            if (agente.tipoDocumento == QLatin1String("CUIT"))
                agente.nroDocumento = formatoCuit(soloDigitos(agente.nroDocumento));
        }
        return cargoFormulas(agente, dj, *multa, Multas::tiposMulta(referencia));
    } catch (const ErrorBD& e) {
        r.mensaje = e.descripcion();
    }
    return r;
}

// Does not look at formulario.ok, so the caller must test it first, as preparar does; a refused
// result would give a request without formulas.
PedidoInforme pedido(const Resultado& formulario) {
    PedidoInforme p;
    p.reporte = Carpetas::enPrograma(kReporte);
    p.titulo = QStringLiteral("Formulario de Pago");
    for (const Formula& f : formulario.formulas)
        p.agregarFormula(f.nombre, f.valor);
    return p;
}

// Both ways of failing leave reporte empty and set mensaje. The request is filled before the
// report is tried, so a filled pedido does not prove that the form can be made.
Formulario preparar(ConexionBD& declaraciones, ConexionBD& referencia, const ClaveDDJJ& dj, const QString& razonSocial,
                    int tipoMulta) {
    Formulario f;
    const Resultado r = cargoFormulas(declaraciones, referencia, dj, razonSocial, tipoMulta);
    if (!r.ok) {
        f.mensaje = r.mensaje;
        return f;
    }
    f.pedido = pedido(r);
    try {
        f.reporte = Reporte::preparar(f.pedido, declaraciones);
    } catch (const ErrorInforme& e) {
        f.mensaje = e.mensaje();
    }
    return f;
}

// Only the last extension is replaced: "dir/a.b.zip" gives "dir/a.b.pdf". A bare "a.zip" gives
// "./a.pdf", because QFileInfo::path returns "." when there is no folder.
QString rutaPdf(const QString& archivo) {
    const QFileInfo zip(archivo);
    return zip.path() + u'/' + zip.completeBaseName() + QStringLiteral(".pdf");
}

} // namespace FormularioPago
