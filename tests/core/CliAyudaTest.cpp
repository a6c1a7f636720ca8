// tolvanes-cli's help: each command's own, the program's, and the manual page help2man makes of it.
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"

#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// One row per command. The first test compares opciones with the help's own list item by item, so
// they must be written in the order the help prints them. --help is left out because the test
// appends it.
struct CasoComando {
    const char* prueba; // the command's words
    QStringList opciones;
};

// The options that name a declaration. Rows put them before a command's own options, which is also
// the order expected in the help.
const QStringList kClave{"--cuit", "--anio", "--periodo", "--tipo", "--rectificativa"};
// The same key without --tipo, which the commands for fines don't take.
const QStringList kClaveMultas{"--cuit", "--anio", "--periodo", "--rectificativa"};

// Every command with every option it takes.
const CasoComando kComandos[] = {
    {"iniciar", {"--cuit"}},
    {"crear-anfitrion", {"--carpeta", "--cuit", "--nombre", "--reemplazar"}},
    {"declaracion nueva", kClave + QStringList{"--desde-anterior"}},
    {"declaracion eliminar", kClave},
    {"declaracion listar", {"--cuit"}},
    {"declaracion calendario", {"--cuit", "--anio"}},
    {"declaracion operadores", kClave + QStringList{"--todos", "--cuits"}},
    {"declaracion copiar", kClave},
    {"declaracion vaciar", kClave + QStringList{"--rama"}},
    {"declaracion revisar", kClave},
    {"generar", kClave + QStringList{"--vencimiento", "--destino", "--sobreescribir"}},
    {"importar", kClave + QStringList{"--registro", "--archivo", "--delimitador", "--informe", "--sobreescribir",
                                      "--solo-verificar", "--operador", "--hoja", "--fila-encabezado", "--columnas"}},
    {"informe agente", {"--cuit", "--pdf", "--sobreescribir"}},
    {"informe padron", {"--cuit", "--operador", "--pdf", "--sobreescribir"}},
    {"informe operador", kClave + QStringList{"--operador", "--pdf", "--sobreescribir"}},
    {"informe multa", kClaveMultas + QStringList{"--tipo-multa", "--pdf", "--sobreescribir"}},
    {"informe resumen", kClave + QStringList{"--pdf", "--sobreescribir"}},
    {"multa agregar",
     kClaveMultas + QStringList{"--tipo-multa", "--fecha-pago", "--importe", "--resolucion", "--expediente"}},
    {"multa listar", kClaveMultas},
    {"multa eliminar", kClaveMultas + QStringList{"--tipo-multa"}},
    {"multa generar", kClaveMultas + QStringList{"--tipo-multa", "--destino", "--sobreescribir"}},
    {"respaldo crear", {"--cuit", "--destino"}},
    {"respaldo verificar", {"--cuit"}},
    {"respaldo restaurar", {"--cuit"}},
};

// Gives the words as separate arguments: "declaracion nueva" becomes two, "generar" stays one.
QStringList palabras(const CasoComando& c) { return QString::fromUtf8(c.prueba).split(QLatin1Char(' ')); }

// The long options a help lists in one of its sections, one entry a line.
QStringList opcionesDeLaSeccion(const QString& ayuda, const QString& titulo) {
    // The section is what follows its title line, up to the first blank line. A title that isn't
    // there gives an empty section and so an empty list, which fails the comparison rather than
    // passing unseen.
    QStringList opciones;
    const QString seccion =
        ayuda.section(QStringLiteral("\n%1:\n").arg(titulo), 1).section(QStringLiteral("\n\n"), 0, 0);
    // Entries are indented by exactly two spaces, so the deeper indented lines of a wrapped
    // description don't match. From "  -h, --help" the short form is skipped and "--help"
    // captured. Multiline makes ^ match at every line instead of only at the start of the section.
    static const QRegularExpression entrada(QStringLiteral("^  (?:-\\w, )?(--[\\w-]+)"),
                                            QRegularExpression::MultilineOption);
    for (auto it = entrada.globalMatch(seccion); it.hasNext();)
        opciones << it.next().captured(1);
    return opciones;
}

// What a manual page holds, section by section: the tags of its tagged paragraphs and the text of the
// others, with the font changes and escapes taken off.
struct Pagina {
    // Both maps are keyed by the subsection heading as printed, colon included, such as "Uso de
    // generar:".
    QMap<QString, QStringList> etiquetas;
    QMap<QString, QString> textos;
    // Not empty when the page couldn't be made; the tests that need the page then skip instead of
    // failing.
    QString error;
};

// Runs help2man on the built program and reads the roff it prints line by line, keeping only what
// the tests ask about.
Pagina leerPagina() {
    Pagina p;
    const QString help2man = QStandardPaths::findExecutable(QStringLiteral("help2man"));
    if (help2man.isEmpty()) {
        p.error = "help2man no está instalado";
        return p;
    }
    QProcess proceso;
    // help2man runs the program itself to get its help and version. The UTF-8 locale keeps the
    // accented Spanish text intact.
    proceso.start(help2man, {QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-info"),
                             QStringLiteral("--no-discard-stderr"),
                             QStringLiteral("--include=" TOLVANES_FUENTES "/paquete/tolvanes-cli.h2m"),
                             Entorno::programaConstruido(QStringLiteral("tolvanes-cli"))});
    if (!proceso.waitForFinished(60000) || proceso.exitCode() != 0) {
        p.error = QString::fromUtf8(proceso.readAllStandardError());
        return p;
    }
    QString fuente = QString::fromUtf8(proceso.readAllStandardOutput());
    // Font changes and escaped hyphens would break plain comparisons: "\fB\-\-cuit\fR" has to
    // become "--cuit".
    fuente.remove(QRegularExpression(QStringLiteral("\\\\f[BIRP]")))
        .replace(QStringLiteral("\\-"), QStringLiteral("-"));
    const QStringList lineas = fuente.split(QLatin1Char('\n'));
    QString seccion;
    bool parrafo = false;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const QString& l = lineas[i];
        // A line without a leading dot is text. It is kept only while inside an .IP paragraph, and
        // the space added after it keeps joined lines apart and lets the last option of a usage be
        // found with a space behind it.
        if (!l.startsWith(QLatin1Char('.'))) {
            if (parrafo)
                p.textos[seccion] += l + QLatin1Char(' ');
            continue;
        }
        // Any request line closes the paragraph in progress; only a bare .IP opens another.
        parrafo = l == QLatin1String(".IP");
        // The heading comes quoted when it has spaces: .SS "Uso de generar:" is stored as Uso de
        // generar:.
        if (l.startsWith(QLatin1String(".SS ")))
            seccion = l.mid(4).remove(QLatin1Char('"'));
        else if (l == QLatin1String(".TP") && i + 1 < lineas.size())
            p.etiquetas[seccion] << lineas[++i];
    }
    return p;
}

class CliAyuda : public ::testing::TestWithParam<CasoComando> {
protected:
    // A local static, so help2man runs once per test process however many commands are checked.
    static const Pagina& pagina() {
        static const Pagina p = leerPagina();
        return p;
    }
};

} // namespace

// The help of a command lists what it takes, and it takes what its help lists.
TEST_P(CliAyuda, SuAyudaListaTodasSusOpcionesYLasAcepta) {
    const CasoComando& c = GetParam();
    Entorno entorno;
    const Entorno::Corrida ayuda = entorno.correrCli(palabras(c) + QStringList{QStringLiteral("--help")});
    EXPECT_EQ(ayuda.codigo, 0) << ayuda.todo().toStdString();
    EXPECT_TRUE(ayuda.salida.startsWith(QStringLiteral("Uso: tolvanes-cli %1 ").arg(c.prueba)))
        << ayuda.salida.toStdString();
    // Equality of the whole lists: an option missing, added or out of place in the help fails
    // here.
    EXPECT_EQ(opcionesDeLaSeccion(ayuda.salida, QStringLiteral("Opciones")), c.opciones + QStringList{"--help"})
        << ayuda.salida.toStdString();

    // Each followed by a word: one that takes a value takes it, a flag leaves it loose.
    QStringList todas = palabras(c);
    // For a flag the x is a stray word, and for the others a value that may well be refused.
    // Neither matters here, so the exit code isn't checked, only the messages that would mean the
    // option itself wasn't accepted as written.
    for (const QString& o : c.opciones)
        todas << o << QStringLiteral("x");
    const Entorno::Corrida r = entorno.correrCli(todas);
    for (const char* rechazo : {"desconocida", "no corresponde", "Falta el valor"})
        EXPECT_FALSE(r.errores.contains(QLatin1String(rechazo))) << r.errores.toStdString();
}

// help2man makes the page of the program's help: each command is a paragraph of its own with its
// usage under a heading of its own, and each option one too.
TEST_P(CliAyuda, LaPaginaDeManualLeDaUnParrafoASuUsoYACadaOpcion) {
    const Pagina& p = pagina();
    if (!p.error.isEmpty())
        GTEST_SKIP() << p.error.toStdString();
    const CasoComando& c = GetParam();
    const QString nombre = QString::fromUtf8(c.prueba);
    const QStringList comandos = p.etiquetas.value(QStringLiteral("Comandos:"));
    // A command's tag is either its bare name or its name followed by an argument in angle
    // brackets, hence the two ways of finding it.
    EXPECT_TRUE(comandos.contains(nombre) ||
                !comandos.filter(QRegularExpression(QStringLiteral("^%1 <").arg(nombre))).isEmpty())
        << comandos.join(QLatin1Char('|')).toStdString();

    const QString uso = QStringLiteral("Uso de %1:").arg(nombre);
    const QString sinopsis = p.textos.value(uso);
    EXPECT_TRUE(sinopsis.startsWith(QStringLiteral("tolvanes-cli %1").arg(nombre))) << sinopsis.toStdString();
    const QStringList propias = p.etiquetas.value(uso);
    // An option explained once for several commands is listed under this heading instead of under
    // the command's own usage, so either place will do.
    const QStringList compartidas = p.etiquetas.value(QStringLiteral("Opciones compartidas:"));
    for (const QString& o : c.opciones) {
        // The character after the option is part of the search, so that "--tipo-multa" doesn't
        // pass for "--tipo". A space comes before a value or the next option, a bracket closes an
        // optional flag.
        EXPECT_TRUE(sinopsis.contains(o + QLatin1Char(' ')) || sinopsis.contains(o + QLatin1Char(']')))
            << o.toStdString() << " en " << sinopsis.toStdString();
        // A tag may carry the name of its value after the option, so only its first word is
        // compared.
        const auto esLaOpcion = [&o](const QString& etiqueta) { return etiqueta.section(QLatin1Char(' '), 0, 0) == o; };
        EXPECT_TRUE(std::any_of(propias.begin(), propias.end(), esLaOpcion) ||
                    std::any_of(compartidas.begin(), compartidas.end(), esLaOpcion))
            << o.toStdString() << " sin párrafo para " << c.prueba;
    }
}

INSTANTIATE_TEST_SUITE_P(Comandos, CliAyuda, ::testing::ValuesIn(kComandos), NombreCaso());

// The version as help2man reads it, and the help of a group of commands with each of its actions.
TEST(CliAyudaGeneral, VersionYAyudaDeUnGrupo) {
    Entorno entorno;
    const Entorno::Corrida version = entorno.correrCli({QStringLiteral("--version")});
    EXPECT_EQ(version.codigo, 0);
    // The whole output has to be this one line, from the name to the final line break.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^tolvanes-cli \\d+\\.\\d+\\.\\d+\n$")).match(version.salida).hasMatch())
        << version.todo().toStdString();

    const Entorno::Corrida grupo = entorno.correrCli({QStringLiteral("multa"), QStringLiteral("--help")});
    EXPECT_EQ(grupo.codigo, 0) << grupo.todo().toStdString();
    EXPECT_TRUE(grupo.salida.startsWith(QStringLiteral("Uso: tolvanes-cli multa "))) << grupo.salida.toStdString();
    // The line break and two spaces before the name make this match an entry of the list and not a
    // mention in running text.
    for (const char* accion : {"agregar", "listar", "eliminar", "generar"})
        EXPECT_TRUE(grupo.salida.contains(QStringLiteral("\n  multa %1 ").arg(QLatin1String(accion))))
            << accion << "\n"
            << grupo.salida.toStdString();
    // A group's help keeps to its own commands.
    EXPECT_FALSE(grupo.salida.contains(QStringLiteral("declaracion"))) << grupo.salida.toStdString();
}
