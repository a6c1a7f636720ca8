#pragma once

#include "agent/Actividades.h"
#include "forms/FormMantenimiento.h"

class QComboBox;
class Sesion;

// "Actividades": the Naiib activities of the agent, of a register operator or (only to look at)
// of an operator of the current declaration.
class frmActividades : public FormMantenimiento {
    Q_OBJECT
public:
    // cuit is the owner's: the agent's for the agent's table, the operator's for the other two.
    frmActividades(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                   QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                           QWidget* padre = nullptr);

    QComboBox* cboNaiibSec_Codigo() const { return m_codigo; }
    QComboBox* cboNaiibSec_Descripcion() const { return m_descripcion; }
    QComboBox* cboTipoActividad() const { return m_tipo; }

protected:
    QString tabla() const override { return m_vista; }
    QString condicion() const override { return m_duenio.condicion; }
    QVariantList parametrosCondicion() const override { return m_duenio.parametros; }
    std::vector<ColumnaGrilla> columnasGrilla() const override;
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar la Actividad?"); }
    bool validoDatos() override;
    void asignoClaves(Recordset& rs) override;
    void muestroCampos(const Recordset& rs) override;
    void limpioCampos() override;

private:
    void cargoCbo_Naiib();
    QString tagAgregarSegunCantidad();

    Sesion& m_sesion;
    QString m_cuit;
    Actividades::Duenio m_duenio;
    QString m_vista;
    QComboBox* m_codigo;
    QComboBox* m_descripcion;
    QComboBox* m_tipo;
    bool m_releyendo = false;
};
