#include "Comandos.h"

#include "Ayuda.h"
#include "ComandoExportar.h"
#include "ComandoImportar.h"
#include "ComandoInforme.h"
#include "ComandoMulta.h"
#include "ComandoRespaldo.h"
#include "ComandosDeclaracion.h"
#include "Utiles.h"

#include "app/Anfitrion.h"
#include "common/Carpetas.h"
#include "db/ErrorBD.h"

#include <QDir>
#include <QFileInfo>

namespace Comandos {

namespace {

const QString kCarpeta = QStringLiteral("--carpeta");
const QString kCuitDemo = QStringLiteral("--cuit");
const QString kNombre = QStringLiteral("--nombre");
const QString kReemplazar = QStringLiteral("--reemplazar");

Comando comandoIniciar() {
    Comando c;
    c.nombre = QStringLiteral("iniciar");
    c.descripcion = QStringLiteral(
        "Ejecuta el inicio del sistema sin ventanas: busca al agente en la base del anfitrión, crea y protege la base "
        "de declaraciones si falta, abre las bases, vincula las tablas de referencia y crea las consultas. El CUIT "
        "va solo o con --cuit.");
    c.agente = Agente::Opcional;
    c.sueltos = QStringLiteral("<CUIT>");
    // Both ways of giving the number are merged into one list. With --cuit A and a loose B the
    // list becomes A, B and is refused; with either alone it holds one entry, which becomes
    // orden.cuit. With none, value(0) gives an empty string instead of failing.
    c.comprobar = [](Orden& orden) {
        if (orden.tiene(QStringLiteral("--cuit")))
            orden.sueltos.prepend(orden.cuit);
        if (orden.sueltos.size() > 1)
            return uso(QStringLiteral("iniciar recibe un solo CUIT."));
        orden.cuit = orden.sueltos.value(0);
        return 0;
    };
    c.ejecutar = [](const Orden& orden) {
        SesionCli sesion;
        // Starts from the number alone, unlike the declaration commands, which pass the whole
        // Orden.
        if (!sesion.iniciar(orden.cuit))
            return 1;
        salida(QStringLiteral("Sistema iniciado para %1 (C.U.I.T. %2) en %3.")
                   .arg(sesion->razonSocialAgente, sesion->lineaComando, Carpetas::programa()));
        return 0;
    };
    return c;
}

Comando comandoCrearAnfitrion() {
    // Built only to quote its default values in the help below. The lambda builds another one, so
    // the defaults shown and the defaults used come from the same type.
    const Anfitrion::Contribuyente demo;
    Comando c;
    c.nombre = QStringLiteral("crear-anfitrion");
    c.descripcion = QStringLiteral("Crea una base del anfitrión (vexo.mdb) de demostración; una que ya existe sólo se "
                                   "reemplaza con --reemplazar.");
    c.agente = Agente::Ninguno;
    c.opciones = {
        {{kCarpeta.mid(2), QStringLiteral("Carpeta de la base; sin ella, la del anfitrión."),
          QStringLiteral("CARPETA")},
         false,
         true},
        {{kCuitDemo.mid(2), QStringLiteral("C.U.I.T. del agente de la base (sin ella, %1).").arg(demo.cuit),
          QStringLiteral("CUIT")}},
        {{kNombre.mid(2), QStringLiteral("Razón social del agente (sin ella, %1).").arg(demo.nombre),
          QStringLiteral("NOMBRE")}},
        {{kReemplazar.mid(2), QStringLiteral("Reemplaza una base del anfitrión que ya existe.")}},
    };
    c.ejecutar = [](const Orden& orden) {
        // Starts with the defaults and replaces only what was given, so --nombre alone keeps the
        // default number.
        Anfitrion::Contribuyente agente;
        if (orden.tiene(kCuitDemo))
            agente.cuit = orden.valor(kCuitDemo);
        if (orden.tiene(kNombre))
            agente.nombre = orden.valor(kNombre);
        const QString carpeta = orden.tiene(kCarpeta) ? orden.valor(kCarpeta) : Carpetas::anfitrion();
        // The host's agents are not ours to lose.
        const QString base = QDir(carpeta).filePath(QStringLiteral("vexo.mdb"));
        // The test must come before crearDemo, and it looks for vexo.mdb in the chosen folder, not
        // just in the usual host folder.
        if (QFileInfo::exists(base) && !orden.tiene(kReemplazar))
            return fallo(
                QStringLiteral("Ya existe una base del anfitrión en %1; no se reemplaza sin --reemplazar.").arg(base));
        try {
            Anfitrion::crearDemo(carpeta, agente);
        } catch (const ErrorBD& e) {
            return fallo(e.descripcion());
        }
        salida(QStringLiteral("Base del anfitrión creada en %1 con el agente %2 (%3).")
                   .arg(carpeta, agente.nombre, agente.cuit));
        return 0;
    };
    return c;
}

const Comando* buscar(const QString& nombre) {
    for (const Comando& c : todos())
        if (c.nombre == nombre)
            return &c;
    return nullptr;
}

} // namespace

const QList<Comando>& todos() {
    // The lambda runs once, on the first call. Later calls return the same list, which is what
    // keeps the pointers from buscar good.
    static const QList<Comando> lista = [] {
        QList<Comando> l{comandoIniciar(), comandoCrearAnfitrion()};
        l << comandosDeclaracion() << comandoImportar() << comandoExportar() << comandosInforme() << comandosMulta()
          << comandosRespaldo();
        return l;
    }();
    return lista;
}

// A group's name must equal the first word of its commands, since ejecutar joins that word and the
// action to search. An unknown-action text may do without %1, as the one for informe does.
const QList<Grupo>& grupos() {
    static const QList<Grupo> lista{
        {QStringLiteral("declaracion"),
         QStringLiteral("Las declaraciones juradas del agente: crearlas, eliminarlas, listarlas, elegir sus "
                        "operadores, copiarlas, vaciar sus ramas y revisarlas."),
         QStringLiteral("Falta la acción de declaracion."), QStringLiteral("Acción desconocida: declaracion %1.")},
        {QStringLiteral("informe"), QStringLiteral("Las hojas del programa, escritas en un archivo PDF."),
         QStringLiteral("informe espera agente, padron, operador, multa o resumen."),
         QStringLiteral("informe espera agente, padron, operador, multa o resumen.")},
        {QStringLiteral("multa"), QStringLiteral("Las multas de una declaración jurada de multas (tipo 3)."),
         QStringLiteral("Falta la acción de multa (agregar, listar, eliminar o generar)."),
         QStringLiteral("Acción de multa desconocida: %1.")},
        {QStringLiteral("respaldo"), QStringLiteral("Los respaldos de los datos del agente."),
         QStringLiteral("Falta la acción de respaldo: crear, verificar o restaurar."),
         QStringLiteral("Acción de respaldo desconocida: %1.")},
    };
    return lista;
}

int ejecutar(const QStringList& argumentos) {
    if (argumentos.isEmpty())
        return uso(QStringLiteral("Falta el comando."));
    const QString palabra = argumentos.first();
    if (palabra == QLatin1String("--help") || palabra == QLatin1String("-h") || palabra == QLatin1String("ayuda")) {
        salida(ayudaGeneral());
        return 0;
    }
    if (palabra == QLatin1String("--version")) {
        salida(QStringLiteral("tolvanes-cli " TOLVANES_VERSION));
        return 0;
    }
    for (const Grupo& grupo : grupos()) {
        if (palabra != grupo.nombre)
            continue;
        // value(1) gives an empty string when the group's name stands alone. The search below is
        // then for "multa " with a trailing space, which matches no command, so the missing-action
        // message is reached.
        const QString accion = argumentos.value(1);
        if (accion == QLatin1String("--help") || accion == QLatin1String("-h")) {
            salida(ayudaGrupo(grupo));
            return 0;
        }
        // For "multa listar" the search is for both words joined by a space, and mid(2) drops them
        // so that correr sees only the options.
        if (const Comando* c = buscar(palabra + QLatin1Char(' ') + accion))
            return correr(*c, argumentos.mid(2));
        if (accion.isEmpty())
            return uso(grupo.sinAccion);
        // Qt warns when arg finds no marker to fill, so texts without %1 are used as they are.
        return uso(grupo.accionDesconocida.contains(QLatin1String("%1")) ? grupo.accionDesconocida.arg(accion)
                                                                         : grupo.accionDesconocida);
    }
    // Group words have returned inside the loop, so this point sees commands of one word, such as
    // generar or iniciar. Only that word is dropped from the arguments.
    if (const Comando* c = buscar(palabra))
        return correr(*c, argumentos.mid(1));
    return uso(QStringLiteral("Comando desconocido: %1.").arg(palabra));
}

} // namespace Comandos
