/*
 * Produces the declaration of a single fine, alone or together with its payment form in PDF.
 * preparar gathers the refusals and builds the ContenidoMulta, whose registros writes the records;
 * generarCon turns the result into an archive inside a transaction. An Acompaniante lets the
 * payment form take part at two moments: it is prepared before the archive is written, and its PDF
 * is written once the archive exists. If a step after the archive fails, the archive is removed
 * and the transaction is not confirmed.
 */
#include "DeclaracionMulta.h"

#include "FormularioPago.h"
#include "common/Caracteres.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Sesion.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"
#include "output/DocumentoXml.h"
#include "output/ErrorSalida.h"
#include "output/RegistroSAD.h"
#include "printing/ErrorInforme.h"

#include <QFile>
#include <functional>

ContenidoMulta::ContenidoMulta(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj,
                               const QString& razonSocialAgente, const Multas::Multa& multa)
    : ContenidoDDJJ(declaraciones, anfitrion, dj, razonSocialAgente), m_multa(multa) {
    setEncabezado(encabezadoMulta(multa));
}

ContenidoDDJJ::Encabezado ContenidoMulta::encabezadoMulta(const Multas::Multa& multa) {
    Encabezado e;
    e.formulario = QStringLiteral("202B");
    e.concepto = QStringLiteral("002");
    e.tipoMulta = multa.tipo;
    e.descripcionMulta = Multas::descripcionMulta(multa.tipo);
    e.aPagar = multa.importe;
    return e;
}

namespace {

using RegistroSAD::kRegistro13;

// A part that is absent is written as 0, unlike the resolution number, which goes as null.
QVariant parteExpediente(const Multas::Multa& multa, int i) {
    const auto& parte = multa.expediente[std::size_t(i)];
    return parte ? QVariant(*parte) : QVariant(0);
}

// The fields of record 13 from the file number's first part on.
constexpr int kPrimeraParte = 3;

// The values have to follow the field order of kRegistro13, since they carry no names. fuera
// receives the positions of those that do not fit.
QString escribir13(const Multas::Multa& multa, QList<int>* fuera) {
    return RegistroSAD::escribir(kRegistro13,
                                 {multa.tipo, multa.fechaPago, multa.nroRes ? QVariant(*multa.nroRes) : QVariant(),
                                  parteExpediente(multa, 0), parteExpediente(multa, 1), parteExpediente(multa, 2),
                                  parteExpediente(multa, 3), parteExpediente(multa, 4), QStringLiteral("00"),
                                  multa.importe},
                                 fuera);
}

QString mensajeRegistro13() {
    return QStringLiteral("No se puede generar la declaración jurada: un valor de la multa no cabe en su campo "
                          "(registro 13).");
}

} // namespace

QString ContenidoMulta::textoExpediente(const Multas::Multa& multa) {
    QString texto;
    // The extra turn, i == kPartes, adds the "00" that follows the parts in escribir13, so the
    // text matches that stretch of the record.
    for (int i = 0; i <= Multas::kPartes; ++i) {
        const RegistroSAD::Campo& campo = kRegistro13.campos[std::size_t(kPrimeraParte + i)];
        const QVariant valor = i < Multas::kPartes ? parteExpediente(multa, i) : QVariant(QStringLiteral("00"));
        texto += RegistroSAD::cadenaSAD(valor, campo.clase, campo.ancho, campo.decimales);
    }
    return texto;
}

// Gives the record by itself: a value that does not fit throws, whereas registros turns the same
// problem into a refusal tied to a field.
QString ContenidoMulta::registro13(const Multas::Multa& multa) {
    QList<int> fuera;
    const QString registro = escribir13(multa, &fuera);
    // Each part was checked when the fine was saved; a row changed elsewhere is refused here.
    if (!fuera.isEmpty())
        throw ErrorSalida(mensajeRegistro13());
    return registro;
}

void ContenidoMulta::registros() {
    REG_01();
    REG_02(1);
    REG_02(2);
    REG_03();
    QList<int> fuera;
    const QString registro = escribir13(m_multa, &fuera);
    // The first field that does not fit gives its name to the refusal; further ones are not
    // mentioned.
    if (fuera.isEmpty())
        agregar(13, registro);
    else
        rechazar(
            Rechazo::en(QString::fromUtf8(kRegistro13.campos[std::size_t(fuera.first())].nombre), mensajeRegistro13()));
    // The list has to name the types written above; 2 appears once although REG_02 is called
    // twice.
    REG_90({1, 2, 3, 13});
}

namespace DeclaracionMulta {

// The period is padded to two digits: period 3 of 2024 with fine type 2 gives PERIODO 202403 -
// MULTA 2.
QString nombreBase(const ClaveDDJJ& dj, int tipoMulta) {
    return QStringLiteral("CUIT %1 - PERIODO %2%3 - MULTA %4 (PRES PAGO)")
        .arg(dj.cuit)
        .arg(dj.anio)
        .arg(dj.periodo, 2, 10, QLatin1Char('0'))
        .arg(tipoMulta);
}

QString comentario(const ClaveDDJJ& dj) {
    return QStringLiteral("Generando Declaración Jurada Multa del período %1-%2").arg(dj.periodo).arg(dj.anio);
}

Generacion::Preparacion preparar(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj,
                                 const QString& razonSocial, int tipoMulta) {
    Generacion::Preparacion p;
    const QString declaracion = Multas::verificoDeclaracion(declaraciones, dj);
    if (!declaracion.isEmpty()) {
        p.rechazos << Rechazo::en(QStringLiteral("ddjj"), declaracion);
        return p;
    }
    if (!Generacion::razonSocialValida(razonSocial))
        p.rechazos << Rechazo::en(QStringLiteral("razonSocialAgente"), Generacion::mensajeRazonSocial());
    const std::optional<Multas::Multa> multa = Multas::leerMulta(declaraciones, dj, tipoMulta);
    // Without the fine there is no content to check; the refusal of the agent's name, if there was
    // one, goes back along with this one.
    if (!multa) {
        p.rechazos << Rechazo::en(QStringLiteral("cboTipoMulta"), QStringLiteral("La multa no existe."));
        return p;
    }
    // Today is still accepted; the refusal is for earlier dates. Checking goes on, so the caller
    // gets the remaining refusals as well.
    if (multa->fechaPago < Reloj::hoy())
        p.rechazos << Rechazo::en(QStringLiteral("txtFechaPago"), Multas::mensajeFechaFormulario());
    auto contenido = std::make_shared<ContenidoMulta>(declaraciones, anfitrion, dj, razonSocial, *multa);
    // The content adds its refusals to those already gathered; preparada is filled when the whole
    // list is empty.
    p.rechazos += contenido->preparar();
    if (p.rechazos.isEmpty())
        p.preparada = Generacion::Preparada{dj, nombreBase(dj, multa->tipo), std::move(contenido), false};
    return p;
}

namespace {

// What goes with the archive: made before anything is written (empty, or why not) and written
// once the archive is in its folder (empty, or why not).
struct Acompaniante {
    std::function<QString()> preparar;
    std::function<QString(const QString& archivo)> escribir;
};

Generacion::Resultado generarCon(ConexionBD& declaraciones, ConexionBD& anfitrion, const Pedido& pedido,
                                 const Acompaniante& acompaniante) {
    Generacion::Resultado r;
    const ClaveDDJJ& dj = pedido.dj;
    try {
        const Generacion::Preparacion p = preparar(declaraciones, anfitrion, dj, pedido.razonSocial, pedido.tipoMulta);
        if (!p.lista()) {
            r.mensaje = p.primerMotivo();
            return r;
        }
        // Runs before the transaction opens and before the archive exists, so a failure here
        // leaves no archive to remove.
        if (acompaniante.preparar) {
            r.mensaje = acompaniante.preparar();
            if (!r.mensaje.isEmpty())
                return r;
        }
        // The mark made inside is kept only with the archive and what goes with it.
        Transaccion todo(declaraciones);
        Generacion::Resultado hecho =
            Generacion::generar(declaraciones, *p.preparada, QDate(), pedido.carpeta, pedido.sobreescribir);
        // Two cases leave here: a failed generation, unconfirmed, and a good one with nothing to
        // go with it, which is confirmed at once.
        if (!hecho.ok || !acompaniante.escribir) {
            if (hecho.ok)
                todo.confirmar();
            return hecho;
        }
        const QString problema = acompaniante.escribir(hecho.ruta);
        if (problema.isEmpty()) {
            try {
                // Confirming comes last, with the archive and its companion written. If it fails
                // the archive goes too, and the error passes on to the outer catch, which turns it
                // into the message.
                todo.confirmar();
                return hecho;
            } catch (const ErrorBD&) {
                QFile::remove(hecho.ruta);
                throw;
            }
        }
        QFile::remove(hecho.ruta);
        r.mensaje = problema;
    } catch (const ErrorSalida& e) {
        r.mensaje = e.mensaje();
    } catch (const ErrorBD& e) {
        r.mensaje = e.descripcion();
    }
    return r;
}

} // namespace

Generacion::Resultado generar(ConexionBD& declaraciones, ConexionBD& anfitrion, const Pedido& pedido) {
    return generarCon(declaraciones, anfitrion, pedido, {});
}

Generacion::Resultado generarConFormulario(ConexionBD& declaraciones, ConexionBD& anfitrion, ConexionBD& referencia,
                                           const Pedido& pedido, QString* pdf) {
    FormularioPago::Formulario formulario;
    QString escrito;
    Acompaniante acompaniante;
    // The form is kept outside the functions because preparar fills it and escribir uses it later;
    // the references hold since generarCon runs both before it returns.
    acompaniante.preparar = [&] {
        formulario =
            FormularioPago::preparar(declaraciones, referencia, pedido.dj, pedido.razonSocial, pedido.tipoMulta);
        return formulario.reporte ? QString() : formulario.mensaje;
    };
    acompaniante.escribir = [&](const QString& archivo) {
        const QString ruta = FormularioPago::rutaPdf(archivo);
        try {
            formulario.reporte->escribirPdf(ruta, pedido.sobreescribir);
        } catch (const ErrorInforme& e) {
            return e.mensaje();
        }
        // Set after the PDF is complete, so the clean-up below does not delete a file that this
        // call did not write.
        escrito = ruta;
        return QString();
    };
    Generacion::Resultado r = generarCon(declaraciones, anfitrion, pedido, acompaniante);
    if (!r.ok && !escrito.isEmpty())
        QFile::remove(escrito); // the mark could not be kept after all
    if (r.ok && pdf)
        *pdf = escrito;
    return r;
}

} // namespace DeclaracionMulta
