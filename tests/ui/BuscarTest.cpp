/*
 * Drives the search dialog over the caller's own recordset and checks which row that recordset
 * stands on afterwards. The fixture fills two tables and opens a recordset on each. A test hands
 * one of them to the dialog with its table name, presses actions by their letter and then reads
 * the current row. "A" starts a search, "O" runs it, "C" cancels it and "S" leaves the screen. The
 * dialog moves the caller's recordset itself, so a search that finds nothing or is cancelled has
 * to put the position back. The recorded messages tell a successful search, which gives none, from
 * a failed one.
 */
#include "apoyo/Pantallas.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "forms/ControlCuit.h"
#include "forms/frmBuscar.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Buscar : public ::testing::Test {
protected:
    void SetUp() override {
        // The key is the pair of columns, so two agents can each list the same operator.
        base.db().EjecutarSQL(QStringLiteral("CREATE TABLE PadronOperadores (Cuit TEXT, Ope_CUIT TEXT, "
                                             "Ope_RazonSocial TEXT, PRIMARY KEY (Cuit, Ope_CUIT))"));
        // The last row belongs to another agent. It is the only SALINAS in the table and stays out
        // of the recordset opened below, so a search that looked beyond the caller's rows would
        // give itself away.
        base.db().EjecutarSQL(QStringLiteral("INSERT INTO PadronOperadores VALUES "
                                             "('30712345671', '20123456786', 'ACOPIO NORTE'), "
                                             "('30712345671', '27123456780', 'FRUTAS DEL SUR'), "
                                             "('30712345671', '30500000003', 'ROSALES HNOS'), "
                                             "('30500000003', '20111111112', 'SALINAS OTRO AGENTE')"));
        base.db().EjecutarSQL(QStringLiteral("CREATE TABLE DatosVendedores (Ven_CUIT TEXT PRIMARY KEY)"));
        // 20111111112 is left out here although the other table has it, which makes it a
        // well-formed CUIT that no seller carries.
        base.db().EjecutarSQL(QStringLiteral("INSERT INTO DatosVendedores VALUES ('20123456786'), ('27123456780')"));
        // The order fixes the positions the tests count on, starting from 0: ACOPIO NORTE is 0,
        // FRUTAS DEL SUR 1 and ROSALES HNOS 2.
        operadores = base.db().AbrirRecordset(
            QStringLiteral("SELECT * FROM PadronOperadores WHERE Cuit = '30712345671' ORDER BY Ope_CUIT"));
        vendedores = base.db().AbrirRecordset(QStringLiteral("SELECT * FROM DatosVendedores ORDER BY Ven_CUIT"));
    }
    // Reads the row the recordset stands on now, so it shows where the dialog left it.
    QString actual(Recordset& rs, const char* campo) { return rs.Valor(QString::fromUtf8(campo)).toString(); }

    MensajesDePrueba mensajes;
    // Declared before the recordsets, so it is destroyed after them and they never outlive the
    // database they were opened on.
    BaseDePrueba base;
    std::unique_ptr<Recordset> operadores;
    std::unique_ptr<Recordset> vendedores;
};

TEST_F(Buscar, EstadosYClaseFijaParaVendedores) {
    frmBuscar f(*vendedores, QStringLiteral("DatosVendedores"));
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Opciones de Búsqueda"));
    EXPECT_EQ(botonesVisibles(&f), (QStringList{QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_6")}));
    auto* lista = control<QComboBox>(&f, QStringLiteral("cboTipoBuscar"));
    EXPECT_FALSE(control<QGroupBox>(&f, QStringLiteral("fmeopciones"))->isVisible());
    // Starting the search moves the screen from its idle state to state 2, where the buttons to
    // run or cancel it take over and the box for the search value appears.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    EXPECT_EQ(f.estado(), 2);
    EXPECT_EQ(botonesHabilitados(&f), (QStringList{QStringLiteral("cmdMant_4"), QStringLiteral("cmdMant_5")}));
    EXPECT_EQ(lista->currentText(), QStringLiteral("C.U.I.T."));
    EXPECT_FALSE(lista->isEnabled()) << "sellers are only searched by CUIT";
    EXPECT_TRUE(control<QGroupBox>(&f, QStringLiteral("fmeopciones"))->isVisible());
    EXPECT_EQ(control<QGroupBox>(&f, QStringLiteral("fmeopciones"))->title(), QStringLiteral("Número de C.U.I.T."));
    EXPECT_TRUE(control<ControlCuit>(&f, QStringLiteral("txtDocCUIT"))->isVisible());
    EXPECT_TRUE(control<QLabel>(&f, QStringLiteral("lblAclara"))->isVisible());
    EXPECT_FALSE(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->isVisible());
    mostrarYCapturar(&f, QStringLiteral("buscar_cuit"));
}

TEST_F(Buscar, UnCuitConGuionesEncuentraLaFila) {
    frmBuscar f(*vendedores, QStringLiteral("DatosVendedores"));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    // The table keeps the CUIT as bare digits, so 27-12345678-0 has to be reduced to 27123456780
    // before it is compared. It is the second seller, so a cursor left on the first row would fail
    // the check below.
    escribir(&f, QStringLiteral("txtDocCUIT"), QStringLiteral("27-12345678-0"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty());
    EXPECT_EQ(actual(*vendedores, "Ven_CUIT"), QStringLiteral("27123456780"));
    EXPECT_FALSE(f.isVisible()) << "the screen is unloaded";
}

// Keys only: Tab from the kind of search reaches the box, and Enter in it searches.
TEST_F(Buscar, TabLlegaALaCajaYEnterBusca) {
    frmBuscar f(*operadores, QStringLiteral("PadronOperadores"));
    f.show();
    // Qt reports a focus widget only for the active window, and the check after Tab depends on it.
    f.activateWindow();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    auto* lista = control<QComboBox>(&f, QStringLiteral("cboTipoBuscar"));
    lista->setFocus();
    lista->setCurrentIndex(1);
    // Qt emits activated only when the user picks an entry, not on setCurrentIndex(), so the
    // signal is sent by hand to follow the same path as a real choice.
    Q_EMIT lista->activated(1);
    procesarEventos();
    // The list takes the focus again so that Tab starts from it wherever the choice left the
    // focus.
    lista->setFocus();
    QTest::keyClick(lista, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(&f, QStringLiteral("txtRazonSocial")));
    escribir(&f, QStringLiteral("txtRazonSocial"), QStringLiteral("ROSALES"));
    QTest::keyClick(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial")), Qt::Key_Return);
    procesarEventos();
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(actual(*operadores, "Ope_CUIT"), QStringLiteral("30500000003"));
    EXPECT_FALSE(f.isVisible());
}

TEST_F(Buscar, UnaBusquedaFallidaDevuelveLaPosicionDeQuienLlamo) {
    // Starts on the last of two rows, position 1, so that a failed search leaving the cursor at
    // the start or past the end is noticed.
    vendedores->MoveLast();
    frmBuscar f(*vendedores, QStringLiteral("DatosVendedores"));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    escribir(&f, QStringLiteral("txtDocCUIT"), QStringLiteral("20111111112"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    // Exactly one message is expected: a failed search warns once and reports no further error.
    ASSERT_EQ(mensajes.grabador().registros.size(), 1u);
    EXPECT_EQ(mensajes.grabador().registros[0].tipo, Mensajes::Tipo::Aviso);
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("No se encontraron datos"));
    EXPECT_EQ(vendedores->AbsolutePosition(), 1);
}

TEST_F(Buscar, UnPedazoDelNombreEncuentraElPrimeroQueLoContiene) {
    frmBuscar f(*operadores, QStringLiteral("PadronOperadores"));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    auto* lista = control<QComboBox>(&f, QStringLiteral("cboTipoBuscar"));
    EXPECT_TRUE(lista->isEnabled());
    EXPECT_EQ(lista->currentIndex(), -1) << "DEF=-1: no kind chosen yet";
    EXPECT_FALSE(control<QGroupBox>(&f, QStringLiteral("fmeopciones"))->isVisible());
    // Changing the index from code does not count as a user's choice, so aplicarTipo() is called
    // to make the screen follow it.
    lista->setCurrentIndex(1);
    f.aplicarTipo();
    EXPECT_EQ(control<QLabel>(&f, QStringLiteral("lblNroDoc"))->text(), QStringLiteral("Razón Social:"));
    EXPECT_FALSE(control<QLabel>(&f, QStringLiteral("lblAclara"))->isVisible());
    // Typed in lower case and turned into SAL by the box. Among this agent's operators only
    // ROSALES HNOS contains it, in the middle of the word, so a match on the start of the name
    // alone would find nothing.
    escribir(&f, QStringLiteral("txtRazonSocial"), QStringLiteral("sal"));
    EXPECT_EQ(control<QLineEdit>(&f, QStringLiteral("txtRazonSocial"))->text(), QStringLiteral("SAL"));
    mostrarYCapturar(&f, QStringLiteral("buscar_razon_social"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << "another agent's SALINAS does not hide ROSALES";
    EXPECT_EQ(actual(*operadores, "Ope_RazonSocial"), QStringLiteral("ROSALES HNOS"));
}

TEST_F(Buscar, UnNombreAusenteDeLasFilasDeQuienLlamoDevuelveLaPosicion) {
    // Position 1 is FRUTAS DEL SUR, which is neither the first nor the last row, so no plain move
    // to an end can pass for the return.
    operadores->setAbsolutePosition(1);
    frmBuscar f(*operadores, QStringLiteral("PadronOperadores"));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    auto* lista = control<QComboBox>(&f, QStringLiteral("cboTipoBuscar"));
    lista->setCurrentIndex(1);
    f.aplicarTipo();
    escribir(&f, QStringLiteral("txtRazonSocial"), QStringLiteral("SALINAS"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("No se encontraron datos"));
    EXPECT_EQ(operadores->AbsolutePosition(), 1);
}

TEST_F(Buscar, CancelarTrasElegirUnaClaseDevuelveYQuedaAbierta) {
    // Position 2 is what the dialog must remember: the recordset is moved to 0 further down, and
    // cancelling has to bring it back to 2.
    operadores->setAbsolutePosition(2);
    frmBuscar f(*operadores, QStringLiteral("PadronOperadores"));
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    auto* lista = control<QComboBox>(&f, QStringLiteral("cboTipoBuscar"));
    lista->setCurrentIndex(0);
    f.aplicarTipo();
    operadores->MoveFirst(); // whatever moved it meanwhile
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(operadores->AbsolutePosition(), 2);
    // Cancelling goes back to the idle state with the chosen kind cleared and keeps the screen
    // open; closing it takes the separate action below, which must not move the recordset either.
    EXPECT_EQ(f.estado(), 1);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(lista->currentIndex(), -1);
    EXPECT_FALSE(control<QGroupBox>(&f, QStringLiteral("fmeopciones"))->isVisible());
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("S")));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(operadores->AbsolutePosition(), 2);
}

} // namespace
