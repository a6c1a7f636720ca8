/*
 * Copies the message row into members once, at construction, and keeps its recordset so that
 * NoMostrarMas can write to that row later.
 */
#include "CMsgIni.h"

#include "db/ConexionBD.h"
#include "db/Recordset.h"

CMsgIni::CMsgIni(ConexionBD& referencia) : m_rs(referencia.AbrirRecordset(QStringLiteral("Select * From MsgConfig"))) {
    m_rs->MoveFirst();
    if (m_rs->HayActual()) {
        m_nombre = m_rs->Valor(QStringLiteral("NombreAplicativo")).toString();
        m_mensaje = m_rs->Valor(QStringLiteral("Mensaje")).toString();
        m_activo = m_rs->Valor(QStringLiteral("Activo")).toBool();
    }
}

CMsgIni::~CMsgIni() = default;

void CMsgIni::NoMostrarMas() {
    // With an empty table there is nothing to write, and m_activo is already false.
    if (!m_rs->HayActual())
        return;
    m_rs->Edit();
    m_rs->Asignar(QStringLiteral("Activo"), false);
    m_rs->Update();
    m_rs->MoveFirst();
    m_activo = false;
}
