#pragma once

#include "db/ClaveDDJJ.h"
#include "declarations/DetalleOperador.h"
#include "forms/DialogoMantenimiento.h"

#include <QVariant>

class Sesion;
class TextoValidado;

// "Datos Compradores - Consumidor Final": the total the current declaration's operator sold to
// final consumers. The box is always open; Aceptar stores it and closes, Cancelar closes.
class frmDatosCompradoresCF : public DialogoMantenimiento {
    Q_OBJECT
public:
    frmDatosCompradoresCF(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                          double totalActual, QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                           double totalActual, QWidget* padre = nullptr);

    // Whether Aceptar stored the total.
    bool guardado() const { return m_guardado; }
    bool editando() const override { return !m_terminado; }

protected:
    void despachar(Accion accion, int indice) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void acepto();
    void termino();

    Sesion& m_sesion;
    DetalleOperador m_detalle;
    TextoValidado* m_total;
    QVariant m_inicial;
    bool m_guardado = false;
    bool m_terminado = false;
};
