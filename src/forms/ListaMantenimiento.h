#pragma once

#include "Accion.h"
#include "ModeloRecordset.h"

#include <QWidget>
#include <memory>

class ConexionBD;
class GrillaDatos;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class Recordset;
class ReglasLista;

// The maintenance list a screen or a tab embeds: the grid over its recordset, the frame fraDatos
// with the fields of the current row, the ordering by a heading and the steps (display, validate,
// save, delete) with the screen's rules as hooks. The list keeps the state; the screen's strip
// asks for actions with ejecutar. While a row is being added or modified the grid does not move:
// Aceptar always writes the row that was being edited.
class ListaMantenimiento : public QWidget {
    Q_OBJECT
public:
    enum Estado { Navegando = 0, Modificando = 1, Agregando = 3, SinFilas = 4 };

    ListaMantenimiento(ConexionBD& db, ReglasLista& reglas, QWidget* padre = nullptr);
    ~ListaMantenimiento() override;

    // The widget whose Tags the state applies to (the screen); by default the window.
    void setFormulario(QWidget* formulario) { m_formulario = formulario; }
    // The two values the state step passes to AplicarEstado.
    void setOpcionesEstado(bool primera, bool segunda) { m_opcion1 = primera, m_opcion2 = segunda; }
    // Whether the list applies the state to the form itself (a screen that numbers its own states
    // follows estadoCambiado instead).
    void setAplicaEstado(bool aplica) { m_aplicaEstado = aplica; }

    // Labels are named after their fields ("lbl" and the field's name without its prefix), unless
    // the list lives in a screen that already uses those names.
    void setNombrarEtiquetas(bool nombrar) { m_nombrarEtiquetas = nombrar; }
    // A field in fraDatos with its label; mostrado is what goes in the row when it is not the field
    // itself (a field with a companion).
    QLabel* agregarCampo(const QString& etiqueta, QWidget* campo, const QString& nombre, const QString& tag,
                         const QString& dataField = {}, QWidget* mostrado = nullptr);
    // A row of fraDatos across, without a label (a check box carries its own text).
    void agregarFila(QWidget* w, const QString& nombre, const QString& tag);
    // A widget beside the fields (a tree).
    void ponerAlLado(QWidget* w);

    // Opens the list (first column order) and shows its first row.
    void cargar();
    // Reopens the list in its order, keeping the current row when it is still there.
    void reabrir();
    // The standard life of the action; false for actions the list does not know.
    bool ejecutar(Accion accion);

    int estado() const { return m_estado; }
    int estadoAnterior() const { return m_estadoAnterior; }
    bool editando() const { return m_estado == Modificando || m_estado == Agregando; }
    Recordset* recordset() const { return m_rs.get(); }
    GrillaDatos* grdDatos() const { return m_grilla; }
    QGroupBox* fraDatos() const { return m_fraDatos; }
    int columnaOrden() const { return m_columnaOrden; }
    const QString& orden() const { return m_orden; }
    ConexionBD& db() const { return m_db; }

    // The steps, for screens that need them in their own actions.
    void pasoEstado(int estado);
    void pasoMostrar(bool aplicar);
    bool pasoValidar();
    bool pasoGuardar();
    bool pasoEliminar();

Q_SIGNALS:
    void estadoCambiado(int estado);
    // The display step showed a row (or the empty list).
    void filaMostrada();

private:
    void alReposicionar();
    void alClickEncabezado(int columna);
    void abrirLista(const QString& orden);
    QString ordenDe(int columnaOrden, const QStringList& campos) const;
    QWidget* formulario() const;

    ConexionBD& m_db;
    ReglasLista& m_reglas;
    std::unique_ptr<Recordset> m_rs;
    GrillaDatos* m_grilla;
    QGroupBox* m_fraDatos;
    QFormLayout* m_campos;
    QHBoxLayout* m_abajo;
    QWidget* m_formulario = nullptr;
    int m_estado = Navegando;
    int m_estadoAnterior = Navegando;
    int m_columnaOrden = 1;
    QString m_orden;
    qint64 m_marcaEdicion = 0;
    bool m_opcion1 = true;
    bool m_opcion2 = true;
    bool m_aplicaEstado = true;
    bool m_nombrarEtiquetas = true;
};
