/*
 * Turns typed text into a day and back, with a separator that can differ from the slash Regional
 * works with. The key filter and the typing hook both rely on separado, so digits typed without
 * separators are judged in the form they will take. esValido then checks the finished day against
 * the limits.
 */
#include "ControlFecha.h"

#include "Filtros.h"
#include "common/Regional.h"
#include "db/Fechas.h"

ControlFecha::ControlFecha(QWidget* padre) : CajaValidada(padre) {
    setMaxLength(10);
    setMensajeerr(QStringLiteral("La fecha ingresada no alcanza el mínimo permitido"));
    setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    instalarValidador(new ValidadorTecla(
        this, [this](QChar c) { return (c.isDigit() && c.unicode() < 128) || c == m_separador ? c : QChar(); },
        [this](const QString& t, QString*) { return aceptable(t); }));
    // Digits typed straight on ("01031998") take their separators as they go: 01/03/1998.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Only typing at the end is rewritten, because the rewrite moves the cursor there and
        // would disturb a correction in the middle.
        if (cursorPosition() != t.size())
            return;
        const QString partido = separado(t);
        if (partido != t) {
            // setText emits textChanged but not textEdited, so this handler does not call itself.
            setText(partido);
            setCursorPosition(partido.size());
        }
    });
}

namespace {
const int kLargos[3] = {2, 2, 4};
}

QString ControlFecha::separado(const QString& t) const {
    QStringList partes = t.split(m_separador);
    // Each pass cuts the last part to its length and moves the rest into a new one: 01031998
    // becomes 01 and 031998, then 01, 03 and 1998. The year is never split, so extra digits stay
    // in it for aceptable to refuse.
    while (partes.size() < 3 && partes.back().size() > kLargos[partes.size() - 1]) {
        const int largo = kLargos[partes.size() - 1];
        const QString resto = partes.back().mid(largo);
        partes.back().truncate(largo);
        partes << resto;
    }
    return partes.join(m_separador);
}

bool ControlFecha::aceptable(const QString& t) const {
    const QStringList partes = separado(t).split(m_separador);
    if (partes.size() > 3)
        return false;
    for (int i = 0; i < partes.size(); ++i)
        if (partes[i].size() > kLargos[i])
            return false;
    return true;
}

QDate ControlFecha::Fecha() const {
    QString t = text().trimmed();
    t.replace(m_separador, QLatin1Char('/'));
    return Regional::leerFecha(t);
}

void ControlFecha::setFecha(const QDate& dia) {
    QString t = Regional::fecha(dia);
    ponerTexto(t.replace(QLatin1Char('/'), m_separador));
}

QVariant ControlFecha::valor() const {
    const QDate d = Fecha();
    return d.isValid() ? QVariant(d) : QVariant();
}

void ControlFecha::fijarValor(const QVariant& v) {
    if (v.isNull() || !v.isValid()) {
        ponerTexto(QString());
        return;
    }
    setFecha(Fechas::dia(v));
}

bool ControlFecha::esValido(QString* mensaje) const {
    if (vacio())
        return true;
    const QDate d = Fecha();
    QString motivo;
    // The order matters: an unreadable day is reported before the limits are compared, and a limit
    // that is an invalid date is not applied.
    if (!d.isValid())
        motivo = QStringLiteral("La fecha ingresada no es válida.");
    else if (m_minima.isValid() && d < m_minima)
        motivo = mensajeerr();
    else if (m_maxima.isValid() && d > m_maxima)
        motivo = QStringLiteral("La fecha ingresada supera el máximo permitido");
    if (motivo.isEmpty())
        return true;
    if (mensaje)
        *mensaje = motivo;
    return false;
}
