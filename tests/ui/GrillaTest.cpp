/*
 * Checks the data grid against recordsets over small databases built by each test: columns made
 * from their definitions, values shown in their format, widths fitted to the content, and the
 * selected row and the recordset kept in step. Columns and recordset can be given in either order.
 * The grid takes a plain pointer to the recordset, so the tests keep that alive while the grid is
 * in use. Row numbers start at zero in the grid and in AbsolutePosition alike.
 */
#include "apoyo/Pantallas.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "forms/GrillaDatos.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Heading, field, width in twips, alignment and format. In the CUIT mask each # takes one digit,
// so 20123456786 shows as 20-12345678-6.
std::vector<ColumnaGrilla> columnasVendedores() {
    return {
        {QStringLiteral("C.U.I.T."), QStringLiteral("Ven_CUIT"), 1300, Qt::AlignLeft, QStringLiteral("##-########-#")},
        {QStringLiteral("Cantidad de operaciones"), QStringLiteral("Ven_CantOperaciones"), 2500, Qt::AlignRight, {}},
        {QStringLiteral("Total comprado"), QStringLiteral("Ven_TotalComprado"), 2500, Qt::AlignRight,
         QStringLiteral("#,###,###,##0.00")}};
}

class Grilla : public ::testing::Test {
protected:
    void SetUp() override {
        base.db().EjecutarSQL(QStringLiteral("CREATE TABLE Vendedores (Ven_CUIT TEXT PRIMARY KEY, "
                                             "Ven_CantOperaciones INTEGER, Ven_TotalComprado DOUBLE)"));
        base.db().EjecutarSQL(QStringLiteral("INSERT INTO Vendedores VALUES ('20123456786', 12, 1234567.5), "
                                             "('27123456780', 3, 0.5), ('30712345671', NULL, NULL)"));
        // The order by CUIT is what the row numbers below rest on: 20..., 27... and 30..., the
        // last with Null in both numbers. The recordset is declared after its database and so is
        // destroyed before it.
        rs = base.db().AbrirRecordset(QStringLiteral("SELECT * FROM Vendedores ORDER BY Ven_CUIT"));
    }
    BaseDePrueba base;
    std::unique_ptr<Recordset> rs;
};

TEST_F(Grilla, TitulosAnchosAlineacionesYFormatos) {
    GrillaDatos g;
    g.configurarColumnas(columnasVendedores());
    g.setRecordset(rs.get());
    auto* m = g.model();
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cantidad de operaciones"));
    // 2500 / 15 is 166.7, rounded to 167. It is a lower limit, because a column may be wider to
    // fit its heading.
    EXPECT_GE(g.columnWidth(1), 167) << "2500 twips at 15 a pixel";
    for (int c = 0; c < 3; ++c)
        EXPECT_GT(g.columnWidth(c),
                  g.horizontalHeader()->fontMetrics().horizontalAdvance(m->headerData(c, Qt::Horizontal).toString()))
            << "no heading is cut: column " << c;
    EXPECT_GE(g.columnWidth(0), 87) << "1300 twips at 15 a pixel";
    EXPECT_GT(g.columnWidth(0), g.fontMetrics().horizontalAdvance(QStringLiteral("20-12345678-6")))
        << "a formatted CUIT is never cut";
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("20-12345678-6"));
    EXPECT_EQ(m->index(0, 1).data().toString(), QStringLiteral("12"));
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("1.234.567,50"));
    EXPECT_EQ(m->index(1, 2).data().toString(), QStringLiteral("0,50"));
    EXPECT_EQ(m->index(2, 2).data().toString(), QString()) << "Null shows empty";
    // The mask drops the vertical part of the alignment, which is not under test.
    EXPECT_EQ(m->index(0, 2).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
}

TEST_F(Grilla, ColumnasAgregadasYQuitadasHastaElJuegoDado) {
    GrillaDatos g;
    g.setRecordset(rs.get());
    g.configurarColumnas(columnasVendedores());
    auto dos = columnasVendedores();
    dos.pop_back();
    // A second set replaces the first instead of adding to it: three columns become two, not five.
    g.configurarColumnas(dos);
    EXPECT_EQ(g.model()->columnCount(), 2);
}

TEST_F(Grilla, ElegirUnaFilaMueveElRecordsetYAvisaLaReposicion) {
    GrillaDatos g;
    g.configurarColumnas(columnasVendedores());
    g.setRecordset(rs.get());
    // Connected after the recordset is set, so signals from the setup are not counted.
    QSignalSpy reposicion(&g, &GrillaDatos::Reposition);
    g.selectRow(2);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(reposicion.count(), 1);
    rs->MoveFirst();
    // Moving the recordset does not select a row by itself here; this call brings the grid to it.
    // The count goes from 1 to 2, so the selection it makes does not signal twice.
    g.seguirRecordset();
    EXPECT_EQ(g.currentIndex().row(), 0);
    EXPECT_EQ(reposicion.count(), 2) << "moving the recordset by code repositions once";
}

TEST(GrillaValores, UnValorMasAnchoQueSuColumnaSeVeEnteroYElLugarQueSobraVaALaMasAncha) {
    BaseDePrueba base;
    base.db().EjecutarSQL(QStringLiteral("CREATE TABLE Integrantes (Int_Nombre TEXT, Int_DNI TEXT, Eci TEXT)"));
    base.db().EjecutarSQL(QStringLiteral("INSERT INTO Integrantes VALUES ('Pérez, Ana', '12.345.678.901', 'Soltera')"));
    auto rs = base.db().AbrirRecordset(QStringLiteral("SELECT * FROM Integrantes"));
    GrillaDatos g;
    g.configurarColumnas({{QStringLiteral("Nombre"), QStringLiteral("Int_Nombre"), 2900, Qt::AlignLeft, {}},
                          {QStringLiteral("D.N.I."), QStringLiteral("Int_DNI"), 1000, Qt::AlignLeft, {}},
                          {QStringLiteral("Estado Civil"), QStringLiteral("Eci"), 1500, Qt::AlignLeft, {}}});
    g.setRecordset(rs.get());
    // The given widths add up to 5400 twips, 360 pixels at 15 a pixel, so 900 leaves plenty of
    // room to hand out.
    g.resize(900, 200);
    g.show();
    procesarEventos();
    EXPECT_GE(g.columnWidth(1), g.sizeHintForIndex(g.model()->index(0, 1)).width()) << "the D.N.I. is not cut";
    // 1500 twips are 100 pixels; under 200 it has clearly not been stretched to fill the window.
    EXPECT_LT(g.columnWidth(2), 200) << "the last column keeps its own width";
    EXPECT_GT(g.columnWidth(0), g.columnWidth(2)) << "the names take the room left";
    const int minimo = g.minimumWidth();
    base.db().EjecutarSQL(QStringLiteral("UPDATE Integrantes SET Int_Nombre = ?"), {QString(60, QLatin1Char('M'))});
    rs->Requery();
    // The recordset has to be read again first; the grid then takes its new values.
    g.refrescar();
    EXPECT_EQ(g.minimumWidth(), minimo) << "a long value does not grow the window";
}

TEST(GrillaGrande, DiezMilFilasSoloPintanLoQueSeVe) {
    BaseDePrueba base;
    base.db().EjecutarSQL(QStringLiteral("CREATE TABLE T (id INTEGER PRIMARY KEY, importe DOUBLE)"));
    // The recursive query makes 12000 rows inside the database, with ids from 1 and an amount of
    // 1.5 times the id.
    base.db().EjecutarSQL(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 12000) "
                       "INSERT INTO T SELECT i, i * 1.5 FROM n"));
    auto rs = base.db().AbrirRecordset(QStringLiteral("SELECT * FROM T ORDER BY id"));
    GrillaDatos g;
    g.configurarColumnas({{QStringLiteral("Id"), QStringLiteral("id"), 900, Qt::AlignRight, {}},
                          {QStringLiteral("Importe"), QStringLiteral("importe"), 1800, Qt::AlignRight,
                           QStringLiteral("#,###,###,##0.00")}});
    g.setRecordset(rs.get());
    g.resize(400, 300);
    g.show();
    procesarEventos();
    EXPECT_EQ(g.model()->rowCount(), 12000);
    // With fixed row heights the header need not measure the rows one by one, which matters at
    // this size.
    EXPECT_EQ(g.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    // The last row: position 11999 holds id 12000, and 12000 * 1.5 shows as 18.000,00.
    g.selectRow(11999);
    EXPECT_EQ(rs->AbsolutePosition(), 11999);
    EXPECT_EQ(g.model()->index(11999, 1).data().toString(), QStringLiteral("18.000,00"));
}

} // namespace
