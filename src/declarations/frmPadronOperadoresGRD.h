#pragma once

#include "db/ClaveDDJJ.h"
#include "forms/DialogoMantenimiento.h"

class QProgressBar;
class QTableWidget;
class Sesion;

// "Operadores": which active operators of the register take part in the current declaration. The
// marks live in the list until Aceptar rebuilds the declaration's operators from the register in
// one transaction; Cancelar forgets them.
class frmPadronOperadoresGRD : public DialogoMantenimiento {
    Q_OBJECT
public:
    explicit frmPadronOperadoresGRD(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre = nullptr);

    // Shows the screen; true when the declaration's operators were rebuilt.
    static bool Inicializo(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre = nullptr);

    QTableWidget* grdDatos() const { return m_grilla; }
    bool aceptado() const { return m_aceptado; }
    // Flips the mark of a row ("X" and " ").
    void cambiarMarca(int fila);

protected:
    void despachar(Accion accion, int indice) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void cargar();
    void marcarTodos(bool marca);
    void aceptar();

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    QTableWidget* m_grilla;
    QProgressBar* m_progreso;
    bool m_aceptado = false;
};
