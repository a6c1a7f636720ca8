#pragma once

#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

class ListaMantenimiento;
class Sesion;
class TextoValidado;

// "Ubicación del Puesto": the stalls (nave and puesto) of a register operator, numbered per
// operator. The declaration's twin only lists them.
class frmPadronOperadoresUbicacionPuesto : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& opeCuit, const QString& encabezado,
                                       QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const QString& opeCuit, const QString& encabezado, QWidget* padre = nullptr);

protected:
    // The declaration's twin gives its own table, condition and read-only buttons.
    struct Configuracion {
        QString tabla;
        QString condicion;
        QVariantList parametros;
        bool soloLectura = false;
    };
    frmPadronOperadoresUbicacionPuesto(Sesion& sesion, const QString& encabezado, Configuracion c, QWidget* padre);

private:
    QString tabla() const override { return m_conf.tabla; }
    QString condicion() const override { return m_conf.condicion; }
    QVariantList parametros() const override { return m_conf.parametros; }
    std::vector<ColumnaGrilla> columnas() const override;
    QString ordenInicial() const override { return QStringLiteral("Pue_Codigo"); }
    QString preguntaEliminar() const override {
        return QStringLiteral("Está seguro de eliminar la ubicación del puesto?");
    }
    Rechazo validar(const Recordset* actual) override;
    void asignar(Recordset& rs, bool agregando) override;
    QString tagAgregar(int filas) const override;
    // The register's stalls of many operators from a file.
    bool importar() override;

    Sesion& m_sesion;
    Configuracion m_conf;
    QString m_opeCuit;
    ListaMantenimiento* m_lista;
    TextoValidado* m_nave = nullptr;
    TextoValidado* m_puesto = nullptr;
};
