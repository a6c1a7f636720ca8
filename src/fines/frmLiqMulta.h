#pragma once

#include "Multas.h"
#include "db/ClaveDDJJ.h"
#include "forms/DialogoMantenimiento.h"
#include "forms/ReglasLista.h"

#include <array>

class ControlFecha;
class ListaMantenimiento;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class Sesion;
class TextoValidado;

// "Multas": the fines of the current declaration (one of type 3), at most one of each type, from
// which the fine's detail is printed and its declaration generated with its payment form.
class frmLiqMulta : public DialogoMantenimiento, private ReglasLista {
    Q_OBJECT
public:
    // The screen's own state numbers; the list's are mapped onto them.
    enum Estado { Navegando = 1, Agregando = 2, Modificando = 3, SinMultas = 4 };

    frmLiqMulta(Sesion& sesion, const ClaveDDJJ& dj, const QString& titulo, bool edicion, QWidget* padre = nullptr);
    ~frmLiqMulta() override;

    // Shows the fines of the declaration dj modally until the user leaves.
    static void Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& titulo, bool edicion,
                           QWidget* padre = nullptr);

    int estado() const override { return m_estado; }
    // False when the screen could not be filled (the error has been shown).
    bool cargado() const { return m_cargado; }
    // The fine as the fields show it.
    Multas::Multa multaMostrada() const;
    QGroupBox* fraAyuda() const { return m_fraAyuda; }
    QLabel* imgAyuda() const { return m_imgAyuda; }

protected:
    void despachar(Accion accion, int indice) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mostrarAyudaRapida();
    QString tabla() const override { return QStringLiteral("liqMulta"); }
    QString condicion() const override;
    QVariantList parametros() const override;
    std::vector<ColumnaGrilla> columnas() const override;
    QString preguntaEliminar() const override { return Multas::preguntaEliminar(); }
    void mostrar(const Recordset& rs) override;
    void limpiar() override;
    QString tagAgregar(int) const override { return QStringLiteral(";ACC=A;ENABLED=%1%4%;VISIBLE=%1%4%;"); }

    void alCambiarEstado(int estadoLista);
    void aceptar();
    void imprimirFormulario();
    int tipoActual() const;

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    bool m_edicion; // kept as the declarations list gives it; every user may edit fines
    bool m_cargado = false;
    int m_estado = Navegando;
    ListaMantenimiento* m_lista;
    QComboBox* m_cboTipoMulta;
    TextoValidado* m_txtNroRes;
    std::array<TextoValidado*, Multas::kPartes> m_txtNroExp{};
    QLineEdit* m_txtNroExp6;
    ControlFecha* m_txtFechaPago;
    TextoValidado* m_txtTotalImp;
    QLabel* m_imgAyuda;
    QGroupBox* m_fraAyuda;
};
