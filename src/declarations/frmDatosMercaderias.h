/*
 * Declares the goods screen, which is at once the dialog and the set of rules its list works by.
 * ReglasLista is a private base, so other code sees just a dialog, while the list receives the
 * table, filter, columns and checks from the overrides.
 */
#pragma once

#include "db/ClaveDDJJ.h"
#include "declarations/DetalleOperador.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

class ListaMantenimiento;
class Sesion;
class TextoValidado;

// "Datos Mercaderías": the goods the current declaration's operator dealt in, at most five typed
// here.
class frmDatosMercaderias : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    frmDatosMercaderias(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                        QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                           QWidget* padre = nullptr);

private:
    QString tabla() const override { return QStringLiteral("DatosMercaderias"); }
    // The filter and its values below come from the same object and must stay in step.
    QString condicion() const override { return m_detalle.condicion(); }
    QVariantList parametros() const override { return m_detalle.parametros(); }
    std::vector<ColumnaGrilla> columnas() const override;
    QString preguntaEliminar() const override { return QStringLiteral("Está seguro de eliminar la Mercaderia?"); }
    Rechazo validar(const Recordset* actual) override;
    void asignar(Recordset& rs, bool agregando) override;
    QString tagAgregar(int filas) const override;
    bool importar() override;

    TextoValidado* texto(const char* nombre, const char* etiqueta, int largo, int ancho);
    TextoValidado* importe(const char* nombre, const char* etiqueta, const QString& mascara);

    Sesion& m_sesion;
    // Declared ahead of m_lista on purpose: members are built in this order, and the list is given
    // rules that read m_detalle.
    DetalleOperador m_detalle;
    ListaMantenimiento* m_lista;
    TextoValidado* m_codigo;
    TextoValidado* m_descripcion;
};
