/*
 * Reads and writes the text assignments that give a report formula its value. leer makes one pass
 * over the text with Lector, which joins the pieces into a plain value and throws 20515 at the
 * first thing it does not expect. asignoFormula goes the other way, and writes quotes in a form
 * that leer can take back.
 */
#include "Formulas.h"

#include "ErrorInforme.h"

namespace Formulas {

namespace {

// A recursive descent reader: asignacion calls expresion, which calls termino, which goes back to
// expresion inside toText. They share m_i, the next character to read. The text is held by
// reference, so it must outlive the reader.
class Lector {
public:
    explicit Lector(const QString& texto) : m_t(texto) {}

    Formula asignacion() {
        blancos();
        const qsizetype inicio = m_i;
        while (m_i < m_t.size() && (m_t[m_i].isLetterOrNumber() || m_t[m_i] == u'_'))
            ++m_i;
        Formula f;
        f.nombre = m_t.mid(inicio, m_i - inicio);
        if (f.nombre.isEmpty())
            fallar(QStringLiteral("falta el nombre"));
        blancos();
        if (!tomar(u'='))
            fallar(QStringLiteral("falta «=»"));
        f.valor = expresion();
        blancos();
        // The whole text must be used up: a='x' 'y' is refused here, because no "+" joins the two
        // constants.
        if (m_i != m_t.size())
            fallar(QStringLiteral("sobra texto en la posición %1").arg(m_i + 1));
        return f;
    }

private:
    QString expresion() {
        QString valor = termino();
        for (;;) {
            blancos();
            if (!tomar(u'+'))
                return valor;
            valor += termino();
        }
    }

    QString termino() {
        blancos();
        if (m_i < m_t.size() && (m_t[m_i] == u'\'' || m_t[m_i] == u'"')) {
            const QChar comilla = m_t[m_i++];
            // A constant ends at the next quote of its own kind and has no escapes. The other kind
            // may appear inside it: "'" is a constant holding one apostrophe.
            const qsizetype fin = m_t.indexOf(comilla, m_i);
            if (fin < 0)
                fallar(QStringLiteral("falta cerrar una constante"));
            const QString valor = m_t.mid(m_i, fin - m_i);
            m_i = fin + 1;
            return valor;
        }
        static const QString kToText = QStringLiteral("toText");
        // The name is matched in any case. The inner value is returned unchanged, as expressions
        // here are already text.
        if (m_t.mid(m_i, kToText.size()).compare(kToText, Qt::CaseInsensitive) == 0) {
            m_i += kToText.size();
            blancos();
            if (!tomar(u'('))
                fallar(QStringLiteral("falta «(» después de toText"));
            const QString valor = expresion();
            blancos();
            if (!tomar(u')'))
                fallar(QStringLiteral("falta «)» en la posición %1").arg(m_i + 1));
            return valor;
        }
        fallar(QStringLiteral("se esperaba una constante en la posición %1").arg(m_i + 1));
    }

    void blancos() {
        while (m_i < m_t.size() && m_t[m_i].isSpace())
            ++m_i;
    }
    bool tomar(QChar c) {
        if (m_i < m_t.size() && m_t[m_i] == c) {
            ++m_i;
            return true;
        }
        return false;
    }
    // Carries the whole assignment and the reason as the detail. The positions callers put in the
    // reason count from 1.
    [[noreturn]] void fallar(const QString& que) const {
        throw ErrorInforme(CodigoInforme::FormulaMalEscrita, QStringLiteral("«%1»: %2").arg(m_t, que));
    }

    const QString& m_t;
    qsizetype m_i = 0;
};

} // namespace

Formula leer(const QString& asignacion) { return Lector(asignacion).asignacion(); }

// Each quote is wrapped in the other kind, outside the main constant: for the name n, the value
// d'a becomes n='d'+toText("'")+'a', which leer joins back into d'a. The name is copied as given,
// and leer accepts only letters, digits and underscores in it.
QString asignoFormula(const QString& nombre, const QString& valor) {
    QString copia;
    copia.reserve(valor.size());
    for (const QChar c : valor) {
        if (c == u'\'')
            copia += QStringLiteral("'+toText(\"'\")+'");
        else if (c == u'"')
            copia += QStringLiteral("'+toText('\"')+'");
        else
            copia += c;
    }
    return nombre + QStringLiteral("='") + copia + u'\'';
}

} // namespace Formulas
