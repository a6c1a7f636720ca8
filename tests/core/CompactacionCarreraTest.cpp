#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "app/Inicio.h"

#include <QFile>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct CasoPausa {
    const char* prueba;
    const char* punto;
    const char* copia; // the compaction's own copy, which must outlive a start meanwhile
};

class CompactacionEnCurso : public ::testing::TestWithParam<CasoPausa> {};

// Whether the process has stopped itself (SIGSTOP) at its pause point.
bool detenido(qint64 pid) {
    QFile estado(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!estado.open(QIODevice::ReadOnly))
        return false;
    const QByteArray linea = estado.readAll();
    const int cierre = linea.lastIndexOf(')');
    return cierre > 0 && linea.mid(cierre + 2, 1) == "T";
}

} // namespace

// The program is held still in its shutdown between the compacted copy and its rename, and a
// command arrives: it is told the database is in use, or what it wrote is still there afterwards;
// a start meanwhile leaves the closing program's copy alone.
TEST_P(CompactacionEnCurso, UnaEscrituraEnElMedioSeRechazaOSobrevive) {
    const CasoPausa& c = GetParam();
    Entorno entorno;
    {
        Sesion sesion;
        entorno.iniciar(sesion);
        DeclaracionDatos::cargar(sesion, QStringLiteral("agente"));
        sesion.cerrarTodo();
    }
    QProcess programa;
    QProcessEnvironment pausa;
    pausa.insert(QStringLiteral("TOLVANES_PAUSA"), QString::fromUtf8(c.punto));
    ASSERT_TRUE(entorno.arrancarPrograma(programa, pausa)) << programa.readAllStandardError().toStdString();
    // Asked to end, it runs its shutdown and stops at the pause point.
    ::kill(pid_t(programa.processId()), SIGTERM);
    for (int i = 0; i < 2400 && !detenido(programa.processId()) && programa.state() == QProcess::Running; ++i)
        programa.waitForFinished(50);
    ASSERT_TRUE(detenido(programa.processId())) << "the shutdown did not reach " << c.punto;
    ASSERT_TRUE(QFile::exists(entorno.ruta(QLatin1String(c.copia))));

    const Entorno::Corrida inicio = entorno.correrCli({QStringLiteral("iniciar"), Entorno::kCuit});
    EXPECT_EQ(inicio.codigo, 1);
    EXPECT_EQ(inicio.errores.trimmed(), Inicio::mensajeOtroUsuario());
    EXPECT_TRUE(QFile::exists(entorno.ruta(QLatin1String(c.copia)))) << "a start removed the closing program's copy";

    const Entorno::Corrida escritura = entorno.correrCli(
        {QStringLiteral("declaracion"), QStringLiteral("nueva"), QStringLiteral("--cuit"), Entorno::kCuit,
         QStringLiteral("--anio"), QStringLiteral("2222"), QStringLiteral("--periodo"), QStringLiteral("2"),
         QStringLiteral("--tipo"), QStringLiteral("1")});

    ::kill(pid_t(programa.processId()), SIGCONT);
    ASSERT_TRUE(programa.waitForFinished(120000));
    EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();

    const Entorno::Corrida lista = entorno.correrCli(
        {QStringLiteral("declaracion"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit});
    ASSERT_EQ(lista.codigo, 0) << lista.errores.toStdString();
    if (escritura.codigo == 0) {
        EXPECT_TRUE(lista.salida.contains(QStringLiteral("\n2222\t2\t"))) << "reported done, then lost";
    } else {
        EXPECT_EQ(escritura.errores.trimmed(), Inicio::mensajeOtroUsuario());
    }
}

const CasoPausa kPausas[] = {
    {"entre la copia y el nombre de Tolvanes", "compactacion-copiada-Tolvanes.mdb", "Tolvanescomp.mdb"},
    {"entre la copia y el nombre de Sistema", "compactacion-copiada-Sistema.mdb", "SistemaComp.mdb"},
};
INSTANTIATE_TEST_SUITE_P(Casos, CompactacionEnCurso, ::testing::ValuesIn(kPausas), NombreCaso());
