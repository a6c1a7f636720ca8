#pragma once

#include "db/Bases.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

class ArbolHojas;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStatusBar;
class Sesion;

// "Datos de la Declaración Jurada": the agent's declarations. The current row is the current
// declaration every other screen works on; the entry frame under the list takes a new one and the
// tree beside it opens what hangs from it (operators, generation, review, fines).
class frmListaDDJJ : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    // The screen's own state numbers; the list's are mapped onto them.
    enum Estado { Guardada = 4, SinDeclaraciones = 5, ConDeclaraciones = 6, Agregando = 8 };

    explicit frmListaDDJJ(Sesion& sesion, QWidget* padre = nullptr);
    ~frmListaDDJJ() override;

    // Shows the list modally until the user leaves it.
    static void Ejecutar(Sesion& sesion, QWidget* padre = nullptr);

    int estado() const override { return m_estado; }
    // The declaration of the row on view (its tree is the one shown); empty without rows.
    const ClaveDDJJ& declaracion() const { return m_dj; }
    int columnaOrden() const;
    ArbolHojas* tvwDatos() const { return m_arbol; }
    QStatusBar* barraEstado() const { return m_barra; }

    // Reads the list again; ubicar puts it back on that declaration when it is still there.
    void refrescar(const ClaveDDJJ* ubicar = nullptr);
    // Starts a new declaration with that year, month and type already typed, for the user to accept.
    void proponer(const ClaveDDJJ& dj);
    // What a double click (or Enter) on a leaf of the tree opens.
    void abrirNodo(const QString& clave);

protected:
    void despachar(Accion accion, int indice) override;

private:
    QString tabla() const override { return QStringLiteral("ddjj"); }
    QString consulta() const override;
    QVariantList parametros() const override;
    std::vector<ColumnaGrilla> columnas() const override;
    QString ordenDeColumna(int columnaOrden) const override;
    QString preguntaEliminar() const override;
    void mostrar(const Recordset& rs) override;
    void limpiar() override;
    bool eliminar(ConexionBD& db, Recordset& rs) override;
    QString tagAgregar(int) const override { return QStringLiteral(";ACC=A;ENABLED=!4;VISIBLE=!4;"); }

    void construir();
    void alCambiarEstado(int estadoLista);
    void construirArbol();
    void alCambiarTipo();
    bool declaracionDeFila(ClaveDDJJ* dj) const;
    int tipoElegido() const;

    void aceptar();
    void copiar();
    void quitarRama();
    void imprimirResumen();

    Sesion& m_sesion;
    // The declaration of the row on view, whose tree is shown.
    ClaveDDJJ m_dj;
    int m_estado = Guardada;

    ListaMantenimiento* m_lista = nullptr;
    QLineEdit* m_txtAnio = nullptr;
    QComboBox* m_cboPeriodo = nullptr;
    QComboBox* m_cboSecuencia = nullptr;
    QLabel* m_lblNroRec = nullptr;
    QLineEdit* m_txtNroRec = nullptr;
    QCheckBox* m_chkTomarAnterior = nullptr;
    ArbolHojas* m_arbol = nullptr;
    QStatusBar* m_barra = nullptr;
};
