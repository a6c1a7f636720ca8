/*
 * Drives the launcher window and its add-agent dialog the way a user would, against a host
 * database placed in a temporary folder. Starting the program is replaced by a callback that notes
 * the request and gives back the answer the case wants, so nothing is launched. The scripts tied
 * to each window are set up before Ejecutar is called, because Ejecutar returns only when the
 * launcher is done; what they see is kept in locals and checked afterwards. The cases cover
 * several agents, a single one, none at all, refused additions and a database that cannot be read.
 */
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "app/Anfitrion.h"
#include "db/ConexionBD.h"
#include "lanzador/frmAgregarAgente.h"
#include "lanzador/frmLanzador.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what the launcher starts instead of starting it.
struct Arranques {
    // Handed back to the launcher as the result of the start; false plays a program that does not
    // start.
    bool responder = true;
    // Program and arguments of the requests in order of arrival. Tests assert the size before they
    // index it.
    QList<QPair<QString, QStringList>> pedidos;
    // The returned function holds this, so the object has to outlive the launcher run that uses
    // it. The answer is read at call time, which lets a test set responder after construction.
    frmLanzador::Arranque funcion() {
        return [this](const QString& programa, const QStringList& argumentos) {
            pedidos.append({programa, argumentos});
            return responder;
        };
    }
};

// The host's database with the demo agent and the others given (name, CUIT as the host writes it).
void crearAnfitrion(const QString& carpeta, const QList<QPair<QString, QString>>& otros) {
    // Leaves one agent in the database, 30-71234567-1, which the tests count on when they pass no
    // others.
    Anfitrion::crearDemo(carpeta);
    ConexionBD db;
    // ASSERT needs a function returning void and leaves only this helper: after a failure here the
    // calling test still goes on.
    ASSERT_EQ(db.Abrir(QDir(carpeta).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), {}), 0);
    // Incremented before use: the first extra agent gets nContrib 2001, the second 2002.
    int numero = 2000;
    for (const auto& [nombre, cuit] : otros)
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) VALUES (?, ?, ?, 2)"),
            {++numero, cuit, nombre});
    // The launcher receives just the folder and opens the file on its own, so this connection is
    // finished first.
    db.Cerrar();
}

// TOLVANES_BIN is a string fixed at build time. The same path is expected in the recorded request
// and in the message about a failed start.
QString programaConstruido() { return QDir(QStringLiteral(TOLVANES_BIN)).filePath(QStringLiteral("tolvanes")); }

} // namespace

namespace {

// The ways a user chooses the row; a start that fails leaves the list on screen.
struct CasoEleccion {
    const char* prueba;
    // Runs with the list focused and its first row current, so a key sent to the list acts on that
    // row.
    std::function<void(frmLanzador*, QTreeWidget*)> elegir;
    // Becomes Arranques::responder; cases that leave it out get a start that works.
    bool arranca = true;
};

// gtest finds this through the argument's namespace, so it has to stay beside the type; without it
// a failure would print the parameter as raw bytes.
void PrintTo(const CasoEleccion& c, std::ostream* os) { *os << c.prueba; }

class EleccionDeAgente : public ::testing::TestWithParam<CasoEleccion> {};

// The two agents are inserted as FERIA, ABASTO after the demo one, and the expected list is
// ABASTO, FERIA, MERCADO, so the order by name cannot come from the order of insertion. The row
// chosen is the one inserted last.
TEST_P(EleccionDeAgente, ListaLosAgentesDelAnfitrionEIniciaUnaVezElElegidoConSuLineaDeComandos) {
    const CasoEleccion& caso = GetParam();
    QTemporaryDir anfitrion;
    // A blank the host keeps in its command line reaches the program.
    crearAnfitrion(anfitrion.path(), {{QStringLiteral("FERIA NORTE S.R.L."), QStringLiteral("30-65432109-8")},
                                      {QStringLiteral("ABASTO DEL SUR S.A."), QStringLiteral(" 30-70999888-7")}});
    MensajesDePrueba mensajes;
    Arranques arranques;
    arranques.responder = caso.arranca;
    QStringList filas;
    AlAbrirse<frmLanzador> guion([&](frmLanzador* f) {
        auto* lista = control<QTreeWidget>(f, QStringLiteral("lstAgentes"));
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            filas << lista->topLevelItem(i)->text(0) + QStringLiteral(" | ") + lista->topLevelItem(i)->text(1);
        capturar(f, QStringLiteral("lanzador"));
        lista->setFocus();
        // Row 0 is ABASTO DEL SUR, the agent whose CUIT begins with a blank.
        lista->setCurrentItem(lista->topLevelItem(0));
        caso.elegir(f, lista);
    });
    // 0 is expected even when the start fails, since the list was shown and the user could choose
    // again; with a single agent the same failure gives 1.
    EXPECT_EQ(frmLanzador::Ejecutar(anfitrion.path(), arranques.funcion()), 0);
    EXPECT_EQ(guion.abierta, 1);
    // The two blanks after the first bar are one from the separator and one from the CUIT itself.
    EXPECT_EQ(filas, (QStringList{QStringLiteral("ABASTO DEL SUR S.A. |  30-70999888-7"),
                                  QStringLiteral("FERIA NORTE S.R.L. | 30-65432109-8"),
                                  QStringLiteral("MERCADO CONCENTRADOR DE VALDELUNA S.A. | 30-71234567-1")}));
    // Guards the indexing below, and shows that no way of choosing starts the program twice, the
    // double click included.
    ASSERT_EQ(arranques.pedidos.size(), 1);
    EXPECT_EQ(arranques.pedidos[0].first, programaConstruido());
    // One argument, blank included: a trimmed CUIT would fail here.
    EXPECT_EQ(arranques.pedidos[0].second, QStringList{QStringLiteral(" 30-70999888-7")});
    // A failed start gives exactly one message, with the program's path in it; a good one gives
    // none.
    const QStringList avisos =
        caso.arranca ? QStringList()
                     : QStringList{QStringLiteral("No se pudo iniciar el sistema (%1).").arg(programaConstruido())};
    EXPECT_EQ(mensajes.textos(), avisos);
}

INSTANTIATE_TEST_SUITE_P(
    Lanzador, EleccionDeAgente,
    ::testing::Values(CasoEleccion{"el boton Iniciar",
                                   [](frmLanzador* f, QTreeWidget*) {
                                       control<QAbstractButton>(f, QStringLiteral("cmdIniciar"))->click();
                                   }},
                      CasoEleccion{"Enter en la lista",
                                   [](frmLanzador*, QTreeWidget* lista) { QTest::keyClick(lista, Qt::Key_Return); }},
                      CasoEleccion{"Enter en la lista sin que el programa arranque",
                                   [](frmLanzador*, QTreeWidget* lista) { QTest::keyClick(lista, Qt::Key_Return); },
                                   false},
                      CasoEleccion{"doble clic en la fila",
                                   [](frmLanzador*, QTreeWidget* lista) {
                                       // visualItemRect answers in viewport coordinates, hence the
                                       // mouse events go to the viewport and not to the tree
                                       // itself.
                                       const QRect fila = lista->visualItemRect(lista->topLevelItem(0));
                                       // A real double click is preceded by a plain one. Sending
                                       // both checks that the pair still makes a single request.
                                       QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
                                       QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, fila.center());
                                   }},
                      CasoEleccion{"Alt I",
                                   [](frmLanzador* f, QTreeWidget* lista) {
                                       f->activateWindow();
                                       EXPECT_TRUE(QTest::qWaitForWindowActive(f));
                                       QTest::keyClick(lista, Qt::Key_I, Qt::AltModifier);
                                       // A mnemonic presses its button as a click one sees, a moment later.
                                       QTest::qWait(300);
                                   }}),
    NombrePorDescripcion());

// With one agent there is nothing to choose, so the result of the start decides what Ejecutar
// returns.
struct CasoUnSoloAgente {
    const char* prueba;
    bool arranca;
    // What Ejecutar returns: 0 when the program started, 1 when it did not.
    int salida;
    // Empty or a single text, as just the first is read. Its %1 is filled in by the test with the
    // program's path.
    QStringList mensajes;
};

void PrintTo(const CasoUnSoloAgente& c, std::ostream* os) { *os << c.prueba; }

class UnSoloAgente : public ::testing::TestWithParam<CasoUnSoloAgente> {};

// No extra agents are passed, which leaves the demo one as the sole candidate and its CUIT as the
// expected argument.
TEST_P(UnSoloAgente, IniciaElProgramaSinPreguntar) {
    const CasoUnSoloAgente& caso = GetParam();
    QTemporaryDir anfitrion;
    crearAnfitrion(anfitrion.path(), {});
    MensajesDePrueba mensajes;
    Arranques arranques;
    arranques.responder = caso.arranca;
    // An empty script: it is here for its counter, which must still be 0 after the run.
    AlAbrirse<frmLanzador> guion([](frmLanzador*) {});
    EXPECT_EQ(frmLanzador::Ejecutar(anfitrion.path(), arranques.funcion()), caso.salida);
    EXPECT_EQ(guion.abierta, 0) << "no list to choose from";
    ASSERT_EQ(arranques.pedidos.size(), 1);
    EXPECT_EQ(arranques.pedidos[0].first, programaConstruido());
    EXPECT_EQ(arranques.pedidos[0].second, QStringList{QStringLiteral("30-71234567-1")});
    // replace changes the string in place, so it works on a copy of the constant parameter.
    const QStringList avisos =
        caso.mensajes.isEmpty()
            ? QStringList()
            : QStringList{QString(caso.mensajes.first()).replace(QStringLiteral("%1"), programaConstruido())};
    EXPECT_EQ(mensajes.textos(), avisos);
}

INSTANTIATE_TEST_SUITE_P(Lanzador, UnSoloAgente,
                         ::testing::Values(CasoUnSoloAgente{"el programa arranca", true, 0, {}},
                                           CasoUnSoloAgente{"el programa no arranca",
                                                            false,
                                                            1,
                                                            {QStringLiteral("No se pudo iniciar el sistema (%1).")}}),
                         NombrePorDescripcion());

// A workstation without agents (no host database yet, or an empty one) is shown the way forward in
// the window itself: the user adds the agent, finds it chosen in the list and starts the program.
struct CasoSinAgentes {
    const char* prueba;
    // Receives the host folder's path before anything has made that folder; a case may leave it
    // missing.
    std::function<void(const QString&)> preparar;
    QString leyenda; // %1 the host database's path
    // Empty means no screenshots for the case, including those of the dialog and of the list after
    // adding.
    QString captura;
};

void PrintTo(const CasoSinAgentes& c, std::ostream* os) { *os << c.prueba; }

class SinAgentes : public ::testing::TestWithParam<CasoSinAgentes> {};

// Two scripts nest here. The launcher's presses Enter on the focused button, which opens the
// dialog; the dialog's script fills it in and confirms; then the launcher's goes on and looks at
// the list. The first half of the notes therefore describes the window before the agent exists and
// the second half after it.
TEST_P(SinAgentes, MuestraComoEmpezarYAgregaElPrimero) {
    const CasoSinAgentes& caso = GetParam();
    QTemporaryDir temporal;
    // The host's folder of a new installation may not be there yet.
    const QString carpeta = QDir(temporal.path()).filePath(QStringLiteral("tolvanes"));
    caso.preparar(carpeta);
    const QString base = QDir(carpeta).filePath(QStringLiteral("vexo.mdb"));
    MensajesDePrueba mensajes;
    Arranques arranques;
    // The two flags start at the opposite of what is expected, so a script that never ran cannot
    // pass by its defaults.
    struct Visto {
        QString leyenda;
        bool iniciarHabilitado = true;
        QString foco;
        QString destino;
        QStringList filas;
        QString elegida;
        bool iniciarHabilitadoDespues = false;
        QString focoDespues;
    } visto;
    // The name is typed in mixed case and later expected in the list as FERIA NORTE S.R.L., so the
    // change to capitals is checked too.
    AlAbrirse<frmAgregarAgente> dialogo([&](frmAgregarAgente* d) {
        visto.destino = control<QLabel>(d, QStringLiteral("lblDestino"))->text();
        QTest::keyClicks(control<QWidget>(d, QStringLiteral("txtCuit")), QStringLiteral("30-65432109-0"));
        QTest::keyClicks(control<QWidget>(d, QStringLiteral("txtRazonSocial")), QStringLiteral("Feria Norte S.R.L."));
        if (!caso.captura.isEmpty())
            capturar(d, QStringLiteral("lanzador-agregar-agente"));
        // Enter in the name box confirms the dialog, with no click on a button.
        QTest::keyClick(control<QWidget>(d, QStringLiteral("txtRazonSocial")), Qt::Key_Return);
    });
    AlAbrirse<frmLanzador> guion([&](frmLanzador* f) {
        visto.leyenda = control<QLabel>(f, QStringLiteral("lblAgentes"))->text();
        visto.iniciarHabilitado = control<QAbstractButton>(f, QStringLiteral("cmdIniciar"))->isEnabled();
        // With no focused widget the name stays empty, so the comparison fails with a message
        // instead of a null pointer being followed.
        visto.foco = f->focusWidget() ? f->focusWidget()->objectName() : QString();
        if (!caso.captura.isEmpty())
            capturar(f, caso.captura);
        // Enter takes the way offered.
        QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Return);
        // By now the dialog is expected to have closed with the agent stored, so what is read from
        // here on is the refreshed window.
        auto* lista = control<QTreeWidget>(f, QStringLiteral("lstAgentes"));
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            visto.filas << lista->topLevelItem(i)->text(0) + QStringLiteral(" | ") + lista->topLevelItem(i)->text(1);
        // Column 1 holds the CUIT, the value later passed to the program.
        visto.elegida = lista->currentItem() ? lista->currentItem()->text(1) : QString();
        visto.iniciarHabilitadoDespues = control<QAbstractButton>(f, QStringLiteral("cmdIniciar"))->isEnabled();
        visto.focoDespues = f->focusWidget() ? f->focusWidget()->objectName() : QString();
        if (!caso.captura.isEmpty())
            capturar(f, QStringLiteral("lanzador-agente-agregado"));
        // The second Enter goes to whatever has the focus, expected to be the list, and starts the
        // agent just added.
        QTest::keyClick(f->focusWidget() ? f->focusWidget() : f, Qt::Key_Return);
    });
    EXPECT_EQ(frmLanzador::Ejecutar(carpeta, arranques.funcion()), 0);
    EXPECT_EQ(guion.abierta, 1);
    EXPECT_EQ(dialogo.abierta, 1);
    EXPECT_EQ(visto.leyenda, QString(caso.leyenda).arg(base));
    EXPECT_FALSE(visto.iniciarHabilitado);
    EXPECT_EQ(visto.foco, QStringLiteral("cmdAgregarAgente"));
    EXPECT_EQ(visto.destino, QStringLiteral("Se agregará a la base de datos del anfitrión (%1).").arg(base));
    // A single row: in the case with an emptied database the demo agent must not come back.
    EXPECT_EQ(visto.filas, QStringList{QStringLiteral("FERIA NORTE S.R.L. | 30-65432109-0")});
    EXPECT_EQ(visto.elegida, QStringLiteral("30-65432109-0"));
    EXPECT_TRUE(visto.iniciarHabilitadoDespues);
    EXPECT_EQ(visto.focoDespues, QStringLiteral("lstAgentes")) << "Enter then starts the agent added";
    ASSERT_EQ(arranques.pedidos.size(), 1);
    // The CUIT reaches the program with its dashes, as the list shows it.
    EXPECT_EQ(arranques.pedidos[0].second, QStringList{QStringLiteral("30-65432109-0")});
    EXPECT_EQ(mensajes.textos(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Lanzador, SinAgentes,
    ::testing::Values(
        CasoSinAgentes{"sin base del anfitrion", [](const QString&) {},
                       QStringLiteral("Todavía no hay agentes: no se encontró la base de datos del anfitrión (%1).\n"
                                      "Para empezar, agregue el agente de información con «Agregar agente…»; la base "
                                      "de datos se creará con él."),
                       QStringLiteral("lanzador-sin-agentes")},
        CasoSinAgentes{"base del anfitrion sin agentes",
                       [](const QString& carpeta) {
                           Anfitrion::crearDemo(carpeta);
                           ConexionBD db;
                           db.Abrir(QDir(carpeta).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), {});
                           // The file and its table stay and just the rows go. That tells this
                           // case from the one above, where there is no file, and brings up the
                           // other text.
                           db.EjecutarSQL(QStringLiteral("DELETE FROM contribs"));
                           db.Cerrar();
                       },
                       QStringLiteral("La base de datos del anfitrión (%1) no tiene agentes.\n"
                                      "Para empezar, agregue el agente de información con «Agregar agente…»."),
                       QString()}),
    NombrePorDescripcion());

// What the dialog refuses is said in Spanish with the focus on the box to correct, and the dialog
// stays; Escape leaves without adding anything.
struct CasoAgregarAgente {
    const char* prueba;
    QString cuit;
    QString razonSocial;
    // Pressed in the name box once both texts are typed: Return tries to add, Escape leaves.
    Qt::Key tecla;
    // Also says how the dialog should end: with a text it must stay open, empty means it must have
    // closed.
    QString mensaje; // %1 stands for the host database's path
    // Box expected to have the focus after a refusal; empty when the dialog closes.
    QString foco;
};

void PrintTo(const CasoAgregarAgente& c, std::ostream* os) { *os << c.prueba; }

class AgregarAgente : public ::testing::TestWithParam<CasoAgregarAgente> {};

// Calls the dialog without the launcher around it. The refused cases and Escape share the same
// ending: an empty result and a database that still has its one agent.
TEST_P(AgregarAgente, RechazaLoQueNoSirveYEscapeCancela) {
    const CasoAgregarAgente& caso = GetParam();
    QTemporaryDir anfitrion;
    crearAnfitrion(anfitrion.path(), {});
    const QString base = QDir(anfitrion.path()).filePath(QStringLiteral("vexo.mdb"));
    MensajesDePrueba mensajes;
    bool quedoAbierto = false;
    QString foco;
    AlAbrirse<frmAgregarAgente> guion([&](frmAgregarAgente* d) {
        QTest::keyClicks(control<QWidget>(d, QStringLiteral("txtCuit")), caso.cuit);
        auto* razon = control<QWidget>(d, QStringLiteral("txtRazonSocial"));
        // Typing ends in the name box, so a focus found later on txtCuit was moved there by the
        // refusal.
        razon->setFocus();
        QTest::keyClicks(razon, caso.razonSocial);
        QTest::keyClick(razon, caso.tecla);
        // Read right after the key, while the script still runs; once Ejecutar has returned the
        // dialog is gone.
        quedoAbierto = d->isVisible();
        foco = d->focusWidget() ? d->focusWidget()->objectName() : QString();
    });
    // Empty in the refused cases as well, since the dialog is then left without an agent added.
    EXPECT_EQ(frmAgregarAgente::Ejecutar(anfitrion.path()), QString());
    EXPECT_EQ(guion.abierta, 1);
    EXPECT_EQ(mensajes.textos(), caso.mensaje.isEmpty()
                                     ? QStringList()
                                     : QStringList{QString(caso.mensaje).replace(QStringLiteral("%1"), base)});
    EXPECT_EQ(quedoAbierto, !caso.mensaje.isEmpty());
    // The focus counts only while the dialog stays open; after closing, an empty name is compared
    // instead.
    EXPECT_EQ(quedoAbierto ? foco : QString(), caso.foco);
    // Reads the database again instead of relying on the dialog's answer; the one agent is the
    // demo's.
    EXPECT_EQ(AgentesAnfitrion::leer(anfitrion.path()).agentes.size(), 1u) << "nothing added";
}

// The check digit of 30-65432109 is 0: the weighted sum is 121, an exact multiple of 11. So the
// first case is refused for its 9, while the second types the right 0, without dashes, and gets as
// far as the missing name. The third repeats the demo agent's number without dashes, and the
// message is expected to write it with them.
INSTANTIATE_TEST_SUITE_P(
    Lanzador, AgregarAgente,
    ::testing::Values(
        CasoAgregarAgente{"digito verificador equivocado", QStringLiteral("30-65432109-9"),
                          QStringLiteral("FERIA NORTE"), Qt::Key_Return,
                          QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."), QStringLiteral("txtCuit")},
        CasoAgregarAgente{"sin razon social", QStringLiteral("30654321090"), QString(), Qt::Key_Return,
                          QStringLiteral("Debe ingresar la razón social."), QStringLiteral("txtRazonSocial")},
        CasoAgregarAgente{"C.U.I.T. que ya esta", QStringLiteral("30712345671"), QStringLiteral("OTRO"), Qt::Key_Return,
                          QStringLiteral("El agente con C.U.I.T. 30-71234567-1 ya está en la base de datos del "
                                         "anfitrión '%1'."),
                          QStringLiteral("txtCuit")},
        CasoAgregarAgente{"Escape", QStringLiteral("30-65432109-0"), QStringLiteral("FERIA NORTE"), Qt::Key_Escape,
                          QString(), QString()}),
    NombrePorDescripcion());

} // namespace

// A host database the launcher cannot read is named in the error, and nothing starts.
TEST(Lanzador, UnaBaseQueNoSePuedeLeerSeNombra) {
    QTemporaryDir anfitrion;
    const QString base = QDir(anfitrion.path()).filePath(QStringLiteral("vexo.mdb"));
    // The temporary QFile closes at the end of the statement and leaves an empty file for the
    // connection below to open.
    QFile(base).open(QIODevice::WriteOnly);
    {
        ConexionBD db;
        ASSERT_EQ(db.Abrir(base, QStringLiteral("korb"), {.exclusivo = true}), 0);
        db.AsignarClave(QString());
        // The only table made is otra; contribs, where the agents are kept, does not exist in this
        // file.
        db.EjecutarSQL(QStringLiteral("CREATE TABLE otra (a TEXT)"));
        db.Cerrar();
    }
    MensajesDePrueba mensajes;
    Arranques arranques;
    AlAbrirse<frmLanzador> guion([](frmLanzador*) {});
    // An unreadable database ends with 1 and no window, unlike a missing or empty one, which opens
    // the launcher with its add button.
    EXPECT_EQ(frmLanzador::Ejecutar(anfitrion.path(), arranques.funcion()), 1);
    EXPECT_EQ(guion.abierta, 0);
    EXPECT_TRUE(arranques.pedidos.isEmpty());
    ASSERT_EQ(mensajes.textos().size(), 1);
    // Just the first line is fixed; the detail after the line break may vary, so it is printed on
    // failure but not compared.
    EXPECT_TRUE(mensajes.textos().first().startsWith(
        QStringLiteral("No se pudo leer la base de datos del anfitrión (%1).\n").arg(base)))
        << mensajes.textos().first().toStdString();
}
