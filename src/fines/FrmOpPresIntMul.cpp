/*
 * Runs the generation of one fine from a dialog. The constructor builds the widgets and the two
 * buttons, whose actions arrive at despachar, and generar does the work in a fixed order: prepare
 * the form, ask for the folder, generate, report the result, print. The first two steps can end
 * the run before anything is generated. The form printed at the end is the request prepared at the
 * start; it is not read again.
 */
#include "FrmOpPresIntMul.h"

#include "DeclaracionMulta.h"
#include "FormularioPago.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "output/frmRutaXml.h"
#include "printing/Impresion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

FrmOpPresIntMul::FrmOpPresIntMul(Sesion& sesion, const ClaveDDJJ& dj, int tipoMulta, QWidget* padre)
    : DialogoBotonera(padre), m_sesion(sesion), m_dj(dj), m_tipoMulta(tipoMulta) {
    setObjectName(QStringLiteral("FrmOpPresIntMul"));
    setWindowTitle(QStringLiteral("Imprimir y generar declaración jurada"));
    setTemaAyuda(86);

    auto* contenido = new QWidget(this);
    m_lblComentario = new QLabel(contenido);
    m_lblComentario->setObjectName(QStringLiteral("lblComentario"));
    // Starting from the label's own font keeps its family and size and changes only the weight.
    QFont negrita = m_lblComentario->font();
    negrita.setBold(true);
    m_lblComentario->setFont(negrita);
    auto* titulo = new QLabel(QStringLiteral("Seleccione su opción"), contenido);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    auto* marco = new QGroupBox(contenido);
    marco->setObjectName(QStringLiteral("fmeOpciones"));
    auto* presentacion = new QRadioButton(QStringLiteral("Presentación  y  pago"), marco);
    presentacion->setObjectName(QStringLiteral("optPresentacion"));
    presentacion->setChecked(true);
    auto* web = new QRadioButton(QStringLiteral("Web"), marco);
    web->setObjectName(QStringLiteral("optWeb"));
    auto* opciones = new QVBoxLayout(marco);
    opciones->addWidget(presentacion);
    opciones->addWidget(web);

    m_barraProg = new QProgressBar(contenido);
    m_barraProg->setObjectName(QStringLiteral("barraProg"));
    // A range of 0 to 0 makes Qt show a busy indicator instead of a percentage, as the generation
    // reports no progress here.
    m_barraProg->setRange(0, 0);
    m_barraProg->setTextVisible(false);
    m_barraProg->hide();
    m_barraEstado = new QStatusBar(contenido);
    m_barraEstado->setObjectName(QStringLiteral("barraEstado"));
    m_barraEstado->hide();

    auto* todo = new QVBoxLayout(contenido);
    todo->setContentsMargins(0, 0, 8, 8);
    todo->addWidget(m_lblComentario);
    todo->addWidget(titulo);
    todo->addWidget(marco, 1);
    todo->addWidget(m_barraProg);
    todo->addWidget(m_barraEstado);
    setContenido(contenido);

    // No state is applied here: both buttons stay as they are made.
    botonera()->agregar(1, QStringLiteral("Generar Disquete"), QStringLiteral(";ACC=FG;VISIBLE=0;ENABLED=0;"));
    botonera()->agregarEspacio();
    botonera()->agregar(6, QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=0;VISIBLE=0;CAN=;"));
    terminarCarga(2, 2);
}

void FrmOpPresIntMul::setComentario(const QString& texto) { m_lblComentario->setText(texto); }

// Goes through the button's own click, so a disabled button does nothing, as with the mouse. An
// index without a button is ignored.
void FrmOpPresIntMul::cmdMant_Click(int indice) {
    if (QAbstractButton* b = cmdMant(indice))
        b->click();
}

// Actions other than these two are ignored. Leaving closes the dialog as accepted, whether or not
// something was generated.
void FrmOpPresIntMul::despachar(Accion accion, int) {
    if (accion == Accion::Formulario)
        generar();
    else if (accion == Accion::Salir)
        accept();
}

void FrmOpPresIntMul::generar() {
    // The payment form is made first: a fine whose form cannot be made is not declared.
    FormularioPago::Formulario formulario;
    {
        // The inner block ends the life of espera before the error message or the folder dialog
        // opens.
        CursorEspera espera;
        formulario = FormularioPago::preparar(m_sesion.declaraciones, m_sesion.referencia, m_dj,
                                              m_sesion.razonSocialAgente, m_tipoMulta);
    }
    // An empty reporte is the sign of failure; formulario.pedido may be filled even then.
    if (!formulario.reporte) {
        Mensajes::MostrarError(formulario.mensaje);
        return;
    }
    const QString base = DeclaracionMulta::nombreBase(m_dj, m_tipoMulta);
    FrmRutaXml ruta(m_sesion, this);
    // The proposed name has to be set before the dialog runs.
    ruta.DevolverNombreXML(base);
    ruta.ejecutar();
    // Leaving the folder dialog without accepting ends the run: nothing is generated and the form
    // is not printed.
    if (!ruta.CerroAceptando())
        return;
    Generacion::Resultado r;
    {
        CursorEspera espera;
        m_barraProg->show();
        // The generation blocks the event loop, so the bar is painted now. User input is held
        // back, otherwise a second click could enter generar again while this run is under way.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // The braces fill Pedido by position: key, name, type, folder, overwrite. Name and folder
        // are both QString, so swapping them would still compile.
        r = DeclaracionMulta::generar(
            m_sesion.declaraciones, m_sesion.anfitrion,
            {m_dj, m_sesion.razonSocialAgente, m_tipoMulta, ruta.DevolverRuta(), ruta.Sobreescribir()});
        m_barraProg->hide();
    }
    if (r.ok)
        Mensajes::MostrarSimple(r.mensaje);
    else
        Mensajes::MostrarError(r.mensaje);
    // The form is printed once the packaging has run, whatever it gave.
    Impresion::imprimirInforme(this, m_sesion, formulario.pedido);
}
