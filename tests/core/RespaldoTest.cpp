#include "db/Respaldo.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Carpetas.h"
#include "common/Reloj.h"
#include "db/Recordset.h"
#include "output/Generacion.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

using namespace DeclaracionDatos;

namespace {

// Every row of every table, sorted: what "the same data" means here (the start-up's own mark aside).
QString contenido(const QString& ruta) {
    ConexionBD db;
    if (db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true, .soloLectura = true}) != 0)
        return QStringLiteral("(no se abre)");
    QStringList filas;
    for (const QString& tabla : db.Tablas()) {
        auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM %1").arg(literalSql(tabla)), {},
                                    ConexionBD::TipoRecordset::Instantanea);
        for (int f = 0; f < rs->RecordCount(); ++f) {
            QStringList valores{tabla};
            for (int c = 0; c < rs->CantidadCampos(); ++c)
                valores << rs->ValorEn(f, c).toString();
            filas << valores.join(QLatin1Char('|'));
        }
    }
    filas.sort();
    return filas.join(QLatin1Char('\n'));
}

struct Estado {
    QString declaraciones;
    QString referencia;
    bool operator==(const Estado&) const = default;
};

Estado estado(const Entorno& e) {
    return {contenido(e.ruta(QStringLiteral("Tolvanes.mdb"))), contenido(e.ruta(QStringLiteral("Sistema.mdb")))};
}

// The files the program keeps beside its databases, apart from the databases themselves.
QStringList sobrantes(const Entorno& e) {
    QStringList lista =
        QDir(e.programa())
            .entryList({QStringLiteral("*.restaurada"), QStringLiteral("*.restauracion*"), QStringLiteral("*.nueva")},
                       QDir::Files | QDir::Hidden);
    return lista;
}

void cambiarReferencia(const Entorno& e, bool activo) {
    ConexionBD db;
    ASSERT_EQ(db.Abrir(e.ruta(QStringLiteral("Sistema.mdb")), QStringLiteral("korb"), {.exclusivo = true}), 0);
    db.EjecutarSQL(QStringLiteral("UPDATE MsgConfig SET Activo = ?"), {activo ? 1 : 0});
}

// A backup of the installation made with its data open, as the running program makes it.
QString respaldar(Entorno& e, const QString& carpeta) {
    Sesion s;
    e.iniciar(s);
    const Respaldo::Resultado r = Respaldo::crear(s.declaraciones, s.referencia, Entorno::kCuitDigitos, carpeta);
    EXPECT_TRUE(r.ok) << r.mensaje.toStdString();
    s.cerrarTodo();
    return r.ruta;
}

void agregarDeclaracion(Entorno& e, int anio) {
    Sesion s;
    e.iniciar(s);
    s.declaraciones.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                               "Dj_Generada) VALUES (?, 1, 0, ?, 2, 'No')"),
                                {Entorno::kCuitDigitos, anio});
    s.cerrarTodo();
}

// Replaces one entry of a zip by other bytes, and the manifest too when given.
void reemplazarEntrada(const QString& archivo, const QString& nombre, const QByteArray& bytes,
                       const QByteArray& manifiesto = {}) {
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(archivo).constData(), 0, &error);
    ASSERT_NE(z, nullptr);
    auto cambiar = [&](const QString& entrada, const QByteArray& datos) {
        const zip_int64_t i = zip_name_locate(z, entrada.toUtf8().constData(), 0);
        ASSERT_GE(i, 0);
        zip_source_t* s = zip_source_buffer(z, datos.constData(), zip_uint64_t(datos.size()), 0);
        ASSERT_EQ(zip_file_replace(z, zip_uint64_t(i), s, 0), 0);
    };
    cambiar(nombre, bytes);
    if (!manifiesto.isEmpty())
        cambiar(Respaldo::kManifiesto, manifiesto);
    ASSERT_EQ(zip_close(z), 0);
}

QByteArray danarPagina(QByteArray bytes) {
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
    return bytes;
}

} // namespace

// The whole road: a backup made while the program has its databases open, restored into a new
// installation, gives a program that generates the very same archive.
TEST(Respaldo, HechoConElSistemaAbiertoSeRestauraEnUnaInstalacionNuevaYGeneraLoMismo) {
    Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
    QTemporaryDir carpeta;
    QString archivo;
    QByteArray original;
    {
        Entorno entorno;
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        sesion.declaracion = enero2024();
        const Respaldo::Resultado r =
            Respaldo::crear(sesion.declaraciones, sesion.referencia, Entorno::kCuitDigitos, carpeta.path());
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        archivo = r.ruta;
        EXPECT_EQ(QFileInfo(archivo).fileName(), QStringLiteral("Respaldo 30712345671 2024-02-10 10.30.15.zip"));
        EXPECT_EQ(entradas(leerArchivo(archivo)),
                  (QStringList{Respaldo::kManifiesto, QStringLiteral("Tolvanes.mdb"), QStringLiteral("Sistema.mdb")}));
        // Still keyed: nothing of the data can be read without the password.
        EXPECT_FALSE(entrada(leerArchivo(archivo), QStringLiteral("Tolvanes.mdb")).startsWith("SQLite format 3"));
        EXPECT_EQ(Respaldo::ultimo(), QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));

        QTemporaryDir salida;
        const Generacion::Resultado g = Generacion::generar(sesion, QDate(2024, 2, 15), salida.path());
        ASSERT_TRUE(g.ok) << g.mensaje.toStdString();
        original = leerArchivo(g.ruta);
        sesion.cerrarTodo();
    }
    Entorno nueva;
    const Respaldo::Resultado v = Respaldo::verificar(archivo, Entorno::kCuitDigitos);
    ASSERT_TRUE(v.ok) << v.mensaje.toStdString();
    EXPECT_EQ(v.manifiesto.cuit, Entorno::kCuitDigitos);
    EXPECT_EQ(v.manifiesto.archivos.size(), 2u);

    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, nueva.programa());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // Only the reference database stood there before; it is kept under a dated name.
    ASSERT_EQ(r.anteriores.size(), 1);
    EXPECT_EQ(QFileInfo(r.anteriores.first()).fileName(), QStringLiteral("Sistema.mdb.anterior-20240210-103015"));
    EXPECT_TRUE(sobrantes(nueva).isEmpty()) << sobrantes(nueva).join(QLatin1Char(' ')).toStdString();

    Sesion restaurada;
    nueva.iniciar(restaurada);
    restaurada.declaracion = enero2024();
    QTemporaryDir salida;
    const Generacion::Resultado g = Generacion::generar(restaurada, QDate(2024, 2, 15), salida.path());
    ASSERT_TRUE(g.ok) << g.mensaje.toStdString();
    EXPECT_EQ(leerArchivo(g.ruta), original);
    restaurada.cerrarTodo();
    Reloj::fijar({});
}

// A restore keeps what was there under a dated name and puts the backup's data in place.
TEST(Respaldo, RestaurarConservaLoQueHabiaConFecha) {
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    const Estado respaldado = estado(entorno);
    agregarDeclaracion(entorno, 2222);
    cambiarReferencia(entorno, false);
    const Estado posterior = estado(entorno);
    ASSERT_NE(posterior, respaldado);

    const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(estado(entorno), respaldado);
    ASSERT_EQ(r.anteriores.size(), 2);
    EXPECT_EQ(contenido(r.anteriores[0]), posterior.declaraciones);
    EXPECT_EQ(contenido(r.anteriores[1]), posterior.referencia);
    EXPECT_TRUE(sobrantes(entorno).isEmpty());
}

struct CasoInservible {
    const char* prueba;
    std::function<void(const QString& archivo)> estropear;
    QString cuit;
    const char* mensaje; // what the user is told, in part
};

class RespaldoInservible : public ::testing::TestWithParam<CasoInservible> {};

// A backup that is not this agent's, or is damaged, is refused by both the check and the restore,
// and the installation is left exactly as it was.
TEST_P(RespaldoInservible, SeRechazaSinTocarNada) {
    const CasoInservible& c = GetParam();
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    c.estropear(archivo);
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    const QStringList archivos = QDir(entorno.programa()).entryList(QDir::Files | QDir::Hidden);

    const Respaldo::Resultado v = Respaldo::verificar(archivo, c.cuit);
    EXPECT_FALSE(v.ok);
    EXPECT_TRUE(v.mensaje.contains(QString::fromUtf8(c.mensaje))) << v.mensaje.toStdString();
    const Respaldo::Resultado r = Respaldo::restaurar(archivo, c.cuit, entorno.programa());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, v.mensaje);
    EXPECT_EQ(estado(entorno), antes);
    EXPECT_EQ(QDir(entorno.programa()).entryList(QDir::Files | QDir::Hidden), archivos);
}

// The table is built before any other file's constants: the agent's CUIT is spelled out.
const QString kAgente = QStringLiteral("30712345671");

const CasoInservible kInservibles[] = {
    {"de otro agente", [](const QString&) {}, QStringLiteral("20123456789"), "El respaldo «"},
    {"con una base alterada",
     [](const QString& a) {
         reemplazarEntrada(a, QStringLiteral("Tolvanes.mdb"),
                           danarPagina(entrada(leerArchivo(a), QStringLiteral("Tolvanes.mdb"))));
     },
     kAgente, "no coincide con su huella"},
    {"con una base alterada y su huella rehecha",
     [](const QString& a) {
         const QByteArray zip = leerArchivo(a);
         const QByteArray danada = danarPagina(entrada(zip, QStringLiteral("Tolvanes.mdb")));
         QByteArray manifiesto = entrada(zip, Respaldo::kManifiesto);
         const QByteArray vieja =
             QCryptographicHash::hash(entrada(zip, QStringLiteral("Tolvanes.mdb")), QCryptographicHash::Sha256).toHex();
         manifiesto.replace(vieja, QCryptographicHash::hash(danada, QCryptographicHash::Sha256).toHex());
         reemplazarEntrada(a, QStringLiteral("Tolvanes.mdb"), danada, manifiesto);
     },
     kAgente, "La copia de Tolvanes.mdb del respaldo"},
    {"cortado a la mitad",
     [](const QString& a) {
         QFile f(a);
         f.resize(f.size() / 2);
     },
     kAgente, "no es un respaldo del sistema o está dañado"},
    {"que no es un respaldo",
     [](const QString& a) {
         QFile f(a);
         f.open(QIODevice::WriteOnly | QIODevice::Truncate);
         f.write("no soy un respaldo\n");
     },
     kAgente, "no es un respaldo del sistema o está dañado"},
};
INSTANTIATE_TEST_SUITE_P(Casos, RespaldoInservible, ::testing::ValuesIn(kInservibles), NombreCaso());

// While a process holds the databases (the program running, a command) nothing is replaced.
TEST(Respaldo, NoSeRestauraMientrasOtroTieneLasBases) {
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    for (const char* base : {"Tolvanes.mdb", "Sistema.mdb"}) {
        ConexionBD otro;
        ASSERT_EQ(otro.Abrir(entorno.ruta(QLatin1String(base)), QStringLiteral("korb"), {.exclusivo = true}), 0);
        const Respaldo::Resultado r = Respaldo::restaurar(archivo, Entorno::kCuitDigitos, entorno.programa());
        EXPECT_FALSE(r.ok) << base;
        EXPECT_EQ(r.mensaje, Respaldo::mensajeEnUso()) << base;
    }
    EXPECT_EQ(estado(entorno), antes);
    EXPECT_TRUE(sobrantes(entorno).isEmpty());
}

namespace {

struct Corrida {
    bool cortada = false;
    int codigo = -1;
    QString salida;
    QString errores;
};

Corrida cli(const Entorno& e, const QStringList& argumentos, const char* corte = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), e.programa());
    if (corte)
        env.insert(QStringLiteral("TOLVANES_CORTE"), QString::fromUtf8(corte));
    p.setProcessEnvironment(env);
    p.start(Entorno::programaConstruido(QStringLiteral("tolvanes-cli")), argumentos);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::CrashExit, p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(p.readAllStandardError()).trimmed()};
}

struct CasoCorte {
    const char* prueba;
    const char* punto;
    bool hecho; // whether the work counts as done once the process got there
};

class CorteEnElRespaldo : public ::testing::TestWithParam<CasoCorte> {};
class CorteEnLaRestauracion : public ::testing::TestWithParam<CasoCorte> {};

QStringList respaldosEn(const QString& carpeta) {
    return QDir(carpeta).entryList({QStringLiteral("Respaldo *.zip")}, QDir::Files);
}

} // namespace

// kill -9 while a backup is made leaves the data as they were and no backup but a whole one; the
// next backup clears what the stopped one left.
TEST_P(CorteEnElRespaldo, DejaLosDatosYNingunRespaldoAMedias) {
    const CasoCorte& c = GetParam();
    Entorno entorno;
    agregarDeclaracion(entorno, 2222);
    const Estado antes = estado(entorno);
    QTemporaryDir carpeta;
    const QStringList orden{QStringLiteral("respaldo"),  QStringLiteral("crear"),
                            QStringLiteral("--cuit"),    Entorno::kCuit,
                            QStringLiteral("--destino"), carpeta.path()};
    const Corrida cortada = cli(entorno, orden, c.punto);
    ASSERT_TRUE(cortada.cortada) << cortada.errores.toStdString();
    EXPECT_EQ(estado(entorno), antes);
    const QStringList hechos = respaldosEn(carpeta.path());
    ASSERT_EQ(hechos.size(), c.hecho ? 1 : 0);
    if (c.hecho) {
        EXPECT_TRUE(Respaldo::verificar(QDir(carpeta.path()).filePath(hechos.first()), Entorno::kCuitDigitos).ok);
    }

    const Corrida siguiente = cli(entorno, orden);
    EXPECT_EQ(siguiente.codigo, 0) << siguiente.errores.toStdString();
    EXPECT_EQ(respaldosEn(carpeta.path()).size(), hechos.size() + 1);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
              hechos.size() + 1);
}

const CasoCorte kCortesRespaldo[] = {
    {"con las copias hechas", "respaldo-copias", false},
    {"empaquetado sin nombre", "respaldo-empaquetado", false},
    {"ya con su nombre", "respaldo-renombrado", true},
};
INSTANTIATE_TEST_SUITE_P(Casos, CorteEnElRespaldo, ::testing::ValuesIn(kCortesRespaldo), NombreCaso());

// kill -9 while a backup is restored: both databases stay as they were, or, once every file was
// ready, the next start finishes the restore; never one of each.
TEST_P(CorteEnLaRestauracion, DejaTodoComoEstabaOTodoRestaurado) {
    const CasoCorte& c = GetParam();
    Entorno entorno;
    QTemporaryDir carpeta;
    const QString archivo = respaldar(entorno, carpeta.path());
    const Estado respaldado = estado(entorno);
    agregarDeclaracion(entorno, 2222);
    cambiarReferencia(entorno, false);
    const Estado posterior = estado(entorno);

    const Corrida cortada = cli(
        entorno,
        {QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"), Entorno::kCuit, archivo},
        c.punto);
    ASSERT_TRUE(cortada.cortada) << cortada.errores.toStdString();
    const Corrida inicio = cli(entorno, {QStringLiteral("iniciar"), Entorno::kCuit});
    EXPECT_EQ(inicio.codigo, 0) << inicio.errores.toStdString();
    EXPECT_EQ(estado(entorno), c.hecho ? respaldado : posterior);
    EXPECT_TRUE(sobrantes(entorno).isEmpty()) << sobrantes(entorno).join(QLatin1Char(' ')).toStdString();
}

const CasoCorte kCortesRestauracion[] = {
    {"con las copias listas sin confirmar", "restauracion-extraida", false},
    {"confirmada sin nada en su lugar", "restauracion-confirmada", true},
    {"con una sola base en su lugar", "restauracion-primera", true},
};
INSTANTIATE_TEST_SUITE_P(Casos, CorteEnLaRestauracion, ::testing::ValuesIn(kCortesRestauracion), NombreCaso());

// The commands: paths are the caller's, refusals say why and exit 1, wrong usage exits 2.
TEST(CliRespaldo, CrearVerificarYRestaurarDesdeOtraCarpeta) {
    Entorno entorno;
    QTemporaryDir llamador;
    QDir(llamador.path()).mkdir(QStringLiteral("copias"));
    Entorno::Corrida c =
        entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("crear"), QStringLiteral("--cuit"),
                           Entorno::kCuit, QStringLiteral("--destino"), QStringLiteral("copias")},
                          llamador.path());
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    const QString ruta = c.salida.trimmed();
    EXPECT_EQ(QFileInfo(ruta).absolutePath(), QDir(llamador.path()).filePath(QStringLiteral("copias")));
    const QString relativa = QStringLiteral("copias/") + QFileInfo(ruta).fileName();

    c = entorno.correrCli(
        {QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"), Entorno::kCuit, relativa},
        llamador.path());
    EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_TRUE(c.salida.startsWith(QStringLiteral("Respaldo correcto: del "))) << c.salida.toStdString();

    c = entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"),
                           QStringLiteral("20-12345678-9"), relativa},
                          llamador.path());
    EXPECT_EQ(c.codigo, 1);
    EXPECT_TRUE(c.errores.contains(QStringLiteral("es del agente C.U.I.T. 30-71234567-1"))) << c.errores.toStdString();

    {
        ConexionBD programa; // the program running
        ASSERT_EQ(
            programa.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"), {.exclusivo = true}),
            0);
        c = entorno.correrCli({QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"),
                               Entorno::kCuit, relativa},
                              llamador.path());
        EXPECT_EQ(c.codigo, 1);
        EXPECT_EQ(c.errores.trimmed(), Respaldo::mensajeEnUso());
    }
    c = entorno.correrCli(
        {QStringLiteral("respaldo"), QStringLiteral("restaurar"), QStringLiteral("--cuit"), Entorno::kCuit, relativa},
        llamador.path());
    EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_TRUE(c.salida.startsWith(QStringLiteral("Respaldo restaurado: del "))) << c.salida.toStdString();

    const struct {
        const char* prueba;
        QStringList argumentos;
    } usos[] = {
        {"sin acción", {QStringLiteral("respaldo")}},
        {"sin archivo",
         {QStringLiteral("respaldo"), QStringLiteral("verificar"), QStringLiteral("--cuit"), Entorno::kCuit}},
        {"sin CUIT", {QStringLiteral("respaldo"), QStringLiteral("restaurar"), relativa}},
        {"opción desconocida",
         {QStringLiteral("respaldo"), QStringLiteral("crear"), QStringLiteral("--cuit"), Entorno::kCuit,
          QStringLiteral("--otra"), QStringLiteral("x")}},
    };
    for (const auto& u : usos)
        EXPECT_EQ(entorno.correrCli(u.argumentos, llamador.path()).codigo, 2) << u.prueba;
}
