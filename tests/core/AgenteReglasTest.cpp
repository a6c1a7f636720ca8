/*
 * Checks the rules about the agent, its members, its activities and the operators of its register,
 * most of them against a real database. The Agente fixture gives each test a session of its own,
 * and tests write rows with its helpers before calling the rule. Table-driven tests take valid
 * input, let a row spoil it and compare the control and message of the Rechazo, where two empty
 * texts mean accepted. Cases that share a database undo their rows by transaction or savepoint, so
 * no case may rely on what an earlier one wrote. The last tests cover saving: what is stored, what
 * is removed with it and that a failure leaves nothing behind.
 */
#include "agent/Actividades.h"
#include "agent/DatosAgente.h"
#include "agent/ReglasIntegrantes.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"
#include "operators/Padron.h"

#include <QDate>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Characters 3 to 10 of this C.U.I.T., "12345678", are the D.N.I. the fixtures store for the
// member.
const QString kMiembro = QStringLiteral("20123456786");
const QString kOperador = QStringLiteral("27123456780");
// Exactly ten, the number at which another secondary is refused. The principal 461011 is left out
// on purpose, so that a test can store both without repeating a code.
const char* const kSecundarias[] = {"461012", "461013", "461014", "461015", "461016",
                                    "461017", "461018", "461019", "461021", "461022"};

// Each TEST_F gets a new instance, and so a new environment and session: rows written by one test
// are not there for the next. The helpers write straight to the tables without going through the
// rules, which lets a test set up states the rules would refuse.
class Agente : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    // Closes the databases while the environment still exists.
    void TearDown() override { sesion.cerrarTodo(); }
    ConexionBD& db() { return sesion.declaraciones; }
    void sql(const QString& texto, const QVariantList& p = {}) { db().EjecutarSQL(texto, p); }
    const QString& cuit() const { return Entorno::kCuitDigitos; }
    void actividad(const char* codigo, int tipo) {
        // No column list, so the values follow the table's order: owner, code, type. Type 1 is the
        // principal activity and 2 a secondary one.
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, ?, ?)"),
            {cuit(), QString::fromUtf8(codigo), tipo});
    }
    // The type says which address it is: 1 fiscal, 2 market, 3 a member's. For the first two the
    // person is the agent itself, so its C.U.I.T. goes in both columns.
    void domicilio(const QString& persona, int tipo) {
        sql(QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, ?, '')"),
            {cuit(), persona, tipo});
    }
    // The two flags leave out the principal activity or the stall, the two things an active
    // operator is asked for.
    void operador(const QString& ope, int estado, bool actividad, bool puesto) {
        sql(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                           "VALUES (?, ?, 'OPERADOR', ?, 1)"),
            {cuit(), ope, estado});
        if (actividad)
            sql(QStringLiteral("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)"), {cuit(), ope});
        if (puesto)
            sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')"),
                {cuit(), ope});
    }
    // Everything the completeness check asks for, each step removable by the test.
    void agenteCompleto() {
        // Nature 2 is of kind "0", one that asks for members, so the member and its address below
        // are part of being complete.
        sql(QStringLiteral("INSERT INTO DatosFormales (Cuit, Naj_Codigo) VALUES (?, 2)"), {cuit()});
        sql(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"), {cuit()});
        domicilio(cuit(), 1);
        domicilio(cuit(), 2);
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'SOCIO', '12345678', 1, 'M', 1)"),
            {cuit(), kMiembro});
        // One member and one address of type 3: the two have to match, person by person.
        domicilio(kMiembro, 3);
        sql(QStringLiteral("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre) VALUES (?, 'FIRMA')"), {cuit()});
        operador(kOperador, Padron::kActivo, true, true);
    }
    // The kind is passed in, not read from the stored nature, so a test can ask about another kind
    // without changing DatosFormales. The default "0" asks for members.
    DatosAgente::Completitud completitud(const QString& tipo = QStringLiteral("0")) {
        return DatosAgente::verificoDatosCompletos(db(), cuit(), tipo);
    }
    // Declared before the session, so it is destroyed after it.
    Entorno entorno;
    Sesion sesion;
};

TEST_F(Agente, ConfiguracionesDeNaturalezaYRegimen) {
    EXPECT_EQ(DatosAgente::tipoNaturaleza(db(), 17), QStringLiteral("1")) << "public body";
    EXPECT_EQ(DatosAgente::tipoNaturaleza(db(), 1), QStringLiteral("2")) << "person: no members";
    EXPECT_EQ(DatosAgente::tipoNaturaleza(db(), 2), QStringLiteral("0")) << "any other kind";
    // Of the kinds, "2" is the one that refuses members; both "0" and "1" ask for them in the
    // cases further down.
    EXPECT_FALSE(DatosAgente::admiteIntegrantes(QStringLiteral("2")));
    EXPECT_TRUE(DatosAgente::admiteIntegrantes(QStringLiteral("1")));
    EXPECT_TRUE(DatosAgente::regimenConConvenio(db(), 2));
    EXPECT_FALSE(DatosAgente::regimenConConvenio(db(), 1));
}

TEST_F(Agente, DatosCompletosYCadaFaltaLosRompe) {
    agenteCompleto();
    EXPECT_TRUE(completitud().completo);
    // Each row breaks one thing in a complete agent. The flag is what datosBasicos should still
    // say: it turns false for the agent's formal data, principal activity and two own addresses,
    // and stays true when members, signer or operators are what is missing.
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
        // Puts the complete agent back after each row. ROLLBACK TO undoes the changes but leaves
        // the savepoint on the stack, so RELEASE must follow or the savepoints would pile up.
        sql(QStringLiteral("SAVEPOINT caso"));
        sql(QString::fromUtf8(c.deshacer));
        const auto r = completitud();
        // EXPECT and not ASSERT: a failing row must still reach the rollback, or its damage would
        // carry over to the next rows.
        EXPECT_FALSE(r.completo) << c.prueba;
        EXPECT_EQ(r.datosBasicos, c.basicos) << c.prueba;
        sql(QStringLiteral("ROLLBACK TO caso"));
        sql(QStringLiteral("RELEASE caso"));
    }
}

TEST_F(Agente, DomiciliosDeIntegrantesIgualanALosIntegrantes) {
    agenteCompleto();
    // An address for someone who is not in Integrantes: now one member and two addresses.
    domicilio(QStringLiteral("27999999995"), 3);
    EXPECT_FALSE(completitud().completo) << "N + 1 addresses";
    EXPECT_TRUE(completitud(QStringLiteral("2")).completo) << "a nature without members skips the step";
    // The same kind is asked again with neither members nor addresses: it must pass with too many
    // and with none.
    sql(QStringLiteral("DELETE FROM Integrantes"));
    sql(QStringLiteral("DELETE FROM Domicilio WHERE n_TipoDom = 3"));
    EXPECT_TRUE(completitud(QStringLiteral("2")).completo);
}

TEST_F(Agente, RetiradosNoCuentanYActivosPidenActividadYPuesto) {
    agenteCompleto();
    operador(QStringLiteral("20111111112"), Padron::kRetirado, false, false);
    EXPECT_TRUE(completitud().completo) << "a retired operator needs nothing";
    // This one has its activity but no stall, and a complete active operator beside it does not
    // make up for that.
    operador(QStringLiteral("20222222223"), Padron::kActivo, true, false);
    EXPECT_FALSE(completitud().completo) << "an active one without stall";
}

// What is still missing, by the pieces of data an agent holds. Pieces: "formales", "principal",
// "secundaria", "fiscal", "mercado", "socio" (member with address), "socioSinDomicilio",
// "domicilioSuelto" (a member address without its member), "firmante", "operador" (active and
// complete), "retirado", "sinActividad", "sinPuesto", "sinNada" (active operators lacking that).
struct CasoFaltantes {
    // One row of the table. The texts are UTF-8 and are compared whole, accents and arrows
    // included.
    const char* prueba;
    const char* tipo; // the legal-nature kind chosen on the screen
    // Words separated by spaces, each turned into rows by Faltantes::poner; an empty text is an
    // agent without any data.
    const char* datos;
    // Expected datosBasicos: true as soon as formal data, principal activity and both agent
    // addresses are there, whatever else is missing.
    bool basicos;
    // The expected texts in the order the check gives them; an empty list also means the agent
    // must be reported complete.
    std::vector<const char*> faltantes;
};

// A failing case shows its description, not its bytes.
void PrintTo(const CasoFaltantes& c, std::ostream* os) { *os << c.prueba; }

// The pieces of a complete agent. The rows below spell their list out and drop or add a piece.
const char* const kTodo = "formales principal fiscal mercado socio firmante operador";
const char* const kFaltaIntegrantes = "Faltan los integrantes del agente (Datos del Agente › Integrantes)";

// Two rows deserve care when changing the check. With socioSinDomicilio and domicilioSuelto there
// is one member and one address, so counting would pass, yet both must be listed: the match is by
// C.U.I.T. With several incomplete operators, written in the order 20444444445, 20333333334,
// 20222222223, the texts come sorted by C.U.I.T., the activity before the stall, and without the
// "no active operator" text, since active ones exist.
const CasoFaltantes kFaltantes[] = {
    {"con todo cargado no falta nada", "0", kTodo, true, {}},
    {"un agente vacio pide todo en orden",
     "",
     "",
     false,
     {"Faltan los datos generales del agente",
      "Falta la actividad principal del agente (Datos del Agente › Actividades)",
      "Falta el domicilio fiscal (Datos del Agente › Domicilio Fiscal)",
      "Falta el domicilio del mercado (Datos del Agente › Domicilio del Mercado)", kFaltaIntegrantes,
      "Faltan los datos del firmante", "No hay ningún operador activo en el padrón"}},
    {"sin datos generales",
     "0",
     "principal fiscal mercado socio firmante operador",
     false,
     {"Faltan los datos generales del agente"}},
    {"solo una actividad secundaria",
     "0",
     "formales secundaria fiscal mercado socio firmante operador",
     false,
     {"Falta la actividad principal del agente (Datos del Agente › Actividades)"}},
    {"sin domicilio fiscal",
     "0",
     "formales principal mercado socio firmante operador",
     false,
     {"Falta el domicilio fiscal (Datos del Agente › Domicilio Fiscal)"}},
    {"sin domicilio del mercado",
     "0",
     "formales principal fiscal socio firmante operador",
     false,
     {"Falta el domicilio del mercado (Datos del Agente › Domicilio del Mercado)"}},
    {"sin integrantes", "0", "formales principal fiscal mercado firmante operador", true, {kFaltaIntegrantes}},
    {"un integrante sin domicilio",
     "0",
     "formales principal fiscal mercado socio socioSinDomicilio firmante operador",
     true,
     {"Falta el domicilio del integrante 20-11111111-2 (Datos del Agente › Integrantes)"}},
    {"un domicilio de integrante de mas",
     "0",
     "formales principal fiscal mercado socio domicilioSuelto firmante operador",
     true,
     {"El domicilio de integrante 27-99999999-5 no corresponde a ningún integrante (Datos del Agente › "
      "Integrantes)"}},
    {"tantos domicilios como integrantes pero de otro",
     "0",
     "formales principal fiscal mercado socioSinDomicilio domicilioSuelto firmante operador",
     true,
     {"Falta el domicilio del integrante 20-11111111-2 (Datos del Agente › Integrantes)",
      "El domicilio de integrante 27-99999999-5 no corresponde a ningún integrante (Datos del Agente › "
      "Integrantes)"}},
    {"una naturaleza sin integrantes no los revisa",
     "2",
     "formales principal fiscal mercado socioSinDomicilio domicilioSuelto firmante operador",
     true,
     {}},
    {"un organismo publico pide integrantes",
     "1",
     "formales principal fiscal mercado firmante operador",
     true,
     {kFaltaIntegrantes}},
    {"sin naturaleza elegida pide integrantes",
     "",
     "formales principal fiscal mercado firmante operador",
     true,
     {kFaltaIntegrantes}},
    {"sin firmante", "0", "formales principal fiscal mercado socio operador", true, {"Faltan los datos del firmante"}},
    {"solo operadores retirados",
     "0",
     "formales principal fiscal mercado socio firmante retirado",
     true,
     {"No hay ningún operador activo en el padrón"}},
    {"un retirado incompleto no pide nada",
     "0",
     "formales principal fiscal mercado socio firmante operador retirado",
     true,
     {}},
    {"un operador activo sin actividad principal",
     "0",
     "formales principal fiscal mercado socio firmante operador sinActividad",
     true,
     {"El operador 20-22222222-3 no tiene actividad principal (Datos del Operador › Actividades)"}},
    {"un operador activo sin puesto",
     "0",
     "formales principal fiscal mercado socio firmante operador sinPuesto",
     true,
     {"El operador 20-44444444-5 no tiene ubicación del puesto (Datos del Operador › Ubicación del Puesto)"}},
    {"varios operadores incompletos por C.U.I.T. y sin operador completo",
     "0",
     "formales principal fiscal mercado socio firmante sinPuesto sinNada sinActividad",
     true,
     {"El operador 20-22222222-3 no tiene actividad principal (Datos del Operador › Actividades)",
      "El operador 20-33333333-4 no tiene actividad principal (Datos del Operador › Actividades)",
      "El operador 20-33333333-4 no tiene ubicación del puesto (Datos del Operador › Ubicación del Puesto)",
      "El operador 20-44444444-5 no tiene ubicación del puesto (Datos del Operador › Ubicación del Puesto)"}},
};

// One start-up for the whole table: each case writes its pieces in a transaction undone afterwards.
class Faltantes : public ::testing::TestWithParam<CasoFaltantes> {
protected:
    // Runs once before the first case, so what it makes has to be static. The cases see the same
    // database, which is why each must undo its rows.
    static void SetUpTestSuite() {
        s_entorno = new Entorno;
        s_sesion = new Sesion;
        s_entorno->iniciar(*s_sesion);
    }
    static void TearDownTestSuite() {
        // Same order as in the other fixture: close the databases, drop the session, and the
        // environment last.
        s_sesion->cerrarTodo();
        delete s_sesion;
        delete s_entorno;
    }
    static ConexionBD& db() { return s_sesion->declaraciones; }
    // Writes the rows of one piece. Pieces carry different C.U.I.T.s within a table, so they can
    // be combined freely; 20111111112 serves both a member and the retired operator, which live in
    // different tables. An unknown word fails the test, so a typing mistake in a row is not taken
    // for missing data.
    void poner(const QString& pieza) {
        const QString& a = Entorno::kCuitDigitos;
        auto sql = [](const char* texto, const QVariantList& p) { db().EjecutarSQL(QString::fromUtf8(texto), p); };
        auto domicilio = [&](const QString& persona, int tipo) {
            sql("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif) VALUES (?, ?, ?, '')", {a, persona, tipo});
        };
        auto integrante = [&](const QString& c) {
            // Takes the D.N.I. out of the C.U.I.T.: mid(2, 8) of "20123456786" is "12345678".
            // Different members therefore get different D.N.I.s.
            sql("INSERT INTO Integrantes VALUES (?, ?, 'SOCIO', ?, 1, 'M', 1)", {a, c, c.mid(2, 8)});
        };
        // Each missing flag becomes one expected text: sinNada passes false twice and so gives two
        // lines for 20333333334.
        auto operador = [&](const QString& c, int estado, bool actividad, bool puesto) {
            sql("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                "VALUES (?, ?, 'OPERADOR', ?, 1)",
                {a, c, estado});
            if (actividad)
                sql("INSERT INTO PadronOperadores_Naiib VALUES (?, ?, '461011', 1)", {a, c});
            if (puesto)
                sql("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, 1, 'A', '1')", {a, c});
        };
        // The pairs principal/secundaria and fiscal/mercado write the same row but for its type,
        // so the check has to look at the type and not just at a row being there.
        if (pieza == QLatin1String("formales"))
            sql("INSERT INTO DatosFormales (Cuit, Naj_Codigo) VALUES (?, 2)", {a});
        else if (pieza == QLatin1String("principal") || pieza == QLatin1String("secundaria"))
            sql("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', ?)",
                {a, pieza == QLatin1String("principal") ? 1 : 2});
        else if (pieza == QLatin1String("fiscal") || pieza == QLatin1String("mercado"))
            domicilio(a, pieza == QLatin1String("fiscal") ? 1 : 2);
        else if (pieza == QLatin1String("socio")) {
            // Member and address go together here; the pieces that write only one of the two are
            // separate words.
            integrante(kMiembro);
            domicilio(kMiembro, 3);
        } else if (pieza == QLatin1String("socioSinDomicilio"))
            integrante(QStringLiteral("20111111112"));
        else if (pieza == QLatin1String("domicilioSuelto"))
            domicilio(QStringLiteral("27999999995"), 3);
        else if (pieza == QLatin1String("firmante"))
            sql("INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre) VALUES (?, 'FIRMA')", {a});
        else if (pieza == QLatin1String("operador"))
            operador(kOperador, Padron::kActivo, true, true);
        else if (pieza == QLatin1String("retirado"))
            operador(QStringLiteral("20111111112"), Padron::kRetirado, false, false);
        else if (pieza == QLatin1String("sinActividad"))
            operador(QStringLiteral("20222222223"), Padron::kActivo, false, true);
        else if (pieza == QLatin1String("sinNada"))
            operador(QStringLiteral("20333333334"), Padron::kActivo, false, false);
        else if (pieza == QLatin1String("sinPuesto"))
            operador(QStringLiteral("20444444445"), Padron::kActivo, true, false);
        else
            FAIL() << "unknown piece " << pieza.toStdString();
    }
    static Entorno* s_entorno;
    static Sesion* s_sesion;
};
// Static members need this definition outside the class; they stay null until SetUpTestSuite runs.
Entorno* Faltantes::s_entorno = nullptr;
Sesion* Faltantes::s_sesion = nullptr;

TEST_P(Faltantes, verificoDatosCompletos) {
    const CasoFaltantes& c = GetParam();
    // Has to stay alive until the check has read the rows. It is not committed, so its end takes
    // them back.
    Transaccion caso(db());
    // Without SkipEmptyParts the empty agent's text would give one empty piece, which poner
    // reports as unknown.
    for (const QString& pieza : QString::fromUtf8(c.datos).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        poner(pieza);
    const auto r = DatosAgente::verificoDatosCompletos(db(), Entorno::kCuitDigitos, QString::fromUtf8(c.tipo));
    QStringList esperados;
    for (const char* f : c.faltantes)
        esperados << QString::fromUtf8(f);
    // Joined into one text, a single comparison covers wording, number and order, and a failure
    // prints both lists in readable form.
    EXPECT_EQ(r.textos().join(QLatin1Char('\n')).toStdString(), esperados.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(r.completo, esperados.isEmpty()) << "nothing listed is exactly complete";
    EXPECT_EQ(r.datosBasicos, c.basicos);
}

INSTANTIATE_TEST_SUITE_P(Casos, Faltantes, ::testing::ValuesIn(kFaltantes), NombrePorDescripcion());

// Besides its text, each missing item carries where it is completed and whose it is. Three things
// are removed, one for each kind of owner: a member, the agent itself and an operator.
TEST_F(Agente, CadaFaltaDiceDondeSeCompletaYDeQuien) {
    agenteCompleto();
    sql(QStringLiteral("DELETE FROM Domicilio WHERE n_TipoDom = 3"));
    sql(QStringLiteral("DELETE FROM DatosFirmante"));
    sql(QStringLiteral("DELETE FROM PadronOperadores_UbicacionDelPuesto"));
    using L = DatosAgente::Lugar;
    const auto r = completitud();
    // ASSERT, because the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(r.faltantes.size(), 3);
    EXPECT_EQ(r.faltantes[0].lugar, L::Integrantes);
    EXPECT_EQ(r.faltantes[0].cuit, kMiembro);
    EXPECT_EQ(r.faltantes[1].lugar, L::Firmante);
    EXPECT_TRUE(r.faltantes[1].cuit.isEmpty()) << "about the agent itself";
    EXPECT_EQ(r.faltantes[2].lugar, L::Operadores);
    EXPECT_EQ(r.faltantes[2].cuit, kOperador);
    // Second half: now the agent's own data goes as well, and the places must come in a fixed
    // order.
    sql(QStringLiteral("DELETE FROM DatosFormales"));
    sql(QStringLiteral("DELETE FROM DatosFormales_Naiib_Sec"));
    sql(QStringLiteral("DELETE FROM Domicilio"));
    QList<L> lugares;
    for (const auto& f : completitud().faltantes)
        lugares << f.lugar;
    // Just the first four are compared; the items for the member, the signer and the operator come
    // after them.
    EXPECT_EQ(lugares.mid(0, 4),
              (QList<L>{L::DatosGenerales, L::Actividades, L::DomicilioFiscal, L::DomicilioMercado}));
}

// The removal goes by address type and not by the members still listed, so the stray address must
// disappear as well, while the agent's two own addresses, types 1 and 2, stay.
TEST_F(Agente, EliminarIntegrantesLlevaTodosSusDomicilios) {
    agenteCompleto();
    domicilio(QStringLiteral("27999999995"), 3); // left behind by a member already gone
    DatosAgente::eliminoIntegrantes(db(), cuit());
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom = 3")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom < 3")), 2);
}

// Checks the four nodes twice, on an agent without rows and on a complete one, so a node that
// always gave the same answer would fail one of the loops.
TEST_F(Agente, LasHojasDelArbolSiguenALosDatos) {
    using N = DatosAgente::Nodo;
    for (N n : {N::Actividades, N::DomicilioFiscal, N::DomicilioMercado, N::Integrantes})
        EXPECT_FALSE(DatosAgente::nodoLleno(db(), cuit(), n));
    agenteCompleto();
    for (N n : {N::Actividades, N::DomicilioFiscal, N::DomicilioMercado, N::Integrantes})
        EXPECT_TRUE(DatosAgente::nodoLleno(db(), cuit(), n));
}

// The argument of admiteOtraSecundaria is how many there are already: with 9 a tenth fits, with 10
// no more. Codes are padded with zeros on the left to six digits, 1234 becoming "001234".
TEST_F(Agente, CodigosYCantidadDeSecundarias) {
    const auto d = Actividades::duenioAgente(cuit());
    for (const char* c : kSecundarias)
        actividad(c, Actividades::kSecundaria);
    EXPECT_EQ(Actividades::secundarias(db(), d), 10);
    EXPECT_FALSE(Actividades::admiteOtraSecundaria(10));
    EXPECT_TRUE(Actividades::admiteOtraSecundaria(9));
    EXPECT_EQ(Actividades::codigoNaiib(461011), QStringLiteral("461011"));
    EXPECT_EQ(Actividades::codigoNaiib(1234), QStringLiteral("001234"));
}

// One activity to check against rows already stored. The principal 461011 is there in each case.
struct CasoActividad {
    const char* prueba;
    bool diezSecundarias; // besides the principal 461011
    bool deOperador;      // checked for a register operator instead of the agent
    const char* codigo;
    int tipo;
    // When set, the row with this code is the one being replaced, so it must not count as a
    // duplicate of itself.
    const char* actual; // the code being modified; empty when adding
    // Name of the control the screen should point to; empty, like the message, when the activity
    // is accepted.
    const char* control;
    const char* mensaje;
};

// The limit is on the result, not on the action. Turning 461011 from principal into secondary with
// ten stored would make eleven, so it is refused; giving 461022 the code 461098 replaces one of
// the ten and passes.
const CasoActividad kActividades[] = {
    {"una secundaria nueva pasa", false, false, "461012", 2, "", "", ""},
    {"el mismo codigo cualquiera sea el tipo", false, false, "461011", 2, "", "cboNaiibSec_Codigo",
     "Ya existe esa actividad"},
    {"una segunda principal", false, false, "461012", 1, "", "cboTipoActividad", "Ya existe la actividad principal"},
    {"modificar la principal conserva su codigo y tipo", false, false, "461011", 1, "461011", "", ""},
    {"cambiar una secundaria a un codigo ya usado", true, false, "461011", 2, "461012", "cboNaiibSec_Codigo",
     "Ya existe esa actividad"},
    {"una undecima secundaria", true, false, "461099", 2, "", "cboTipoActividad",
     "Ya existen diez actividades secundarias"},
    {"la principal convertida en undecima secundaria", true, false, "461011", 2, "461011", "cboTipoActividad",
     "Ya existen diez actividades secundarias"},
    {"una secundaria que cambia de codigo sigue siendo una de diez", true, false, "461098", 2, "461022", "", ""},
    {"las filas de otro duenio no cuentan", true, true, "461011", 1, "", "", ""},
};

// One start-up for the whole table: each case sets up its rows in a transaction undone afterwards.
TEST_F(Agente, validoActividad) {
    for (const CasoActividad& c : kActividades) {
        SCOPED_TRACE(c.prueba);
        // Declared inside the loop, so it ends, and undoes the rows, before the next case writes
        // the same codes again.
        Transaccion caso(db());
        actividad("461011", Actividades::kPrincipal);
        if (c.diezSecundarias)
            for (const char* s : kSecundarias)
                actividad(s, Actividades::kSecundaria);
        // The rows above belong to the agent. An operator has a separate list, so 461011 as its
        // principal is accepted although the agent already has it.
        const auto d =
            c.deOperador ? Actividades::duenioOperador(cuit(), kOperador) : Actividades::duenioAgente(cuit());
        const Rechazo r =
            Actividades::validoActividad(db(), d, QString::fromUtf8(c.codigo), c.tipo, QString::fromUtf8(c.actual));
        EXPECT_EQ(r.control, QString::fromUtf8(c.control));
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
}

// One member to check. The row says only how it differs from a valid new member; the test builds
// that member.
struct CasoIntegrante {
    const char* prueba;
    // Gets the valid entry and an empty Actual, and changes either in place. Filling in Actual
    // turns the case from adding into modifying.
    std::function<void(ReglasIntegrantes::Ingreso&, ReglasIntegrantes::Actual&)> cambio;
    const char* control;
    const char* mensaje;
};

using Ingreso = ReglasIntegrantes::Ingreso;
using Actual = ReglasIntegrantes::Actual;
// A C.U.I.T. that none of the members stored by the validoIntegrante test has, so the valid entry
// is not a duplicate.
const QString kOtro = QStringLiteral("20444444445");
// The Presidente (quota 1) as stored by the fixture.
void siendoPresidente(Actual& a) { a = {QStringLiteral("111"), kMiembro, 1, true}; }

// The rows also fix the order of the checks: a missing field or the agent's own C.U.I.T. is
// reported before anything that collides with stored members. Rows that expect empty texts must
// pass.
const CasoIntegrante kIntegrantes[] = {
    {"un integrante nuevo completo pasa", [](Ingreso&, Actual&) {}, "", ""},
    {"sin nombre", [](Ingreso& d, Actual&) { d.nombre.clear(); }, "txtInt_Nombre", "Debe ingresar el nombre."},
    {"nombre en blanco", [](Ingreso& d, Actual&) { d.nombre = QStringLiteral("   "); }, "txtInt_Nombre",
     "Debe ingresar el nombre."},
    {"sin D.N.I.", [](Ingreso& d, Actual&) { d.dni.clear(); }, "txtInt_DNI", "Debe ingresar el numero de D.N.I."},
    {"sin C.U.I.T.", [](Ingreso& d, Actual&) { d.cuit.clear(); }, "txtInt_CUIT", "Debe ingresar el numero de C.U.I.T."},
    {"el C.U.I.T. del agente", [](Ingreso& d, Actual&) { d.cuit = Entorno::kCuitDigitos; }, "txtInt_CUIT",
     "El C.U.I.T. del Integrante no puede ser el mismo que el del Agente."},
    {"el C.U.I.T. del agente se informa antes que la falta de sexo",
     [](Ingreso& d, Actual&) {
         // Two faults at once, to show which one is reported. The agent's C.U.I.T. is read when
         // the lambda runs, so it does not matter in what order the statics of different source
         // files are initialized.
         d.cuit = Entorno::kCuitDigitos;
         d.sexo.clear();
     },
     "txtInt_CUIT", "El C.U.I.T. del Integrante no puede ser el mismo que el del Agente."},
    {"sin sexo", [](Ingreso& d, Actual&) { d.sexo.clear(); }, "cboSexo", "Debe seleccionar el sexo."},
    {"sin estado civil", [](Ingreso& d, Actual&) { d.estadoCivil = 0; }, "cboTipoDeEstadoCivil",
     "Debe seleccionar un estado civil."},
    {"sin cargo", [](Ingreso& d, Actual&) { d.cargo = 0; }, "cboTipoDeCargo", "Debe seleccionar un cargo."},
    {"un dato que falta se informa antes que un D.N.I. repetido",
     [](Ingreso& d, Actual&) {
         // D.N.I. "111" belongs to the stored Presidente, but the missing post has to be the fault
         // reported.
         d.dni = QStringLiteral("111");
         d.cargo = 0;
     },
     "cboTipoDeCargo", "Debe seleccionar un cargo."},
    {"un D.N.I. ya usado", [](Ingreso& d, Actual&) { d.dni = QStringLiteral("111"); }, "txtInt_DNI",
     "Ya existe el numero de D.N.I."},
    {"un C.U.I.T. ya usado", [](Ingreso& d, Actual&) { d.cuit = kMiembro; }, "txtInt_CUIT",
     "Ya existe el numero de C.U.I.T."},
    {"un cargo unico ya ocupado", [](Ingreso& d, Actual&) { d.cargo = 1; }, "cboTipoDeCargo",
     "El cargo de Presidente ya fué utilizado."},
    {"los tres cargos de director suplente ocupados", [](Ingreso& d, Actual&) { d.cargo = 4; }, "cboTipoDeCargo",
     "Los 3 cargos de Director suplente ya fueron utilizados."},
    {"modificar un integrante conserva su D.N.I. C.U.I.T. y cargo",
     [](Ingreso& d, Actual& a) {
         // Post 1 has a quota of one and he fills it himself, so the check must leave his own row
         // out of the count; the same goes for his D.N.I. and C.U.I.T.
         siendoPresidente(a);
         d.dni = a.dni;
         d.cuit = a.cuit;
         d.cargo = a.cargo;
     },
     "", ""},
    {"modificar un integrante con el D.N.I. de otro",
     [](Ingreso& d, Actual& a) {
         // "333" is the D.N.I. of 20111111112: leaving out his own row must not hide a clash with
         // another member.
         siendoPresidente(a);
         d.dni = QStringLiteral("333");
         d.cuit = a.cuit;
     },
     "txtInt_DNI", "Ya existe el numero de D.N.I."},
};

// The stored members are chosen to fill two quotas, one of 1 and one of 3. The checks write
// nothing, so the rows of the table can share them without a transaction.
TEST_F(Agente, validoIntegrante) {
    auto alta = [&](const QString& c, const char* dni, int cargo) {
        sql(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, 'X', ?, ?, 'F', 1)"),
            {cuit(), c, QString::fromUtf8(dni), cargo});
    };
    alta(kMiembro, "111", 1);                      // Presidente, quota 1
    alta(QStringLiteral("20111111112"), "333", 4); // Director suplente, quota 3
    alta(QStringLiteral("20222222223"), "444", 4);
    alta(QStringLiteral("20333333334"), "555", 4);
    for (const CasoIntegrante& c : kIntegrantes) {
        SCOPED_TRACE(c.prueba);
        // A valid new member: D.N.I. "999" and kOtro are unused, and post 3 is held by nobody.
        // Keep it valid, or the rows would fail for a reason other than the one they name.
        Ingreso d{QStringLiteral("JOSÉ PEÑA"), QStringLiteral("999"), kOtro, QStringLiteral("M"), 1, 3};
        // Made anew for each row; left as it is, it means a member is being added.
        Actual actual;
        c.cambio(d, actual);
        const Rechazo r = ReglasIntegrantes::validoIntegrante(db(), cuit(), d, actual);
        EXPECT_EQ(r.control, QString::fromUtf8(c.control));
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
}

TEST(Integrantes, HastaDiez) {
    // The argument is the number of members there are already: with 9 a tenth is accepted, with 10
    // the list is full.
    EXPECT_TRUE(ReglasIntegrantes::admiteOtro(9));
    EXPECT_FALSE(ReglasIntegrantes::admiteOtro(10));
}

// One operator to check against a register that holds two others.
struct CasoOperador {
    const char* prueba;
    // Rows that use the agent's C.U.I.T. spell it out as 30712345671, so they depend on
    // Entorno::kCuitDigitos having that value.
    const char* cuit;
    const char* convenio;
    const char* actual; // the operator being modified; empty when adding
    const char* control;
    const char* mensaje;
};

// For a number that cannot be one at all, such as "0". A wrong last digit, as in 9021234567 where
// 9021234563 is correct, gets a message of its own, and a blank number is accepted.
const char* const kConvenioGeneral = "El número de Convenio Multilateral ingresado es incorrecto.";

// The register holds kOperador, never declared, and 20111111112, included in a declaration.
const CasoOperador kOperadores[] = {
    {"un operador nuevo pasa", "20222222223", "", "", "", ""},
    {"el C.U.I.T. del agente", "30712345671", "", "", "txtCUIT",
     "El C.U.I.T. del Operador no puede ser el mismo que el del Agente."},
    {"el C.U.I.T. del agente se informa antes que el convenio", "30712345671", "9021234567", "", "txtCUIT",
     "El C.U.I.T. del Operador no puede ser el mismo que el del Agente."},
    {"un C.U.I.T. que ya tiene otro operador", "27123456780", "", "", "txtCUIT",
     "Ya existe un Operador con esa C.U.I.T."},
    {"modificar un operador conserva su C.U.I.T.", "27123456780", "", "27123456780", "", ""},
    {"modificar un operador con el C.U.I.T. de otro", "20111111112", "", "27123456780", "txtCUIT",
     "Ya existe un Operador con esa C.U.I.T."},
    {"un operador nunca declarado cambia su C.U.I.T.", "20222222223", "", "27123456780", "", ""},
    {"un operador declarado no cambia su C.U.I.T.", "20222222223", "", "20111111112", "txtCUIT",
     "No puede modificar el C.U.I.T. del Operador porque fué incluido en declaraciones juradas."},
    {"un operador declarado que conserva su C.U.I.T. pasa", "20111111112", "", "20111111112", "", ""},
    {"un convenio correcto pasa", "20222222223", "9021234563", "", "", ""},
    {"un convenio con digito equivocado", "20222222223", "9021234567", "", "txtOpe_Nro_ConvMult",
     "El N° de Convenio multilateral es erróneo."},
    {"un convenio 0 recibe el mensaje general", "20222222223", "0", "", "txtOpe_Nro_ConvMult", kConvenioGeneral},
    {"un convenio en blanco no se revisa", "20222222223", "   ", "", "", ""},
};

TEST_F(Agente, validoOperador) {
    operador(kOperador, Padron::kActivo, true, true);
    operador(QStringLiteral("20111111112"), Padron::kActivo, true, true);
    // This row is what makes 20111111112 a declared operator. The test writes no ddjj row: being
    // listed in DatosOperadores is enough to fix the C.U.I.T.
    sql(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                       "Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2024, 1, '20111111112', 'OPERADOR', "
                       "1, 1)"),
        {cuit()});
    for (const CasoOperador& c : kOperadores) {
        SCOPED_TRACE(c.prueba);
        const QString actual = QString::fromUtf8(c.actual);
        // The flag in the last pair says whether an operator is being modified; it is false when
        // the row's actual is empty, that is, when adding.
        const Rechazo r = Padron::validoOperador(
            db(), cuit(), {QString::fromUtf8(c.cuit), QString::fromUtf8(c.convenio)}, {actual, !actual.isEmpty()});
        EXPECT_EQ(r.control, QString::fromUtf8(c.control));
        EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
    }
}

// Follows one operator from free to blocked to retired, then a second one through a change of
// C.U.I.T. and its deletion. The steps build on each other, so their order matters.
TEST_F(Agente, BloqueoCambioDeCuitYRetiroDeOperadores) {
    operador(kOperador, Padron::kActivo, true, true);
    EXPECT_FALSE(Padron::bloqueado(db(), kOperador));
    // A declaration not yet generated; the operator row below repeats its key, type 1,
    // rectification 0, year 2024, period 1, which ties the two together.
    sql(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                       "VALUES (?, 1, 0, 2024, 1, 'No')"),
        {cuit()});
    sql(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                       "Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2024, 1, ?, 'OPERADOR', 1, 1)"),
        {cuit(), kOperador});
    EXPECT_TRUE(Padron::bloqueado(db(), kOperador));
    // Generating the declaration lifts the block, but the operator remains part of it, and this is
    // what decides the next step.
    sql(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'"));
    EXPECT_FALSE(Padron::bloqueado(db(), kOperador)) << "every declaration generated";
    EXPECT_TRUE(Padron::incluidoEnDeclaraciones(db(), cuit(), kOperador));
    // An operator named in a declaration is not deleted: his row stays in the register with the
    // state kRetirado.
    EXPECT_EQ(Padron::eliminoOperador(db(), cuit(), kOperador), Padron::Baja::Retirado);
    EXPECT_EQ(db().BuscarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Est_Codigo"),
                               QStringLiteral("Ope_Cuit = ?"), 0, {kOperador})
                  .toInt(),
              Padron::kRetirado);

    const QString otro = QStringLiteral("20111111112"), nuevo = QStringLiteral("20222222223");
    operador(otro, Padron::kActivo, true, true);
    // Checked on the two dependent tables, activities and stalls, which must follow the operator
    // to the new C.U.I.T.
    Padron::cambioCuit(db(), cuit(), otro, nuevo);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_Naiib"), QStringLiteral("Ope_Cuit = ?"), {nuevo}),
              1);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("PadronOperadores_UbicacionDelPuesto"),
                                   QStringLiteral("Ope_Cuit = ?"), {nuevo}),
              1);
    // The operator's own row is renamed by the test, so that the three tables agree before the
    // deletion.
    sql(QStringLiteral("UPDATE PadronOperadores SET Ope_Cuit = ? WHERE Ope_Cuit = ?"), {nuevo, otro});
    // Never declared, so he is really deleted, and his activities and stalls have to go with him.
    EXPECT_EQ(Padron::eliminoOperador(db(), cuit(), nuevo), Padron::Baja::Eliminado);
    for (const char* t : {"PadronOperadores", "PadronOperadores_Naiib", "PadronOperadores_UbicacionDelPuesto"})
        EXPECT_EQ(db().ContarRegistros(QString::fromUtf8(t), QStringLiteral("Ope_Cuit = ?"), {nuevo}), 0) << t;
}

// The next code is the highest one plus one. It is neither the number of rows nor the first gap:
// with 1 and 3 left it is 4, while counting would give 3 and repeat a code in use.
TEST_F(Agente, CodigosDePuestoSiguenAlMayor) {
    const QString t = QStringLiteral("PadronOperadores_UbicacionDelPuesto");
    const QString c = QStringLiteral("Cuit = ? AND Ope_Cuit = ?");
    const QVariantList p{cuit(), kOperador};
    // Without rows there is no highest code, and numbering starts at 1.
    EXPECT_EQ(Padron::proximoCodigoPuesto(db(), t, c, p), 1);
    for (int i = 1; i <= 3; ++i)
        sql(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, ?, 'A', 'B')"),
            {cuit(), kOperador, i});
    sql(QStringLiteral("DELETE FROM PadronOperadores_UbicacionDelPuesto WHERE Pue_Codigo = 2"));
    EXPECT_EQ(Padron::proximoCodigoPuesto(db(), t, c, p), 4);
    // Now only code 1 is left, so the next one is 2.
    sql(QStringLiteral("DELETE FROM PadronOperadores_UbicacionDelPuesto WHERE Pue_Codigo = 3"));
    EXPECT_EQ(Padron::proximoCodigoPuesto(db(), t, c, p), 2) << "the highest removed is reused";
}

// One set of agent data to check, described by its difference from valid data.
struct CasoDatosAgente {
    const char* prueba;
    // Spoils the formal data, the signer or both, before the check.
    std::function<void(DatosAgente::DatosFormales&, DatosAgente::Firmante&)> cambio;
    const char* control;
    const char* mensaje;
};

using Formales = DatosAgente::DatosFormales;
using Firmante = DatosAgente::Firmante;
// The flag and the number go together because the number is checked only under such a régimen; one
// row sets a bad number without the flag and must pass.
void conConvenio(Formales& d, const char* numero) {
    d.conConvenio = true;
    d.inscripcionIIBB = QString::fromUtf8(numero);
}

// Fixes the order of the checks: convenio number, signer's name, capacity, document type, document
// number. The messages are compared exactly, including the space some of them end with.
const CasoDatosAgente kDatosAgente[] = {
    {"datos completos pasan", [](Formales&, Firmante&) {}, "", ""},
    {"un regimen de convenio con numero correcto pasa", [](Formales& d, Firmante&) { conConvenio(d, "9021234563"); },
     "", ""},
    {"un regimen de convenio con digito equivocado", [](Formales& d, Firmante&) { conConvenio(d, "9021234567"); },
     "txtInscripcionIIBB", "El N° de Convenio multilateral es erróneo."},
    {"un convenio 0 recibe el mensaje general", [](Formales& d, Firmante&) { conConvenio(d, "0"); },
     "txtInscripcionIIBB", "El número de Convenio Multilateral ingresado es incorrecto."},
    {"un regimen de convenio sin numero", [](Formales& d, Firmante&) { conConvenio(d, ""); }, "txtInscripcionIIBB",
     "El número de Convenio Multilateral ingresado es incorrecto."},
    {"sin regimen de convenio el numero no se revisa",
     [](Formales& d, Firmante&) { d.inscripcionIIBB = QStringLiteral("123"); }, "", ""},
    {"el convenio se informa antes que el firmante",
     [](Formales& d, Firmante& f) {
         // Both parts are at fault; the formal data must be reported before the signer.
         conConvenio(d, "9021234567");
         f.nombre.clear();
     },
     "txtInscripcionIIBB", "El N° de Convenio multilateral es erróneo."},
    {"sin nombre del firmante", [](Formales&, Firmante& f) { f.nombre.clear(); }, "txtNombre",
     "Debe Ingresar los datos del Firmante"},
    {"nombre del firmante en blanco", [](Formales&, Firmante& f) { f.nombre = QStringLiteral("  "); }, "txtNombre",
     "Debe Ingresar los datos del Firmante"},
    {"sin caracter", [](Formales&, Firmante& f) { f.caracter.clear(); }, "txtCaracter",
     "Debe Ingresar en Caracter de "},
    {"el caracter se informa antes que el tipo de documento",
     [](Formales&, Firmante& f) {
         f.caracter.clear();
         // A null QVariant stands for no document type chosen.
         f.tipoDocumento = QVariant();
     },
     "txtCaracter", "Debe Ingresar en Caracter de "},
    {"sin tipo de documento", [](Formales&, Firmante& f) { f.tipoDocumento = QVariant(); }, "cboTipoDoc",
     "Debe Ingresar el Tipo de Documento "},
    {"sin numero de documento", [](Formales&, Firmante& f) { f.nroDocumento = QStringLiteral(" "); }, "cboTipoDoc",
     "Debe Ingresar el Número de Documento "},
};

// No set-up: validoDatosAgente works on the two structures alone and needs no database.
class ReglaDatosAgente : public ::testing::TestWithParam<CasoDatosAgente> {};

TEST_P(ReglaDatosAgente, validoDatosAgente) {
    const CasoDatosAgente& c = GetParam();
    Formales d;
    d.najCodigo = 2;
    // Valid as it is, with an empty e-mail: that field is not required.
    Firmante f{QStringLiteral("JOSÉ PEÑA"), QStringLiteral("PRESIDENTE"), 1, kMiembro, QString()};
    c.cambio(d, f);
    const Rechazo r = DatosAgente::validoDatosAgente(d, f);
    EXPECT_EQ(r.control, QString::fromUtf8(c.control));
    EXPECT_EQ(r.mensaje, QString::fromUtf8(c.mensaje));
}

INSTANTIATE_TEST_SUITE_P(Casos, ReglaDatosAgente, ::testing::ValuesIn(kDatosAgente), NombrePorDescripcion());

// What the agent screen stores for "Sociedad anónima" under a Convenio régimen.
Formales sociedadConConvenio() {
    Formales d;
    d.najCodigo = 2;
    d.regCodigo = 2;
    conConvenio(d, "9021234563");
    d.altaImpuesto = QDate(2010, 3, 1);
    d.ivaCodigo = 1;
    return d;
}
// Uses kMiembro, defined earlier in this same file and therefore initialized before it.
const Firmante kFirmante{QStringLiteral("JOSÉ PEÑA"), QStringLiteral("PRESIDENTE"), 1, kMiembro,
                         QStringLiteral("firma@agente.com")};

// Saves twice with different data: the second save must replace the first, not add to it, and each
// table must end with one row holding the later values.
TEST_F(Agente, GuardarEscribeUnaFilaDeDatosFormalesYUnaDeFirmante) {
    DatosAgente::guardar(db(), cuit(), sociedadConConvenio(), kFirmante);
    Formales otra = sociedadConConvenio();
    otra.conConvenio = false; // a régimen without Convenio keeps no number
    otra.regCodigo = 1;
    DatosAgente::guardar(db(), cuit(), otra, kFirmante);
    auto rs = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFormales WHERE Cuit = ?"), {cuit()});
    // ASSERT, since the values below are read from this row.
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Valor(QStringLiteral("Naj_Codigo")).toInt(), 2);
    EXPECT_EQ(rs->Valor(QStringLiteral("Reg_Codigo")).toInt(), 1);
    // The second save still carried the number 9021234563, so a null here shows that the flag
    // decides what is stored.
    EXPECT_TRUE(rs->Valor(QStringLiteral("InscripcionIIBB")).isNull());
    EXPECT_EQ(rs->Valor(QStringLiteral("AltaImpuesto")).toDate(), QDate(2010, 3, 1));
    EXPECT_EQ(rs->Valor(QStringLiteral("Iva_Codigo")).toInt(), 1);
    auto fir = db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosFirmante WHERE cuit = ?"), {cuit()});
    ASSERT_EQ(fir->RecordCount(), 1);
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_ApelliyNombre")).toString(), QStringLiteral("JOSÉ PEÑA"));
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_Caracter")).toString(), QStringLiteral("PRESIDENTE"));
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_TipoDocume")).toInt(), 1);
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_NroDocume")).toString(), kMiembro);
    EXPECT_EQ(fir->Valor(QStringLiteral("Fir_Email")).toString(), QStringLiteral("firma@agente.com"));
    // The save has to end its own transaction, or the caller's next work would fall into it.
    EXPECT_FALSE(db().EnTransaccion());
}

// The other half of the rule above: with the flag set, the number is stored as it was given.
TEST_F(Agente, GuardarConvenioSoloCuandoElRegimenLoPide) {
    DatosAgente::guardar(db(), cuit(), sociedadConConvenio(), kFirmante);
    EXPECT_EQ(db().BuscarValor(QStringLiteral("DatosFormales"), QStringLiteral("InscripcionIIBB"),
                               QStringLiteral("Cuit = ?"), QString(), {cuit()})
                  .toString(),
              QStringLiteral("9021234563"));
}

TEST_F(Agente, UnaNaturalezaSinIntegrantesLosEliminaConSusDomiciliosAlGuardar) {
    agenteCompleto();
    // This only counts who would be removed, so that a user can be warned; nothing is deleted yet,
    // as the count after the first save shows.
    EXPECT_EQ(DatosAgente::integrantesAEliminar(db(), cuit(), QStringLiteral("2")), 1);
    EXPECT_EQ(DatosAgente::integrantesAEliminar(db(), cuit(), QStringLiteral("0")), 0) << "members allowed";
    EXPECT_EQ(DatosAgente::integrantesAEliminar(db(), cuit(), QStringLiteral("1")), 0) << "public body";
    DatosAgente::guardar(db(), cuit(), sociedadConConvenio(), kFirmante);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 1) << "a company keeps them";

    Formales persona = sociedadConConvenio();
    // Kind "2". The save itself now deletes the member and its address, without a separate call to
    // eliminoIntegrantes.
    persona.najCodigo = 1; // Persona física: no members
    DatosAgente::guardar(db(), cuit(), persona, kFirmante);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom = 3")), 0);
    // The fiscal and market addresses belong to the agent and must survive.
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Domicilio"), QStringLiteral("n_TipoDom < 3")), 2);
    EXPECT_EQ(DatosAgente::integrantesAEliminar(db(), cuit(), QStringLiteral("2")), 0) << "nothing left to remove";
}

// Makes the signer's insert fail in the middle of a save that also has members to delete, and
// checks that neither change remains.
TEST_F(Agente, UnGuardadoQueFallaNoDejaNada) {
    agenteCompleto();
    // Emptied first so that the count at the end can prove something: a row in DatosFormales could
    // come only from the failed save.
    sql(QStringLiteral("DELETE FROM DatosFormales"));
    sql(QStringLiteral("DELETE FROM DatosFirmante"));
    // A temporary trigger belongs to this connection and is not written into the database file;
    // "main." names the table in the file. It fires on inserts, which is why DatosFirmante was
    // emptied above.
    sql(QStringLiteral("CREATE TEMP TRIGGER sinFirmante BEFORE INSERT ON main.DatosFirmante "
                       "BEGIN SELECT RAISE(ABORT, 'firmante rechazado'); END"));
    Formales persona = sociedadConConvenio();
    // Nature 1 asks for the members to be removed, so the member still there at the end proves
    // that the deletion was undone too.
    persona.najCodigo = 1;
    EXPECT_THROW(DatosAgente::guardar(db(), cuit(), persona, kFirmante), ErrorBD);
    // The failed save must not leave its transaction open, even though it ends by throwing.
    EXPECT_FALSE(db().EnTransaccion());
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("DatosFormales"), QStringLiteral("1=1")), 0);
    EXPECT_EQ(db().ContarRegistros(QStringLiteral("Integrantes"), QStringLiteral("1=1")), 1);
}

} // namespace
