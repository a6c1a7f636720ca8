#include "TextoValidado.h"

#include "Filtros.h"
#include "common/Regional.h"

#include <cmath>

namespace {

int digitos(const QString& texto) {
    int n = 0;
    for (const QChar c : texto)
        n += c.isDigit() ? 1 : 0;
    return n;
}

QString numeroSimple(double v) {
    // Up to 15 significant digits, no exponent: what the user typed comes back as typed.
    QString t = QString::number(v, 'f', 6);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}

} // namespace

TextoValidado::TextoValidado(QWidget* padre) : CajaValidada(padre) {
    instalarValidador(new ValidadorTecla(
        this, [this](QChar c) { return transformar(c); },
        [this](const QString& t, QString* motivo) { return aceptable(t, motivo); }));
}

void TextoValidado::setTipodatos(int t) {
    m_tipo = (t == Entero || t == Decimal || t == Digitos) ? t : Texto;
    if (m_tipo == Entero)
        m_decimales = 0;
    aplicarLargo();
}

void TextoValidado::setMaxlength(int n) {
    m_largo = n > 0 ? n : 0;
    aplicarLargo();
}

// A number is never cut at the box's length: it is kept whole and refused on the check.
void TextoValidado::aplicarLargo() { setMaxLength(m_largo > 0 && !numerico() ? m_largo : 32767); }

void TextoValidado::setMascara(const QString& m) {
    m_mascara = m;
    if (!hasFocus() && numerico() && !vacio())
        ponerTexto(textoMostrado());
}

QChar TextoValidado::transformar(QChar c) const {
    if (m_tipo == Digitos)
        return c.isDigit() && c.unicode() < 128 ? c : QChar();
    if (!numerico()) {
        if (m_filtro) {
            int codigo = c.unicode();
            return filtroTecla(codigo) ? QChar(char16_t(codigo)) : QChar();
        }
        return c.isPrint() ? c : QChar();
    }
    if (c.isDigit() && c.unicode() < 128)
        return c;
    if (c == QLatin1Char('-') && m_min && *m_min < 0)
        return c;
    if (m_tipo == Decimal && m_decimales > 0 && c == Regional::ajustes().decimal)
        return c;
    return {};
}

QString TextoValidado::mensajeRango() const {
    if (!mensajeerr().isEmpty())
        return mensajeerr();
    if (m_min && m_max)
        return QStringLiteral("El valor debe estar entre %1 y %2.").arg(formatear(*m_min), formatear(*m_max));
    if (m_max)
        return QStringLiteral("El valor no puede superar %1.").arg(formatear(*m_max));
    return QStringLiteral("El valor no puede ser menor que %1.").arg(formatear(*m_min));
}

// Only what can never become a number is refused while typing. A number past the box's limits is
// kept whole, marked, and refused when the screen checks it: refusing a key in the middle of a
// number would store another number without the user noticing.
bool TextoValidado::aceptable(const QString& texto, QString*) const {
    if (!numerico())
        return true;
    QString t = texto;
    t.remove(Regional::ajustes().miles);
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    return numeroAceptable(t, 1000, m_tipo == Decimal ? 1000 : 0);
}

int TextoValidado::decimalesEscritos() const {
    const QString t = text().trimmed();
    const int separador = int(t.indexOf(Regional::ajustes().decimal));
    if (separador < 0)
        return 0;
    int n = int(t.size()) - separador - 1;
    // Trailing zeros say nothing: 12,50 has one decimal.
    while (n > 0 && t.at(separador + n) == QLatin1Char('0'))
        --n;
    return n;
}

QString TextoValidado::formatear(double v) const {
    if (!m_mascara.isEmpty())
        return Regional::formatear(v, m_mascara);
    QString t = numeroSimple(v);
    return t.replace(QLatin1Char('.'), Regional::ajustes().decimal);
}

QVariant TextoValidado::valor() const {
    const QString t = text().trimmed();
    if (t.isEmpty())
        return {};
    if (!numerico())
        return text();
    // A value the user has not changed is given back as it was stored, every decimal included,
    // not as the rounded text it is shown with.
    if (sinTocar())
        return m_tipo == Entero ? QVariant(qlonglong(std::llround(*m_fijado))) : QVariant(*m_fijado);
    bool ok = false;
    const double v = Regional::leerNumero(t, &ok);
    if (!ok)
        return {};
    if (m_tipo == Entero)
        return qlonglong(std::llround(v));
    return v;
}

void TextoValidado::fijarValor(const QVariant& v) {
    m_fijado.reset();
    if (!v.isValid() || v.isNull() || v.toString().isEmpty()) {
        ponerTexto(QString());
        return;
    }
    if (!numerico()) {
        ponerTexto(v.toString());
        return;
    }
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? Regional::leerNumero(v.toString(), &ok) : v.toDouble(&ok);
    if (!ok) {
        ponerTexto(v.toString());
        return;
    }
    m_fijado = d;
    ponerTexto(hasFocus() ? textoEdicionDe(d) : formatear(d));
}

// The text is still the stored value's, as shown or as edited.
bool TextoValidado::sinTocar() const {
    const QString t = text().trimmed();
    return m_fijado && (t == formatear(*m_fijado) || t == textoEdicionDe(*m_fijado));
}

QString TextoValidado::textoEdicionDe(double v) const {
    return numeroSimple(v).replace(QLatin1Char('.'), Regional::ajustes().decimal);
}

QString TextoValidado::textoMostrado() const {
    if (!numerico() || vacio())
        return text();
    bool ok = false;
    const double v = Regional::leerNumero(text(), &ok);
    return ok ? formatear(v) : text();
}

QString TextoValidado::textoEdicion() const {
    if (!numerico() || vacio())
        return text();
    bool ok = false;
    const double v = Regional::leerNumero(text(), &ok);
    return ok ? textoEdicionDe(v) : text();
}

bool TextoValidado::esValido(QString* mensaje) const {
    if (vacio() || !numerico())
        return true;
    bool ok = false;
    const double v = Regional::leerNumero(text(), &ok);
    QString motivo;
    if (!ok)
        motivo = mensajeOPorDefecto(QStringLiteral("El valor ingresado no es un número."));
    else if (decimalesEscritos() > m_decimales && !sinTocar())
        motivo = m_decimales == 0 ? QStringLiteral("El valor debe ser un número entero.")
                                  : QStringLiteral("Se admite%1 hasta %2 decimal%3.")
                                        .arg(m_decimales == 1 ? "" : "n")
                                        .arg(m_decimales)
                                        .arg(m_decimales == 1 ? "" : "es");
    else if ((m_max && v > *m_max) || (m_min && v < *m_min))
        motivo = mensajeRango();
    else if (m_largo > 0 && digitos(text()) > m_largo)
        motivo = QStringLiteral("Se admiten hasta %1 dígitos.").arg(m_largo);
    if (motivo.isEmpty())
        return true;
    if (mensaje)
        *mensaje = motivo;
    return false;
}
