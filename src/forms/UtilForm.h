#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ConexionBD;
class GrillaDatos;
class QAbstractButton;
class QComboBox;
class QWidget;
class Recordset;

// The services every screen calls: states by Tag, defaults, required fields, showing and taking
// a row, lists, ordering by a heading, the button pictures.
namespace UtilForm {

// Shows/hides and enables/disables every widget under the form whose Tag has VISIBLE or ENABLED,
// by whether its list names the state. With botonPredeterminado the visible Aceptar ("O") button
// becomes the one Enter presses; with enfocar the focus goes to the first field the state leaves
// open for typing.
void AplicarEstado(QWidget* formulario, const QString& estado, bool botonPredeterminado, bool enfocar);

// Puts each control's DEF= value in it (controls without DEF are left alone).
void LimpiarCampos(QWidget* contenedor);

// False when a visible, enabled REQ=SI control is empty or a box holds something it does not
// accept; the message is shown and the focus goes to that control.
bool ValidarRequeridos(QWidget* contenedor);

// The field a control is bound to lives in its "DataField" property.
QString CampoDe(const QWidget* control);
void EnlazarCampo(QWidget* control, const QString& campo);
// The value a control holds (null when empty) and the way to put one in it.
QVariant ValorDe(const QWidget* control);
void PonerValor(QWidget* control, const QVariant& valor);

// Controls under contenedor bound to columns of rs; fuente (when given) keeps only those whose
// DTA names it. Mostrar puts the current row in them; Guardar assigns them to the row being
// added or edited.
void MostrarRegistro(QWidget* contenedor, const Recordset& rs, const QString& fuente = {});
void GuardarRegistro(QWidget* contenedor, Recordset& rs, const QString& fuente = {});

// Fills a list with one entry per row: the text column shown, the data column carried.
void CargarCombo(ConexionBD& db, const QString& sql, QComboBox* combo, const QString& columnaTexto,
                 const QString& columnaDato, const QVariantList& parametros = {});
// Selects the entry carrying the value; answers its index or -1 (and then nothing is selected).
int SeleccionarCombo(const QVariant& valor, QComboBox* combo);

// A heading click (column from 1): the same column again turns the order around. columnaOrden
// keeps the marked column, negative when descending.
int MarcarColumnaOrden(GrillaDatos* grilla, int columna, int* columnaOrden);
// The ORDER BY text of the marked column: its field, " DESC" when descending. The field is
// taken only when it is one of campos (when campos is given).
QString ArmarOrden(const GrillaDatos* grilla, int columnaOrden, const QStringList& campos = {});

// Gives each cmdMant button under the form the picture of its action code, its caption as tooltip,
// and with soloImagen an empty caption.
void PrepararBotones(QWidget* formulario, bool soloImagen = false);
QList<QAbstractButton*> BotonesMant(QWidget* formulario);
QAbstractButton* BotonDeAccion(QWidget* formulario, const QString& accion);

// Every screen registers itself once loaded: it takes the list icon unless it has its own, and its
// controls are named (NombrarControles) now and whenever it is shown.
void RegistrarFormulario(QWidget* formulario);

// Gives every control the keyboard reaches a name a screen reader announces: the caption of the
// label that names it, else its tooltip, else the title of what holds it (a frame, a tab, a named
// part, the window). A name the control already has is kept.
void NombrarControles(QWidget* formulario);

// Puts the focus on a control when it can take it; its text is selected for overtyping.
bool PonerFoco(QWidget* control);

// Asks (titled "ATENCION !!!"); on yes deletes the current row in a transaction. respuesta gets
// the answer. False when not deleted (the change is undone on a failure, descripcion gets why).
bool ConfirmarEliminacion(Recordset& rs, const QString& pregunta, bool* respuesta = nullptr,
                          QString* descripcion = nullptr);

// A window title about an agent or operator: "texto C.U.I.T. 30-71234567-1", the CUIT dashed however
// it was written.
QString TituloConCuit(const QString& texto, const QString& cuit);

// Places a window: (screen - window) / divisorX across and / divisorY down.
void UbicarFormulario(QWidget* formulario, int divisorX, int divisorY);

} // namespace UtilForm
