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

ContenidoMulta::ContenidoMulta(ConexionBD& declaraciones, ConexionBD& anfitrion, const DeclaracionActual& dj,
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

QVariant parteExpediente(const Multas::Multa& multa, int i) {
    const auto& parte = multa.expediente[std::size_t(i)];
    return parte ? QVariant(*parte) : QVariant(0);
}

// The fields of record 13 from the file number's first part on.
constexpr int kPrimeraParte = 3;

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
    for (int i = 0; i <= Multas::kPartes; ++i) {
        const RegistroSAD::Campo& campo = kRegistro13.campos[std::size_t(kPrimeraParte + i)];
        const QVariant valor = i < Multas::kPartes ? parteExpediente(multa, i) : QVariant(QStringLiteral("00"));
        texto += RegistroSAD::cadenaSAD(valor, campo.clase, campo.ancho, campo.decimales);
    }
    return texto;
}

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
    if (fuera.isEmpty())
        agregar(13, registro);
    else
        rechazar(
            Rechazo::en(QString::fromUtf8(kRegistro13.campos[std::size_t(fuera.first())].nombre), mensajeRegistro13()));
    REG_90({1, 2, 3, 13});
}

namespace DeclaracionMulta {

QString nombreBase(const DeclaracionActual& dj, int tipoMulta) {
    return QStringLiteral("CUIT %1 - PERIODO %2%3 - MULTA %4 (PRES PAGO)")
        .arg(soloDigitos(dj.cuit))
        .arg(dj.anio)
        .arg(dj.periodo, 2, 10, QLatin1Char('0'))
        .arg(tipoMulta);
}

QString comentario(const DeclaracionActual& dj) {
    return QStringLiteral("Generando Declaración Jurada Multa del período %1-%2").arg(dj.periodo).arg(dj.anio);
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
    const DeclaracionActual& dj = pedido.dj;
    try {
        r.mensaje = Multas::verificoDeclaracion(declaraciones, dj);
        if (!r.mensaje.isEmpty())
            return r;
        if (!Generacion::razonSocialValida(pedido.razonSocial)) {
            r.mensaje = Generacion::mensajeRazonSocial();
            return r;
        }
        const std::optional<Multas::Multa> multa = Multas::leerMulta(declaraciones, dj, pedido.tipoMulta);
        if (!multa) {
            r.mensaje = QStringLiteral("La multa no existe.");
            return r;
        }
        if (multa->fechaPago < Reloj::hoy()) {
            r.mensaje = Multas::mensajeFechaFormulario();
            return r;
        }
        ContenidoMulta contenido(declaraciones, anfitrion, dj, pedido.razonSocial, *multa);
        const QList<Rechazo> rechazos = contenido.preparar();
        if (!rechazos.isEmpty()) {
            r.mensaje = rechazos.first().mensaje;
            return r;
        }
        if (acompaniante.preparar) {
            r.mensaje = acompaniante.preparar();
            if (!r.mensaje.isEmpty())
                return r;
        }
        // The mark made inside is kept only with the archive and what goes with it.
        Transaccion todo(declaraciones);
        Generacion::Resultado hecho = Generacion::generarArchivo(
            declaraciones, contenido, nombreBase(dj, multa->tipo), pedido.carpeta, pedido.sobreescribir,
            [&] { Generacion::IndicarGeneracionDDJJ(declaraciones, dj); });
        if (!hecho.ok || !acompaniante.escribir) {
            if (hecho.ok)
                todo.confirmar();
            return hecho;
        }
        const QString problema = acompaniante.escribir(hecho.ruta);
        if (problema.isEmpty()) {
            try {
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

Generacion::Resultado generar(Sesion& sesion, int tipoMulta, const QString& carpeta) {
    Pedido pedido{sesion.declaracion, sesion.razonSocialAgente, tipoMulta, carpeta, sesion.sobreescribirSalida};
    return generar(sesion.declaraciones, sesion.anfitrion, pedido);
}

Generacion::Resultado generarConFormulario(ConexionBD& declaraciones, ConexionBD& anfitrion, ConexionBD& referencia,
                                           const Pedido& pedido, QString* pdf) {
    FormularioPago::Formulario formulario;
    QString escrito;
    Acompaniante acompaniante;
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

Generacion::Resultado generarConFormulario(Sesion& sesion, int tipoMulta, const QString& carpeta, QString* pdf) {
    Pedido pedido{sesion.declaracion, sesion.razonSocialAgente, tipoMulta, carpeta, sesion.sobreescribirSalida};
    return generarConFormulario(sesion.declaraciones, sesion.anfitrion, sesion.referencia, pedido, pdf);
}

} // namespace DeclaracionMulta
