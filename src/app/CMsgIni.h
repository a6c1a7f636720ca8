#pragma once

#include <QString>
#include <memory>

class ConexionBD;
class Recordset;

// The welcome message kept in the reference database (first row of MsgConfig).
class CMsgIni {
public:
    explicit CMsgIni(ConexionBD& referencia); // throws ErrorBD
    ~CMsgIni();

    QString NombreAplicativo() const { return m_nombre; }
    QString Mensaje() const { return m_mensaje; }
    bool Activo() const { return m_activo; }
    // The welcome screen is not shown at the next start-ups.
    void NoMostrarMas();

private:
    std::unique_ptr<Recordset> m_rs;
    QString m_nombre;
    QString m_mensaje;
    bool m_activo = false;
};
