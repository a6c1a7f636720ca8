#pragma once

#include "Domicilios.h"
#include "forms/DialogoMantenimiento.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Sesion;
class TextoValidado;

// "Actualización de Domicilio": one address of the agent (fiscal, at the market) or of a member.
// The place is chosen through province, postal code, partido and localidad; addresses in the
// home province also carry the real-estate parcel.
class Act_Domicilio : public DialogoMantenimiento {
    Q_OBJECT
public:
    enum Estado { Mostrando = 2, Editando = 3 };

    // intCuit is the person's: the agent's for kinds 1 and 2, the member's for kind 3.
    Act_Domicilio(Sesion& sesion, int codDomicilio, const QString& intCuit, QWidget* padre = nullptr);

    static void Ejecutar(Sesion& sesion, QWidget* frmActual, int codDomicilio, const QString& intCuit);

    bool cargaFallida() const { return m_cargaFallida; }
    int estado() const { return m_estado; }
    bool editando() const override { return m_estado == Editando; }

protected:
    void despachar(Accion accion, int indice) override;

private:
    void construir();
    void cargar();
    void leoDomicilio();
    void pasoEstado(int estado);
    void alElegirProvincia();
    void alElegirCPostal();
    void alElegirPartido();
    void alEditarCPostal(const QString& texto);
    void alCambiarNroCasa();
    Domicilios::Domicilio ingreso() const;
    bool validoDomicilio();
    bool grabo();
    bool parcelaVisible() const;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

    Sesion& m_sesion;
    int m_tipo;
    QString m_intCuit;
    int m_estado = Mostrando;
    int m_estadoVuelta = Mostrando;
    QVariant m_provincia, m_cpostal, m_partido, m_localidad;
    int m_ultimaPosicionCP = -1;
    bool m_restaurandoCP = false;
    bool m_cargado = false;
    bool m_cargaFallida = false;
    bool m_tecleado = false;
    bool m_borrando = false;
    bool m_completando = false;

    QGroupBox* m_fme = nullptr;
    TextoValidado *m_calle, *m_nroCasa, *m_ruta, *m_km, *m_torre, *m_piso, *m_depto, *m_manzana;
    QCheckBox* m_sinNumero;
    QComboBox *m_provinciaCbo, *m_cpostalCbo, *m_partidoCbo, *m_localidadCbo;
    QLineEdit* m_nroCRentas;
    TextoValidado *m_telPref, *m_telNro, *m_faxPref, *m_faxNro, *m_mail;
    QPlainTextEdit* m_observacion;
    QLineEdit *m_nroPdo, *m_nroPda, *m_digito;
    QLabel *m_lblPdo, *m_lblPda, *m_lblDV;
};
