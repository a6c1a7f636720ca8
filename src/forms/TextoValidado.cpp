#include "TextoValidado.h"

#include "Filtros.h"
#include "common/Regional.h"

#include <cmath>

namespace {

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
}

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

bool TextoValidado::aceptable(const QString& texto, QString* motivo) const {
    if (!numerico())
        return true;
    QString t = texto;
    t.remove(Regional::ajustes().miles);
    if (t.startsWith(QLatin1Char('-')))
        t.remove(0, 1);
    // Digits and at most one separator; the sign only in front.
    if (!numeroAceptable(t, 1000, m_tipo == Decimal ? qMax(m_decimales, 1000) : 0))
        return false;
    const int separador = t.indexOf(Regional::ajustes().decimal);
    const int decimales = separador < 0 ? 0 : int(t.size()) - separador - 1;
    if (decimales > m_decimales) {
        if (motivo)
            *motivo = mensajeOPorDefecto(QStringLiteral("Se admiten hasta %1 decimales.").arg(m_decimales));
        return false;
    }
    bool ok = false;
    const double v = Regional::leerNumero(texto, &ok);
    if (ok && m_max && v > *m_max) {
        if (motivo)
            *motivo = mensajeRango();
        return false;
    }
    return true;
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
    bool ok = false;
    const double v = Regional::leerNumero(t, &ok);
    if (!ok)
        return {};
    if (m_tipo == Entero)
        return qlonglong(std::llround(v));
    return v;
}

void TextoValidado::fijarValor(const QVariant& v) {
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
    ponerTexto(hasFocus() ? QString(numeroSimple(d)).replace(QLatin1Char('.'), Regional::ajustes().decimal)
                          : formatear(d));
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
    if (!ok)
        return text();
    QString t = numeroSimple(v);
    return t.replace(QLatin1Char('.'), Regional::ajustes().decimal);
}

bool TextoValidado::esValido(QString* mensaje) const {
    if (vacio() || !numerico())
        return true;
    bool ok = false;
    const double v = Regional::leerNumero(text(), &ok);
    QString motivo;
    if (!ok)
        motivo = mensajeOPorDefecto(QStringLiteral("El valor ingresado no es un número."));
    else if ((m_max && v > *m_max) || (m_min && v < *m_min))
        motivo = mensajeRango();
    if (motivo.isEmpty())
        return true;
    if (mensaje)
        *mensaje = motivo;
    return false;
}
