#pragma once

#include "db/Bases.h"
#include "forms/DialogoMantenimiento.h"

#include <memory>

class ArbolHojas;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class Sesion;

// "Datos de la Declaración Jurada": the agent's declarations. The current row is the current
// declaration every other screen works on; the entry frame below the list takes a new one and the
// tree beside it opens what hangs from it (operators, generation, fines).
class frmListaDDJJ : public DialogoMantenimiento {
    Q_OBJECT
public:
    enum Estado { Guardada = 4, SinDeclaraciones = 5, ConDeclaraciones = 6, Agregando = 8 };

    explicit frmListaDDJJ(Sesion& sesion, QWidget* padre = nullptr);
    ~frmListaDDJJ() override;

    // Shows the list modally until the user leaves it.
    static void Ejecutar(Sesion& sesion, QWidget* padre = nullptr);

    int estado() const override { return m_estado; }
    // The declaration of the row on view (its tree is the one shown); empty without rows.
    const ClaveDDJJ& declaracion() const { return m_dj; }
    bool editando() const override { return m_estado == Agregando; }
    int columnaOrden() const { return m_columnaOrden; }
    ArbolHojas* tvwDatos() const { return m_arbol; }
    QStatusBar* barraEstado() const { return m_barra; }

    // Reads the list again; ubicar puts it back on that declaration when it is still there.
    void refrescar(const ClaveDDJJ* ubicar = nullptr);
    // What a double click (or Enter) on a leaf of the tree opens.
    void abrirNodo(const QString& clave);

protected:
    void despachar(Accion accion, int indice) override;

private:
    void construir();
    void pasoEstado(int estado);
    void pasoFila();
    void construirArbol();
    void alCambiarTipo();
    void alClickEncabezado(int columna);
    bool declaracionDeFila(ClaveDDJJ* dj) const;
    int tipoElegido() const;

    void aceptar();
    void eliminar();
    void copiar();
    void quitarRama();
    void imprimirResumen();

    Sesion& m_sesion;
    // The declaration of the row on view, whose tree is shown.
    ClaveDDJJ m_dj;
    std::unique_ptr<Recordset> m_rs;
    int m_estado = Guardada;
    int m_columnaOrden = 1;

    QGroupBox* m_fmeAux = nullptr;
    QLineEdit* m_txtAnio = nullptr;
    QComboBox* m_cboPeriodo = nullptr;
    QComboBox* m_cboSecuencia = nullptr;
    QLabel* m_lblNroRec = nullptr;
    QLineEdit* m_txtNroRec = nullptr;
    QCheckBox* m_chkTomarAnterior = nullptr;
    GrillaDatos* m_grilla = nullptr;
    ArbolHojas* m_arbol = nullptr;
    QStatusBar* m_barra = nullptr;
};
