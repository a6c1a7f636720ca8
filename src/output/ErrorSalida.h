#pragma once

#include <QString>
#include <exception>

// A declaration that cannot be written as it stands; the text is for the user, in Spanish.
class ErrorSalida : public std::exception {
public:
    explicit ErrorSalida(QString mensaje) : m_mensaje(std::move(mensaje)), m_utf8(m_mensaje.toUtf8()) {}
    const QString& mensaje() const { return m_mensaje; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_mensaje;
    QByteArray m_utf8;
};
