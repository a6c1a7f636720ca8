#include "agent/Actividades.h"
#include "agent/DatosAgente.h"
#include "agent/ReglasIntegrantes.h"
#include "apoyo/Entorno.h"
#include "operators/Padron.h"

#include <gtest/gtest.h>

namespace {

const QString kMiembro = QStringLiteral("20123456786");
const QString kOperador = QStringLiteral("27123456780");

class Agente : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    void TearDown() override { sesion.cerrarTodo(); }
    ConexionBD& db() { return sesion.declaraciones; }
    void sql(const QString& texto, const QVariantList& p = {}) { db().EjecutarSQL(texto, p); }
    const QString& cuit() const { return Entorno::kCuitDigitos; }
    void domicilio(const QString& persona, int tipo) {
        sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, ?, '')"),
            {cuit(), persona, tipo});
    }
    void operador(const QString& ope, int estado, bool actividad, bool puesto) {
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, ?, 'OPERADOR', ?, 1)"),
            {cuit(), ope, estado});
        if (actividad)
            sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)"), {cuit(), ope});
        if (puesto)
            sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')"), {cuit(), ope});
    }
    // Everything the completeness check asks for, each step removable by the test.
    void agenteCompleto() {
        sql(QStringLiteral("INSERT INTO DatosFormales (Cuit, Naj_Codigo) VALUES (?, 2)"), {cuit()});
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"), {cuit()});
        domicilio(cuit(), 1);
        domicilio(cuit(), 2);
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'SOCIO', '12345678', 1, 'M', 1)"), {cuit(), kMiembro});
        domicilio(kMiembro, 3);
        sql(QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre) VALUES (?, 'FIRMA')"), {cuit()});
        operador(kOperador, Padron::kActivo, true, true);
    }
    DatosAgente::Completitud completitud(const QString& tipo = QStringLiteral("0")) {
        return DatosAgente::verificoDatosCompletos(db(), cuit(), tipo);
    }
    Entorno entorno;
    Sesion sesion;
};

TEST_F(Agente, LegalNatureAndRegimeConfigurations) {
    EXPECT_EQ(DatosAgente::tipoNaturaleza(db(), 17), QStringLiteral("1")) << "public body";
    EXPECT_EQ(DatosAgente::tipoNaturaleza(db(), 1), QStringLiteral("2")) << "person: no members";
    EXPECT_EQ(DatosAgente::tipoNaturaleza(db(), 2), QStringLiteral("0")) << "any other kind";
    EXPECT_FALSE(DatosAgente::admiteIntegrantes(QStringLiteral("2")));
    EXPECT_TRUE(DatosAgente::admiteIntegrantes(QStringLiteral("1")));
    EXPECT_TRUE(DatosAgente::regimenConConvenio(db(), 2));
    EXPECT_FALSE(DatosAgente::regimenConConvenio(db(), 1));
}

TEST_F(Agente, CompleteDataHoldsAndEachMissingPieceBreaksIt) {
    agenteCompleto();
    EXPECT_TRUE(completitud().completo);
    const struct {
        const char* prueba;
        const char* deshacer;
        bool basicos;
    } casos[] = {
        {"no formal data", "DELETE FROM DatosFormales", false},
        {"no principal activity", "UPDATE DatosFormales_Naiib_Sec SET Act_Codigo = 2", false},
        {"no fiscal address", "DELETE FROM Domicilio WHERE n_TipoDom = 1", false},
        {"no market address", "DELETE FROM Domicilio WHERE n_TipoDom = 2", false},
        {"a member without address", "DELETE FROM Domicilio WHERE n_TipoDom = 3", true},
        {"no members", "DELETE FROM Integrantes", true},
        {"no signer", "DELETE FROM DatosFirmante", true},
        {"no active operator", "UPDATE PadronOperadores SET Est_Codigo = 2", true},
        {"an active operator without principal activity", "DELETE FROM PadronOperadores_Naiib", true},
        {"an active operator without stall", "DELETE FROM PadronOperadores_UbicacionDelPuesto", true},
    };
    for (const auto& c : casos) {
        sql(QStringLiteral("SAVEPOINT caso"));
        sql(QString::fromUtf8(c.deshacer));
        const auto r = completitud();
        EXPECT_FALSE(r.completo) << c.prueba;
        EXPECT_EQ(r.datosBasicos, c.basicos) << c.prueba;
        sql(QStringLiteral("ROLLBACK TO caso"));
        sql(QStringLiteral("RELEASE caso"));
    }
}

TEST_F(Agente, MemberAddressesMustMatchTheMembersExactly) {
    agenteCompleto();
    domicilio(QStringLiteral("27999999995"), 3);
    EXPECT_FALSE(completitud().completo) << "N + 1 addresses";
    EXPECT_TRUE(completitud(QStringLiteral("2")).completo) << "a nature without members skips the step";
    sql(QStringLiteral("DELETE FROM Integrantes"));
    sql(QStringLiteral("DELETE FROM Domicilio WHERE n_TipoDom = 3"));
    EXPECT_TRUE(completitud(QStringLiteral("2")).completo);
}

TEST_F(Agente, RetiredOperatorsDoNotCountButActiveOnesNeedActivityAndStall) {
    agenteCompleto();
    operador(QStringLiteral("20111111112"), Padron::kRetirado, false, false);
    EXPECT_TRUE(completitud().completo) << "a retired operator needs nothing";
    operador(QStringLiteral("20222222223"), Padron::kActivo, true, false);
    EXPECT_FALSE(completitud().completo) << "an active one without stall";
}

TEST_F(Agente, RemovingMembersTakesEveryMemberAddress) {
    agenteCompleto();
    domicilio(QStringLiteral("27999999995"), 3); // left behind by a member already gone
    DatosAgente::eliminoIntegrantes(db(), cuit());
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom = 3")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom < 3")), 2);
}

TEST_F(Agente, TreeLeavesFollowTheData) {
    using N = DatosAgente::Nodo;
    for (N n : {N::Actividades, N::DomicilioFiscal, N::DomicilioMercado, N::Integrantes})
        EXPECT_FALSE(DatosAgente::nodoLleno(db(), cuit(), n));
    agenteCompleto();
    for (N n : {N::Actividades, N::DomicilioFiscal, N::DomicilioMercado, N::Integrantes})
        EXPECT_TRUE(DatosAgente::nodoLleno(db(), cuit(), n));
}

TEST_F(Agente, ActivityRules) {
    const auto d = Actividades::duenioAgente(cuit());
    auto alta = [&](const char* codigo, int tipo) {
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, ?, ?)"), {cuit(), QString::fromUtf8(codigo), tipo});
    };
    EXPECT_TRUE(Actividades::validoActividad(db(), d, QStringLiteral("461011"), 1, {}).valido()) << "first activity";
    alta("461011", 1);
    auto r = Actividades::validoActividad(db(), d, QStringLiteral("461011"), 2, {});
    EXPECT_EQ(r.control, QStringLiteral("cboNaiibSec_Codigo")) << "same code, whatever the type";
    EXPECT_EQ(r.mensaje, QStringLiteral("Ya existe esa actividad"));
    r = Actividades::validoActividad(db(), d, QStringLiteral("461012"), 1, {});
    EXPECT_EQ(r.mensaje, QStringLiteral("Ya existe la actividad principal"));
    EXPECT_TRUE(Actividades::validoActividad(db(), d, QStringLiteral("461011"), 1, QStringLiteral("461011")).valido())
        << "modifying keeps its own code and type";
    const char* codigos[] = {"461012", "461013", "461014", "461015", "461016", "461017", "461018", "461019", "461021", "461022"};
    for (const char* c : codigos)
        alta(c, 2);
    EXPECT_EQ(Actividades::secundarias(db(), d), 10);
    EXPECT_FALSE(Actividades::admiteOtraSecundaria(10));
    EXPECT_TRUE(Actividades::admiteOtraSecundaria(9));
    r = Actividades::validoActividad(db(), d, QStringLiteral("461011"), 2, QStringLiteral("461011"));
    EXPECT_EQ(r.control, QStringLiteral("cboTipoActividad")) << "turning the principal into an eleventh secondary";
    EXPECT_EQ(r.mensaje, QStringLiteral("Ya existen diez actividades secundarias"));
    EXPECT_TRUE(Actividades::validoActividad(db(), d, QStringLiteral("461023"), 2, QStringLiteral("461022")).valido())
        << "a secondary changing its code stays one of ten";
    EXPECT_EQ(Actividades::codigoNaiib(461011), QStringLiteral("461011"));
    EXPECT_EQ(Actividades::codigoNaiib(1234), QStringLiteral("001234"));
    // Another owner's rows are not counted.
    const auto op = Actividades::duenioOperador(cuit(), kOperador);
    EXPECT_TRUE(Actividades::validoActividad(db(), op, QStringLiteral("461011"), 1, {}).valido());
}

TEST_F(Agente, MemberRules) {
    using R = ReglasIntegrantes::Rechazo;
    auto alta = [&](const QString& c, const char* dni, int cargo) {
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'X', ?, ?, 'F', 1)"), {cuit(), c, QString::fromUtf8(dni), cargo});
    };
    ReglasIntegrantes::Actual nuevo;
    auto r = ReglasIntegrantes::validoIntegrante(db(), cuit(), {QStringLiteral("1"), cuit(), 9}, nuevo);
    EXPECT_EQ(r.foco, R::Cuit);
    EXPECT_EQ(r.mensaje, QStringLiteral("El C.U.I.T. del Integrante no puede ser el mismo que el del Agente."));
    alta(kMiembro, "111", 1); // Presidente, quota 1
    r = ReglasIntegrantes::validoIntegrante(db(), cuit(), {QStringLiteral("111"), kOperador, 9}, nuevo);
    EXPECT_EQ(r.mensaje, QStringLiteral("Ya existe el numero de D.N.I."));
    r = ReglasIntegrantes::validoIntegrante(db(), cuit(), {QStringLiteral("222"), kMiembro, 9}, nuevo);
    EXPECT_EQ(r.mensaje, QStringLiteral("Ya existe el numero de C.U.I.T."));
    r = ReglasIntegrantes::validoIntegrante(db(), cuit(), {QStringLiteral("222"), kOperador, 1}, nuevo);
    EXPECT_EQ(r.foco, R::Cargo);
    EXPECT_EQ(r.mensaje, QStringLiteral("El cargo de Presidente ya fué utilizado."));
    ReglasIntegrantes::Actual mismo{QStringLiteral("111"), kMiembro, 1, true};
    EXPECT_TRUE(ReglasIntegrantes::validoIntegrante(db(), cuit(), {QStringLiteral("111"), kMiembro, 1}, mismo).valido())
        << "keeping one's own position";
    alta(QStringLiteral("20111111112"), "333", 4); // Director suplente, quota 3
    alta(QStringLiteral("20222222223"), "444", 4);
    alta(QStringLiteral("20333333334"), "555", 4);
    r = ReglasIntegrantes::validoIntegrante(db(), cuit(), {QStringLiteral("666"), kOperador, 4}, nuevo);
    EXPECT_EQ(r.mensaje, QStringLiteral("Los 3 cargos de Director suplente ya fueron utilizados."));
    EXPECT_TRUE(ReglasIntegrantes::admiteOtro(9));
    EXPECT_FALSE(ReglasIntegrantes::admiteOtro(10));
}

TEST_F(Agente, OperatorLockCuitChangeAndRetirement) {
    operador(kOperador, Padron::kActivo, true, true);
    EXPECT_FALSE(Padron::bloqueado(db(), kOperador));
    sql(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 1, 0, 2024, 1, 'No')"),
        {cuit()});
    sql(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                       "Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2024, 1, ?, 'OPERADOR', 1, 1)"),
        {cuit(), kOperador});
    EXPECT_TRUE(Padron::bloqueado(db(), kOperador));
    sql(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    EXPECT_FALSE(Padron::bloqueado(db(), kOperador)) << "every declaration generated";
    EXPECT_TRUE(Padron::incluidoEnDeclaraciones(db(), cuit(), kOperador));
    EXPECT_EQ(Padron::eliminoOperador(db(), cuit(), kOperador), Padron::Baja::Retirado);
    EXPECT_EQ(db().BuscarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Est_Codigo"),
                               QStringLiteral("Ope_Cuit = ?"), 0, {kOperador}).toInt(),
              Padron::kRetirado);

    const QString otro = QStringLiteral("20111111112"), nuevo = QStringLiteral("20222222223");
    operador(otro, Padron::kActivo, true, true);
    Padron::cambioCuit(db(), cuit(), otro, nuevo);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("Ope_Cuit = ?"), {nuevo}), 1);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_UbicacionDelPuesto"), QStringLiteral("Ope_Cuit = ?"),
                                   {nuevo}), 1);
    sql(QStringLiteral("UPDATE PadronOperadores SET Ope_Cuit = ? WHERE Ope_Cuit = ?"), {nuevo, otro});
    EXPECT_EQ(Padron::eliminoOperador(db(), cuit(), nuevo), Padron::Baja::Eliminado);
    for (const char* t : {"PadronOperadores", "PadronOperadores_Naiib", "PadronOperadores_UbicacionDelPuesto"})
        EXPECT_EQ(db().ContarRegistros(QString::fromUtf8(t), QStringLiteral("Ope_Cuit = ?"), {nuevo}), 0) << t;
}

TEST_F(Agente, StallCodesContinueFromTheHighest) {
    const QString t = QStringLiteral("PadronOperadores_UbicacionDelPuesto");
    const QString c = QStringLiteral("Cuit = ? AND Ope_Cuit = ?");
    const QVariantList p{cuit(), kOperador};
    EXPECT_EQ(Padron::proximoCodigoPuesto(db(), t, c, p), 1);
    for (int i = 1; i <= 3; ++i)
        sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, ?, 'A', 'B')"), {cuit(), kOperador, i});
    sql(QStringLiteral("DELETE FROM PadronOperadores_UbicacionDelPuesto WHERE Pue_Codigo = 2"));
    EXPECT_EQ(Padron::proximoCodigoPuesto(db(), t, c, p), 4);
    sql(QStringLiteral("DELETE FROM PadronOperadores_UbicacionDelPuesto WHERE Pue_Codigo = 3"));
    EXPECT_EQ(Padron::proximoCodigoPuesto(db(), t, c, p), 2) << "the highest removed is reused";
}

} // namespace
