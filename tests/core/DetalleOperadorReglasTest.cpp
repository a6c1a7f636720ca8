// The rules of what a declared operator traded: its sellers and buyers, its goods and its total
// sold to final consumers, over the complete declaration of January 2024.
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "db/Recordset.h"
#include "declarations/Contrapartes.h"
#include "declarations/Mercaderias.h"
#include "declarations/ResumenDDJJ.h"

#include <gtest/gtest.h>

using namespace DeclaracionDatos;
using Contrapartes::Lado;

namespace {

const QString kNorte = QStringLiteral("20222333444");  // sellers 20333444555, 20100100100; buyer 30555666777
const QString kGarcia = QStringLiteral("20111222333"); // seller 27444555666; buyer 30555666777

// Loads the complete January 2024 declaration and offers shortcuts to query one operator inside
// it. The text from condicion and the values from parametros belong together and must come from
// the same key.
class Detalle : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
    }
    void TearDown() override { sesion.cerrarTodo(); }
    ConexionBD& db() { return sesion.declaraciones; }
    static DetalleOperador de(const QString& ope) { return DetalleOperador::de(enero2024(), ope); }
    // Requires exactly one row with a null total. An operator that is missing altogether counts 0
    // and gives false, so it is not mistaken for one with an empty total.
    bool sinTotalCF(const QString& ope) {
        return db().ContarRegistros(QStringLiteral("DatosOperadores"),
                                    de(ope).condicion() + QStringLiteral(" AND Com_TotalVendidoCF IS NULL"),
                                    de(ope).parametros()) == 1;
    }
    // The text passed as default makes a missing row distinguishable from a stored null.
    QVariant totalCF(const QString& ope) {
        return db().BuscarValor(QStringLiteral("DatosOperadores"), QStringLiteral("Com_TotalVendidoCF"),
                                de(ope).condicion(), QStringLiteral("<sin fila>"), de(ope).parametros());
    }

    Entorno entorno;
    Sesion sesion;
};

struct CasoContraparte {
    const char* prueba;
    Lado lado;
    const char* operador;
    const char* cuit;
    const char* actual; // stored CUIT of the modified row; empty while adding
    const char* control;
    const char* mensaje; // empty: accepted
};

// A CUIT must be unique within one operator and one side only. For 20222333444, the seller
// 20-33344455-5 is refused because its digits match a stored seller, while 27444555666 passes as
// it sells to the other operator, and 30555666777 passes though it is already a buyer. When
// modifying, the row's own CUIT is ignored but 20100100100, held by another row, is refused. The
// agent and the operator itself are refused on both sides.
const CasoContraparte kContrapartes[] = {
    {"vendedor nuevo", Lado::Vendedores, "20222333444", "20999888777", "", "", ""},
    {"vendedor con guiones se compara por sus digitos", Lado::Vendedores, "20222333444", "20-33344455-5", "",
     "txtVen_CUIT", "Ya existe el numero de C.U.I.T."},
    {"vendedor repetido del operador", Lado::Vendedores, "20222333444", "20333444555", "", "txtVen_CUIT",
     "Ya existe el numero de C.U.I.T."},
    {"modificar un vendedor sin cambiar su CUIT", Lado::Vendedores, "20222333444", "20333444555", "20333444555", "",
     ""},
    {"modificar un vendedor con el CUIT de otro", Lado::Vendedores, "20222333444", "20100100100", "20333444555",
     "txtVen_CUIT", "Ya existe el numero de C.U.I.T."},
    {"el vendedor de otro operador se acepta", Lado::Vendedores, "20222333444", "27444555666", "", "", ""},
    {"un comprador del mismo operador puede ser vendedor", Lado::Vendedores, "20222333444", "30555666777", "", "", ""},
    {"vendedor con el CUIT del agente", Lado::Vendedores, "20222333444", "30-71234567-1", "", "txtVen_CUIT",
     "El C.U.I.T. del Vendedor no puede ser el mismo que el del Agente."},
    {"vendedor con el CUIT del operador", Lado::Vendedores, "20222333444", "20222333444", "", "txtVen_CUIT",
     "El C.U.I.T. del Vendedor no puede ser el mismo que el del Operador."},
    {"comprador repetido del operador", Lado::Compradores, "20111222333", "30555666777", "", "txtCom_CUIT",
     "Ya existe el numero de C.U.I.T."},
    {"comprador con el CUIT del agente", Lado::Compradores, "20111222333", "30712345671", "", "txtCom_CUIT",
     "El C.U.I.T. del Comprador no puede ser el mismo que el del Agente."},
    {"comprador con el CUIT del operador", Lado::Compradores, "20111222333", "20-11122233-3", "", "txtCom_CUIT",
     "El C.U.I.T. del Comprador no puede ser el mismo que el del Operador."},
    {"un vendedor del mismo operador puede ser comprador", Lado::Compradores, "20111222333", "27444555666", "", "", ""},
    {"modificar un comprador sin cambiar su CUIT", Lado::Compradores, "20111222333", "30555666777", "30555666777", "",
     ""},
};

// Joins the loaded data with the table of cases; each row is checked against a declaration in its
// initial state.
class ReglaContraparte : public Detalle, public ::testing::WithParamInterface<CasoContraparte> {};

TEST_P(ReglaContraparte, validoContraparte) {
    const CasoContraparte& c = GetParam();
    // An empty stored CUIT tells the rule that a row is being added, so there is no own row to
    // leave out of the search for duplicates.
    const Rechazo r = Contrapartes::validoContraparte(db(), de(QString::fromUtf8(c.operador)), c.lado,
                                                      QString::fromUtf8(c.cuit), QString::fromUtf8(c.actual));
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(r.control, QString::fromUtf8(c.control));
}

INSTANTIATE_TEST_SUITE_P(Casos, ReglaContraparte, ::testing::ValuesIn(kContrapartes), NombrePorDescripcion());

// One attempt to save a good, with the control and message expected if it is refused; both are
// empty when it is accepted.
struct CasoMercaderia {
    const char* prueba;
    const char* operador;
    const char* codigo;
    const char* descripcion;
    bool modificando; // the row "MAN-01" / "Manzana roja"
    const char* control;
    const char* mensaje;
};

// Code and description must each be unique within an operator, and the code is looked at first:
// MAN-01 with "Manzana roja" repeats both and reports only the code. Modifying that good may keep
// its own values but not take "Pera", which belongs to another. A different operator may use the
// same pair freely.
const CasoMercaderia kMercaderias[] = {
    {"mercaderia nueva", "20222333444", "BAN-01", "Banana", false, "", ""},
    {"codigo repetido", "20222333444", "MAN-01", "Manzana verde", false, "txtMer_Codigo",
     "Ya existe ese código de mercadería."},
    {"descripcion repetida", "20222333444", "MAN-02", "Manzana roja", false, "txtMer_Descripcion",
     "Ya existe esa mercadería."},
    {"el codigo se controla antes que la descripcion", "20222333444", "MAN-01", "Manzana roja", false, "txtMer_Codigo",
     "Ya existe ese código de mercadería."},
    {"modificar sin cambiar codigo ni descripcion", "20222333444", "MAN-01", "Manzana roja", true, "", ""},
    {"modificar con la descripcion de otra", "20222333444", "MAN-01", "Pera", true, "txtMer_Descripcion",
     "Ya existe esa mercadería."},
    {"modificar con el codigo de otra", "20222333444", "", "Manzana roja", true, "txtMer_Codigo",
     "Ya existe ese código de mercadería."},
    {"otro operador puede tener el mismo codigo y descripcion", "20111222333", "MAN-01", "Manzana roja", false, "", ""},
};

class ReglaMercaderia : public Detalle, public ::testing::WithParamInterface<CasoMercaderia> {};

TEST_P(ReglaMercaderia, validoMercaderia) {
    const CasoMercaderia& c = GetParam();
    // Left as constructed it stands for a new good. When modifying, it carries the values now
    // stored, so that the rule does not take the good for a duplicate of itself.
    Mercaderias::Actual actual;
    if (c.modificando)
        actual = {QStringLiteral("MAN-01"), QStringLiteral("Manzana roja"), true};
    const Rechazo r = Mercaderias::validoMercaderia(
        db(), de(QString::fromUtf8(c.operador)), QString::fromUtf8(c.codigo), QString::fromUtf8(c.descripcion), actual);
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    EXPECT_EQ(r.control, QString::fromUtf8(c.control));
}

INSTANTIATE_TEST_SUITE_P(Casos, ReglaMercaderia, ::testing::ValuesIn(kMercaderias), NombrePorDescripcion());

// With four goods a fifth still fits; with five no more do. The count can already be above the
// limit, as with 7, so the rule has to compare by order and not just test for equality with five.
TEST(Mercaderias, HastaCincoPorPantalla) {
    EXPECT_TRUE(Mercaderias::admiteOtra(0));
    EXPECT_TRUE(Mercaderias::admiteOtra(4));
    EXPECT_FALSE(Mercaderias::admiteOtra(5));
    EXPECT_FALSE(Mercaderias::admiteOtra(7)) << "more after an import";
}

// Saving changes the row of one operator only: after 250.75 is stored for the first, the other
// still has its 1234.5.
TEST_F(Detalle, ElTotalDeConsumidorFinalSeGuardaYUnoVacioQuedaNulo) {
    QString error;
    ASSERT_TRUE(Contrapartes::guardoTotalConsumidorFinal(db(), de(kGarcia), 250.75, &error)) << error.toStdString();
    EXPECT_DOUBLE_EQ(totalCF(kGarcia).toDouble(), 250.75);
    EXPECT_DOUBLE_EQ(totalCF(kNorte).toDouble(), 1234.5) << "only that operator";

    // This operator starts with a total, so the null found afterwards is the result of the save
    // and not of the loaded data.
    ASSERT_TRUE(Contrapartes::guardoTotalConsumidorFinal(db(), de(kNorte), QVariant(), &error));
    EXPECT_TRUE(sinTotalCF(kNorte)) << "an empty box stores null";
    EXPECT_FALSE(db().EnTransaccion());
}

// An update that finds no row is not an error for SQL, so the function has to notice it and report
// failure. It must not add the missing operator either, nor leave its transaction open.
TEST_F(Detalle, ElTotalDeUnOperadorQueYaNoEstaNoSeDaPorGuardado) {
    QString error;
    EXPECT_FALSE(Contrapartes::guardoTotalConsumidorFinal(db(), de(QStringLiteral("23999888777")), 10, &error));
    EXPECT_EQ(error, Contrapartes::mensajeOperadorAusente());
    EXPECT_FALSE(db().EnTransaccion());
    EXPECT_FALSE(db().ExisteRegistro(QStringLiteral("DatosOperadores"), QStringLiteral("Ope_Cuit = '23999888777'")));
}

// Fills the key of a new row through asignarClave, starting from a CUIT written with hyphens. The
// row is then searched with the plain digits of kGarcia, so it is found only if the hyphens were
// dropped on storing.
TEST_F(Detalle, ClaveDeUnaFilaNueva) {
    // The condition 0 is false for every row, so the recordset knows the table's columns but
    // brings no data; it serves only to add.
    auto rs = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosVendedores WHERE 0"));
    rs->AddNew();
    DetalleOperador::de(ClaveDDJJ{QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 1},
                        QStringLiteral("20-11122233-3"))
        .asignarClave(*rs);
    // The key covers the declaration and the operator; the seller's own columns are set
    // separately, before Update writes the row.
    rs->Asignar(QStringLiteral("Ven_Cuit"), QStringLiteral("20999888777"));
    rs->Asignar(QStringLiteral("Ven_CantOperaciones"), 1);
    rs->Asignar(QStringLiteral("Ven_TotalComprado"), 1.5);
    rs->Update();
    EXPECT_TRUE(db().ExisteRegistro(QStringLiteral("DatosVendedores"),
                                    de(kGarcia).condicion() + QStringLiteral(" AND Ven_Cuit = '20999888777'"),
                                    de(kGarcia).parametros()))
        << "the operator's CUIT stored as digits";
}

// Counts rows, not distinct CUITs: the buyer 30555666777 appears under both operators and counts
// as two. The three sellers are two of one operator and one of the other.
TEST_F(Detalle, CantidadesDeUnaDeclaracion) {
    const ResumenDDJJ::Cantidades c = ResumenDDJJ::contar(db(), enero2024());
    EXPECT_EQ(c.operadores, 2);
    EXPECT_EQ(c.vendedores, 3);
    EXPECT_EQ(c.compradores, 2);
    EXPECT_EQ(c.mercaderias, 2);
    // A declaration without detail gives zeros. Adding the four counts checks them at once, as
    // none can be negative.
    const ResumenDDJJ::Cantidades otra = ResumenDDJJ::contar(db(), marzo2024());
    EXPECT_EQ(otra.operadores + otra.vendedores + otra.compradores + otra.mercaderias, 0);
}

// Translates the name of a branch into the short key that ramaConDatos and eliminarRama receive.
// The translation goes one way: given "consu", which is already a key, it returns empty. Originals
// and rectifications are checked for the operators and presentation branches, and a fines
// declaration has "mul" but not "consu".
TEST(ResumenDDJJ, RamasPorNombreYPorTipo) {
    EXPECT_EQ(ResumenDDJJ::claveRama(QStringLiteral("operadores")), QStringLiteral("consu"));
    EXPECT_EQ(ResumenDDJJ::claveRama(QStringLiteral("presentacion")), QStringLiteral("liq"));
    EXPECT_EQ(ResumenDDJJ::claveRama(QStringLiteral("multas")), QStringLiteral("mul"));
    EXPECT_TRUE(ResumenDDJJ::claveRama(QStringLiteral("consu")).isEmpty());
    EXPECT_TRUE(ResumenDDJJ::tieneRama(TipoDDJJ::Original, QStringLiteral("consu")));
    EXPECT_TRUE(ResumenDDJJ::tieneRama(TipoDDJJ::Rectificativa, QStringLiteral("liq")));
    EXPECT_FALSE(ResumenDDJJ::tieneRama(TipoDDJJ::Rectificativa, QStringLiteral("mul")));
    EXPECT_TRUE(ResumenDDJJ::tieneRama(TipoDDJJ::Multa, QStringLiteral("mul")));
    EXPECT_FALSE(ResumenDDJJ::tieneRama(TipoDDJJ::Multa, QStringLiteral("consu")));
}

} // namespace
