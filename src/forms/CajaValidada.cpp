#include "CajaValidada.h"

#include "Filtros.h"
#include "Mensajes.h"

#include <QTimer>

CajaValidada::CajaValidada(QWidget* padre) : QLineEdit(padre) {
    connect(this, &QLineEdit::textChanged, this, &CajaValidada::marcar);
}

// A value the box will refuse is shown as such while it is typed, with the reason at hand; the
// refusal itself waits for the check, so no message ever takes the keys that follow.
void CajaValidada::marcar() {
    QString motivo;
    const bool mal = !vacio() && !esValido(&motivo);
    if (mal == m_marcada && (!mal || toolTip() == motivo))
        return;
    if (!m_marcada)
        m_ayuda = toolTip();
    m_marcada = mal;
    setToolTip(mal ? motivo : m_ayuda);
    setAccessibleDescription(mal ? motivo : QString());
    if (mal) {
        QPalette p = palette();
        p.setColor(QPalette::Base, QColor(0xFF, 0xE0, 0xDC));
        setPalette(p);
    } else {
        setPalette(QPalette());
    }
}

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
    // A value that will be refused stays as typed: its mask could round it into one that passes.
    if (!esValido())
        return;
    const QString formado = textoMostrado();
    if (formado != text())
        ponerTexto(formado);
}
