/*
 * Asks for confirmation and copies a declaration into a new rectification of the same month. The
 * constructor lays out source and destination side by side and starts in the Confirmando state;
 * accepting runs copiar, which moves to Copiada only on success. Ejecutar shows the dialog and
 * answers m_copiada, which copiar sets to the new number.
 */
#include "frmCopiarDDJJ.h"

#include "db/Sesion.h"
#include "declarations/OperacionesDDJJ.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The label belongs to padre, which deletes it.
QLabel* valor(const QString& texto, const QString& nombre, QWidget* padre) {
    auto* l = new QLabel(texto, padre);
    l->setObjectName(nombre);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(110);
    return l;
}

} // namespace

frmCopiarDDJJ::frmCopiarDDJJ(Sesion& sesion, const ClaveDDJJ& dj, const QString& tipoOrigen, const QString& titulo,
                             QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_dj(dj), m_barra(new QStatusBar(this)) {
    setObjectName(QStringLiteral("frmCopiarDDJJ"));
    setWindowTitle(titulo);
    // This number is only for display. copiar does not pass it on, and the number reported to the
    // caller is the one copiarDeclaracion answers.
    m_numero = OperacionesDDJJ::proximaRectificativa(sesion.declaraciones, dj.cuit, dj.anio, dj.periodo);

    auto* contenido = new QWidget(this);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 8, 0);
    auto* h = new QHBoxLayout;
    // The suffix keeps the object names of the two frames apart, as in lblPeriodoOrigen and
    // lblPeriodoDestino. Period and year come from dj in both, since a rectification stays in the
    // month of its source.
    auto marco = [&](const QString& titulo, const QString& sufijo, const QString& tipo, int numero, bool conNumero) {
        auto* g = new QGroupBox(titulo, contenido);
        g->setObjectName(QStringLiteral("fra") + sufijo);
        auto* f = new QFormLayout(g);
        f->addRow(QStringLiteral("Período :"),
                  valor(QString::number(dj.periodo), QStringLiteral("lblPeriodo") + sufijo, g));
        f->addRow(QStringLiteral("Año :"), valor(QString::number(dj.anio), QStringLiteral("lblAnio") + sufijo, g));
        f->addRow(QStringLiteral("Tipo :"), valor(tipo, QStringLiteral("lblTipo") + sufijo, g));
        if (conNumero)
            f->addRow(QStringLiteral("Nº :"), valor(QString::number(numero), QStringLiteral("lblNro") + sufijo, g));
        h->addWidget(g);
    };
    // An original has no rectification number, so its frame leaves that row out.
    marco(QStringLiteral("Origen"), QStringLiteral("Origen"), tipoOrigen, dj.rectificativa,
          dj.tipo != TipoDDJJ::Original);
    marco(QStringLiteral("Destino"), QStringLiteral("Destino"), QStringLiteral("Rectificativa"), m_numero, true);
    v->addLayout(h);
    v->addStretch();
    m_barra->setObjectName(QStringLiteral("StatusBar1"));
    m_barra->setSizeGripEnabled(false);
    m_barra->hide();
    v->addWidget(m_barra);
    setContenido(contenido);

    botonera()->agregar(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;ENABLED=0;VISIBLE=0;"));
    botonera()->agregar(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;;ENABLED=0;VISIBLE=0;"));
    botonera()->agregar(4, QStringLiteral("Salir"), QStringLiteral(";ACC=S;;ENABLED=1;VISIBLE=1;"));
    // The state is applied after the buttons have been added, because it works on the controls the
    // dialog already has.
    pasoEstado(Confirmando);
    terminarCarga();
}

int frmCopiarDDJJ::Ejecutar(Sesion& sesion, const ClaveDDJJ& dj, const QString& tipoOrigen, const QString& titulo,
                            QWidget* padre) {
    // The dialog is a local object that leaving only hides, so m_copiada can still be read once
    // ejecutar returns.
    frmCopiarDDJJ f(sesion, dj, tipoOrigen, titulo, padre);
    f.ejecutar();
    return f.m_copiada;
}

void frmCopiarDDJJ::pasoEstado(int estado) {
    m_estado = estado;
    UtilForm::AplicarEstado(this, QString::number(estado), true, true);
}

void frmCopiarDDJJ::despachar(Accion accion, int) {
    if (accion == Accion::Aceptar)
        copiar();
    else if (accion == Accion::Cancelar || accion == Accion::Salir)
        hide();
}

void frmCopiarDDJJ::copiar() {
    QString error;
    int numero = -1;
    {
        // The block ends the wait cursor before any message is shown.
        CursorEspera espera;
        m_barra->show();
        m_barra->showMessage(QStringLiteral("Copiando DDJJ..."));
        numero = OperacionesDDJJ::copiarDeclaracion(m_sesion.declaraciones, m_dj, &error);
    }
    // After a failure m_copiada and the state are left as they were, so the user can accept again
    // or leave.
    if (numero < 0) {
        m_barra->hide();
        Mensajes::MostrarError(error);
        return;
    }
    m_copiada = numero;
    m_barra->showMessage(QStringLiteral("Se realizó correctamente la copia de la declaración jurada"));
    // The state changes before the notice appears, so the dialog behind it already shows the copy
    // as done. Button 4 is Salir.
    pasoEstado(Copiada);
    Mensajes::MostrarAviso(QStringLiteral("La copia se realizó con éxito."), cmdMant(4));
}
