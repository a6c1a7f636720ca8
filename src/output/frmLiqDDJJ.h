#pragma once

#include "Generacion.h"
#include "db/ClaveDDJJ.h"
#include "forms/DialogoBotonera.h"

#include <optional>

class ControlFecha;
class QAbstractButton;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class Sesion;

// The generation screen of the current declaration: its key, the due date to be filed (the
// period's own date proposed), the generation date, and the button that leaves the archive in a
// chosen folder.
class frmLiqDDJJ : public DialogoBotonera {
    Q_OBJECT
public:
    frmLiqDDJJ(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre = nullptr);

    // Reviews the declaration first (errors stop, warnings ask) and then shows the screen modally.
    // Answers false when it was not opened (the reason has been shown).
    static bool Ejecutar(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj, const QString& titulo = {});

    int estado() const { return m_estado; }
    // False when the screen could not be filled (the error has been shown).
    bool cargado() const { return m_cargado; }

    void cmdMant_Click(int indice);
    void cmdRest_Click();

protected:
    void despachar(Accion accion, int indice) override;

private:
    bool llenar();
    void aplicarEstado();
    void generar();

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    int m_estado = 1;
    bool m_cargado = false;
    // The declaration as Ejecutar read it; a screen opened otherwise prepares it when generating.
    std::optional<Generacion::Preparada> m_preparada;

    QGroupBox* m_fmeGeneracion = nullptr;
    QLineEdit* m_txtAnio = nullptr;
    QLineEdit* m_txtPeriodo = nullptr;
    QLineEdit* m_txtTipoDDJJ = nullptr;
    QLabel* m_lblRectif = nullptr;
    QLineEdit* m_txtRectif = nullptr;
    ControlFecha* m_txtFechaVence = nullptr;
    QLabel* m_lblVenceSist = nullptr;
    QLabel* m_lblModificada = nullptr;
    QAbstractButton* m_cmdRest = nullptr;
    QLineEdit* m_txtFechaGene = nullptr;
    QProgressBar* m_barraProg = nullptr;
};
