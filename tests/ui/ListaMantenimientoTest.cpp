/*
 * Exercises the maintenance list through a small sellers screen that supplies the table, the
 * filter, the columns and the checks, while ListaMantenimiento keeps the state, the buttons and
 * the writes. Tests press buttons by their ACC code and then compare the state, the visible
 * buttons, the fields and the stored rows. The states seen are 0 browsing, 1 modifying, 3 adding
 * and 4 without rows. The screen loads its rows while it is being built, so a test inserts them
 * first. Triggers added to the table force the write errors, and message boxes are recorded and
 * answered from a prepared list.
 */
#include "forms/ListaMantenimiento.h"
#include "apoyo/Pantallas.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/ControlCuit.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/GrillaDatos.h"
#include "forms/ReglasLista.h"
#include "forms/Tag.h"
#include "forms/TextoValidado.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Both are written without dashes, as the table stores them; together they pick the rows the
// screen works on.
const QString kAgente = QStringLiteral("30712345671");
const QString kOperador = QStringLiteral("20123456786");

// A sellers-like screen over a small table: only its Tags, fields, checks and key columns.
class frmMuestra : public DialogoMantenimiento, private ReglasLista {
public:
    // The list receives the screen as its rules object and calls back into the overrides below.
    // ReglasLista is a private base, so that conversion can be made here but not by the tests.
    explicit frmMuestra(ConexionBD& db) : m_db(db), m_lista(new ListaMantenimiento(db, *this, this)) {
        setObjectName(QStringLiteral("frmMuestra"));
        setWindowTitle(QStringLiteral("Datos Vendedores de 20-12345678-6 OPERADOR DE PRUEBA"));
        setContenido(m_lista);
        BotoneraMant* b = botonera();
        // The numbers between percent signs are the states in which the button shows or works:
        // Agregar in 0 and 4, Aceptar and Cancelar in 1 and 3. Modificar, Eliminar and Buscar say
        // plain 0 and are expected in state 0 alone, because they need a row.
        b->agregar(0, QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"));
        b->agregar(1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=0;ENABLED=0;"));
        b->agregar(2, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;"));
        b->agregar(3, QStringLiteral("Importar"), QStringLiteral(";ACC=IMPORTAR;ENABLED=%0%4%;VISIBLE=%0%4%;"));
        b->agregar(4, QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=%2%0%4%;ENABLED=%2%0%4%;"));
        b->agregar(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;"));
        b->agregar(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;"));
        b->agregar(7, QStringLiteral("Buscar"), QStringLiteral(";ACC=BUSCAR;ENABLED=0;VISIBLE=0;"));
        // Shared by the three fields: editable in states 1 and 3, emptied by DEF= when adding
        // starts, and required by REQ=SI, which gives the message about completing the datum.
        const QString tag = QStringLiteral(";ENABLED=%1%3%;DTA=dtaDatos;DEF=;REQ=SI;");
        cuit = new ControlCuit;
        // The object name given here is the one validar uses to say which box gets the focus, so
        // the two have to match.
        m_lista->agregarCampo(QStringLiteral("C.U.I.T. :"), cuit, QStringLiteral("txtVen_CUIT"), tag,
                              QStringLiteral("Ven_CUIT"));
        cantidad = new TextoValidado;
        cantidad->setTipodatos(TextoValidado::Entero);
        cantidad->setNromax(99999999);
        cantidad->setAlignment(Qt::AlignRight);
        m_lista->agregarCampo(QStringLiteral("Cantidad de operaciones :"), cantidad,
                              QStringLiteral("txtVen_CantOperaciones"), tag, QStringLiteral("Ven_CantOperaciones"));
        total = new TextoValidado;
        total->setTipodatos(TextoValidado::Decimal);
        total->setNromax(999999);
        total->setDecimales(2);
        // The mask is written with a decimal point, yet the box shows and takes a comma: 150.25
        // appears as 150,25.
        total->setMascara(QStringLiteral("###,###,###,##0.00"));
        total->setAlignment(Qt::AlignRight);
        m_lista->agregarCampo(QStringLiteral("Total comprado :"), total, QStringLiteral("txtVen_TotalComprado"), tag,
                              QStringLiteral("Ven_TotalComprado"));
        m_lista->fraDatos()->setTitle(QString());
        m_lista->setOpcionesEstado(true, false);
        // Comes after the buttons and fields exist, since loading shows the current row in them
        // and sets them for the state.
        m_lista->cargar();
        terminarCarga();
    }

    // These forwarders let the tests look into the private list without reaching its other
    // operations.
    int estado() const { return m_lista->estado(); }
    Recordset* recordset() const { return m_lista->recordset(); }
    GrillaDatos* grdDatos() const { return m_lista->grdDatos(); }
    const QString& orden() const { return m_lista->orden(); }
    int columnaOrden() const { return m_lista->columnaOrden(); }
    bool editando() const override { return m_lista->editando(); }

    ControlCuit* cuit;
    TextoValidado* cantidad;
    TextoValidado* total;

protected:
    // Leaving is the screen's own business and hides it; other actions go to the list, which
    // decides what they do in the current state.
    void despachar(Accion accion, int) override {
        if (accion == Accion::Salir)
            hide();
        else
            m_lista->ejecutar(accion);
    }

private:
    QString tabla() const override { return QStringLiteral("Vendedores"); }
    // Limits the screen to one agent and one operator. validar appends further AND terms to this
    // text, so an OR added here would need parentheses around it.
    QString condicion() const override {
        return QStringLiteral("Cuit = '%1' AND Ope_CUIT = '%2'").arg(kAgente, kOperador);
    }
    // The order matters: header section 2 is the third entry, Ven_TotalComprado, and the sorting
    // test counts on that. The CUIT mask turns 27123456780 into 27-12345678-0.
    std::vector<ColumnaGrilla> columnas() const override {
        return {{QStringLiteral("C.U.I.T."), QStringLiteral("Ven_CUIT"), 1300, Qt::AlignLeft,
                 QStringLiteral("##-########-#")},
                {QStringLiteral("Cantidad de operaciones"),
                 QStringLiteral("Ven_CantOperaciones"),
                 2500,
                 Qt::AlignRight,
                 {}},
                {QStringLiteral("Total comprado"), QStringLiteral("Ven_TotalComprado"), 2500, Qt::AlignRight,
                 QStringLiteral("#,###,###,##0.00")}};
    }
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar el Vendedor?"); }
    // actual is the stored row when modifying and null when adding. The checks stop at the first
    // refusal, which carries the box to correct and the text to show.
    Rechazo validar(const Recordset* actual) override {
        // CUIT() gives the digits without dashes, so it can be compared with kAgente and with the
        // stored values.
        const QString c = cuit->CUIT();
        if (c == kAgente)
            return Rechazo::en(QStringLiteral("txtVen_CUIT"),
                               QStringLiteral("El C.U.I.T. del Vendedor no puede ser el mismo que el del Agente."));
        QString cond = condicion() + QStringLiteral(" AND Ven_CUIT = ?");
        QVariantList p{c};
        // Leaves the row being modified out of the search. Saving 20123456786 unchanged looks for
        // a CUIT equal to it and different from it, finds nothing and is accepted. The values are
        // appended in the order of the question marks.
        if (actual) {
            cond += QStringLiteral(" AND Ven_CUIT <> ?");
            p << actual->Valor(QStringLiteral("Ven_CUIT"));
        }
        if (m_db.ExisteRegistro(tabla(), cond, p))
            return Rechazo::en(QStringLiteral("txtVen_CUIT"), QStringLiteral("Ya existe el numero de C.U.I.T."));
        return Rechazo::aceptado();
    }
    // Fills the two key columns that have no box on the screen. Without them the NOT NULL columns
    // would reject an insert, and the row would fall outside condicion.
    void asignar(Recordset& rs, bool) override {
        rs.Asignar(QStringLiteral("Cuit"), kAgente);
        rs.Asignar(QStringLiteral("Ope_CUIT"), kOperador);
    }

    // Held by reference, so the connection has to outlive the screen.
    ConexionBD& m_db;
    ListaMantenimiento* m_lista;
};

// Buttons expected in state 0. The number in each name is the index given to agregar, so
// reordering the buttons means changing these lists.
const QStringList kEnNavegacion = {QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_1"),
                                   QStringLiteral("cmdMant_2"), QStringLiteral("cmdMant_3"),
                                   QStringLiteral("cmdMant_4"), QStringLiteral("cmdMant_7")};
const QStringList kEnEdicion = {QStringLiteral("cmdMant_5"), QStringLiteral("cmdMant_6")};
// State 4 has no row to act on, so Modificar, Eliminar and Buscar are gone.
const QStringList kSinFilas = {QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_3"), QStringLiteral("cmdMant_4")};

class Mantenimiento : public ::testing::Test {
protected:
    // The key has three parts, so two operators can each have the same seller; the first test
    // relies on that.
    void SetUp() override {
        base.db().EjecutarSQL(QStringLiteral(
            "CREATE TABLE Vendedores (Cuit TEXT NOT NULL, Ope_CUIT TEXT NOT NULL, Ven_CUIT TEXT NOT NULL, "
            "Ven_CantOperaciones INTEGER, Ven_TotalComprado DOUBLE, PRIMARY KEY (Cuit, Ope_CUIT, Ven_CUIT))"));
    }
    void agregarFila(const QString& cuit, int cantidad, double total, const QString& operador = kOperador) {
        // The values go by position in the table's column order, agent, operator, seller, which is
        // not the order of this function's parameters.
        base.db().EjecutarSQL(QStringLiteral("INSERT INTO Vendedores VALUES (?, ?, ?, ?, ?)"),
                              {kAgente, operador, cuit, cantidad, total});
    }
    // Counts the whole table, other operators' rows included, unlike the screen's RecordCount.
    qint64 filas() { return base.db().ContarRegistros(QStringLiteral("Vendedores"), QStringLiteral("1=1")); }
    // Both lists must be equal: a button that shows but is disabled counts as a failure. The label
    // tells which step of a long test failed.
    void verBotones(QWidget* w, const QStringList& esperados, const char* donde) {
        EXPECT_EQ(botonesVisibles(w), esperados) << donde;
        EXPECT_EQ(botonesHabilitados(w), esperados) << donde;
    }

    // As fixture members these exist before SetUp and are destroyed after the screen local to the
    // test, which keeps a reference to the connection.
    MensajesDePrueba mensajes;
    BaseDePrueba base;
};

// One pass through add, modify, delete and leave on the same screen, so each step starts from what
// the one before left. The other operator's row already has the CUIT about to be added, which
// shows that neither the list nor the duplicate check looks beyond condicion.
TEST_F(Mantenimiento, RecorreLosEstadosConLosBotonesQueDanLosTags) {
    agregarFila(QStringLiteral("27123456780"), 3, 150.25);
    agregarFila(QStringLiteral("20123456786"), 1, 10, QStringLiteral("27123456780")); // another operator's row
    frmMuestra f(base.db());
    f.show();
    procesarEventos();
    EXPECT_EQ(f.estado(), 0);
    verBotones(&f, kEnNavegacion, "state 0");
    EXPECT_TRUE(f.grdDatos()->isEnabled());
    EXPECT_FALSE(f.cuit->isEnabled());
    EXPECT_EQ(f.cuit->text(), QStringLiteral("27-12345678-0")) << "the current row is shown";
    EXPECT_EQ(f.total->text(), QStringLiteral("150,25"));
    mostrarYCapturar(&f, QStringLiteral("mantenimiento_estado0"));

    // Asserted because the steps that follow make no sense if the button cannot be pressed.
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    EXPECT_EQ(f.estado(), 3);
    verBotones(&f, kEnEdicion, "state 3");
    EXPECT_FALSE(f.grdDatos()->isEnabled());
    EXPECT_EQ(f.cuit->text(), QString()) << "fields reset to DEF=";
    escribir(f.cuit, QStringLiteral("20-12345678-6"));
    escribir(f.cantidad, QStringLiteral("7"));
    // Typed with a decimal comma; the table is then expected to hold the number 1234.5.
    escribir(f.total, QStringLiteral("1234,5"));
    mostrarYCapturar(&f, QStringLiteral("mantenimiento_estado3"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.estado(), 0);
    verBotones(&f, kEnNavegacion, "back to 0");
    // Two of the three rows in the table: the other operator's is not seen here.
    EXPECT_EQ(f.recordset()->RecordCount(), 2);
    EXPECT_EQ(f.recordset()->Valor(QStringLiteral("Ven_CUIT")).toString(), QStringLiteral("20123456786"))
        << "the stored row is the current one";
    // The operator is part of the search because the same seller CUIT also exists under the other
    // one, with a total of 10.
    EXPECT_EQ(base.db().BuscarValor(QStringLiteral("Vendedores"), QStringLiteral("Ven_TotalComprado"),
                                    QStringLiteral("Ope_CUIT = '%1' AND Ven_CUIT = '20123456786'").arg(kOperador), 0),
              QVariant(1234.5));

    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    EXPECT_EQ(f.estado(), 1);
    verBotones(&f, kEnEdicion, "state 1");
    escribir(f.cantidad, QStringLiteral("8"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << "keeping its own CUIT is no duplicate";
    EXPECT_EQ(f.estado(), 0);
    EXPECT_EQ(base.db()
                  .BuscarValor(QStringLiteral("Vendedores"), QStringLiteral("Ven_CantOperaciones"),
                               QStringLiteral("Ope_CUIT = '%1' AND Ven_CUIT = '20123456786'").arg(kOperador), 0)
                  .toInt(),
              8);

    // Used up in order by the three deletions: the first is declined and keeps two rows, the
    // second leaves one and state 0, the third empties the list and leads to state 4.
    mensajes.grabador().respuestas = {false, true, true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(f.recordset()->RecordCount(), 2) << "answered no";
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(f.estado(), 0);
    verBotones(&f, kEnNavegacion, "a row remains");
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(f.estado(), 4);
    verBotones(&f, kSinFilas, "state 4");
    EXPECT_EQ(f.cuit->text(), QString());
    // Just the three questions; the earlier saves left no message behind.
    ASSERT_EQ(mensajes.grabador().registros.size(), 3u);
    EXPECT_EQ(mensajes.grabador().registros[0].titulo, QStringLiteral("ATENCION !!!"));
    EXPECT_EQ(mensajes.grabador().registros[0].texto, QStringLiteral("Está seguro de eliminar el Vendedor?"));
    EXPECT_EQ(filas(), 1) << "the other operator's row stays";
    mostrarYCapturar(&f, QStringLiteral("mantenimiento_estado4"));

    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("S")));
    EXPECT_FALSE(f.isVisible());
}

// Cancelling goes back to browsing only if there is a row to show; with an empty list it ends in
// 4, as before adding.
TEST_F(Mantenimiento, CancelarSinFilasTerminaEnElEstado4) {
    frmMuestra f(base.db());
    f.show();
    EXPECT_EQ(f.estado(), 4);
    verBotones(&f, kSinFilas, "empty list");
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    escribir(f.cuit, QStringLiteral("20123456786"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 4);
    verBotones(&f, kSinFilas, "after cancel");
    EXPECT_EQ(f.cuit->text(), QString());
    EXPECT_EQ(filas(), 0);
}

// The 99 typed must give way to the stored 3, so cancelling has to fill the boxes again from the
// row.
TEST_F(Mantenimiento, CancelarUnaEdicionMuestraOtraVezLaFilaGuardada) {
    agregarFila(QStringLiteral("27123456780"), 3, 150.25);
    frmMuestra f(base.db());
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("M")));
    escribir(f.cantidad, QStringLiteral("99"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("C")));
    EXPECT_EQ(f.estado(), 0);
    EXPECT_EQ(f.cantidad->text(), QStringLiteral("3"));
}

// Three refusals in the order they are met: a required box left empty, a wrong check digit, and
// then the screen's own validar. Each correction lets the next one be reached without leaving
// state 3.
TEST_F(Mantenimiento, LosRechazosConservanElEstadoYNoEscribenNada) {
    agregarFila(QStringLiteral("27123456780"), 3, 150.25);
    frmMuestra f(base.db());
    f.show();
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    // Filled first so that the CUIT is the one required datum missing.
    escribir(f.cantidad, QStringLiteral("1"));
    escribir(f.total, QStringLiteral("1"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Debe completar el dato \"C.U.I.T.\"."));
    EXPECT_EQ(f.estado(), 3);

    // The right digit is 6: the weighted sum 148 leaves 5 when divided by 11, and 11 minus 5 is 6.
    escribir(f.cuit, QStringLiteral("20-12345678-5"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));

    escribir(f.cuit, QStringLiteral("27-12345678-0"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe el numero de C.U.I.T."));
    // The focus follows the box name given in the Rechazo.
    EXPECT_EQ(f.focusWidget(), f.cuit);
    EXPECT_EQ(f.estado(), 3);
    verBotones(&f, kEnEdicion, "still adding");
    EXPECT_EQ(filas(), 1);
}

TEST_F(Mantenimiento, UnErrorAlGuardarSeDeshaceSeMuestraYConservaLoTecleado) {
    agregarFila(QStringLiteral("27123456780"), 3, 150.25);
    frmMuestra f(base.db());
    f.show();
    // A rule of the table the screen does not know about makes the write fail.
    base.db().EjecutarSQL(
        QStringLiteral("CREATE TRIGGER sin_ceros BEFORE INSERT ON Vendedores "
                       "WHEN NEW.Ven_CantOperaciones = 0 BEGIN SELECT RAISE(ABORT, 'sin ceros'); END"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("A")));
    escribir(f.cuit, QStringLiteral("20123456786"));
    // A zero counts as filled in, so it passes the required check and reaches the table, where the
    // trigger stops it.
    escribir(f.cantidad, QStringLiteral("0"));
    escribir(f.total, QStringLiteral("5"));
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("O")));
    ASSERT_EQ(mensajes.grabador().registros.size(), 1u);
    EXPECT_EQ(mensajes.grabador().registros[0].tipo, Mensajes::Tipo::Error);
    EXPECT_EQ(f.estado(), 3);
    // The boxes keep what was typed, so the user can correct the value and accept again.
    EXPECT_EQ(f.cuit->CUIT(), QStringLiteral("20123456786"));
    EXPECT_EQ(f.recordset()->RecordCount(), 1);
    // A transaction left open would carry the failed write into the next one, so the rollback is
    // checked as well as the row count.
    EXPECT_FALSE(base.db().EnTransaccion());
    EXPECT_EQ(filas(), 1);
}

// Three rows whose order by CUIT and by total differ: 20, 27, 30 by CUIT, but 20 with 100, 30 with
// 500, 27 with 900 by total. The chosen row 27 thus moves from the second place to the third and
// must still be the current one.
TEST_F(Mantenimiento, UnClicEnElEncabezadoOrdenaMarcaYConservaLaFila) {
    agregarFila(QStringLiteral("27123456780"), 3, 900);
    agregarFila(QStringLiteral("20123456786"), 5, 100);
    // Goes in by SQL, so the rule in validar against the agent's own CUIT does not apply to it.
    agregarFila(QStringLiteral("30712345671"), 1, 500);
    frmMuestra f(base.db());
    f.show();
    EXPECT_EQ(f.orden(), QStringLiteral("\"Ven_CUIT\""));
    f.grdDatos()->selectRow(1);
    EXPECT_EQ(f.cuit->CUIT(), QStringLiteral("27123456780")) << "Reposition shows the row in state 0";
    // Emits the header's signal directly, which spares the test from working out a mouse position.
    f.grdDatos()->horizontalHeader()->sectionClicked(2);
    // Counted from 1 and signed: section 2 gives 3 ascending and -3 descending. Counting from 0
    // would leave the first column without a sign.
    EXPECT_EQ(f.columnaOrden(), 3);
    EXPECT_EQ(f.orden(), QStringLiteral("\"Ven_TotalComprado\""));
    EXPECT_EQ(f.recordset()->ValorEn(0, f.recordset()->IndiceCampo(QStringLiteral("Ven_TotalComprado"))),
              QVariant(100.0));
    EXPECT_EQ(f.cuit->CUIT(), QStringLiteral("27123456780")) << "the current row is shown again";
    // Qt's own indicator counts from 0, hence 2 here against 3 above.
    EXPECT_EQ(f.grdDatos()->horizontalHeader()->sortIndicatorSection(), 2);
    // A second click on the same column turns the order around.
    f.grdDatos()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(f.columnaOrden(), -3);
    EXPECT_EQ(f.orden(), QStringLiteral("\"Ven_TotalComprado\" DESC"));
    EXPECT_EQ(f.grdDatos()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
}

// The user says yes and the trigger refuses the delete. Unlike a failed save, which shows an
// error, the one message expected is the question; the row, the state and the closed transaction
// show that nothing changed.
TEST_F(Mantenimiento, UnErrorAlBorrarSeDeshaceEnSilencio) {
    agregarFila(QStringLiteral("27123456780"), 3, 900);
    frmMuestra f(base.db());
    f.show();
    base.db().EjecutarSQL(QStringLiteral("CREATE TRIGGER no_borrar BEFORE DELETE ON Vendedores "
                                         "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.textos().size(), 1) << "only the question";
    EXPECT_EQ(f.recordset()->RecordCount(), 1);
    EXPECT_EQ(f.estado(), 0);
    EXPECT_FALSE(base.db().EnTransaccion());
}

} // namespace
