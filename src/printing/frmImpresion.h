#pragma once

#include "ErrorInforme.h"
#include "Reporte.h"
#include "forms/DialogoBotonera.h"

#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QPrinter;
class QPrintPreviewWidget;
class Sesion;

// The print screen: the report's preview fills it beside its strip ("Im&primir", "Guardar como
// PDF…", "&Salir"). The caller fills the public values and calls inicializar, which shows the
// preview (destination 0), prints (1) or writes the PDF file (2).
class frmImpresion : public DialogoBotonera {
    Q_OBJECT
public:
    enum Destino { Ventana = 0, Impresora = 1, Archivo = 2 };

    explicit frmImpresion(Sesion& sesion, QWidget* padre = nullptr);
    ~frmImpresion() override;

    PedidoInforme pedido; // template, window title, formulas and selection
    int destino = Ventana;
    QString nombreArchivo; // destination 2
    int tipoArchivo = 0;   // the only file type is PDF

    // Answers the engine's code, 0 when all went well; an error has already been shown.
    int inicializar();
    // Reads the template and the rows and draws the preview without showing the screen (what
    // inicializar does before showing it modally); false after showing the error.
    bool cargar();
    // Shows the message of an engine code; a code the engine does not know shows nothing.
    static void errores(int codigo);
    // The same for an engine error, with the template's line at fault when it names one.
    static void errores(const ErrorInforme& error);

    // How the screen reaches the printers. Tests replace it, so that no dialog waits and no
    // paper is used.
    class Impresoras {
    public:
        virtual ~Impresoras() = default;
        virtual bool hayImpresora();
        // The system's printer dialog; false when the user cancels.
        virtual bool elegir(QPrinter& impresora, QWidget* padre);
    };
    static void instalar(std::unique_ptr<Impresoras> impresoras); // nullptr: the real ones

    void cmdImprimir_Click(int indice);
    void guardarPdf();
    QPrintPreviewWidget* vista() const { return m_vista; }

protected:
    void despachar(Accion accion, int indice) override;

private:
    int imprimirEnImpresora(bool conDialogo);
    void mostrarPagina();

    Sesion& m_sesion;
    std::optional<Reporte> m_reporte;
    std::unique_ptr<QPrinter> m_impresoraVista;
    QPrintPreviewWidget* m_vista = nullptr;
    QLabel* m_lblPagina = nullptr;
    QAbstractButton* m_cmdImprimir0 = nullptr;
    QAbstractButton* m_cmdImprimir1 = nullptr;
    bool m_imprimiendo = false;
    int m_error = 0;
};
