/*
 * Tests the print preview and the screens that open it, judging what is printed by the text drawn
 * out of the resulting PDF. The fixture fixes the clock, loads an agent's data and records
 * messages, while substitute printers installed in frmImpresion play the absent printer, the
 * cancelled dialog and the one that prints. A test sets pedido and then calls cargar() to fill the
 * preview, or also sets destino and calls inicializar() to write a file with no window. When
 * another screen opens the preview, AlAbrirse hands it to the test.
 */
#include "agent/frmDatosAI.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "common/Reloj.h"
#include "declarations/frmListaDDJJ.h"
#include "operators/frmPadronOperadores.h"
#include "printing/Fichas.h"
#include "printing/frmImpresion.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Printers for the tests: there may be none, and the one there is writes a PDF.
class ImpresorasDePrueba : public frmImpresion::Impresoras {
public:
    ImpresorasDePrueba(bool hay, QString archivo, bool acepta = true)
        : m_hay(hay), m_archivo(std::move(archivo)), m_acepta(acepta) {}
    bool hayImpresora() override { return m_hay; }
    // The output is pointed at the PDF even when the dialog is to be refused. If the screen
    // printed after a refusal the file would appear, so its absence shows that the answer was
    // respected.
    bool elegir(QPrinter& impresora, QWidget*) override {
        ++dialogos;
        impresora.setOutputFormat(QPrinter::PdfFormat);
        impresora.setOutputFileName(m_archivo);
        return m_acepta;
    }
    // Static because each instance is handed over to frmImpresion and the test keeps no pointer to
    // it. The count therefore runs across instances, and SetUp() has to set it back to zero.
    inline static int dialogos = 0;

private:
    bool m_hay;
    QString m_archivo;
    bool m_acepta;
};

class PantallaImpresion : public ::testing::Test {
protected:
    void SetUp() override {
        Reloj::fijar(QDateTime(QDate(2024, 3, 5), QTime(9, 15)));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        // The test of the summary searches its PDF for this exact name.
        sesion.razonSocialAgente = QStringLiteral("Mercado Concentrador de Valdeluna S.A.");
        ImpresorasDePrueba::dialogos = 0;
    }
    void TearDown() override {
        // The installed printers belong to the class and not to one screen, so they would stay in
        // place for the next test if they were not taken out here.
        frmImpresion::instalar(nullptr);
        sesion.cerrarTodo();
        Reloj::fijar({});
    }

    // The dash makes pdftotext write to standard output, which is captured in salida. simplified()
    // turns line breaks and runs of blanks into single spaces, so a phrase is found even when the
    // page splits it over two lines. The pdftotext program must be installed; an exit code other
    // than 0 is a failure.
    static QString texto(const QString& pdf) {
        QByteArray salida;
        EXPECT_EQ(ejecutar(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}, &salida), 0);
        return QString::fromUtf8(salida).simplified();
    }

    // Declared before the session so that it is destroyed after it.
    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
};

} // namespace

TEST_F(PantallaImpresion, LaVistaPreviaLlenaLaPantallaJuntoASusDosBotones) {
    frmImpresion f(sesion);
    // The request has to be in place before cargar(), which builds the preview from it.
    f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20222333444"));
    ASSERT_TRUE(f.cargar());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Impresión"));
    auto* imprimir = control<QAbstractButton>(&f, QStringLiteral("cmdImprimir_0"));
    auto* salir = control<QAbstractButton>(&f, QStringLiteral("cmdImprimir_1"));
    ASSERT_TRUE(imprimir && salir);
    EXPECT_EQ(imprimir->text(), QStringLiteral("Im&primir"));
    EXPECT_EQ(salir->text(), QStringLiteral("&Salir"));
    EXPECT_EQ(f.vista()->pageCount(), 1);
    for (const char* accion : {"accPrimera", "accAnterior", "accSiguiente", "accUltima", "accAlejar", "accAcercar",
                               "accAncho", "accPagina", "accGuardarPdf"})
        EXPECT_NE(f.findChild<QAction*>(QLatin1String(accion)), nullptr) << accion;
    f.resize(1000, 800);
    const QString png = mostrarYCapturar(&f, QStringLiteral("frmImpresion_padoperd"));
    EXPECT_TRUE(QFile::exists(png));
    // The preview takes the whole height, the strip the right edge.
    const QRect vista(f.vista()->mapTo(&f, QPoint(0, 0)), f.vista()->size());
    // A widget's own position is relative to its parent, so both rectangles are mapped to the form
    // before they are compared. The strip is reached as the parent of its button.
    const QRect tira(imprimir->parentWidget()->mapTo(&f, QPoint(0, 0)), imprimir->parentWidget()->size());
    // QRect::right() is left + width - 1 on both sides of the comparison, so a form 1000 wide
    // gives 999.
    EXPECT_EQ(tira.right(), f.rect().right());
    EXPECT_LE(vista.right(), tira.left());
    // The 40 pixels leave room for what stands above or below the preview: on a form 800 high it
    // must take at least 760.
    EXPECT_GE(vista.height(), f.height() - 40);
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(u'|').toStdString();
}

TEST_F(PantallaImpresion, CadaHerramientaDeLaVistaPreviaSeVeAlTamanioDeLaPantalla) {
    frmImpresion f(sesion);
    f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20222333444"));
    ASSERT_TRUE(f.cargar());
    mostrarYCapturar(&f, QStringLiteral("frmImpresion_propio"));
    auto* barra = control<QToolBar>(&f, QStringLiteral("barraVista"));
    ASSERT_NE(barra, nullptr);
    for (QAction* a : barra->actions()) {
        // Separators have no button to look for, and actions without an object name are not among
        // the screen's named tools.
        if (a->isSeparator() || a->objectName().isEmpty())
            continue;
        QWidget* boton = barra->widgetForAction(a);
        // A tool bar that is too narrow hides the buttons that do not fit and moves them to its
        // extension menu, so a button that merely exists is not enough: it must be visible and lie
        // within the bar.
        EXPECT_TRUE(boton && boton->isVisible() && barra->rect().contains(boton->geometry()))
            << a->objectName().toStdString() << " is not on the tool bar";
    }
}

TEST_F(PantallaImpresion, ImprimirSinImpresoraLoDiceYConUnaLoConfirma) {
    frmImpresion f(sesion);
    f.pedido = Fichas::datosAgente(sesion);
    ASSERT_TRUE(f.cargar());

    frmImpresion::instalar(std::make_unique<ImpresorasDePrueba>(false, QString()));
    control<QAbstractButton>(&f, QStringLiteral("cmdImprimir_0"))->click();
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("No ha especificado una impresora predeterminada. "
                                                           "Especifique una a través del Panel de control de "
                                                           "Windows."));
    // The lack of a printer is noticed before the dialog, so the dialog is not opened even once.
    EXPECT_EQ(ImpresorasDePrueba::dialogos, 0);

    const QString papel = entorno.ruta(QStringLiteral("impresora.pdf"));
    // The last argument makes the dialog come back refused.
    frmImpresion::instalar(std::make_unique<ImpresorasDePrueba>(true, papel, false));
    // The recorder still holds the message about the missing printer, so the count is compared
    // with this one and not with zero.
    const size_t antes = mensajes.grabador().registros.size();
    control<QAbstractButton>(&f, QStringLiteral("cmdImprimir_0"))->click();
    EXPECT_EQ(mensajes.grabador().registros.size(), antes) << "a cancelled printer dialog says nothing";
    EXPECT_FALSE(QFile::exists(papel));

    // Same path as before, now accepted. The file was seen not to exist a moment ago, so the text
    // read below comes from this printing.
    frmImpresion::instalar(std::make_unique<ImpresorasDePrueba>(true, papel));
    control<QAbstractButton>(&f, QStringLiteral("cmdImprimir_0"))->click();
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("La impresión finalizó correctamente."));
    EXPECT_TRUE(texto(papel).contains(QStringLiteral("Calle Ñandú")));
}

TEST_F(PantallaImpresion, UnaPlantillaQueFaltaSeMuestraYNadaSeImprime) {
    // Removed before the screen is made, so that cargar() finds no template. The file is the one
    // under this test's Entorno.
    QFile::remove(entorno.ruta(Fichas::kOperadorPadron));
    frmImpresion f(sesion);
    f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20222333444"));
    EXPECT_FALSE(f.cargar());
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Ha especificado un informe que no existe.")});
    EXPECT_FALSE(control<QAbstractButton>(&f, QStringLiteral("cmdImprimir_0"))->isEnabled());
    f.destino = frmImpresion::Archivo;
    f.nombreArchivo = entorno.ruta(QStringLiteral("x.pdf"));
    // With a file as destination the failure also comes back as a return value other than 0, and
    // no PDF is left behind.
    EXPECT_EQ(f.inicializar(), 20504);
    EXPECT_FALSE(QFile::exists(f.nombreArchivo));
}

TEST_F(PantallaImpresion, UnaLineaDePlantillaConFallasSeNombraTrasElMensaje) {
    QFile plantilla(entorno.ruta(Fichas::kOperadorPadron));
    ASSERT_TRUE(plantilla.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The unknown section is on the third line, and the message counts lines from 1: [informe] is
    // 1, titulo is 2 and [grafico] is 3.
    plantilla.write("[informe]\ntitulo = Ficha\n[grafico]\n");
    // Closing flushes the text to disk before the screen reads the template.
    plantilla.close();
    frmImpresion f(sesion);
    f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20222333444"));
    EXPECT_FALSE(f.cargar());
    EXPECT_EQ(mensajes.textos(),
              QStringList{QStringLiteral("El archivo especificado es incorrecto. (plantilla "
                                         "«padoperd.rpt», línea 3: sección desconocida «grafico»)")});
}

TEST_F(PantallaImpresion, GuardarComoPdfEscribeElArchivoElegido) {
    frmImpresion f(sesion);
    f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20111222333"));
    ASSERT_TRUE(f.cargar());
    const QString ruta = entorno.ruta(QStringLiteral("ficha"));
    // The path is given without an extension and the screen adds it: "ficha" is saved as
    // "ficha.pdf", the name read below.
    mensajes.grabador().archivos << ruta;
    f.findChild<QAction*>(QStringLiteral("accGuardarPdf"))->trigger();
    EXPECT_TRUE(texto(ruta + QStringLiteral(".pdf")).contains(QStringLiteral("García & Hijos")));
    EXPECT_TRUE(mensajes.grabador().ultimo().startsWith(QStringLiteral("Se guardó el documento en ")));
}

TEST_F(PantallaImpresion, GuardarComoPdfProponeElNombreDelInformeEnLaUltimaCarpeta) {
    QTemporaryDir otra;
    // Each call makes and destroys its own screen, so a folder known to the second one must have
    // been kept outside the first.
    auto guardar = [&](const QString& ruta) {
        frmImpresion f(sesion);
        f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20111222333"));
        EXPECT_TRUE(f.cargar());
        mensajes.grabador().archivos << ruta;
        f.findChild<QAction*>(QStringLiteral("accGuardarPdf"))->trigger();
    };
    guardar(QDir(otra.path()).filePath(QStringLiteral("mia.pdf")));
    // What matters in this second call is the starting path that the recorder notes when the
    // dialog is asked for.
    guardar(QString());
    const QStringList inicios = mensajes.grabador().inicios;
    ASSERT_EQ(inicios.size(), 2);
    EXPECT_EQ(QFileInfo(inicios[0]).fileName(), QStringLiteral("Padrón de Operadores.pdf"));
    // Only the folder is carried over from the first save. The name goes back to that of the
    // report, although the user had typed "mia.pdf".
    EXPECT_EQ(QFileInfo(inicios[1]).absoluteFilePath(),
              QDir(otra.path()).filePath(QStringLiteral("Padrón de Operadores.pdf")))
        << "the next time it opens where the user saved last";
}

TEST_F(PantallaImpresion, UnArchivoDeDestinoEscribeElPdfSinMostrarLaPantalla) {
    frmImpresion f(sesion);
    f.pedido = Fichas::operadorPadron(sesion, QStringLiteral("20222333444"));
    f.destino = frmImpresion::Archivo;
    f.nombreArchivo = entorno.ruta(QStringLiteral("destino.pdf"));
    // There is no call to cargar() here: inicializar() loads the request itself, writes the PDF
    // and returns 0.
    EXPECT_EQ(f.inicializar(), 0);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(texto(f.nombreArchivo).contains(QStringLiteral("Frutas del Norte S.R.L.")));
    // A destination that the screen does not know is refused with 20505, a different code from the
    // 20504 of a missing template.
    f.destino = 7;
    EXPECT_EQ(f.inicializar(), 20505);
}

TEST_F(PantallaImpresion, LosBotonesImpDelAgenteYDelPadronImprimen) {
    frmDatosAI f(sesion, new frmPadronOperadores(sesion));
    f.resize(900, 620);
    f.show();
    procesarEventos();
    int paginas = 0;
    QString titulo;
    {
        // The lambda receives the preview while it is open, so what is needed later is copied into
        // locals and p is not kept. The braces end this watcher before the next one starts, and
        // each counts its own openings.
        AlAbrirse<frmImpresion> alAbrir([&](frmImpresion* p) {
            paginas = p->vista()->pageCount();
            titulo = p->windowTitle();
            EXPECT_TRUE(p->isMaximized());
            capturar(p, QStringLiteral("frmImpresion_datformd"));
        });
        ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("I")));
        EXPECT_EQ(alAbrir.abierta, 1);
    }
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(titulo, QStringLiteral("Impresión"));

    // The same action prints something else on this tab, so the tab must be changed before the key
    // is sent again.
    control<QTabWidget>(&f, QStringLiteral("SSDatos"))->setCurrentIndex(frmDatosAI::Operadores);
    procesarEventos();
    {
        AlAbrirse<frmImpresion> alAbrir([&](frmImpresion* p) { paginas = p->vista()->pageCount(); });
        ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("I")));
        // paginas still holds the 1 of the first opening, so this count is what proves that a
        // second preview appeared.
        EXPECT_EQ(alAbrir.abierta, 1);
    }
    EXPECT_EQ(paginas, 1);
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(u'|').toStdString();
}

TEST_F(PantallaImpresion, ImpDeLaListaDeDeclaracionesAbreElResumenDeLaElegida) {
    // Adds a declaration to the agent's data before the list is built, so there is one to choose
    // and summarise.
    cargar(sesion, QStringLiteral("completa"), enero2024());
    frmListaDDJJ f(sesion);
    f.show();
    procesarEventos();
    auto* imp = botonAccion(&f, QStringLiteral("I"));
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->toolTip(), QStringLiteral("Imprimir el resumen de la declaración jurada"));
    int paginas = 0;
    const QString pdf = entorno.ruta(QStringLiteral("resumen.pdf"));
    // The answer for the save dialog is queued now because guardarPdf() asks for it inside the
    // callback, while the preview is open.
    mensajes.grabador().archivos = {pdf};
    {
        AlAbrirse<frmImpresion> alAbrir([&](frmImpresion* p) {
            paginas = p->vista()->pageCount();
            capturar(p, QStringLiteral("frmImpresion_resumdj"));
            p->guardarPdf();
        });
        ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("I")));
        EXPECT_EQ(alAbrir.abierta, 1);
    }
    EXPECT_EQ(paginas, 1);
    EXPECT_EQ(mensajes.textos(), QStringList{QStringLiteral("Se guardó el documento en %1.").arg(pdf)});
    const QString t = texto(pdf);
    // These strings prove that the agent's name, the period and the amounts reached the page, the
    // amounts with a point for thousands and a comma for decimals.
    for (const char* esperado : {"Mercado Concentrador de Valdeluna S.A.", "01/2024", "11.500,75", "44.879,25"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

TEST_F(PantallaImpresion, ElResumenDeUnaDeMultasNoSeAbreYDicePorQue) {
    // Written straight into the table before the list is made, so that the list finds it. The 3 in
    // Dj_TipoDJ makes it one of multas, the kind named in the message below.
    sesion.declaraciones.EjecutarSQL(
        QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES "
                       "('30712345671', 3, 0, 2024, 6, 'No')"));
    frmListaDDJJ f(sesion);
    // The callback does nothing: the watcher is here only to count, and the count must stay at 0.
    AlAbrirse<frmImpresion> alAbrir([](frmImpresion*) {});
    ASSERT_TRUE(pulsarAccion(&f, QStringLiteral("I")));
    EXPECT_EQ(alAbrir.abierta, 0);
    EXPECT_EQ(mensajes.grabador().ultimo(),
              QStringLiteral("El resumen corresponde a las declaraciones juradas de operadores; las de multas no lo "
                             "tienen."));
}
