/*
 * Shows, prints or saves one report, with all three outputs drawn from the same Reporte held in
 * m_reporte, so the rows are read once per load. The caller fills pedido and destino and calls
 * inicializar, which has cargar build the report and then branches to the printer, a PDF file or
 * the window. In the window the preview widget asks for its pages through a signal, and its
 * handler paints the stored report again. Engine failures arrive as ErrorInforme exceptions; they
 * are caught here and become a message, plus a returned code where the method has one.
 */
#include "frmImpresion.h"

#include "ErrorInforme.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Hands out a reference to the pointer itself, so that instalar can swap the object for every
// window at once. It is created on first use.
std::unique_ptr<frmImpresion::Impresoras>& impresoras() {
    static std::unique_ptr<frmImpresion::Impresoras> actuales = std::make_unique<frmImpresion::Impresoras>();
    return actuales;
}

} // namespace

bool frmImpresion::Impresoras::hayImpresora() { return !QPrinterInfo::availablePrinters().isEmpty(); }

// The dialog writes the user's choices into impresora, so the caller must paint on that same
// object afterwards.
bool frmImpresion::Impresoras::elegir(QPrinter& impresora, QWidget* padre) {
    QPrintDialog dialogo(&impresora, padre);
    return dialogo.exec() == QDialog::Accepted;
}

// A null argument puts the real printers back, so the shared pointer is never left empty and
// imprimirEnImpresora can use it unchecked. The previous object is destroyed here.
void frmImpresion::instalar(std::unique_ptr<Impresoras> nuevas) {
    impresoras() = nuevas ? std::move(nuevas) : std::make_unique<Impresoras>();
}

frmImpresion::frmImpresion(Sesion& sesion, QWidget* padre)
    : DialogoBotonera(padre), m_sesion(sesion), m_impresoraVista(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("frmImpresion"));
    setWindowTitle(QStringLiteral("Impresión"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* contenido = new QWidget(this);
    m_vista = new QPrintPreviewWidget(m_impresoraVista.get(), contenido);
    m_vista->setObjectName(QStringLiteral("vistaPrevia"));
    m_vista->setZoomMode(QPrintPreviewWidget::FitToWidth);
    m_vista->setAccessibleName(QStringLiteral("Vista previa"));
    // The widget can ask for pages before cargar has succeeded, hence the test for a report. The
    // error is caught inside the handler because exceptions must not travel through Qt's signal
    // delivery.
    connect(m_vista, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* impresora) {
        if (!m_reporte)
            return;
        try {
            m_reporte->pintar(impresora);
        } catch (const ErrorInforme& e) {
            errores(e);
        }
    });
    connect(m_vista, &QPrintPreviewWidget::previewChanged, this, &frmImpresion::mostrarPagina);

    auto* barra = new QToolBar(contenido);
    barra->setObjectName(QStringLiteral("barraVista"));
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The page arrows show only their sign, so that the whole strip, "Guardar como PDF…" included, fits
    // the screen's width; their names are in the tooltip and for a screen reader.
    auto accion = [this, barra](const char* nombre, const QString& texto, const QKeySequence& tecla, auto hacer,
                                const QString& signo = {}) {
        QAction* a = barra->addAction(texto);
        a->setObjectName(QLatin1String(nombre));
        // A text-only button draws the icon text, which falls back to the action's full text when
        // unset; actions without a signo therefore show their name.
        if (!signo.isEmpty())
            a->setIconText(signo);
        if (!tecla.isEmpty())
            a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, hacer);
        barra->widgetForAction(a)->setAccessibleName(texto);
        return a;
    };
    accion(
        "accPrimera", QStringLiteral("Primera página"), QKeySequence(Qt::Key_Home),
        [this] {
            m_vista->setCurrentPage(1);
            mostrarPagina();
        },
        QStringLiteral("|◀"));
    accion(
        "accAnterior", QStringLiteral("Página anterior"), QKeySequence(Qt::Key_PageUp),
        [this] {
            // On page 1 this asks for page 0. The widget ignores numbers outside 1 to pageCount,
            // so neither arrow needs a bound check.
            m_vista->setCurrentPage(m_vista->currentPage() - 1);
            mostrarPagina();
        },
        QStringLiteral("◀"));
    m_lblPagina = new QLabel(barra);
    m_lblPagina->setObjectName(QStringLiteral("lblPagina"));
    m_lblPagina->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(m_lblPagina);
    accion(
        "accSiguiente", QStringLiteral("Página siguiente"), QKeySequence(Qt::Key_PageDown),
        [this] {
            m_vista->setCurrentPage(m_vista->currentPage() + 1);
            mostrarPagina();
        },
        QStringLiteral("▶"));
    accion(
        "accUltima", QStringLiteral("Última página"), QKeySequence(Qt::Key_End),
        [this] {
            m_vista->setCurrentPage(m_vista->pageCount());
            mostrarPagina();
        },
        QStringLiteral("▶|"));
    barra->addSeparator();
    // Zooming by steps leaves the fit modes: resizing the window stops rescaling the page until
    // one of the two fit actions below is used.
    accion("accAlejar", QStringLiteral("Alejar −"), QKeySequence::ZoomOut, [this] { m_vista->zoomOut(); });
    accion("accAcercar", QStringLiteral("Acercar +"), QKeySequence::ZoomIn, [this] { m_vista->zoomIn(); });
    accion("accAncho", QStringLiteral("Ajustar al ancho"), QKeySequence(),
           [this] { m_vista->setZoomMode(QPrintPreviewWidget::FitToWidth); });
    accion("accPagina", QStringLiteral("Página entera"), QKeySequence(),
           [this] { m_vista->setZoomMode(QPrintPreviewWidget::FitInView); });
    // Saving is done to the document as printing is: its button stands on the strip.
    auto* pdf = new QAction(QStringLiteral("Guardar como PDF…"), this);
    pdf->setObjectName(QStringLiteral("accGuardarPdf"));
    pdf->setShortcut(QKeySequence::Save);
    // The action sits on no toolbar or menu, so it must be added to the dialog itself for its
    // shortcut to work.
    addAction(pdf);
    connect(pdf, &QAction::triggered, this, [this] { guardarPdf(); });

    auto* todo = new QVBoxLayout(contenido);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addWidget(barra);
    todo->addWidget(m_vista, 1);
    setMargenes(0, 0, 0);
    setContenido(contenido);

    m_cmdImprimir0 = botonera()->agregarConNombre(QStringLiteral("cmdImprimir_0"), QStringLiteral("Im&primir"),
                                                  QStringLiteral(";ACC=I;"));
    QAbstractButton* guardar =
        botonera()->agregarConNombre(QStringLiteral("cmdGuardarPdf"), pdf->text(), QStringLiteral("G"));
    // The button triggers the action, so click and shortcut share one path into guardarPdf.
    connect(guardar, &QAbstractButton::clicked, pdf, &QAction::trigger);
    botonera()->agregarEspacio();
    m_cmdImprimir1 = botonera()->agregarConNombre(QStringLiteral("cmdImprimir_1"), QStringLiteral("&Salir"),
                                                  QStringLiteral(";ACC=S;"));
    botonera()->prepararBotones();
    resize(900, 700);
    UtilForm::NombrarControles(this);
}

// Defined here because the header only forward-declares QPrinter, and unique_ptr needs the
// complete type to delete it.
frmImpresion::~frmImpresion() = default;

void frmImpresion::errores(int codigo) {
    const QString mensaje = ErrorInforme::mensajeDe(codigo);
    if (!mensaje.isEmpty())
        Mensajes::MostrarError(mensaje);
}

void frmImpresion::errores(const ErrorInforme& error) {
    // The code decides whether anything is shown, but the text comes from the error itself, which
    // may carry the template's line.
    if (!ErrorInforme::mensajeDe(error.codigo()).isEmpty())
        Mensajes::MostrarError(error.mensaje());
}

bool frmImpresion::cargar() {
    if (!pedido.titulo.isEmpty())
        setWindowTitle(pedido.titulo);
    try {
        CursorEspera espera;
        m_reporte = Reporte::preparar(pedido, m_sesion.declaraciones);
    } catch (const ErrorInforme& e) {
        // Drops any report from an earlier load, so that a failed one cannot be followed by
        // printing or saving old rows. m_error is meaningful only after a false result; success
        // does not clear it.
        m_reporte.reset();
        m_error = e.codigo();
        m_cmdImprimir0->setEnabled(false);
        errores(e);
        return false;
    }
    m_cmdImprimir0->setEnabled(true);
    // Must follow the assignment of m_reporte: it emits paintRequested, whose handler paints that
    // report.
    m_vista->updatePreview();
    return true;
}

int frmImpresion::inicializar() {
    // destino is a plain int, so any value can arrive; it is checked before the database is
    // touched.
    if (destino != Ventana && destino != Impresora && destino != Archivo) {
        errores(CodigoInforme::DestinoInvalido);
        return CodigoInforme::DestinoInvalido;
    }
    if (!cargar())
        return m_error;
    if (destino == Impresora)
        return imprimirEnImpresora(false);
    if (destino == Archivo) {
        try {
            CursorEspera espera;
            // Leaves reemplazar at false, so an existing file gives error 20514 instead of being
            // overwritten.
            m_reporte->escribirPdf(nombreArchivo);
        } catch (const ErrorInforme& e) {
            errores(e);
            return e.codigo();
        }
        return 0;
    }
    setWindowState(windowState() | Qt::WindowMaximized);
    ejecutar();
    // Once the window has been shown the answer is 0, whatever the user did there; failures inside
    // it were reported on the spot.
    return 0;
}

int frmImpresion::imprimirEnImpresora(bool conDialogo) {
    if (!m_reporte)
        return CodigoInforme::InformeInexistente;
    if (m_imprimiendo) {
        errores(CodigoInforme::TrabajoIniciado);
        return CodigoInforme::TrabajoIniciado;
    }
    if (!impresoras()->hayImpresora()) {
        errores(CodigoInforme::SinImpresora);
        return CodigoInforme::SinImpresora;
    }
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setDocName(m_reporte->titulo());
    // Without conDialogo the chooser is skipped and the job goes to the default printer.
    // Cancelling also answers 0, but without the completion notice.
    if (conDialogo && !impresoras()->elegir(impresora, this))
        return 0;
    // Any return added between here and the reset must clear the flag, or later prints from this
    // window would answer TrabajoIniciado.
    m_imprimiendo = true;
    try {
        CursorEspera espera;
        m_reporte->pintar(&impresora);
    } catch (const ErrorInforme& e) {
        m_imprimiendo = false;
        errores(e);
        return e.codigo();
    }
    m_imprimiendo = false;
    Mensajes::MostrarAviso(QStringLiteral("La impresión finalizó correctamente."));
    return 0;
}

// Index 0 prints with the dialog; any other index closes the window.
void frmImpresion::cmdImprimir_Click(int indice) {
    if (indice == 0)
        imprimirEnImpresora(true);
    else
        done(QDialog::Rejected);
}

// Other actions are ignored. The PDF button does not pass through here, as its click is connected
// in the constructor.
void frmImpresion::despachar(Accion accion, int) {
    if (accion == Accion::Imprimir)
        cmdImprimir_Click(0);
    else if (accion == Accion::Salir)
        cmdImprimir_Click(1);
}

void frmImpresion::guardarPdf() {
    if (!m_reporte)
        return;
    // Where the last PDF went, under the report's own name.
    QString ruta = Mensajes::elegirArchivoGuardar(
        QStringLiteral("Guardar como PDF"), QString(), QStringLiteral("Documentos PDF (*.pdf)"), this,
        Mensajes::nombreDeArchivo(m_reporte->tituloInforme(), QStringLiteral("pdf")));
    if (ruta.isEmpty())
        return;
    // The chooser has asked before replacing the file it shows; a name it completed has not.
    bool reemplazar = QFileInfo::exists(ruta);
    // Choosing "padron" gives "padron.pdf", and "padron.v2" gives "padron.v2.pdf", while
    // "padron.PDF" stays as it is. The user was never asked about a completed name, so permission
    // to replace is withdrawn and an existing file raises 20514.
    if (QFileInfo(ruta).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) != 0) {
        ruta += QStringLiteral(".pdf");
        reemplazar = false;
    }
    try {
        CursorEspera espera;
        m_reporte->escribirPdf(ruta, reemplazar);
    } catch (const ErrorInforme& e) {
        errores(e);
        return;
    }
    Mensajes::MostrarAviso(QStringLiteral("Se guardó el documento en %1.").arg(QDir::toNativeSeparators(ruta)));
}

// Before the preview has been generated pageCount is 0; the floor of 1 keeps the label from
// reading "de 0".
void frmImpresion::mostrarPagina() {
    m_lblPagina->setText(
        QStringLiteral("Página %1 de %2").arg(m_vista->currentPage()).arg(std::max(1, m_vista->pageCount())));
}
