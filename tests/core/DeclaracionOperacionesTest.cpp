#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "declarations/OperacionesDDJJ.h"

#include <gtest/gtest.h>

using namespace DeclaracionDatos;
namespace Op = OperacionesDDJJ;

namespace {
class Operaciones : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
    }
    void TearDown() override { sesion.cerrarTodo(); }

    qint64 filas(const char* tabla, const ClaveDDJJ& dj, const QString& extra = {}) {
        return sesion.declaraciones.ContarRegistros(
            QLatin1String(tabla),
            QStringLiteral("cuit = ? AND Dj_TipoDJ = ? AND Dj_NroRectif = ? AND Dj_Anio = ? AND Dj_Periodo = ?") +
                extra,
            valoresClaveDDJJ(dj));
    }
    QString generada(const ClaveDDJJ& dj) {
        return sesion.declaraciones
            .BuscarValor(
                QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"),
                QStringLiteral("cuit = ? AND Dj_TipoDJ = ? AND Dj_NroRectif = ? AND Dj_Anio = ? AND Dj_Periodo = ?"),
                QString(), valoresClaveDDJJ(dj))
            .toString();
    }

    Entorno entorno;
    Sesion sesion;
};

const char* const kTablas[] = {"DatosOperadores", "DatosOperadores_Naiib_Sec", "DatosOperadores_UbicacionDelPuesto",
                               "DatosVendedores", "DatosCompradores",          "DatosMercaderias"};
} // namespace

TEST(OperacionesReglas, ControlesDeUnaNuevaDeclaracion) {
    struct Caso {
        const char* anio;
        int periodo, tipo;
        const char* numero;
        const char* mensaje;
        const char* control;
    };
    const Caso casos[] = {
        {"", 1, 1, "", "Debe Ingresar el año de la Declaración Jurada que desea presentar.", "txtAño"},
        {"2024", 0, 1, "", "Debe Seleccionar el Período de la Declaración Jurada que desea presentar.", "cboperiodo"},
        {"2024", 13, 1, "", "Debe Seleccionar el Período de la Declaración Jurada que desea presentar.", "cboperiodo"},
        {"2024", 1, 0, "", "Debe Seleccionar el tipo de Declaración Jurada.", "cboSecuencia"},
        {"2024", 1, 2, "", "Debe Ingresar el Número de Rectificativa.", "txtNroRec"},
        {"2024", 1, 2, "1", "", ""},
        {"2024", 1, 2, "99", "", ""},
        {"2024", 1, 2, "0", "El Número de Rectificativa debe estar entre 1 y 99.", "txtNroRec"},
        {"2024", 1, 2, "100", "El Número de Rectificativa debe estar entre 1 y 99.", "txtNroRec"},
        {"2024", 12, 1, "", "", ""},
    };
    for (const Caso& c : casos) {
        const Rechazo r = Op::validoNuevaDeclaracion(QLatin1String(c.anio), c.periodo, c.tipo, QLatin1String(c.numero));
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje)) << c.anio << "/" << c.periodo << " " << c.tipo;
        EXPECT_EQ(r.control, QString::fromUtf8(c.control));
        EXPECT_EQ(Op::verificoNuevaDeclaracion(QLatin1String(c.anio), c.periodo, c.tipo, QLatin1String(c.numero)),
                  r.mensaje);
    }
}

TEST(OperacionesReglas, OrdenDeLaListaPorCadaEncabezado) {
    struct Caso {
        int columna;
        const char* orden;
    };
    const Caso casos[] = {
        {1, "Dj_Anio ASC, Dj_Periodo, Dj_TipoDj, Dj_Generada"},
        {-1, "Dj_Anio DESC, Dj_Periodo, Dj_TipoDj, Dj_Generada"},
        {2, "Dj_Periodo ASC, Dj_Anio, Dj_TipoDj, Dj_Generada"},
        {-4, "Dj_TipoDj DESC, Dj_Anio, Dj_Periodo, Dj_Generada"},
        {5, "Dj_Generada ASC, Dj_Anio, Dj_Periodo, Dj_TipoDj"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Op::ordenLista(c.columna), QString::fromUtf8(c.orden)) << c.columna;
}

TEST_F(Operaciones, NuevaYDuplicada) {
    const ClaveDDJJ dj{QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 5};
    QString error;
    ASSERT_TRUE(Op::nuevaDeclaracion(sesion.declaraciones, dj, &error)) << error.toStdString();
    EXPECT_EQ(generada(dj), QStringLiteral("No"));
    EXPECT_FALSE(Op::nuevaDeclaracion(sesion.declaraciones, dj, &error));
    EXPECT_EQ(error, QStringLiteral("La declaración jurada ya existe."));
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

TEST_F(Operaciones, EliminarQuitaTodoLoDeLaDeclaracionYNadaMas) {
    QString error;
    ASSERT_TRUE(Op::eliminarDeclaracion(sesion.declaraciones, enero2024(), &error)) << error.toStdString();
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024()), 0) << t;
    EXPECT_EQ(filas("ddjj", enero2024()), 0);
    EXPECT_EQ(sesion.declaraciones.ContarRegistros(QStringLiteral("PadronOperadores"), {}), 3);
}

TEST_F(Operaciones, RamaDeOperadoresQuitaSuDetalleYLaMarcaDeGenerada) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = '2024-02-01'"));
    EXPECT_TRUE(Op::ramaConDatos(sesion.declaraciones, enero2024(), QStringLiteral("consu")));
    EXPECT_TRUE(Op::ramaConDatos(sesion.declaraciones, enero2024(), QStringLiteral("liq")));
    QString error;
    ASSERT_TRUE(Op::eliminarRama(sesion.declaraciones, enero2024(), QStringLiteral("consu"), &error));
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024()), 0) << t;
    EXPECT_EQ(generada(enero2024()), QStringLiteral("No"));
    EXPECT_FALSE(Op::ramaConDatos(sesion.declaraciones, enero2024(), QStringLiteral("liq")));
    EXPECT_EQ(filas("ddjj", enero2024(), QStringLiteral(" AND Dj_FechaGenerada IS NULL")), 1);
}

TEST_F(Operaciones, RamaDePresentacionSoloQuitaLaMarca) {
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    QString error;
    ASSERT_TRUE(Op::eliminarRama(sesion.declaraciones, enero2024(), QStringLiteral("liq"), &error));
    EXPECT_EQ(generada(enero2024()), QStringLiteral("No"));
    EXPECT_EQ(filas("DatosVendedores", enero2024()), 3);
}

TEST_F(Operaciones, RamaDeMultas) {
    const ClaveDDJJ multas{QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1};
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 3, 0, 2024, 1, 'No')"));
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO liqMulta (cuit, DJ_Anio, DJ_Periodo, DJ_TipoDJ, "
                       "DJ_NroRectif, Tipo, importe) VALUES ('30712345671', 2024, 1, 3, 0, 1, 50.0)"));
    EXPECT_TRUE(Op::ramaConDatos(sesion.declaraciones, multas, QStringLiteral("mul")));
    EXPECT_FALSE(Op::ramaConDatos(sesion.declaraciones, multas, QStringLiteral("consu")));
    QString error;
    ASSERT_TRUE(Op::eliminarRama(sesion.declaraciones, multas, QStringLiteral("mul"), &error));
    EXPECT_EQ(filas("liqMulta", multas), 0);
    EXPECT_EQ(filas("ddjj", multas), 1);
}

TEST_F(Operaciones, HojasDeUnOperadorDeclarado) {
    const ClaveDDJJ dj = enero2024();
    struct Caso {
        const char* ope;
        const char* hoja;
        bool lleno;
    };
    // Only the first operator has a final-consumer total and goods.
    const Caso casos[] = {
        {"20222333444", "frmActividades", true},         {"20222333444", "frmDatosCompradoresCF", true},
        {"20222333444", "frmDatosMercaderias", true},    {"20-11122233-3", "frmDatosVendedores", true},
        {"20111222333", "frmDatosCompradoresCF", false}, {"20111222333", "frmDatosMercaderias", false},
        {"20111222333", "frmNoExiste", false},           {"", "frmDatosVendedores", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(
            Op::hojaOperadorConDatos(sesion.declaraciones, dj, QString::fromUtf8(c.ope), QString::fromUtf8(c.hoja)),
            c.lleno)
            << c.ope << " " << c.hoja;
}

TEST_F(Operaciones, PadronListaSoloActivosConSuMarca) {
    const auto lista = Op::operadoresPadron(sesion.declaraciones, enero2024());
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].cuit, QStringLiteral("20111222333"));
    EXPECT_TRUE(lista[0].marcado && lista[1].marcado);
    ClaveDDJJ otra = enero2024();
    otra.periodo = 2;
    EXPECT_FALSE(Op::operadoresPadron(sesion.declaraciones, otra)[0].marcado);
}

TEST_F(Operaciones, DesmarcarUnOperadorQuitaSoloLoSuyo) {
    QString error;
    ASSERT_TRUE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(), {QStringLiteral("20-22233344-4")}, &error))
        << error.toStdString();
    const QString suyo = QStringLiteral(" AND Ope_Cuit = '20111222333'");
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024(), suyo), 0) << t;
    EXPECT_EQ(filas("DatosOperadores", enero2024()), 1);
    EXPECT_EQ(filas("DatosOperadores_Naiib_Sec", enero2024()), 2);
    EXPECT_EQ(filas("DatosOperadores_UbicacionDelPuesto", enero2024()), 2);
    EXPECT_EQ(filas("DatosVendedores", enero2024()), 2);
    EXPECT_EQ(filas("DatosCompradores", enero2024()), 1);
    EXPECT_EQ(filas("DatosMercaderias", enero2024()), 2);
    EXPECT_EQ(filas("DatosOperadores", enero2024(), QStringLiteral(" AND Ope_Imp_Estado IS NOT NULL")), 0);
    // The final-consumer total entered for the operator that stays is kept.
    EXPECT_EQ(filas("DatosOperadores", enero2024(), QStringLiteral(" AND Com_TotalVendidoCF = 1234.5")), 1);
}

TEST_F(Operaciones, NingunoMarcadoVaciaLaDeclaracion) {
    QString error;
    ASSERT_TRUE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(), {}, &error));
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, enero2024()), 0) << t;
}

TEST_F(Operaciones, UnCuitQueNoEsOperadorActivoSeRechazaSinCambiarNada) {
    QString error;
    std::vector<int> progreso;
    EXPECT_FALSE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(),
                                           {QStringLiteral("20111222333"), QStringLiteral("23999888777")}, &error,
                                           [&](int p) { progreso.push_back(p); }));
    EXPECT_EQ(error, QStringLiteral("No son operadores activos del padrón: 23-99988877-7."));
    EXPECT_EQ(filas("DatosOperadores", enero2024()), 2);
    EXPECT_TRUE(progreso.empty());
}

TEST_F(Operaciones, UnFalloAMitadDeshaceTodaLaReconstruccion) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON DatosOperadores_UbicacionDelPuesto "
                       "WHEN NEW.Ope_Cuit = '20222333444' BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    QString error;
    EXPECT_FALSE(Op::reconstruirOperadores(sesion.declaraciones, enero2024(),
                                           {QStringLiteral("20111222333"), QStringLiteral("20222333444")}, &error));
    EXPECT_EQ(filas("DatosOperadores", enero2024()), 2);
    EXPECT_EQ(filas("DatosVendedores", enero2024()), 3);
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

TEST_F(Operaciones, CopiarCreaLaRectificativaSiguienteConTodo) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaVencimiento = '2024-02-15'"));
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 2, 2, 2024, 1, 'No')"));
    QString error;
    const int n = Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error);
    ASSERT_EQ(n, 3) << error.toStdString();
    const ClaveDDJJ copia{QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 3, 2024, 1};
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, copia), filas(t, enero2024())) << t;
    EXPECT_EQ(generada(copia), QStringLiteral("No"));
    EXPECT_EQ(filas("ddjj", copia, QStringLiteral(" AND Dj_FechaVencimiento IS NULL")), 1);
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error), 4);
}

TEST_F(Operaciones, CopiarNoPasaDeLaRectificativa99) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                       "Dj_Generada) VALUES ('30712345671', 2, 99, 2024, 1, 'No')"));
    QString error;
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error), -1);
    EXPECT_EQ(error, QStringLiteral("No se puede copiar la declaración jurada: ya existe la rectificativa número 99 "
                                    "de este período, la última que admite la presentación."));
    EXPECT_EQ(filas("ddjj", {QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 100, 2024, 1}), 0);
}

TEST_F(Operaciones, CopiarNoCopiaMultasYUnFalloNoDejaNada) {
    QString error;
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, {QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1},
                                    &error),
              -1);
    EXPECT_EQ(error, QStringLiteral("No puede copiar MULTAS."));

    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("CREATE TEMP TRIGGER falla BEFORE INSERT ON DatosVendedores "
                       "WHEN NEW.Dj_NroRectif > 0 BEGIN SELECT RAISE(ABORT, 'falla'); END"));
    EXPECT_EQ(Op::copiarDeclaracion(sesion.declaraciones, enero2024(), &error), -1);
    const ClaveDDJJ copia{QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 1, 2024, 1};
    EXPECT_EQ(filas("ddjj", copia), 0);
    for (const char* t : kTablas)
        EXPECT_EQ(filas(t, copia), 0) << t;
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}
