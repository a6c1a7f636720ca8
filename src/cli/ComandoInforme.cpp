#include "ComandoInforme.h"

#include "Utiles.h"
#include "common/Caracteres.h"
#include "db/ErrorBD.h"
#include "db/UtilesBD.h"
#include "printing/ErrorInforme.h"
#include "printing/Fichas.h"

#include "common/ReemplazoArchivo.h"

#include <QFileInfo>

namespace Comandos {

QString ayudaInforme() {
    return QStringLiteral(
        "  informe agente --cuit C --pdf ARCHIVO\n"
        "  informe padron --cuit C --operador CUIT --pdf ARCHIVO\n"
        "  informe operador --cuit C --anio A --periodo M --tipo T [--rectificativa N] --operador CUIT --pdf ARCHIVO\n"
        "  informe multa --cuit C --anio A --periodo M [--rectificativa N] --tipo-multa T --pdf ARCHIVO\n"
        "                                 Escribe en ARCHIVO (PDF) la hoja de datos del agente, la ficha de un\n"
        "                                 operador del padrón, la de un operador declarado o la de una multa.\n"
        "                                 Un ARCHIVO que ya existe se reemplaza sólo con --sobreescribir.\n");
}

int comandoInforme(const QStringList& argumentos) {
    const QString hoja = argumentos.value(0);
    const bool agente = hoja == QLatin1String("agente");
    const bool padron = hoja == QLatin1String("padron");
    const bool operador = hoja == QLatin1String("operador");
    const bool multa = hoja == QLatin1String("multa");
    if (!agente && !padron && !operador && !multa)
        return uso(QStringLiteral("informe espera agente, padron, operador o multa."));

    QMap<QString, QString> op;
    QStringList sueltos;
    QString problema;
    const QStringList conValor{"--cuit", "--pdf",     "--operador",      "--anio",
                               "--tipo", "--periodo", "--rectificativa", "--tipo-multa"};
    if (!opciones(argumentos.mid(1), conValor, {QStringLiteral("--sobreescribir")}, &op, &sueltos, &problema))
        return uso(problema);
    if (!sueltos.isEmpty())
        return uso(QStringLiteral("Argumento inesperado: %1.").arg(sueltos.first()));
    QStringList pedidas{QStringLiteral("--cuit"), QStringLiteral("--pdf")};
    if (padron || operador)
        pedidas << QStringLiteral("--operador");
    if (operador)
        pedidas << QStringLiteral("--anio") << QStringLiteral("--periodo") << QStringLiteral("--tipo");
    // A fine belongs to the declaration of fines (type 3) of its year and month.
    if (multa)
        pedidas << QStringLiteral("--anio") << QStringLiteral("--periodo") << QStringLiteral("--tipo-multa");
    for (const QString& o : pedidas)
        if (op.value(o).trimmed().isEmpty())
            return uso(QStringLiteral("Falta %1.").arg(o));
    for (const QString& o : op.keys())
        if (!pedidas.contains(o) && o != QLatin1String("--sobreescribir") &&
            !((operador || multa) && o == QLatin1String("--rectificativa")))
            return uso(QStringLiteral("%1 no corresponde a informe %2.").arg(o, hoja));
    const QString ope = soloDigitos(op.value(QStringLiteral("--operador")));
    if ((padron || operador) && ope.size() != 11)
        return uso(QStringLiteral("--operador debe ser un CUIT de 11 dígitos."));
    DeclaracionActual dj;
    int tipoMulta = 0;
    if (multa) {
        dj.tipo = 3;
        if (!entero(op, QStringLiteral("--anio"), 1900, 9999, &dj.anio, &problema) ||
            !entero(op, QStringLiteral("--periodo"), 1, 12, &dj.periodo, &problema) ||
            !entero(op, QStringLiteral("--tipo-multa"), 1, 99, &tipoMulta, &problema) ||
            (op.contains(QStringLiteral("--rectificativa")) &&
             !entero(op, QStringLiteral("--rectificativa"), 0, 99, &dj.rectificativa, &problema)))
            return uso(problema);
    }
    if (operador && (!entero(op, QStringLiteral("--anio"), 1900, 9999, &dj.anio, &problema) ||
                     !entero(op, QStringLiteral("--periodo"), 1, 12, &dj.periodo, &problema) ||
                     !entero(op, QStringLiteral("--tipo"), 1, 99, &dj.tipo, &problema) ||
                     (op.contains(QStringLiteral("--rectificativa")) &&
                      !entero(op, QStringLiteral("--rectificativa"), 0, 99, &dj.rectificativa, &problema))))
        return uso(problema);
    const QString pdf = QFileInfo(op.value(QStringLiteral("--pdf"))).absoluteFilePath();
    const bool reemplazar = op.contains(QStringLiteral("--sobreescribir"));
    // Refused before the session starts: nothing is done for a sheet that could not be kept.
    QString motivo;
    const auto falla = ReemplazoArchivo::comprobar(
        pdf, reemplazar ? ReemplazoArchivo::Existente::Reemplazar : ReemplazoArchivo::Existente::Rechazar, &motivo);
    if (falla != ReemplazoArchivo::Falla::Ninguna) {
        error(falla == ReemplazoArchivo::Falla::Existe ? ErrorInforme(CodigoInforme::ArchivoSalidaExiste).mensaje()
                                                       : motivo);
        return 1;
    }

    Sesion sesion;
    if (!iniciar(sesion, op.value(QStringLiteral("--cuit"))))
        return 1;
    dj.cuit = sesion.cuitAgente;
    sesion.declaracion = dj;
    auto fallo = [&sesion](const QString& texto) {
        error(texto);
        sesion.cerrarTodo();
        return 1;
    };
    try {
        PedidoInforme pedido;
        if (agente) {
            pedido = Fichas::datosAgente(sesion);
        } else if (padron) {
            if (!sesion.declaraciones.ExisteRegistro(QStringLiteral("PadronOperadores"),
                                                     QStringLiteral("Cuit = ? AND Ope_Cuit = ?"),
                                                     {sesion.cuitAgente, ope}))
                return fallo(QStringLiteral("El operador %1 no figura en el padrón.").arg(formatoCuit(ope)));
            pedido = Fichas::operadorPadron(sesion, ope);
        } else if (multa) {
            pedido = Fichas::detalleMulta(sesion, {dj, tipoMulta});
        } else {
            if (!sesion.declaraciones.ExisteRegistro(QStringLiteral("DatosOperadores"),
                                                     condicionClaveDDJJ() + QStringLiteral(" AND Ope_Cuit = ?"),
                                                     valoresClaveDDJJ(dj) << ope))
                return fallo(
                    QStringLiteral("El operador %1 no figura en la declaración jurada.").arg(formatoCuit(ope)));
            pedido = Fichas::operadorDeclarado(sesion, ope);
        }
        const int paginas = Reporte::preparar(pedido, sesion.declaraciones).escribirPdf(pdf, reemplazar);
        salida(QStringLiteral("%1 (%2 página%3)").arg(pdf).arg(paginas).arg(paginas == 1 ? "" : "s"));
    } catch (const ErrorInforme& e) {
        return fallo(e.mensaje());
    } catch (const ErrorBD& e) {
        return fallo(e.descripcion());
    }
    sesion.cerrarTodo();
    return 0;
}

} // namespace Comandos
