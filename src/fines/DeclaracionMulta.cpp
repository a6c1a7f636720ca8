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

QString ContenidoMulta::textoExpediente(const Multas::Multa& multa) {
    static constexpr int kAnchos[Multas::kPartes] = {5, 1, 7, 4, 4};
    QString texto;
    for (int i = 0; i < Multas::kPartes; ++i) {
        const auto& parte = multa.expediente[i];
        texto += FormatearCampo(parte ? QVariant(*parte) : QVariant(0), QStringLiteral("NUMERO"), kAnchos[i]);
    }
    return texto + FormatearCampo(QStringLiteral("00"), QStringLiteral("TEXTO"), 2);
}

QString ContenidoMulta::registro13(const Multas::Multa& multa) {
    const QString expediente = textoExpediente(multa);
    const QString importe = cadenaSAD(multa.importe, QStringLiteral("NUMERO"), 8);
    const QString registro =
        QStringLiteral("13") + cadenaSAD(multa.tipo, QStringLiteral("NUMERO"), 1) +
        cadenaSAD(multa.fechaPago, QStringLiteral("FECHA"), 8) +
        cadenaSAD(multa.nroRes ? QVariant(*multa.nroRes) : QVariant(), QStringLiteral("NUMERO"), 8) + expediente +
        importe;
    // Each part was checked when the fine was saved; a row changed elsewhere is refused here.
    if (registro.size() != 50 || expediente.size() != 23)
        throw ErrorSalida(QStringLiteral("No se puede generar la declaración jurada: un valor de la multa no cabe en "
                                         "su campo (registro 13)."));
    return registro;
}

void ContenidoMulta::registros(xmlNode* raiz) {
    REG_01(raiz);
    REG_02(raiz, 1);
    REG_02(raiz, 2);
    REG_03(raiz);
    agregar(raiz, 13, registro13(m_multa));
    REG_90(raiz, {1, 2, 3, 13});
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
        contenido.verificoDatos();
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
