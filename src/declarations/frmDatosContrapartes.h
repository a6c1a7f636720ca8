#pragma once

#include "db/ClaveDDJJ.h"
#include "declarations/Contrapartes.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

class ControlCuit;
class ListaMantenimiento;
class Sesion;
class TextoValidado;

// The sellers and the buyers of the current declaration's operator: one screen, set up for each
// list by its configuration (frmDatosVendedores, frmDatosCompradores).
class frmDatosContrapartes : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    // What the two lists do differently.
    struct Configuracion {
        Contrapartes::Lado lado;
        QString formulario;    // the screen's name
        QString titulo;        // caption, before " de " and the operator
        QString etiquetaTotal; // label of the amount box
        QString tituloTotal;   // heading of the amount column
        int anchoCantidad;     // twips
        int anchoTotal;
        int temaAyuda;
        int tipoRegistro; // of the import
        QString preguntaEliminar;
    };

    frmDatosContrapartes(Sesion& sesion, const ClaveDDJJ& dj, const Configuracion& configuracion,
                         const QString& opeCuit, const QString& etiquetaOperador, QWidget* padre = nullptr);

private:
    QString tabla() const override { return m_definicion.tabla; }
    QString condicion() const override { return m_detalle.condicion(); }
    QVariantList parametros() const override { return m_detalle.parametros(); }
    std::vector<ColumnaGrilla> columnas() const override;
    QString preguntaEliminar() const override { return m_conf.preguntaEliminar; }
    Rechazo validar(const Recordset* actual) override;
    void asignar(Recordset& rs, bool agregando) override;
    bool importar() override;

    Sesion& m_sesion;
    const Configuracion m_conf;
    const Contrapartes::Definicion& m_definicion;
    DetalleOperador m_detalle;
    ListaMantenimiento* m_lista;
    ControlCuit* m_cuit;
    TextoValidado* m_cantidad;
    TextoValidado* m_total;
};
