// What every maintenance screen inherits from the composed machinery, run against each screen:
// the row being edited is the row written, and Escape, Enter and the close box never drop or
// misplace what was typed.
#include "agent/frmActividades.h"
#include "agent/frmDatosAI.h"
#include "agent/frmIntegrantes.h"
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "db/Recordset.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosVendedores.h"
#include "declarations/frmListaDDJJ.h"
#include "fines/Multas.h"
#include "fines/frmLiqMulta.h"
#include "forms/DialogoBotonera.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "operators/frmPadronOperadores.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The seeds of the counterparts, stalls and goods hang from this operator, and the same constant
// is handed to the screens they open. If the two differed, those screens would find no rows and
// SetUp would stop at its checks.
const QString kOperador = QStringLiteral("27123456780");

// How a screen's rows are edited.
enum class Edicion {
    Modificar, // Modificar on the current row
    Agregar,   // rows are only added (a declaration is never modified in place)
    Siempre,   // one box, open for the screen's whole life: Aceptar and Cancelar close the screen
};

// One screen's recipe, used by the fixture in a fixed order: sembrar fills the table, abrir builds
// the screen over it, editar types, and valores reads the table back to compare it with antes or
// despues. The functions keep no state of their own, so the same case can serve several tests.
struct CasoPantalla {
    // Becomes part of the gtest name through nombre(), so it must be unique in the table and made
    // of ASCII letters and digits.
    const char* nombre;
    Edicion edicion;
    // Two rows of the screen's table.
    std::function<void(ConexionBD&, const QString& cuit)> sembrar;
    // The caller owns the screen, which keeps working with the session it is given, so the session
    // has to outlive it.
    std::function<std::unique_ptr<QWidget>(Sesion&)> abrir;
    // Changes the current row's value, or types the new row, as a user would.
    std::function<void(QWidget&)> editar;
    // The values of the edited column, sorted, as stored.
    std::function<QStringList(ConexionBD&)> valores;
    // Both lists must be written in the order columna() gives, which is that of text and not of
    // numbers: "10" would come before "7".
    QStringList antes;
    QStringList despues; // after editing the first row, or adding one
    // The register is a tab of the agent screen, which stands in the main window: it has no Salir,
    // and the close box is the main window's, which asks the agent screen first.
    bool enVentanaPrincipal = false;
};

// A failing case names its screen, not its bytes.
void PrintTo(const CasoPantalla& caso, std::ostream* os) { *os << caso.nombre; }

// Reads the first column of the query as text and sorts it, so the expected lists do not depend on
// the order in which the database returns the rows. An empty table gives an empty list.
QStringList columna(ConexionBD& db, const QString& sql) {
    auto rs = db.AbrirRecordset(sql);
    QStringList v;
    for (int i = 0; i < rs->RecordCount(); ++i)
        v << rs->ValorEn(i, 0).toString();
    v.sort();
    return v;
}

// The name is read as UTF-8 because some boxes have letters outside ASCII in theirs, such as
// txtAño.
void escribirEn(QWidget& f, const char* nombre, const QString& texto) {
    escribir(&f, QString::fromUtf8(nombre), texto);
}

// The operator's counterparts in January 2024: two rows, 1 and 2 operations.
void contrapartes(ConexionBD& db, const QString& cuit, const char* tabla) {
    // The fixed values 1, 0, 2024, 1 must name the same declaration as enero(), or the screen
    // would open without these rows. The table name goes in by arg() because a placeholder can
    // stand for a value but not for a table.
    for (auto [otro, cantidad] : {std::pair{"20111111112", 1}, std::pair{"20333333334", 2}})
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO %1 VALUES (?, 1, 0, 2024, 1, ?, ?, ?, 10)").arg(QLatin1String(tabla)),
            {cuit, kOperador, QString::fromUtf8(otro), cantidad});
}

// Takes its CUIT from the session, while the seeds receive Entorno::kCuitDigitos: both have to be
// the same agent for the screen to see the seeded rows.
ClaveDDJJ enero(const Sesion& s) { return {s.cuitAgente, TipoDDJJ::Original, 0, 2024, 1}; }
// Takes the CUIT alone because it is needed twice: by the seed, which has no session at hand, and
// by the screen.
ClaveDDJJ deMultas(const QString& cuit) { return {cuit, TipoDDJJ::Multa, 0, 2024, 1}; }

// The parent row in ddjj, as an original (rectification 0) of 2024 not yet generated. Type 3 goes
// with deMultas() and type 1 with enero().
void declaracion(ConexionBD& db, const QString& cuit, int tipo, int periodo) {
    db.EjecutarSQL(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                                  "VALUES (?, ?, 0, 2024, ?, 'No')"),
                   {cuit, tipo, periodo});
}

// In the cases with a grid the two seeded values differ from each other and from the typed one, so
// the result tells which row was written. For Puestos, typing NUEVA on the first row leaves B2 and
// NUEVA; had it landed on the second, A1 and NUEVA would remain. A new case needs the same
// property, and its lists sorted.
const CasoPantalla kCasos[] = {
    {"Puestos",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) {
         // Codes and values rise together, so A1 is the first row whether the grid is ordered by
         // one or by the other. The other cases seeded with pairs for a grid keep to this too.
         for (auto [codigo, nave] : {std::pair{1, "A1"}, std::pair{2, "B2"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, ?, ?, 'P')"),
                            {cuit, kOperador, codigo, QString::fromUtf8(nave)});
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmPadronOperadoresUbicacionPuesto>(s, kOperador, QStringLiteral("OPERADOR"));
     },
     [](QWidget& f) { escribirEn(f, "txtPue_Nave", QStringLiteral("NUEVA")); },
     [](ConexionBD& db) {
         return columna(db, QStringLiteral("SELECT Pue_Nave FROM PadronOperadores_UbicacionDelPuesto"));
     },
     {QStringLiteral("A1"), QStringLiteral("B2")},
     {QStringLiteral("B2"), QStringLiteral("NUEVA")}},
    {"Actividades",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) {
         // The code that will be typed, 461013, must not be seeded here, or the edit would repeat
         // an existing activity.
         db.EjecutarSQL(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"), {cuit});
         db.EjecutarSQL(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461012', 2)"), {cuit});
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmActividades>(s, s.cuitAgente, QStringLiteral("AGENTE"),
                                                 QStringLiteral("DatosFormales_Naiib_Sec"));
     },
     [](QWidget& f) {
         auto* c = f.findChild<QComboBox*>(QStringLiteral("cboNaiibSec_Codigo"));
         // findText() looks for the whole text by default and gives -1 when it is not there, which
         // would leave the combo with nothing chosen and show up later as a failed Aceptar.
         c->setCurrentIndex(c->findText(QStringLiteral("461013")));
         auto* t = f.findChild<QComboBox*>(QStringLiteral("cboTipoActividad"));
         // Looked up by the data stored with the item and not by its position, so the order of the
         // list does not matter.
         t->setCurrentIndex(t->findData(1));
     },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT codNaiib FROM DatosFormales_Naiib_Sec")); },
     {QStringLiteral("461011"), QStringLiteral("461012")},
     {QStringLiteral("461012"), QStringLiteral("461013")}},
    {"Integrantes",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) {
         // The member's CUIT stays as it is when the row is edited; the name is what changes, from
         // ANA to CARLA.
         for (auto [miembro, nombre, dni] :
              {std::tuple{"20123456786", "ANA", "1001"}, std::tuple{"27123456780", "BETO", "1002"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, ?, ?, 9, 'M', 1)"),
                            {cuit, QString::fromUtf8(miembro), QString::fromUtf8(nombre), QString::fromUtf8(dni)});
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> { return std::make_unique<frmIntegrantes>(s); },
     [](QWidget& f) { escribirEn(f, "txtInt_Nombre", QStringLiteral("CARLA")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Int_Nombre FROM Integrantes")); },
     {QStringLiteral("ANA"), QStringLiteral("BETO")},
     {QStringLiteral("BETO"), QStringLiteral("CARLA")}},
    {"Vendedores",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) { contrapartes(db, cuit, "DatosVendedores"); },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmDatosVendedores>(s, enero(s), kOperador, QStringLiteral("OPERADOR"));
     },
     [](QWidget& f) { escribirEn(f, "txtVen_CantOperaciones", QStringLiteral("7")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Ven_CantOperaciones FROM DatosVendedores")); },
     {QStringLiteral("1"), QStringLiteral("2")},
     {QStringLiteral("2"), QStringLiteral("7")}},
    {"Compradores",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) { contrapartes(db, cuit, "DatosCompradores"); },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmDatosCompradores>(s, enero(s), kOperador, QStringLiteral("OPERADOR"));
     },
     [](QWidget& f) { escribirEn(f, "txtCom_CantOperaciones", QStringLiteral("7")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Com_CantOperaciones FROM DatosCompradores")); },
     {QStringLiteral("1"), QStringLiteral("2")},
     {QStringLiteral("2"), QStringLiteral("7")}},
    {"Mercaderias",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) {
         for (auto [codigo, descripcion] : {std::pair{"A1", "ANANA"}, std::pair{"B2", "BANANA"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO DatosMercaderias VALUES (?, 1, 0, 2024, 1, ?, ?, ?, 'KG', 1, "
                                           "1, 1, 1, 1)"),
                            {cuit, kOperador, QString::fromUtf8(codigo), QString::fromUtf8(descripcion)});
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmDatosMercaderias>(s, enero(s), kOperador, QStringLiteral("OPERADOR"));
     },
     [](QWidget& f) { escribirEn(f, "txtMer_Descripcion", QStringLiteral("CEREZA")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Mer_Descripcion FROM DatosMercaderias")); },
     {QStringLiteral("ANANA"), QStringLiteral("BANANA")},
     {QStringLiteral("BANANA"), QStringLiteral("CEREZA")}},
    {"Padron",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) {
         for (auto [ope, nombre] : {std::pair{"20123456786", "ANA"}, std::pair{"27123456780", "BETO"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Est_Codigo, "
                                           "Fic_Codigo) VALUES (?, ?, ?, 1, 1)"),
                            {cuit, QString::fromUtf8(ope), QString::fromUtf8(nombre)});
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         auto agente = std::make_unique<frmDatosAI>(s, new frmPadronOperadores(s));
         agente->resize(900, 640);
         // Chosen before SetUp shows the screen, because the boxes of a tab that is not the
         // current one stay hidden and could not take the typing or the keys.
         agente->SSDatos()->setCurrentIndex(frmDatosAI::Operadores);
         return agente;
     },
     [](QWidget& f) { escribirEn(f, "txtRazonSocial", QStringLiteral("CARLA")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Ope_RazonSocial FROM PadronOperadores")); },
     {QStringLiteral("ANA"), QStringLiteral("BETO")},
     {QStringLiteral("BETO"), QStringLiteral("CARLA")},
     true},
    {"Multas",
     Edicion::Modificar,
     [](ConexionBD& db, const QString& cuit) {
         // The fines belong to a declaration of type 3, period 1, the one deMultas() names, so
         // that row goes in first.
         declaracion(db, cuit, 3, 1);
         for (auto [tipo, importe] : {std::pair{1, 10.0}, std::pair{2, 20.0}}) {
             Multas::Multa m;
             m.tipo = tipo;
             // A payment date in the past is refused.
             m.fechaPago = Reloj::hoy().addDays(30);
             // Whole amounts, because valores compares text: 10.0 is read back as "10".
             m.importe = importe;
             Multas::guardarMulta(db, deMultas(cuit), m);
         }
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         return std::make_unique<frmLiqMulta>(s, deMultas(s.cuitAgente), QStringLiteral("Multas"), true);
     },
     [](QWidget& f) { escribirEn(f, "txtTotalImp", QStringLiteral("500")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT importe FROM liqMulta")); },
     {QStringLiteral("10"), QStringLiteral("20")},
     {QStringLiteral("20"), QStringLiteral("500")}},
    {"Declaraciones",
     Edicion::Agregar,
     [](ConexionBD& db, const QString& cuit) {
         // Periods 1 and 2 are taken, which leaves 3 free for the declaration that editar adds.
         for (int periodo : {1, 2})
             declaracion(db, cuit, 1, periodo);
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> { return std::make_unique<frmListaDDJJ>(s); },
     [](QWidget& f) {
         escribirEn(f, "txtAño", QStringLiteral("2024"));
         // Positions count from zero, so 2 is the third period and the new row reads 2024/3.
         f.findChild<QComboBox*>(QStringLiteral("cboperiodo"))->setCurrentIndex(2);
         auto* tipo = f.findChild<QComboBox*>(QStringLiteral("cboSecuencia"));
         tipo->setCurrentIndex(tipo->findData(1));
         // Qt emits activated() when a user picks an item, but not on setCurrentIndex(), so the
         // signal is sent by hand for the screen to react as it would to a real choice.
         Q_EMIT tipo->activated(tipo->currentIndex());
         // Typing ends in the year, as a user who goes back to check it.
         f.findChild<QWidget*>(QStringLiteral("txtAño"))->setFocus();
     },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Dj_Anio || '/' || Dj_Periodo FROM ddjj")); },
     {QStringLiteral("2024/1"), QStringLiteral("2024/2")},
     {QStringLiteral("2024/1"), QStringLiteral("2024/2"), QStringLiteral("2024/3")}},
    {"ConsumidorFinal",
     Edicion::Siempre,
     [](ConexionBD& db, const QString& cuit) {
         declaracion(db, cuit, 1, 1);
         // The box edits the operator it was opened for, whose total goes from 5 to 9. The second
         // operator's 7 is there to show that the write did not reach other rows of the same
         // declaration: the result must be 7 and 9.
         for (auto [ope, total] : {std::pair{"27123456780", 5}, std::pair{"20123456786", 7}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, "
                                           "Dj_Periodo, Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo, "
                                           "Com_TotalVendidoCF) VALUES (?, 1, 0, 2024, 1, ?, 'OPERADOR', 1, 1, ?)"),
                            {cuit, QString::fromUtf8(ope), total});
     },
     [](Sesion& s) -> std::unique_ptr<QWidget> {
         // The last argument, 5, repeats the total seeded for this operator, so both must change
         // together.
         return std::make_unique<frmDatosCompradoresCF>(s, enero(s), kOperador, QStringLiteral("OPERADOR"), 5);
     },
     [](QWidget& f) { escribirEn(f, "txtCom_TotalVendidoCF", QStringLiteral("9")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Com_TotalVendidoCF FROM DatosOperadores")); },
     {QStringLiteral("5"), QStringLiteral("7")},
     {QStringLiteral("7"), QStringLiteral("9")}},
    // Not here, for they edit no row in place: the declaration's operators (chosen from the register
    // through Importar; Agregar and Modificar never show), and the activities and stalls of a
    // declared operator (copies of the register's, only to look at).
};

// The cases for MaquinariaConFilas. Copies are returned, so the list does not depend on the
// lifetime of the loop's references.
std::vector<CasoPantalla> conFilas() {
    std::vector<CasoPantalla> casos;
    for (const CasoPantalla& c : kCasos)
        if (c.edicion != Edicion::Siempre)
            casos.push_back(c);
    return casos;
}

// Opens the screen of the current case over two fresh rows and hides the differences between a
// window with a grid, a tab of the agent screen and a box that is one long edit. Tests start from
// editarPrimera(), act by key or close box, and then check the database through valores() as well
// as the screen.
class Maquinaria : public ::testing::TestWithParam<CasoPantalla> {
protected:
    // Rows are seeded before the screen is built, so it opens with them already there. The two
    // checks fix the starting point: a later match with despues then proves that the edit was
    // written, since antes was there before. The first row is selected explicitly because despues
    // assumes that it is the one edited.
    void SetUp() override {
        entorno.iniciar(sesion);
        GetParam().sembrar(sesion.declaraciones, Entorno::kCuitDigitos);
        pantalla = GetParam().abrir(sesion);
        pantalla->show();
        procesarEventos();
        ASSERT_EQ(editando(), GetParam().edicion == Edicion::Siempre);
        ASSERT_EQ(valores(), GetParam().antes);
        // The box of Edicion::Siempre has no list, and findChild() gives null for it.
        if (lista())
            lista()->grdDatos()->selectRow(0);
    }
    // The screen goes before the databases are closed, since it was built on the session and may
    // still have a recordset open.
    void TearDown() override {
        pantalla.reset();
        sesion.cerrarTodo();
    }
    // Reads the table and not the screen, so a value that was typed but not saved does not count.
    QStringList valores() { return GetParam().valores(sesion.declaraciones); }
    // Asks the screen itself which child has the focus, which works even when the window is not
    // the active one, as can happen under a test platform. With no focused child the key goes to
    // the screen.
    QWidget* foco() { return pantalla->focusWidget() ? pantalla->focusWidget() : pantalla.get(); }
    ListaMantenimiento* lista() const { return pantalla->findChild<ListaMantenimiento*>(); }
    // A box built on DialogoBotonera answers for itself; otherwise the list inside the screen
    // does. A screen that is neither would dereference null here, so a new case must be one of the
    // two.
    bool editando() const {
        if (auto* d = qobject_cast<DialogoBotonera*>(pantalla.get()))
            return d->editando();
        return lista()->editando();
    }
    // Aceptar and Cancelar leave the screen open, unless it is a box that lives for one edit.
    bool sigueAbierta() const { return GetParam().edicion != Edicion::Siempre; }
    // A failed ASSERT in a helper leaves the helper but not the test, so callers wrap this in
    // ASSERT_NO_FATAL_FAILURE. For Edicion::Siempre no button is pressed, as the box is already
    // editing.
    void editarPrimera() {
        if (GetParam().edicion != Edicion::Siempre) {
            ASSERT_TRUE(pulsarAccion(pantalla.get(), GetParam().edicion == Edicion::Modificar ? QStringLiteral("M")
                                                                                              : QStringLiteral("A")));
        }
        ASSERT_TRUE(editando());
        GetParam().editar(*pantalla);
    }
    // The close box: the window's own, or the main window's question to the agent screen.
    void cerrar() {
        // Both paths end with the screen hidden if leaving was accepted and visible if it was
        // refused, so the tests can look at isVisible() alone. The cast below holds because the
        // case marked enVentanaPrincipal opens a frmDatosAI.
        if (!GetParam().enVentanaPrincipal) {
            pantalla->close();
            return;
        }
        if (static_cast<frmDatosAI*>(pantalla.get())->puedeCerrar())
            pantalla->hide();
    }

    // The order matters: members are destroyed from last to first, so the screen goes before the
    // message recorder, the session and the environment it works with.
    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
    std::unique_ptr<QWidget> pantalla;
};

// The cases with rows: a box that is the whole screen has no other row to click, and no browsing
// to go back to (its Escape is Cancelar, which closes it).
class MaquinariaConFilas : public Maquinaria {};

// Tries to leave the row by a click, by selecting from code and by the Down key, then accepts.
// Checking the stored values as well as the position catches an edit that looks still but is saved
// on the second row.
TEST_P(MaquinariaConFilas, UnClicEnOtraFilaAlEditarNoMueveLaEdicion) {
    ASSERT_NO_FATAL_FAILURE(editarPrimera());
    GrillaDatos* grilla = lista()->grdDatos();
    // Row 1, column 1: the second row, counting from zero, at a cell whose centre can be clicked.
    const QRect fila = grilla->visualRect(grilla->model()->index(1, 1));
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, fila.center());
    grilla->selectRow(1);
    QTest::keyClick(grilla, Qt::Key_Down);
    EXPECT_EQ(lista()->recordset()->AbsolutePosition(), 0) << "the grid keeps the row being edited";
    ASSERT_TRUE(pulsarAccion(pantalla.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valores(), GetParam().despues) << "the edit went to the row it was made on";
    EXPECT_FALSE(editando());
}

// The same key has two meanings, decided by whether an edit is open: the first Escape drops the
// typing and stays, the second leaves. Both go to the focused box, as they would from a real
// keyboard.
TEST_P(MaquinariaConFilas, EscapeAlEditarCancelaYDejaLaPantallaAbierta) {
    ASSERT_NO_FATAL_FAILURE(editarPrimera());
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_TRUE(pantalla->isVisible());
    EXPECT_FALSE(editando());
    EXPECT_EQ(valores(), GetParam().antes);
    QTest::keyClick(foco(), Qt::Key_Escape);
    // The agent screen is the main window's own: it is left by closing the program.
    EXPECT_EQ(pantalla->isVisible(), GetParam().enVentanaPrincipal) << "browsing, Escape is Salir";
}

// No message may appear, so a validation that refuses the data fails here with its text.
// Afterwards a screen with rows is back to browsing, while the box of Edicion::Siempre has closed.
TEST_P(Maquinaria, EnterAlEditarAcepta) {
    ASSERT_NO_FATAL_FAILURE(editarPrimera());
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valores(), GetParam().despues);
    EXPECT_EQ(pantalla->isVisible(), sigueAbierta());
    // A closed box has no browsing state worth asking about, so this is checked for the screens
    // that stay open.
    if (sigueAbierta()) {
        EXPECT_FALSE(editando());
    }
}

// Goes through two answers on one edit: Cancelar must leave the typing intact, which is proved by
// the second close, where Sí saves exactly what was typed before the first.
TEST_P(Maquinaria, CerrarAlEditarPreguntaAntes) {
    ASSERT_NO_FATAL_FAILURE(editarPrimera());
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::Cancelar};
    cerrar();
    // Exactly one question, and an ASSERT because front() on an empty list is undefined.
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().front().contains(QStringLiteral("¿Desea guardarlos antes de salir?")));
    EXPECT_TRUE(pantalla->isVisible()) << "Cancelar goes back to the edit";
    EXPECT_TRUE(editando());

    // Replaces the list of answers, so the second question does not meet the earlier Cancelar.
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::Si};
    cerrar();
    EXPECT_FALSE(pantalla->isVisible());
    EXPECT_EQ(valores(), GetParam().despues) << "Sí saves before closing";
}

// The third answer, No: the screen closes and the table still holds the seeded values, unlike Sí,
// which closes and writes.
TEST_P(Maquinaria, CerrarAlEditarYResponderNoDescartaLaEdicion) {
    ASSERT_NO_FATAL_FAILURE(editarPrimera());
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::No};
    cerrar();
    EXPECT_FALSE(pantalla->isVisible());
    EXPECT_EQ(valores(), GetParam().antes);
}

std::string nombre(const ::testing::TestParamInfo<CasoPantalla>& i) { return i.param.nombre; }

// The tests of Maquinaria run on the ten cases and those of MaquinariaConFilas on the nine with a
// grid. Deriving the second fixture does not make it repeat the tests of the first.
INSTANTIATE_TEST_SUITE_P(Pantallas, Maquinaria, ::testing::ValuesIn(kCasos), nombre);
INSTANTIATE_TEST_SUITE_P(Pantallas, MaquinariaConFilas, ::testing::ValuesIn(conFilas()), nombre);

} // namespace
