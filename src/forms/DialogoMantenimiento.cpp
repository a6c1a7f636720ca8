#include "DialogoMantenimiento.h"

#include "BotoneraMant.h"
#include "CursorEspera.h"
#include "ListaMantenimiento.h"
#include "UtilForm.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>

DialogoMantenimiento::DialogoMantenimiento(QWidget* padre)
    : QDialog(padre), m_botonera(new BotoneraMant(this)), m_todo(new QHBoxLayout(this)) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_todo->setContentsMargins(8, 8, 0, 0);
    m_todo->addWidget(m_botonera);
    connect(m_botonera, &BotoneraMant::accionPedida, this, &DialogoMantenimiento::despachar);
}

QAbstractButton* DialogoMantenimiento::cmdMant(int indice) const { return m_botonera->boton(indice); }

void DialogoMantenimiento::setContenido(QWidget* contenido) { m_todo->insertWidget(0, contenido, 1); }

void DialogoMantenimiento::setLista(ListaMantenimiento* lista) {
    m_lista = lista;
    setContenido(lista);
}

int DialogoMantenimiento::estado() const { return m_lista ? m_lista->estado() : 0; }

Recordset* DialogoMantenimiento::recordset() const { return m_lista ? m_lista->recordset() : nullptr; }

GrillaDatos* DialogoMantenimiento::grdDatos() const { return m_lista ? m_lista->grdDatos() : nullptr; }

bool DialogoMantenimiento::editando() const { return m_lista && m_lista->editando(); }

void DialogoMantenimiento::despachar(Accion accion, int) {
    if (accion == Accion::Salir) {
        // A screen that offers Salir while editing asks first, as closing the window does.
        if (m_botonera->terminarEdicion([this] { return editando(); }))
            hide();
    } else if (m_lista)
        m_lista->ejecutar(accion);
}

void DialogoMantenimiento::setTemaAyuda(int tema) { setProperty("HelpContextID", tema); }

void DialogoMantenimiento::terminarCarga() {
    UtilForm::RegistrarFormulario(this);
    m_botonera->prepararBotones();
    adjustSize();
    UtilForm::UbicarFormulario(this, 2, 3);
}

int DialogoMantenimiento::ejecutar() {
    PausaCursor pausa;
    return exec();
}

void DialogoMantenimiento::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        reject();
        return;
    }
    if (!m_botonera->atenderTecla(evento, editando()))
        QDialog::keyPressEvent(evento);
}

void DialogoMantenimiento::reject() {
    // Escape: Cancelar while editing (nothing typed is lost without the user asking), Salir otherwise.
    if (editando()) {
        m_botonera->pedir(Accion::Cancelar);
        return;
    }
    if (!m_botonera->pedir(Accion::Salir))
        QDialog::reject();
}

void DialogoMantenimiento::closeEvent(QCloseEvent* evento) {
    if (!m_botonera->terminarEdicion([this] { return editando(); })) {
        evento->ignore();
        return;
    }
    evento->accept();
    QDialog::closeEvent(evento);
}
