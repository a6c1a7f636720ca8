#include "agent/Domicilios.h"
#include "apoyo/Entorno.h"

#include <gtest/gtest.h>

using namespace Domicilios;

namespace {

TEST(ChequeoPartida, DigitsOfKnownParcels) {
    const struct {
        const char* partido;
        const char* partida;
        const char* digito;
        const char* prueba;
    } casos[] = {
        {"123", "456789", "2", "sum 174, remainder 9"},
        {"000", "000000", "0", "remainder 0"},
        {"006", "000000", "0", "sum 12, remainder 1"},
        {"005", "000000", "1", "sum 10, remainder 10"},
        {"001", "000001", "7", "last weights of both parts are 2"},
        {"004", "000010", "0", "sum 11"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ChequeoPartida(QString::fromUtf8(c.partido), QString::fromUtf8(c.partida)), QString::fromUtf8(c.digito))
            << c.prueba;
}

TEST(Domicilios, PartidoRangeFollowsTheProvinceCode) {
    EXPECT_EQ(condicionPartidos(kProvinciaPropia), QStringLiteral("c_Partido < 400"));
    EXPECT_EQ(condicionPartidos(kCapital), QStringLiteral("c_Partido = 901"));
    EXPECT_EQ(condicionPartidos(5), QStringLiteral("c_Partido = 999"));
}

Ingreso completo() {
    Ingreso d;
    d.calle = QStringLiteral("SAN MARTÍN");
    d.numero = QStringLiteral("123");
    d.hayLocalidad = d.hayCPostal = d.hayPartido = true;
    return d;
}

TEST(Domicilios, ChecksInTheirOrderWithTheirMessagesAndFocus) {
    struct Caso {
        const char* prueba;
        std::function<void(Ingreso&)> cambio;
        Campo foco;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        {"street with number passes", [](Ingreso&) {}, Campo::Ninguno, ""},
        {"no street, route nor km", [](Ingreso& d) { d.calle.clear(); d.numero.clear(); }, Campo::Calle,
         "Debe Ingresar la Calle o la Ruta y el Kilómetro!"},
        {"street without number nor S/N", [](Ingreso& d) { d.numero.clear(); }, Campo::NroCasa,
         "Debe Ingresar el Nro. de Casa o bien completar 'S/N'!"},
        {"street and route", [](Ingreso& d) { d.ruta = QStringLiteral("3"); d.km = QStringLiteral("12"); }, Campo::Calle,
         "Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro!"},
        {"route 0 counts as a route beside a street", [](Ingreso& d) { d.ruta = QStringLiteral("0"); }, Campo::Calle,
         "Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro!"},
        {"km without route", [](Ingreso& d) { d.calle.clear(); d.numero.clear(); d.km = QStringLiteral("5"); }, Campo::Ruta,
         "Debe Ingresar la Ruta y el Kilómetro!"},
        {"route without km", [](Ingreso& d) { d.calle.clear(); d.numero.clear(); d.ruta = QStringLiteral("2"); d.sinNumero = true; },
         Campo::Ruta, "Debe Ingresar la Ruta y el Kilómetro!"},
        {"route and km need an observation",
         [](Ingreso& d) { d.calle.clear(); d.numero.clear(); d.ruta = QStringLiteral("2"); d.km = QStringLiteral("40"); },
         Campo::Observacion, "Debe Ingresar Alguna Observación para este Domicilio!"},
        {"route, km and observation pass",
         [](Ingreso& d) {
             d.calle.clear(); d.numero.clear(); d.ruta = QStringLiteral("2"); d.km = QStringLiteral("40");
             d.observacion = QStringLiteral("FRENTE AL MERCADO");
         },
         Campo::Ninguno, ""},
        {"S/N needs an observation", [](Ingreso& d) { d.numero.clear(); d.sinNumero = true; }, Campo::Observacion,
         "Debe Ingresar Alguna Observación para este Domicilio!"},
        {"no localidad", [](Ingreso& d) { d.hayLocalidad = false; d.hayCPostal = false; }, Campo::Localidad,
         "Debe Ingresar la Localidad del Domicilio!\nPara ello, indique el Código Postal de la Localidad elegida"},
        {"no postal code", [](Ingreso& d) { d.hayCPostal = false; }, Campo::CPostal,
         "Debe Ingresar el Código Postal del Domicilio!"},
        {"no partido", [](Ingreso& d) { d.hayPartido = false; }, Campo::Partido, "Debe Ingresar el Partido del Domicilio!"},
        {"mail without at sign", [](Ingreso& d) { d.email = QStringLiteral("AGENTE.COM"); }, Campo::Mail,
         "Debe Ingresar una Dirección de Mail Válida!"},
        {"parcel hidden is not checked", [](Ingreso& d) { d.partido = QStringLiteral("1"); }, Campo::Ninguno, ""},
        {"parcel partido 0", [](Ingreso& d) { d.conParcela = true; d.partido = QStringLiteral("000"); }, Campo::NroPartido,
         "Debe Ingresar el número del Partido!"},
        {"parcel partido short", [](Ingreso& d) { d.conParcela = true; d.partido = QStringLiteral("12"); }, Campo::NroPartido,
         "El Partido debe tener tres (3) dígitos!"},
        {"parcel partida 0",
         [](Ingreso& d) { d.conParcela = true; d.partido = QStringLiteral("123"); }, Campo::Partida,
         "Debe Ingresar una Partida Válida!"},
        {"parcel partida short",
         [](Ingreso& d) { d.conParcela = true; d.partido = QStringLiteral("123"); d.partida = QStringLiteral("4567"); },
         Campo::Partida, "La Partida debe tener tres (6) dígitos!"},
        {"parcel without digit",
         [](Ingreso& d) { d.conParcela = true; d.partido = QStringLiteral("123"); d.partida = QStringLiteral("456789"); },
         Campo::Digito, "Debe Ingresar el Dígito Verificador!"},
        {"parcel wrong digit",
         [](Ingreso& d) {
             d.conParcela = true; d.partido = QStringLiteral("123"); d.partida = QStringLiteral("456789");
             d.digito = QStringLiteral("3");
         },
         Campo::NroPartido, "Este Partido-Partida-Dígito no es válido"},
        {"parcel right digit",
         [](Ingreso& d) {
             d.conParcela = true; d.partido = QStringLiteral("123"); d.partida = QStringLiteral("456789");
             d.digito = QStringLiteral("2");
         },
         Campo::Ninguno, ""},
    };
    for (const Caso& c : casos) {
        Ingreso d = completo();
        c.cambio(d);
        const Rechazo r = validoIngreso(d);
        EXPECT_EQ(r.foco, c.foco) << c.prueba;
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje)) << c.prueba;
    }
}

class Parcela : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    void TearDown() override { sesion.cerrarTodo(); }
    void domicilio(const QString& persona, int tipo, const char* pdo, const char* pda, int dv, bool borrado = false) {
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif, n_NroPdo, n_NroPda, n_DigitoV, "
                           "t_Borrado) VALUES (?, ?, ?, '', ?, ?, ?, ?)"),
            {Entorno::kCuitDigitos, persona, tipo, QString::fromUtf8(pdo), QString::fromUtf8(pda), dv,
             borrado ? QVariant(QStringLiteral("S")) : QVariant()});
    }
    bool usada(const QString& persona, int tipo, const char* pdo, const char* pda, int dv) {
        return partidaUsada(sesion.declaraciones, Entorno::kCuitDigitos, persona, tipo, QString::fromUtf8(pdo),
                            QString::fromUtf8(pda), dv);
    }
    Entorno entorno;
    Sesion sesion;
    const QString miembro = QStringLiteral("20123456786");
};

TEST_F(Parcela, AMemberCannotUseTheAgentsParcelButTheMarketAddressCan) {
    domicilio(Entorno::kCuitDigitos, Fiscal, "123", "456789", 2);
    EXPECT_TRUE(usada(miembro, Integrante, "123", "456789", 2));
    EXPECT_FALSE(usada(Entorno::kCuitDigitos, Mercado, "123", "456789", 2));
    EXPECT_FALSE(usada(miembro, Integrante, "123", "456780", 2)) << "another partida";
}

TEST_F(Parcela, AgentAddressesOnlyMeetMembersParcelsAndRemovedRowsDoNotCount) {
    domicilio(miembro, Integrante, "004", "000010", 0);
    EXPECT_TRUE(usada(Entorno::kCuitDigitos, Fiscal, "004", "000010", 0)) << "digit 0 is found again";
    EXPECT_FALSE(usada(miembro, Integrante, "004", "000010", 0)) << "the member's own address";
    domicilio(QStringLiteral("27123456780"), Integrante, "005", "000000", 1, true);
    EXPECT_FALSE(usada(miembro, Integrante, "005", "000000", 1));
}

} // namespace
