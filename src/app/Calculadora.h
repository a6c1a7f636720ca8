#pragma once

#include <QStringList>

// The desktop's own calculators: the entries of its application menu (freedesktop desktop entries in
// the user's and the system's applications folders) in the category Calculator that this desktop
// shows and whose program is installed.
namespace Calculadora {

// Their desktop entry files, the user's before the system's; an entry of the user hides the system's
// of the same name.
QStringList delEscritorio();

// Starts the first of them that starts, as the desktop would; false when none does.
bool abrirDelEscritorio();

} // namespace Calculadora
