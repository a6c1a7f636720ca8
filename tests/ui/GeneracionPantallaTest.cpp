/*
 * Takes a stored declaration through the screens that turn it into a zip archive: the review that
 * can stop it, the generation screen, the destination chooser and the ddjj row marked as
 * generated. SetUp gives the fixture's tests the same loaded data, a clock held at 10 February
 * 2024 10:30:15 and a recorder that takes the place of message boxes and folder dialogs. Replies
 * and AlAbrirse hooks have to be in place before the press that opens a window, since that press
 * returns after the window has been dealt with. What is then compared is the screen, the recorded
 * messages, the files on disk and the database row.
 */
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/Carpetas.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "forms/ControlFecha.h"
#include "output/Generacion.h"
#include "output/frmLiqDDJJ.h"
#include "output/frmRevision.h"
#include "output/frmRutaXml.h"

// The declaration fixtures live with the core tests; this file is their only user among the screens.
#include "apoyo/DeclaracionDatos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace DeclaracionDatos;

namespace {

// Title the overwrite question must carry, compared in ArchivoPrevio.
const QString kAtencion = QStringLiteral("ATENCION !!!");

// Every size a window takes, as long as it lives.
class ContarTamanios : public QObject {
public:
    // The list stays with the caller and is held by reference, so it has to be declared before
    // this object and outlive it. Installing the filter gives the window no ownership of it.
    ContarTamanios(QWidget* ventana, QList<QSize>& tamanios) : m_tamanios(tamanios) {
        ventana->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* evento) override {
        // The type is tested first because the cast to QResizeEvent is valid for resize events
        // alone.
        if (evento->type() == QEvent::Resize)
            m_tamanios << static_cast<QResizeEvent*>(evento)->size();
        // False passes the event on to the window; true would swallow it and the window would not
        // lay itself out again.
        return false;
    }

private:
    QList<QSize>& m_tamanios;
};

class GeneracionPantalla : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed before the session starts and the data is loaded, so that anything stamped from
        // here on carries this moment. The generation date shown on the screen and the one stored
        // in the row are both compared with 10/02/2024.
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30, 15)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        // Loaded under the key of January 2024, the declaration that abrir() opens by default and
        // that fila() reads back.
        cargar(sesion, QStringLiteral("completa"), enero2024());
        // A new recorder for each test, so the message counts below start from zero.
        mensajes = std::make_unique<MensajesDePrueba>();
    }
    // The recorder goes first and the databases are closed while the environment still exists. The
    // empty date-time takes the fixed clock away, so a later test in the same process does not
    // inherit it.
    void TearDown() override {
        mensajes.reset();
        sesion.cerrarTodo();
        Reloj::fijar({});
    }

    // Builds the screen directly and not through Ejecutar, so no review comes first and the window
    // does not block: the test goes on working with it. The events are run so that showing it has
    // taken effect before the first check.
    std::unique_ptr<frmLiqDDJJ> abrir(const ClaveDDJJ& dj = enero2024()) {
        auto f = std::make_unique<frmLiqDDJJ>(sesion, dj);
        f->show();
        procesarEventos();
        return f;
    }
    // Reads the columns a generation writes, in this order: 0 generated flag, 1 generation date, 2
    // hour, 3 due date. Tests compare a whole list taken before with one taken after to prove that
    // nothing changed. The filter has neither CUIT nor rectification number, so a test must not
    // add a second type 1 row for January 2024.
    QVariantList fila() {
        auto rs = sesion.declaraciones.AbrirRecordset(
            QStringLiteral("SELECT Dj_Generada, Dj_FechaGenerada, Dj_Hora, Dj_FechaVencimiento FROM ddjj WHERE "
                           "Dj_Anio = 2024 AND Dj_Periodo = 1 AND Dj_TipoDJ = 1"));
        QVariantList v;
        for (int i = 0; i < rs->CantidadCampos(); ++i)
            v << rs->Valor(i);
        return v;
    }
    // Bare file names, listed anew from disk on each call; join them to the folder before opening
    // one. A folder that does not exist gives an empty list.
    QStringList zips(const QString& carpeta) const {
        return QDir(carpeta).entryList({QStringLiteral("*.zip")}, QDir::Files);
    }
    Mensajes::Grabador& g() { return mensajes->grabador(); }
    // The due date box is read through this too, as text; where its date matters the same widget
    // is taken as a ControlFecha.
    QString texto(QWidget* w, const char* nombre) { return control<QLineEdit>(w, QLatin1String(nombre))->text(); }
    // The destination proposed when no other was chosen before. This builds the path and creates
    // nothing; the chooser makes the folder.
    QString carpetaCuit() const { return QDir(Carpetas::programa()).filePath(QStringLiteral("30712345671")); }
    // Adds a bare declaration, not generated and with no operators or other detail rows. The five
    // marks are bound by position, so valoresClaveDDJJ has to give CUIT, type, rectification
    // number, year and period in that order.
    void agregarDdjj(const ClaveDDJJ& dj) {
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES (?, ?, ?, ?, ?, 'No')"),
            valoresClaveDDJJ(dj));
    }

    // Members are destroyed from the last to the first, so the session goes before the environment
    // that started it.
    Entorno entorno;
    Sesion sesion;
    std::unique_ptr<MensajesDePrueba> mensajes;
    // Made anew for each test and removed with it, so an archive found here was written by the
    // test itself.
    QTemporaryDir destino;
};

// What stops the generation is shown in the review, the first of its findings the reason; the
// generation screen does not open.
TEST_F(GeneracionPantalla, NoSeAbreSinRazonSocialValidaNiOperadoresNiSiendoDeMultas) {
    // A key of its own with nothing but the ddjj row, which is what makes the "sin operadores"
    // case fail for lack of operators.
    const ClaveDDJJ febrero{QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 2};
    agregarDdjj(febrero);
    struct Caso {
        const char* que;
        QString razon;
        ClaveDDJJ dj;
        QString mensaje;
    };
    // Each case pairs a company name and a key with the finding that must come first. The last
    // name has 81 letters, one more than the 80 positions of its field. The names are copied here,
    // before the loop starts to change the session, so the cases that use the real name still get
    // it after the first one has put quotes in its place.
    const Caso casos[] = {
        {"razón social con comillas", QStringLiteral("Mercado \"Central\""), enero2024(),
         QStringLiteral("Existen caracteres no válidos en la Razón Social del Contribuyente..")},
        {"sin operadores", sesion.razonSocialAgente, febrero,
         QStringLiteral("Debe tener cargados los Operadores,\rantes de generar la declaración jurada.")},
        {"de multas",
         sesion.razonSocialAgente,
         {QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1},
         Generacion::mensajeMultas()},
        // Every check runs before the screen opens: the review lists them all.
        {"razón social que no cabe y firmante con documento largo", QString(81, QLatin1Char('M')), enero2024(),
         QStringLiteral("No se puede generar la declaración jurada: el valor de la razón social del agente no cabe en "
                        "las 80 posiciones de su campo (registro 01).")},
    };
    // This long document number stays in the data for all four cases, so each expected text must
    // come ahead of whatever the signer adds to the findings.
    sesion.declaraciones.EjecutarSQL(QStringLiteral("UPDATE DatosFirmante SET Fir_NroDocume = '123456789012'"));
    const QString razon = sesion.razonSocialAgente;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The recorder lives as long as the test, so the messages of one case are dropped before
        // the next.
        g().registros.clear();
        sesion.razonSocialAgente = c.razon;
        QString primero;
        // Runs while Ejecutar is blocked in the review, which is why the finding is copied out for
        // the check below. value(0) gives a default finding if the list is empty, so the
        // comparison fails instead of reading past the end.
        AlAbrirse<frmRevision> revision([&](frmRevision* r) {
            primero = r->resultado().hallazgos.value(0).texto;
            EXPECT_GT(r->resultado().errores(), 0);
            pulsarAccion(r, QStringLiteral("S"));
        });
        // Not expected to run. If the generation screen did open, closing it at once lets the
        // count below fail, where an open modal window would hang the test.
        AlAbrirse<frmLiqDDJJ> generacion([](frmLiqDDJJ* f) { f->reject(); });
        EXPECT_FALSE(frmLiqDDJJ::Ejecutar(nullptr, sesion, c.dj));
        EXPECT_EQ(revision.abierta, 1);
        EXPECT_EQ(generacion.abierta, 0);
        EXPECT_EQ(primero, c.mensaje);
        // The reason is told in the review and not repeated in a message box.
        EXPECT_TRUE(g().registros.empty()) << mensajes->textos().join(QLatin1Char('\n')).toStdString();
    }
    sesion.razonSocialAgente = razon;
}

TEST_F(GeneracionPantalla, EjecutarAbreModalYSalirLaCierra) {
    // The fixture's operators have CUITs of made-up check digits: the review warns, and "Sí" goes on.
    g().respuestas = {true};
    bool cerrada = false;
    AlAbrirse<frmLiqDDJJ> generacion([&](frmLiqDDJJ* f) {
        EXPECT_TRUE(f->isModal());
        EXPECT_TRUE(pulsarAccion(f, QStringLiteral("S")));
        // Read inside the hook, while the screen certainly exists; after Ejecutar returns the
        // pointer must not be used.
        cerrada = !f->isVisible();
    });
    // True although the user left without generating: the result tells that the screen was opened,
    // as the false of the stopped cases tells that it was not.
    EXPECT_TRUE(frmLiqDDJJ::Ejecutar(nullptr, sesion, enero2024()));
    EXPECT_EQ(generacion.abierta, 1);
    EXPECT_TRUE(cerrada);
    // Asserted before indexing, since registros[0] of an empty list would be undefined.
    ASSERT_EQ(g().registros.size(), 1u);
    EXPECT_EQ(g().registros[0].tipo, Mensajes::Tipo::Pregunta);
}

TEST_F(GeneracionPantalla, MuestraLaDeclaracionYProponeElVencimientoDelPeriodo) {
    // The expected date is looked up instead of written here. A period without one gives an
    // invalid date, whose text is empty, and the label could then match with nothing shown; the
    // assertion on the next line rules that out.
    const QDate sugerida = Generacion::buscoVencimiento(sesion.declaraciones, 2024, 1).value_or(QDate());
    ASSERT_TRUE(sugerida.isValid());
    auto f = abrir();
    mostrarYCapturar(f.get(), QStringLiteral("frmLiqDDJJ"));
    EXPECT_EQ(texto(f.get(), "txtAnio"), QStringLiteral("2024"));
    EXPECT_EQ(texto(f.get(), "txtPeriodo"), QStringLiteral("1"));
    EXPECT_EQ(texto(f.get(), "txtTipoDDJJ"), QStringLiteral("Original"));
    EXPECT_EQ(texto(f.get(), "txtFechaGene"), QStringLiteral("10/02/2024"));
    // The suggested date appears beside the box and is not filled in; the user takes it with
    // cmdRest, pressed at the end of this test.
    EXPECT_TRUE(texto(f.get(), "txtFechaVence").isEmpty());
    EXPECT_EQ(control<QLabel>(f.get(), "lblVenceSist")->text(), sugerida.toString(QStringLiteral("dd/MM/yyyy")));
    // The extra parentheses around the list are needed because the macro would otherwise split its
    // argument at the comma.
    EXPECT_EQ(botonesVisibles(f.get()), (QStringList{QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_6")}));
    EXPECT_TRUE(control<QWidget>(f.get(), "txtFechaVence")->isEnabled());
    for (const char* n : {"txtAnio", "txtPeriodo", "txtTipoDDJJ", "txtRectif", "txtFechaGene"})
        EXPECT_FALSE(control<QWidget>(f.get(), n)->isEnabled()) << n;
    EXPECT_FALSE(control<QWidget>(f.get(), "barraProg")->isVisible());

    auto* rest = control<QAbstractButton>(f.get(), "cmdRest");
    // click() does nothing on a disabled button, so this is settled first; otherwise a failed
    // comparison below would not tell why.
    ASSERT_TRUE(rest->isVisible() && rest->isEnabled());
    rest->click();
    EXPECT_EQ(control<ControlFecha>(f.get(), "txtFechaVence")->Fecha(), sugerida);
    EXPECT_TRUE(g().registros.empty());
}

TEST_F(GeneracionPantalla, RectificativaYPeriodoSinVencimiento) {
    struct Caso {
        const char* que;
        ClaveDDJJ dj;
        bool rectif;
        bool sugerida;
        const char* tipo;
        const char* generada;
    };
    // March 2024 has a due date on record and May 2019 has none. The first case is also a
    // rectification, so each case covers one value of both switches: number shown and date
    // suggested, or neither.
    const Caso casos[] = {
        {"rectificativa 3 de un período con vencimiento",
         {QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 3, 2024, 3},
         true,
         true,
         "Rectificativa",
         "10/02/2024"},
        {"período sin vencimiento",
         {QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2019, 5},
         false,
         false,
         "Original",
         "10/02/2024"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // The row goes in before the screen is opened for its key.
        agregarDdjj(c.dj);
        auto f = abrir(c.dj);
        EXPECT_EQ(control<QWidget>(f.get(), "txtRectif")->isVisible(), c.rectif);
        EXPECT_EQ(control<QWidget>(f.get(), "lblRectif")->isVisible(), c.rectif);
        if (c.rectif) {
            EXPECT_EQ(texto(f.get(), "txtRectif"), QStringLiteral("3"));
        }
        EXPECT_EQ(control<QWidget>(f.get(), "lblVenceSist")->isVisible(), c.sugerida);
        // Without a suggestion the button that copies it has nothing to give, so it goes together
        // with the label.
        EXPECT_EQ(control<QWidget>(f.get(), "cmdRest")->isVisible(), c.sugerida);
        if (!c.sugerida) {
            EXPECT_TRUE(control<QLabel>(f.get(), "lblVenceSist")->text().isEmpty());
        }
        EXPECT_EQ(texto(f.get(), "txtTipoDDJJ"), QLatin1String(c.tipo));
        EXPECT_EQ(texto(f.get(), "txtFechaGene"), QLatin1String(c.generada));
        if (c.rectif)
            mostrarYCapturar(f.get(), QStringLiteral("frmLiqDDJJ_rectificativa"));
    }
}

TEST_F(GeneracionPantalla, GeneraEnLaCarpetaElegidaYMarcaLaDeclaracion) {
    auto f = abrir();
    escribir(f.get(), QStringLiteral("txtFechaVence"), QStringLiteral("15/02/2024"));
    // The answer the recorder gives when "cmdExaminar" opens the folder dialog. An empty list
    // counts as a cancelled dialog.
    g().carpetas = {destino.path()};
    AlAbrirse<FrmRutaXml> eleccion([&](FrmRutaXml* r) {
        // The CUIT folder under the program's folder is proposed and made on first use.
        EXPECT_EQ(r->DevolverRuta(), carpetaCuit());
        EXPECT_TRUE(QFileInfo(carpetaCuit()).isDir());
        EXPECT_EQ(r->DevolverNombreXML(), QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  "));
        mostrarYCapturar(r, QStringLiteral("FrmRutaXml"));
        control<QAbstractButton>(r, "cmdExaminar")->click();
        // The chooser holds a cleaned path and displays it with the platform's separators, so the
        // two are compared in different forms.
        EXPECT_EQ(r->DevolverRuta(), QDir::cleanPath(destino.path()));
        EXPECT_EQ(control<QLineEdit>(r, "txtRuta")->text(), QDir::toNativeSeparators(QDir::cleanPath(destino.path())));
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
        EXPECT_TRUE(r->CerroAceptando());
    });
    const QSize tamanio = f->size();
    QList<QSize> tamanios;
    // Comparing the size before and after would miss a window that grows for the progress bar and
    // shrinks again, so each resize in between is collected too.
    ContarTamanios contar(f.get(), tamanios);
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    EXPECT_EQ(eleccion.abierta, 1);
    EXPECT_TRUE(tamanios.isEmpty()) << "the window keeps its size while it generates, first " << tamanios.size();
    EXPECT_EQ(f->size(), tamanio);
    // One archive in the chosen folder and, below, none in the proposed one: the choice decides
    // where it is written.
    ASSERT_EQ(zips(destino.path()).size(), 1);
    EXPECT_TRUE(
        zips(destino.path())[0].startsWith(QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  _")));
    EXPECT_TRUE(zips(carpetaCuit()).isEmpty());
    // Taken again after the generation: the generation date comes from the fixed clock, the due
    // date from what was typed.
    const QVariantList despues = fila();
    EXPECT_EQ(despues.value(0).toString(), QStringLiteral("Si"));
    EXPECT_EQ(despues.value(1).toDateTime().date(), QDate(2024, 2, 10));
    EXPECT_EQ(despues.value(3).toDateTime().date(), QDate(2024, 2, 15));
    // Exactly one message: no overwrite question, since the folder held no earlier archive.
    ASSERT_EQ(g().registros.size(), 1u);
    EXPECT_EQ(g().registros[0].tipo, Mensajes::Tipo::Simple) << "a plain box, without an icon";
    EXPECT_EQ(g().registros[0].texto,
              Generacion::mensajeExito() + QStringLiteral("\n\nArchivo: ") +
                  QDir::toNativeSeparators(QDir(destino.path()).filePath(zips(destino.path())[0])))
        << "the message says where the archive went";
    // The screen stays open, ready for another generation.
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(control<QWidget>(f.get(), "barraProg")->isVisible());
    EXPECT_EQ(botonesHabilitados(f.get()), (QStringList{QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_6")}));
}

// The folder chosen for an agent's archive is the one proposed the next time.
TEST_F(GeneracionPantalla, LaCarpetaElegidaSeRecuerdaPorAgente) {
    auto f = abrir();
    // No due date is typed in this test. An empty box lets the chooser open, unlike the half-typed
    // one in FechaDeVencimientoIncompletaNoSeGenera.
    g().carpetas = {destino.path()};
    AlAbrirse<FrmRutaXml> eleccion([&](FrmRutaXml* r) {
        EXPECT_TRUE(control<QLineEdit>(r, "txtRuta")->isReadOnly()) << "plainly chosen, never typed";
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
    });
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    ASSERT_EQ(eleccion.abierta, 1);
    // Asked from the same function that makes the proposal, with no screen involved, so what is
    // proven is that the choice was stored under the agent's CUIT.
    EXPECT_EQ(Generacion::carpetaPorDefecto(sesion.cuitAgente), QDir::cleanPath(destino.path()));
    EXPECT_EQ(Generacion::carpetaPorDefecto(QStringLiteral("20111111112")),
              QDir(entorno.programa()).filePath(QStringLiteral("20111111112")))
        << "another agent keeps its own";
}

TEST_F(GeneracionPantalla, CancelarElDestinoNoCambiaNada) {
    // Taken before anything is pressed; comparing whole rows covers the flag, both dates and the
    // hour at once.
    const QVariantList antes = fila();
    auto f = abrir();
    AlAbrirse<FrmRutaXml> eleccion([&](FrmRutaXml* r) {
        // Cancelling the folder box keeps the proposed folder.
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_EQ(r->DevolverRuta(), carpetaCuit());
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("C")));
        EXPECT_FALSE(r->CerroAceptando());
    });
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    EXPECT_EQ(eleccion.abierta, 1);
    EXPECT_EQ(fila(), antes);
    EXPECT_TRUE(zips(carpetaCuit()).isEmpty());
    EXPECT_TRUE(g().registros.empty());
}

TEST_F(GeneracionPantalla, FechaDeVencimientoIncompletaNoSeGenera) {
    const QVariantList antes = fila();
    auto f = abrir();
    // Day and month without a year: neither empty nor a full date.
    escribir(f.get(), QStringLiteral("txtFechaVence"), QStringLiteral("15/02"));
    // Does nothing when called; it is here for its counter, which must stay at zero.
    AlAbrirse<FrmRutaXml> eleccion([](FrmRutaXml*) {});
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    // Lets a window or message that was put off appear before the checks say that it did not.
    procesarEventos();
    EXPECT_EQ(eleccion.abierta, 0);
    EXPECT_EQ(fila(), antes);
    // The user has to be told, but neither the number of messages nor their wording is fixed here.
    ASSERT_FALSE(g().registros.empty());
}

// One line of the table for the chooser: whether an archive is already there and what the user
// answers, then the expected number of questions, whether the chooser closes accepted and whether
// it reports overwriting. The first text gives the case its name.
struct CasoPrevio {
    const char* prueba;
    bool previo;
    bool respuesta;
    int preguntas;
    bool aceptado;
    bool sobreescribir;
};

// Joins the fixture's data and recorder with a parameter, so SetUp runs for each case of the
// table.
class ArchivoPrevio : public GeneracionPantalla, public ::testing::WithParamInterface<CasoPrevio> {};

TEST_P(ArchivoPrevio, PreguntaSiSobreescribir) {
    const CasoPrevio& c = GetParam();
    QTemporaryDir carpeta;
    // The name without its last part: an archive adds an underscore and more text to it. The two
    // blanks at the end belong to it and have to match.
    const QString base = QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  ");
    if (c.previo) {
        // An empty file is enough, because the question depends on the name: the base followed by
        // "_abc.zip" counts as an earlier archive of this declaration.
        QFile previo(
            carpeta.filePath(QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  _abc.zip")));
        ASSERT_TRUE(previo.open(QIODevice::WriteOnly));
    }
    g().carpetas = {carpeta.path()};
    // Queued even when there is no earlier archive; in that case nobody asks and the reply is left
    // over.
    g().respuestas = {c.respuesta};
    // Shown without blocking, so that the state after a "No", with the chooser still open, can be
    // looked at from the test.
    FrmRutaXml r(sesion);
    r.DevolverNombreXML(base);
    r.show();
    control<QAbstractButton>(&r, "cmdExaminar")->click();
    EXPECT_TRUE(pulsarAccion(&r, QStringLiteral("O")));
    int preguntas = 0;
    for (const auto& m : g().registros) {
        if (m.tipo != Mensajes::Tipo::Pregunta)
            continue;
        ++preguntas;
        EXPECT_EQ(m.titulo, kAtencion);
        EXPECT_EQ(m.texto, Generacion::preguntaSobreescribir());
    }
    EXPECT_EQ(preguntas, c.preguntas);
    EXPECT_EQ(r.CerroAceptando(), c.aceptado);
    EXPECT_EQ(r.isVisible(), !c.aceptado);
    EXPECT_EQ(r.Sobreescribir(), c.sobreescribir);
    // The chooser reports the decision and deletes nothing. The earlier file is still there even
    // after a "Sí"; replacing it is the business of the generation that follows.
    EXPECT_EQ(zips(carpeta.path()).size(), c.previo ? 1 : 0);
}

// For instance, the second case has an earlier file and a "No": one question, the chooser stays
// open and nothing is marked for overwriting, so the user can pick another folder.
INSTANTIATE_TEST_SUITE_P(Casos, ArchivoPrevio,
                         ::testing::Values(CasoPrevio{"sin archivo previo no pregunta y no borra nada", false, false, 0,
                                                      true, false},
                                           CasoPrevio{"responde que no sigue eligiendo", true, false, 1, false, false},
                                           CasoPrevio{"responde que si", true, true, 1, true, true}),
                         NombreCaso());

TEST_F(GeneracionPantalla, SobreescribirReemplazaElArchivoAnterior) {
    // An earlier generation with another due date left its own archive.
    const Generacion::Resultado previa = Generacion::generar(sesion, enero2024(), QDate(2024, 2, 20), destino.path());
    // If the first generation failed there would be nothing to replace, and the single archive
    // found at the end would prove nothing.
    ASSERT_TRUE(previa.ok) << previa.mensaje.toStdString();
    auto f = abrir();
    escribir(f.get(), QStringLiteral("txtFechaVence"), QStringLiteral("15/02/2024"));
    g().carpetas = {destino.path()};
    g().respuestas = {true};
    AlAbrirse<FrmRutaXml> eleccion([&](FrmRutaXml* r) {
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
    });
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    EXPECT_EQ(eleccion.abierta, 1);
    const QStringList hay = zips(destino.path());
    // One file left, under another name than the first: the earlier archive was removed, not
    // written over in place.
    ASSERT_EQ(hay.size(), 1);
    EXPECT_NE(hay[0], QFileInfo(previa.ruta).fileName());
    EXPECT_EQ(fila().value(3).toDateTime().date(), QDate(2024, 2, 15));
    EXPECT_TRUE(g().ultimo().startsWith(Generacion::mensajeExito())) << g().ultimo().toStdString();
}

TEST_F(GeneracionPantalla, UnFalloAlGenerarDejaLaDeclaracionComoEstaba) {
    // A folder nobody may write in; root writes anywhere, so then one on a read-only file system.
    QString carpeta = destino.filePath(QStringLiteral("solo_lectura"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // Reading and entering stay allowed, so the folder can be chosen and listed; it is the writing
    // of the archive that fails.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    if (geteuid() == 0)
        carpeta = QStringLiteral("/proc");
    const QVariantList antes = fila();
    auto f = abrir();
    escribir(f.get(), QStringLiteral("txtFechaVence"), QStringLiteral("15/02/2024"));
    g().carpetas = {carpeta};
    AlAbrirse<FrmRutaXml> eleccion([&](FrmRutaXml* r) {
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
    });
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    EXPECT_EQ(eleccion.abierta, 1);
    EXPECT_EQ(fila(), antes);
    // An open transaction would hold the changes back and get in the way of the next attempt, so a
    // failure has to end it as well as leave the row alone.
    EXPECT_FALSE(sesion.declaraciones.EnTransaccion());
    EXPECT_TRUE(zips(carpeta).isEmpty());
    // One message and of the error kind, so no success was announced before or after it.
    ASSERT_EQ(g().registros.size(), 1u);
    EXPECT_EQ(g().registros[0].tipo, Mensajes::Tipo::Error);
    EXPECT_FALSE(g().registros[0].texto.isEmpty());
    // The screen stays with the typed date, to try another folder.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(control<ControlFecha>(f.get(), "txtFechaVence")->Fecha(), QDate(2024, 2, 15));
    // Gives the owner write permission again. The folder was made read-only for root too, though
    // the test then used another one, so this runs in both cases.
    QFile::setPermissions(destino.filePath(QStringLiteral("solo_lectura")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace

// A declaration changed after its generation says so on the generation screen, before the user
// takes the filed archive for the current data; generating it again takes the warning away.
TEST_F(GeneracionPantalla, UnaDeclaracionCambiadaDespuesDeGenerarLoAvisa) {
    // Generated without any screen, at the clock's first moment, so the declaration starts out
    // filed and unchanged.
    ASSERT_TRUE(Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), destino.path()).ok);
    {
        // The block closes this screen before the data changes; the warning is then looked for on
        // a newly opened one.
        auto f = abrir();
        EXPECT_FALSE(control<QLabel>(f.get(), "lblModificada")->isVisible()) << "nothing changed yet";
    }
    // Moved two days past the generation. The warning must name this moment, so it tells when the
    // data changed and not when it was filed.
    Reloj::fijar(QDateTime(QDate(2024, 2, 12), QTime(9, 5, 0)));
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE DatosCompradores SET Com_TotalVendido = Com_TotalVendido + 1 WHERE Dj_Anio = 2024"));
    auto f = abrir();
    auto* aviso = control<QLabel>(f.get(), "lblModificada");
    EXPECT_TRUE(aviso->isVisible());
    EXPECT_EQ(aviso->text(), Generacion::mensajeModificada(QDateTime(QDate(2024, 2, 12), QTime(9, 5, 0))));
    mostrarYCapturar(f.get(), QStringLiteral("frmLiqDDJJ-modificada"));

    g().carpetas = {destino.path()};
    g().respuestas = {true}; // the archive filed before is replaced
    AlAbrirse<FrmRutaXml> eleccion([&](FrmRutaXml* r) {
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
    });
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("G")));
    ASSERT_EQ(eleccion.abierta, 1);
    // Same label of the same open screen: the warning goes as part of the generation, without
    // opening the window again.
    EXPECT_FALSE(aviso->isVisible()) << "the new archive holds the change";
}

// The chooser opens with its accept button under the keyboard: Enter takes the folder shown.
TEST_F(GeneracionPantalla, EnterEnElDestinoAceptaLaCarpetaMostrada) {
    FrmRutaXml r(sesion);
    r.show();
    // Keyboard focus belongs to the active window, so the chooser is made active and the events
    // are run before asking which widget has it.
    QApplication::setActiveWindow(&r);
    procesarEventos();
    QWidget* foco = r.focusWidget();
    ASSERT_NE(foco, nullptr);
    QTest::keyClick(foco, Qt::Key_Return);
    EXPECT_TRUE(r.CerroAceptando());
    // Nothing was chosen here, so a path that is not empty is the folder the chooser proposed by
    // itself.
    EXPECT_FALSE(r.DevolverRuta().isEmpty());
}
