/*
 * Checks the writing of a file through a copy that takes the destination's name only at the end.
 * One table of cases tries destinations to accept or refuse, such as links, folders and the
 * program's own databases. Another makes the disk fail at a chosen step, and the last test changes
 * the destination while the copy is being written. Besides the reason reported, the tests compare
 * the bytes of the file at stake with what they were.
 */
#include "common/ReemplazoArchivo.h"
#include "apoyo/DiscoQueFalla.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Carpetas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Falla = ReemplazoArchivo::Falla;
using Existente = ReemplazoArchivo::Existente;

// A file that cannot be opened reads as a fixed text instead of as empty bytes. A path that must
// stay absent can then be compared before and after like any other.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper, not
// the test that called it. f closes on return, so the bytes are in the file by then.
void escribirPlano(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

mode_t modo(const QString& ruta) {
    struct stat st {};
    // lstat describes a link itself and not its target. The mask drops the file type and keeps the
    // permission bits, and a path that cannot be examined gives 0.
    return ::lstat(QFile::encodeName(ruta).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// What is in the folder besides the files a case made itself: aside copies must never stay.
QStringList ocultos(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral(".tolvanes-*")}, QDir::Files | QDir::Hidden);
}

// A destination and the file that must come out unchanged when it is refused.
struct Preparado {
    QString destino;
    QString protegido; // empty when nothing is at stake
};

struct Caso {
    const char* prueba;
    // Runs inside the test, because kCasos is built before any temporary folder or Entorno exists.
    std::function<Preparado(const QString& carpeta, const Entorno& entorno)> preparar;
    Existente existente;
    Falla esperada;
};

class Destinos : public ::testing::TestWithParam<Caso> {
protected:
    // The program's folder is a setting that outlasts the fixture, so it is set for each case and
    // emptied again in TearDown.
    void SetUp() override { Carpetas::fijarPrograma(entorno.programa()); }
    void TearDown() override { Carpetas::fijarPrograma({}); }
    Entorno entorno;
    QTemporaryDir carpeta;
};

QString en(const QString& carpeta, const char* nombre) { return QDir(carpeta).filePath(QString::fromUtf8(nombre)); }

const Caso kCasos[] = {
    {"un archivo nuevo se escribe",
     [](const QString& c, const Entorno&) {
         return Preparado{en(c, "nuevo.txt"), {}};
     },
     Existente::Rechazar, Falla::Ninguna},
    {"uno que existe se deja si no se pide reemplazarlo",
     [](const QString& c, const Entorno&) {
         escribirPlano(en(c, "hay.txt"), "mío");
         return Preparado{en(c, "hay.txt"), en(c, "hay.txt")};
     },
     Existente::Rechazar, Falla::Existe},
    {"uno que existe se reemplaza si se lo pide",
     [](const QString& c, const Entorno&) {
         escribirPlano(en(c, "hay.txt"), "mío");
         return Preparado{en(c, "hay.txt"), {}};
     },
     Existente::Reemplazar, Falla::Ninguna},
    {"un enlace no se sigue aunque se pida reemplazar",
     [](const QString& c, const Entorno&) {
         escribirPlano(en(c, "ajeno.txt"), "ajeno");
         ::symlink("ajeno.txt", QFile::encodeName(en(c, "enlace.txt")).constData());
         // The file at stake is the link's target: writing through the link would change
         // ajeno.txt.
         return Preparado{en(c, "enlace.txt"), en(c, "ajeno.txt")};
     },
     Existente::Reemplazar, Falla::Enlace},
    {"un enlace a un archivo que no existe no lo crea",
     [](const QString& c, const Entorno&) {
         ::symlink(QFile::encodeName(en(c, "creado.txt")).constData(),
                   QFile::encodeName(en(c, "colgante.txt")).constData());
         // The protected path does not exist here. leer gives its fixed text before the write, and
         // would give other bytes afterwards if the dangling link had been followed.
         return Preparado{en(c, "colgante.txt"), en(c, "creado.txt")};
     },
     Existente::Rechazar, Falla::Enlace},
    {"la base del programa por otro camino",
     [](const QString& c, const Entorno& e) {
         ::symlink(QFile::encodeName(e.programa()).constData(), QFile::encodeName(en(c, "atajo")).constData());
         // The path seems to lie in the temporary folder; only following atajo shows that it leads
         // to the program's own database.
         return Preparado{en(c, "atajo/Sistema.mdb"), e.ruta(QStringLiteral("Sistema.mdb"))};
     },
     Existente::Reemplazar, Falla::Instalacion},
    {"un vínculo duro a la base del programa",
     [](const QString& c, const Entorno& e) {
         ::link(QFile::encodeName(e.ruta(QStringLiteral("Sistema.mdb"))).constData(),
                QFile::encodeName(en(c, "copia.mdb")).constData());
         // A hard link has no target to follow: copia.mdb is the same file as Sistema.mdb under
         // another name, so comparing paths is not enough to recognise it.
         return Preparado{en(c, "copia.mdb"), e.ruta(QStringLiteral("Sistema.mdb"))};
     },
     Existente::Reemplazar, Falla::Instalacion},
    {"la base del anfitrión",
     [](const QString&, const Entorno& e) {
         const QString vexo = QDir(e.anfitrion()).filePath(QStringLiteral("vexo.mdb"));
         return Preparado{vexo, vexo};
     },
     Existente::Reemplazar, Falla::Instalacion},
    {"una carpeta no es un archivo",
     [](const QString& c, const Entorno&) {
         QDir(c).mkdir(QStringLiteral("sub"));
         return Preparado{en(c, "sub"), {}};
     },
     Existente::Reemplazar, Falla::NoEsArchivo},
    {"una carpeta que no existe",
     [](const QString& c, const Entorno&) {
         // The missing folder is reported and not created on the way.
         return Preparado{en(c, "no/hay.txt"), {}};
     },
     Existente::Rechazar, Falla::Carpeta},
};

TEST_P(Destinos, SoloSeEscribeDondeEsSeguro) {
    const Caso& caso = GetParam();
    const Preparado p = caso.preparar(carpeta.path(), entorno);
    // Read after preparar has built the case and before the write, so that it holds the state to
    // be kept.
    const QByteArray antes = p.protegido.isEmpty() ? QByteArray() : leer(p.protegido);
    QString error;
    Falla falla = Falla::Ninguna;
    const bool ok = ReemplazoArchivo::escribir(p.destino, "nuevo", caso.existente, &error, &falla);
    EXPECT_EQ(falla, caso.esperada) << error.toStdString();
    EXPECT_EQ(ok, caso.esperada == Falla::Ninguna);
    if (ok) {
        EXPECT_EQ(leer(p.destino), QByteArray("nuevo"));
        // The result can be read and written by its owner alone, also when it takes the place of
        // an earlier file.
        EXPECT_EQ(modo(p.destino), mode_t(0600));
    } else {
        EXPECT_FALSE(error.isEmpty());
    }
    if (!p.protegido.isEmpty()) {
        EXPECT_EQ(leer(p.protegido), antes);
    }
    // Holds after a success as well as after a refusal.
    EXPECT_EQ(ocultos(carpeta.path()), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, Destinos, ::testing::ValuesIn(kCasos), NombreCaso());

// numero is the errno that the step paso fails with. ENOSPC and EDQUOT are both told as a full
// disk, EIO as a read or write error.
struct CasoFalla {
    const char* prueba;
    GuardadoSeguro::Paso paso;
    int numero;
    Falla esperada;
    const char* motivo;
};

class DiscoQueFallaAlReemplazar : public ::testing::TestWithParam<CasoFalla> {};

// A disk that fails at any step is told in Spanish with the system's reason; the file that was there
// stays as it was, and no aside copy stays beside it.
TEST_P(DiscoQueFallaAlReemplazar, LoDiceYDejaElArchivoComoEstaba) {
    const CasoFalla& c = GetParam();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("informe.txt"));
    escribirPlano(ruta, "viejo");
    QString error;
    Falla falla = Falla::Ninguna;
    bool ok = true;
    int fallas = 0;
    {
        // disco lives only inside this block, so its count is taken before the end and the checks
        // below run without it.
        DiscoQueFalla disco(c.paso, c.numero);
        ok = ReemplazoArchivo::escribir(ruta, QByteArray(1 << 20, 'x'), Existente::Reemplazar, &error, &falla);
        fallas = disco.fallas();
    }
    // Tells a failure that was handled badly from one that never happened because the step was not
    // reached.
    EXPECT_GT(fallas, 0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(falla, c.esperada);
    EXPECT_EQ(error, QStringLiteral("No se pudo escribir «%1»: %2.").arg(ruta, QString::fromUtf8(c.motivo)));
    EXPECT_EQ(leer(ruta), QByteArray("viejo"));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("informe.txt")});
}

const CasoFalla kFallas[] = {
    {"sin lugar para la copia", GuardadoSeguro::Paso::Crear, ENOSPC, Falla::DiscoLleno, "no queda espacio en el disco"},
    {"disco lleno al escribir", GuardadoSeguro::Paso::Escribir, ENOSPC, Falla::DiscoLleno,
     "no queda espacio en el disco"},
    {"cuota agotada al llevarla al disco", GuardadoSeguro::Paso::Asentar, EDQUOT, Falla::DiscoLleno,
     "no queda espacio en el disco"},
    {"error del disco al llevarla al disco", GuardadoSeguro::Paso::Asentar, EIO, Falla::Escritura,
     "error de lectura o escritura en el disco"},
    {"error del disco al darle el nombre", GuardadoSeguro::Paso::Renombrar, EIO, Falla::Escritura,
     "error de lectura o escritura en el disco"},
};
INSTANTIATE_TEST_SUITE_P(Casos, DiscoQueFallaAlReemplazar, ::testing::ValuesIn(kFallas), NombreCaso());

// A destination that turns into a link while the copy is written is refused at the rename.
TEST(ReemplazoArchivo, ElDestinoSeMiraOtraVezAlFinal) {
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("informe.txt"));
    const QString ajeno = carpeta.filePath(QStringLiteral("ajeno.txt"));
    escribirPlano(ajeno, "ajeno");
    ReemplazoArchivo archivo(ruta, Existente::Reemplazar);
    ASSERT_TRUE(archivo.abrir());
    archivo.dispositivo()->write("nuevo");
    // symlink fails if the name is taken, so its success also shows that nothing has been put at
    // ruta before confirmar.
    ASSERT_EQ(::symlink(QFile::encodeName(ajeno).constData(), QFile::encodeName(ruta).constData()), 0);
    EXPECT_FALSE(archivo.confirmar());
    EXPECT_EQ(archivo.falla(), Falla::Enlace);
    EXPECT_EQ(leer(ajeno), QByteArray("ajeno"));
}

} // namespace
