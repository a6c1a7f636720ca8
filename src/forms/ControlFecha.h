#pragma once

#include "CajaValidada.h"

#include <QDate>

// The date box: a day written dd/mm/yyyy with its own separator; below the minimum it answers
// with its own message.
class ControlFecha : public CajaValidada {
    Q_OBJECT
    Q_PROPERTY(QDate Fecha READ Fecha WRITE setFecha)
    Q_PROPERTY(QDate fechaMinima READ fechaMinima WRITE setFechaMinima)
    Q_PROPERTY(QDate fechaMaxima READ fechaMaxima WRITE setFechaMaxima)
public:
    explicit ControlFecha(QWidget* padre = nullptr);

    // Invalid when empty or not a day.
    QDate Fecha() const;
    void setFecha(const QDate& dia);
    QChar separador() const { return m_separador; }
    void setSeparador(QChar s) { m_separador = s; }
    QDate fechaMinima() const { return m_minima; }
    void setFechaMinima(const QDate& d) { m_minima = d; }
    // Invalid: no maximum.
    QDate fechaMaxima() const { return m_maxima; }
    void setFechaMaxima(const QDate& d) { m_maxima = d; }

    QVariant valor() const override;
    void fijarValor(const QVariant& v) override;
    bool esValido(QString* mensaje = nullptr) const override;

private:
    bool aceptable(const QString& t) const;
    // The text with a separator wherever a part runs past its length (day, month, year).
    QString separado(const QString& t) const;

    QChar m_separador = QLatin1Char('/');
    QDate m_minima = QDate(1900, 1, 1);
    QDate m_maxima;
};
