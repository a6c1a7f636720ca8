/*
 * Builds the help of tolvanes-cli as plain text wrapped for 80 columns, taking commands and
 * options from their own descriptions. The three public functions differ in scope (the whole
 * program, one group, one command); each fills a Texto, which gathers lines, and returns them
 * joined. The general and group helps share comandos, which lists the commands, the shared options
 * they use and then each one's syntax with the options of its own. All wrapping goes through
 * partir, so a change there shows in every help text.
 */
#include "Ayuda.h"

namespace Comandos {

namespace {

constexpr int kSangria = 2;
// Where descriptions start: a longer entry goes alone on its line and its description on the next ones.
constexpr int kColumna = 32;
constexpr int kAncho = 80;

// Lines of at most ancho characters, cut between words only: help2man joins a line that ends in a
// hyphen with the next one.
QStringList partir(const QStringList& piezas, int ancho) {
    // Fills each line with as many words as fit. At width 10, "uno dos tres" gives "uno dos" and
    // "tres", because 7 + 1 + 4 is 12. A piece is not cut: one longer than ancho gets a line to
    // itself and passes the limit. No pieces give no lines.
    QStringList lineas;
    QString linea;
    for (const QString& palabra : piezas) {
        if (!linea.isEmpty() && linea.size() + 1 + palabra.size() > ancho) {
            lineas << linea;
            linea.clear();
        }
        linea += (linea.isEmpty() ? QString() : QStringLiteral(" ")) + palabra;
    }
    if (!linea.isEmpty())
        lineas << linea;
    return lineas;
}

// Empty parts are dropped, so a run of blanks counts as one. Words that must stay on the same line
// have to go to the list form as a single piece.
QStringList partir(const QString& texto, int ancho) {
    return partir(texto.split(QLatin1Char(' '), Qt::SkipEmptyParts), ancho);
}

class Texto {
public:
    void linea(const QString& texto = {}) { m_lineas << texto; }
    // Lines at the first column, or indented with sangria blanks, ended by a blank line.
    void parrafo(const QString& texto, int sangria = 0, const QString& primera = {}) {
        parrafo(texto.split(QLatin1Char(' '), Qt::SkipEmptyParts), sangria, primera);
    }
    void parrafo(const QStringList& piezas, int sangria = 0, const QString& primera = {}) {
        // primera is printed on the first line only, but its length is taken from the width of all
        // of them, because the lines below are indented by as much to stand under the text.
        const QStringList lineas = partir(piezas, kAncho - sangria - int(primera.size()));
        for (qsizetype i = 0; i < lineas.size(); ++i)
            m_lineas << (i == 0 ? primera : QString()).leftJustified(sangria + int(primera.size())) + lineas[i];
        linea();
    }
    // Opens a section; sections end with a blank line (fin).
    void titulo(const QString& texto) { m_lineas << texto + QLatin1Char(':'); }
    void entrada(const QString& etiqueta, const QString& descripcion) {
        const QString inicio = QString(kSangria, QLatin1Char(' ')) + etiqueta;
        QStringList lineas = partir(descripcion, kAncho - kColumna);
        // At least two blanks separate label and description: an indented label of 30 characters
        // still shares its line, one of 31 does not. takeFirst removes the part already written,
        // leaving the loop with the rest, in lines of up to 48 characters. An empty description
        // leaves the label alone.
        if (inicio.size() + 2 <= kColumna && !lineas.isEmpty())
            m_lineas << inicio.leftJustified(kColumna) + lineas.takeFirst();
        else
            m_lineas << inicio;
        for (const QString& l : lineas)
            m_lineas << QString(kColumna, QLatin1Char(' ')) + l;
    }
    void fin() { linea(); }
    // Trailing blank lines are dropped from a copy, so callers can close every section with fin
    // and the result still ends at its last written line, with no newline after it.
    QString texto() const {
        QStringList lineas = m_lineas;
        while (!lineas.isEmpty() && lineas.constLast().isEmpty())
            lineas.removeLast();
        return lineas.join(QLatin1Char('\n'));
    }

private:
    QStringList m_lineas;
};

// One-letter names get one dash and longer ones two, in the order the option declares them: names
// a and anio with value name N give "-a, --anio N".
QString etiqueta(const QCommandLineOption& o) {
    QStringList nombres;
    for (const QString& n : o.names())
        nombres << (n.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + n;
    QString e = nombres.join(QStringLiteral(", "));
    if (!o.valueName().isEmpty())
        e += QLatin1Char(' ') + o.valueName();
    return e;
}

// This order is the one printed under the shared options. An option added here also leaves the
// commands' own sections, where esCompartida filters it out.
QList<Opcion> compartidas() {
    return {Compartidas::cuit(), Compartidas::anio(),          Compartidas::periodo(),
            Compartidas::tipo(), Compartidas::rectificativa(), Compartidas::destino()};
}

// The name alone does not decide: a command that gives a shared name a description of its own
// keeps that option in its own section, where the different text can be read.
bool esCompartida(const Opcion& o) {
    for (const Opcion& c : compartidas())
        if (c.nombre() == o.nombre() && c.opcion.description() == o.opcion.description())
            return true;
    return false;
}

QString conSueltos(const Comando& c) {
    return c.sueltos.isEmpty() ? c.nombre : c.nombre + QLatin1Char(' ') + c.sueltos;
}

// The sections of a list of commands: what each does, the options they share and how each is written.
void comandos(Texto& t, const QList<Comando>& lista) {
    t.titulo(QStringLiteral("Comandos"));
    for (const Comando& c : lista)
        t.entrada(conSueltos(c), c.descripcion);
    t.fin();

    t.titulo(QStringLiteral("Opciones compartidas"));
    for (const Opcion& o : compartidas()) {
        // A shared option is listed when at least one command of this list takes it, so a group's
        // help leaves out those its actions do not use. Testing suya with esCompartida keeps an
        // option with the same name but another description from counting as a use.
        bool usada = false;
        for (const Comando& c : lista)
            for (const Opcion& suya : c.todas())
                usada = usada || (suya.nombre() == o.nombre() && esCompartida(suya));
        if (usada)
            t.entrada(etiqueta(o.opcion), o.opcion.description());
    }
    t.fin();

    for (const Comando& c : lista) {
        t.titulo(QStringLiteral("Uso de %1").arg(c.nombre));
        t.parrafo(c.sinopsis(), kSangria);
        bool propias = false;
        for (const Opcion& o : c.opciones) {
            if (esCompartida(o))
                continue;
            t.entrada(etiqueta(o.opcion), o.opcion.description());
            propias = true;
        }
        // parrafo already left a blank line after the syntax; another is needed only when options
        // were printed below it.
        if (propias)
            t.fin();
    }
}

} // namespace

QString ayudaGeneral() {
    Texto t;
    t.linea(QStringLiteral("Uso: tolvanes-cli COMANDO [OPCIONES]"));
    t.linea();
    t.parrafo(QStringLiteral("Cada comando hace sin ventanas una tarea del programa Tolvanes, con los datos del agente "
                             "que indica --cuit. Después de un comando, --help muestra sólo la ayuda de ese comando."));
    comandos(t, todos());

    t.titulo(QStringLiteral("Opciones generales"));
    t.entrada(QStringLiteral("-h, --help"), QStringLiteral("Muestra esta ayuda; después de un comando, la de ese "
                                                           "comando."));
    t.entrada(QStringLiteral("--version"), QStringLiteral("Muestra la versión del programa."));
    t.fin();

    t.titulo(QStringLiteral("Carpeta del programa"));
    t.parrafo(QStringLiteral("La carpeta del programa es la que indica TOLVANES_CARPETA o, si no, la clave Programa de "
                             "la sección [Carpetas] de tolvanes/Tolvanes.ini (en ~/.config o /etc/xdg); si tampoco, "
                             "instalado es ~/.local/share/tolvanes/Tolvanes (la primera vez se completa con "
                             "/usr/share/tolvanes) y, en una construcción, la del ejecutable. La carpeta superior es "
                             "la del anfitrión."),
              kSangria);

    t.titulo(QStringLiteral("Estado de salida"));
    t.entrada(QStringLiteral("0"), QStringLiteral("El comando se cumplió."));
    t.entrada(QStringLiteral("1"), QStringLiteral("El comando fue rechazado o falló."));
    t.entrada(QStringLiteral("2"), QStringLiteral("El uso es incorrecto."));
    t.entrada(QStringLiteral("3"), QStringLiteral("La declaración revisada sólo tiene avisos (declaracion revisar)."));
    return t.texto();
}

QString ayudaGrupo(const Grupo& grupo) {
    QList<Comando> lista;
    // The first word of the command's name is compared whole: "declaracion revisar" belongs to the
    // group "declaracion", while a name that merely begins with the same letters does not.
    for (const Comando& c : todos())
        if (c.nombre.section(QLatin1Char(' '), 0, 0) == grupo.nombre)
            lista << c;
    Texto t;
    t.linea(QStringLiteral("Uso: tolvanes-cli %1 ACCIÓN [OPCIONES]").arg(grupo.nombre));
    t.linea();
    t.parrafo(grupo.descripcion + QStringLiteral(" Después de la acción, --help muestra sólo su ayuda."));
    comandos(t, lista);
    return t.texto();
}

QString ayudaComando(const Comando& comando) {
    Texto t;
    // The prefix has 18 characters, so the syntax wraps at 62 and its further lines start under
    // the first one's text.
    t.parrafo(comando.sinopsis().mid(1), 0, QStringLiteral("Uso: tolvanes-cli "));
    t.parrafo(comando.descripcion);
    t.titulo(QStringLiteral("Opciones"));
    // Shared options are not set apart here: with a single command, one list can hold everything
    // it accepts.
    for (const Opcion& o : comando.todas())
        t.entrada(etiqueta(o.opcion), o.opcion.description());
    t.entrada(QStringLiteral("-h, --help"), QStringLiteral("Muestra esta ayuda."));
    return t.texto();
}

} // namespace Comandos
