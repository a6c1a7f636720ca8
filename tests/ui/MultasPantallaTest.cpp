/*
 * Exercises the fines screen from the keyboard down to the database: browsing, adding, changing
 * and deleting fines, the warnings on wrong data, and the road from the print button to the
 * archive, the payment form and its barcode. Tests store fines directly with guardar(), open the
 * screen with abrir(), type with completar() and press buttons by their letters, then compare
 * messages, focus and stored rows. The clock is held at 10 February 2024, and the dates in the
 * cases are chosen around that day. Fines must be stored before the screen is opened, and watchers
 * for the windows that follow must exist before the button is pressed.
 */
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "db/Recordset.h"
#include "fines/FormularioPago.h"
#include "fines/FrmOpPresIntMul.h"
#include "fines/Multas.h"
#include "fines/frmLiqMulta.h"
#include "forms/GrillaDatos.h"
#include "output/frmRutaXml.h"
#include "printing/CodigoBarras.h"
#include "printing/frmImpresion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// The declaration that owns the fines in these tests. The same CUIT, type 3, rectification 0 and
// period are written out in the SQL of SetUp and of the test without a file number, so a change
// here has to be made there too.
const ClaveDDJJ kMultas{QStringLiteral("30712345671"), TipoDDJJ::Multa, 0, 2024, 1};

// Keeps one session and at most one fines screen per test, with the messages recorded instead of
// shown, so that a test can queue the answers and read the texts afterwards.
class MultasPantalla : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before anything else runs, so whatever reads the clock sees the same day: 20/02/2024
        // is a valid payment date and 09/02/2024 is one day late, whenever the tests are run.
        Reloj::fijar(QDateTime(QDate(2024, 2, 10), QTime(10, 30)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        // The row of ddjj to which the fines belong. Its Dj_Generada starts as 'No', which the
        // printing tests later expect to become 'Si' or to stay as it was.
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES ('30712345671', 3, 0, 2024, 1, 'No')"));
    }
    // The screen is destroyed while its session is still open. The clock is shared by the whole
    // process, so it is given back an empty date and time for the tests that follow.
    void TearDown() override {
        pantalla.reset();
        sesion.cerrarTodo();
        Reloj::fijar({});
    }

    // Writes a complete fine without going through the screen or its validations. Its resolution,
    // 4521, and file number, 2360-1-123456-2023-7, are repeated by the duplicate case further
    // down, so they must change together. With an empty nroExp the file number keeps its default.
    void guardar(int tipo, std::optional<qint64> nroExp = 123456) {
        Multas::Multa m;
        m.tipo = tipo;
        m.nroRes = 4521;
        if (nroExp)
            m.expediente = {2360, 1, *nroExp, 2023, 7};
        m.fechaPago = QDate(2024, 2, 20);
        m.importe = 1234.5;
        Multas::guardarMulta(sesion.declaraciones, kMultas, m);
    }
    // The fixture owns the screen; the pointer returned is for convenience and dies with the next
    // abrir() or pantalla.reset(). Events are processed so that the screen has settled before a
    // test looks at it.
    frmLiqMulta* abrir() {
        pantalla = std::make_unique<frmLiqMulta>(sesion, kMultas, QStringLiteral("Multas"), true);
        pantalla->show();
        procesarEventos();
        return pantalla.get();
    }
    // Types a fine into the open frame.
    void completar(int posicionTipo, const QString& fecha, const QString& importe, const QStringList& expediente = {}) {
        // A position in the combo and not a type: position 0 is type 1, position 1 is type 2, and
        // -1 leaves nothing chosen.
        control<QComboBox>(pantalla.get(), "cboTipoMulta")->setCurrentIndex(posicionTipo);
        escribir(pantalla.get(), QStringLiteral("txtFechaPago"), fecha);
        escribir(pantalla.get(), QStringLiteral("txtTotalImp"), importe);
        // Fills the file number's boxes from the first on. A short list leaves the remaining boxes
        // untouched, which is how the cases type an incomplete number.
        for (int i = 0; i < expediente.size(); ++i)
            escribir(pantalla.get(), Multas::cajaExpediente(i), expediente[i]);
    }
    // Counts in the database the fines of this declaration, so a row shown in the grid but not
    // saved is not counted.
    int filas() {
        return int(sesion.declaraciones.ContarRegistros(QStringLiteral("liqMulta"), condicionClaveDDJJ(),
                                                        valoresClaveDDJJ(kMultas)));
    }
    // The focus as the application sees it, by object name; an empty text means that no widget has
    // it. The name is compared with the box a warning should lead the user to.
    QString foco() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
    std::unique_ptr<frmLiqMulta> pantalla;
};

// Walks the screen through its states and checks at each the buttons offered. Empty, it shows 0
// and 6, and the frame is disabled; with a fine, the browsing buttons; while adding, 4 and 5, to
// accept or cancel. Cancelar must also bring back the values of the row that was current.
TEST_F(MultasPantalla, SinMultasSoloSeAgregaOSeSaleYConMultasSeNavega) {
    frmLiqMulta* f = abrir();
    EXPECT_EQ(f->estado(), frmLiqMulta::SinMultas);
    EXPECT_EQ(botonesVisibles(f), QStringList({QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_6")}));
    EXPECT_FALSE(control<QWidget>(f, "cboTipoMulta")->isEnabled());
    // Closed before the fine is stored, so the next screen starts from a table that already has
    // it.
    pantalla.reset();

    guardar(1);
    f = abrir();
    EXPECT_EQ(f->estado(), frmLiqMulta::Navegando);
    EXPECT_EQ(botonesVisibles(f),
              QStringList({QStringLiteral("cmdMant_0"), QStringLiteral("cmdMant_1"), QStringLiteral("cmdMant_2"),
                           QStringLiteral("cmdMant_3"), QStringLiteral("cmdMant_6"), QStringLiteral("cmdMant_8")}));
    // The number saved as 123456 is shown filled with zeros to seven digits.
    EXPECT_EQ(control<QLineEdit>(f, "txtNroExp3")->text(), QStringLiteral("0123456"));
    EXPECT_FALSE(control<QWidget>(f, "txtNroExp6")->isVisible());

    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("A")));
    EXPECT_EQ(f->estado(), frmLiqMulta::Agregando);
    EXPECT_EQ(botonesVisibles(f), QStringList({QStringLiteral("cmdMant_4"), QStringLiteral("cmdMant_5")}));
    EXPECT_TRUE(control<QWidget>(f, "txtNroExp1")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(f, "txtNroExp3")->text().isEmpty());
    // The grid is held while a fine is being added, so the current row cannot change under the
    // typing.
    EXPECT_TRUE(f->grdDatos()->fija());
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("C")));
    EXPECT_EQ(f->estado(), frmLiqMulta::Navegando);
    EXPECT_EQ(control<QLineEdit>(f, "txtNroExp3")->text(), QStringLiteral("0123456"));
}

// With one fine already there, the screen must end on the new one and not go back to the first.
// Position 1 is stored as type 2, and "1234,5", with a decimal comma, as 1234.5.
TEST_F(MultasPantalla, AgregarUnaMultaSinExpedienteLaGuardaYQuedaEnElla) {
    guardar(1);
    frmLiqMulta* f = abrir();
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("A")));
    completar(1, QStringLiteral("20/02/2024"), QStringLiteral("1234,5"));
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f->estado(), frmLiqMulta::Navegando);
    EXPECT_EQ(filas(), 2);
    ASSERT_TRUE(f->recordset()->HayActual());
    EXPECT_EQ(f->recordset()->Valor(QStringLiteral("Tipo")).toInt(), 2);
    // Read again from the database, because the recordset could show the right row without the
    // rest of the fine being stored as typed.
    const auto m = Multas::leerMulta(sesion.declaraciones, kMultas, 2);
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->sinExpediente());
    EXPECT_DOUBLE_EQ(m->importe, 1234.5);
    mostrarYCapturar(f, QStringLiteral("frmLiqMulta"));
}

// What is typed in the frame, and what must come of it: the warnings in their order and the box
// left with the focus.
struct CasoAceptar {
    const char* prueba;
    int posicionTipo;
    const char* fecha;
    const char* importe;
    QStringList expediente;
    QStringList mensajes;
    const char* foco;
    // Placed last with a default so that the cases that do not need a resolution can leave it out.
    const char* resolucion = "";
};

// Adds the parameter to the existing fixture through WithParamInterface, since MultasPantalla is a
// plain Test and serves the unparameterised tests as well.
class AceptarMulta : public MultasPantalla, public ::testing::WithParamInterface<CasoAceptar> {};

// A fine of type 1 is stored first, so that the duplicate cases have something to collide with.
// After a refused Aceptar the screen must still be adding and the table must still have one row,
// so that the user can correct the data and try again.
TEST_P(AceptarMulta, NoGuardaYAvisaEnOrdenDejandoElFoco) {
    guardar(1);
    frmLiqMulta* f = abrir();
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("A")));
    const CasoAceptar& c = GetParam();
    completar(c.posicionTipo, QLatin1String(c.fecha), QLatin1String(c.importe), c.expediente);
    escribir(pantalla.get(), QStringLiteral("txtNroRes"), QLatin1String(c.resolucion));
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("O")));
    // Compares the whole list, so a warning too many or in another order fails as much as a
    // missing one.
    EXPECT_EQ(mensajes.textos(), c.mensajes);
    EXPECT_EQ(f->estado(), frmLiqMulta::Agregando);
    EXPECT_EQ(filas(), 1);
    EXPECT_EQ(foco(), QLatin1String(c.foco));
}

// Appears when type, resolution and file number match those of a stored fine. The case below has
// another date and another amount than guardar() stores, 09/02/2024 and 10 against 20/02/2024 and
// 1234.5, and is a duplicate all the same.
const QString kDuplicada = QStringLiteral("Ya existe declarada una multa con los valores ingresados.");

// The last two fields with text are the messages and the focus. Position 0 is type 1, already
// stored, so it meets either the duplicate warning, with the same resolution and file number, or
// the one for the key, with another file number. The late date does not stop the check for
// duplicates, hence two warnings in one case. An amount of 150000,55 is refused instead of losing
// its last decimal.
INSTANTIATE_TEST_SUITE_P(
    Casos, AceptarMulta,
    ::testing::Values(
        CasoAceptar{
            "importe cero", 1, "20/02/2024", "0", {}, {QStringLiteral("El campo debe ser mayor a 0.")}, "txtTotalImp"},
        CasoAceptar{"importe con dos decimales no se guarda cortado",
                    1,
                    "20/02/2024",
                    "150000,55",
                    {},
                    {QStringLiteral("Se admite hasta 1 decimal.")},
                    "txtTotalImp"},
        CasoAceptar{"solo el caracter del expediente",
                    1,
                    "20/02/2024",
                    "10",
                    {QStringLiteral("12")},
                    {QStringLiteral("El nro de expediente no es correcto.")},
                    "txtNroExp1"},
        CasoAceptar{"fecha anterior y duplicada dan los dos avisos",
                    0,
                    "09/02/2024",
                    "10",
                    {QStringLiteral("2360"), QStringLiteral("1"), QStringLiteral("123456"), QStringLiteral("2023"),
                     QStringLiteral("7")},
                    {QStringLiteral("La fecha de pago no puede ser anterior a la fecha del dia."), kDuplicada},
                    "cboTipoMulta",
                    "4521"},
        CasoAceptar{"mismo tipo con otro expediente choca con la clave",
                    0,
                    "20/02/2024",
                    "10",
                    {QStringLiteral("2360"), QStringLiteral("1"), QStringLiteral("999"), QStringLiteral("2023")},
                    {QStringLiteral("La multa ya se encuentra cargada para este período.")},
                    "cboTipoMulta"},
        CasoAceptar{"sin tipo de multa",
                    -1,
                    "20/02/2024",
                    "10",
                    {},
                    {QStringLiteral("Debe completar el dato \"Tipo de multa\".")},
                    "cboTipoMulta"}),
    NombreCaso());

// The stored fine has the same type, resolution and file number as itself, so a search for
// duplicates while modifying would refuse the change. No message may appear, and 99,9 passes
// because it has one decimal.
TEST_F(MultasPantalla, ModificarNoBuscaDuplicados) {
    guardar(1);
    frmLiqMulta* f = abrir();
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("M")));
    EXPECT_EQ(f->estado(), frmLiqMulta::Modificando);
    escribir(f, QStringLiteral("txtTotalImp"), QStringLiteral("99,9"));
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f->estado(), frmLiqMulta::Navegando);
    EXPECT_DOUBLE_EQ(Multas::leerMulta(sesion.declaraciones, kMultas, 1)->importe, 99.9);
}

// The answer is queued before the button is pressed, because the question is asked and answered
// during the press. Deleting the last fine takes the screen back to the state it has when opened
// without any.
TEST_F(MultasPantalla, EliminarPreguntaYSinMultasQuedaVacia) {
    guardar(1);
    frmLiqMulta* f = abrir();
    mensajes.grabador().respuestas << true;
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().registros.front().texto, QStringLiteral("¿Confirma eliminación?"));
    EXPECT_EQ(filas(), 0);
    EXPECT_EQ(f->estado(), frmLiqMulta::SinMultas);
}

// Inserted by SQL to get a row with parts of a file number but not the number itself: 12 and 2004
// are stored and nroExp is NULL. The screen must then leave the six boxes empty instead of showing
// a number in pieces.
TEST_F(MultasPantalla, UnaMultaSinNumeroDeExpedienteMuestraLasCajasVacias) {
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO liqMulta (cuit, DJ_TipoDJ, DJ_NroRectif, DJ_Anio, DJ_Periodo, Tipo, caract, "
                       "nroExp, \"añoExp\", importe, fechaPago) VALUES ('30712345671', 3, 0, 2024, 1, 3, 12, NULL, "
                       "2004, 10, '2024-03-01')"));
    frmLiqMulta* f = abrir();
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(control<QLineEdit>(f, QStringLiteral("txtNroExp%1").arg(i))->text().isEmpty()) << i;
}

// The help is a frame laid over the picture, so showing it must neither change the window's size
// nor be cut off by its edge. It appears when the mouse enters the picture and goes when it enters
// the grid.
TEST_F(MultasPantalla, LaAyudaRapidaAparecePorEncimaDelDibujoSinAgrandarLaVentanaYSeVaAlSalir) {
    frmLiqMulta* f = abrir();
    f->show();
    procesarEventos();
    const QSize antes = f->size();
    EXPECT_FALSE(f->fraAyuda()->isVisible());
    // The event is sent directly, so the test does not depend on where the real pointer is.
    // sendEvent() does not take ownership, which lets the same object be sent again to the grid
    // below.
    QEvent entrar(QEvent::Enter);
    QApplication::sendEvent(f->imgAyuda(), &entrar);
    procesarEventos();
    EXPECT_TRUE(f->fraAyuda()->isVisible());
    EXPECT_EQ(f->size(), antes);
    EXPECT_TRUE(f->rect().contains(f->fraAyuda()->geometry())) << "the whole help shows inside the window";
    EXPECT_TRUE(control<QLabel>(f, "lblAyuda")->text().startsWith(QStringLiteral(" En caso de tener resolución")));
    mostrarYCapturar(f, QStringLiteral("frmLiqMulta_ayuda"));
    QApplication::sendEvent(f->grdDatos(), &entrar);
    EXPECT_FALSE(f->fraAyuda()->isVisible());
}

// The fine is stored directly with 1 February as its date, nine days before the fixed clock, as
// one saved in time would look once its date has gone by. Printing must warn and stop before the
// generation window opens.
TEST_F(MultasPantalla, ImprimirFormularioConFechaVencidaAdvierteYNoAbre) {
    Multas::Multa m;
    m.tipo = 1;
    m.fechaPago = QDate(2024, 2, 1);
    m.importe = 10;
    Multas::guardarMulta(sesion.declaraciones, kMultas, m);
    frmLiqMulta* f = abrir();
    // Counts the windows of this type that open; the empty action is enough because none should.
    AlAbrirse<FrmOpPresIntMul> generacion([](FrmOpPresIntMul*) {});
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("FG")));
    procesarEventos();
    EXPECT_EQ(generacion.abierta, 0);
    EXPECT_EQ(mensajes.textos(),
              QStringList(QStringLiteral("La Fecha de Pago No Debe ser Anterior a la Fecha de Proceso")));
    EXPECT_EQ(mensajes.grabador().registros.front().tipo, Mensajes::Tipo::Advertencia);
}

// Follows the whole chain from one press: the generation window, the choice of folder, the archive
// and then the preview of the payment form. Each window is driven by its watcher while the first
// pulsarAccion() is still running, so the watchers are created beforehand and the counts can be
// checked as soon as it returns.
TEST_F(MultasPantalla, ImprimirFormularioGeneraLaDeclaracionYDespuesPideElFormulario) {
    guardar(2);
    QTemporaryDir destino;
    // The answer for the folder dialog that cmdExaminar opens; the directory and the archive in it
    // are removed when the test ends.
    mensajes.grabador().carpetas << destino.path();
    frmLiqMulta* f = abrir();
    // Copied inside the watcher, as the label belongs to a window that is closed by the time it is
    // compared.
    QString comentario;
    AlAbrirse<FrmRutaXml> ruta([](FrmRutaXml* r) {
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
    });
    AlAbrirse<FrmOpPresIntMul> generacion([&](FrmOpPresIntMul* g) {
        comentario = control<QLabel>(g, "lblComentario")->text();
        EXPECT_EQ(botonesVisibles(g), QStringList({QStringLiteral("cmdMant_1"), QStringLiteral("cmdMant_6")}));
        mostrarYCapturar(g, QStringLiteral("FrmOpPresIntMul"));
        EXPECT_TRUE(pulsarAccion(g, QStringLiteral("FG")));
        EXPECT_TRUE(pulsarAccion(g, QStringLiteral("S")));
    });
    // After the archive, the payment form's preview.
    AlAbrirse<frmImpresion> formulario([](frmImpresion* i) {
        mostrarYCapturar(i, QStringLiteral("formulario_pago"));
        i->close();
    });
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("FG")));
    EXPECT_EQ(generacion.abierta, 1) << mensajes.textos().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(formulario.abierta, 1);
    EXPECT_EQ(ruta.abierta, 1);
    EXPECT_EQ(comentario, QStringLiteral("Generando Declaración Jurada Multa del período 1-2024"));
    const QStringList archivos = QDir(destino.path()).entryList(QDir::Files);
    ASSERT_EQ(archivos.size(), 1);
    // Only the beginning is compared. In it 202401 is the period and MULTA 2 the type stored by
    // guardar(2).
    EXPECT_TRUE(archivos[0].startsWith(QLatin1String("CUIT 30712345671 - PERIODO 202401 - MULTA 2 (PRES PAGO)_")));
    EXPECT_EQ(mensajes.textos(), QStringList({QStringLiteral("La Declaración Jurada ha sido generada con éxito.")}));
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(), QString(),
                               valoresClaveDDJJ(kMultas))
                  .toString(),
              QStringLiteral("Si"));
}

// A payment form that cannot be made (here its template is missing) is said before the folder is
// asked for, and nothing is generated.
TEST_F(MultasPantalla, ImprimirFormularioSinPoderHacerElFormularioNoGeneraNada) {
    guardar(2);
    // Removed from the test's own environment, after a fine that could otherwise be printed has
    // been stored, so the template is the one thing wrong.
    ASSERT_TRUE(QFile::remove(entorno.ruta(FormularioPago::kReporte)));
    QTemporaryDir destino;
    mensajes.grabador().carpetas << destino.path();
    frmLiqMulta* f = abrir();
    // Not expected to open, but it still gets an action: if it did open, the window would be
    // answered and the count below would fail, instead of the test waiting for a user. The
    // preview's watcher below is there for the same reason.
    AlAbrirse<FrmRutaXml> ruta([](FrmRutaXml* r) {
        control<QAbstractButton>(r, "cmdExaminar")->click();
        EXPECT_TRUE(pulsarAccion(r, QStringLiteral("O")));
    });
    AlAbrirse<FrmOpPresIntMul> generacion([&](FrmOpPresIntMul* g) {
        EXPECT_TRUE(pulsarAccion(g, QStringLiteral("FG")));
        EXPECT_TRUE(pulsarAccion(g, QStringLiteral("S")));
    });
    AlAbrirse<frmImpresion> formulario([](frmImpresion* i) { i->close(); });
    ASSERT_TRUE(pulsarAccion(f, QStringLiteral("FG")));
    EXPECT_EQ(generacion.abierta, 1);
    EXPECT_EQ(ruta.abierta, 0);
    EXPECT_EQ(formulario.abierta, 0);
    EXPECT_EQ(mensajes.textos(), QStringList(QStringLiteral("Ha especificado un informe que no existe.")));
    // Hidden files are listed too, so a leftover under a hidden name would also be noticed.
    EXPECT_EQ(QDir(destino.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("ddjj"), QStringLiteral("Dj_Generada"), condicionClaveDDJJ(), QString(),
                               valoresClaveDDJJ(kMultas))
                  .toString(),
              QStringLiteral("No"));
}

// What the payment form will print, drawn at its size on a 300 dpi page: the barcode above its
// digits. The picture is kept for a person to look at, and the scanner must read the digits.
class CodigoDePago : public MultasPantalla, public ::testing::WithParamInterface<int> {};

// Compares the printed bars with what an independent reader, zbarimg, makes of them, so a mistake
// in the drawing cannot hide behind the same mistake in a test. It needs that program installed
// and on the path.
TEST_P(CodigoDePago, SuMuestraSeLeeConElLector) {
    const int tipo = GetParam();
    guardar(tipo);
    const FormularioPago::Resultado r =
        FormularioPago::cargoFormulas(sesion.declaraciones, sesion.referencia, kMultas, sesion.razonSocialAgente, tipo);
    ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
    // Pixels per millimetre: 300 / 25.4 is about 11.81, so the 190 by 40 mm strip becomes 2244 by
    // 472 pixels.
    const double mm = 300 / 25.4;
    QImage pagina(QSize(qRound(190 * mm), qRound(40 * mm)), QImage::Format_RGB32);
    pagina.fill(Qt::white);
    {
        // Lives in its own block so that painting has ended before the image is saved.
        QPainter p(&pagina);
        // Leaves 15 mm of white at each side, since a reader needs clear margins to find where the
        // bars begin and end. The digits start at 22 mm, 2 mm below the bars.
        DibujarCodigoBarras(p, QRectF(15 * mm, 5 * mm, 160 * mm, 15 * mm), r.digitos);
        QFont letra(QStringLiteral("DejaVu Sans Mono"));
        // Set in pixels and not in points, so that the size follows the page's scale: 3.2 mm is 38
        // pixels.
        letra.setPixelSize(qRound(3.2 * mm));
        p.setFont(letra);
        p.drawText(QRectF(15 * mm, 22 * mm, 160 * mm, 6 * mm), Qt::AlignCenter, r.formulas.back().valor.trimmed());
    }
    const QString ruta = QStringLiteral(TOLVANES_BIN "/../capturas/codigo_pago_tipo%1.png").arg(tipo);
    // QImage::save() does not create folders, so the one for the captures is made first.
    QDir().mkpath(QStringLiteral(TOLVANES_BIN "/../capturas"));
    ASSERT_TRUE(pagina.save(ruta));
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), ruta});
    // Allows 30 seconds, and also gives false when the program could not be started, so a missing
    // zbarimg fails here and not as an empty reading.
    ASSERT_TRUE(zbar.waitForFinished(30000));
    // With --raw the reader prints the digits without the name of the code in front; trimmed()
    // takes off the line end.
    EXPECT_EQ(QString::fromLatin1(zbar.readAllStandardOutput()).trimmed(), r.digitos);
}

INSTANTIATE_TEST_SUITE_P(TiposDeMulta, CodigoDePago, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return "Tipo" + std::to_string(i.param); });

} // namespace
