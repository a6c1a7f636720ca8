/*
 * Carries a command from its declaration to its exit code. correr hands the arguments to leer,
 * which parses them against Comando::todas, fills an Orden, checks the key and then runs the
 * command's own comprobar; only when all of that passes does ejecutar receive the Orden. A command
 * that works on data opens a SesionCli from there, which adds the agent's CUIT to the key. Values
 * are kept under the dashed name, such as "--anio", so code that reads an Orden has to ask in that
 * form.
 */
#include "Comando.h"

#include "Ayuda.h"
#include "Comandos.h"
#include "Utiles.h"

#include "app/Inicio.h"
#include "common/Instalacion.h"
#include "common/RutaSistema.h"
#include "fines/Multas.h"
#include "output/Generacion.h"

#include <QCommandLineParser>

namespace Comandos {

namespace Compartidas {

const Opcion& cuit() {
    static const Opcion o{{QStringLiteral("cuit"), QStringLiteral("C.U.I.T. del agente, como lo conoce el anfitrión."),
                           QStringLiteral("CUIT")}};
    return o;
}

const Opcion& anio() {
    static const Opcion o{
        {QStringLiteral("anio"), QStringLiteral("Año de la declaración jurada (1900 a 9999)."), QStringLiteral("AÑO")}};
    return o;
}

const Opcion& periodo() {
    static const Opcion o{
        {QStringLiteral("periodo"), QStringLiteral("Mes de la declaración jurada (1 a 12)."), QStringLiteral("MES")}};
    return o;
}

const Opcion& tipo() {
    static const Opcion o{{QStringLiteral("tipo"),
                           QStringLiteral("Tipo de la declaración jurada (1 a 99). Las de multas son de tipo 3 y sus "
                                          "comandos no lo piden."),
                           QStringLiteral("TIPO")}};
    return o;
}

const Opcion& rectificativa() {
    static const Opcion o{{QStringLiteral("rectificativa"),
                           QStringLiteral("Número de rectificativa de la declaración jurada (0 a 99); 0 si falta."),
                           QStringLiteral("N")}};
    return o;
}

const Opcion& destino() {
    static const Opcion o{{QStringLiteral("destino"),
                           QStringLiteral("Carpeta donde se escribe lo que el comando genera; sin ella, la que indica "
                                          "el comando."),
                           QStringLiteral("CARPETA")},
                          false,
                          true};
    return o;
}

} // namespace Compartidas

namespace {

// Works on a copy, so the shared option keeps its own flag: --anio can be required in one command
// and optional in another.
Opcion pedida(Opcion o, bool obligatoria) {
    o.obligatoria = obligatoria;
    return o;
}

const QCommandLineOption& opcionAyuda() {
    static const QCommandLineOption o{{QStringLiteral("h"), QStringLiteral("help")},
                                      QStringLiteral("Muestra esta ayuda.")};
    return o;
}

// The option as the command line wrote it: "--rapido" for the parser's "rapido".
QString comoSeEscribio(const QString& nombre, const QStringList& argumentos) {
    for (const QString& a : argumentos) {
        if (!a.startsWith(QLatin1Char('-')))
            continue;
        // Cuts at the first "=" and drops one or two dashes to compare: "-rapido=3" gives
        // "-rapido", whose "rapido" matches, so the message repeats the single dash the user
        // typed.
        const QString escrita = a.section(QLatin1Char('='), 0, 0);
        if (escrita.mid(escrita.startsWith(QLatin1String("--")) ? 2 : 1) == nombre)
            return escrita;
    }
    return QStringLiteral("--") + nombre;
}

// The parser's refusal said in Spanish.
QString problema(const QCommandLineParser& parser, const Comando& comando, const QList<Opcion>& opciones,
                 const QStringList& argumentos) {
    // Unknown names go first because the messages further down take for granted that the options
    // given belong to this command.
    const QStringList desconocidas = parser.unknownOptionNames();
    if (!desconocidas.isEmpty()) {
        const QString escrita = comoSeEscribio(desconocidas.first(), argumentos);
        // An option of another command is a slip of the command, not a word the program does not know.
        for (const Comando& otro : todos())
            for (const Opcion& o : otro.todas())
                if (o.opcion.names().contains(desconocidas.first()))
                    return QStringLiteral("%1 no corresponde a %2.").arg(escrita, comando.nombre);
        return QStringLiteral("Opción desconocida: %1.").arg(escrita);
    }
    // A flag written with a value ("--todos=si").
    for (const QString& a : argumentos) {
        const QString escrita = a.section(QLatin1Char('='), 0, 0);
        for (const Opcion& o : opciones)
            if (a.contains(QLatin1Char('=')) && o.opcion.valueName().isEmpty() && escrita == o.nombre())
                return QStringLiteral("%1 no lleva valor.").arg(escrita);
    }
    // Otherwise an option that takes a value came last, without one.
    return QStringLiteral("Falta el valor de %1.").arg(argumentos.value(argumentos.size() - 1));
}

// What a command line names, read and checked: 0, or the usage exit code once the problem is printed.
int leer(const Comando& comando, const QStringList& argumentos, Orden* orden, bool* ayuda) {
    const QList<Opcion> opciones = comando.todas();
    QCommandLineParser parser;
    // Makes "-cuit" read as the long option cuit instead of the short options c, u, i and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOption(opcionAyuda());
    for (const Opcion& o : opciones)
        parser.addOption(o.opcion);
    // parse() skips its first argument as the program's name, so one is put in front. Unlike
    // process(), it reports a failure instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("tolvanes-cli")} + argumentos))
        return uso(problema(parser, comando, opciones, argumentos));
    // Answered before the required options are looked at, so "--help" works alone; a line the
    // parser refuses still gets its error instead.
    if (parser.isSet(opcionAyuda())) {
        *ayuda = true;
        return 0;
    }
    for (const Opcion& o : opciones) {
        if (!parser.isSet(o.opcion))
            continue;
        // A flag is stored with an empty value: tiene() tells that it was given. An empty path is
        // left empty, so that a blank "--archivo=" is still caught as missing by the required
        // check below.
        const QString valor = o.opcion.valueName().isEmpty() ? QString() : parser.value(o.opcion);
        orden->poner(o.nombre(), o.ruta && !valor.isEmpty() ? RutaSistema::absoluta(valor) : valor);
    }
    orden->sueltos = parser.positionalArguments();
    if (comando.sueltos.isEmpty() && !orden->sueltos.isEmpty())
        return uso(QStringLiteral("Argumento inesperado: %1.").arg(orden->sueltos.first()));
    for (const Opcion& o : opciones) {
        if (!o.obligatoria || !orden->valor(o.nombre()).trimmed().isEmpty())
            continue;
        // A closed list of values is told with them.
        const QString valores = o.opcion.valueName();
        return uso(QStringLiteral("Falta %1.")
                       .arg(valores.contains(QLatin1Char('|')) ? o.nombre() + QLatin1Char(' ') + valores : o.nombre()));
    }
    orden->cuit = orden->valor(Compartidas::cuit().nombre());
    // SiHaceFalta is left to the command's comprobar, which knows whether this call needs a
    // declaration. For the other forms cuit and dj are already filled when comprobar runs.
    if (comando.clave != Clave::SiHaceFalta)
        if (const int r = leerClave(*orden, comando.clave, &orden->dj))
            return r;
    return comando.comprobar ? comando.comprobar(*orden) : 0;
}

} // namespace

// This order is also that of the synopsis and of the search for missing options: with several
// absent, the first one here is the one reported.
QList<Opcion> Comando::todas() const {
    QList<Opcion> lista;
    if (agente != Agente::Ninguno)
        lista << pedida(Compartidas::cuit(), agente == Agente::Obligatorio);
    if (clave != Clave::Ninguna) {
        const bool obligatoria = clave != Clave::SiHaceFalta;
        lista << pedida(Compartidas::anio(), obligatoria) << pedida(Compartidas::periodo(), obligatoria);
        if (clave != Clave::DeMultas)
            lista << pedida(Compartidas::tipo(), obligatoria);
        lista << Compartidas::rectificativa();
    }
    return lista + opciones;
}

QStringList Comando::sinopsis() const {
    QStringList piezas{QStringLiteral("tolvanes-cli"), nombre};
    for (const Opcion& o : todas()) {
        QString pieza = o.nombre();
        if (!o.opcion.valueName().isEmpty())
            pieza += QLatin1Char(' ') + o.opcion.valueName();
        piezas << (o.obligatoria ? pieza : QLatin1Char('[') + pieza + QLatin1Char(']'));
    }
    if (!sueltos.isEmpty())
        piezas << sueltos;
    return piezas;
}

int correr(const Comando& comando, const QStringList& argumentos) {
    Orden orden;
    bool ayuda = false;
    if (const int r = leer(comando, argumentos, &orden, &ayuda))
        return r;
    // Help returns before the program's folder is completed, so it can be read even where that
    // step would fail.
    if (ayuda) {
        salida(ayudaComando(comando));
        return 0;
    }
    QString sinCarpeta;
    if (!Instalacion::completarCarpeta(&sinCarpeta)) {
        error(sinCarpeta);
        return 1;
    }
    return comando.ejecutar(orden);
}

// Writes *valor only on success, so a refusal leaves the caller's value alone. Text, decimals and
// numbers too big for an int fail in toInt; "13" for --periodo converts but exceeds the limit, and
// the message says "entre 1 y 12".
bool entero(const Orden& orden, const QString& nombre, int minimo, int maximo, int* valor) {
    bool ok = false;
    const int v = orden.valor(nombre).trimmed().toInt(&ok);
    if (!ok || v < minimo || v > maximo) {
        uso(QStringLiteral("%1 debe ser un número entre %2 y %3.").arg(nombre).arg(minimo).arg(maximo));
        return false;
    }
    *valor = v;
    return true;
}

// leer calls it for the forms that require a key, and a command's comprobar for SiHaceFalta, whose
// options were declared optional; hence the second look for missing ones. After a failure dj may
// be partly filled.
int leerClave(const Orden& orden, Clave forma, ClaveDDJJ* dj) {
    if (forma == Clave::Ninguna)
        return 0;
    const bool conTipo = forma != Clave::DeMultas;
    QList<Opcion> pedidas{Compartidas::anio(), Compartidas::periodo()};
    if (conTipo)
        pedidas << Compartidas::tipo();
    for (const Opcion& o : pedidas)
        if (orden.valor(o.nombre()).trimmed().isEmpty())
            return uso(QStringLiteral("Falta %1.").arg(o.nombre()));
    // DeMultas does not read --tipo, so this starting value is the one that reaches dj; the other
    // forms overwrite it.
    int tipo = numero(TipoDDJJ::Multa);
    dj->rectificativa = 0;
    if (!entero(orden, Compartidas::anio().nombre(), 1900, 9999, &dj->anio) ||
        !entero(orden, Compartidas::periodo().nombre(), 1, 12, &dj->periodo) ||
        (conTipo && !entero(orden, Compartidas::tipo().nombre(), 1, 3, &tipo)))
        return 2;
    dj->tipo = tipoDDJJ(tipo);
    const QString rect = Compartidas::rectificativa().nombre();
    if (orden.tiene(rect) && !entero(orden, rect, 0, 99, &dj->rectificativa))
        return 2;
    return 0;
}

// Runs the start-up steps in order and prints each one's messages even when it lets start-up go
// on. The key is set after the last step because its CUIT is the one start-up leaves in the
// session, not the text given with --cuit.
bool SesionCli::iniciar(const QString& cuit, const ClaveDDJJ& dj) {
    Inicio inicio(m_sesion);
    for (const Inicio::Paso& paso : inicio.pasos(cuit)) {
        const Inicio::Resultado r = paso.ejecutar();
        for (const Inicio::Mensaje& m : r.mensajes)
            error(m.texto);
        if (r.terminar)
            return false;
    }
    m_clave = dj;
    m_clave.cuit = m_sesion.cuitAgente;
    return true;
}

int fallo(const QString& mensaje) {
    error(mensaje);
    return 1;
}

// A given --destino is already absolute, as leer resolves options declared as paths. A blank one
// falls back to the default folder like a missing one, and only that branch can fill problema.
QString carpetaDestino(const Orden& orden, const Sesion& sesion, QString* problema) {
    const QString carpeta = orden.valor(Compartidas::destino().nombre());
    return carpeta.isEmpty() ? Generacion::carpetaPorDefecto(sesion.cuitAgente, problema) : carpeta;
}

} // namespace Comandos
