#pragma once

#include "Accion.h"

#include <QWidget>
#include <functional>
#include <vector>

class QAbstractButton;
class QBoxLayout;
class QKeyEvent;
class QToolButton;

// The strip of cmdMant buttons at the right of a screen (picMant): each button has its index, its
// caption and its Tag; a click asks for the Tag's action. Whoever holds the strip dispatches.
class BotoneraMant : public QWidget {
    Q_OBJECT
public:
    explicit BotoneraMant(QWidget* padre = nullptr, Qt::Orientation orientacion = Qt::Vertical);

    QAbstractButton* agregar(int indice, const QString& titulo, const QString& tag, const QString& tooltip = {});
    struct Boton {
        int indice;
        QString titulo;
        QString tag;
    };
    // The buttons every maintenance screen has (Agregar 0, Modificar 1, Eliminar 2, Salir 4, Aceptar 5,
    // Cancelar 6, with their usual Tags) and the screen's own ones, in index order.
    void agregarMantenimiento(const std::vector<Boton>& propios = {});
    // Closing while editing: asks whether to save; "Sí" presses Aceptar, "No" Cancelar. True when
    // nothing is left being edited, so the screen may close.
    bool terminarEdicion(const std::function<bool()>& editando);
    // A button with a name of its own (screens whose buttons are not a cmdMant array); its clicks
    // ask for its action with index -1.
    QAbstractButton* agregarConNombre(const QString& nombre, const QString& titulo, const QString& tag,
                                      const QString& tooltip = {});
    // Room between the buttons added so far and the next ones.
    void agregarEspacio();
    // The size of the buttons added from now on.
    void setTamanioBotones(const QSize& tamanio) { m_tamanio = tamanio; }
    QAbstractButton* boton(int indice) const;
    // The button a user could press now for the action, or nullptr.
    QAbstractButton* disponible(Accion accion) const;
    // Presses the available button of the action as a user would; false when none is available.
    bool pedir(Accion accion);
    // The keys every screen keeps, for the screen holding the strip: Enter presses the focused
    // button, and while editing, outside a multi-line box, means Aceptar; Escape means Cancelar
    // while editing and Salir otherwise. True when the key was used.
    bool atenderTecla(QKeyEvent* evento, bool editando);
    // Pictures by action code; soloImagen leaves the caption as tooltip only.
    void prepararBotones(bool soloImagen = false);

Q_SIGNALS:
    void accionPedida(Accion accion, int indice);

private:
    void ajustarAncho(const QList<QToolButton*>& botones);
    QAbstractButton* crear(const QString& nombre, const QString& titulo, const QString& tag, const QString& tooltip);

    QBoxLayout* m_caja;
    QSize m_tamanio{74, 54};
    int m_final = 1; // items after the buttons (the closing stretch of a side strip)
};
