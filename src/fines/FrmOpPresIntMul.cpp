#include "FrmOpPresIntMul.h"

#include "DeclaracionMulta.h"
#include "FormularioPago.h"
#include "db/Sesion.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "forms/UtilForm.h"
#include "output/frmRutaXml.h"
#include "printing/Impresion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>

FrmOpPresIntMul::FrmOpPresIntMul(Sesion& sesion, const ClaveDDJJ& dj, int tipoMulta, QWidget* padre)
    : QDialog(padre), m_sesion(sesion), m_dj(dj), m_tipoMulta(tipoMulta) {
    setObjectName(QStringLiteral("FrmOpPresIntMul"));
    setWindowTitle(QStringLiteral("Imprimir y generar declaración jurada"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setProperty("HelpContextID", 86);

    m_lblComentario = new QLabel(this);
    m_lblComentario->setObjectName(QStringLiteral("lblComentario"));
    QFont negrita = m_lblComentario->font();
    negrita.setBold(true);
    m_lblComentario->setFont(negrita);
    auto* titulo = new QLabel(QStringLiteral("Seleccione su opción"), this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    auto* marco = new QGroupBox(this);
    marco->setObjectName(QStringLiteral("fmeOpciones"));
    auto* presentacion = new QRadioButton(QStringLiteral("Presentación  y  pago"), marco);
    presentacion->setObjectName(QStringLiteral("optPresentacion"));
    presentacion->setChecked(true);
    auto* web = new QRadioButton(QStringLiteral("Web"), marco);
    web->setObjectName(QStringLiteral("optWeb"));
    auto* opciones = new QVBoxLayout(marco);
    opciones->addWidget(presentacion);
    opciones->addWidget(web);

    m_botonera = new BotoneraMant(this, Qt::Horizontal);
    m_botonera->setTamanioBotones(QSize(120, 54));
    m_botonera->agregar(1, QStringLiteral("Generar Disquete"), QStringLiteral(";ACC=FG;VISIBLE=0;ENABLED=0;"));
    m_botonera->agregar(6, QStringLiteral("Salir"), QStringLiteral(";ACC=S;ENABLED=0;VISIBLE=0;CAN=;"));
    connect(m_botonera, &BotoneraMant::accionPedida, this, [this](Accion a, int) { despachar(a); });

    m_barraProg = new QProgressBar(this);
    m_barraProg->setObjectName(QStringLiteral("barraProg"));
    m_barraProg->setRange(0, 0);
    m_barraProg->setTextVisible(false);
    m_barraProg->hide();
    m_barraEstado = new QStatusBar(this);
    m_barraEstado->setObjectName(QStringLiteral("barraEstado"));
    m_barraEstado->hide();

    auto* todo = new QVBoxLayout(this);
    todo->addWidget(m_lblComentario);
    todo->addWidget(titulo);
    auto* fila = new QHBoxLayout;
    fila->addWidget(marco, 1);
    fila->addWidget(m_botonera);
    todo->addLayout(fila);
    todo->addWidget(m_barraProg);
    todo->addWidget(m_barraEstado);

    m_botonera->prepararBotones();
    adjustSize();
    UtilForm::UbicarFormulario(this, 2, 2);
}

void FrmOpPresIntMul::setComentario(const QString& texto) { m_lblComentario->setText(texto); }

void FrmOpPresIntMul::cmdMant_Click(int indice) {
    if (QAbstractButton* b = m_botonera->boton(indice))
        b->click();
}

void FrmOpPresIntMul::despachar(Accion accion) {
    if (accion == Accion::Formulario)
        generar();
    else if (accion == Accion::Salir)
        accept();
}

void FrmOpPresIntMul::generar() {
    // The payment form is made first: a fine whose form cannot be made is not declared.
    FormularioPago::Formulario formulario;
    {
        CursorEspera espera;
        formulario = FormularioPago::preparar(m_sesion.declaraciones, m_sesion.referencia, m_dj,
                                              m_sesion.razonSocialAgente, m_tipoMulta);
    }
    if (!formulario.reporte) {
        Mensajes::MostrarError(formulario.mensaje);
        return;
    }
    const QString base = DeclaracionMulta::nombreBase(m_dj, m_tipoMulta);
    FrmRutaXml ruta(m_sesion, this);
    ruta.DevolverNombreXML(base);
    ruta.exec();
    if (!ruta.CerroAceptando())
        return;
    Generacion::Resultado r;
    {
        CursorEspera espera;
        m_barraProg->show();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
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
