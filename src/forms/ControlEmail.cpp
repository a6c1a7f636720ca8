/*
 * Lets in printable ASCII without blanks and at most one @ while typing, and leaves the full shape
 * of the address to esValido.
 */
#include "ControlEmail.h"

#include "Filtros.h"

#include <QRegularExpression>

ControlEmail::ControlEmail(QWidget* padre) : CajaValidada(padre) {
    setMaxLength(50);
    setMensajeerr(QStringLiteral("La dirección de correo electrónico ingresada no es válida."));
    instalarValidador(new ValidadorTecla(
        this, [](QChar c) { return c.isPrint() && !c.isSpace() && c.unicode() < 128 ? c : QChar(); },
        [](const QString& t, QString*) { return t.count(QLatin1Char('@')) <= 1; }));
}

QVariant ControlEmail::valor() const {
    const QString e = email();
    return e.isEmpty() ? QVariant() : QVariant(e);
}

bool ControlEmail::esValido(QString* mensaje) const {
    static const QRegularExpression forma(QStringLiteral("^[^@\\s]+@[^@\\s.]+(\\.[^@\\s.]+)+$"));
    if (vacio() || forma.match(email()).hasMatch())
        return true;
    if (mensaje)
        *mensaje = mensajeerr();
    return false;
}
