#pragma once

class ConexionBD;
class ControlCuit;
class ListaMantenimiento;
class QComboBox;
class Recordset;
class TextoValidado;

// The fields of an operator as the register and a declaration show them: CUIT, name, telephone,
// Convenio Multilateral number, state (the register only) and commercial figure.
struct CamposOperador {
    ControlCuit* cuit = nullptr;
    TextoValidado* razonSocial = nullptr;
    TextoValidado* telPref = nullptr;
    TextoValidado* telNro = nullptr;
    TextoValidado* convMult = nullptr;
    QComboBox* estado = nullptr;
    QComboBox* figura = nullptr;

    // Puts them in the list's frame; conEstado adds the register's state list.
    void agregarA(ListaMantenimiento& lista, bool conEstado);
    // Fills the lists from the reference tables.
    void cargarListas(ConexionBD& referencia);
    void mostrar(const Recordset& rs);
    void limpiar();
};
