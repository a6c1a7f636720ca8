#pragma once

#include "CajaValidada.h"
#include "common/ChequeosDocumento.h"

// The CUIT box: takes a CUIT typed with or without dashes, keeps its 11 digits and shows it as
// 99-99999999-9. The four flags say which kinds of CUIT it accepts.
class ControlCuit : public CajaValidada {
    Q_OBJECT
    Q_PROPERTY(QString CUIT READ CUIT WRITE setCUIT)
    Q_PROPERTY(bool nacPF READ nacPF WRITE setNacPF)
    Q_PROPERTY(bool nacPJ READ nacPJ WRITE setNacPJ)
    Q_PROPERTY(bool extPF READ extPF WRITE setExtPF)
    Q_PROPERTY(bool extPJ READ extPJ WRITE setExtPJ)
public:
    explicit ControlCuit(QWidget* padre = nullptr);

    // The digits typed.
    QString CUIT() const;
    void setCUIT(const QString& cuit);

    bool nacPF() const { return m_tipos.nacPF; }
    void setNacPF(bool v) { m_tipos.nacPF = v; }
    bool nacPJ() const { return m_tipos.nacPJ; }
    void setNacPJ(bool v) { m_tipos.nacPJ = v; }
    bool extPF() const { return m_tipos.extPF; }
    void setExtPF(bool v) { m_tipos.extPF = v; }
    bool extPJ() const { return m_tipos.extPJ; }
    void setExtPJ(bool v) { m_tipos.extPJ = v; }
    void setTipos(const TiposCuit& t) { m_tipos = t; }
    const TiposCuit& tipos() const { return m_tipos; }

    QVariant valor() const override;
    void fijarValor(const QVariant& v) override { setCUIT(v.isNull() ? QString() : v.toString()); }
    bool esValido(QString* mensaje = nullptr) const override;

protected:
    QString textoMostrado() const override;

private:
    TiposCuit m_tipos;
};
