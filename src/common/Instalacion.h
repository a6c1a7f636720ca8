#pragma once

#include <QString>

// The first start of an installed program makes its folder from the installation's templates
// (Carpetas::plantillas): the reference database, the help pages and the report templates.
namespace Instalacion {

// Creates the program's folder when missing and copies into it every template file it lacks; a file
// already there is never replaced (the reference database keeps the user's settings). Does nothing
// when the program runs from a build. False, with a message for the user, when the folder cannot be
// made or a file cannot be copied.
bool completarCarpeta(QString* error);
// The same from the templates in origen into the folder destino.
bool completarCarpeta(const QString& origen, const QString& destino, QString* error);

// The program's files hold an agent's data: whatever it creates from here on is its owner's only, and
// the databases and settings an earlier installation left readable to others are closed too. Called
// first thing by every program.
void soloDelDueno();

} // namespace Instalacion
