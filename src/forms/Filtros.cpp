/*
 * Decides which characters may enter a line edit, typed or pasted. ValidadorTecla remembers the
 * text, selection and cursor from before an edit, deduces from the proposed text what was
 * inserted, and passes those characters one by one through a transform and a test of the whole
 * text. aplicarFiltroTecla supplies only the transform, built on filtroTecla, and
 * aplicarFiltroNumerico only the test, numeroAceptable. filtroNumerico applies that same test to a
 * single key, from a state given by its caller.
 */
#include "Filtros.h"

#include "common/Caracteres.h"
#include "common/Regional.h"

#include <QLineEdit>

int filtroTecla(int& codigo) {
    // A code that does not fit one UTF-16 unit is refused before the cast could cut it down to
    // another character.
    if (codigo < 0 || codigo > 0xFFFF)
        return 0;
    // codigo is overwritten before the check, so it changes even when the answer is 0.
    codigo = QChar(char16_t(codigo)).toUpper().unicode();
    return Caracteres::permitido(QChar(char16_t(codigo))).isNull() ? 0 : codigo;
}

// Empty text passes, as both counts are zero. With enteros 4, decimales 2 and a comma as
// separator, "1234,56" passes and "12345" fails because 5 > 4. Digits of other scripts are refused
// by the test against 128.
bool numeroAceptable(const QString& texto, int enteros, int decimales) {
    const QChar separador = Regional::ajustes().decimal;
    int antes = 0, despues = 0, separadores = 0;
    for (QChar c : texto) {
        if (c == separador) {
            if (++separadores > 1 || decimales <= 0)
                return false;
        } else if (c.isDigit() && c.unicode() < 128) {
            (separadores ? despues : antes)++;
        } else {
            return false;
        }
    }
    return antes <= enteros && despues <= decimales;
}

ResultadoFiltro filtroNumerico(const QString& texto, int cursor, int inicioSeleccion, int largoSeleccion, QChar tecla,
                               int enteros, int decimales) {
    const bool retroceso = tecla == QLatin1Char('\b');
    ResultadoFiltro r;
    cursor = qBound(0, cursor, int(texto.size()));
    if (largoSeleccion > 0 && largoSeleccion >= texto.size()) {
        r.texto = retroceso ? QString() : QString(tecla);
        r.cursor = r.texto.size();
    } else if (cursor == texto.size() && largoSeleccion <= 0) {
        r.texto = retroceso ? (texto.size() < 2 ? QString() : texto.left(texto.size() - 1)) : texto + tecla;
        r.cursor = cursor + (retroceso ? -1 : 1);
    } else if (cursor == 0 && largoSeleccion <= 0) {
        r.texto = retroceso ? texto : tecla + texto;
        r.cursor = retroceso ? 0 : 1;
    } else {
        // Inside the text, or a partial selection: the selection goes, then the key acts at its start.
        const int desde = largoSeleccion > 0 ? qBound(0, inicioSeleccion, int(texto.size())) : cursor;
        // With "1234", two characters selected from 1 and the key '9', desde is 1 and largo is
        // min(2, 3) = 2, giving "1" + "9" + "4" = "194" and cursor 2.
        const int largo = largoSeleccion > 0 ? qMin(largoSeleccion, int(texto.size()) - desde) : 0;
        // desde - 1 cannot be negative here: an unselected cursor at 0 was handled by the branch
        // above.
        if (retroceso) {
            // With a selection only the selection goes: a character the user did not mark is kept.
            r.texto =
                largo > 0 ? texto.left(desde) + texto.mid(desde + largo) : texto.left(desde - 1) + texto.mid(desde);
            r.cursor = largo > 0 ? desde : desde - 1;
        } else {
            r.texto = texto.left(desde) + tecla + texto.mid(desde + largo);
            r.cursor = desde + 1;
        }
    }
    // Backspace on an empty text leaves the cursor at -1 until this brings it back to 0.
    r.cursor = qBound(0, r.cursor, int(r.texto.size()));
    r.aceptado = numeroAceptable(r.texto, enteros, decimales);
    return r;
}

ValidadorTecla::ValidadorTecla(QLineEdit* caja, Transformar transformar, Aceptable aceptable)
    : QValidator(caja), m_caja(caja), m_transformar(std::move(transformar)), m_aceptable(std::move(aceptable)),
      m_anterior(caja->text()) {
    auto* self = this;
    // validate sees only the proposed text, so the accepted one is kept here for comparison.
    connect(caja, &QLineEdit::textChanged, this, [self](const QString& t) { self->m_anterior = t; });
    auto recordar = [self, caja] {
        self->m_selInicio = caja->selectionStart();
        self->m_selLargo = caja->hasSelectedText() ? int(caja->selectedText().size()) : 0;
        self->m_cursor = caja->cursorPosition();
    };
    connect(caja, &QLineEdit::selectionChanged, this, recordar);
    connect(caja, &QLineEdit::cursorPositionChanged, this, recordar);
}

QValidator::State ValidadorTecla::validate(QString& entrada, int& posicion) const {
    const QString& anterior = m_anterior;
    if (entrada == anterior)
        return Acceptable;
    // The edit replaced the selection, or went in at the cursor; failing both, it is what lies
    // between the common beginning and the common end.
    auto encaja = [&](int desde, int largo) {
        // Tells whether the new text is the old one with largo characters at desde replaced. The
        // size test keeps the two kept parts from overlapping: for old "11" with the cursor at 1,
        // "1" both starts and ends right but is too short.
        return desde >= 0 && desde + largo <= anterior.size() && entrada.size() >= anterior.size() - largo &&
               entrada.startsWith(QStringView(anterior).left(desde)) &&
               entrada.endsWith(QStringView(anterior).mid(desde + largo));
    };
    int prefijo = 0, sufijo = 0;
    if (m_selLargo > 0 && encaja(m_selInicio, m_selLargo)) {
        prefijo = m_selInicio;
        sufijo = anterior.size() - m_selInicio - m_selLargo;
    } else if (m_selLargo == 0 && entrada.size() >= anterior.size() && encaja(m_cursor, 0)) {
        // The remembered cursor settles repeated characters. Typing 1 in the middle of "11" gives
        // prefijo 1 and a final cursor of 2; comparing from the start would give prefijo 2 and
        // cursor 3.
        prefijo = m_cursor;
        sufijo = anterior.size() - m_cursor;
    } else {
        const int minimo = qMin(entrada.size(), anterior.size());
        while (prefijo < minimo && entrada.at(prefijo) == anterior.at(prefijo))
            ++prefijo;
        // The limit minimo - prefijo stops a character from counting in both parts. For "abcd"
        // turned into "acd", prefijo is 1, sufijo stops at 2 and nothing was inserted.
        while (sufijo < minimo - prefijo &&
               entrada.at(entrada.size() - 1 - sufijo) == anterior.at(anterior.size() - 1 - sufijo))
            ++sufijo;
    }
    const QString izquierda = anterior.left(prefijo);
    const QString derecha = anterior.right(sufijo);
    const QString insertado = entrada.mid(prefijo, entrada.size() - prefijo - sufijo);

    QString aceptado;
    QString motivo;
    for (QChar c : insertado) {
        const QChar t = m_transformar ? m_transformar(c) : c;
        if (t.isNull())
            continue;
        QString porque;
        // Each character is judged together with those already kept, so a pasted "12x3" can still
        // enter a numeric field as "123".
        if (m_aceptable && !m_aceptable(izquierda + aceptado + t + derecha, &porque)) {
            if (motivo.isEmpty())
                motivo = porque;
            continue;
        }
        aceptado += t;
    }
    if (!motivo.isEmpty())
        Q_EMIT rechazado(motivo);
    if (!insertado.isEmpty() && aceptado.isEmpty())
        return Invalid; // every key dropped: the text and its selection stay as they were
    const QString resultado = izquierda + aceptado + derecha;
    // A pure deletion gives the loop nothing to test, so the remaining text is judged here. The
    // reason pointer is null, which an Aceptable has to allow for.
    if (insertado.isEmpty() && m_aceptable && !m_aceptable(resultado, nullptr))
        return Invalid;
    if (m_caja->maxLength() > 0 && resultado.size() > m_caja->maxLength())
        return Invalid;
    entrada = resultado;
    // Counts only the characters kept, so the cursor lands right after them even when some were
    // dropped.
    posicion = prefijo + aceptado.size();
    return Acceptable;
}

void aplicarFiltroTecla(QLineEdit* caja) {
    caja->setValidator(new ValidadorTecla(caja,
                                          [](QChar c) {
                                              // filtroTecla changes codigo in place, so the
                                              // character returned is the upper-case one; a null
                                              // character tells validate to drop the key.
                                              int codigo = c.unicode();
                                              return filtroTecla(codigo) ? QChar(char16_t(codigo)) : QChar();
                                          },
                                          {}));
}

void aplicarFiltroNumerico(QLineEdit* caja, int enteros, int decimales) {
    // The test leaves the reason empty, so a refused key is dropped without rechazado being
    // emitted.
    caja->setValidator(new ValidadorTecla(
        caja, {}, [enteros, decimales](const QString& t, QString*) { return numeroAceptable(t, enteros, decimales); }));
}
