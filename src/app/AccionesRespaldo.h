#pragma once

#include <QDateTime>
#include <QString>

class QWidget;
class Sesion;

// What the main window and the closing window do with backups: ask, run the core, tell the user.
namespace AccionesRespaldo {

// Asks for the folder and makes the backup while the program keeps its databases open; answers
// whether it was made (its messages already shown).
bool respaldar(Sesion& sesion, QWidget* padre);

// Asks for a backup, verifies it and asks for the user's consent; answers the file to restore, or
// empty (nothing to do, messages already shown).
QString elegirParaRestaurar(Sesion& sesion, QWidget* padre);

// Closes the program's databases, restores the chosen backup and tells how it went.
bool restaurar(Sesion& sesion, const QString& archivo);

// "Último respaldo: …" for the closing window, saying so when it is more than a day old.
QString textoUltimo(const QDateTime& ultimo);

} // namespace AccionesRespaldo
