#pragma once

#include "Accion.h"

#include <QWidget>

class ListaMantenimiento;

// A tab page with a maintenance list of its own, driven by the strip of the screen that holds it.
// The screen knows the page only through this, so the page's subsystem stays out of its own.
class PaginaMantenimiento : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Loads the page; formulario is the screen whose Tags the state applies to.
    virtual void preparar(QWidget* formulario) = 0;
    // A button of the strip while the page is chosen.
    virtual void ejecutar(Accion accion) = 0;
    virtual ListaMantenimiento* lista() const = 0;
    // The browse state the page returns to: 0 with rows, 4 without.
    int estadoNavegacion() const;
    bool editando() const;

Q_SIGNALS:
    void estadoCambiado(int estado);
    // A row (or the empty list) was shown.
    void filaMostrada();
};
