/*
 * Joins the strip of buttons to a modal dialog so that clicks, keys and the close box end in the
 * same actions. A click arrives through accionPedida at despachar; Escape goes through reject,
 * which presses a strip button and so comes back to despachar. The virtual editando decides at
 * each step between cancelling an edit and leaving.
 */
#include "DialogoBotonera.h"

#include "BotoneraMant.h"
#include "CursorEspera.h"
#include "UtilForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

DialogoBotonera::DialogoBotonera(QWidget* padre)
    : QDialog(padre), m_botonera(new BotoneraMant(this)), m_todo(new QHBoxLayout(this)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_todo->setContentsMargins(8, 8, 0, 0);
    m_todo->addWidget(m_botonera);
    connect(m_botonera, &BotoneraMant::accionPedida, this, &DialogoBotonera::despachar);
}

QAbstractButton* DialogoBotonera::cmdMant(int indice) const { return m_botonera->boton(indice); }

// Index 0 puts the content to the left of the strip, and the stretch of 1 gives it the spare
// width.
void DialogoBotonera::setContenido(QWidget* contenido) { m_todo->insertWidget(0, contenido, 1); }

void DialogoBotonera::setMargenes(int izquierda, int arriba, int abajo) {
    m_todo->setContentsMargins(izquierda, arriba, 0, abajo);
}

void DialogoBotonera::setTemaAyuda(int tema) { setProperty("HelpContextID", tema); }

void DialogoBotonera::despachar(Accion accion, int) {
    // A screen that offers Salir while editing asks first, as closing the window does.
    if (accion == Accion::Salir && m_botonera->terminarEdicion([this] { return editando(); }))
        hide();
}

void DialogoBotonera::terminarCarga(int divisorX, int divisorY) {
    UtilForm::RegistrarFormulario(this);
    m_botonera->prepararBotones();
    adjustSize();
    UtilForm::UbicarFormulario(this, divisorX, divisorY);
}

int DialogoBotonera::ejecutar() {
    // Must live until exec returns, since its destructor gives the openers their wait cursors
    // back.
    PausaCursor pausa;
    return exec();
}

void DialogoBotonera::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        // A choice half made (Cancelar showing, no Salir) is undone before the screen is left.
        if (!editando() && !m_botonera->disponible(Accion::Salir) && m_botonera->pedir(Accion::Cancelar))
            return;
        reject();
        return;
    }
    if (!m_botonera->atenderTecla(evento, editando()))
        QDialog::keyPressEvent(evento);
}

void DialogoBotonera::reject() {
    // Cancelar while editing (nothing typed is lost without the user asking), Salir otherwise.
    if (editando()) {
        // The dialog stays open here even if no Cancelar button is available; leaving takes
        // another request once the edit is over.
        m_botonera->pedir(Accion::Cancelar);
        return;
    }
    if (!m_botonera->pedir(Accion::Salir))
        QDialog::reject();
}

void DialogoBotonera::closeEvent(QCloseEvent* evento) {
    // The edit has to be settled first: while editando() is true, the reject that
    // QDialog::closeEvent calls would only press Cancelar.
    if (!m_botonera->terminarEdicion([this] { return editando(); })) {
        evento->ignore();
        return;
    }
    evento->accept();
    QDialog::closeEvent(evento);
}
