#include "common/GuardadoSeguro.h"
#include "apoyo/NombreCaso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Existente = GuardadoSeguro::Existente;
using Paso = GuardadoSeguro::Paso;

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

void escribirPlano(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modo(const QString& ruta) {
    struct stat st {};
    return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

QStringList todo(const QString& carpeta) {
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct Umask {
    explicit Umask(mode_t nueva) : anterior(::umask(nueva)) {}
    ~Umask() { ::umask(anterior); }
    mode_t anterior;
};

struct CasoModo {
    const char* prueba;
    std::optional<mode_t> pedido;
    mode_t umask;
    mode_t esperado;
};

class ModoDelArchivo : public ::testing::TestWithParam<CasoModo> {};

} // namespace

// The mode a file gets is the one asked for whatever the process's umask (settings keep theirs), or,
// when none is asked, the one any new file gets (the host's database).
TEST_P(ModoDelArchivo, EsElPedidoOElDeCualquierArchivoNuevo) {
    const CasoModo& c = GetParam();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("archivo"));
    const Umask umask(c.umask);
    GuardadoSeguro g(ruta, {.modo = c.pedido});
    ASSERT_TRUE(g.abrir());
    g.dispositivo()->write("hola");
    ASSERT_TRUE(g.confirmar());
    EXPECT_EQ(modo(ruta), c.esperado);
    EXPECT_EQ(leer(ruta), QByteArray("hola"));
}

const CasoModo kModos[] = {
    {"del dueno por omision", mode_t(0600), 022, 0600},
    {"el de los ajustes aunque la umask lo cierre", mode_t(0644), 077, 0644},
    {"sin pedido el que deja la umask", std::nullopt, 027, 0640},
};
INSTANTIATE_TEST_SUITE_P(Casos, ModoDelArchivo, ::testing::ValuesIn(kModos), NombreCaso());

// A copy of a fixed name that is already there is another process's work: it is neither written nor
// removed, and the destination stays as it was.
TEST(GuardadoSeguro, UnaCopiaDeNombreFijoQueYaEstaNoSeToca) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("base.mdb"));
    const QString copia = ruta + QStringLiteral(".nueva");
    escribirPlano(ruta, "vieja");
    escribirPlano(copia, "de otro");
    {
        GuardadoSeguro g(ruta, {.copia = copia});
        EXPECT_FALSE(g.abrir());
        EXPECT_EQ(g.pasoFallido(), Paso::Crear);
        EXPECT_EQ(g.numeroError(), EEXIST);
    }
    EXPECT_EQ(leer(copia), QByteArray("de otro"));
    EXPECT_EQ(leer(ruta), QByteArray("vieja"));
}

// Until it is whole the new file has no name at all, so that a writer stopped half-way leaves
// nothing behind; refusing an existing name holds up to the end, and keeps a file that took the name
// meanwhile.
struct CasoSinNombre {
    const char* prueba;
    Existente existente;
    QByteArray esperado;
};

class SinNombreHastaElFinal : public ::testing::TestWithParam<CasoSinNombre> {};

TEST_P(SinNombreHastaElFinal, YNoPisaSinPedirlo) {
    const CasoSinNombre& c = GetParam();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("archivo.zip"));
    GuardadoSeguro g(ruta, {.existente = c.existente});
    ASSERT_TRUE(g.abrir());
    g.dispositivo()->write(QByteArray(1 << 20, 'n'));
    ASSERT_TRUE(g.asentar());
    EXPECT_EQ(todo(carpeta.path()), QStringList());
    escribirPlano(ruta, "ajeno");
    EXPECT_EQ(g.renombrar(), c.esperado != "ajeno");
    if (c.esperado == "ajeno") {
        EXPECT_EQ(g.pasoFallido(), Paso::Renombrar);
        EXPECT_EQ(g.numeroError(), EEXIST);
    }
    EXPECT_EQ(leer(ruta), c.esperado);
    EXPECT_EQ(todo(carpeta.path()), QStringList{QStringLiteral("archivo.zip")});
}

const CasoSinNombre kSinNombre[] = {
    {"sin reemplazar queda el que aparecio", Existente::Rechazar, "ajeno"},
    {"reemplazando queda el nuevo", Existente::Reemplazar, QByteArray(1 << 20, 'n')},
};
INSTANTIATE_TEST_SUITE_P(Casos, SinNombreHastaElFinal, ::testing::ValuesIn(kSinNombre), NombreCaso());

// A locked copy cannot be taken by anyone else until it has its name: that is how another start tells
// a creation in progress from one a crash abandoned.
TEST(GuardadoSeguro, LaCopiaConCandadoQuedaTomadaHastaTenerSuNombre) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("Tolvanes.mdb"));
    const QString copia = ruta + QStringLiteral(".nueva");
    const auto libre = [](const QString& archivo) {
        const int fd = ::open(QFile::encodeName(archivo).constData(), O_RDONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    GuardadoSeguro g(ruta, {.existente = Existente::Rechazar, .copia = copia, .candado = true});
    ASSERT_TRUE(g.abrir());
    EXPECT_FALSE(libre(copia));
    ASSERT_TRUE(g.asentar());
    EXPECT_FALSE(libre(copia));
    ASSERT_TRUE(g.renombrar());
    EXPECT_TRUE(libre(ruta));
    EXPECT_FALSE(QFile::exists(copia));
}
