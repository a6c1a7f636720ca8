/*
 * Declares an input box whose text is trimmed both when set and when read, so valor, which goes
 * through email(), works on text without outer blanks.
 */
#pragma once

#include "CajaValidada.h"

// The e-mail box: one address, no blanks.
class ControlEmail : public CajaValidada {
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail)
public:
    explicit ControlEmail(QWidget* padre = nullptr);

    QString email() const { return text().trimmed(); }
    void setEmail(const QString& e) { ponerTexto(e.trimmed()); }

    QVariant valor() const override;
    void fijarValor(const QVariant& v) override { setEmail(v.isNull() ? QString() : v.toString()); }
    bool esValido(QString* mensaje = nullptr) const override;
};
