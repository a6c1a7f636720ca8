#pragma once

#include "declarations/Calendario.h"
#include "forms/DialogoMantenimiento.h"

class QLabel;
class QSpinBox;
class QTableWidget;
class Sesion;

// "Calendario de presentaciones": the twelve months of a year, each with its due date, where its
// filing stands and its rectifications. Opening a month opens the declarations list on it.
class frmCalendario : public DialogoMantenimiento {
    Q_OBJECT
public:
    // Without declaraciones (the agent's data are not complete) the months are shown, not opened.
    frmCalendario(Sesion& sesion, int anio, bool declaraciones = true, QWidget* padre = nullptr);

    // Shows the year's calendar modally until the user leaves it.
    static void Ejecutar(Sesion& sesion, int anio, bool declaraciones, QWidget* padre = nullptr);

    int anio() const;
    void setAnio(int anio);
    const QList<Calendario::Mes>& meses() const { return m_meses; }
    QTableWidget* grdMeses() const { return m_grilla; }
    // Reads the year again, keeping the month chosen.
    void refrescar();
    // The declarations list on the month: its original, else its last rectification.
    void abrirMes(int periodo);

protected:
    void despachar(Accion accion, int indice) override;

private:
    void construir();
    void mostrar();
    // Under the list: how long is left to the chosen month's due date, or how late it is.
    void mostrarPlazo(int fila);

    Sesion& m_sesion;
    const bool m_declaraciones;
    QList<Calendario::Mes> m_meses;
    QSpinBox* m_spnAnio = nullptr;
    QTableWidget* m_grilla = nullptr;
    QLabel* m_lblPlazo = nullptr;
};
