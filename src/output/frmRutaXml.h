#pragma once

#include "forms/DialogoBotonera.h"

class QLineEdit;
class Sesion;

// Where a generated declaration goes: a folder, the CUIT folder under the program's folder by
// default. Accepting a folder that already holds an archive of the same declaration asks first;
// the answer goes back with the folder.
class FrmRutaXml : public DialogoBotonera {
    Q_OBJECT
public:
    explicit FrmRutaXml(Sesion& sesion, QWidget* padre = nullptr);

    // The output base name, to recognise earlier archives of the same declaration.
    void DevolverNombreXML(const QString& nombre) { m_nombre = nombre; }
    QString DevolverNombreXML() const { return m_nombre; }
    QString DevolverRuta() const { return m_carpeta; }
    bool CerroAceptando() const { return m_acepto; }
    // Whether the user agreed to replace the archives of the same declaration there.
    bool Sobreescribir() const { return m_sobreescribir; }

    void cmdMant_Click(int indice);

protected:
    void despachar(Accion accion, int indice) override;

private:
    void examinar();
    void fijarCarpeta(const QString& carpeta);
    void aceptar();

    Sesion& m_sesion;
    QString m_nombre;
    QString m_carpeta;
    bool m_acepto = false;
    bool m_sobreescribir = false;
    QLineEdit* m_txtRuta = nullptr;
};
