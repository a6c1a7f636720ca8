#pragma once

#include "forms/FormMantenimiento.h"

class ControlCuit;
class QComboBox;
class Sesion;
class TextoValidado;

// "Integrantes": the agent's members, each with a position within its quota and an address.
class frmIntegrantes : public FormMantenimiento {
    Q_OBJECT
public:
    explicit frmIntegrantes(Sesion& sesion, QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, QWidget* padre = nullptr);

protected:
    QString tabla() const override { return m_vista; }
    QString condicion() const override { return QStringLiteral("Cuit = ?"); }
    QVariantList parametrosCondicion() const override;
    std::vector<ColumnaGrilla> columnasGrilla() const override;
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar el integrante?"); }
    bool validoDatos() override;
    void asignoClaves(Recordset& rs) override;
    void muestroCampos(const Recordset& rs) override;
    void limpioCampos() override;
    void eliminoDependientes(Recordset& rs) override;
    void accionPropia(const QString& accion) override;

private:
    Sesion& m_sesion;
    QString m_vista;
    TextoValidado* m_nombre;
    TextoValidado* m_dni;
    ControlCuit* m_cuit;
    QComboBox* m_sexo;
    QComboBox* m_estadoCivil;
    QComboBox* m_cargo;
    bool m_releyendo = false;
};
