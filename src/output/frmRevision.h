#pragma once

#include "Revision.h"
#include "db/ClaveDDJJ.h"
#include "forms/DialogoMantenimiento.h"

#include <optional>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class Sesion;

// "Revisar declaración": what stops the declaration's generation and what looks wrong in it,
// grouped by operator (the declaration's and the agent's first). Each finding opens the screen
// where it is mended; when that screen closes the declaration is reviewed again.
class frmRevision : public DialogoMantenimiento {
    Q_OBJECT
public:
    // Button states: whether the current finding has a screen, and whether the declaration may be
    // generated from here (only when the review stands before a generation).
    enum Estado { CorregirYGenerar = 1, Corregir = 2, Generar = 3, Ninguno = 4 };

    // inicial: a review already run, shown as it is; paraGenerar: the review stands before a
    // generation and offers to go on with it once nothing stops it.
    frmRevision(Sesion& sesion, const ClaveDDJJ& dj, std::optional<Revision::Resultado> inicial = {},
                bool paraGenerar = false, QWidget* padre = nullptr);

    // Reviews the declaration and shows the findings modally.
    static void Ejecutar(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj);
    // The review a generation runs first: errors stop it (the review is shown), warnings ask
    // whether to go on (no shows the review), a clean declaration goes on without a word. True
    // when the generation goes on; preparada then holds the declaration as the review read it.
    static bool antesDeGenerar(QWidget* padre, Sesion& sesion, const ClaveDDJJ& dj,
                               std::optional<Generacion::Preparada>* preparada = nullptr);

    int estado() const override { return m_estado; }
    const ClaveDDJJ& declaracion() const { return m_dj; }
    // False when the review could not be read (the error has been shown).
    bool cargado() const { return m_cargado; }
    const Revision::Resultado& resultado() const { return m_resultado; }
    // Whether the user chose to go on with the generation.
    bool generacionPedida() const { return m_generar; }
    QTreeWidget* tvwHallazgos() const { return m_arbol; }

    // Reviews the declaration again and shows the findings, keeping the current one when it is
    // still there.
    void revisar();
    // Opens the screen that mends the current finding, then reviews again.
    void corregir();

protected:
    void despachar(Accion accion, int indice) override;

private:
    void mostrar(const std::optional<Revision::Hallazgo>& elegido);
    void alCambiarFinding();
    const Revision::Hallazgo* actual() const;
    Generacion::Lectura lectura() const;
    void abrirPantalla(const Revision::Hallazgo& hallazgo);

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    const bool m_paraGenerar;
    Revision::Resultado m_resultado;
    int m_estado = Ninguno;
    bool m_cargado = false;
    bool m_generar = false;

    QLabel* m_lblDeclaracion = nullptr;
    QLabel* m_lblResumen = nullptr;
    QTreeWidget* m_arbol = nullptr;
    QLabel* m_lblDetalle = nullptr;
};
