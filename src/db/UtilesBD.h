#pragma once

#include "common/Caracteres.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

class Recordset;

// Small services every screen and the batch program share.

// A CUIT written in any of its forms reduced to its digits.
QString NormalizarCuit(const QString& texto);
// "20123456789" shown as "20-12345678-9"; other texts are returned as they are.
QString formatoCuit(const QString& cuit);
QDate FinDeMes(const QDate& dia);
QVariant TextoCampo(const QVariant& valor, const QVariant& porDefecto);

// The fields not named in omitir (";a;b;", case ignored) joined by ",".
QString ListaCampos(const QStringList& campos, const QString& omitir, const QString& separador = QStringLiteral(";"));

// An identity of the current row that survives a requery, and the way back to it.
QString ClaveRegistro(const Recordset& rs);
bool UbicarRegistro(Recordset& rs, const QString& clave);
