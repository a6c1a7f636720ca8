#pragma once

#include "forms/PaginaMantenimiento.h"
#include "forms/ReglasLista.h"
#include "operators/CamposOperador.h"

class ArbolHojas;
class ControlCuit;
class GrillaDatos;
class ListaMantenimiento;
class QComboBox;
class Recordset;
class Sesion;
class TextoValidado;

// The register of market operators, the third tab of the agent screen: a maintenance list of the
// operators, their fields and the tree that opens their activities and stalls. The agent screen
// holds the strip and passes the tab's actions on; the tab tells its state and every operator it
// shows through its signals.
class frmPadronOperadores : public PaginaMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    frmPadronOperadores(Sesion& sesion, QWidget* padre = nullptr);
    ~frmPadronOperadores() override;

    // Lists, grid and first operator.
    void preparar(QWidget* formulario) override;
    // Modificar and Eliminar are refused while the operator is in a declaration not yet generated.
    void ejecutar(Accion accion) override;
    ListaMantenimiento* lista() const override { return m_lista; }
    // Whether the current operator belongs to a declaration not yet generated.
    bool marcaBloqueo();
    void abrirNodo(const QString& clave);
    Recordset* recordset() const;
    GrillaDatos* grdDatos() const;

private:
    QString tabla() const override { return m_vista; }
    QString condicion() const override { return QStringLiteral("Cuit = ?"); }
    QVariantList parametros() const override;
    std::vector<ColumnaGrilla> columnas() const override;
    QString tablaBusqueda() const override { return QStringLiteral("PadronOperadores"); }
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar el Operador?"); }
    Rechazo validar(const Recordset* actual) override;
    void asignar(Recordset& rs, bool agregando) override;
    void mostrar(const Recordset& rs) override;
    void limpiar() override;
    bool eliminar(ConexionBD& db, Recordset& rs) override;
    bool releerAlGuardar() const override { return true; }
    bool importar() override;

    void cargoArbol();
    void imprimo();
    QString cuitActual() const;
    QString encabezado() const;

    Sesion& m_sesion;
    QString m_vista;
    ListaMantenimiento* m_lista;
    CamposOperador m_campos;
    ArbolHojas* m_tvwDatosO;
};
