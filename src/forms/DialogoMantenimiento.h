#pragma once

#include "DialogoBotonera.h"

class GrillaDatos;
class ListaMantenimiento;
class Recordset;

// The modal wrapper of a maintenance screen: the dialog with its strip, whose content is the
// screen's maintenance list when it has one. The list's state says whether the screen is editing,
// and the strip's standard actions go to it.
class DialogoMantenimiento : public DialogoBotonera {
    Q_OBJECT
public:
    explicit DialogoMantenimiento(QWidget* padre = nullptr);

    // The maintenance list of the screen; contenido is what holds it when it is not the list alone
    // (the list with a status bar under it).
    void setLista(ListaMantenimiento* lista, QWidget* contenido = nullptr);
    ListaMantenimiento* lista() const { return m_lista; }
    virtual int estado() const;
    Recordset* recordset() const;
    GrillaDatos* grdDatos() const;

    // Whether a row is being added or modified.
    bool editando() const override;

protected:
    // Salir hides the screen, the rest goes to the list.
    void despachar(Accion accion, int indice) override;

private:
    ListaMantenimiento* m_lista = nullptr;
};
