#pragma once

#include <QMainWindow>
#include <memory>

class QAction;
class QLockFile;
class QMdiArea;
class Sesion;
class frmDatosAI;

// The main window: hosts every screen, runs the start-up on loading and the shutdown on closing.
class MDI : public QMainWindow {
    Q_OBJECT
public:
    static QString tituloBase() { return QStringLiteral("Agentes de Información - Sistema de declaración de Tolvanes"); }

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
    void abrirCalculadora();
    // Programs tried, in order, for the calculator item.
    static QStringList calculadoras();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void crearMenus();
    void graboIcono();

    Sesion& m_sesion;
    QMdiArea* m_area;
    QAction* m_mnuBienvenida = nullptr;
    std::unique_ptr<QLockFile> m_instancia;
    frmDatosAI* m_datosAI = nullptr;
    bool m_cargado = false;
    bool m_cerrado = false;
    int m_temaAyuda = 0;
};
