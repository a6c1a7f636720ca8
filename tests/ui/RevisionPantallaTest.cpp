/*
 * Tests the review of a declaration, from the list of findings to the screens that mend them and
 * the generation that depends on the result. Findings are planted with SQL straight into the
 * tables, the review screen reads them, and the tests choose one by its place and open its screen.
 * Mending is also done with SQL while that screen is open, so that the review which runs after it
 * closes finds the data changed. Data must be planted before the review is opened, or revisar()
 * called afterwards. The replies to questions are queued and the messages recorded by the shared
 * fixture.
 */
#include "agent/frmDatosAI.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosOperadores.h"
#include "declarations/frmDatosVendedores.h"
#include "declarations/frmListaDDJJ.h"
#include "forms/ArbolHojas.h"
#include "operators/frmPadronOperadores.h"
#include "output/frmLiqDDJJ.h"
#include "output/frmRevision.h"

// The declaration fixtures live with the core tests.
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/DeclaracionRevisable.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

const ClaveDDJJ kMayo = mayo2024();
// Starts with a blank and its own WHERE, so it can be appended only to a statement that has none.
const QString kDeMayo = QStringLiteral(" WHERE Dj_Anio = 2024 AND Dj_Periodo = 5");

// The key is handled before this returns, including the work of a screen that the key opens.
void teclear(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

class RevisionPantalla : public DeclaracionRevisable {
protected:
    // Writes past the screens and their checks, which is how values that a screen might refuse get
    // into the tables. A review already open does not notice until it runs again.
    void sql(const QString& texto) { sesion.declaraciones.EjecutarSQL(texto); }
    // A warning of operator A's, an error of B's and one of the agent's member.
    void conHallazgos() {
        // Three findings of different owners: the changed stock gives the warning, the seller's
        // total and the member's document give the errors. That is the source of the \"2 errores y
        // 1 aviso\" and of the count of 3 expected further down.
        sql(QStringLiteral("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 8 WHERE Mer_Codigo = 'M1'"));
        sql(QStringLiteral("UPDATE DatosVendedores SET Ven_TotalComprado = 12345678 WHERE Ven_Cuit = '27333333339'"));
        sql(QStringLiteral("UPDATE Integrantes SET Int_DNI = '123456789'"));
    }
    // The caller owns the screen. Pending events are processed before it is handed over, so the
    // tests start from a window that has settled.
    std::unique_ptr<frmRevision> abrir() {
        auto f = std::make_unique<frmRevision>(sesion, kMayo);
        f->show();
        procesarEventos();
        return f;
    }
    // The texts of the groups, and of each group's findings as "kind | place".
    static QStringList grupos(QTreeWidget* t) {
        // The tree is flattened with findings indented by two blanks under their group, so one
        // list comparison checks the grouping, the order and the texts together.
        QStringList g;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            QTreeWidgetItem* grupo = t->topLevelItem(i);
            g << grupo->text(0);
            for (int j = 0; j < grupo->childCount(); ++j)
                g << QStringLiteral("  %1 | %2").arg(grupo->child(j)->text(0), grupo->child(j)->text(1));
        }
        return g;
    }
    // Makes the finding whose place is lugar the current one.
    static bool elegir(frmRevision* f, const QString& lugar) {
        QTreeWidget* t = f->tvwHallazgos();
        // Groups have no parent item and are skipped, so a group whose text matched could not be
        // chosen. The place must match exactly and the first match wins; false tells the caller
        // that the finding is not there.
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            if ((*it)->parent() && (*it)->text(1) == lugar) {
                t->setCurrentItem(*it);
                return true;
            }
        return false;
    }
    // Used for the failure messages, so that a failed check shows which findings were really
    // there.
    QStringList textos(frmRevision* f) {
        QStringList l;
        for (const Revision::Hallazgo& h : f->resultado().hallazgos)
            l << h.texto;
        return l;
    }
    Mensajes::Grabador& g() { return mensajes.grabador(); }

    MensajesDePrueba mensajes;
};

} // namespace

// The findings are grouped by operator, the declaration's and the agent's first; the first one is
// current, so that Enter opens it straight away.
TEST_F(RevisionPantalla, AgrupaLosHallazgosPorOperador) {
    conHallazgos();
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Revisar declaración C.U.I.T. 30-71234567-1"));
    EXPECT_EQ(grupos(f->tvwHallazgos()),
              (QStringList{QStringLiteral("Declaración y agente"), QStringLiteral("  Error | Integrante 27-20111222-3"),
                           QStringLiteral("Operador 20-11111111-2 - Frutas Uno S.A."),
                           QStringLiteral("  Aviso | Mercadería «Manzana»"),
                           QStringLiteral("Operador 23-66666666-6 - Verduras Dos"),
                           QStringLiteral("  Error | Vendedor 27-33333333-9")}));
    EXPECT_EQ(control<QLabel>(f.get(), QStringLiteral("lblResumen"))->text(),
              QStringLiteral("2 errores y 1 aviso: la declaración no puede generarse."));
    EXPECT_EQ(control<QLabel>(f.get(), QStringLiteral("lblDeclaracion"))->text(),
              QStringLiteral("Declaración 05/2024 - Original"));
    // The current item is a finding and not its group; on a group Enter would fold it instead of
    // opening a screen.
    EXPECT_EQ(f->tvwHallazgos()->currentItem()->text(1), QStringLiteral("Integrante 27-20111222-3"));
    EXPECT_TRUE(
        control<QLabel>(f.get(), QStringLiteral("lblDetalle"))
            ->text()
            .endsWith(QStringLiteral("Se corrige en los integrantes del agente (Corregir, Enter o doble clic).")));
    // Opened on its own, the review hides cmdMant_1, the Generar button; it appears when the
    // generation is what opened the review.
    EXPECT_EQ(botonesVisibles(f.get()), (QStringList{QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_2")}));
    EXPECT_EQ(f->property("HelpContextID").toInt(), 28);
    elegir(f.get(), QStringLiteral("Vendedor 27-33333333-9"));
    mostrarYCapturar(f.get(), QStringLiteral("frmRevision"));

    // A finding the user cannot mend from here leaves Corregir off.
    sql(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si'") + kDeMayo);
    // The stock is changed once the declaration is marked as generated. The finding then concerns
    // the declaration itself, and no screen is offered to mend it.
    sql(QStringLiteral("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 7 WHERE Mer_Codigo = 'M1'"));
    // The changes were made behind an open screen, so the review has to be run again by hand.
    f->revisar();
    ASSERT_TRUE(elegir(f.get(), QStringLiteral("Declaración")));
    EXPECT_EQ(botonesHabilitados(f.get()), QStringList{QStringLiteral("cmdMant_2")});
}

namespace {

// The fields follow the order of the test: sql plants the finding, lugar picks it from the list,
// esLaPantalla judges the screen that opens, and arreglo removes the cause before that screen
// closes.
struct CasoCorregir {
    const char* prueba;
    const char* sql;     // plants the finding
    const char* lugar;   // its place in the list
    const char* arreglo; // what the screen opened is made to store
    std::function<bool(QWidget*)> esLaPantalla;
};

// googletest finds this overload by the type of its argument and prints the name of the case;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const CasoCorregir& c, std::ostream* os) { *os << c.prueba; }

// Builds the check for the screens that are dialogs themselves: the right type, and a title that
// contains the operator. The pointer is captured without copying the text, so titulo must outlive
// the case, as a string literal does.
template <typename T> std::function<bool(QWidget*)> de(const char* titulo) {
    return [titulo](QWidget* w) { return dynamic_cast<T*>(w) && w->windowTitle().contains(QString::fromUtf8(titulo)); };
}

// Each arreglo must leave the declaration without findings, because the test expects an empty
// list; it need not restore the old row, as the seller inserted for the operator without any
// shows. The CUIT cases spoil only the check digit: for 2011111111 the weighted sum is 42, which
// leaves 9 when divided by 11, so the digit is 11 - 9 = 2 and the 3 planted is wrong. Several
// cases share the place \"Operador\" and differ in the screen that must open.
const CasoCorregir kCorregir[] = {
    {"un vendedor en la pantalla de vendedores",
     "UPDATE DatosVendedores SET Ven_TotalComprado = 0 WHERE Ven_Cuit = '27333333339'", "Vendedor 27-33333333-9",
     "UPDATE DatosVendedores SET Ven_TotalComprado = 1 WHERE Ven_Cuit = '27333333339'",
     de<frmDatosVendedores>("23-66666666-6 Verduras Dos")},
    {"un comprador en la pantalla de compradores", "UPDATE DatosCompradores SET Com_Cuit = '30444444441'",
     "Comprador 30-44444444-1", "UPDATE DatosCompradores SET Com_Cuit = '30444444440'",
     de<frmDatosCompradores>("20-11111111-2 Frutas Uno S.A.")},
    {"una mercadería en la pantalla de mercaderías",
     "UPDATE DatosMercaderias SET Mer_MedidaValorUnitario = 0 WHERE Mer_Codigo = 'P1'", "Mercadería «Papa»",
     "UPDATE DatosMercaderias SET Mer_MedidaValorUnitario = 1 WHERE Mer_Codigo = 'P1'",
     de<frmDatosMercaderias>("23-66666666-6 Verduras Dos")},
    {"el total a consumidores finales en su pantalla",
     "UPDATE DatosOperadores SET Com_TotalVendidoCF = 1000000 WHERE Ope_Cuit = '23666666666'", "Operador",
     "UPDATE DatosOperadores SET Com_TotalVendidoCF = 10 WHERE Ope_Cuit = '23666666666'",
     de<frmDatosCompradoresCF>("23-66666666-6 Verduras Dos")},
    {"un operador sin vendedores en la pantalla de vendedores",
     "DELETE FROM DatosVendedores WHERE Ope_Cuit = '20111111112'", "Operador",
     "INSERT INTO DatosVendedores VALUES ('30712345671', 1, 0, 2024, 5, '20111111112', '20222222223', 1, 5)",
     de<frmDatosVendedores>("20-11111111-2 Frutas Uno S.A.")},
    {"el CUIT de un operador en los operadores de la declaración",
     "UPDATE DatosOperadores SET Ope_Cuit = '20111111113' WHERE Ope_Cuit = '20111111112'", "Operador",
     "UPDATE DatosOperadores SET Ope_Cuit = '20111111112' WHERE Ope_Cuit = '20111111113'",
     de<frmDatosOperadores>("Operadores")},
    {"el firmante en la pantalla del agente, en su solapa", "UPDATE DatosFirmante SET Fir_NroDocume = '123456789012'",
     "Datos del agente", "UPDATE DatosFirmante SET Fir_NroDocume = '20111222'",
     [](QWidget* w) {
         // The agent's screen sits inside a wrapping dialog, so it is searched for as a child
         // instead of casting the dialog. The null test comes before the tab is read.
         auto* agente = w->findChild<frmDatosAI*>();
         return w->objectName() == QLatin1String("dlgDatosAI") && agente &&
                agente->SSDatos()->currentIndex() == frmDatosAI::Firmante;
     }},
    {"un integrante en la pantalla del agente, con su hoja elegida", "UPDATE Integrantes SET Int_DNI = '123456789'",
     "Integrante 27-20111222-3", "UPDATE Integrantes SET Int_DNI = '20111222'",
     [](QWidget* w) {
         // The tree is looked for inside the page of the Agente tab alone, so a tree on another
         // tab cannot satisfy the check. Both pointers are tested before use.
         auto* agente = w->findChild<frmDatosAI*>();
         auto* arbol = agente ? agente->SSDatos()->widget(frmDatosAI::Agente)->findChild<ArbolHojas*>() : nullptr;
         return agente && arbol && agente->SSDatos()->currentIndex() == frmDatosAI::Agente &&
                arbol->claveActual() == QLatin1String("frmIntegrantes");
     }},
};

class CorregirHallazgo : public RevisionPantalla, public ::testing::WithParamInterface<CasoCorregir> {};

} // namespace

// Corregir opens the screen that mends the finding, for its operator; once it closes the review
// runs again, and what was mended there is gone from the list.
TEST_P(CorregirHallazgo, AbreLaPantallaQueLoCorrigeYRevisaDeNuevo) {
    const CasoCorregir& c = GetParam();
    // Planted before abrir(), because the review reads the tables when it opens.
    sql(QString::fromUtf8(c.sql));
    auto f = abrir();
    ASSERT_TRUE(elegir(f.get(), QString::fromUtf8(c.lugar))) << textos(f.get()).join(QLatin1Char('\n')).toStdString();
    bool correcta = false;
    // Watches for any QDialog and not for the expected type. A wrong screen is then still closed
    // by Escape, and the case fails on correcta instead of being left with an open dialog.
    AlAbrirse<QDialog> pantalla([&](QDialog* d) {
        correcta = c.esLaPantalla(d);
        // The repair goes straight to the database, so the test depends on the review reading the
        // tables again and not on how the screen saves.
        sql(QString::fromUtf8(c.arreglo));
        teclear(d, Qt::Key_Escape);
    });
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("D")));
    EXPECT_EQ(pantalla.abierta, 1);
    EXPECT_TRUE(correcta);
    // revisar() is not called here: the list must have been renewed by the screen itself once the
    // dialog closed.
    EXPECT_TRUE(f->resultado().hallazgos.isEmpty()) << textos(f.get()).join(QLatin1Char('\n')).toStdString();
    // With the last finding its group must go too; an empty group left behind would fail here.
    EXPECT_EQ(f->tvwHallazgos()->topLevelItemCount(), 0);
}

// ValuesIn runs the test once for each row of the table, so a new kind of finding needs a new row
// and no new code.
INSTANTIATE_TEST_SUITE_P(Casos, CorregirHallazgo, ::testing::ValuesIn(kCorregir), NombreCaso());

// Enter and a double click on a finding open its screen; Enter on a group folds it; Escape closes.
TEST_F(RevisionPantalla, EnterYDobleClicAbrenElHallazgoYEscapeCierra) {
    conHallazgos();
    auto f = abrir();
    ASSERT_TRUE(elegir(f.get(), QStringLiteral("Mercadería «Manzana»")));
    // Shared by the two watchers: Enter brings it to 1, and the 2 expected later shows that
    // activation opened the screen exactly once more.
    int mercaderias = 0;
    AlAbrirse<frmDatosMercaderias> enter([&](frmDatosMercaderias* m) {
        ++mercaderias;
        teclear(m, Qt::Key_Escape);
    });
    teclear(f->tvwHallazgos(), Qt::Key_Return);
    procesarEventos();
    EXPECT_EQ(enter.abierta, 1);
    // The review ran again and stands on the same finding.
    EXPECT_EQ(f->tvwHallazgos()->currentItem()->text(1), QStringLiteral("Mercadería «Manzana»"));

    AlAbrirse<frmDatosMercaderias> doble([&](frmDatosMercaderias* m) {
        ++mercaderias;
        teclear(m, Qt::Key_Escape);
    });
    QTreeWidget* t = f->tvwHallazgos();
    // The signal is emitted directly because which click activates an item depends on the
    // platform's style; this tests what the review does with an activation.
    Q_EMIT t->itemActivated(t->currentItem(), 2);
    procesarEventos();
    EXPECT_EQ(mercaderias, 2);

    // The group is taken after the last screen has closed and the review has run again, so the
    // pointer belongs to the list as it now stands.
    QTreeWidgetItem* grupo = t->topLevelItem(0);
    t->setCurrentItem(grupo);
    teclear(t, Qt::Key_Return);
    procesarEventos();
    EXPECT_FALSE(grupo->isExpanded());

    teclear(f.get(), Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    // Neither opening, folding nor closing may put a message in front of the user.
    EXPECT_TRUE(g().registros.empty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
}

// The generation reviews first: an error stops it with the review on view; warnings ask, and "No"
// shows the review, where Generar goes on; a clean declaration opens the generation at once.
TEST_F(RevisionPantalla, LaGeneracionSeDetieneConErroresYPreguntaConAvisos) {
    struct Paso {
        int revisiones = 0;
        int generaciones = 0;
        bool generarHabilitado = false;
    };
    // Runs one attempt to generate and counts the screens that appear. Both watchers are armed
    // before Ejecutar is called, and their callbacks close what opens so that it can return.
    // pulsarGenerar matters only if the review appears: true presses Generar there, false leaves
    // with Escape.
    const auto ejecutar = [&](bool pulsarGenerar, Paso* p) {
        AlAbrirse<frmRevision> revision([&](frmRevision* r) {
            ++p->revisiones;
            // Read while the review is open, because the screen is not available to the checks
            // made after the call.
            p->generarHabilitado = botonesHabilitados(r).contains(QStringLiteral("cmdMant_1"));
            if (pulsarGenerar)
                pulsarAccion(r, QStringLiteral("G"));
            else
                teclear(r, Qt::Key_Escape);
        });
        AlAbrirse<frmLiqDDJJ> generacion([&](frmLiqDDJJ* l) {
            ++p->generaciones;
            pulsarAccion(l, QStringLiteral("S"));
        });
        const bool abierta = frmLiqDDJJ::Ejecutar(nullptr, sesion, kMayo);
        // The returned value must agree with what was seen: true exactly when one generation
        // screen opened.
        EXPECT_EQ(abierta, p->generaciones == 1);
    };

    // Clean: no word, straight to the generation.
    Paso limpio;
    ejecutar(false, &limpio);
    EXPECT_EQ(limpio.revisiones, 0);
    EXPECT_EQ(limpio.generaciones, 1);
    EXPECT_TRUE(g().registros.empty());

    // A warning: "Sí" goes on.
    sql(QStringLiteral("UPDATE DatosMercaderias SET Mer_ExistenciaFinal = 8 WHERE Mer_Codigo = 'M1'"));
    g().respuestas = {true};
    Paso si;
    ejecutar(false, &si);
    // An ASSERT, since the next lines read the first record and need it to exist.
    ASSERT_EQ(g().registros.size(), 1u);
    EXPECT_EQ(g().registros[0].tipo, Mensajes::Tipo::Pregunta);
    EXPECT_EQ(g().registros[0].texto, QStringLiteral("La revisión de la declaración encontró un aviso. ¿Desea "
                                                     "generarla de todos modos?"));
    EXPECT_EQ(g().registros[0].titulo, QStringLiteral("Revisar declaración"));
    EXPECT_EQ(si.revisiones, 0);
    EXPECT_EQ(si.generaciones, 1);

    // "No" shows the review; leaving it stops, Generar goes on.
    for (const bool generar : {false, true}) {
        // Records pile up from one attempt to the next, so they are cleared for the count of one
        // question to refer to this attempt.
        g().registros.clear();
        g().respuestas = {false};
        Paso no;
        ejecutar(generar, &no);
        EXPECT_EQ(g().registros.size(), 1u);
        EXPECT_EQ(no.revisiones, 1);
        EXPECT_TRUE(no.generarHabilitado);
        // The review appears in both rounds. Leaving it gives 1 review and 0 generations; pressing
        // Generar gives 1 and 1.
        EXPECT_EQ(no.generaciones, generar ? 1 : 0);
    }

    // An error: no question, the review with Generar off, and no generation.
    sql(QStringLiteral("UPDATE DatosVendedores SET Ven_TotalComprado = 12345678 WHERE Ven_Cuit = '27333333339'"));
    g().registros.clear();
    Paso error;
    // Generar is pressed on purpose although it should be off, so the 0 generations show that the
    // press has no effect. The warning planted earlier is still there, which shows that one error
    // is enough to suppress the question.
    ejecutar(true, &error);
    EXPECT_TRUE(g().registros.empty());
    EXPECT_EQ(error.revisiones, 1);
    EXPECT_FALSE(error.generarHabilitado);
    EXPECT_EQ(error.generaciones, 0);
}

// The declarations list offers the review of the declaration on view in its tree.
TEST_F(RevisionPantalla, LaListaDeDeclaracionesLaOfreceEnSuArbol) {
    conHallazgos();
    frmListaDDJJ lista(sesion);
    // Choosing the leaf only makes it current; the review opens with abrirNodo() below, so the
    // watcher can be armed in between.
    ASSERT_TRUE(lista.tvwDatos()->elegir(QStringLiteral("rev")));
    EXPECT_EQ(lista.tvwDatos()->currentItem()->text(0), QStringLiteral("Revisar declaración"));
    int hallazgos = 0;
    AlAbrirse<frmRevision> revision([&](frmRevision* r) {
        hallazgos = int(r->resultado().hallazgos.size());
        teclear(r, Qt::Key_Escape);
    });
    lista.abrirNodo(QStringLiteral("rev"));
    EXPECT_EQ(revision.abierta, 1);
    EXPECT_EQ(hallazgos, 3);
}

// The agent's screen of the main window stands behind the modal screens: what was mended in the
// copy the review opened shows in it once that copy closes.
TEST_F(RevisionPantalla, LaPantallaDelAgenteDeAtrasMuestraLoCorregido) {
    sql(QStringLiteral("UPDATE DatosFirmante SET Fir_NroDocume = '123456789012'"));
    frmDatosAI agente(sesion, new frmPadronOperadores(sesion));
    ASSERT_FALSE(agente.cargaFallida());
    // This pointer is kept throughout: the same text box must show the new name at the end, so the
    // screen has to be refreshed in place.
    auto* nombre = control<QLineEdit>(&agente, QStringLiteral("txtNombre"));
    ASSERT_EQ(nombre->text(), QStringLiteral("Pérez, Ana María"));
    // The last argument gives the review the agent's screen that stands behind it, the one
    // expected to show the correction.
    frmRevision f(sesion, kMayo, std::nullopt, false, &agente);
    ASSERT_TRUE(elegir(&f, QStringLiteral("Datos del agente")));
    AlAbrirse<QDialog> copia([&](QDialog* d) {
        EXPECT_EQ(d->objectName(), QStringLiteral("dlgDatosAI"));
        // The document number alone would mend the finding, but the box watched here shows the
        // name. The name is therefore changed as well, from \"Pérez, Ana María\" to \"Pérez,
        // Ana\", to make the refresh visible.
        sql(QStringLiteral("UPDATE DatosFirmante SET Fir_NroDocume = '20111222', Fir_ApelliyNombre = 'Pérez, Ana'"));
        teclear(d, Qt::Key_Escape);
    });
    f.corregir();
    EXPECT_EQ(copia.abierta, 1);
    // corregir() has returned by now, so both the refresh of the screen behind and the new review
    // must already be done.
    EXPECT_EQ(nombre->text(), QStringLiteral("Pérez, Ana"));
    EXPECT_TRUE(f.resultado().hallazgos.isEmpty());
}
