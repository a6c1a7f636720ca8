/*
 * Filters typing and pasting down to ASCII digits and dashes with at most 11 digits, and hands out
 * its value as bare digits. The dashes are only for show: setCUIT and textoMostrado put them in
 * once all 11 digits are there.
 */
#include "ControlCuit.h"

#include "Filtros.h"
#include "db/UtilesBD.h"

ControlCuit::ControlCuit(QWidget* padre) : CajaValidada(padre) {
    setMaxLength(13);
    setMensajeerr(QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    instalarValidador(new ValidadorTecla(
        this, [](QChar c) { return (c.isDigit() && c.unicode() < 128) || c == QLatin1Char('-') ? c : QChar(); },
        [](const QString& t, QString*) { return soloDigitos(t).size() <= 11; }));
}

QString ControlCuit::CUIT() const { return soloDigitos(text()); }

void ControlCuit::setCUIT(const QString& cuit) {
    const QString digitos = soloDigitos(cuit);
    // An incomplete number such as 2012345 is written as plain digits, not forced into the dashed
    // form.
    ponerTexto(digitos.size() == 11 ? formatoCuit(digitos) : digitos);
}

QVariant ControlCuit::valor() const {
    const QString d = CUIT();
    return d.isEmpty() ? QVariant() : QVariant(d);
}

bool ControlCuit::esValido(QString* mensaje) const {
    if (vacio() || cuitValido(text(), m_tipos))
        return true;
    if (mensaje)
        *mensaje = mensajeerr();
    return false;
}

QString ControlCuit::textoMostrado() const {
    const QString d = CUIT();
    return d.size() == 11 ? formatoCuit(d) : text();
}
