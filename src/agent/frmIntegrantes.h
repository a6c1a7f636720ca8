/*
 * Declares the members dialog, which is both the window and, through the private base ReglasLista,
 * the rules its own list works with; outside code cannot use it as a ReglasLista.
 */
#pragma once

#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

class ControlCuit;
class ListaMantenimiento;
class QComboBox;
class Sesion;
class TextoValidado;

// "Integrantes": the agent's members, each with a position within its quota and an address.
class frmIntegrantes : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    explicit frmIntegrantes(Sesion& sesion, QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, QWidget* padre = nullptr);

protected:
    void despachar(Accion accion, int indice) override;

private:
    QString tabla() const override { return m_vista; }
    // The "?" is filled by parametros() with the agent's C.U.I.T., which limits the list to that
    // agent's members.
    QString condicion() const override { return QStringLiteral("Cuit = ?"); }
    QVariantList parametros() const override;
    std::vector<ColumnaGrilla> columnas() const override;
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar el integrante?"); }
    Rechazo validar(const Recordset* actual) override;
    void asignar(Recordset& rs, bool agregando) override;
    void mostrar(const Recordset& rs) override;
    void limpiar() override;
    void eliminarDependientes(Recordset& rs) override;
    bool releerAlGuardar() const override { return true; }
    QString tagAgregar(int filas) const override;

    // Borrowed, not owned: the session has to outlive the dialog.
    Sesion& m_sesion;
    // Name of the source that tabla() returns, computed once in the constructor.
    QString m_vista;
    ListaMantenimiento* m_lista;
    TextoValidado* m_nombre;
    TextoValidado* m_dni;
    ControlCuit* m_cuit;
    QComboBox* m_sexo;
    QComboBox* m_estadoCivil;
    QComboBox* m_cargo;
};
