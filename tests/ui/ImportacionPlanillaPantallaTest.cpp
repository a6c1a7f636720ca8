/*
 * Drives the spreadsheet import screen from the choice of a file, through the matching of its
 * columns, to the results and, in one test, the confirmed load. Dialogs and messages go to a
 * recorder: a test queues a path before the click that asks for it, and afterwards reads what was
 * said. The step given by paso() is checked before the controls of that step are used. Keys and
 * clicks are followed by procesarEventos(), so the next check sees a settled screen.
 */
#include "apoyo/Entorno.h"
#include "apoyo/LibroXlsx.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "import/MapeoColumnas.h"
#include "import/frmImportacionS.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

const QString kOperador = QStringLiteral("20111111112");

// The cells carry no reference attribute, so their order alone decides their column: what is
// written second in a row is read as column B. The text enters the XML unescaped, so it must hold
// no & or <.
QByteArray celdas(std::initializer_list<const char*> textos) {
    QByteArray fila;
    for (const char* t : textos)
        fila += QByteArray("<c t=\"inlineStr\"><is><t>") + t + "</t></is></c>";
    return fila;
}

// Google Test builds this object anew for each test, so the session, the recorder and the
// temporary folder are not shared. Members are destroyed in reverse order, which lets the session
// go before the Entorno that started it.
class ImportacionPlanillaPantalla : public ::testing::Test {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        Reloj::fijar(QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
        // A new recorder starts with no records, which the exact counts of registros asserted in
        // the tests depend on.
        mensajes = std::make_unique<MensajesDePrueba>();
    }
    // Reloj::fijar is a static call, so the fixed hour would outlive the fixture and reach later
    // tests if a null time were not put back.
    void TearDown() override { Reloj::fijar(QDateTime()); }

    // The caller owns the screen. It is shown, and its events run, because visibility and focus
    // mean nothing on a window not yet on view. The 4 has to match the one given to Diseno::leer,
    // Mapeo::recordar and Mapeo::recordado, or the remembered columns would be looked up under
    // another design.
    std::unique_ptr<frmImportacionS> abrir() {
        auto f = std::make_unique<frmImportacionS>(sesion, 4, kOperador,
                                                   ClaveDDJJ{sesion.cuitAgente, TipoDDJJ::Original, 0, 2026, 11});
        f->show();
        procesarEventos();
        return f;
    }
    // EXPECT_NE reports a missing name but does not stop the test, and null is returned all the
    // same. Most callers use the pointer at once, so the name and the type must both be right.
    template <typename T = QWidget> T* w(QWidget* f, const QString& nombre) {
        T* x = f->findChild<T*>(nombre);
        EXPECT_NE(x, nullptr) << nombre.toStdString();
        return x;
    }
    // isVisible() also needs every ancestor to be visible, so a control inside a hidden frame
    // counts as not on view.
    bool ve(QWidget* f, const char* nombre) { return w(f, QString::fromUtf8(nombre))->isVisible(); }
    void tecla(QWidget* destino, int tecla) {
        QTest::keyClick(destino, Qt::Key(tecla));
        procesarEventos();
    }
    // Sends the key where a user's key press would land. If the focus is nowhere or in another
    // window, the key goes to the form itself, so Return and Escape still reach the screen under
    // test.
    void teclaAlFoco(QWidget* f, int t) {
        QWidget* foco = QApplication::focusWidget();
        tecla(foco && foco->window() == f ? foco : f, t);
    }
    // The kind of file chosen from the keyboard, as a user moves down its list.
    void elegirPlanilla(frmImportacionS* f) {
        auto* tipo = w<QComboBox>(f, QStringLiteral("Cbo_TipoArch"));
        tipo->setFocus();
        // Index 2 is the only way out of the loop, so the list needs at least three entries.
        // Starting at index 0 it takes two presses.
        while (tipo->currentIndex() < 2)
            tecla(tipo, Qt::Key_Down);
        EXPECT_EQ(tipo->currentText(), QStringLiteral("Planilla (CSV o XLSX)"));
    }
    // The path is queued first because the click itself asks for the file. A failed ASSERT_TRUE
    // leaves only this helper, which is why the tests wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    void elegirArchivo(frmImportacionS* f, const QString& ruta) {
        mensajes->grabador().archivos << ruta;
        auto* b = w<QAbstractButton>(f, QStringLiteral("cmdImportar"));
        ASSERT_TRUE(b->isVisible() && b->isEnabled());
        b->click();
        procesarEventos();
    }
    // The combos are numbered by field of the design, not by column of the file: 0 is the
    // C.U.I.T., 1 the number of operations and 2 the total. The data of the chosen entry is the
    // file's column counted from 0, so D is 3, or -1 when none is chosen.
    QComboBox* columna(frmImportacionS* f, int filaDiseno) {
        return w<QComboBox>(f, QStringLiteral("cboColumna_%1").arg(filaDiseno));
    }
    QString ruta(const char* nombre) { return QDir(dir.path()).filePath(QString::fromUtf8(nombre)); }
    qint64 vendedores() { return sesion.declaraciones.ContarRegistros(QStringLiteral("DatosVendedores"), QString()); }
    // The keyboard's controls of a frame on view that a screen reader could not name.
    QStringList sinNombre(QWidget* marco) {
        QStringList faltan;
        // TabFocus is one bit of the focus policy, and StrongFocus and WheelFocus include it, so
        // the mask leaves out only what the Tab key cannot reach. A control without an object name
        // still adds an empty entry, so the list is not empty and the check fails.
        for (QWidget* x : marco->findChildren<QWidget*>())
            if (x->isVisible() && (x->focusPolicy() & Qt::TabFocus)) {
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(x);
                if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
                    faltan << x->objectName();
            }
        return faltan;
    }

    Entorno entorno;
    Sesion sesion;
    std::unique_ptr<MensajesDePrueba> mensajes;
    QTemporaryDir dir;
};

// A book of two sheets: the sheet, the heading row and a missing column are chosen from the
// keyboard; every row is then on view, the one with problems marked with its message.
TEST_F(ImportacionPlanillaPantalla, HojaEncabezadosYColumnasDesdeElTecladoYVistaPreviaDeTodasLasFilas) {
    LibroXlsx::Libro libro;
    libro.hojas = {QStringLiteral("Resumen"), QStringLiteral("Vendedores")};
    // The second sheet has a title on row 1, headings on row 2 and data on rows 3 and 4. Row 4 is
    // the bad one: for 2011111111 the weighted sum of a C.U.I.T. is 42, 42 mod 11 is 9, and 11 - 9
    // gives the check digit 2, not the 3 written here.
    libro.filas = {"<row r=\"1\">" + celdas({"Totales"}) + "</row>",
                   "<row r=\"1\">" + celdas({"Vendedores de noviembre"}) + "</row><row r=\"2\">" +
                       celdas({"Nro", "C.U.I.T.", "Cantidad de operaciones", "Importe"}) +
                       "</row><row r=\"3\"><c><v>1</v></c>" + celdas({"20-22222222-3"}) +
                       "<c><v>3</v></c><c><v>1500.5</v></c></row><row r=\"4\"><c><v>2</v></c>" +
                       celdas({"20111111113"}) + "<c><v>1</v></c><c><v>10</v></c></row>"};
    const QString xlsx = ruta("vendedores.xlsx");
    ASSERT_TRUE(LibroXlsx::escribir(xlsx, LibroXlsx::bytes(libro)));

    auto f = abrir();
    elegirPlanilla(f.get());
    EXPECT_FALSE(ve(f.get(), "Cbo_Delimitador"));
    EXPECT_FALSE(w(f.get(), QStringLiteral("cmdConfigurar"))->isEnabled());
    capturar(f.get(), QStringLiteral("importacion_planilla_inicio"));
    ASSERT_NO_FATAL_FAILURE(elegirArchivo(f.get(), xlsx));
    EXPECT_EQ(mensajes->grabador().registros.size(), 0u) << mensajes->textos().join(" | ").toStdString();
    ASSERT_EQ(f->paso(), frmImportacionS::Paso::Columnas);
    EXPECT_TRUE(ve(f.get(), "fmeColumnas"));
    EXPECT_FALSE(ve(f.get(), "fmeFormato"));
    EXPECT_TRUE(ve(f.get(), "cmdAceptarR"));
    EXPECT_TRUE(ve(f.get(), "cmdCancelarR"));
    EXPECT_FALSE(ve(f.get(), "cmdSalir"));
    auto* hoja = w<QComboBox>(f.get(), QStringLiteral("cboHoja"));
    EXPECT_EQ(hoja->count(), 2);
    EXPECT_EQ(QApplication::focusWidget(), hoja) << "a book of several sheets starts at its sheet";

    tecla(hoja, Qt::Key_Down);
    EXPECT_EQ(hoja->currentText(), QStringLiteral("Vendedores"));
    EXPECT_EQ(columna(f.get(), 0)->currentData().toInt(), -1) << "row 1 holds a title, not the headings";
    auto* fila = w<QSpinBox>(f.get(), QStringLiteral("txtFilaEncabezado"));
    fila->setFocus();
    // Up adds one to the spin box, from 1 to 2, and the columns are matched again with the
    // headings of that row.
    tecla(fila, Qt::Key_Up);
    EXPECT_EQ(fila->value(), 2);
    EXPECT_EQ(columna(f.get(), 0)->currentText(), QStringLiteral("B: C.U.I.T."));
    EXPECT_EQ(columna(f.get(), 1)->currentText(), QStringLiteral("C: Cantidad de operaciones"));
    // The heading "Importe" is not taken for the field «Total Comprado», so this required field
    // stays open for the keyboard steps below.
    EXPECT_EQ(columna(f.get(), 2)->currentText(), QStringLiteral("(ninguna)"));
    // The third column of the grid shows a sample value, here from sheet row 3, the first one
    // under the headings.
    EXPECT_EQ(w<QTableWidget>(f.get(), QStringLiteral("grdColumnas"))->item(0, 2)->text(),
              QStringLiteral("20-22222222-3"));
    EXPECT_TRUE(sinNombre(w(f.get(), QStringLiteral("fmeColumnas"))).isEmpty())
        << sinNombre(w(f.get(), QStringLiteral("fmeColumnas"))).join(", ").toStdString();
    capturar(f.get(), QStringLiteral("importacion_planilla_columnas"));

    // Enter with a required field without its column: said, and the focus on that column.
    teclaAlFoco(f.get(), Qt::Key_Return);
    ASSERT_EQ(mensajes->grabador().registros.size(), 1u);
    EXPECT_EQ(mensajes->grabador().ultimo(),
              QStringLiteral("Falta elegir la columna del campo requerido «Total Comprado»."));
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Columnas);
    QComboBox* total = columna(f.get(), 2);
    total->setFocus();
    // Looks for column D, whose data is 3. The test on the last index ends the loop if D is not
    // offered, and the check of the text then fails instead of the test hanging.
    while (total->currentData().toInt() != 3 && total->currentIndex() < total->count() - 1)
        tecla(total, Qt::Key_Down);
    EXPECT_EQ(total->currentText(), QStringLiteral("D: Importe"));
    EXPECT_EQ(w<QTableWidget>(f.get(), QStringLiteral("grdColumnas"))->item(2, 2)->text(), QStringLiteral("1500,5"));
    teclaAlFoco(f.get(), Qt::Key_Return);

    ASSERT_EQ(f->paso(), frmImportacionS::Paso::Resultados);
    auto* previa = w<QTableView>(f.get(), QStringLiteral("grdVistaPrevia"));
    EXPECT_TRUE(previa->isVisible());
    ASSERT_EQ(previa->model()->rowCount(), 2);
    // The model is asked again at each call, so the same lambda reads the filtered rows once the
    // check box is ticked.
    const auto celda = [&](int r, int c) { return previa->model()->index(r, c).data().toString(); };
    EXPECT_EQ(previa->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fila"));
    EXPECT_EQ(previa->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Problemas"));
    // The first column gives the row number in the sheet, not the position in the preview: with
    // headings on row 2 the first record is row 3.
    EXPECT_EQ(celda(0, 0), QStringLiteral("3"));
    EXPECT_EQ(celda(0, 1), QStringLiteral("20-22222222-3"));
    EXPECT_EQ(celda(0, 3), QStringLiteral("1500,5"));
    EXPECT_TRUE(celda(0, 4).isEmpty());
    EXPECT_FALSE(previa->model()->index(0, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(celda(1, 0), QStringLiteral("4"));
    EXPECT_TRUE(celda(1, 4).startsWith(QStringLiteral("los datos del campo ''C.U.I.T. del Vendedor''")))
        << celda(1, 4).toStdString();
    EXPECT_TRUE(previa->model()->index(1, 1).data(Qt::BackgroundRole).isValid()) << "a row with problems is marked";
    EXPECT_TRUE(
        w<QTextEdit>(f.get(), QStringLiteral("rchTB"))->toPlainText().contains(QStringLiteral("Error en Registro 4:")));
    // One row with problems is enough to hide this button; the next test, with two good rows,
    // expects it on view.
    EXPECT_FALSE(ve(f.get(), "CmdVerRegistros"));
    capturar(f.get(), QStringLiteral("importacion_planilla_vista_previa"));

    auto* solo = w<QCheckBox>(f.get(), QStringLiteral("chkSoloProblemas"));
    solo->setFocus();
    tecla(solo, Qt::Key_Space);
    EXPECT_EQ(previa->model()->rowCount(), 1);
    // The row left by the filter keeps its sheet number, 4, although it is now the first of the
    // model.
    EXPECT_EQ(celda(0, 0), QStringLiteral("4"));
    EXPECT_TRUE(sinNombre(w(f.get(), QStringLiteral("fmeResultados"))).isEmpty());
    for (int c = 0; c < previa->model()->columnCount(); ++c)
        EXPECT_GE(previa->horizontalHeader()->sectionSize(c), previa->horizontalHeader()->sectionSizeHint(c))
            << "heading " << c << " shown whole";

    // Back to the start: nothing loaded, and the columns chosen are remembered for this agent.
    ASSERT_TRUE(w<QAbstractButton>(f.get(), QStringLiteral("cmdResulAcep"))->isVisible());
    w<QAbstractButton>(f.get(), QStringLiteral("cmdResulAcep"))->click();
    procesarEventos();
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Inicio);
    EXPECT_EQ(vendedores(), 0);
    const auto recordado = Mapeo::recordado(sesion.cuitAgente, 4);
    ASSERT_TRUE(recordado);
    EXPECT_EQ(recordado->hoja, QStringLiteral("Vendedores"));
    EXPECT_EQ(recordado->filaEncabezado, 2);
}

// The next spreadsheet is proposed the columns chosen last, found by their headings; it loads
// after the confirmation, all its rows or none, as a text file does.
TEST_F(ImportacionPlanillaPantalla, ElMapeoRecordadoSeProponeYLaPlanillaSeCarga) {
    MapeoColumnas anterior;
    anterior.filaEncabezado = 1;
    // The position is the field and the value its column, so with the headings passed below field
    // 0 is "Documento", field 1 "Ops" and field 2 "Importe". The new file has them in another
    // order: reusing 2, 0, 1 as positions would give C, A, B, while a search by heading gives A,
    // B, C.
    anterior.columnas = {2, 0, 1};
    Mapeo::recordar(sesion.cuitAgente, 4, Diseno::leer(sesion.declaraciones, 4), anterior,
                    {"Ops", "Importe", "Documento"});
    const QString csv = ruta("vendedores.csv");
    // escribir() puts down the bytes it is given, so it serves for a CSV too. The semicolon
    // separates the fields, which leaves the comma of 1.500,50 free to mark decimals.
    ASSERT_TRUE(LibroXlsx::escribir(csv, "Documento;Ops;Importe\r\n20222222223;3;\"1.500,50\"\r\n20333333334;1;7\r\n"));

    auto f = abrir();
    elegirPlanilla(f.get());
    ASSERT_NO_FATAL_FAILURE(elegirArchivo(f.get(), csv));
    ASSERT_EQ(f->paso(), frmImportacionS::Paso::Columnas);
    EXPECT_FALSE(ve(f.get(), "cboHoja")) << "a CSV file has no sheets";
    EXPECT_EQ(QApplication::focusWidget(), columna(f.get(), 0));
    EXPECT_EQ(columna(f.get(), 0)->currentText(), QStringLiteral("A: Documento"));
    EXPECT_EQ(columna(f.get(), 1)->currentText(), QStringLiteral("B: Ops"));
    EXPECT_EQ(columna(f.get(), 2)->currentText(), QStringLiteral("C: Importe"));

    // Escape goes back to the start; the file is chosen again.
    teclaAlFoco(f.get(), Qt::Key_Escape);
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Inicio);
    EXPECT_TRUE(ve(f.get(), "cmdSalir"));
    ASSERT_NO_FATAL_FAILURE(elegirArchivo(f.get(), csv));
    // Key_Enter is the key of the numeric pad; the first test used Key_Return, and both must
    // accept the columns.
    teclaAlFoco(f.get(), Qt::Key_Enter);
    ASSERT_EQ(f->paso(), frmImportacionS::Paso::Resultados);
    EXPECT_TRUE(f->informe().contains(QStringLiteral("Se Importarán 2 registro(s).")));
    EXPECT_TRUE(ve(f.get(), "CmdVerRegistros"));
    // The report already announces two records, but the table stays empty until the confirmation.
    EXPECT_EQ(vendedores(), 0);

    // With no problems in the rows this button leads to the confirmation, whereas in the first
    // test it went back to the start. Only the second click, on cmdAceptarR, loads the rows.
    w<QAbstractButton>(f.get(), QStringLiteral("cmdResulAcep"))->click();
    procesarEventos();
    ASSERT_EQ(f->paso(), frmImportacionS::Paso::Confirmando);
    w<QAbstractButton>(f.get(), QStringLiteral("cmdAceptarR"))->click();
    procesarEventos();
    EXPECT_EQ(mensajes->grabador().ultimo(), QStringLiteral("Importación de Datos Terminada."));
    EXPECT_EQ(vendedores(), 2);
    EXPECT_TRUE(f->huboCarga());
}

// A spreadsheet that cannot be read is refused at once with its reason, and the screen stays at its start.
TEST_F(ImportacionPlanillaPantalla, UnaPlanillaIlegibleSeRechazaConSuMotivo) {
    const QString falsa = ruta("falsa.xlsx");
    // Plain text under an .xlsx name: the extension gets it as far as the reader, which looks for
    // a zip archive and finds none.
    ASSERT_TRUE(LibroXlsx::escribir(falsa, "20222222223;3;1500,50\r\n"));
    auto f = abrir();
    elegirPlanilla(f.get());
    ASSERT_NO_FATAL_FAILURE(elegirArchivo(f.get(), falsa));
    ASSERT_EQ(mensajes->grabador().registros.size(), 1u);
    EXPECT_EQ(mensajes->grabador().registros[0].tipo, Mensajes::Tipo::Error);
    EXPECT_EQ(mensajes->grabador().ultimo(),
              QStringLiteral("El archivo no es una planilla XLSX: no tiene la forma de un archivo zip."));
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Inicio);
    EXPECT_EQ(vendedores(), 0);
}

} // namespace
