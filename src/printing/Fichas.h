#pragma once

#include "Reporte.h"

#include "db/Bases.h"

class Sesion;

// The program's printed sheets: which template each uses, its formulas and its selection.
namespace Fichas {

inline const QString kDatosAgente = QStringLiteral("datformd.rpt");
inline const QString kOperadorPadron = QStringLiteral("padoperd.rpt");
inline const QString kOperadorDeclarado = QStringLiteral("datoperd.rpt");
inline const QString kDetalleMulta = QStringLiteral("rpdetmul.rpt");
inline const QString kResumenDeclaracion = QStringLiteral("resumdj.rpt");

// The agent's data sheet: formal data, activities, addresses, members and signer.
PedidoInforme datosAgente(const Sesion& sesion);
// A register operator's sheet (opeCuit in any of its forms).
PedidoInforme operadorPadron(const Sesion& sesion, const QString& opeCuit);
// A declared operator's sheet, for the session's current declaration.
PedidoInforme operadorDeclarado(const Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit);

// A fine of a declaration: the declaration's key and the fine's type.
struct ClaveMulta {
    ClaveDDJJ declaracion;
    int tipo = 0;
};
// The fine's detail, read from the database with the agent's signer. Throws ErrorInforme 20533
// when the database fails and 20537 when there is no such fine.
PedidoInforme detalleMulta(Sesion& sesion, const ClaveMulta& clave);

// "Resumen de la declaración jurada" of an operators declaration: its archive is looked for in
// the folder the generation remembers for the agent. Throws ErrorInforme 20533 when the database
// fails and 20537 when there is no such declaration.
PedidoInforme resumenDeclaracion(Sesion& sesion, const ClaveDDJJ& dj);

} // namespace Fichas
