#include "output/Generacion.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "common/Carpetas.h"
#include "common/Reloj.h"
#include "db/Recordset.h"
#include "output/Empaquetado.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

TEST(GeneracionReglas, NombreBase) {
    struct Caso {
        const char* prueba;
        DeclaracionActual dj;
        const char* secuencia;
        const char* esperado;
    };
    const Caso casos[] = {
        {"original: TIPODJ, blanco, texto, guion y dos blancos",
         {QStringLiteral("20-12345678-9"), 1, 0, 2004, 1},
         "Original",
         "CUIT 20123456789 - PERIODO 200401 - TIPODJ Original -  "},
        {"rectificativa: TIPODJ pegado y RECT con guion",
         {QStringLiteral("20123456789"), 2, 3, 2004, 11},
         "Rectificativa",
         "CUIT 20123456789 - PERIODO 200411 - TIPODJRectificativa - RECT 3- "},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Generacion::nombreBase(c.dj, QLatin1String(c.secuencia)), QLatin1String(c.esperado)) << c.prueba;
}

TEST(GeneracionReglas, RazonSocialConCaracteresDelFiltro) {
    struct Caso {
        const char* razon;
        bool valida;
    };
    const Caso casos[] = {
        {"MERCADO CONCENTRADOR DE VALDELUNA S.A.", true},
        {"García & Hijos (Ñandú) #2; A/B-C:D,E@F_G\\H'", true},
        {"  con blancos alrededor  ", true},
        {"Comillas \"dobles\"", false},
        {"Más+menos", false},
        {"Ça va", false},
        {"Euro €", false},
        {"ÁÉÍÓÚÜ áéíóúü", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Generacion::razonSocialValida(QString::fromUtf8(c.razon)), c.valida) << c.razon;
}

namespace {
class Generar : public ::testing::Test {
protected:
    void SetUp() override {
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        sesion.declaracion = enero2024();
    }
    void TearDown() override {
        sesion.cerrarTodo();
        Reloj::fijar({});
    }
    QVariantList fila() {
        auto rs = sesion.declaraciones.AbrirRecordset(
            QStringLiteral("SELECT Dj_Generada, Dj_FechaGenerada, Dj_Hora, Dj_FechaVencimiento FROM ddjj WHERE "
                           "Dj_Anio = 2024 AND Dj_Periodo = 1"));
        QVariantList v;
        for (int i = 0; i < rs->CantidadCampos(); ++i)
            v << rs->Valor(i);
        return v;
    }
    QStringList zips() const { return QDir(destino.path()).entryList({QStringLiteral("*.zip")}, QDir::Files); }

    Entorno entorno;
    Sesion sesion;
    QTemporaryDir destino;
};
} // namespace

TEST_F(Generar, VencimientoDelPeriodo) {
    const auto v = Generacion::buscoVencimiento(sesion.declaraciones, 2024, 1);
    ASSERT_TRUE(v.has_value());
    EXPECT_TRUE(v->isValid());
    EXPECT_EQ(v->year(), 2024);
    EXPECT_FALSE(Generacion::buscoVencimiento(sesion.declaraciones, 2019, 1).has_value());
    EXPECT_EQ(Generacion::obtenerTipoDj(sesion.declaraciones, 2), QStringLiteral("Rectificativa"));
}

TEST_F(Generar, SinOperadoresNoSeAbre) {
    DeclaracionActual dj = enero2024();
    dj.periodo = 2;
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 1, 0, 2024, 2, 'No')"));
    EXPECT_EQ(Generacion::verificoApertura(sesion.declaraciones, sesion.razonSocialAgente, dj),
              QStringLiteral("Debe tener cargados los Operadores,\rantes de generar la declaración jurada."));
    EXPECT_EQ(Generacion::verificoApertura(sesion.declaraciones, QStringLiteral("Nombre \"raro\""), enero2024()),
              QStringLiteral("Existen caracteres no válidos en la Razón Social del Contribuyente.."));
    EXPECT_TRUE(Generacion::verificoApertura(sesion.declaraciones, sesion.razonSocialAgente, enero2024()).isEmpty());
}

TEST_F(Generar, CarpetaPorDefectoSeCreaAlUsarla) {
    const QString esperada = QDir(Carpetas::programa()).filePath(QStringLiteral("30712345671"));
    EXPECT_FALSE(QFileInfo::exists(esperada));
    EXPECT_EQ(Generacion::carpetaPorDefecto(QStringLiteral("30-71234567-1")), esperada);
    EXPECT_TRUE(QFileInfo(esperada).isDir());
}

TEST_F(Generar, MarcaLaDeclaracionSoloConElArchivoHecho) {
    const QVariantList antes = fila();
    EXPECT_EQ(antes.value(0).toString(), QStringLiteral("No"));
    const Generacion::Resultado r = Generacion::generar(sesion, QDate(2024, 2, 15), destino.path());
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    EXPECT_EQ(r.mensaje, QStringLiteral("La Declaración Jurada ha sido generada con éxito."));
    EXPECT_TRUE(QFileInfo::exists(r.ruta));
    const QVariantList despues = fila();
    EXPECT_EQ(despues.value(0).toString(), QStringLiteral("Si"));
    EXPECT_EQ(despues.value(1).toDateTime().date(), QDate(2024, 2, 10));
    EXPECT_EQ(despues.value(2).toDateTime(), QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
    EXPECT_EQ(despues.value(3).toDateTime().date(), QDate(2024, 2, 15));
    EXPECT_TRUE(QFileInfo(r.ruta).fileName().startsWith(
        QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  _")));
}

TEST_F(Generar, UnFalloDejaLaDeclaracionComoEstaba) {
    struct Caso {
        const char* prueba;
        QString carpeta;
    };
    const Caso casos[] = {{"carpeta inexistente", destino.filePath(QStringLiteral("falta"))},
                          {"carpeta donde no se puede escribir", QStringLiteral("/proc")}};
    const QVariantList antes = fila();
    for (const Caso& c : casos) {
        const Generacion::Resultado r = Generacion::generar(sesion, QDate(2024, 2, 15), c.carpeta);
        EXPECT_FALSE(r.ok) << c.prueba;
        EXPECT_FALSE(r.mensaje.isEmpty()) << c.prueba;
        EXPECT_EQ(fila(), antes) << c.prueba;
        EXPECT_FALSE(sesion.declaraciones.EnTransaccion()) << c.prueba;
    }
}

TEST_F(Generar, MismoDiaMismosDatosMismoArchivoYChoque) {
    const Generacion::Resultado primera = Generacion::generar(sesion, QDate(), destino.path());
    ASSERT_TRUE(primera.ok) << primera.mensaje.toStdString();
    const QByteArray bytes = leerArchivo(primera.ruta);

    // Later the same day: the same bytes, so the same name; without overwriting it is a collision
    // and the row keeps the first generation's time.
    Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(18, 0)));
    const Generacion::Resultado choque = Generacion::generar(sesion, QDate(), destino.path());
    EXPECT_FALSE(choque.ok);
    EXPECT_EQ(choque.mensaje, Empaquetado::mensajeColision());
    EXPECT_EQ(fila().value(2).toDateTime().time(), QTime(10, 30, 15));
    EXPECT_EQ(zips().size(), 1);

    sesion.sobreescribirSalida = true;
    const Generacion::Resultado otra = Generacion::generar(sesion, QDate(), destino.path());
    ASSERT_TRUE(otra.ok) << otra.mensaje.toStdString();
    EXPECT_EQ(otra.ruta, primera.ruta);
    EXPECT_EQ(leerArchivo(otra.ruta), bytes);
    EXPECT_EQ(fila().value(2).toDateTime().time(), QTime(18, 0));

    // Another due date is another document: with overwriting it replaces the earlier archive.
    const Generacion::Resultado nueva = Generacion::generar(sesion, QDate(2024, 2, 20), destino.path());
    ASSERT_TRUE(nueva.ok);
    EXPECT_NE(nueva.ruta, primera.ruta);
    EXPECT_EQ(zips(), QStringList{QFileInfo(nueva.ruta).fileName()});
}

TEST_F(Generar, LaDeMultasNoSeGeneraAqui) {
    sesion.declaracion = {QStringLiteral("30712345671"), 3, 0, 2024, 1};
    const Generacion::Resultado r = Generacion::generar(sesion, QDate(), destino.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensaje, Generacion::mensajeMultas());
    EXPECT_TRUE(zips().isEmpty());
}
