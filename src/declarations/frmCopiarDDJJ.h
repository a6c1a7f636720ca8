#pragma once

#include "db/ClaveDDJJ.h"
#include "forms/DialogoMantenimiento.h"

class QLabel;
class QStatusBar;
class Sesion;

// Copies the current declaration into the next rectification of its year and month: shows where
// from and where to, and copies on Aceptar.
class frmCopiarDDJJ : public DialogoMantenimiento {
    Q_OBJECT
public:
    enum Estado { Confirmando = 0, Copiada = 1 };

    // tipoOrigen is the type's text as the list shows it.
    frmCopiarDDJJ(Sesion& sesion, const ClaveDDJJ& dj, const QString& tipoOrigen, const QString& titulo,
                  QWidget* padre = nullptr);

    // Shows the dialog; answers the number of the rectification made, or -1 when nothing was copied.
    static int Ejecutar(Sesion& sesion, const ClaveDDJJ& dj, const QString& tipoOrigen, const QString& titulo,
                        QWidget* padre = nullptr);

    int estado() const override { return m_estado; }
    bool copiaExitosa() const { return m_copiada >= 0; }
    int numeroNuevo() const { return m_numero; }

protected:
    void despachar(Accion accion, int indice) override;

private:
    void copiar();
    void pasoEstado(int estado);

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    int m_estado = Confirmando;
    int m_numero = 0;
    int m_copiada = -1;
    QStatusBar* m_barra;
};
