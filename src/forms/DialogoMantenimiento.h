#pragma once

#include "Accion.h"

#include <QDialog>

class BotoneraMant;
class GrillaDatos;
class ListaMantenimiento;
class Recordset;
class QAbstractButton;
class QHBoxLayout;

// The thin modal wrapper of a screen: its content at the left, the cmdMant strip at the right,
// and the conventions every screen keeps. While something is being added or modified (editando),
// Escape means Cancelar and closing the window asks whether to save first; otherwise Escape and
// the close box mean Salir. Enter presses the focused button, and while editing, outside a
// multi-line box, means Aceptar.
class DialogoMantenimiento : public QDialog {
    Q_OBJECT
public:
    explicit DialogoMantenimiento(QWidget* padre = nullptr);

    BotoneraMant* botonera() const { return m_botonera; }
    QAbstractButton* cmdMant(int indice) const;
    void setContenido(QWidget* contenido);
    // The maintenance list of the screen, when it has one: it is the content, its state says
    // whether the screen is editing and the strip's standard actions go to it.
    void setLista(ListaMantenimiento* lista);
    ListaMantenimiento* lista() const { return m_lista; }
    virtual int estado() const;
    Recordset* recordset() const;
    GrillaDatos* grdDatos() const;
    void setTemaAyuda(int tema);

    // Shows the screen modally; the hourglass of its openers is put aside meanwhile.
    int ejecutar();
    // Whether a row is being added or modified; screens that edit say so.
    virtual bool editando() const;

protected:
    // The dispatcher of the strip: Salir hides the screen, the rest goes to the list.
    virtual void despachar(Accion accion, int indice);
    // The last steps of loading: button pictures, icon, placement.
    void terminarCarga();

    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    BotoneraMant* m_botonera;
    ListaMantenimiento* m_lista = nullptr;
    QHBoxLayout* m_todo;
};
