/*
 * Works the import screen as a user would, through its steps: Inicio, optionally Configurando for
 * the field positions, a reading that ends in Resultados, optionally Visor, then Confirmando and
 * the loading. A reading fills a temporary table and a report; the final table is written after
 * the confirmation. The fixture holds the session, a clock fixed at 1 December 2026 09:05 and a
 * recorder whose queued file names and replies answer the dialogs, an empty queue meaning cancel
 * or "No". Files must therefore be queued before the button that asks for them is pressed.
 */
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "import/Informe.h"
#include "import/frmImportacionS.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Operator the screens are opened for. The sellers' files do not contain it; the loading adds it
// to each row.
const QString kOperador = QStringLiteral("20111111112");
// Line end of the files written here and of most breaks in the report. Some of the report's own
// texts use a plain \n, so the comparisons below keep the two apart.
const QString kFin = QStringLiteral("\r\n");
const QString kPregunta =
    QStringLiteral("No ha Importado todavía estos Registros, desea salir igualmente de la Importación?");

// A fixed-width sellers line: CUIT 11, operations 6 and total 12, both right-aligned.
QString vendedor(const QString& cuit, const QString& cantidad, const QString& total) {
    // 11 + 6 + 12 = 29 characters, at positions 1-11, 12-17 and 18-29. A CUIT that is too long is
    // cut to 11; a longer number is not cut and would lengthen the line.
    return cuit.leftJustified(11, QLatin1Char(' '), true) + cantidad.rightJustified(6) + total.rightJustified(12);
}

// A goods line with fixed unit and amounts, so two calls differ just in code and description: 15 +
// 30 + 30 + 12 characters and four more amounts of 12, 135 in all.
QString mercaderia(const QString& codigo, const QString& descripcion) {
    QString l = codigo.leftJustified(15) + descripcion.leftJustified(30) + QStringLiteral("Unidad").leftJustified(30) +
                QStringLiteral("12,50").rightJustified(12);
    for (int i = 0; i < 4; ++i)
        l += QStringLiteral("10").rightJustified(12);
    return l;
}

// Three good lines. The second writes its amount with a point, 10.10, and the viewer must show it
// with a comma.
const QStringList kTresVendedores{vendedor("20222222223", "3", "1500,50"), vendedor("20333333334", "1", "10.10"),
                                  vendedor("27333333339", "12", "1234,56")};

class ImportacionPantalla : public ::testing::Test {
protected:
    // Uses the agent's CUIT from the session, so it has to be called after SetUp has started it.
    ClaveDDJJ noviembre() const { return {sesion.cuitAgente, TipoDDJJ::Original, 0, 2026, 11}; }
    void SetUp() override {
        entorno.iniciar(sesion);
        // Printed at the head of the report, where the tests expect 01/12/2026 and 09:05.
        Reloj::fijar(QDateTime(QDate(2026, 12, 1), QTime(9, 5)));
        mensajes = std::make_unique<MensajesDePrueba>();
    }
    // An invalid date-time takes the fixed clock away for the tests that follow.
    void TearDown() override { Reloj::fijar(QDateTime()); }

    // Type 4 is the sellers' record. The window is shown and not executed, so the test keeps
    // control between one press and the next.
    std::unique_ptr<frmImportacionS> abrir(int tipo = 4) {
        auto f = std::make_unique<frmImportacionS>(sesion, tipo, kOperador, noviembre());
        f->show();
        procesarEventos();
        return f;
    }
    // Writes the lines in UTF-8, each one ended, the last included: "a" and "b" give "a\r\nb\r\n".
    // Without a name the files are numbered, archivo1.txt, archivo2.txt and so on, so one test can
    // make several. The file is closed on return, with its content on disk before the screen reads
    // it.
    QString archivo(const QStringList& lineas, const char* nombre = nullptr) {
        const QString ruta =
            QDir(dir.path())
                .filePath(nombre ? QString::fromUtf8(nombre) : QStringLiteral("archivo%1.txt").arg(++m_archivos));
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write(lineas.join(kFin).append(kFin).toUtf8());
        return ruta;
    }
    Mensajes::Grabador& grabador() { return mensajes->grabador(); }
    QStringList textos() const { return mensajes->textos(); }

    template <typename T = QWidget> T* w(QWidget* f, const char* nombre) {
        // A name that is not found is reported by that name, but the test is not stopped here: the
        // null pointer goes back to the caller.
        T* x = f->findChild<T*>(QString::fromUtf8(nombre));
        EXPECT_NE(x, nullptr) << nombre;
        return x;
    }
    // A widget inside a hidden frame counts as not visible as well, even if it was not hidden
    // itself.
    bool ve(QWidget* f, const char* nombre) { return w(f, nombre)->isVisible(); }
    // Presses a button as a user would: false when he could not (hidden or disabled).
    bool pulsar(QWidget* f, const char* nombre) {
        auto* b = w<QAbstractButton>(f, nombre);
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        b->click();
        // The events are run so that what the press put off is done before the caller looks.
        procesarEventos();
        return true;
    }
    // Queues the file for the open dialog and starts the reading, which has ended or been
    // cancelled on return. A failed assertion leaves this helper alone, not the test that called
    // it.
    void leer(frmImportacionS* f, const QString& ruta) {
        grabador().archivos << ruta;
        ASSERT_TRUE(pulsar(f, "cmdImportar"));
    }
    // What the user sees. QTextEdit gives its lines back with \n, so exact comparisons with \r\n
    // are made on informe() instead.
    QString reporte(frmImportacionS* f) { return w<QTextEdit>(f, "rchTB")->toPlainText(); }
    QString estadoBarra(frmImportacionS* f) { return w<QStatusBar>(f, "StatusBar1")->currentMessage(); }
    qint64 contar(const char* tabla) {
        // The empty condition counts the whole table.
        return sesion.declaraciones.ContarRegistros(QString::fromUtf8(tabla), QString());
    }
    // The full state of the start step, used after every way back to it. The report has to be
    // empty too, both in the screen's data and in the text box, so nothing is left of the previous
    // file.
    void expectInicio(frmImportacionS* f) {
        EXPECT_EQ(f->paso(), frmImportacionS::Paso::Inicio);
        EXPECT_TRUE(ve(f, "fmeSelec"));
        EXPECT_TRUE(ve(f, "grdDatos"));
        EXPECT_TRUE(ve(f, "cmdImportar"));
        EXPECT_TRUE(ve(f, "Lbl_Requerido"));
        EXPECT_TRUE(ve(f, "cmdSalir"));
        EXPECT_FALSE(ve(f, "cmdAceptarR"));
        EXPECT_FALSE(ve(f, "cmdCancelarR"));
        EXPECT_FALSE(ve(f, "fmeResultados"));
        EXPECT_TRUE(f->informe().isEmpty());
        EXPECT_TRUE(reporte(f).isEmpty());
    }
    // Positions are typed into the layout grid key by key, as the configuration takes them.
    void teclear(frmImportacionS* f, int fila, int columna, const QString& valor) {
        auto* g = w<QTableWidget>(f, "grdDatos");
        g->setCurrentCell(fila, columna);
        // Eight presses clear any position, since a cell takes six digits at most. An empty value
        // then leaves the cell blank, which some cases need.
        for (int i = 0; i < 8; ++i)
            QTest::keyClick(g, Qt::Key_Backspace);
        for (QChar c : valor)
            QTest::keyClick(g, c.toLatin1());
    }
    QString celda(frmImportacionS* f, const char* grilla, int fila, int columna) {
        QTableWidgetItem* i = w<QTableWidget>(f, grilla)->item(fila, columna);
        // The odd text tells a cell that was not created from one that exists and is empty.
        return i ? i->text() : QStringLiteral("<sin celda>");
    }

    Entorno entorno;
    Sesion sesion;
    std::unique_ptr<MensajesDePrueba> mensajes;
    QTemporaryDir dir;
    // Last number given to an unnamed file.
    int m_archivos = 0;
};

TEST_F(ImportacionPantalla, PantallaInicialYGrillaDelDiseno) {
    auto f = abrir(4);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Importación de Datos para ") + sesion.razonSocialAgente);
    EXPECT_FALSE(sesion.razonSocialAgente.isEmpty());
    expectInicio(f.get());
    EXPECT_FALSE(ve(f.get(), "Fme_Ayuda"));
    EXPECT_FALSE(ve(f.get(), "lblEstado"));
    EXPECT_FALSE(ve(f.get(), "barraProg"));
    EXPECT_FALSE(ve(f.get(), "GrdResultado"));
    EXPECT_EQ(w<QGroupBox>(f.get(), "fmeFormato")->title(), QStringLiteral("Formato del archivo de texto origen"));
    EXPECT_EQ(w<QToolButton>(f.get(), "cmdSalir")->toolTip(), QStringLiteral("Salir"));
    EXPECT_TRUE(w<QToolButton>(f.get(), "cmdSalir")->text().isEmpty()) << "the side buttons show pictures only";
    EXPECT_FALSE(w<QToolButton>(f.get(), "cmdSalir")->icon().isNull());

    auto* tipo = w<QComboBox>(f.get(), "Cbo_TipoArch");
    EXPECT_EQ(tipo->currentText(), QStringLiteral("Texto de Ancho Fijo"));
    EXPECT_EQ(tipo->itemText(1), QStringLiteral("Texto Delimitado"));
    auto* delim = w<QComboBox>(f.get(), "Cbo_Delimitador");
    QStringList lista;
    for (int i = 0; i < delim->count(); ++i)
        lista << delim->itemText(i);
    // Four proposals; the box is editable, and ArchivoDelimitadoSinConfiguracion types one that is
    // not among them.
    EXPECT_EQ(lista, (QStringList{";", ",", "|", "!"}));
    EXPECT_EQ(delim->currentText(), QStringLiteral(";"));

    auto* g = w<QTableWidget>(f.get(), "grdDatos");
    QStringList encabezados;
    QList<int> anchos;
    for (int c = 0; c < g->columnCount(); ++c) {
        encabezados << g->horizontalHeaderItem(c)->text();
        // Hidden columns go in as 0, so a single list checks the widths and which column is
        // hidden: the last, which has no heading.
        anchos << (g->isColumnHidden(c) ? 0 : g->columnWidth(c));
    }
    EXPECT_EQ(encabezados, (QStringList{"N°", "Concepto", "Tipo de dato", "Long.", "Desde", "Hasta", ""}));
    EXPECT_EQ(anchos, (QList<int>{26, 233, 80, 38, 43, 43, 0}));
    ASSERT_EQ(g->rowCount(), 3);
    const QStringList fila0{"1", "C.U.I.T. del Vendedor", "CUIT", "11", "1", "11"};
    for (int c = 0; c < fila0.size(); ++c)
        EXPECT_EQ(celda(f.get(), "grdDatos", 0, c), fila0[c]) << c;
    // The last field ends where the record does, 11 + 6 + 12 = 29.
    EXPECT_EQ(celda(f.get(), "grdDatos", 2, 5), QStringLiteral("29"));
    EXPECT_EQ(g->item(0, 1)->foreground().color(), QColor(255, 0, 0)) << "required concepts are red";
    EXPECT_EQ(g->item(0, 4)->foreground().color(), QColor(0, 0, 255)) << "positions are blue";
    EXPECT_TRUE(g->item(0, 0)->font().bold());
    mostrarYCapturar(f.get(), QStringLiteral("importacion_inicio"));

    // The help text comes with the picture and goes when the mouse moves over a frame.
    ASSERT_TRUE(pulsar(f.get(), "Img_Ayuda"));
    EXPECT_TRUE(ve(f.get(), "Fme_Ayuda"));
    EXPECT_TRUE(
        w<QLabel>(f.get(), "lblAyuda")
            ->text()
            .startsWith(QStringLiteral("ARCHIVO DE ANCHO FIJO: se llama así a aquellos archivos cuyos registros ")));
    capturar(f.get(), QStringLiteral("importacion_ayuda"));
    // A move without any button, sent straight to the frame: the help has to go by merely passing
    // over it, and the real pointer plays no part in the test.
    QMouseEvent mover(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w(f.get(), "fmeFormato"), &mover);
    EXPECT_FALSE(ve(f.get(), "Fme_Ayuda"));
}

TEST_F(ImportacionPantalla, CadaTipoDeRegistroConSuDisenoYSuAyuda) {
    // Record type, help topic, rows of its layout and first concept. Type 4, for example, opens
    // topic 40 with three rows, the first for the seller's CUIT.
    struct Caso {
        int tipo;
        int tema;
        int filas;
        const char* primerConcepto;
    } casos[] = {{1, 39, 7, "C.U.I.T. del Operador"},  {2, 43, 3, "C.U.I.T. del Operador"},
                 {3, 44, 3, "C.U.I.T. del Operador"},  {4, 40, 3, "C.U.I.T. del Vendedor"},
                 {5, 41, 3, "C.U.I.T. del Comprador"}, {6, 42, 8, "Código de Mercadería"}};
    for (const Caso& c : casos) {
        auto f = abrir(c.tipo);
        EXPECT_EQ(f->property("HelpContextID").toInt(), c.tema) << c.tipo;
        EXPECT_EQ(w<QTableWidget>(f.get(), "grdDatos")->rowCount(), c.filas) << c.tipo;
        EXPECT_EQ(celda(f.get(), "grdDatos", 0, 1), QString::fromUtf8(c.primerConcepto)) << c.tipo;
        // The macro must expand to a string literal, since it is joined to the next one at compile
        // time. The topic's page has to exist there, so a wrong number is found here and not when
        // the user asks for help.
        EXPECT_TRUE(QFile::exists(QStringLiteral(TOLVANES_FUENTES "/help/tema%1.html").arg(c.tema))) << c.tema;
    }
}

TEST_F(ImportacionPantalla, BuenArchivoDeVendedoresSeVerificaYSeCarga) {
    auto f = abrir(4);
    const QString ruta = archivo(kTresVendedores);
    // The reading alone gives no message when all goes well; the result is in the report.
    leer(f.get(), ruta);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(" | ").toStdString();
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Resultados);
    EXPECT_FALSE(ve(f.get(), "fmeSelec"));
    EXPECT_FALSE(ve(f.get(), "fmeFormato"));
    EXPECT_TRUE(ve(f.get(), "fmeResultados"));
    EXPECT_TRUE(ve(f.get(), "cmdResulGra"));
    EXPECT_TRUE(ve(f.get(), "CmdVerRegistros"));
    EXPECT_TRUE(ve(f.get(), "cmdResulAcep"));
    EXPECT_FALSE(ve(f.get(), "lblEstado"));
    EXPECT_FALSE(ve(f.get(), "barraProg"));
    EXPECT_TRUE(w(f.get(), "cmdSalir")->isEnabled());
    // The whole report is compared, blank lines included, because the user can save it as it
    // stands.
    EXPECT_EQ(f->informe(), QStringLiteral("- Día: 01/12/2026 - - - - - - - - Hora:09:05") + kFin + kFin + kFin +
                                QStringLiteral(" - RESULTADO: La Verificación del archivo ") + ruta +
                                QStringLiteral(" ha sido exitosa.") + kFin +
                                QStringLiteral(" -                      Se Importarán 3 registro(s).") + kFin + kFin +
                                Informe::cierre());
    EXPECT_TRUE(reporte(f.get()).contains(QStringLiteral("Se Importarán 3 registro(s).")));
    // Up to here the records are in the temporary table.
    EXPECT_EQ(contar("DatosVendedores"), 0) << "nothing is loaded before the confirmation";
    capturar(f.get(), QStringLiteral("importacion_verificada"));

    // With a good file this button leads to the confirmation; after a failed check the same button
    // goes back to the start, as the next test shows.
    ASSERT_TRUE(pulsar(f.get(), "cmdResulAcep"));
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Confirmando);
    EXPECT_TRUE(ve(f.get(), "cmdAceptarR"));
    EXPECT_TRUE(ve(f.get(), "cmdCancelarR"));
    // While a confirmation is pending the way out is accept or cancel, so Salir is taken away.
    EXPECT_FALSE(ve(f.get(), "cmdSalir"));
    EXPECT_FALSE(ve(f.get(), "cmdResulAcep"));
    EXPECT_FALSE(ve(f.get(), "CmdVerRegistros"));
    capturar(f.get(), QStringLiteral("importacion_confirmacion"));

    ASSERT_TRUE(pulsar(f.get(), "cmdAceptarR"));
    ASSERT_EQ(grabador().registros.size(), 1u) << textos().join(" | ").toStdString();
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Aviso);
    EXPECT_EQ(grabador().ultimo(), QStringLiteral("Importación de Datos Terminada."));
    EXPECT_EQ(contar("DatosVendedores"), 3);
    // The operator in the row comes from the screen's arguments and not from the file, which has
    // no field for it.
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("DatosVendedores"), QStringLiteral("Ope_CUIT"),
                               QStringLiteral("Ven_CUIT = '20222222223'"), QString())
                  .toString(),
              kOperador);
    EXPECT_TRUE(f->huboCarga());
    EXPECT_FALSE(ve(f.get(), "cmdAceptarR"));
    EXPECT_FALSE(ve(f.get(), "cmdCancelarR"));
    EXPECT_TRUE(ve(f.get(), "cmdSalir"));
    EXPECT_TRUE(ve(f.get(), "fmeResultados"));
    EXPECT_FALSE(ve(f.get(), "cmdResulAcep")) << "a loaded file cannot be loaded again";
    EXPECT_FALSE(ve(f.get(), "CmdVerRegistros"));
    // The loading adds its own result below the one of the check and does not start a new report;
    // the heading with the date is still there once.
    EXPECT_TRUE(f->informe().endsWith(
        Informe::cierre() + kFin + QStringLiteral(" - RESULTADO: La Importación del archivo ") + ruta +
        QStringLiteral(" ha sido exitosa.") + kFin +
        QStringLiteral(" -                      Se Importaron 3 registro(s).") + kFin + kFin + Informe::cierre()));
    EXPECT_EQ(f->informe().count(QStringLiteral("- Día:")), 1);
    capturar(f.get(), QStringLiteral("importacion_cargada"));

    // After the loading Salir first goes back to the start, and only then closes.
    ASSERT_TRUE(pulsar(f.get(), "cmdSalir"));
    EXPECT_TRUE(f->isVisible());
    expectInicio(f.get());
    EXPECT_EQ(grabador().registros.size(), 1u) << "no question after a loading";
    ASSERT_TRUE(pulsar(f.get(), "cmdSalir"));
    EXPECT_FALSE(f->isVisible());
    // Leaving with Salir accepts the dialog.
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

TEST_F(ImportacionPantalla, VerificacionFallidaNoOfreceDatosNiConfirmacion) {
    // What each failing file must show. The last field tells a file read to its end, where the
    // records are known and Salir asks, from one at which the reading stopped.
    struct Caso {
        const char* que;
        QStringList lineas;
        bool delimitado;
        QString aviso;     // empty: none
        QString enInforme; // a problem line the report must hold, or empty
        bool leidoAlFinal; // Salir then asks before leaving
    } casos[] = {
        {"problemas de campo",
         {vendedor("20222222223", "1", "1,00"), vendedor("20111111113", "1", "1,00")},
         false,
         {},
         QStringLiteral("Error en Registro 2: los datos del campo ''C.U.I.T. del Vendedor''  deben ser CUIT"),
         true},
        {"línea más larga que el registro",
         {vendedor("20222222223", "1", "1,00"), vendedor("20333333334", "1", "1,00") + "X"},
         false,
         QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\n"
                        "Verifique el archivo de entrada!\nLínea 2: tiene 30 caracteres; el registro, 29."),
         QStringLiteral("Verifique el archivo de entrada!\r\nLínea 2: tiene 30 caracteres"),
         false},
        {"faltan delimitadores",
         {QStringLiteral("20222222223;1;1,00")},
         true,
         QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\nVerifique el archivo de entrada!"
                        "\nLínea 1: tiene 2 delimitadores «;» y deben ser 3."),
         QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\r\n"),
         false},
    };
    // The three files fail in different places. 20111111113 has a wrong check digit, 2 being the
    // right one, and is reported for record 2 while the reading goes on. A letter added to a
    // 29-character line makes 30 and stops it. "20222222223;1;1,00" has two delimiters where three
    // are needed, as the last field must be ended too.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto f = abrir(4);
        // Position in the box: 0 is fixed width and 1 is delimited.
        w<QComboBox>(f.get(), "Cbo_TipoArch")->setCurrentIndex(c.delimitado ? 1 : 0);
        const QString ruta = archivo(c.lineas);
        // The recorder is shared by the cases, and each one counts its own messages.
        grabador().registros.clear();
        leer(f.get(), ruta);
        if (c.aviso.isEmpty()) {
            EXPECT_TRUE(textos().isEmpty()) << textos().join(" | ").toStdString();
        } else {
            ASSERT_EQ(grabador().registros.size(), 1u);
            EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Aviso);
            EXPECT_EQ(grabador().ultimo(), c.aviso);
        }
        EXPECT_TRUE(f->informe().contains(c.enInforme));
        // This ending mixes \n around the file's path with \r\n after the sentence, so it is
        // written out piece by piece.
        EXPECT_TRUE(f->informe().endsWith(QStringLiteral(" - RESULTADO: La Verificación del archivo\n") + ruta +
                                          QStringLiteral("\n ha fracasado, ningún Registro se Importará.") + kFin +
                                          Informe::cierre()))
            << f->informe().toStdString();
        // There is no viewer after a failed check, even when the file was read to its end and some
        // of its records were good.
        EXPECT_FALSE(ve(f.get(), "CmdVerRegistros"));
        EXPECT_TRUE(ve(f.get(), "cmdResulGra"));
        EXPECT_FALSE(ve(f.get(), "cmdAceptarR"));
        if (QString::fromUtf8(c.que) == QStringLiteral("problemas de campo"))
            capturar(f.get(), QStringLiteral("importacion_fallida"));

        // "&Aceptar" goes back to the start with an empty report, never to a confirmation.
        ASSERT_TRUE(pulsar(f.get(), "cmdResulAcep"));
        expectInicio(f.get());
        EXPECT_EQ(contar("DatosVendedores"), 0);

        // Salir on the results: a file read to its end asks first; a stopped one goes back at once.
        leer(f.get(), ruta);
        // Drops the warning the second reading may have given, so that what is counted next comes
        // from Salir.
        grabador().registros.clear();
        ASSERT_TRUE(pulsar(f.get(), "cmdSalir"));
        // No reply is queued, so the question is answered "No" and the screen stays on the
        // results; without a question it is already back at the start.
        EXPECT_EQ(!grabador().registros.empty(), c.leidoAlFinal);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->paso(), c.leidoAlFinal ? frmImportacionS::Paso::Resultados : frmImportacionS::Paso::Inicio);
    }
}

TEST_F(ImportacionPantalla, EscapeDuranteLaLecturaLaCancela) {
    // Long enough for the reading to be caught halfway. The quantities run from 1 to 50 and begin
    // again, so all the lines are valid and nothing but Escape stops it.
    QStringList lineas;
    for (int i = 0; i < 30000; ++i)
        lineas << vendedor("20222222223", QString::number(i % 50 + 1), "1,00");
    const QString ruta = archivo(lineas);
    auto f = abrir(4);

    // Escape goes in as a key press to whatever has the focus, once the reading shows progress.
    int vueltas = 0;
    QString antes, despues, linea;
    // They start with the opposite of what is expected, so the checks fail if the timer's body
    // never got as far as filling them.
    bool salirHabilitado = true, estadoVisible = false;
    QTimer reloj;
    // An interval of zero fires each time events are run, so the function below gets its turn
    // whenever the reading lets events through.
    reloj.setInterval(0);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        ++vueltas;
        // Before the first progress there is no reading to cancel yet; wait for a later turn.
        if (w<QProgressBar>(f.get(), "barraProg")->value() <= 0)
            return;
        // Stopped before the rest, so that events run by the capture or by the key press do not
        // bring this function in again and Escape is sent once.
        reloj.stop();
        antes = estadoBarra(f.get());
        linea = w<QLabel>(f.get(), "lblEstado")->text();
        salirHabilitado = w(f.get(), "cmdSalir")->isEnabled();
        estadoVisible = ve(f.get(), "lblEstado") && ve(f.get(), "barraProg");
        capturar(f.get(), QStringLiteral("importacion_leyendo"));
        // The focus may be nowhere or in another window, depending on the platform; the key then
        // goes to the screen itself.
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == f.get() ? foco : f.get(), Qt::Key_Escape);
        despues = estadoBarra(f.get());
    });
    reloj.start();
    // Does not return until the reading ends, so all of the function above runs inside this call.
    leer(f.get(), ruta);
    // More than one turn means the reading gave way to events again and again, which is what keeps
    // the window alive and lets Escape in.
    ASSERT_GT(vueltas, 1) << "the reading let no events run";
    EXPECT_TRUE(linea.startsWith(QStringLiteral("Leyendo Registro ... ")) ||
                linea == QStringLiteral("Verificando formato..."))
        << linea.toStdString();
    EXPECT_EQ(antes, QStringLiteral("Presione ESC para cancelar el proceso"));
    EXPECT_FALSE(salirHabilitado);
    EXPECT_TRUE(estadoVisible);
    EXPECT_EQ(despues, QStringLiteral("Cancelando importación..."));

    EXPECT_TRUE(textos().isEmpty()) << textos().join(" | ").toStdString();
    EXPECT_EQ(estadoBarra(f.get()), QStringLiteral("Ultima importación cancelada"));
    // The records read before the key stay in the temporary table, so their number tells where the
    // reading stopped.
    const qint64 leidas = contar("Tmp_DatosVendedores");
    EXPECT_GT(leidas, 0);
    EXPECT_LT(leidas, 30000) << "the reading stopped before the end";
    EXPECT_TRUE(f->informe().endsWith(QStringLiteral(" - RESULTADO: La Importación del Archivo ") + ruta +
                                      QStringLiteral(" ha sido cancelada por el usuario.") + kFin + kFin +
                                      Informe::cierre()));
    EXPECT_TRUE(f->informe().startsWith(QStringLiteral("- Día: 01/12/2026")));
    EXPECT_FALSE(ve(f.get(), "lblEstado"));
    EXPECT_TRUE(w<QLabel>(f.get(), "lblEstado")->text().isEmpty());
    EXPECT_TRUE(w(f.get(), "cmdSalir")->isEnabled());
    EXPECT_FALSE(ve(f.get(), "CmdVerRegistros"));
    // The busy cursor must have been taken away on the cancelled path too; left in place it would
    // cover the whole application.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    capturar(f.get(), QStringLiteral("importacion_cancelada"));

    // A cancelled reading is left without a question.
    ASSERT_TRUE(pulsar(f.get(), "cmdSalir"));
    EXPECT_TRUE(textos().isEmpty());
    expectInicio(f.get());
}

TEST_F(ImportacionPantalla, SalirTrasLecturaCompletaPregunta) {
    auto f = abrir(4);
    leer(f.get(), archivo(kTresVendedores));
    // Kept to prove that a "No" leaves the report as it was.
    const QString informe = f->informe();

    ASSERT_TRUE(pulsar(f.get(), "cmdSalir")); // the script answers "No"
    ASSERT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Pregunta);
    EXPECT_EQ(grabador().registros[0].titulo, QStringLiteral("ATENCION !!!"));
    EXPECT_EQ(grabador().registros[0].texto, kPregunta);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Resultados);
    EXPECT_EQ(f->informe(), informe);
    EXPECT_TRUE(ve(f.get(), "CmdVerRegistros"));

    // Closing the window asks the same question.
    f->close();
    procesarEventos();
    // Two messages by now, one for the button and one for closing the window: both ways out pass
    // through the same question.
    ASSERT_EQ(grabador().registros.size(), 2u);
    EXPECT_EQ(grabador().registros[1].texto, kPregunta);
    EXPECT_TRUE(f->isVisible());

    grabador().respuestas << true;
    ASSERT_TRUE(pulsar(f.get(), "cmdSalir"));
    // A "Sí" closes the window from the results at once, without the stop at the start that
    // follows a loading.
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(f->huboCarga());
    EXPECT_EQ(contar("DatosVendedores"), 0);
}

TEST_F(ImportacionPantalla, VisorDeUnArchivoDeTresRegistros) {
    auto f = abrir(4);
    const QString ruta = archivo(kTresVendedores);
    leer(f.get(), ruta);
    ASSERT_TRUE(pulsar(f.get(), "CmdVerRegistros"));
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Visor);
    EXPECT_TRUE(ve(f.get(), "GrdResultado"));
    EXPECT_FALSE(ve(f.get(), "grdDatos"));
    EXPECT_FALSE(ve(f.get(), "fmeResultados"));
    EXPECT_FALSE(ve(f.get(), "cmdImportar"));
    auto* titulo = w<QGroupBox>(f.get(), "fmeFormato");
    // The title carries the path and the record's number, counted from 1.
    const QString base = QStringLiteral("Datos de Importación del Archivo '") + ruta + QStringLiteral("' Registro: ");

    auto* g = w<QTableWidget>(f.get(), "GrdResultado");
    QStringList encabezados;
    for (int c = 0; c < g->columnCount(); ++c)
        encabezados << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(encabezados, (QStringList{"N°", "Concepto", "Dato Leído", ""}));
    EXPECT_EQ(g->columnWidth(2), 290);

    // One press in the viewer and what must be seen after it: record, its three values and whether
    // each direction is still open.
    struct Paso {
        const char* boton; // nullptr: as first shown
        int registro;
        QStringList datos;
        bool atras, siguiente;
    } pasos[] = {
        {nullptr, 1, {"20222222223", "3", "1500,50"}, false, true},
        {"Cmd_Sgte", 2, {"20333333334", "1", "10,10"}, true, true},
        {"Cmd_Sgte", 3, {"27333333339", "12", "1234,56"}, true, false},
        {"Cmd_Atras", 2, {"20333333334", "1", "10,10"}, true, true},
        {"Cmd_Atras", 1, {"20222222223", "3", "1500,50"}, false, true},
    };
    // The steps depend on each other: they walk 1, 2, 3, 2, 1, each from where the one before left
    // off. Both ends are reached, the first record twice, to see the button turned off there and
    // on again.
    for (const Paso& p : pasos) {
        SCOPED_TRACE(p.registro);
        if (p.boton) {
            ASSERT_TRUE(pulsar(f.get(), p.boton));
        }
        EXPECT_EQ(titulo->title(), base + QString::number(p.registro));
        ASSERT_EQ(g->rowCount(), 3);
        EXPECT_EQ(celda(f.get(), "GrdResultado", 0, 0), QStringLiteral("1"));
        EXPECT_EQ(celda(f.get(), "GrdResultado", 1, 1), QStringLiteral("Cantidad de Operaciones"));
        // The values are those the check understood, not the raw text: 10.10 in the file appears
        // as 10,10.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(celda(f.get(), "GrdResultado", k, 2), p.datos[k]);
        EXPECT_EQ(w(f.get(), "Cmd_Atras")->isEnabled(), p.atras);
        EXPECT_EQ(w(f.get(), "Cmd_Sgte")->isEnabled(), p.siguiente);
        if (p.registro == 3)
            capturar(f.get(), QStringLiteral("importacion_visor"));
    }

    // Salir leaves the viewer for the results, with the frame's caption back.
    ASSERT_TRUE(pulsar(f.get(), "cmdSalir"));
    EXPECT_TRUE(grabador().registros.empty());
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Resultados);
    EXPECT_TRUE(ve(f.get(), "fmeResultados"));
    // The frame is shared with the viewer, whose title would otherwise stay over the layout.
    EXPECT_EQ(titulo->title(), QStringLiteral("Formato del archivo de texto origen"));
}

TEST_F(ImportacionPantalla, ArchivoDelimitadoSinConfiguracion) {
    auto f = abrir(4);
    auto* tipo = w<QComboBox>(f.get(), "Cbo_TipoArch");
    tipo->setCurrentIndex(1);
    procesarEventos();
    // Positions mean nothing in a delimited file, so there is nothing to configure.
    EXPECT_FALSE(w(f.get(), "cmdConfigurar")->isEnabled());
    EXPECT_TRUE(ve(f.get(), "Cbo_Delimitador"));
    EXPECT_TRUE(ve(f.get(), "Lbl_Delimitador"));
    EXPECT_TRUE(ve(f.get(), "Lbl_Aviso"));
    capturar(f.get(), QStringLiteral("importacion_delimitado"));
    tipo->setCurrentIndex(0);
    procesarEventos();
    EXPECT_TRUE(w(f.get(), "cmdConfigurar")->isEnabled());
    EXPECT_FALSE(ve(f.get(), "Cbo_Delimitador"));
    EXPECT_FALSE(ve(f.get(), "Lbl_Aviso"));

    // A typed delimiter is taken; an empty one is refused before any file is chosen.
    tipo->setCurrentIndex(1);
    auto* delim = w<QComboBox>(f.get(), "Cbo_Delimitador");
    // Clears the editable box, which leaves the screen with no delimiter at all.
    escribir(delim->lineEdit(), QString());
    // The fields are ended by #, the last one included, and the first CUIT is written with dashes;
    // both records must be taken.
    const QString ruta = archivo({QStringLiteral("20-22222222-3#3#1500,50#"), QStringLiteral("20333333334#1#10,10#")});
    // Queued once for two presses. The first is refused before the dialog opens, so the name is
    // still waiting for the second; if the dialog had come first, that one would find the queue
    // empty.
    grabador().archivos << ruta;
    ASSERT_TRUE(pulsar(f.get(), "cmdImportar"));
    ASSERT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Advertencia);
    EXPECT_EQ(grabador().ultimo(), QStringLiteral("Debe indicar el carácter Delimitador de los campos."));
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Inicio);
    escribir(delim->lineEdit(), QStringLiteral("#"));
    EXPECT_EQ(delim->currentText(), QStringLiteral("#"));
    ASSERT_TRUE(pulsar(f.get(), "cmdImportar"));
    EXPECT_TRUE(f->informe().contains(QStringLiteral("Se Importarán 2 registro(s)."))) << f->informe().toStdString();
}

TEST_F(ImportacionPantalla, ErroresDeConfiguracion) {
    // A value to type at a row and column of the layout. Column 4 is Desde and column 5 is Hasta.
    struct Tecleo {
        int fila, columna;
        const char* valor;
    };
    struct Caso {
        const char* que;
        std::vector<Tecleo> tecleos;
        Mensajes::Tipo tipo;
        QString mensaje;
        int fila, columna; // where the current cell goes; -1: not moved
    } casos[] = {
        {"inicio cero",
         {{0, 4, "0"}},
         Mensajes::Tipo::Advertencia,
         QStringLiteral("[Error: 3] Debe Delimitar correctamente el campo del Concepto: C.U.I.T. del Vendedor"),
         0,
         4},
        {"inicio vacío",
         {{1, 4, ""}},
         Mensajes::Tipo::Advertencia,
         QStringLiteral("[Error: 1] Debe Delimitar el campo del Concepto: Cantidad de Operaciones"),
         1,
         4},
        {"fin vacío",
         {{1, 5, ""}},
         Mensajes::Tipo::Advertencia,
         QStringLiteral("[Error: 2] Debe Delimitar el campo del Concepto: Cantidad de Operaciones"),
         1,
         5},
        {"longitud distinta",
         {{2, 5, "30"}},
         Mensajes::Tipo::Advertencia,
         QStringLiteral("[Error: 4] No Coincide la Longitud del Concepto: Total Comprado"),
         2,
         5},
        {"superpuestos",
         {{1, 4, "11"}, {1, 5, "16"}},
         Mensajes::Tipo::Advertencia,
         QStringLiteral("[Error: 5] Los campos de los Conceptos 'C.U.I.T. del Vendedor' y 'Cantidad de Operaciones' se "
                        "Superponen."),
         1,
         4},
        {"sin fin del último",
         {{2, 5, ""}},
         Mensajes::Tipo::Error,
         QStringLiteral("Falta la posición final del último concepto."),
         -1,
         -1},
    };
    // The layout in force is 1-11, 12-17 and 18-29. Ending the last field at 30 makes it 13 long
    // instead of 12. Moving the second to 11-16 keeps its length of 6 but takes position 11, which
    // the first still holds. The missing end of the last field is reported apart, as an error and
    // without moving the current cell.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        auto f = abrir(4);
        ASSERT_TRUE(pulsar(f.get(), "cmdConfigurar"));
        EXPECT_EQ(f->paso(), frmImportacionS::Paso::Configurando);
        EXPECT_TRUE(ve(f.get(), "cmdAceptarR"));
        EXPECT_TRUE(ve(f.get(), "cmdCancelarR"));
        EXPECT_FALSE(ve(f.get(), "cmdSalir"));
        EXPECT_FALSE(ve(f.get(), "cmdImportar"));
        for (const Tecleo& t : c.tecleos)
            teclear(f.get(), t.fila, t.columna, QString::fromUtf8(t.valor));
        auto* g = w<QTableWidget>(f.get(), "grdDatos");
        // A cell that none of the cases expects, so finding the current cell at the wrong position
        // proves that the screen moved it there.
        g->setCurrentCell(0, 1);
        grabador().registros.clear();
        ASSERT_TRUE(pulsar(f.get(), "cmdAceptarR"));
        ASSERT_EQ(grabador().registros.size(), 1u);
        EXPECT_EQ(grabador().registros[0].tipo, c.tipo);
        EXPECT_EQ(grabador().ultimo(), c.mensaje);
        // A refused layout stays open for correction, with what was typed.
        EXPECT_EQ(f->paso(), frmImportacionS::Paso::Configurando);
        if (c.fila >= 0) {
            EXPECT_EQ(g->currentRow(), c.fila);
            EXPECT_EQ(g->currentColumn(), c.columna);
        }
        if (QString::fromUtf8(c.que) == QStringLiteral("superpuestos"))
            capturar(f.get(), QStringLiteral("importacion_configurando"));

        // Cancelar drops what was typed; the layout's positions are in force again.
        ASSERT_TRUE(pulsar(f.get(), "cmdCancelarR"));
        expectInicio(f.get());
        EXPECT_EQ(celda(f.get(), "grdDatos", 1, 4), QStringLiteral("12"));
        EXPECT_EQ(celda(f.get(), "grdDatos", 2, 5), QStringLiteral("29"));
        // A file for the usual positions is read after the cancel, which shows that the reading,
        // and not just the grid, went back to them.
        leer(f.get(), archivo(kTresVendedores));
        EXPECT_TRUE(f->informe().contains(QStringLiteral("ha sido exitosa")))
            << "a refused configuration changes nothing";
    }
}

TEST_F(ImportacionPantalla, TeclasDeLaConfiguracion) {
    auto f = abrir(4);
    auto* g = w<QTableWidget>(f.get(), "grdDatos");
    g->setCurrentCell(0, 4);
    // The cell already holds 1; if the key were taken here, the positions would change without
    // passing the checks of the configuration.
    QTest::keyClicks(g, QStringLiteral("7"));
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 4), QStringLiteral("1")) << "positions are fixed outside the configuration";

    ASSERT_TRUE(pulsar(f.get(), "cmdConfigurar"));
    g->setCurrentCell(0, 4);
    // The cell starts with 1 and new digits go behind it. Letter, dash, point and blank are
    // dropped, 2 to 6 are added and give 123456, and the 7 no longer fits.
    QTest::keyClicks(g, QStringLiteral("a-2. 34567"));
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 4), QStringLiteral("123456")) << "digits only, six at most";
    QTest::keyClick(g, Qt::Key_Backspace);
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 4), QStringLiteral("12345"));
    g->setCurrentCell(0, 1);
    QTest::keyClicks(g, QStringLiteral("9"));
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 1), QStringLiteral("C.U.I.T. del Vendedor")) << "only Desde and Hasta open";

    // Escape is the Cancelar of the configuration.
    QTest::keyClick(g, Qt::Key_Escape);
    procesarEventos();
    EXPECT_TRUE(f->isVisible());
    expectInicio(f.get());
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 4), QStringLiteral("1"));
}

TEST_F(ImportacionPantalla, PosicionesConfiguradasCortanLasLineas) {
    auto f = abrir(4);
    ASSERT_TRUE(pulsar(f.get(), "cmdConfigurar"));
    // One blank between the fields.
    teclear(f.get(), 1, 4, QStringLiteral("13"));
    // 13-18 and 20-31 keep the lengths of 6 and 12; positions 12 and 19 are left to the blanks.
    teclear(f.get(), 1, 5, QStringLiteral("18"));
    teclear(f.get(), 2, 4, QStringLiteral("20"));
    teclear(f.get(), 2, 5, QStringLiteral("31"));
    ASSERT_TRUE(pulsar(f.get(), "cmdAceptarR"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(" | ").toStdString();
    expectInicio(f.get());
    EXPECT_EQ(celda(f.get(), "grdDatos", 2, 4), QStringLiteral("20"));
    EXPECT_EQ(celda(f.get(), "grdDatos", 2, 5), QStringLiteral("31"));

    // Counted on the first line: the CUIT ends at 11, the 3 stands at 18 and 1500,50 ends at 31.
    // With the usual positions these lines would be two characters too long.
    leer(f.get(), archivo({QStringLiteral("20222222223      3      1500,50"),
                           QStringLiteral("20333333334      1        10,10")}));
    EXPECT_TRUE(f->informe().contains(QStringLiteral("Se Importarán 2 registro(s)."))) << f->informe().toStdString();
    // Looked up in the temporary table, as nothing has been confirmed. A sum of records would pass
    // with the cuts in the wrong place; the value 3 would not.
    EXPECT_EQ(sesion.declaraciones
                  .BuscarValor(QStringLiteral("Tmp_DatosVendedores"), QStringLiteral("Ven_CantOperaciones"),
                               QStringLiteral("Ven_CUIT = '20222222223'"), QString())
                  .toInt(),
              3);
    // Back at the start the grid still shows the positions in force.
    ASSERT_TRUE(pulsar(f.get(), "cmdResulAcep"));
    // Cancelling the confirmation also returns to the start and does not undo the configured
    // positions.
    ASSERT_TRUE(pulsar(f.get(), "cmdCancelarR"));
    EXPECT_EQ(celda(f.get(), "grdDatos", 1, 4), QStringLiteral("13"));
}

TEST_F(ImportacionPantalla, FilaDeTituloEnElDiseno) {
    // Order 0 puts this heading above the three concepts of the layout. It must be in the table
    // before the screen opens.
    sesion.declaraciones.EjecutarSQL(QStringLiteral(
        "INSERT INTO Importacion (idTipoReg, Orden, conCepto, Campo, desde, hasta, longitud, Requerido, "
        "LeyTipo, formato, EsRango, ValorMi, ValorMa) VALUES (4, 0, 'DATOS DEL VENDEDOR', 'TITULO', 0, 0, "
        "NULL, 0, '', NULL, 0, NULL, NULL)"));
    auto f = abrir(4);
    auto* g = w<QTableWidget>(f.get(), "grdDatos");
    ASSERT_EQ(g->rowCount(), 4);
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 0), QString()) << "heading rows are not numbered";
    // The numbering skips the heading, so the first concept is still 1 although it is now in the
    // second row.
    EXPECT_EQ(celda(f.get(), "grdDatos", 1, 0), QStringLiteral("1"));
    EXPECT_EQ(celda(f.get(), "grdDatos", 0, 4), QString());
    EXPECT_TRUE(g->item(0, 1)->font().bold());
    EXPECT_TRUE(g->item(0, 1)->font().underline());
    EXPECT_FALSE(g->item(1, 1)->font().underline());
    capturar(f.get(), QStringLiteral("importacion_titulo"));

    ASSERT_TRUE(pulsar(f.get(), "cmdConfigurar"));
    // A heading takes the key like any other row; it is the check on accepting that refuses it.
    teclear(f.get(), 0, 5, QStringLiteral("5"));
    ASSERT_TRUE(pulsar(f.get(), "cmdAceptarR"));
    EXPECT_EQ(grabador().ultimo(),
              QStringLiteral("[Error: 0] Este Concepto no es posición de datos: DATOS DEL VENDEDOR"));
    EXPECT_EQ(g->currentRow(), 0);
    // The current cell goes to Desde although the value was typed in Hasta.
    EXPECT_EQ(g->currentColumn(), 4);
}

TEST_F(ImportacionPantalla, GuardarResultados) {
    auto f = abrir(4);
    leer(f.get(), archivo(kTresVendedores));
    const QString destino = QDir(dir.path()).filePath(QStringLiteral("informe.txt"));

    ASSERT_TRUE(pulsar(f.get(), "cmdResulGra")); // dialog cancelled
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_TRUE(textos().isEmpty());

    grabador().archivos << destino;
    ASSERT_TRUE(pulsar(f.get(), "cmdResulGra"));
    QFile leido(destino);
    ASSERT_TRUE(leido.open(QIODevice::ReadOnly));
    // The saved file is the report byte for byte in UTF-8, with its \r\n kept as they are.
    EXPECT_EQ(QString::fromUtf8(leido.readAll()), f->informe());
    EXPECT_TRUE(f->informe().contains(kFin));
    EXPECT_TRUE(textos().isEmpty());

    // A file in a folder that does not exist, so it cannot be opened for writing.
    grabador().archivos << QDir(dir.path()).filePath(QStringLiteral("no/existe/informe.txt"));
    ASSERT_TRUE(pulsar(f.get(), "cmdResulGra"));
    ASSERT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Error);
    EXPECT_TRUE(grabador().ultimo().startsWith(QStringLiteral("No se pudieron guardar los resultados: ")));
    // The report is still on the screen after the failure and can be saved elsewhere, as the next
    // step does.
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Resultados);

    // A name typed without its kind gets it; the chooser has asked before replacing what it shows.
    grabador().archivos << QDir(dir.path()).filePath(QStringLiteral("resultados"));
    ASSERT_TRUE(pulsar(f.get(), "cmdResulGra"));
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("resultados.txt"))));
    grabador().archivos << destino;
    ASSERT_TRUE(pulsar(f.get(), "cmdResulGra"));
    // Still the one message of the failed attempt: writing over the first file raised none.
    EXPECT_EQ(grabador().registros.size(), 1u) << grabador().ultimo().toStdString();
}

TEST_F(ImportacionPantalla, ArchivoNoElegidoOInexistente) {
    auto f = abrir(4);
    ASSERT_TRUE(pulsar(f.get(), "cmdImportar")); // dialog cancelled
    EXPECT_TRUE(textos().isEmpty());
    expectInicio(f.get());

    // A name can reach the screen without the file being there; it has to be told and leave the
    // start step as it was.
    grabador().archivos << QDir(dir.path()).filePath(QStringLiteral("no_existe.txt"));
    ASSERT_TRUE(pulsar(f.get(), "cmdImportar"));
    ASSERT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Advertencia);
    EXPECT_EQ(grabador().ultimo(), QStringLiteral("No se pudo localizar el archivo especificado."));
    expectInicio(f.get());
}

TEST_F(ImportacionPantalla, CargaFallidaNoCargaNadaYLaConfirmacionQueda) {
    // Same code, different descriptions: the file verifies, and the loading breaks on the key.
    auto f = abrir(6);
    leer(f.get(), archivo({mercaderia("A1", "Tomate perita"), mercaderia("A1", "Tomate redondo")}));
    // The check passes, since each line is good by itself; the repeated code shows up when the
    // rows are written.
    ASSERT_TRUE(ve(f.get(), "CmdVerRegistros")) << f->informe().toStdString();
    ASSERT_TRUE(pulsar(f.get(), "cmdResulAcep"));
    ASSERT_TRUE(pulsar(f.get(), "cmdAceptarR"));
    ASSERT_EQ(grabador().registros.size(), 1u);
    EXPECT_EQ(grabador().registros[0].tipo, Mensajes::Tipo::Error);
    EXPECT_FALSE(grabador().ultimo().isEmpty());
    // The first A1 could have gone in alone, but a loading is all or nothing.
    EXPECT_EQ(contar("DatosMercaderias"), 0);
    EXPECT_FALSE(f->huboCarga());
    // The confirmation stays open after the error, so the user can try again or cancel.
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Confirmando);
    EXPECT_TRUE(ve(f.get(), "cmdAceptarR"));
    EXPECT_TRUE(w(f.get(), "cmdAceptarR")->isEnabled());
    EXPECT_TRUE(ve(f.get(), "cmdCancelarR"));

    ASSERT_TRUE(pulsar(f.get(), "cmdCancelarR"));
    expectInicio(f.get());
}

// A name for the case and whether the user loads a file before leaving.
struct CasoEjecutar {
    const char* prueba;
    bool cargar;
};

// The import fixture with a parameter, to run the screen both ways through its modal entry.
class EjecutarImportacion : public ImportacionPantalla, public ::testing::WithParamInterface<CasoEjecutar> {};

TEST_P(EjecutarImportacion, AnunciaSiHuboCarga) {
    const CasoEjecutar& c = GetParam();
    const QString ruta = archivo(kTresVendedores);
    // Has to exist before Ejecutar is called: that call blocks, and the presses that end it are
    // made from here.
    AlAbrirse<frmImportacionS> pantalla([&](frmImportacionS* f) {
        EXPECT_TRUE(f->isModal());
        if (c.cargar) {
            leer(f, ruta);
            EXPECT_TRUE(pulsar(f, "cmdResulAcep"));
            EXPECT_TRUE(pulsar(f, "cmdAceptarR"));
            // From the loaded file's report back to the start.
            EXPECT_TRUE(pulsar(f, "cmdSalir"));
        }
        // Closes the screen from the start step. After a loading it is the second press, as the
        // first one went back from the report.
        EXPECT_TRUE(pulsar(f, "cmdSalir"));
        EXPECT_FALSE(f->isVisible());
    });
    const bool cargado = frmImportacionS::Ejecutar(nullptr, sesion, 4, kOperador, noviembre());
    EXPECT_EQ(pantalla.abierta, 1);
    // The caller learns from this value whether there are new records; leaving without loading
    // gives false and an empty table.
    EXPECT_EQ(cargado, c.cargar);
    EXPECT_EQ(contar("DatosVendedores"), c.cargar ? 3 : 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, EjecutarImportacion,
                         ::testing::Values(CasoEjecutar{"sale sin importar", false},
                                           CasoEjecutar{"importa y sale", true}),
                         NombreCaso());

} // namespace

// A file of bad lines shows its first problems and how many more there were, never all of them.
TEST_F(ImportacionPantalla, InformeAcotadoConMuchasLineasMalas) {
    auto f = abrir(4);
    // 3000 lines with nothing in them. They are shorter than the record, which is reported as a
    // problem of each one and does not stop the reading as a longer line does.
    const QString ruta = archivo(QStringList(3000, QString()));
    leer(f.get(), ruta);
    EXPECT_EQ(f->paso(), frmImportacionS::Paso::Resultados);
    EXPECT_EQ(f->informe().count(QStringLiteral("Error en Registro ")), ResultadoVerificacion::kProblemasListados);
    // The number of problems left out is matched as any number, so the test fixes the limit and
    // the wording but not how many each bad line gives.
    EXPECT_TRUE(f->informe().contains(QRegularExpression(
        QStringLiteral("\r\n\\.\\.\\. y \\d+ error\\(es\\) más, que no se listan: este informe muestra solo los "
                       "primeros 1000\\.\r\n\r\n - RESULTADO: La Verificación del archivo\n"))))
        << f->informe().right(600).toStdString();
    // The text box is held to the same limit as the report behind it.
    EXPECT_EQ(reporte(f.get()).count(QStringLiteral("Error en Registro ")), ResultadoVerificacion::kProblemasListados);
    // To the end and then to the start of that line, so that the picture shows the closing part of
    // the report from its left edge.
    w<QTextEdit>(f.get(), "rchTB")->moveCursor(QTextCursor::End);
    w<QTextEdit>(f.get(), "rchTB")->moveCursor(QTextCursor::StartOfBlock);
    capturar(f.get(), QStringLiteral("importacion_informe_acotado"));
}

// The start screen saves an example of its record type in the kind chosen, at the positions in
// force; the screen reads it back without a problem.
TEST_F(ImportacionPantalla, ArchivoDeEjemploDelTipoYLaClaseElegidos) {
    auto f = abrir(4);
    ASSERT_TRUE(pulsar(f.get(), "cmdConfigurar"));
    // The positions are still being changed at this point, so an example saved now could not say
    // which ones it follows.
    EXPECT_FALSE(ve(f.get(), "cmdEjemplo")) << "only on the start screen";
    // One blank between the fields.
    teclear(f.get(), 1, 4, QStringLiteral("13"));
    teclear(f.get(), 1, 5, QStringLiteral("18"));
    teclear(f.get(), 2, 4, QStringLiteral("20"));
    teclear(f.get(), 2, 5, QStringLiteral("31"));
    ASSERT_TRUE(pulsar(f.get(), "cmdAceptarR"));

    const QString fijo = QDir(dir.path()).filePath(QStringLiteral("fijo.txt"));
    ASSERT_TRUE(pulsar(f.get(), "cmdEjemplo")); // chooser cancelled
    EXPECT_TRUE(textos().isEmpty());
    // The recorder also keeps the name each chooser was opened with, here made from the record
    // type.
    EXPECT_TRUE(grabador().inicios.value(0).endsWith(QStringLiteral("Ejemplo de vendedores.txt")))
        << grabador().inicios.join(QLatin1Char('|')).toStdString();
    grabador().archivos << fijo;
    ASSERT_TRUE(pulsar(f.get(), "cmdEjemplo"));
    EXPECT_EQ(grabador().ultimo(), QStringLiteral("Se guardó el archivo de ejemplo «%1».").arg(fijo));
    QFile texto(fijo);
    ASSERT_TRUE(texto.open(QIODevice::ReadOnly));
    const QList<QByteArray> lineas = texto.readAll().split('\n');
    // Splitting "a\nb\n" at \n gives three pieces, the last of them empty.
    ASSERT_EQ(lineas.size(), 3);                                // two lines, each ended
    EXPECT_EQ(lineas[0].size(), 32) << lineas[0].toStdString(); // 31 and the CR
    // Index 11 is position 12, the blank left between the CUIT and the quantity: the example
    // follows the configured positions and not the usual ones.
    EXPECT_EQ(lineas[0].at(11), ' ');
    // The example has to pass the screen's own check, which proves that writer and reader agree on
    // the layout.
    leer(f.get(), fijo);
    EXPECT_TRUE(f->informe().contains(QStringLiteral("Se Importarán 2 registro(s)."))) << f->informe().toStdString();
    EXPECT_FALSE(ve(f.get(), "cmdEjemplo"));
    ASSERT_TRUE(pulsar(f.get(), "cmdResulAcep"));
    // Back to the start by way of the confirmation, without loading the example.
    ASSERT_TRUE(pulsar(f.get(), "cmdCancelarR"));

    // Delimited by a typed delimiter; a name without its kind gets ".txt".
    w<QComboBox>(f.get(), "Cbo_TipoArch")->setCurrentIndex(1);
    procesarEventos();
    escribir(w<QComboBox>(f.get(), "Cbo_Delimitador")->lineEdit(), QStringLiteral("#"));
    grabador().archivos << QDir(dir.path()).filePath(QStringLiteral("delimitado"));
    ASSERT_TRUE(pulsar(f.get(), "cmdEjemplo"));
    const QString delimitado = QDir(dir.path()).filePath(QStringLiteral("delimitado.txt"));
    // Read with the same # still in the box; the full name shows that ".txt" was added.
    leer(f.get(), delimitado);
    EXPECT_TRUE(f->informe().contains(QStringLiteral("Se Importarán 2 registro(s)."))) << f->informe().toStdString();
    ASSERT_TRUE(pulsar(f.get(), "cmdResulAcep"));
    ASSERT_TRUE(pulsar(f.get(), "cmdCancelarR"));

    // A ".xlsx" name is a book.
    const QString libro = QDir(dir.path()).filePath(QStringLiteral("ejemplo.xlsx"));
    grabador().archivos << libro;
    ASSERT_TRUE(pulsar(f.get(), "cmdEjemplo"));
    QFile xlsx(libro);
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    // An .xlsx book is a zip archive, and those begin with these two letters, so text under a
    // book's name would fail here.
    EXPECT_TRUE(xlsx.read(2) == "PK");
    // An example is never written over a file the user did not choose to replace.
    grabador().archivos << QDir(dir.path()).filePath(QStringLiteral("delimitado"));
    // The bare name becomes delimitado.txt, which was written above. The chooser saw a name that
    // did not exist and could not ask, so the screen refuses with an error.
    ASSERT_TRUE(pulsar(f.get(), "cmdEjemplo"));
    EXPECT_EQ(grabador().registros.back().tipo, Mensajes::Tipo::Error);

    // With the spreadsheet kind chosen a book is proposed, a bare name becomes one, and the
    // positions, which say nothing of a book, are not shown.
    w<QComboBox>(f.get(), "Cbo_TipoArch")->setCurrentIndex(2);
    procesarEventos();
    // Columns 4 and 5, Desde and Hasta.
    EXPECT_TRUE(w<QTableWidget>(f.get(), "grdDatos")->isColumnHidden(4));
    EXPECT_TRUE(w<QTableWidget>(f.get(), "grdDatos")->isColumnHidden(5));
    grabador().archivos << QDir(dir.path()).filePath(QStringLiteral("libro"));
    ASSERT_TRUE(pulsar(f.get(), "cmdEjemplo"));
    // The last name proposed, since the recorder keeps those of the earlier examples too.
    EXPECT_TRUE(grabador().inicios.constLast().endsWith(QStringLiteral("Ejemplo de vendedores.xlsx")))
        << grabador().inicios.join(QLatin1Char('|')).toStdString();
    QFile libroSinNombre(QDir(dir.path()).filePath(QStringLiteral("libro.xlsx")));
    ASSERT_TRUE(libroSinNombre.open(QIODevice::ReadOnly));
    EXPECT_TRUE(libroSinNombre.read(2) == "PK");
    w<QComboBox>(f.get(), "Cbo_TipoArch")->setCurrentIndex(0);
    procesarEventos();
    // The positions are shown again with a fixed-width file, so the hiding follows the kind
    // chosen.
    EXPECT_FALSE(w<QTableWidget>(f.get(), "grdDatos")->isColumnHidden(4));
}

// The kind of file read last for a record type is where the screen opens the next time; another
// record type keeps its own.
TEST_F(ImportacionPantalla, AbreEnLaClaseDeArchivoLeidaLaVezAnterior) {
    {
        // The block destroys this screen before the next one opens, so the choice has to come from
        // what was stored and not from a living window.
        auto f = abrir(4);
        EXPECT_EQ(w<QComboBox>(f.get(), "Cbo_TipoArch")->currentIndex(), 0);
        // Position 2 is the spreadsheet kind; it takes a .csv file as well, here with a row of
        // headings above the data.
        w<QComboBox>(f.get(), "Cbo_TipoArch")->setCurrentIndex(2);
        grabador().archivos << archivo({QStringLiteral("C.U.I.T.;Cantidad de operaciones;Total comprado"),
                                        QStringLiteral("20111111112;3;1500,50")},
                                       "vendedores.csv");
        EXPECT_TRUE(pulsar(f.get(), "cmdImportar"));
    }
    // The screen lives until the end of this statement, long enough for its box to be read.
    EXPECT_EQ(w<QComboBox>(abrir(4).get(), "Cbo_TipoArch")->currentIndex(), 2);
    // Buyers, type 5, have read no file yet and open in fixed width.
    EXPECT_EQ(w<QComboBox>(abrir(5).get(), "Cbo_TipoArch")->currentIndex(), 0);
}
