#pragma once

#include "agent/Actividades.h"
#include "db/ClaveDDJJ.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

class ListaMantenimiento;
class QComboBox;
class Sesion;

// "Actividades": the Naiib activities of the agent, of a register operator or (only to look at)
// of an operator of the current declaration.
class frmActividades : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    // cuit is the owner's: the agent's for the agent's table, the operator's for the other two;
    // dj is the declaration of a declared operator.
    frmActividades(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                   const ClaveDDJJ& dj = {}, QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const QString& cuit, const QString& encabezado, const QString& tabla,
                           const ClaveDDJJ& dj = {}, QWidget* padre = nullptr);

    QComboBox* cboNaiibSec_Codigo() const { return m_codigo; }
    QComboBox* cboNaiibSec_Descripcion() const { return m_descripcion; }
    QComboBox* cboTipoActividad() const { return m_tipo; }

private:
    QString tabla() const override { return m_vista; }
    QString condicion() const override { return m_duenio.condicion; }
    QVariantList parametros() const override { return m_duenio.parametros; }
    std::vector<ColumnaGrilla> columnas() const override;
    // Principal first, then by code.
    QString ordenInicial() const override { return QStringLiteral("Act_Codigo, codNaiib"); }
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar la Actividad?"); }
    Rechazo validar(const Recordset* actual) override;
    void asignar(Recordset& rs, bool agregando) override;
    void mostrar(const Recordset& rs) override;
    void limpiar() override;
    bool releerAlGuardar() const override { return true; }
    QString tagAgregar(int filas) const override;
    // The register's activities of many operators from a file.
    bool importar() override;

    void cargoCbo_Naiib();

    Sesion& m_sesion;
    QString m_cuit;
    Actividades::Duenio m_duenio;
    QString m_vista;
    ListaMantenimiento* m_lista;
    QComboBox* m_codigo;
    QComboBox* m_descripcion;
    QComboBox* m_tipo;
};
