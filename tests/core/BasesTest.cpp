/*
 * Checks the database helpers against a real installation made anew for each test: the conditions
 * that pick out a declaration or a row, the removal of a whole declaration, and the stored views.
 * The fixture opens the session and cargarDeclaracion puts one row in each declaration table, so a
 * count of one per loaded month is the measure most deletion checks use. The views are read
 * through recordsets, and their columns, row order and formatting are compared. The decimal
 * separator test at the end needs no database.
 */
#include "apoyo/Entorno.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

namespace {

class BasesFixture : public ::testing::Test {
protected:
    void SetUp() override { entorno.iniciar(sesion); }
    void ejecutar(const QString& sql, const QVariantList& v = {}) { sesion.declaraciones.EjecutarSQL(sql, v); }
    // An empty condition counts the whole table.
    qint64 contar(const QString& tabla, const QString& cond = {}) {
        return sesion.declaraciones.ContarRegistros(tabla, cond);
    }
    // One declaration with a row in each of its eight tables.
    void cargarDeclaracion(int anio, int mes) {
        // The order must follow claves below: these five values fill the first five question marks
        // of each insert, and the rest of the row is written as literals. Type 1 with
        // rectification 0 is an original.
        const QVariantList dj{Entorno::kCuitDigitos, 1, 0, anio, mes};
        const QString claves = QStringLiteral("Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo");
        ejecutar(QStringLiteral("INSERT INTO ddjj (%1, Dj_Generada) VALUES (?,?,?,?,?, 'No')").arg(claves), dj);
        ejecutar(QStringLiteral("INSERT INTO DatosOperadores (%1, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                                "VALUES (?,?,?,?,?, '20111111112', 'Operador', 1, 1)")
                     .arg(claves),
                 dj);
        // The activity code is looked up with min(codNaiib), so the row points at a code that
        // exists without the test naming one.
        ejecutar(QStringLiteral("INSERT INTO DatosOperadores_Naiib_Sec (%1, Ope_Cuit, codNaiib, Act_Codigo) "
                                "VALUES (?,?,?,?,?, '20111111112', (SELECT min(codNaiib) FROM Naiib), 1)")
                     .arg(claves),
                 dj);
        // The stall matters to the views: vw_DatosOperadores_D leaves out an operator who has
        // none.
        ejecutar(QStringLiteral("INSERT INTO DatosOperadores_UbicacionDelPuesto (%1, Ope_Cuit, Pue_Codigo, Pue_Nave, "
                                "Pue_Puesto) VALUES (?,?,?,?,?, '20111111112', 1, 'Nave 1', '12')")
                     .arg(claves),
                 dj);
        ejecutar(QStringLiteral("INSERT INTO DatosVendedores (%1, Ope_Cuit, Ven_Cuit, Ven_CantOperaciones, "
                                "Ven_TotalComprado) VALUES (?,?,?,?,?, '20111111112', '20222222223', 2, 10.5)")
                     .arg(claves),
                 dj);
        ejecutar(QStringLiteral("INSERT INTO DatosCompradores (%1, Ope_Cuit, Com_Cuit, Com_CantOperaciones, "
                                "Com_TotalVendido) VALUES (?,?,?,?,?, '20111111112', '20222222223', 1, 3.0)")
                     .arg(claves),
                 dj);
        ejecutar(QStringLiteral("INSERT INTO DatosMercaderias (%1, Ope_Cuit, Mer_Codigo, Mer_Descripcion, "
                                "Mer_MedidaDescripcion) VALUES (?,?,?,?,?, '20111111112', 'A1', 'Papa', 'kg')")
                     .arg(claves),
                 dj);
        // Writes its key columns out instead of using claves, but they differ only in capitals.
        // SQLite ignores case in column names, so the condition Dj_Periodo = 11 works on this
        // table as on the other seven.
        ejecutar(
            QStringLiteral("INSERT INTO liqMulta (cuit, DJ_TipoDJ, DJ_NroRectif, DJ_Anio, DJ_Periodo, Tipo, importe) "
                           "VALUES (?,?,?,?,?, 1, 100.0)"),
            dj);
    }
    // Declared before sesion so that it is destroyed after it: the folder outlives the connections
    // to the files in it.
    Entorno entorno;
    Sesion sesion;
};

// The same eight tables that cargarDeclaracion fills; a table added to one has to be added to the
// other, or the counts of one row fail or miss it.
const char* const kTablasDeclaracion[] = {"ddjj",
                                          "DatosOperadores",
                                          "DatosOperadores_Naiib_Sec",
                                          "DatosOperadores_UbicacionDelPuesto",
                                          "DatosVendedores",
                                          "DatosCompradores",
                                          "DatosMercaderias",
                                          "liqMulta"};

} // namespace

TEST_F(BasesFixture, CondicionDDJJConYSinPrefijo) {
    // The key is given as type, rectification, year and month, while the condition puts year and
    // month first. Rectificativa is written as 2, and the uneven spaces around the equals signs
    // belong to the expected text.
    const ClaveDDJJ dj{Entorno::kCuitDigitos, TipoDDJJ::Rectificativa, 1, 2026, 3};
    EXPECT_EQ(
        condicionDDJJ(dj),
        QStringLiteral("cuit='30712345671' and Dj_Anio=2026 and Dj_Periodo=3 and Dj_TipoDj= 2 and Dj_NroRectif = 1"));
    // With a table name each of the five columns is qualified, which a query joining tables with
    // the same key columns needs to avoid ambiguity.
    EXPECT_EQ(condicionDDJJ(dj, QStringLiteral("DatosOperadores")),
              QStringLiteral("DatosOperadores.cuit='30712345671' and DatosOperadores.Dj_Anio=2026 and "
                             "DatosOperadores.Dj_Periodo=3 and DatosOperadores.Dj_TipoDj= 2 and "
                             "DatosOperadores.Dj_NroRectif = 1"));
}

TEST_F(BasesFixture, EliminoDeclaracionBorraLasOchoTablasYSusCambiosYNadaMas) {
    // October is deleted and November, with the same agent, type and rectification, is the control
    // that a condition too wide would take along.
    cargarDeclaracion(2026, 10);
    cargarDeclaracion(2026, 11);
    // The register of operators belongs to the agent and not to a declaration, so this row has to
    // survive.
    ejecutar(QStringLiteral(
                 "INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial) VALUES (?, '20111111112', 'Op')"),
             {Entorno::kCuitDigitos});
    int avances = 0;
    QString error;
    ASSERT_TRUE(eliminoDeclaracion(sesion.declaraciones, Entorno::kCuitDigitos, 2026, 10, QStringLiteral("1"), 0,
                                   &error, [&] { ++avances; }))
        << error.toStdString();
    // The eight, the record of changes after a generation and the last review.
    EXPECT_EQ(avances, 10);
    for (const char* t : kTablasDeclaracion) {
        // One row in all and one row of November together show that October went and November
        // stayed; either count alone would leave room for the wrong row to have been removed.
        EXPECT_EQ(contar(QLatin1String(t)), 1) << t;
        EXPECT_EQ(contar(QLatin1String(t), QStringLiteral("Dj_Periodo = 11")), 1) << t;
    }
    EXPECT_EQ(contar(QStringLiteral("PadronOperadores")), 1);
}

TEST_F(BasesFixture, EliminoDeclaracionRechazaUnTipoQueNoEsNumero) {
    cargarDeclaracion(2026, 10);
    QString error;
    // The text begins with a valid number, so reading only its leading digit would let it through.
    // Pasted into a condition it would match every row, hence the counts below.
    EXPECT_FALSE(eliminoDeclaracion(sesion.declaraciones, Entorno::kCuitDigitos, 2026, 10, QStringLiteral("1 or 1=1"),
                                    0, &error));
    EXPECT_FALSE(error.isEmpty());
    for (const char* t : kTablasDeclaracion)
        EXPECT_EQ(contar(QLatin1String(t)), 1) << t;
}

TEST_F(BasesFixture, EliminoDeclaracionEsTodoONada) {
    cargarDeclaracion(2026, 10);
    // A trigger that fails half-way through stands for any engine failure.
    ejecutar(QStringLiteral("CREATE TEMP TRIGGER falla BEFORE DELETE ON main.DatosVendedores "
                            "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
    QString error;
    // ABORT undoes the statement that failed but leaves the transaction open, so rows deleted
    // earlier in it come back only if the function rolls back.
    EXPECT_FALSE(
        eliminoDeclaracion(sesion.declaraciones, Entorno::kCuitDigitos, 2026, 10, QStringLiteral("1"), 0, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("disco lleno")));
    for (const char* t : kTablasDeclaracion)
        EXPECT_EQ(contar(QLatin1String(t)), 1) << t;
    // A transaction left open would hold its locks and swallow whatever the session does next.
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
}

TEST_F(BasesFixture, VistasDeOperadores) {
    cargarDeclaracion(2026, 10);
    // A second operator in the same declaration, without rows in the tables of stalls and
    // activities.
    ejecutar(
        QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, "
                       "Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2026, 10, '20333333334', "
                       "'Sin puesto', 1, 1)"),
        {Entorno::kCuitDigitos});
    auto rs = sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM vw_DatosOperadores_D"));
    ASSERT_EQ(rs->RecordCount(), 1); // an operator without a stall has no row
    const QStringList columnas{
        "CUIT",       "Dj_TipoDJ",       "Dj_NroRectif",    "Dj_Anio",         "Dj_Periodo",
        "OPE_CUIT",   "Ope_RazonSocial", "Ope_TelPref",     "Ope_TelNro",      "Ope_Nro_ConvMult",
        "Est_Codigo", "Fic_Codigo",      "Est_Descripcion", "Fic_Descripcion", "Pue_Codigo",
        "Pue_Nave",   "Pue_Puesto",      "Act_Codigo",      "Act_Descripcion", "codNaiib",
        "descrip"};
    // Asserted before the loop, which compares names by position: the order of the columns is part
    // of what is checked, not just their presence.
    ASSERT_EQ(rs->CantidadCampos(), columnas.size());
    for (int i = 0; i < columnas.size(); ++i)
        EXPECT_EQ(rs->NombreCampo(i), columnas[i]);
    // The table holds the eleven digits and the view adds the dashes after the second and the
    // tenth: 30712345671 becomes 30-71234567-1.
    EXPECT_EQ(rs->Valor(QStringLiteral("CUIT")).toString(), QStringLiteral("30-71234567-1"));
    EXPECT_EQ(rs->Valor(QStringLiteral("OPE_CUIT")).toString(), QStringLiteral("20-11111111-2"));
    EXPECT_EQ(rs->Valor(QStringLiteral("Pue_Nave")).toString(), QStringLiteral("Nave 1"));

    ejecutar(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) "
                            "VALUES (?, '20111111112', 'Op', 1, 1)"),
             {Entorno::kCuitDigitos});
    // No column list is given, so the values must follow the order of the table's columns; the
    // last one is the activity, 1 and then 2.
    ejecutar(QStringLiteral(
                 "INSERT INTO PadronOperadores_Naiib VALUES (?, '20111111112', (SELECT min(codNaiib) FROM Naiib), 1),"
                 " (?, '20111111112', (SELECT max(codNaiib) FROM Naiib), 2)"),
             {Entorno::kCuitDigitos, Entorno::kCuitDigitos});
    // Stall 2 goes in before stall 1, so the expected order cannot come from the order of
    // insertion.
    ejecutar(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, '20111111112', 2, 'B', '7'), "
                            "(?, '20111111112', 1, 'A', '3')"),
             {Entorno::kCuitDigitos, Entorno::kCuitDigitos});
    auto padron =
        sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT Pue_Codigo, Act_Codigo FROM vw_PadronOperadores_D"));
    // Two stalls and two activities give 2 × 2 = 4 rows.
    ASSERT_EQ(padron->RecordCount(), 4); // stalls × activities, ordered by stall then activity
    QStringList orden;
    for (padron->MoveFirst(); !padron->AlFinal(); padron->MoveNext())
        orden << QStringLiteral("%1/%2").arg(padron->Valor(0).toInt()).arg(padron->Valor(1).toInt());
    EXPECT_EQ(orden, (QStringList{"1/1", "1/2", "2/1", "2/2"}));
}

TEST_F(BasesFixture, VistaDeDatosFormales) {
    const QVariantList agente{Entorno::kCuitDigitos};
    // Regime 999 has no description to join to. The agent has to appear all the same, with that
    // field Null.
    ejecutar(QStringLiteral("INSERT INTO DatosFormales (Cuit, Naj_Codigo, Reg_Codigo, Iva_Codigo, AltaImpuesto) "
                            "VALUES (?, (SELECT min(Naj_Codigo) FROM NaturalezaJuridica), 999, 1, '2020-01-01')"),
             agente);
    ejecutar(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, (SELECT min(codNaiib) FROM Naiib), 1)"),
             agente);
    // Address type 2 is inserted before type 1, so reading 1 in the first row shows that the view
    // sorts them. The place is copied from an existing row, which keeps locality and district in
    // agreement.
    for (int tipo : {2, 1})
        ejecutar(
            QStringLiteral("INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, T_TModif, n_Localidad, n_Partido, "
                           "n_Provincia) SELECT ?, ?, ?, '', l.Id_Localidad, l.Id_Partido, 2 FROM CPostal_lnk_Pdos l "
                           "LIMIT 1"),
            {Entorno::kCuitDigitos, Entorno::kCuitDigitos, tipo});
    auto rs = sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM vw_DatosFormales_D"));
    ASSERT_EQ(rs->RecordCount(), 2); // one per address; the unknown regime is kept as Null
    EXPECT_EQ(rs->CantidadCampos(), 46);
    EXPECT_EQ(rs->Valor(QStringLiteral("n_TipoDom")).toInt(), 1);
    EXPECT_TRUE(rs->Valor(QStringLiteral("Reg_Descripcion")).isNull());
    EXPECT_EQ(rs->Valor(QStringLiteral("CUIT")).toString(), QStringLiteral("30-71234567-1"));
}

TEST_F(BasesFixture, CondicionRegistroVuelveAEncontrarLaFila) {
    // One row with a text holding both kinds of quote, a decimal number and a Null, since each
    // needs its own form in the condition.
    ejecutar(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_Anio, Dj_Periodo, Ope_Cuit, Ope_RazonSocial, "
                            "Ope_TelNro, Ope_TelPref) VALUES ('1', 2026, 1, '2', ?, 1234.5, NULL)"),
             {QStringLiteral("D'Angelo \"Hnos\"")});
    ejecutar(QStringLiteral("INSERT INTO ddjj (cuit, Dj_Generada, Dj_Hora) VALUES ('1', 'Si', '2026-01-02 03:04:05')"));
    for (const char* sql : {"SELECT * FROM DatosOperadores", "SELECT * FROM ddjj"}) {
        auto rs = sesion.declaraciones.AbrirRecordset(QLatin1String(sql));
        rs->MoveNext();
        rs->MoveNext(); // past the end: the condition takes the first row
        const QString cond = condicionRegistro(*rs);
        // The condition is run against the table it came from and has to find exactly its own row,
        // whatever the mixture of texts, dates, numbers and Nulls.
        EXPECT_EQ(sesion.declaraciones.ContarRegistros(rs->TablaBase(), cond), 1) << cond.toStdString();
    }
    auto rs = sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM DatosOperadores"));
    const QString cond = condicionRegistro(*rs);
    // A number goes unquoted and with a point as its decimal sign.
    EXPECT_TRUE(cond.contains(QStringLiteral("\"Ope_TelNro\"=1234.5")));
    // Is Null is required because in SQL a comparison with = NULL is never true and the row would
    // not be found.
    EXPECT_TRUE(cond.contains(QStringLiteral("\"Ope_TelPref\" Is Null")));
    // The single quote is doubled inside the literal; the double quotes stay as they are because
    // they mean nothing there.
    EXPECT_TRUE(cond.contains(QStringLiteral("'D''Angelo \"Hnos\"'")));
    auto vacio = sesion.declaraciones.AbrirRecordset(QStringLiteral("SELECT * FROM ddjj WHERE 0"));
    // With no row there is nothing to describe. A caller has to test for this, as an empty
    // condition counts the whole table.
    EXPECT_EQ(condicionRegistro(*vacio), QString());
}

TEST(CambioSeparador, Casos) {
    // Text that already holds the wanted separator stays as it is: 1.234,5 with a comma is
    // unchanged. Otherwise only the first separator is replaced, so 1,2,3 with a point gives
    // 1.2,3.
    struct Caso {
        const char* texto;
        const char* separador;
        const char* esperado;
    } casos[] = {
        {"1234,5", ".", "1234.5"},   {"1234.5", ".", "1234.5"}, {"1234.5", ",", "1234,5"},
        {"1.234,5", ",", "1.234,5"}, {"12", ".", "12"},         {"1,2,3", ".", "1.2,3"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cambioSeparador(QLatin1String(c.texto), QLatin1String(c.separador)), QLatin1String(c.esperado))
            << c.texto << " con " << c.separador;
}
