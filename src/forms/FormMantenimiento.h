#pragma once

#include "ModeloRecordset.h"

#include <QDialog>
#include <QVariant>
#include <memory>
#include <vector>

class ConexionBD;
class GrillaDatos;
class QAbstractButton;
class QFormLayout;
class QFrame;
class QGroupBox;
class QVBoxLayout;
class Recordset;

// The life every screen that keeps rows of a table shares: a grid of the rows, the frame
// fraDatos with the fields of the current row, and the cmdMant buttons on a strip at the right,
// shown and enabled by their Tags for the screen's state. A screen adds its buttons, fields,
// grid columns, checks and key columns; loading, the dispatcher by ACC, display, validation,
// save and delete steps, Cancel and ordering by a heading are here.
class FormMantenimiento : public QDialog {
    Q_OBJECT
public:
    enum Estado { Navegando = 0, Modificando = 1, Agregando = 3, SinFilas = 4 };

    FormMantenimiento(ConexionBD& db, QWidget* padre = nullptr);
    ~FormMantenimiento() override;

    // Loads the screen (list, buttons, state, grid); the screen's constructor calls it last.
    void cargar();
    // Shows the screen modally; answers when it is hidden.
    int ejecutar();

    int estado() const { return m_estado; }
    int estadoAnterior() const { return m_estadoAnterior; }
    Recordset* recordset() const { return m_rs.get(); }
    GrillaDatos* grdDatos() const { return m_grilla; }
    QGroupBox* fraDatos() const { return m_fraDatos; }
    QAbstractButton* cmdMant(int indice) const;
    int columnaOrden() const { return m_columnaOrden; }
    const QString& orden() const { return m_orden; }

    // The dispatcher.
    void cmdMant_Click(int indice);

protected:
    // What each screen gives.
    virtual QString tabla() const = 0;
    // The condition of the screen's rows (program text: digits only) with its values, if any.
    virtual QString condicion() const { return {}; }
    virtual QVariantList parametrosCondicion() const { return {}; }
    virtual std::vector<ColumnaGrilla> columnasGrilla() const = 0;
    virtual QString preguntaEliminar() const = 0;
    // The screen's own checks after the required fields; each shows its message and puts the focus back.
    virtual bool validoDatos() { return true; }
    // Key columns and anything the bound fields do not carry, on the row being added or edited.
    virtual void asignoClaves(Recordset&) {}
    // Fields the screen fills itself from the current row, and empties.
    virtual void muestroCampos(const Recordset&) {}
    virtual void limpioCampos() {}
    // Dependent rows of the current row, deleted in the same transaction before it.
    virtual void eliminoDependientes(Recordset&) {}
    // BUSCAR, IMPORTAR and the codes the pattern does not know.
    virtual void buscar();
    virtual bool importar() { return false; }
    virtual void accionPropia(const QString&) {}
    // The Tag the Add button gets back when the list empties.
    virtual QString tagAgregar() const { return QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;"); }

    // The steps, for screens that need them in their own actions.
    void pasoEstado(int estado);
    void pasoMostrar(bool aplicar);
    bool pasoValidar();
    bool pasoGuardar();
    bool pasoEliminar();
    // Reopens the list (same order), keeping the current row when it is still there.
    void reabrir();

    // Building the screen.
    QAbstractButton* agregarBoton(int indice, const QString& titulo, const QString& tag,
                                  const QString& tooltip = {});
    // A field in fraDatos with its label (the label names it in messages).
    void agregarCampo(const QString& etiqueta, QWidget* campo, const QString& nombre, const QString& tag,
                      const QString& dataField = {});
    // The two values the state step passes to AplicarEstado.
    void setOpcionesEstado(bool primera, bool segunda) { m_opcion1 = primera, m_opcion2 = segunda; }
    void setTemaAyuda(int tema);

    ConexionBD& m_db;

private:
    void alReposicionar();
    void alClickEncabezado(int columna);
    void abrirLista(const QString& orden);

    std::unique_ptr<Recordset> m_rs;
    GrillaDatos* m_grilla;
    QGroupBox* m_fraDatos;
    QFormLayout* m_campos;
    QWidget* m_tira;
    QVBoxLayout* m_botones;
    int m_estado = Navegando;
    int m_estadoAnterior = Navegando;
    int m_columnaOrden = 1;
    QString m_orden;
    bool m_opcion1 = true;
    bool m_opcion2 = true;
    bool m_cargado = false;
};
