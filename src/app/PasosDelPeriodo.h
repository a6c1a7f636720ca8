#pragma once

#include "declarations/ListaDeControl.h"

class QWidget;
class Sesion;

// What each step of the agent screen's checklist opens for the period's original declaration;
// every screen is modal and returns here when it closes.
namespace PasosDelPeriodo {

void abrir(Sesion& sesion, ListaDeControl::Paso paso, const ClaveDDJJ& dj, QWidget* padre);

// The declarations list standing on the declaration (where it opens, when there is none yet).
void abrirLista(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre);

} // namespace PasosDelPeriodo
