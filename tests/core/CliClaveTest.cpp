// How tolvanes-cli reads a command line: the declaration's key the same way in every command that
// takes one, and the slips of a command line told in Spanish with exit code 2.
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

struct ComandoConClave {
    const char* prueba; // the command's name, as its messages say it
    QStringList antes;  // its words and the options it needs besides the key
    bool conTipo;       // false: a fines declaration, always of type 3
};

const ComandoConClave kConClave[] = {
    {"declaracion nueva", {"declaracion", "nueva"}, true},
    {"generar", {"generar"}, true},
    {"importar", {"importar", "--registro", "4", "--archivo", "no-existe.txt", "--operador", "20111111112"}, true},
    {"informe operador", {"informe", "operador", "--operador", "20111111112", "--pdf", "no-existe.pdf"}, true},
    {"multa listar", {"multa", "listar"}, false},
    {"informe multa", {"informe", "multa", "--tipo-multa", "1", "--pdf", "no-existe.pdf"}, false},
};

struct CasoClave {
    const char* que;
    QStringList clave;
    const char* mensaje; // the first line of the refusal; %1 the command. None: the key is good.
    bool soloConTipo = false;
};

const CasoClave kClaves[] = {
    {"sin año", {"--periodo", "1", "--tipo", "1"}, "Falta --anio."},
    {"sin período", {"--anio", "2024", "--tipo", "1"}, "Falta --periodo."},
    {"sin tipo", {"--anio", "2024", "--periodo", "1"}, "Falta --tipo.", true},
    {"año vacío", {"--anio", "", "--periodo", "1", "--tipo", "1"}, "Falta --anio."},
    {"año fuera de rango",
     {"--anio", "1899", "--periodo", "1", "--tipo", "1"},
     "--anio debe ser un número entre 1900 y 9999."},
    {"período que no es un número",
     {"--anio", "2024", "--periodo", "x", "--tipo", "1"},
     "--periodo debe ser un número entre 1 y 12."},
    {"tipo cero", {"--anio", "2024", "--periodo", "1", "--tipo", "0"}, "--tipo debe ser un número entre 1 y 3.", true},
    {"tipo que no existe",
     {"--anio", "2024", "--periodo", "1", "--tipo", "4"},
     "--tipo debe ser un número entre 1 y 3.",
     true},
    {"rectificativa fuera de rango",
     {"--anio", "2024", "--periodo", "1", "--tipo", "1", "--rectificativa", "100"},
     "--rectificativa debe ser un número entre 0 y 99."},
    {"rectificativa sin su valor",
     {"--anio", "2024", "--periodo", "1", "--tipo", "1", "--rectificativa"},
     "Falta el valor de --rectificativa."},
    {"con sus valores tras un igual", {"--anio=2024", "--periodo=1", "--tipo=1", "--rectificativa=0"}, nullptr},
};

class CliClave : public ::testing::TestWithParam<ComandoConClave> {};

} // namespace

TEST_P(CliClave, LaLeeComoTodosLosComandos) {
    const ComandoConClave& c = GetParam();
    Entorno entorno;
    for (const CasoClave& k : kClaves) {
        if (k.soloConTipo && !c.conTipo)
            continue;
        QStringList clave = k.clave;
        // A fines declaration names no type.
        if (!c.conTipo && clave.indexOf(QStringLiteral("--tipo")) >= 0)
            clave.remove(clave.indexOf(QStringLiteral("--tipo")), 2);
        if (!c.conTipo)
            clave.removeAll(QStringLiteral("--tipo=1"));
        // Files named on the command line are the throw-away installation's.
        const Entorno::Corrida r = entorno.correrCli(
            c.antes + QStringList{QStringLiteral("--cuit"), Entorno::kCuit} + clave, entorno.anfitrion());
        if (!k.mensaje) {
            EXPECT_NE(r.codigo, 2) << k.que << ": " << r.todo().toStdString();
            EXPECT_FALSE(r.errores.contains(QStringLiteral("--help"))) << k.que << ": " << r.todo().toStdString();
            continue;
        }
        EXPECT_EQ(r.codigo, 2) << k.que << ": " << r.todo().toStdString();
        EXPECT_EQ(r.errores.section(QLatin1Char('\n'), 0, 0), QString::fromUtf8(k.mensaje)) << k.que;
    }
    if (!c.conTipo) {
        // Its type is not the user's to give.
        const Entorno::Corrida r = entorno.correrCli(
            c.antes + QStringList{"--cuit", Entorno::kCuit, "--anio", "2024", "--periodo", "1", "--tipo", "3"},
            entorno.anfitrion());
        EXPECT_EQ(r.codigo, 2);
        EXPECT_EQ(r.errores.section(QLatin1Char('\n'), 0, 0),
                  QStringLiteral("--tipo no corresponde a %1.").arg(QString::fromUtf8(c.prueba)));
    }
}

INSTANTIATE_TEST_SUITE_P(Comandos, CliClave, ::testing::ValuesIn(kConClave), NombreCaso());

// A slip in a command line says what it is and exits 2, before anything is started.
TEST(CliLectura, LosDeslicesSeDicenConSalida2) {
    Entorno entorno;
    const struct {
        const char* que;
        QStringList argumentos;
        const char* mensaje;
    } casos[] = {
        {"una opción de otro comando",
         {"declaracion", "listar", "--cuit", Entorno::kCuit, "--anio", "2024"},
         "--anio no corresponde a declaracion listar."},
        {"una opción que ningún comando tiene",
         {"respaldo", "crear", "--cuit", Entorno::kCuit, "--rapido"},
         "Opción desconocida: --rapido."},
        {"una opción de un guion", {"iniciar", "-x"}, "Opción desconocida: -x."},
        {"un valor para una opción que no lleva",
         {"declaracion", "operadores", "--cuit", Entorno::kCuit, "--anio", "2024", "--periodo", "1", "--tipo", "1",
          "--todos=si"},
         "--todos no lleva valor."},
        {"una opción sin su valor", {"respaldo", "crear", "--cuit"}, "Falta el valor de --cuit."},
        {"una rama sin nombre",
         {"declaracion", "vaciar", "--cuit", Entorno::kCuit, "--anio", "2024", "--periodo", "1", "--tipo", "1"},
         "Falta --rama operadores|presentacion|multas."},
    };
    for (const auto& c : casos) {
        const Entorno::Corrida r = entorno.correrCli(c.argumentos);
        EXPECT_EQ(r.codigo, 2) << c.que << ": " << r.todo().toStdString();
        EXPECT_EQ(r.salida, QString()) << c.que;
        EXPECT_EQ(r.errores, QString::fromUtf8(c.mensaje) +
                                 QStringLiteral("\nEscriba «tolvanes-cli --help» para ver los comandos.\n"))
            << c.que;
    }
    EXPECT_FALSE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb")))) << "nothing was started";
}
