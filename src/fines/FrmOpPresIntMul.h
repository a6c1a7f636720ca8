#pragma once

#include "db/ClaveDDJJ.h"
#include "forms/DialogoBotonera.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class Sesion;

// "Imprimir y generar declaración jurada": generates the declaration of one fine of the current
// declaration dj into a chosen folder and then prints its payment form.
class FrmOpPresIntMul : public DialogoBotonera {
    Q_OBJECT
public:
    FrmOpPresIntMul(Sesion& sesion, const ClaveDDJJ& dj, int tipoMulta, QWidget* padre = nullptr);

    void setComentario(const QString& texto);
    void cmdMant_Click(int indice);

protected:
    void despachar(Accion accion, int indice) override;

private:
    void generar();

    Sesion& m_sesion;
    const ClaveDDJJ m_dj;
    int m_tipoMulta;
    QLabel* m_lblComentario = nullptr;
    QProgressBar* m_barraProg = nullptr;
    QStatusBar* m_barraEstado = nullptr;
};
