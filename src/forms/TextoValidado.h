#pragma once

#include "CajaValidada.h"

#include <optional>

// The validated text box: free text, a whole number or a decimal number, with limits, a
// display mask and its own message.
class TextoValidado : public CajaValidada {
    Q_OBJECT
    Q_PROPERTY(int maxlength READ maxlength WRITE setMaxlength)
    Q_PROPERTY(int tipodatos READ tipodatos WRITE setTipodatos)
    Q_PROPERTY(double nromax READ nromax WRITE setNromax)
    Q_PROPERTY(double nromin READ nromin WRITE setNromin)
    Q_PROPERTY(int decimales READ decimales WRITE setDecimales)
    Q_PROPERTY(QString mascara READ mascara WRITE setMascara)
public:
    // Digitos: text made only of digits, kept as typed (a telephone prefix keeps its leading zero).
    enum TipoDatos { Texto = 1, Entero = 2, Decimal = 3, Digitos = 4 };

    explicit TextoValidado(QWidget* padre = nullptr);

    int maxlength() const { return m_largo > 0 ? m_largo : maxLength(); }
    void setMaxlength(int n);
    int tipodatos() const { return m_tipo; }
    void setTipodatos(int t);
    double nromax() const { return m_max.value_or(0); }
    void setNromax(double v) { m_max = v; }
    double nromin() const { return m_min.value_or(0); }
    void setNromin(double v) { m_min = v; }
    int decimales() const { return m_decimales; }
    void setDecimales(int d) { m_decimales = qMax(0, d); }
    QString mascara() const { return m_mascara; }
    void setMascara(const QString& m);
    // Free text through filtroTecla (upper case, a fixed set of characters).
    void setFiltroTecla(bool activo) { m_filtro = activo; }

    QVariant valor() const override;
    void fijarValor(const QVariant& v) override;
    bool esValido(QString* mensaje = nullptr) const override;

protected:
    QString textoMostrado() const override;
    QString textoEdicion() const override;

private:
    bool numerico() const { return m_tipo == Entero || m_tipo == Decimal; }
    QChar transformar(QChar c) const;
    bool aceptable(const QString& texto, QString* motivo) const;
    QString mensajeRango() const;
    QString formatear(double v) const;
    QString textoEdicionDe(double v) const;
    int decimalesEscritos() const;
    bool sinTocar() const;
    void aplicarLargo();

    int m_tipo = Texto;
    std::optional<double> m_max;
    std::optional<double> m_min;
    int m_decimales = 0;
    int m_largo = 0;
    std::optional<double> m_fijado; // the value given by fijarValor, exactly
    QString m_mascara;
    bool m_filtro = false;
};
