#pragma once

#include "Accion.h"

#include <QDialog>

class BotoneraMant;
class QAbstractButton;
class QBoxLayout;

// The thin modal wrapper every screen with a cmdMant strip is built on: its content at the left and
// the strip at the right, the modal opening, and the keys and close box every screen keeps. While
// something is being edited (editando), Escape means Cancelar and closing the window asks whether
// to save first; otherwise Escape means Salir (or Cancelar, where a half-made choice shows only
// that) and the close box leaves. Enter presses the focused button, and while editing, outside a
// multi-line box, means Aceptar.
class DialogoBotonera : public QDialog {
    Q_OBJECT
public:
    explicit DialogoBotonera(QWidget* padre = nullptr);

    BotoneraMant* botonera() const { return m_botonera; }
    QAbstractButton* cmdMant(int indice) const;
    void setContenido(QWidget* contenido);
    // The room around the content; the strip always reaches the window's right edge.
    void setMargenes(int izquierda, int arriba, int abajo);
    void setTemaAyuda(int tema);

    // Shows the screen modally; the hourglass of its openers is put aside meanwhile.
    int ejecutar();
    // Whether something typed would be lost by leaving; screens that edit say so.
    virtual bool editando() const { return false; }
    // Escape and the close box: Cancelar while editing, Salir otherwise.
    void reject() override;

protected:
    // The dispatcher of the strip: Salir (after asking about an edit) hides the screen.
    virtual void despachar(Accion accion, int indice);
    // The last steps of loading: names, button pictures, icon, size and placement.
    void terminarCarga(int divisorX = 2, int divisorY = 3);

    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    BotoneraMant* m_botonera;
    QBoxLayout* m_todo;
};
