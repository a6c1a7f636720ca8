/*
 * Runs the operations that write files while DiscoQueFalla makes one chosen step fail, and checks
 * what the user is told and what is left on disk. Each row of kCasos names the step, the errno,
 * the file and a function that prepares the scene. That function lays out the files while the disk
 * still works and returns a Sitio with the paths to watch and a deferred action. The single test
 * body records the state after the preparation, runs the action under the failure, and compares
 * once the failure is lifted.
 */
#include "apoyo/DiscoQueFalla.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "app/Anfitrion.h"
#include "app/Cierre.h"
#include "common/Instalacion.h"
#include "common/Reloj.h"
#include "db/ArchivoDeclaraciones.h"
#include "db/Respaldo.h"
#include "output/DocumentoXml.h"
#include "output/Empaquetado.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlite3.h>

// Every place that puts a file in place, with a disk that fails at one step: each tells the user
// why in Spanish, the file that was there comes out byte for byte, and nothing is left beside it.
namespace {

using Paso = GuardadoSeguro::Paso;

// A file that cannot be opened gives a marker text instead of an empty array, so a protected file
// that vanished is not mistaken for one that was emptied.
QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

void escribir(const QString& ruta, const QByteArray& bytes) {
    QFile f(ruta);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Besides the engine's journals, which come and go with the connections.
QStringList todo(const QString& carpeta) {
    // Hidden entries and subfolders count as leftovers too. Sorting by name lets the listings from
    // before and after be compared directly.
    QStringList nombres = QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    nombres.removeIf([](const QString& n) { return n.endsWith(QLatin1String("-journal")); });
    return nombres;
}

// Turns the exception of a database operation into the text it carries. An empty result means that
// nothing was thrown; exceptions other than ErrorBD pass through and fail the test.
QString descripcion(const std::function<void()>& accion) {
    try {
        accion();
    } catch (const ErrorBD& e) {
        return e.descripcion();
    }
    return {};
}

// A backup of the installation, made as the running program makes it.
QString respaldar(Entorno& e, const QString& carpeta) {
    // This runs during the preparation, before any failure is in force. The session is closed
    // before returning, so the restore or check that follows does not run with these connections
    // open.
    Sesion s;
    e.iniciar(s);
    const Respaldo::Resultado r = Respaldo::crear(s.declaraciones, s.referencia, Entorno::kCuitDigitos, carpeta);
    s.cerrarTodo();
    return r.ruta;
}

// The action runs after the preparing function has returned, so it must own what it uses: the
// lambdas capture paths by value, or a shared pointer where a live session is needed.
struct Sitio {
    QString protegido; // what was there: it comes out byte for byte (none when the site makes a new file)
    QString carpeta;   // where nothing may be left behind
    QString destino;   // the file the site puts in place
    std::function<QString()> ejecutar; // what the site tells the user
};

struct Caso {
    const char* prueba;
    Paso paso;
    // The errno given to the failing step, which several messages put into words: ENOSPC has to
    // read «no queda espacio en el disco» and EACCES «permiso denegado».
    int numero;
    const char* archivo; // the file whose step fails
    std::function<Sitio(Entorno&, const QString& otra)> preparar;
    const char* mensaje; // {carpeta}, {destino} and {protegido} stand for the site's paths
};

const QDateTime kMomento(QDate(2024, 2, 10), QTime(10, 30, 15));
// The name a backup gets at kMomento: 10:30:15 is written 10.30.15. It must change together with
// kMomento, and the row of kCasos that fails the backup's rename repeats it literally.
const QString kZip = QStringLiteral("Respaldo 30712345671 2024-02-10 10.30.15.zip");

// An archive from an earlier generation, with another suffix, is already in the folder. The action
// asks for overwriting, yet that older archive must survive when the new one does not get into
// place.
Sitio empaquetado(Entorno&, const QString& otra) {
    const QString base = QStringLiteral("DDJJ 30712345671 202402");
    // Builds a new document on each call: one is packed here to learn the name and another is
    // handed to the action. Both must have the same content or the names would differ.
    const auto declaracion = [] {
        DocumentoXml d;
        DocumentoXml::agregarTexto(d.crearRaiz(QStringLiteral("DDJJ")), QStringLiteral("uno"));
        return d;
    };
    const QByteArray control = "<Control/>";
    const QString anterior = QDir(otra).filePath(base + QStringLiteral("_0123.zip"));
    escribir(anterior, "archivo de la generación anterior");
    // The final name depends on the packed bytes, so the same content is packed beforehand with
    // the same moment. That gives the exact path the rename failure has to mention.
    const QString nombre = Empaquetado::NombreZipConHuella(
        base + QStringLiteral(".zip"), Empaquetado::empaquetar(declaracion().bytes(), control, kMomento));
    return {anterior, otra, QDir(otra).filePath(nombre), [=] {
                return Empaquetado::GuardarYEmpaquetar(
                           otra, base, declaracion(), [=](qint64) { return control; }, true, kMomento)
                    .mensaje;
            }};
}

Sitio compactacion(Entorno& e, const QString&) {
    {
        // The session lives only in this block: it leaves the databases in the program folder and
        // is gone before the compaction is run on one of them.
        Sesion s;
        e.iniciar(s);
    }
    const QString ruta = e.ruta(QStringLiteral("Tolvanes.mdb"));
    const QString copia = e.ruta(QStringLiteral("Tolvanescomp.mdb"));
    return {ruta, e.programa(), ruta, [=] { return descripcion([&] { Cierre::compactar(ruta, copia); }); }};
}

Sitio proteccion(Entorno&, const QString& otra) {
    const QString ruta = QDir(otra).filePath(QStringLiteral("plana.mdb"));
    // The database is made directly with the SQLite C API, so it starts out as a plain file that
    // AsignarClave has to convert.
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(ruta).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE t (a); INSERT INTO t VALUES (1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return {ruta, otra, ruta, [=] {
                ConexionBD db;
                // The opening takes place with the failure already in force. If it failed, this
                // text would not match the expected message, so the case could not pass for the
                // wrong reason.
                if (db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true}) != 0)
                    return QStringLiteral("(no se abre)");
                return descripcion([&] { db.AsignarClave(QString()); });
            }};
}

Sitio creacion(Entorno&, const QString& otra) {
    const QString ruta = QDir(otra).filePath(QStringLiteral("Tolvanes.mdb"));
    // Without a protected file there are no bytes to compare. What remains is the message and the
    // listing of a folder that was empty and must stay empty.
    return {{}, otra, ruta, [=] { return descripcion([&] { ArchivoDeclaraciones::crear(ruta); }); }};
}

Sitio anfitrion(Entorno&, const QString& otra) {
    return {{}, otra, QDir(otra).filePath(QStringLiteral("vexo.mdb")), [=] {
                return Anfitrion::agregarAgente(otra, QStringLiteral("30-65432109-0"),
                                                QStringLiteral("FERIA NORTE S.R.L."))
                    .mensaje;
            }};
}

Sitio instalacion(Entorno&, const QString& otra) {
    const QString plantillas = QDir(otra).filePath(QStringLiteral("plantillas"));
    const QString programa = QDir(otra).filePath(QStringLiteral("programa"));
    QDir().mkpath(plantillas);
    QDir().mkpath(programa);
    // The program folder has the agent's data but lacks Sistema.mdb, so completing it means
    // copying that file from the templates. The failure hits that copy, and the agent's data
    // beside it must not change.
    escribir(QDir(plantillas).filePath(QStringLiteral("Sistema.mdb")), "la base de referencia");
    escribir(QDir(programa).filePath(QStringLiteral("Tolvanes.mdb")), "los datos del agente");
    return {QDir(programa).filePath(QStringLiteral("Tolvanes.mdb")), programa,
            QDir(programa).filePath(QStringLiteral("Sistema.mdb")), [=] {
                QString error;
                Instalacion::completarCarpeta(plantillas, programa, &error);
                return error;
            }};
}

Sitio respaldo(Entorno& e, const QString& otra) {
    // std::function needs a copyable callable and the session must outlive this function, so the
    // action shares ownership of it and closes it once the backup has been attempted.
    auto sesion = std::make_shared<Sesion>();
    e.iniciar(*sesion);
    escribir(e.ruta(QStringLiteral("Tolvanes.ini")), "; mis ajustes\n[Otra]\nvalor=1\n");
    // With the clock fixed, the backup made later by the action is named kZip. The fixture's
    // TearDown releases the clock.
    Reloj::fijar(kMomento);
    return {e.ruta(QStringLiteral("Tolvanes.ini")), otra, QDir(otra).filePath(kZip), [=] {
                const Respaldo::Resultado r =
                    Respaldo::crear(sesion->declaraciones, sesion->referencia, Entorno::kCuitDigitos, otra);
                sesion->cerrarTodo();
                return r.mensaje;
            }};
}

// The backup is made; the settings it notes stay as they were.
Sitio ajustesDelRespaldo(Entorno& e, const QString& otra) {
    Sitio s = respaldo(e, otra);
    // Here the zip does arrive in the other folder, so the folder watched for leftovers becomes
    // the program's, where the settings file is. The expected message is empty because failing to
    // note the settings does not spoil the backup.
    s.carpeta = e.programa();
    return s;
}

Sitio restauracion(Entorno& e, const QString& otra) {
    const QString archivo = respaldar(e, otra);
    // The working folder is created before the listing is taken, so its presence afterwards does
    // not count as something left behind.
    QDir().mkpath(e.ruta(QStringLiteral("trabajo")));
    return {e.ruta(QStringLiteral("Tolvanes.mdb")), e.programa(), e.ruta(QStringLiteral("Tolvanes.mdb")),
            [archivo, programa = e.programa()] {
                return Respaldo::restaurar(archivo, Entorno::kCuitDigitos, programa).mensaje;
            }};
}

Sitio verificacion(Entorno& e, const QString& otra) {
    const QString archivo = respaldar(e, otra);
    QDir().mkpath(e.ruta(QStringLiteral("trabajo")));
    // The backup itself is the protected file, and the copies extracted for checking must be gone
    // from the working folder. No file is put in place, so there is no destino and the expected
    // message names only the folder.
    return {archivo, e.ruta(QStringLiteral("trabajo")), {}, [=] {
                return Respaldo::verificar(archivo, Entorno::kCuitDigitos).mensaje;
            }};
}

class FallaDelDisco : public ::testing::TestWithParam<Caso> {
protected:
    // The clock setting lives outside the fixture, so it is released after each case, including
    // those that never fixed it.
    void TearDown() override { Reloj::fijar({}); }
    Entorno entorno;
    QTemporaryDir otra;
};

} // namespace

TEST_P(FallaDelDisco, SeInformaYNoQuedaNadaAMedias) {
    const Caso& c = GetParam();
    const Sitio s = c.preparar(entorno, otra.path());
    // Both records are taken after preparar, which creates the files, and before the failure
    // starts. Taken earlier they would miss the scene; taken later they could already include the
    // damage.
    const QByteArray antes = s.protegido.isEmpty() ? QByteArray() : leer(s.protegido);
    const QStringList habia = todo(s.carpeta);
    QString mensaje;
    int fallas = 0;
    {
        // The failure lasts only as long as this object. The block ends it before the files are
        // read and listed again, and the count has to be taken while the object still exists.
        DiscoQueFalla disco(c.paso, c.numero, QString::fromUtf8(c.archivo));
        mensaje = s.ejecutar();
        fallas = disco.fallas();
    }
    // Without this check a case could pass with its step never reached: the settings row expects
    // no message and an unchanged folder, just what an undisturbed run would show.
    EXPECT_GT(fallas, 0) << "the failing step was never reached";
    // The temporary paths are known only at run time, so the table uses placeholders. For the
    // backup's rename failure, {destino} becomes the temporary folder followed by kZip, with the
    // separators of the platform.
    const QString esperado = QString::fromUtf8(c.mensaje)
                                 .replace(QStringLiteral("{carpeta}"), QDir::toNativeSeparators(s.carpeta))
                                 .replace(QStringLiteral("{destino}"), QDir::toNativeSeparators(s.destino))
                                 .replace(QStringLiteral("{protegido}"), QDir::toNativeSeparators(s.protegido));
    EXPECT_EQ(mensaje, esperado);
    if (!s.protegido.isEmpty()) {
        EXPECT_EQ(leer(s.protegido), antes);
    }
    EXPECT_EQ(todo(s.carpeta), habia);
}

// Where work goes through a temporary file, the row names the file its step touches: compaction
// fails at Asentar on Tolvanescomp.mdb but at Renombrar on Tolvanes.mdb, the name being given.
// Some operations report the cause, so their text varies with the errno; compaction, protection,
// host and installation give one fixed text whichever step fails.
const Caso kCasos[] = {
    {"generacion sin lugar al escribir", Paso::Escribir, ENOSPC, "", empaquetado,
     "No se pudo escribir en la carpeta de destino «{carpeta}»: no queda espacio en el disco"},
    {"generacion con error al llevarla al disco", Paso::Asentar, EIO, "", empaquetado,
     "No se pudo escribir en la carpeta de destino «{carpeta}»: error de lectura o escritura en el disco"},
    {"generacion con error al darle su nombre", Paso::Renombrar, EIO, "", empaquetado,
     "No se pudo guardar «{destino}»: error de lectura o escritura en el disco"},
    {"compactacion con error al llevar la copia al disco", Paso::Asentar, EIO, "Tolvanescomp.mdb", compactacion,
     "No se pudo reemplazar '{protegido}' por su copia compactada."},
    {"compactacion con error al reemplazar la base", Paso::Renombrar, EIO, "Tolvanes.mdb", compactacion,
     "No se pudo reemplazar '{protegido}' por su copia compactada."},
    {"proteccion con error al llevar la copia al disco", Paso::Asentar, EIO, "plana.mdb.clave", proteccion,
     "No se pudo proteger la base de datos '{protegido}'."},
    {"proteccion con error al reemplazar la base", Paso::Renombrar, EIO, "plana.mdb", proteccion,
     "No se pudo proteger la base de datos '{protegido}'."},
    {"creacion sin permiso para la copia", Paso::Crear, EACCES, "Tolvanes.mdb", creacion,
     "No se pudo crear la base de datos '{destino}': permiso denegado."},
    {"creacion con error al llevarla al disco", Paso::Asentar, EIO, "Tolvanes.mdb", creacion,
     "No se pudo crear la base de datos '{destino}': error de lectura o escritura en el disco."},
    {"creacion sin lugar al darle su nombre", Paso::Renombrar, ENOSPC, "Tolvanes.mdb", creacion,
     "No se pudo crear la base de datos '{destino}': no queda espacio en el disco."},
    {"anfitrion con error al llevar su base al disco", Paso::Asentar, EIO, "vexo.mdb.nueva", anfitrion,
     "No se pudo crear la base de datos del anfitrión en la carpeta '{carpeta}'. Verifique que la carpeta exista y "
     "que tenga permiso para modificarla."},
    {"anfitrion con error al darle su nombre", Paso::Renombrar, EIO, "vexo.mdb", anfitrion,
     "No se pudo crear la base de datos del anfitrión en la carpeta '{carpeta}'. Verifique que la carpeta exista y "
     "que tenga permiso para modificarla."},
    {"instalacion sin lugar al copiar", Paso::Escribir, ENOSPC, "Sistema.mdb", instalacion,
     "No se pudo preparar la carpeta de datos del sistema '{carpeta}'. Verifique que se pueda crear y que tenga "
     "permiso para modificarla."},
    {"instalacion con error al llevar la copia al disco", Paso::Asentar, EIO, "Sistema.mdb", instalacion,
     "No se pudo preparar la carpeta de datos del sistema '{carpeta}'. Verifique que se pueda crear y que tenga "
     "permiso para modificarla."},
    {"instalacion con error al darle su nombre", Paso::Renombrar, EIO, "Sistema.mdb", instalacion,
     "No se pudo preparar la carpeta de datos del sistema '{carpeta}'. Verifique que se pueda crear y que tenga "
     "permiso para modificarla."},
    {"respaldo con error al llevarlo al disco", Paso::Asentar, EIO, "respaldo.zip", respaldo,
     "No se pudo escribir en la carpeta de destino «{carpeta}»: error de lectura o escritura en el disco"},
    {"respaldo con error al darle su nombre", Paso::Renombrar, EIO, "Respaldo 30712345671 2024-02-10 10.30.15.zip",
     respaldo, "No se pudo guardar «{destino}»: error de lectura o escritura en el disco"},
    {"ajustes del respaldo sin lugar", Paso::Escribir, ENOSPC, "Tolvanes.ini", ajustesDelRespaldo, ""},
    {"restauracion sin lugar para su registro", Paso::Escribir, ENOSPC, "Tolvanes.restauracion", restauracion,
     "No se pudo restaurar el respaldo: no queda espacio en el disco"},
    {"restauracion sin lugar para la base de referencia", Paso::Escribir, ENOSPC, "Sistema.mdb.restaurada",
     restauracion, "No se pudo copiar Sistema.mdb del respaldo en «{carpeta}»: no queda espacio en el disco."},
    {"verificacion con error al llevar una copia al disco", Paso::Asentar, EIO, "Tolvanes.mdb", verificacion,
     "No se pudo copiar Tolvanes.mdb del respaldo en «{carpeta}»: error de lectura o escritura en el disco."},
};
INSTANTIATE_TEST_SUITE_P(Casos, FallaDelDisco, ::testing::ValuesIn(kCasos), NombreCaso());
