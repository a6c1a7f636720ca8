#include "CajaValidada.h"

#include "Filtros.h"
#include "Mensajes.h"

#include <QTimer>

CajaValidada::CajaValidada(QWidget* padre) : QLineEdit(padre) {}

void CajaValidada::instalarValidador(ValidadorTecla* v) {
    setValidator(v);
    connect(v, &ValidadorTecla::rechazado, this, &CajaValidada::avisar);
}

void CajaValidada::avisar(const QString& motivo) {
    // One message per key or paste; shown after the edit is over, never from inside it.
    if (m_avisado)
        return;
    m_avisado = true;
    QTimer::singleShot(0, this, [this, motivo] {
        m_avisado = false;
        Mensajes::MostrarAdvertencia(motivo, this);
    });
}

void CajaValidada::ponerTexto(const QString& t) {
    const QValidator* v = validator();
    setValidator(nullptr);
    setText(t);
    setValidator(v);
}

void CajaValidada::focusInEvent(QFocusEvent* e) {
    const QString plano = textoEdicion();
    if (plano != text())
        ponerTexto(plano);
    QLineEdit::focusInEvent(e);
}

void CajaValidada::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    const QString formado = textoMostrado();
    if (formado != text())
        ponerTexto(formado);
}
