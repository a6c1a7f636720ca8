#pragma once

#include "db/ClaveDDJJ.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"
#include "operators/CamposOperador.h"

class ArbolHojas;
class Sesion;

// "Operadores" of the current declaration: the operators chosen from the register (Importar),
// their data as they were copied, and the tree that opens what each one declares (activities and
// stalls to look at; sellers, buyers, final consumers and goods to keep).
class frmDatosOperadores : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    explicit frmDatosOperadores(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre = nullptr);
    ~frmDatosOperadores() override;

    static void Ejecutar(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre = nullptr);

    ArbolHojas* tvwDatos() const { return m_arbol; }
    // Rebuilds the tree for the current operator.
    void LoadTree();
    // What a double click (or Enter) on a leaf opens, for the current operator.
    void abrirNodo(const QString& clave);

protected:
    void despachar(Accion accion, int indice) override;

private:
    QString tabla() const override { return m_vista; }
    QString condicion() const override;
    QVariantList parametros() const override;
    std::vector<ColumnaGrilla> columnas() const override;
    QString tablaBusqueda() const override { return QStringLiteral("DatosOperadores"); }
    QString preguntaEliminar() const override { return {}; }
    void mostrar(const Recordset& rs) override { m_campos.mostrar(rs); }
    void limpiar() override { m_campos.limpiar(); }
    QString tagAgregar(int filas) const override;
    bool importar() override;

    QString cuitActual() const;
    QString etiquetaOperador() const;
    void refrescarHoja(const QString& clave);

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    QString m_vista;
    ListaMantenimiento* m_lista;
    CamposOperador m_campos;
    ArbolHojas* m_arbol;
};
