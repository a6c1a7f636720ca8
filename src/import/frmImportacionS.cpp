#include "frmImportacionS.h"

#include "app/Sesion.h"
#include "forms/Mensajes.h"

frmImportacionS::frmImportacionS(Sesion& sesion, int idTipoReg, const QString& cuitOperador, QWidget* padre)
    : QDialog(padre), m_sesion(sesion), m_idTipoReg(idTipoReg), m_cuitOperador(cuitOperador) {
    setObjectName(QStringLiteral("frmImportacionS"));
}

frmImportacionS::~frmImportacionS() = default;

bool frmImportacionS::Ejecutar(QWidget* padre, Sesion& sesion, int idTipoReg, const QString& cuitOperador) {
    Q_UNUSED(padre);
    Q_UNUSED(sesion);
    Q_UNUSED(idTipoReg);
    Q_UNUSED(cuitOperador);
    Mensajes::MostrarAviso(QStringLiteral("La importación de datos no está disponible en esta versión."));
    return false;
}
