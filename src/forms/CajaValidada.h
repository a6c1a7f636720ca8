#pragma once

#include <QLineEdit>
#include <QVariant>

class ValidadorTecla;

// What the program's input boxes share: a value of their own kind, a check of what was typed
// with the box's own message, and a key filter that typed and pasted text both go through.
class CajaValidada : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString mensajeerr READ mensajeerr WRITE setMensajeerr)
public:
    explicit CajaValidada(QWidget* padre = nullptr);

    // Null when empty.
    virtual QVariant valor() const = 0;
    virtual void fijarValor(const QVariant& v) = 0;
    // True when empty or well formed; otherwise mensaje gets the text to show.
    virtual bool esValido(QString* mensaje = nullptr) const = 0;
    bool vacio() const { return text().trimmed().isEmpty(); }
    // Whether what is typed will be refused (shown on the box while typing).
    bool marcada() const { return m_marcada; }

    QString mensajeerr() const { return m_mensajeerr; }
    void setMensajeerr(const QString& m) { m_mensajeerr = m; }

protected:
    void instalarValidador(ValidadorTecla* v);
    // The text shown while the box has no focus (formatted) and while it is edited (plain).
    virtual QString textoMostrado() const { return text(); }
    virtual QString textoEdicion() const { return text(); }
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Writes text without the key filter (values come formatted from the database).
    void ponerTexto(const QString& t);
    QString mensajeOPorDefecto(const QString& porDefecto) const {
        return m_mensajeerr.isEmpty() ? porDefecto : m_mensajeerr;
    }

    // Marks the box when its text will be refused; screens call it after changing a limit.
    void marcar();

private:
    void avisar(const QString& motivo);

    QString m_mensajeerr;
    bool m_avisado = false;
    bool m_marcada = false;
    QString m_ayuda; // the tool tip the mark replaces
};
