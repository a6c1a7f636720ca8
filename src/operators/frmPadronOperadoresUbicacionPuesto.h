#pragma once

#include "forms/FormMantenimiento.h"

class Sesion;
class TextoValidado;

// "Ubicación del Puesto": the stalls (nave and puesto) of a register operator, numbered per
// operator. The declaration's twin only lists them.
class frmPadronOperadoresUbicacionPuesto : public FormMantenimiento {
    Q_OBJECT
public:
    frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& opeCuit, const QString& encabezado,
                                       QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const QString& opeCuit, const QString& encabezado, QWidget* padre = nullptr);

protected:
    // The declaration's twin gives its own table, condition and buttons.
    struct Configuracion {
        QString tabla;
        QString condicion;
        QVariantList parametros;
        bool soloLectura = false;
    };
    frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& encabezado, Configuracion c, QWidget* padre);

    QString tabla() const override { return m_conf.tabla; }
    QString condicion() const override { return m_conf.condicion; }
    QVariantList parametrosCondicion() const override { return m_conf.parametros; }
    std::vector<ColumnaGrilla> columnasGrilla() const override;
    QString preguntaEliminar() const override {
        return QStringLiteral("Está seguro de eliminar la ubicación del puesto?");
    }
    bool validoDatos() override;
    void asignoClaves(Recordset& rs) override;
    QString tagAgregar() const override;

    Sesion& m_sesion;
    Configuracion m_conf;
    QString m_opeCuit;
    TextoValidado* m_nave = nullptr;
    TextoValidado* m_puesto = nullptr;
};
