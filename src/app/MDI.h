#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QLockFile;
class QMdiArea;
class QSessionManager;
class Sesion;
class frmDatosAI;

// The main window: hosts every screen, runs the start-up on loading and the shutdown on closing.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    static QString tituloBase() {
        return QStringLiteral("Agentes de Información - Sistema de declaración de Tolvanes");
    }

    explicit MDI(Sesion& sesion, QWidget* padre = nullptr);
    ~MDI() override;

    // Runs the start-up with its splash; false when the program has to end at once.
    bool cargar(const QString& lineaComando);
    QMdiArea* area() const { return m_area; }
    int temaAyuda() const { return m_temaAyuda; }
    void setTemaAyuda(int tema) { m_temaAyuda = tema; }

    void mostrarAyuda(int tema);
    // The help topic of a control: its own HelpContextID, else the nearest one of its parents,
    // else the main window's.
    int temaDe(const QWidget* control) const;
    void mostrarAcercaDe();
    void alternarBienvenida();
    void respaldarDatos();
    // Verifies the chosen backup and, with the user's consent, closes the program restoring it.
    void restaurarRespaldo();
    void abrirCalculadora();
    // The filing calendar of the year; its months open the declarations list once the agent's
    // data allow it.
    void abrirCalendario(int anio);
    // Programs tried, in order, for the calculator item when the desktop has none of its own.
    static QStringList calculadoras();

    // The system asks the program to end (a signal, the desktop session ending): the windows over
    // the main one are closed as their user would close them, then the main window, which runs
    // the shutdown. A window that stays (its user chose to keep working) drops the request.
    void pedirCierre();
    // Whether the shutdown has run.
    bool cerrado() const { return m_cerrado; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearMenus();
    void graboIcono();
    bool cerrarVentanasModales();
    void cerrarCuandoLibre();
    void alTerminarSesion(QSessionManager& gestor);
    void alSalirDelPrograma();

    Sesion& m_sesion;
    QMdiArea* m_area;
    QAction* m_mnuBienvenida = nullptr;
    std::unique_ptr<QLockFile> m_instancia;
    frmDatosAI* m_datosAI = nullptr;
    bool m_cargado = false;
    bool m_cerrado = false;
    bool m_cierrePedido = false;
    bool m_sinPreguntar = false;
    QString m_restaurar;
    bool m_salirPedido = false;
    int m_temaAyuda = 0;
};
