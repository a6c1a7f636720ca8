#pragma once

#include "Importador.h"
#include "db/ClaveDDJJ.h"
#include "forms/DialogoBotonera.h"

#include <memory>

class ModeloVistaPrevia;
class PaginaColumnas;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QStatusBar;
class QTableView;
class QTableWidget;
class QTextEdit;
class QToolButton;
class Recordset;
class Sesion;

// The import screen through which every import runs: record type 1 from the register tab, 2 and 3
// from a register operator's activities and stalls, 4 and 5 from the sellers and buyers screens, 6
// from the goods screen.
class frmImportacionS : public DialogoBotonera {
    Q_OBJECT
public:
    frmImportacionS(Sesion& sesion, int idTipoReg, const QString& cuitOperador, const ClaveDDJJ& dj = {},
                    QWidget* padre = nullptr);
    ~frmImportacionS() override;

    int idTipoReg() const { return m_idTipoReg; }
    // True once a file has been loaded during the screen's life.
    bool huboCarga() const { return m_huboCarga; }

    // Shows the screen modally for a record type; cuitOperador (digits) is the declared operator of
    // the declaration dj for types 4, 5 and 6. Answers true when a file was loaded, so the caller
    // requeries its list.
    static bool Ejecutar(QWidget* padre, Sesion& sesion, int idTipoReg, const QString& cuitOperador = {},
                         const ClaveDDJJ& dj = {});

    // Where the screen stands; what each step shows is decided in one place (mostrarPaso).
    enum class Paso { Inicio, Configurando, Leyendo, Resultados, Visor, Confirmando, Cargando, Columnas };
    Paso paso() const { return m_paso; }

    // The exact text of the report (CR LF line ends), as it is saved.
    QString informe() const { return m_informe; }

    // Escape presses the screen's cancel button: Cancelar while configuring or confirming,
    // otherwise Salir; while reading it stops the reading.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    class Avance;
    friend class Avance;

    void armoPantalla();
    ContextoImportacion contexto() const;
    void armoGrillas();
    void activo();
    void mostrarPaso(Paso paso);
    void vuelvoAlInicio();
    void limpioVisita();

    void llenoGrillaDiseno(bool abierta);
    std::vector<Diseno::Posiciones> posicionesDeGrilla() const;
    void teclaEnGrilla(int tecla, const QString& texto);

    void alCambiarTipoArchivo();
    void alMostrarAyuda();
    void cmdConfigurar_Click();
    void cmdImportar_Click();
    void cmdEjemplo_Click();
    void cmdResulGra_Click();
    void CmdVerRegistros_Click();
    void cmdResulAcep_Click();
    void cmdAceptarR_Click();
    void cmdCancelarR_Click();
    void cmdSalir_Click();
    void Cmd_Atras_Click();
    void Cmd_Sgte_Click();

    void leoArchivo(const QString& ruta);
    void pidoCancelar();
    void pasoResultado();
    void aceptoConfiguracion();
    void cargoRegistros();
    void muestroRegistro();
    void cerrar();
    // Asks before verified records are given up without being loaded.
    bool salgoSinImportar();
    bool delimitado() const;
    // A spreadsheet (CSV or XLSX) is read through a mapping of its columns.
    bool planilla() const;
    void abroPlanilla(const QString& ruta);
    void aceptoColumnas();
    QString delimitador() const;
    void muestroInforme();
    void fijoEstadoBarra(const QString& texto);

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    int m_idTipoReg;
    QString m_cuitOperador;
    std::unique_ptr<Importador> m_importador;
    QString m_errorDiseno;

    Paso m_paso = Paso::Inicio;
    // Flags of one visit.
    bool m_leidoCompleto = false;
    bool m_verificado = false;
    bool m_cargado = false;
    bool m_cancelado = false;
    bool m_llenandoGrilla = false;
    bool m_huboCarga = false;

    QString m_informe;
    QString m_archivo;
    int m_lineas = 0;
    ResultadoVerificacion m_resultado;
    QString m_tituloFormato;
    QString m_carpeta;
    std::unique_ptr<Recordset> m_registros;

    QGroupBox* m_fmeSelec = nullptr;
    QComboBox* m_cboTipoArch = nullptr;
    QToolButton* m_imgAyuda = nullptr;
    QLabel* m_lblDelimitador = nullptr;
    QComboBox* m_cboDelimitador = nullptr;
    QPushButton* m_cmdConfigurar = nullptr;
    QFrame* m_fmeAyuda = nullptr;
    QGroupBox* m_fmeFormato = nullptr;
    QTableWidget* m_grdDatos = nullptr;
    QTableWidget* m_grdResultado = nullptr;
    QLabel* m_lblRequerido = nullptr;
    QLabel* m_lblAviso = nullptr;
    QPushButton* m_cmdImportar = nullptr;
    QPushButton* m_cmdEjemplo = nullptr;
    QPushButton* m_cmdAtras = nullptr;
    QPushButton* m_cmdSgte = nullptr;
    QGroupBox* m_fmeResultados = nullptr;
    QTextEdit* m_rchTB = nullptr;
    QPushButton* m_cmdResulGra = nullptr;
    QPushButton* m_cmdVerRegistros = nullptr;
    QPushButton* m_cmdResulAcep = nullptr;
    QAbstractButton* m_cmdAceptarR = nullptr;
    QAbstractButton* m_cmdCancelarR = nullptr;
    QAbstractButton* m_cmdSalir = nullptr;
    QLabel* m_lblEstado = nullptr;
    QProgressBar* m_barraProg = nullptr;
    QStatusBar* m_statusBar = nullptr;
    PaginaColumnas* m_fmeColumnas = nullptr;
    ModeloVistaPrevia* m_vistaPrevia = nullptr;
    QSortFilterProxyModel* m_filtroPrevia = nullptr;
    QTableView* m_grdVistaPrevia = nullptr;
    QCheckBox* m_chkSoloProblemas = nullptr;
};
