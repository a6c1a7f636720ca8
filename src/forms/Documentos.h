#pragma once

#include <QString>

class ConexionBD;
class ControlCuit;
class QComboBox;
class QLabel;
class QWidget;
class TextoValidado;

// The document-number boxes and the Convenio Multilateral number as the screens use them.

// Checks the number and shows the refusal with MostrarError, the focus going back to foco.
bool validoConvenioMultilateral(const QString& numero, QWidget* foco);

// Adapts the pair of number boxes to the type chosen in the list (its item data is idTipoDoc):
// both emptied; the CUIT box shows for a CUIT type with its kind flags, the plain box otherwise
// with the type's digits, length and mask; the shown box is bound to campo.
void configuroTipoDocumento(ConexionBD& db, QComboBox* tipo, TextoValidado* numero, ControlCuit* cuit, QLabel* etiqueta,
                            const QString& campo);
// Whether the last type set up is a CUIT (screens read it when they load a stored number).
bool documentoEsCuit();
