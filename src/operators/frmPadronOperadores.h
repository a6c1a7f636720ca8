#pragma once

#include <QWidget>
#include <memory>

class ControlCuit;
class GrillaDatos;
class QComboBox;
class QGroupBox;
class QTreeWidget;
class Recordset;
class Sesion;
class TextoValidado;
class frmDatosAI;

// The register of market operators, the third tab of the agent screen: the grid, the operator's
// fields and the tree that opens its activities and stalls. The agent screen owns the buttons
// and the state; this page does what each button means on its tab.
class frmPadronOperadores : public QWidget {
    Q_OBJECT
public:
    frmPadronOperadores(Sesion& sesion, QWidget* padre = nullptr);
    ~frmPadronOperadores() override;

    // Grid columns, list, first row, tree.
    void preparar(frmDatosAI* agente);
    // The browse state the tab returns to: 0 with operators, 4 without.
    int estadoNavegacion() const { return m_estadoNavegacion; }
    // Whether the current operator belongs to a declaration not yet generated.
    bool marcaBloqueo();
    // A button on this tab (Modificar is the agent screen's).
    void accion(const QString& accion);
    // Shows the current operator, runs the completeness check and rebuilds the tree.
    void muestroActual();
    void abrirNodo(const QString& clave);

    Recordset* recordset() const { return m_rs.get(); }
    GrillaDatos* grdDatos() const { return m_grilla; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void abrirLista();
    // The current operator's values in the fields; answers the browse state they make.
    int muestroCampos();
    void cargoArbol();
    bool valido();
    bool grabo();
    bool EliminaOperadorO();
    void imprimo();
    QString cuitActual() const;
    QString encabezado() const;

    Sesion& m_sesion;
    frmDatosAI* m_agente = nullptr;
    std::unique_ptr<Recordset> m_rs;
    QString m_vista;
    int m_estadoNavegacion = 4;

    GrillaDatos* m_grilla;
    QGroupBox* m_fra;
    ControlCuit* m_txtCUIT;
    TextoValidado* m_txtRazonSocial;
    TextoValidado* m_telPref;
    TextoValidado* m_telNro;
    TextoValidado* m_convMult;
    QComboBox* m_cboTipoDeEstado;
    QComboBox* m_cboTipoFiguraComercial;
    QTreeWidget* m_tvwDatosO;
};
