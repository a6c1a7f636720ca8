#pragma once

#include "agent/DatosAgente.h"
#include "declarations/ListaDeControl.h"
#include "forms/Accion.h"

#include <array>

#include <QWidget>

class ArbolHojas;
class BotoneraMant;
class ControlCuit;
class ControlEmail;
class ControlFecha;
class QAbstractButton;
class QComboBox;
class QGroupBox;
class QLabel;
class QLayout;
class QListWidget;
class QTabWidget;
class Sesion;
class TextoValidado;
class PaginaMantenimiento;

// "Datos generales": the agent's formal data and signer, the tree that opens its activities,
// addresses and members, the operators register on the third tab, and the choice between the
// note asking for missing data and the declarations frame: its button, and the steps of filing
// the period due now, each opening where it is done.
class frmDatosAI : public QWidget {
    Q_OBJECT
public:
    // Tabs 0 and 1 browse in state 10; 1 modifies any tab; the operators tab browses in 0 or 4
    // and adds in 3.
    enum Estado {
        Navegando = 10,
        Modificando = 1,
        OperadoresNavegando = 0,
        OperadoresAgregando = 3,
        OperadoresVacio = 4
    };
    enum Pestania { Agente = 0, Firmante = 1, Operadores = 2 };

    // operadores is the register's page for the third tab; the screen takes it.
    frmDatosAI(Sesion& sesion, PaginaMantenimiento* operadores, QWidget* padre = nullptr);
    ~frmDatosAI() override;

    bool cargaFallida() const { return m_cargaFallida; }
    int estado() const { return m_estado; }
    QString tipoNaturaleza() const { return m_tipoNaturaleza; }
    bool integrantesPermitidos() const { return m_integrantesPermitidos; }
    QAbstractButton* cmdMant(int indice) const;
    QTabWidget* SSDatos() const { return m_tabs; }
    PaginaMantenimiento* operadores() const { return m_operadores; }

    void cmdMant_Click(int indice);
    void ejecutar(Accion accion);
    // Whether the agent, its signer or an operator is being added or modified.
    bool editando() const { return m_estado == Modificando || m_estado == OperadoresAgregando; }
    // Closing while something is being edited asks whether to save it first; false keeps the screen.
    bool puedeCerrar();
    // True when the agent's data allow working on declarations; shows the note, with what is
    // missing, or the button.
    bool verificoDatosCompletos();
    // Takes the user to where a missing item is completed: its tab, and its leaf or operator.
    void irAFaltante(const DatosAgente::Faltante& faltante);
    // What a double click (or Enter) on a leaf of the agent tree opens.
    void abrirNodo(const QString& clave);
    // Reads the agent's data again after another screen changed them; nothing while editing.
    void recargar();
    // The last completeness check's answer.
    bool datosCompletos() const { return m_datosCompletos; }

    // The period's checklist: read again and shown; as last read; a step's button (cmdPaso_N).
    void refrescarListaDeControl();
    const ListaDeControl::Lista& listaDeControl() const { return m_lista; }
    QAbstractButton* cmdPaso(ListaDeControl::Paso paso) const { return m_cmdPaso.at(std::size_t(paso)); }
    // What a step's button does: the agent's own data here, the rest by whoever holds the screen;
    // the checklist is read again once it is back.
    void abrirPaso(ListaDeControl::Paso paso);

    // The state step: the number and AplicarEstado.
    void pasoEstado(int estado);
    void aplicarEstado();
    // Whether each tab may be chosen while an operator is being added or modified.
    void habilitarPestanias(bool soloOperadores);

Q_SIGNALS:
    // "&Declaraciones Juradas" was pressed: whoever holds the screen opens the declarations list.
    void declaracionesPedidas();
    // A step of the checklist was pressed: whoever holds the screen opens its screen for the
    // period's original declaration (dj), and returns when it is closed.
    void pasoPedido(ListaDeControl::Paso paso, const ClaveDDJJ& dj);
    // The filing calendar of that year.
    void calendarioPedido(int anio);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void construir();
    QWidget* construirAgente();
    QWidget* construirFirmante();
    void cargar();
    void alCambiarPestania(int pestania);
    void cargoDatosAgente();
    void cargoFirmante();
    void cargoArbolAgente();
    void Configura_cboNaturalezaJuridica(int codigo);
    void Configura_cboTipoDeRegimen(int codigo);
    void alElegirTipoDoc();
    bool validoDatosAgente();
    bool grabaDatosAgente();
    void imprimo();
    void cmdDeposito_Click();
    QLayout* construirListaDeControl();
    void mostrarListaDeControl();
    void habilitarPasos();
    void alCambiarEstadoOperadores(int estado);
    void mostrarFaltantes(const QList<DatosAgente::Faltante>& faltantes);

    Sesion& m_sesion;
    int m_estado = Navegando;
    bool m_datosFormales = false;
    bool m_firmante = false;
    bool m_integrantesPermitidos = false;
    QString m_tipoNaturaleza;
    bool m_cargaFallida = false;
    bool m_cargando = false;

    QTabWidget* m_tabs = nullptr;
    BotoneraMant* m_botonera = nullptr;
    QLabel* m_lblCUIT = nullptr;
    QLabel* m_lblRazonSocial = nullptr;
    QGroupBox* m_fraDatosGenerales = nullptr;
    QComboBox* m_cboNaturalezaJuridica = nullptr;
    ControlFecha* m_dteAltaImpuesto = nullptr;
    QComboBox* m_cboTipoDeIVA = nullptr;
    QComboBox* m_cboTipoDeRegimen = nullptr;
    TextoValidado* m_txtInscripcionIIBB = nullptr;
    ArbolHojas* m_tvwDatos = nullptr;
    QGroupBox* m_fmeDatFir = nullptr;
    TextoValidado* m_txtNombre = nullptr;
    TextoValidado* m_txtCaracter = nullptr;
    QComboBox* m_cboTipoDoc = nullptr;
    QLabel* m_lblNroDoc = nullptr;
    TextoValidado* m_txtNroDoc = nullptr;
    ControlCuit* m_txtDocCUIT = nullptr;
    ControlEmail* m_txtmail = nullptr;
    QGroupBox* m_fmeLiquidacion = nullptr;
    QAbstractButton* m_cmdDeposito = nullptr;
    QLabel* m_lblPeriodo = nullptr;
    QLabel* m_lblPlazo = nullptr;
    QLabel* m_lblArchivo = nullptr;
    QAbstractButton* m_cmdCalendario = nullptr;
    std::array<QAbstractButton*, ListaDeControl::kPasos> m_cmdPaso{};
    std::array<QLabel*, ListaDeControl::kPasos> m_lblPaso{};
    ListaDeControl::Lista m_lista;
    bool m_datosCompletos = false;
    QGroupBox* m_fmeNotas = nullptr;
    QLabel* m_lblNotas = nullptr;
    QListWidget* m_lstFaltantes = nullptr;
    QList<DatosAgente::Faltante> m_faltantes;
    PaginaMantenimiento* m_operadores = nullptr;
};
