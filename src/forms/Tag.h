#pragma once

#include <QString>

class QWidget;

// The Tag text each control carries: clauses "KEY=value" separated by ";". Keys are matched
// without regard to case; a clause without "=" (the single letters some buttons carry) says nothing.

// True when the key is present; valor gets its value (possibly empty). The first clause wins.
bool LeerClaveTag(const QString& tag, const QString& clave, QString* valor,
                  const QString& separador = QStringLiteral(";"));
// The value of the key, or the empty text when it is missing.
QString ValorClaveTag(const QString& tag, const QString& clave);

// Whether a state list ("%0%4%", "0%1%2%4", "10", "!4", "") names the state. Numbers are compared
// as written, so "00", "99" or "%-1%" name no state a screen enters and hide a control for good.
bool EstadoEnLista(const QString& lista, const QString& estado);

// The Tag of a widget lives in its "Tag" property.
QString TagDe(const QWidget* w);
void FijarTag(QWidget* w, const QString& tag);
