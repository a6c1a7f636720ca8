#include "app/Anfitrion.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "common/Carpetas.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "lanzador/AgentesAnfitrion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString rutaBase(const QString& carpeta) { return QDir(carpeta).filePath(QStringLiteral("vexo.mdb")); }

// The host's agents as "nContrib|cuit|descrip|tipoPersona", by number.
QStringList filas(const QString& carpeta) {
    ConexionBD db;
    if (db.Abrir(rutaBase(carpeta), QStringLiteral("korb"), {.soloLectura = true}) != 0)
        return {QStringLiteral("(no abre)")};
    QStringList filas;
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT nContrib, cuit, descrip, tipoPersona FROM contribs "
                                               "ORDER BY nContrib"),
                                {}, ConexionBD::TipoRecordset::Instantanea);
    for (int f = 0; f < rs->RecordCount(); ++f)
        filas << QStringLiteral("%1|%2|%3|%4")
                     .arg(rs->ValorEn(f, 0).toString(), rs->ValorEn(f, 1).toString(), rs->ValorEn(f, 2).toString(),
                          rs->ValorEn(f, 3).toString());
    db.Cerrar();
    return filas;
}

QByteArray bytes(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kDemo = QStringLiteral("1001|30-71234567-1|MERCADO CONCENTRADOR DE VALDELUNA S.A.|2");

// The demo host with a second agent whose CUIT the host keeps with a leading blank.
void crearAnfitrion(const QString& carpeta) {
    Anfitrion::crearDemo(carpeta);
    ConexionBD db;
    ASSERT_EQ(db.Abrir(rutaBase(carpeta), QStringLiteral("korb"), {}), 0);
    db.EjecutarSQL(QStringLiteral("INSERT INTO contribs VALUES (1500, ' 30-70999888-5', 'ABASTO DEL SUR S.A.', 2)"));
    db.Cerrar();
}
const QString kAbasto = QStringLiteral("1500| 30-70999888-5|ABASTO DEL SUR S.A.|2");

struct CasoRechazo {
    const char* prueba;
    const char* cuit;
    const char* razonSocial;
    const char* control;
    const char* mensaje;
};

const CasoRechazo kRechazos[] = {
    {"sin C.U.I.T.", "", "FERIA NORTE S.R.L.", "txtCuit", "Debe ingresar el numero de C.U.I.T."},
    {"C.U.I.T. de blancos", "   ", "FERIA NORTE S.R.L.", "txtCuit", "Debe ingresar el numero de C.U.I.T."},
    {"digito verificador equivocado", "30-65432109-9", "FERIA NORTE S.R.L.", "txtCuit",
     "El número de C.U.I.T. ingresado es incorrecto."},
    {"C.U.I.T. de diez cifras", "30-6543210-0", "FERIA NORTE S.R.L.", "txtCuit",
     "El número de C.U.I.T. ingresado es incorrecto."},
    {"C.U.I.T. extranjera", "55-12345678-4", "FERIA NORTE S.R.L.", "txtCuit",
     "El número de C.U.I.T. ingresado es incorrecto."},
    {"C.U.I.T. que ya esta, escrita sin guiones", "30712345671", "OTRO NOMBRE S.A.", "txtCuit",
     "El agente con C.U.I.T. 30-71234567-1 ya está en la base de datos del anfitrión '%1'."},
    {"C.U.I.T. que el anfitrion guarda con un blanco", "30-70999888-5", "OTRO NOMBRE S.A.", "txtCuit",
     "El agente con C.U.I.T. 30-70999888-5 ya está en la base de datos del anfitrión '%1'."},
    {"sin razon social", "30-65432109-0", "", "txtRazonSocial", "Debe ingresar la razón social."},
    {"razon social de blancos", "30-65432109-0", "    ", "txtRazonSocial", "Debe ingresar la razón social."},
    {"razon social de 81 caracteres", "30-65432109-0",
     "FERIA NORTE SOCIEDAD DE RESPONSABILIDAD LIMITADA DE COMERCIALIZACION MAYORISTA 12", "txtRazonSocial",
     "La razón social no puede tener más de 80 caracteres."},
    {"razon social con un signo que no se admite", "30-65432109-0", "FERIA \"NORTE\"", "txtRazonSocial",
     "La razón social sólo admite letras, números, el espacio y estos signos: # & ' ( ) , - . / : ; @ \\ _"},
};

class AgregarAgenteRechaza : public ::testing::TestWithParam<CasoRechazo> {};

TEST_P(AgregarAgenteRechaza, YNoTocaLaBase) {
    const CasoRechazo& c = GetParam();
    QTemporaryDir carpeta;
    crearAnfitrion(carpeta.path());
    const QByteArray antes = bytes(rutaBase(carpeta.path()));
    Anfitrion::Contribuyente agregado;
    agregado.cuit = QStringLiteral("sin tocar");
    const Rechazo r = Anfitrion::agregarAgente(carpeta.path(), QString::fromUtf8(c.cuit),
                                               QString::fromUtf8(c.razonSocial), &agregado);
    EXPECT_EQ(r.control, QString::fromUtf8(c.control));
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje).replace(QStringLiteral("%1"), rutaBase(carpeta.path())));
    EXPECT_EQ(agregado.cuit, QStringLiteral("sin tocar"));
    EXPECT_EQ(bytes(rutaBase(carpeta.path())), antes);
}

INSTANTIATE_TEST_SUITE_P(Casos, AgregarAgenteRechaza, ::testing::ValuesIn(kRechazos), NombrePorDescripcion());

struct CasoAlta {
    const char* prueba;
    const char* cuit;
    const char* razonSocial;
    const char* fila; // as stored
};

const CasoAlta kAltas[] = {
    {"empresa escrita con guiones", "30-65432109-0", "FERIA NORTE S.R.L.", "1501|30-65432109-0|FERIA NORTE S.R.L.|2"},
    {"persona escrita sin guiones, nombre en minusculas y con blancos", "27123456780", "  pérez, ana maría  ",
     "1501|27-12345678-0|PÉREZ, ANA MARÍA|1"},
    {"C.U.I.T. escrita con espacios", "34 50000001 7", "COOPERATIVA DEL ABASTO LTDA.",
     "1501|34-50000001-7|COOPERATIVA DEL ABASTO LTDA.|2"},
    {"razon social de 80 caracteres", "20-11111111-2",
     "FERIA NORTE SOCIEDAD DE RESPONSABILIDAD LIMITADA DE COMERCIALIZACION MAYORISTA 1",
     "1501|20-11111111-2|FERIA NORTE SOCIEDAD DE RESPONSABILIDAD LIMITADA DE COMERCIALIZACION MAYORISTA 1|1"},
};

class AgregarAgenteExtiende : public ::testing::TestWithParam<CasoAlta> {};

TEST_P(AgregarAgenteExtiende, LaBaseDelAnfitrionSinPerderALosQueEstan) {
    const CasoAlta& c = GetParam();
    QTemporaryDir carpeta;
    crearAnfitrion(carpeta.path());
    Anfitrion::Contribuyente agregado;
    const Rechazo r = Anfitrion::agregarAgente(carpeta.path(), QString::fromUtf8(c.cuit),
                                               QString::fromUtf8(c.razonSocial), &agregado);
    ASSERT_TRUE(r.valido()) << r.mensaje.toStdString();
    const QString fila = QString::fromUtf8(c.fila);
    EXPECT_EQ(filas(carpeta.path()), (QStringList{kDemo, kAbasto, fila}));
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4")
                  .arg(agregado.nroContribuyente)
                  .arg(agregado.cuit, agregado.nombre)
                  .arg(agregado.tipoPersona),
              fila);
    // The demo agent's fiscal address is still there.
    ConexionBD db;
    ASSERT_EQ(db.Abrir(rutaBase(carpeta.path()), QStringLiteral("korb"), {.soloLectura = true}), 0);
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("DOMICILIO"), QStringLiteral("ncontrib = 1001")), 1);
}

INSTANTIATE_TEST_SUITE_P(Casos, AgregarAgenteExtiende, ::testing::ValuesIn(kAltas), NombrePorDescripcion());

} // namespace

// A workstation without a host: the first agent makes the database, protected like the host's,
// and the program starts with it.
TEST(AgregarAgente, SinBaseLaCreaConElAgenteYElProgramaIniciaConEl) {
    Entorno entorno(false);
    const QString carpeta = entorno.anfitrion();
    // What an addition stopped half-way left is no obstacle.
    {
        QFile resto(rutaBase(carpeta) + QStringLiteral(".nueva"));
        ASSERT_TRUE(resto.open(QIODevice::WriteOnly));
        resto.write("a medio hacer");
    }
    Anfitrion::Contribuyente agregado;
    const Rechazo r = Anfitrion::agregarAgente(carpeta, QStringLiteral("30-65432109-0"),
                                               QStringLiteral("Feria Norte S.R.L."), &agregado);
    ASSERT_TRUE(r.valido()) << r.mensaje.toStdString();
    EXPECT_EQ(filas(carpeta), QStringList{QStringLiteral("1|30-65432109-0|FERIA NORTE S.R.L.|2")});
    EXPECT_FALSE(QFileInfo::exists(rutaBase(carpeta) + QStringLiteral(".nueva")));
    {
        ConexionBD db;
        ASSERT_EQ(db.Abrir(rutaBase(carpeta), QStringLiteral("korb"), {.soloLectura = true}), 0);
        EXPECT_TRUE(db.Protegida());
        EXPECT_TRUE(db.ExisteTabla(QStringLiteral("DOMICILIO")));
    }
    // The launcher lists it and the program finds it under its command line.
    const AgentesAnfitrion::Lectura lectura = AgentesAnfitrion::leer(carpeta);
    ASSERT_EQ(lectura.agentes.size(), 1u);
    EXPECT_EQ(lectura.agentes[0].cuit, agregado.cuit);
    EXPECT_TRUE(lectura.error.isEmpty() && lectura.aviso.isEmpty());
    Sesion sesion;
    entorno.iniciar(sesion, lectura.agentes[0].cuit);
    EXPECT_EQ(sesion.razonSocialAgente, QStringLiteral("FERIA NORTE S.R.L."));
    EXPECT_EQ(sesion.cuitAgente, QStringLiteral("30654321090"));
    sesion.cerrarTodo();

    // A second one is added beside it.
    ASSERT_TRUE(
        Anfitrion::agregarAgente(carpeta, QStringLiteral("20-11111111-2"), QStringLiteral("GOMEZ, JUAN")).valido());
    EXPECT_EQ(filas(carpeta), (QStringList{QStringLiteral("1|30-65432109-0|FERIA NORTE S.R.L.|2"),
                                           QStringLiteral("2|20-11111111-2|GOMEZ, JUAN|1")}));
}

// A database that cannot be the host's, or that cannot be made, is named and left as it was.
TEST(AgregarAgente, UnaBaseQueNoSePuedeUsarSeNombraYQuedaComoEstaba) {
    struct Caso {
        const char* que;
        std::function<void(const QString& carpeta)> preparar;
        QString carpeta; // relative to the temporary folder
        QString mensaje; // %1 the database's path, %2 its folder
    };
    const QList<Caso> casos = {
        {"base de otra clase",
         [](const QString& carpeta) {
             QFile(rutaBase(carpeta)).open(QIODevice::WriteOnly);
             ConexionBD db;
             ASSERT_EQ(db.Abrir(rutaBase(carpeta), QStringLiteral("korb"), {.exclusivo = true}), 0);
             db.AsignarClave(QString());
             db.EjecutarSQL(QStringLiteral("CREATE TABLE otra (a TEXT)"));
             db.Cerrar();
         },
         QString(), QStringLiteral("El archivo '%1' no es la base de datos del anfitrión: no se lo modificó.")},
        {"base con otra contraseña",
         [](const QString& carpeta) {
             QProcess p;
             p.start(QStringLiteral("sqlcipher"),
                     {rutaBase(carpeta), QStringLiteral("PRAGMA key='otra'; CREATE TABLE contribs(a);")});
             p.waitForFinished();
         },
         QString(),
         QStringLiteral("No se pudo agregar el agente a la base de datos del anfitrión '%1'.\n"
                        "La contraseña de la base de datos '%1' no es válida.")},
        {"carpeta que no se puede crear",
         [](const QString& carpeta) {
             QFile(QDir(carpeta).filePath(QStringLiteral("archivo"))).open(QIODevice::WriteOnly);
         },
         QStringLiteral("archivo/anfitrion"),
         QStringLiteral("No se pudo crear la base de datos del anfitrión en la carpeta '%2'. Verifique que la carpeta "
                        "exista y que tenga permiso para modificarla.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        QTemporaryDir temporal;
        c.preparar(temporal.path());
        const QString carpeta = c.carpeta.isEmpty() ? temporal.path() : QDir(temporal.path()).filePath(c.carpeta);
        const QByteArray antes = bytes(rutaBase(carpeta));
        const Rechazo r =
            Anfitrion::agregarAgente(carpeta, QStringLiteral("30-65432109-0"), QStringLiteral("FERIA NORTE S.R.L."));
        EXPECT_TRUE(r.control.isEmpty());
        EXPECT_EQ(
            r.mensaje,
            QString(c.mensaje).replace(QStringLiteral("%1"), rutaBase(carpeta)).replace(QStringLiteral("%2"), carpeta));
        EXPECT_EQ(bytes(rutaBase(carpeta)), antes);
    }
}

// On a first start the program's folder is not made yet: the host's database goes above it all the
// same, where the program then looks for it.
TEST(AgregarAgente, EnElPrimerInicioLaBaseVaArribaDeLaCarpetaQueTodaviaNoExiste) {
    QTemporaryDir raiz;
    const QString programa = QDir(raiz.path()).filePath(QStringLiteral("tolvanes/Tolvanes"));
    Carpetas::fijarPrograma(programa);
    EXPECT_EQ(Carpetas::anfitrion(), QDir(raiz.path()).filePath(QStringLiteral("tolvanes")));
    Carpetas::fijarPrograma({});
}
