#include "ComandoImportar.h"

#include "Utiles.h"
#include "common/ReemplazoArchivo.h"
#include "common/Reloj.h"
#include "common/RutaSistema.h"
#include "db/UtilesBD.h"
#include "import/Importador.h"
#include "import/Informe.h"

namespace Comandos {

QString ayudaImportar() {
    return QStringLiteral(
               "  importar --cuit C --registro 1|4|5|6 --archivo F [--delimitador D] [--informe F [--sobreescribir]]\n"
               "           [--solo-verificar]\n"
               "           [--anio A --periodo M --tipo T [--rectificativa N] --operador CUIT]\n"
               "                                 Verifica un archivo de importación (de ancho fijo, o delimitado con D)\n"
               "                                 y, si no tiene errores, carga sus registros: 1 operadores del padrón;\n"
               "                                 4 vendedores, 5 compradores y 6 mercaderías del operador declarado.\n"
               "                                 Muestra el informe (los primeros %1 errores y cuántos más hubo)\n"
               "                                 y, con --informe, lo guarda en un archivo nuevo (o reemplaza uno que\n"
               "                                 existe, con --sobreescribir).\n")
        .arg(ResultadoVerificacion::kProblemasListados);
}

int comandoImportar(const QStringList& args) {
    QMap<QString, QString> op;
    QStringList sueltos;
    QString problema;
    const QStringList conValor{"--cuit", "--registro", "--archivo", "--delimitador",   "--informe",
                               "--anio", "--periodo",  "--tipo",    "--rectificativa", "--operador"};
    if (!opciones(args, conValor, {QStringLiteral("--solo-verificar"), QStringLiteral("--sobreescribir")}, &op,
                  &sueltos, &problema))
        return uso(problema);
    if (!sueltos.isEmpty())
        return uso(QStringLiteral("Argumento inesperado: %1.").arg(sueltos.first()));
    for (const char* o : {"--cuit", "--registro", "--archivo"})
        if (op.value(QLatin1String(o)).trimmed().isEmpty())
            return uso(QStringLiteral("Falta %1.").arg(QLatin1String(o)));
    const int tipo = op.value(QStringLiteral("--registro")).toInt();
    if (tipo != 1 && tipo != 4 && tipo != 5 && tipo != 6)
        return uso(QStringLiteral("--registro debe ser 1, 4, 5 o 6."));
    const QString delimitador = op.value(QStringLiteral("--delimitador"));
    if (op.contains(QStringLiteral("--delimitador")) && delimitador.size() != 1)
        return uso(QStringLiteral("--delimitador debe ser un solo carácter."));

    DeclaracionActual dj;
    QString operador;
    if (tipo != 1) {
        for (const char* o : {"--anio", "--periodo", "--tipo", "--operador"})
            if (!op.contains(QLatin1String(o)))
                return uso(QStringLiteral("Falta %1.").arg(QLatin1String(o)));
        if (!entero(op, QStringLiteral("--anio"), 1900, 9999, &dj.anio, &problema) ||
            !entero(op, QStringLiteral("--periodo"), 1, 12, &dj.periodo, &problema) ||
            !entero(op, QStringLiteral("--tipo"), 1, 99, &dj.tipo, &problema) ||
            (op.contains(QStringLiteral("--rectificativa")) &&
             !entero(op, QStringLiteral("--rectificativa"), 0, 99, &dj.rectificativa, &problema)))
            return uso(problema);
        operador = soloDigitos(op.value(QStringLiteral("--operador")));
        if (operador.size() != 11)
            return uso(QStringLiteral("--operador debe ser un CUIT de 11 dígitos."));
    }
    // The report's place is checked before anything is loaded.
    const auto existente = op.contains(QStringLiteral("--sobreescribir")) ? ReemplazoArchivo::Existente::Reemplazar
                                                                          : ReemplazoArchivo::Existente::Rechazar;
    if (op.contains(QStringLiteral("--informe"))) {
        QString motivo;
        const auto falla = ReemplazoArchivo::comprobar(op.value(QStringLiteral("--informe")), existente, &motivo);
        if (falla != ReemplazoArchivo::Falla::Ninguna) {
            error(motivo);
            if (falla == ReemplazoArchivo::Falla::Existe)
                error(QStringLiteral("Con --sobreescribir se lo reemplaza."));
            return 1;
        }
    }
    const QString archivo = RutaSistema::absoluta(op.value(QStringLiteral("--archivo")));
    if (!RutaSistema::esArchivo(archivo)) {
        error(QStringLiteral("No se pudo localizar el archivo especificado."));
        return 1;
    }

    Sesion sesion;
    if (!iniciar(sesion, op.value(QStringLiteral("--cuit"))))
        return 1;
    dj.cuit = sesion.cuitAgente;
    sesion.declaracion = dj;
    if (tipo != 1) {
        const bool declarado = sesion.declaraciones.ExisteRegistro(
            QStringLiteral("DatosOperadores"), sesion.condicionDDJJ() + QStringLiteral(" and Ope_Cuit = ?"),
            {operador});
        if (!declarado) {
            error(QStringLiteral("El operador %1 no forma parte de la declaración jurada indicada.")
                      .arg(formatoCuit(operador)));
            sesion.cerrarTodo();
            return 1;
        }
    }

    int codigo = 1;
    try {
        Importador importador(sesion.declaraciones, tipo, ContextoImportacion{sesion.cuitAgente, dj, operador});
        const ResultadoVerificacion r = importador.verificar(archivo, delimitador);
        if (!r.error.isEmpty())
            error(r.error);
        if (!r.aviso.isEmpty())
            error(r.aviso);
        QString informe = Informe::encabezado(Reloj::ahora()) + Informe::problemas(r) + QStringLiteral("\r\n") +
                          Informe::resultadoVerificacion(r, RutaSistema::mostrable(archivo));
        if (r.exitosa()) {
            codigo = 0;
            if (!op.contains(QStringLiteral("--solo-verificar"))) {
                QString problemaCarga;
                if (importador.cargar(&problemaCarga)) {
                    informe += Informe::resultadoCarga(RutaSistema::mostrable(archivo), r.lineas);
                } else {
                    error(problemaCarga);
                    codigo = 1;
                }
            }
        }
        informe += Informe::cierre();
        salida(QString(informe).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        if (op.contains(QStringLiteral("--informe"))) {
            QString motivo;
            if (!ReemplazoArchivo::escribir(op.value(QStringLiteral("--informe")), informe.toUtf8(), existente,
                                            &motivo)) {
                error(motivo);
                codigo = 1;
            }
        }
    } catch (const ErrorBD& e) {
        error(e.descripcion());
        codigo = 1;
    }
    sesion.cerrarTodo();
    return codigo;
}

} // namespace Comandos
