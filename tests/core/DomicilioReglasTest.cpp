/*
 * Checks an address form in three stages: the rules on the typed fields alone, those that need the
 * stored addresses, and how an accepted address is written. Field tests start from one valid
 * Ingreso and change what the case needs, so the rejection points at the rule under test. Database
 * tests share the Parcela fixture, which opens a session for each test and seeds rows with plain
 * SQL. Sample parcels carry digits that satisfy ChequeoPartida, because a wrong digit is reported
 * before the search for a repeated parcel.
 */
#include "agent/Domicilios.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace Domicilios;

namespace {

// Weights 4, 3, 2 over the partido and 7 down to 2 over the partida reproduce the sums listed. For
// 123-456789 that is 16 + 158 = 174, which leaves 9 modulo 11, and the digit is 11 - 9 = 2. Two
// remainders have no one-digit complement: 0 would give 11 and 1 would give 10, and both map to
// digit 0.
TEST(ChequeoPartida, DigitosDePartidasConocidas) {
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
        EXPECT_EQ(ChequeoPartida(QString::fromUtf8(c.partido), QString::fromUtf8(c.partida)),
                  QString::fromUtf8(c.digito))
            << c.prueba;
}

// The SQL condition narrows the partidos to the chosen province: codes under 400 for the own one,
// the single code 901 for the capital, and the single code 999 for another province, here 5.
TEST(Domicilios, LosPartidosPosiblesSiguenALaProvincia) {
    EXPECT_EQ(condicionPartidos(kProvinciaPropia), QStringLiteral("c_Partido < 400"));
    EXPECT_EQ(condicionPartidos(kCapital), QStringLiteral("c_Partido = 901"));
    EXPECT_EQ(condicionPartidos(5), QStringLiteral("c_Partido = 999"));
}

// Builds a plain entry that validoIngreso accepts: a street with a number, and locality, postal
// code and partido marked as present. The parcel flag keeps its default, so parcel fields filled
// in later are ignored until conParcela is set too.
Ingreso completo() {
    Ingreso d;
    d.calle = QStringLiteral("SAN MARTÍN");
    d.numero = QStringLiteral("123");
    d.hayLocalidad = d.hayCPostal = d.hayPartido = true;
    return d;
}

// The parcel that 123-456789 takes (its digit is 2).
void conParcela(Ingreso& d, const char* digito = "2") {
    // Without this flag the three fields below are not looked at. A case that wants the partido or
    // the partida wrong calls this helper first and overwrites that field afterwards.
    d.conParcela = true;
    d.partido = QStringLiteral("123");
    d.partida = QStringLiteral("456789");
    d.digito = QString::fromUtf8(digito);
}

// One row of the validation table. cambio edits a fresh valid entry in place; control and mensaje
// are the field and the text expected in the Rechazo, both empty when the entry must pass.
struct CasoIngreso {
    const char* prueba;
    std::function<void(Ingreso&)> cambio;
    const char* control;
    const char* mensaje;
};

// Street and route exclude each other: an entry has either a street with a number or S/N, or a
// route with its kilometre. Route and S/N addresses also need an observation. Parcel rules come
// into play once conParcela is on.
const CasoIngreso kIngresos[] = {
    {"calle con numero pasa", [](Ingreso&) {}, "", ""},
    {"sin calle ruta ni km",
     [](Ingreso& d) {
         d.calle.clear();
         d.numero.clear();
     },
     "VTB_Calle", "Debe Ingresar la Calle o la Ruta y el Kilómetro!"},
    {"calle sin numero ni S/N", [](Ingreso& d) { d.numero.clear(); }, "VTB_NroCasa",
     "Debe Ingresar el Nro. de Casa o bien completar 'S/N'!"},
    {"calle y ruta",
     [](Ingreso& d) {
         d.ruta = QStringLiteral("3");
         d.km = QStringLiteral("12");
     },
     "VTB_Calle", "Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro!"},
    {"ruta 0 cuenta como ruta junto a una calle", [](Ingreso& d) { d.ruta = QStringLiteral("0"); }, "VTB_Calle",
     "Si Ingresa la Calle y el Número No debe indicar la Ruta y/o el Kilómetro!"},
    {"km sin ruta",
     [](Ingreso& d) {
         // With street and number gone, a kilometre alone is read as an unfinished route, so the
         // message asks for the route and not for a street.
         d.calle.clear();
         d.numero.clear();
         d.km = QStringLiteral("5");
     },
     "VTB_Ruta", "Debe Ingresar la Ruta y el Kilómetro!"},
    {"ruta sin km",
     [](Ingreso& d) {
         d.calle.clear();
         d.numero.clear();
         d.ruta = QStringLiteral("2");
         // S/N excuses a missing house number only. It does not stand in for the kilometre, so the
         // route message still comes out.
         d.sinNumero = true;
     },
     "VTB_Ruta", "Debe Ingresar la Ruta y el Kilómetro!"},
    {"ruta y km piden una observacion",
     [](Ingreso& d) {
         d.calle.clear();
         d.numero.clear();
         d.ruta = QStringLiteral("2");
         d.km = QStringLiteral("40");
     },
     "Txt_Observacion", "Debe Ingresar Alguna Observación para este Domicilio!"},
    {"ruta km y observacion pasan",
     [](Ingreso& d) {
         d.calle.clear();
         d.numero.clear();
         d.ruta = QStringLiteral("2");
         d.km = QStringLiteral("40");
         d.observacion = QStringLiteral("FRENTE AL MERCADO");
     },
     "", ""},
    {"S/N pide una observacion",
     [](Ingreso& d) {
         d.numero.clear();
         // S/N satisfies the house-number rule; the entry then reaches the observation rule and
         // fails there.
         d.sinNumero = true;
     },
     "Txt_Observacion", "Debe Ingresar Alguna Observación para este Domicilio!"},
    {"sin localidad",
     [](Ingreso& d) {
         d.hayLocalidad = false;
         // Both are missing, yet the locality is the one reported, so its rule must be tested
         // before the one for the postal code.
         d.hayCPostal = false;
     },
     "Cbo_Localidad",
     "Debe Ingresar la Localidad del Domicilio!\nPara ello, indique el Código Postal de la Localidad "
     "elegida"},
    {"sin codigo postal", [](Ingreso& d) { d.hayCPostal = false; }, "Cbo_CPostal",
     "Debe Ingresar el Código Postal del Domicilio!"},
    {"sin partido", [](Ingreso& d) { d.hayPartido = false; }, "Cbo_Partido", "Debe Ingresar el Partido del Domicilio!"},
    {"correo sin arroba", [](Ingreso& d) { d.email = QStringLiteral("AGENTE.COM"); }, "VTB_Mail",
     "Debe Ingresar una Dirección de Mail Válida!"},
    {"parcela oculta no se revisa", [](Ingreso& d) { d.partido = QStringLiteral("1"); }, "", ""},
    {"partido 0",
     [](Ingreso& d) {
         conParcela(d);
         // Three digits long, so the length rule would accept it; the rejection comes from the
         // value being zero.
         d.partido = QStringLiteral("000");
     },
     "Vtb_Partido", "Debe Ingresar el número del Partido!"},
    {"partido corto",
     [](Ingreso& d) {
         conParcela(d);
         // Not zero but only two digits, so it passes the missing-partido rule and fails on
         // length.
         d.partido = QStringLiteral("12");
     },
     "Vtb_Partido", "El Partido debe tener tres (3) dígitos!"},
    {"partida 0",
     [](Ingreso& d) {
         conParcela(d);
         // An empty partida gets the text for an invalid one, not the text about its length, which
         // fixes the order of the two rules.
         d.partida.clear();
     },
     "Vtb_Partida", "Debe Ingresar una Partida Válida!"},
    {"partida corta",
     [](Ingreso& d) {
         conParcela(d);
         d.partida = QStringLiteral("4567");
     },
     "Vtb_Partida", "La Partida debe tener tres (6) dígitos!"},
    {"parcela sin digito", [](Ingreso& d) { conParcela(d, ""); }, "Vtb_Digito", "Debe Ingresar el Dígito Verificador!"},
    {"digito equivocado", [](Ingreso& d) { conParcela(d, "3"); }, "Vtb_Partido",
     "Este Partido-Partida-Dígito no es válido"},
    {"digito correcto", [](Ingreso& d) { conParcela(d); }, "", ""},
};

class IngresoDomicilio : public ::testing::TestWithParam<CasoIngreso> {};

// Each case works on its own completo(), so a change cannot leak into the next one. The rejection
// must name the field as well as the text.
TEST_P(IngresoDomicilio, validoIngreso) {
    const CasoIngreso& c = GetParam();
    Ingreso d = completo();
    c.cambio(d);
    const Rechazo r = validoIngreso(d);
    EXPECT_EQ(r.control, QString::fromUtf8(c.control));
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    // The first character is the terminator only in an empty text, so valido() must be true
    // exactly for the rows that expect no message.
    EXPECT_EQ(r.valido(), *c.mensaje == '\0');
}

INSTANTIATE_TEST_SUITE_P(Casos, IngresoDomicilio, ::testing::ValuesIn(kIngresos), NombrePorDescripcion());

class Parcela : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    void TearDown() override { sesion.cerrarTodo(); }
    // Writes the row with SQL instead of guardar, so the searches are tested independently of the
    // save. T_TModif gets an empty text because the column refuses null. A live row has null in
    // t_Borrado, a removed one has 'S'.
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
    // Members are destroyed in reverse order, so the session goes before the environment it was
    // started from. Keep entorno first.
    Entorno entorno;
    Sesion sesion;
    const QString miembro = QStringLiteral("20123456786");
};

// The stored parcel belongs to the agent's fiscal address. A member may not repeat it, while the
// agent's own market address may.
TEST_F(Parcela, UnIntegranteNoUsaLaPartidaDelAgentePeroElMercadoSi) {
    domicilio(Entorno::kCuitDigitos, Fiscal, "123", "456789", 2);
    EXPECT_TRUE(usada(miembro, Integrante, "123", "456789", 2));
    EXPECT_FALSE(usada(Entorno::kCuitDigitos, Mercado, "123", "456789", 2));
    EXPECT_FALSE(usada(miembro, Integrante, "123", "456780", 2)) << "another partida";
}

// The clash also works the other way: a member's parcel blocks the agent's fiscal address. It does
// not block the member's own address, so a saved address can be validated again unchanged.
TEST_F(Parcela, ElAgenteSoloChocaConIntegrantesYLasFilasBorradasNoCuentan) {
    domicilio(miembro, Integrante, "004", "000010", 0);
    // Digit 0 is a real value here. A search that took 0 for an empty digit would miss this row.
    EXPECT_TRUE(usada(Entorno::kCuitDigitos, Fiscal, "004", "000010", 0)) << "digit 0 is found again";
    EXPECT_FALSE(usada(miembro, Integrante, "004", "000010", 0)) << "the member's own address";
    // The removed row belongs to a different person, so the exclusion of one's own address cannot
    // explain the result below; only the removal mark can.
    domicilio(QStringLiteral("27123456780"), Integrante, "005", "000000", 1, true);
    EXPECT_FALSE(usada(miembro, Integrante, "005", "000000", 1));
}

struct CasoPartida {
    const char* prueba;
    bool delAgente; // the agent's own address (fiscal or market) rather than the member's
    int tipo;
    const char* partido;
    const char* partida;
    const char* digito;
    bool valido;
    const char* mensaje;
};

const char* const kRepetida = "Este Partido-Partida-Dígito ya fué ingresado en otro Domicilio!";

// The agent's fiscal address holds 123-456789-2, a member's 004-000010-0, and a removed member
// address 001-000001-7.
const CasoPartida kPartidas[] = {
    {"un integrante no usa la partida del agente", false, Integrante, "123", "456789", "2", false, kRepetida},
    {"el mercado comparte la partida del fiscal", true, Mercado, "123", "456789", "2", true, ""},
    {"el fiscal no usa la partida de un integrante", true, Fiscal, "004", "000010", "0", false, kRepetida},
    {"la direccion propia del integrante no choca consigo", false, Integrante, "004", "000010", "0", true, ""},
    {"una fila borrada no cuenta", false, Integrante, "001", "000001", "7", true, ""},
    {"otra partida pasa", false, Integrante, "123", "456780", "9", true, ""},
    {"el digito equivocado se informa antes que la repeticion", false, Integrante, "123", "456789", "3", false,
     "Este Partido-Partida-Dígito no es válido"},
};

// One start-up for the whole table: the cases only read.
TEST_F(Parcela, validoDomicilio) {
    domicilio(Entorno::kCuitDigitos, Fiscal, "123", "456789", 2);
    domicilio(miembro, Integrante, "004", "000010", 0);
    domicilio(QStringLiteral("27123456780"), Integrante, "001", "000001", 7, true);
    for (const CasoPartida& c : kPartidas) {
        SCOPED_TRACE(c.prueba);
        Ingreso d = completo();
        d.conParcela = true;
        d.partido = QString::fromUtf8(c.partido);
        d.partida = QString::fromUtf8(c.partida);
        d.digito = QString::fromUtf8(c.digito);
        const QString persona = c.delAgente ? Entorno::kCuitDigitos : miembro;
        // The first CUIT is the declaring agent's and persona is whose address is being checked;
        // the two are equal for the agent's own addresses.
        const Rechazo r = validoDomicilio(sesion.declaraciones, Entorno::kCuitDigitos, persona, c.tipo, d);
        EXPECT_EQ(r.valido(), c.valido);
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
        // A wrong digit and a repeated parcel both point to the partido field, so only the text
        // tells them apart.
        EXPECT_EQ(r.control, c.valido ? QString() : QStringLiteral("Vtb_Partido"));
    }
}

// The table above shows this parcel refused to a member when conParcela is on. Here the flag stays
// off, so the typed parcel is ignored and the entry passes.
TEST_F(Parcela, SinParcelaALaVistaNoSeBuscaRepetida) {
    domicilio(Entorno::kCuitDigitos, Fiscal, "123", "456789", 2);
    Ingreso d = completo();
    d.partido = QStringLiteral("123");
    d.partida = QStringLiteral("456789");
    d.digito = QStringLiteral("2");
    EXPECT_TRUE(validoDomicilio(sesion.declaraciones, Entorno::kCuitDigitos, miembro, Integrante, d).valido());
}

} // namespace

namespace {

Domicilio paraGuardar() {
    Domicilio d;
    // Assigns only the Ingreso part of the Domicilio; what the derived type adds is filled in
    // below.
    static_cast<Ingreso&>(d) = completo();
    d.numero = QStringLiteral("");
    d.ruta = QStringLiteral("");
    // The surrounding spaces must go and the leading zero must stay: the row keeps 0221.
    d.telPref = QStringLiteral(" 0221 ");
    d.telNro = QStringLiteral("4567890");
    d.codProvincia = kProvinciaPropia;
    d.codCPostal = 1900;
    d.codPartido = 55;
    d.codLocalidad = QVariant();
    // A partido of zeros is stored as null, while the partida and the digit typed beside it are
    // still written.
    d.partido = QStringLiteral("000");
    d.partida = QStringLiteral("456789");
    d.digito = QStringLiteral("2");
    return d;
}

} // namespace

// The save writes what was typed as the row keeps it: cleared numbers null, codes as chosen, a
// parcel of zeros as none, and an address typed over a removed one brought back.
TEST_F(Parcela, GuardarEscribeLaFilaYDevuelveLaBorrada) {
    // This row has the same agent, person and type as the address saved next. Those three columns
    // are the table's primary key, so the save has to reuse the row.
    domicilio(miembro, Integrante, "004", "000010", 0, true);
    guardar(sesion.declaraciones, Entorno::kCuitDigitos, miembro, Integrante, paraGuardar());
    auto rs = sesion.declaraciones.AbrirRecordset(
        QStringLiteral("SELECT * FROM Domicilio WHERE Cuit = ? AND Int_Cuit = ? AND n_TipoDom = ?"),
        {Entorno::kCuitDigitos, miembro, int(Integrante)});
    // The query does not filter on t_Borrado, so a count of one shows that no second row was
    // added. The assertion is fatal because the reads below need a row.
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_TRUE(rs->Valor(QStringLiteral("t_Borrado")).isNull());
    EXPECT_EQ(rs->Valor(QStringLiteral("t_Calle")).toString(), QStringLiteral("SAN MARTÍN"));
    EXPECT_TRUE(rs->Valor(QStringLiteral("n_Numero")).isNull());
    EXPECT_EQ(rs->Valor(QStringLiteral("n_Ruta")).toInt(), 0);
    EXPECT_EQ(rs->Valor(QStringLiteral("n_TelPref")).toString(), QStringLiteral("0221"));
    EXPECT_EQ(rs->Valor(QStringLiteral("n_TelNro")).toLongLong(), 4567890);
    EXPECT_EQ(rs->Valor(QStringLiteral("n_CPostal")).toInt(), 1900);
    EXPECT_EQ(rs->Valor(QStringLiteral("n_Partido")).toInt(), 55);
    EXPECT_TRUE(rs->Valor(QStringLiteral("n_Localidad")).isNull());
    EXPECT_TRUE(rs->Valor(QStringLiteral("n_NroPdo")).isNull());
    EXPECT_EQ(rs->Valor(QStringLiteral("n_NroPda")).toString(), QStringLiteral("456789"));
    EXPECT_EQ(rs->Valor(QStringLiteral("n_DigitoV")).toInt(), 2);

    // The other path of guardar: the agent has no fiscal row yet, so one has to be inserted. The
    // literal 1 in the query below pins the value under which Fiscal is stored.
    Domicilio nuevo = paraGuardar();
    nuevo.calle = QStringLiteral("BELGRANO");
    guardar(sesion.declaraciones, Entorno::kCuitDigitos, Entorno::kCuitDigitos, Fiscal, nuevo);
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("Domicilio"), QStringLiteral("t_Calle"),
                               QStringLiteral("Int_Cuit = ? AND n_TipoDom = 1"), QVariant(), {Entorno::kCuitDigitos})
                  .toString(),
              QStringLiteral("BELGRANO"));
}
