#include "Comandos.h"

#include "ComandoImportar.h"
#include "ComandoInforme.h"
#include "ComandoMulta.h"
#include "ComandoRespaldo.h"
#include "ComandosDeclaracion.h"
#include "Utiles.h"

#include "app/Anfitrion.h"
#include "app/Inicio.h"
#include "common/Carpetas.h"
#include "common/Instalacion.h"
#include "db/Sesion.h"

#include <QDir>
#include <QFileInfo>

namespace Comandos {

namespace {

int comandoIniciar(const QStringList& args) {
    QMap<QString, QString> op;
    QStringList sueltos;
    QString problema;
    if (!opciones(args, {QStringLiteral("--cuit")}, {}, &op, &sueltos, &problema))
        return uso(problema);
    if (op.contains(QStringLiteral("--cuit")))
        sueltos.prepend(op.value(QStringLiteral("--cuit")));
    if (sueltos.size() > 1)
        return uso(QStringLiteral("iniciar recibe un solo CUIT."));
    Sesion sesion;
    if (!iniciar(sesion, sueltos.value(0)))
        return 1;
    salida(QStringLiteral("Sistema iniciado para %1 (C.U.I.T. %2) en %3.")
               .arg(sesion.razonSocialAgente, sesion.lineaComando, Carpetas::programa()));
    sesion.cerrarTodo();
    return 0;
}

int comandoCrearAnfitrion(const QStringList& args) {
    QMap<QString, QString> op;
    QStringList sueltos;
    QString problema;
    if (!opciones(args, {QStringLiteral("--carpeta"), QStringLiteral("--cuit"), QStringLiteral("--nombre")},
                  {QStringLiteral("--reemplazar")}, &op, &sueltos, &problema))
        return uso(problema);
    if (!sueltos.isEmpty())
        return uso(QStringLiteral("Argumento inesperado: %1.").arg(sueltos.first()));
    Anfitrion::Contribuyente agente;
    agente.cuit = op.value(QStringLiteral("--cuit"), agente.cuit);
    agente.nombre = op.value(QStringLiteral("--nombre"), agente.nombre);
    const QString carpeta = op.value(QStringLiteral("--carpeta"), Carpetas::anfitrion());
    // The host's agents are not ours to lose.
    const QString base = QDir(carpeta).filePath(QStringLiteral("vexo.mdb"));
    if (QFileInfo::exists(base) && !op.contains(QStringLiteral("--reemplazar"))) {
        error(QStringLiteral("Ya existe una base del anfitrión en %1; no se reemplaza sin --reemplazar.").arg(base));
        return 1;
    }
    try {
        Anfitrion::crearDemo(carpeta, agente);
    } catch (const ErrorBD& e) {
        error(e.descripcion());
        return 1;
    }
    salida(QStringLiteral("Base del anfitrión creada en %1 con el agente %2 (%3).")
               .arg(carpeta, agente.nombre, agente.cuit));
    return 0;
}

} // namespace

QString ayuda() {
    return QStringLiteral(
               "Uso: tolvanes-cli <comando> [opciones]\n"
               "\n"
               "Comandos:\n"
               "  iniciar <CUIT>                 Ejecuta el inicio del sistema sin ventanas: busca al agente en la base\n"
               "                                 del anfitrión, crea y protege la base de declaraciones si falta, abre\n"
               "                                 las bases, vincula las tablas de referencia y crea las consultas.\n"
               "  crear-anfitrion [--carpeta D] [--cuit C] [--nombre N] [--reemplazar]\n"
               "                                 Crea una base del anfitrión (vexo.mdb) de demostración; una que ya\n"
               "                                 existe sólo se reemplaza con --reemplazar.\n") +
           ayudaDeclaracion() + ayudaImportar() + ayudaInforme() + ayudaMulta() + ayudaRespaldo() +
           QStringLiteral(
               "\n"
               "La carpeta del programa es la que indica TOLVANES_CARPETA o, si no, la clave Programa de la sección\n"
               "[Carpetas] de tolvanes/Tolvanes.ini (en ~/.config o /etc/xdg); si tampoco, instalado es\n"
               "~/.local/share/tolvanes/Tolvanes (la primera vez se completa con /usr/share/tolvanes) y,\n"
               "en una construcción, la del ejecutable. La carpeta superior es la del anfitrión.\n"
               "Salida: 0 si el comando se cumplió, 1 si fue rechazado o falló, 2 si el uso es incorrecto.");
}

int ejecutar(const QStringList& argumentos) {
    if (argumentos.isEmpty())
        return uso(QStringLiteral("Falta el comando."));
    const QString comando = argumentos.first();
    const QStringList resto = argumentos.mid(1);
    if (comando == QLatin1String("--help") || comando == QLatin1String("-h") || comando == QLatin1String("ayuda")) {
        salida(ayuda());
        return 0;
    }
    QString sinCarpeta;
    if (!Instalacion::completarCarpeta(&sinCarpeta)) {
        error(sinCarpeta);
        return 1;
    }
    if (comando == QLatin1String("iniciar"))
        return comandoIniciar(resto);
    if (comando == QLatin1String("crear-anfitrion"))
        return comandoCrearAnfitrion(resto);
    if (comando == QLatin1String("declaracion"))
        return comandoDeclaracion(resto);
    if (comando == QLatin1String("generar"))
        return comandoGenerar(resto);
    if (comando == QLatin1String("importar"))
        return comandoImportar(resto);
    if (comando == QLatin1String("informe"))
        return comandoInforme(resto);
    if (comando == QLatin1String("multa"))
        return comandoMulta(resto);
    if (comando == QLatin1String("respaldo"))
        return comandoRespaldo(resto);
    return uso(QStringLiteral("Comando desconocido: %1.").arg(comando));
}

} // namespace Comandos
