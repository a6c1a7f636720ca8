#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// Pictures the program draws itself, so that it needs no image files.
namespace Imagenes {

// The main window's colour.
inline QColor colorPrincipal() { return QColor(100, 118, 162); }

QIcon iconoAplicacion();
QPixmap imagenLateral(const QSize& tamanio);

} // namespace Imagenes
