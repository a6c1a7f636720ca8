#pragma once

#include "ClaveDDJJ.h"

#include <QStringList>
#include <functional>

class ConexionBD;
class Recordset;

namespace Bases {

inline const QString kDeclaraciones = QStringLiteral("Tolvanes.mdb");
inline const QString kReferencia = QStringLiteral("Sistema.mdb");
inline const QString kAnfitrion = QStringLiteral("vexo.mdb");
inline const QString kSistemaId = QStringLiteral("korb");

// The reference tables attached into the declaration database, in attaching order.
const QStringList& tablasReferencia();

// Stored report queries: name and SQL, in creation order.
struct Consulta {
    QString nombre;
    QString sql;
};
const std::vector<Consulta>& consultas();

// Attaches every reference table of the file; throws ErrorBD naming the first one missing.
void vinculoTablas(ConexionBD& declaraciones, const QString& rutaReferencia);
// Creates the stored queries; false on any failure (the reports that read them fail later).
bool creoConsultas(ConexionBD& declaraciones, QString* error = nullptr);

} // namespace Bases

QString condicionDDJJ(const ClaveDDJJ& dj, const QString& prefijo = {});
// The declaration's key for bound statements: the condition with its "?" markers (each column
// after prefijo and a dot, when given) and the values in the same order.
QString condicionClaveDDJJ(const QString& prefijo = {});
QVariantList valoresClaveDDJJ(const ClaveDDJJ& dj);
QString condicionRegistro(Recordset& rs);
QString cambioSeparador(const QString& texto, const QString& separador);

// Removes everything that belongs to one declaration, all or nothing. alAvanzar runs after
// each table so that a screen can keep itself painted.
bool eliminoDeclaracion(ConexionBD& db, const QString& cuit, int anio, int periodo, const QString& tipo,
                        int rectificativa, QString* error = nullptr, const std::function<void()>& alAvanzar = {});
