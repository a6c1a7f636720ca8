#pragma once

#include "db/Recordset.h"
#include "forms/DialogoBotonera.h"

class ControlCuit;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// "Opciones de Búsqueda": moves a calling screen's recordset to the row the user looks for, by
// CUIT or (operators) by name. A failed or cancelled search puts the recordset back where it was.
class frmBuscar : public DialogoBotonera {
    Q_OBJECT
public:
    enum Estado { Quieto = 1, Eligiendo = 2 };

    frmBuscar(Recordset& rs, const QString& tabla, QWidget* padre = nullptr);

    // Shows the search modally over the caller's recordset and table.
    static void Inicializo(Recordset& rs, const QString& tabla, QWidget* padre = nullptr);

    int estado() const { return m_estado; }
    void cmdMant_Click(int indice);
    // The kind chosen in the list, applied to the option frame.
    void aplicarTipo();

    // The search columns of a table: by CUIT and by name (empty when names are not searched).
    static QString columnaCuit(const QString& tabla);
    static QString columnaNombre(const QString& tabla);

protected:
    void despachar(Accion accion, int indice) override;

private:
    void pasoEstado(int estado);
    void volverAlInicio();
    QPoint posicionCaja() const;
    void aceptar();
    void descargar();

    Recordset& m_rs;
    QString m_tabla;
    bool m_habiaActual;
    Recordset::Marcador m_marcador = 0;
    QString m_columna;
    int m_estado = Quieto;

    QGroupBox* m_fmetipo;
    QComboBox* m_cboTipoBuscar;
    QGroupBox* m_fmeopciones;
    ControlCuit* m_txtDocCUIT;
    QLineEdit* m_txtRazonSocial;
    QLabel* m_lblNroDoc;
    QLabel* m_lblAclara;
};
