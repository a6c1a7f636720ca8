/*
 * Exercises an editable cursor over query rows against a database file that is built anew for each
 * test and filled with five operators. The tests move between positions, search with conditions,
 * and write through Edit or AddNew, then Asignar, then Update. They then ask the connection itself
 * what the table holds, so a recordset that changed only its own rows would not pass. The later
 * cases cover identical rows, computed columns, snapshots and finding a row again after Requery.
 */
#include "db/Recordset.h"
#include "apoyo/Entorno.h"
#include "db/Esquema.h"
#include "db/UtilesBD.h"

#include <gtest/gtest.h>

namespace {

class RecordsetFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GeneraBase(entorno.ruta(QStringLiteral("Tolvanes.mdb")));
        // Abrir answers 0 on success. A fatal failure here ends SetUp before the inserts, and the
        // test body is then not run.
        ASSERT_EQ(db.Abrir(entorno.ruta(QStringLiteral("Tolvanes.mdb")), QStringLiteral("korb"), {.exclusivo = true}),
                  0);
        // The last digit of Ope_Cuit is i, so the order by Ope_Cuit in padron() puts "Operador i"
        // at position i - 1.
        for (int i = 1; i <= 5; ++i)
            db.EjecutarSQL(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo) "
                                          "VALUES ('30712345671', ?, ?, 1)"),
                           {QStringLiteral("2000000000%1").arg(i), QStringLiteral("Operador %1").arg(i)});
    }
    std::unique_ptr<Recordset> padron() {
        return db.AbrirRecordset(QStringLiteral("SELECT * FROM PadronOperadores WHERE Cuit = ? ORDER BY Ope_Cuit"),
                                 {QStringLiteral("30712345671")});
    }
    Entorno entorno{false};
    ConexionBD db;
};

} // namespace

TEST_F(RecordsetFixture, NavegaYMarcaPosiciones) {
    auto rs = padron();
    ASSERT_EQ(rs->RecordCount(), 5);
    EXPECT_FALSE(rs->AlPrincipio());
    EXPECT_EQ(rs->Valor(QStringLiteral("ope_razonsocial")).toString(), QStringLiteral("Operador 1"));
    rs->MovePrevious();
    EXPECT_TRUE(rs->AlPrincipio());
    // Before the first row there is no current row, so reading a column throws instead of
    // answering an empty value.
    EXPECT_THROW(rs->Valor(0), ErrorBD);
    rs->MoveLast();
    const Recordset::Marcador ultimo = rs->Bookmark();
    rs->MoveNext();
    EXPECT_TRUE(rs->AlFinal());
    // The bookmark brings the cursor back from past the end. Positions count from 0, so the last
    // of five rows is 4.
    rs->IrA(ultimo);
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    EXPECT_THROW(rs->Valor(QStringLiteral("NoExiste")), ErrorBD);
}

TEST_F(RecordsetFixture, BuscarSinExitoDejaLaPosicion) {
    auto rs = padron();
    rs->setAbsolutePosition(2);
    // A failed search sets NoMatch and leaves the cursor where it was, at 2.
    EXPECT_FALSE(rs->FindFirst(Recordset::Igual(QStringLiteral("Ope_RazonSocial"), QStringLiteral("Nadie"))));
    EXPECT_TRUE(rs->NoMatch());
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // Column names and compared text both match whatever their case.
    EXPECT_TRUE(rs->FindFirst(Recordset::Igual(QStringLiteral("OPE_RAZONSOCIAL"), QStringLiteral("operador 4"))));
    EXPECT_EQ(rs->AbsolutePosition(), 3);
    EXPECT_TRUE(
        rs->FindPrevious([](const Recordset& r) { return r.Valor(QStringLiteral("Est_Codigo")).toInt() == 1; }));
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    // Operador 1 is at position 0, behind the cursor at 2: FindNext does not wrap round to it.
    EXPECT_FALSE(rs->FindNext(Recordset::Igual(QStringLiteral("Ope_RazonSocial"), QStringLiteral("Operador 1"))));
}

TEST_F(RecordsetFixture, AltasModificacionesYBajasVanASuTabla) {
    auto rs = padron();
    rs->AddNew();
    rs->Asignar(QStringLiteral("Cuit"), QStringLiteral("30712345671"));
    rs->Asignar(QStringLiteral("Ope_Cuit"), QStringLiteral("20000000009"));
    rs->Asignar(QStringLiteral("Ope_RazonSocial"), QStringLiteral("Nuevo"));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 6);
    rs->IrA(rs->LastModified());
    EXPECT_EQ(rs->Valor(QStringLiteral("Fic_Codigo")).toInt(), 0); // default filled in by the engine

    rs->MoveFirst();
    rs->Edit();
    rs->Asignar(QStringLiteral("Ope_Cuit"), QStringLiteral("20000000008")); // the key itself changes
    rs->Asignar(QStringLiteral("Ope_RazonSocial"), QStringLiteral("Cambiado"));
    // The row has to be found by the key it was read with, 20000000001, while 20000000008 is
    // written in its place.
    rs->Update();
    EXPECT_EQ(db.BuscarValor(QStringLiteral("PadronOperadores"), QStringLiteral("Ope_RazonSocial"),
                             QStringLiteral("Ope_Cuit = '20000000008'"), QString())
                  .toString(),
              QStringLiteral("Cambiado"));
    EXPECT_FALSE(db.ExisteRegistro(QStringLiteral("PadronOperadores"), QStringLiteral("Ope_Cuit = '20000000001'")));

    rs->setAbsolutePosition(1);
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 5);
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("PadronOperadores"), QString()), 5);
    EXPECT_FALSE(db.ExisteRegistro(QStringLiteral("PadronOperadores"), QStringLiteral("Ope_Cuit = '20000000002'")));

    // A refused change leaves the row as it was.
    rs->MoveFirst();
    rs->Edit();
    // A null name is refused on Update. The edit stays open until CancelUpdate, after which the
    // stored value is read again.
    rs->Asignar(QStringLiteral("Ope_RazonSocial"), QString());
    EXPECT_THROW(rs->Update(), ErrorBD);
    rs->CancelUpdate();
    EXPECT_EQ(rs->Valor(QStringLiteral("Ope_RazonSocial")).toString(), QStringLiteral("Cambiado"));

    // Reading the table again must agree with the count kept so far: 5 + 1 - 1.
    rs->Requery();
    EXPECT_EQ(rs->RecordCount(), 5);
}

TEST_F(RecordsetFixture, SinClaveSeUbicaPorTodasSusColumnas) {
    db.EjecutarSQL(QStringLiteral(
        "INSERT INTO Tmp_DatosVendedores (Ven_Cuit, Ven_TotalComprado) VALUES ('1', 1.5), ('1', 1.5), ('2', NULL)"));
    auto rs = db.AbrirRecordset(QStringLiteral("SELECT * FROM Tmp_DatosVendedores ORDER BY Ven_Cuit DESC"));
    // The descending order puts Ven_Cuit '2' first, and its total is NULL. Finding that row by its
    // values needs NULL to match NULL, which a plain SQL = does not do.
    rs->Edit();
    rs->Asignar(QStringLiteral("Ven_TotalComprado"), 2.5);
    rs->Update();
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("Tmp_DatosVendedores"), QStringLiteral("Ven_TotalComprado = 2.5")), 1);
    rs->MoveNext();
    // The two '1' rows are identical, yet only one may go: three rows become two.
    rs->Delete();
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("Tmp_DatosVendedores"), QString()), 2);
}

TEST_F(RecordsetFixture, ConsultasDeVariasTablasEscribenSoloLaBase) {
    auto rs =
        db.AbrirRecordset(QStringLiteral("SELECT p.Ope_Cuit, p.Ope_RazonSocial, count(*) AS n FROM PadronOperadores p "
                                         "GROUP BY p.Ope_Cuit ORDER BY p.Ope_Cuit"));
    ASSERT_TRUE(rs->Actualizable());
    rs->Edit();
    // n comes from count(*) and has no column to be written to, although the recordset itself can
    // be updated.
    EXPECT_THROW(rs->Asignar(QStringLiteral("n"), 3), ErrorBD);
    rs->CancelUpdate();
    auto instantanea =
        db.AbrirRecordset(QStringLiteral("SELECT * FROM PadronOperadores"), {}, ConexionBD::TipoRecordset::Instantanea);
    EXPECT_THROW(instantanea->Edit(), ErrorBD);
}

TEST_F(RecordsetFixture, ClaveRegistroSobreviveAlRequery) {
    auto rs = padron();
    rs->setAbsolutePosition(3);
    // The key must stand for the row and not for its position: Operador 4 is at 3 now and at 2
    // once the first row is deleted.
    const QString clave = ClaveRegistro(*rs);
    db.EjecutarSQL(QStringLiteral("DELETE FROM PadronOperadores WHERE Ope_Cuit = '20000000001'"));
    rs->Requery();
    ASSERT_TRUE(UbicarRegistro(*rs, clave));
    EXPECT_EQ(rs->Valor(QStringLiteral("Ope_RazonSocial")).toString(), QStringLiteral("Operador 4"));
    EXPECT_FALSE(UbicarRegistro(*rs, QString()));
}
