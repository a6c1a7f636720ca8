#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The pictures the maintenance screens share, drawn by the program: one per button action code,
// the strip behind the buttons and the icon every maintenance screen takes as its own.
namespace Iconos {

// The picture of an action code ("A", "M", "E", "O", "C", "S", "BUSCAR", "IMPORTAR", ...);
// an unknown code gets a plain picture rather than none.
QIcon deAccion(const QString& accion);
QIcon lista();
QPixmap tiraMant(const QSize& tamanio);

} // namespace Iconos
