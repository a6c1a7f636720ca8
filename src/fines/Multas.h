#pragma once

#include "common/Rechazo.h"
#include "db/Bases.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>
#include <vector>

class ConexionBD;
class Recordset;

// The fines of a declaration of type 3: at most one of each type, with its resolution, its file
// number in five parts, its payment date and its amount.
namespace Multas {

// The five parts of a file number, in the order of the screen's boxes and their columns.
enum ParteExpediente { Caract, TipoExp, NroExp, AnioExp, Alcance };
inline constexpr int kPartes = 5;
// The columns, in the order of the parts.
const std::array<QString, kPartes>& columnasExpediente();
// The boxes' names, txtNroExp1 to txtNroExp5.
QString cajaExpediente(int parte);

struct Multa {
    int tipo = 0; // TipoMulta.codigo; 0 none chosen
    std::optional<qint64> nroRes;
    std::array<std::optional<qint64>, kPartes> expediente;
    QDate fechaPago;
    double importe = 0;

    bool sinExpediente() const;
};

struct TipoMulta {
    int codigo = 0;
    QString descrip;
};
// The fine types in code order; a fine's bar type comes from its position here.
QList<TipoMulta> tiposMulta(ConexionBD& referencia);
int posicionTipo(const QList<TipoMulta>& tipos, int codigo); // -1 when absent

// An amount as it is stored: rounded to the one decimal it is typed and paid with. The checks
// look at this value, so that what passes them is what is saved.
double importeGuardado(double importe);

// The description the fine declaration's header carries for a type code.
QString descripcionMulta(int codigo);

// Messages of the screen and the batch program.
QString mensajeImporte();
QString mensajeExpediente();
QString mensajeFechaAnterior();
QString mensajeDuplicada();
QString mensajeClaveDuplicada();
QString mensajeFechaFormulario();
QString preguntaEliminar();

// The current declaration can hold fines: its row exists and it is of type 3. Empty when it can.
QString verificoDeclaracion(ConexionBD& db, const ClaveDDJJ& dj);

// The checks of Aceptar in their order, each naming the control the user should look at. The
// first ones stop at their refusal; the payment date before today and the duplicate (only when
// adding) both speak. Empty when the fine may be saved.
QList<Rechazo> verificoMulta(ConexionBD& db, const ClaveDDJJ& dj, const Multa& m, bool agregando);
// A fine of the declaration with the same type, file-number parts and resolution.
bool existeMulta(ConexionBD& db, const ClaveDDJJ& dj, const Multa& m);

// Writes the fine in one transaction, every value bound: a new row, or the row of tipoAnterior.
// Throws ErrorBD: 3022 when the declaration already holds a fine of that type.
void guardarMulta(ConexionBD& db, const ClaveDDJJ& dj, const Multa& m, std::optional<int> tipoAnterior = std::nullopt);
// False when there was no such fine.
bool eliminarMulta(ConexionBD& db, const ClaveDDJJ& dj, int tipo);

std::vector<Multa> leerMultas(ConexionBD& db, const ClaveDDJJ& dj);
std::optional<Multa> leerMulta(ConexionBD& db, const ClaveDDJJ& dj, int tipo);
// The fine of a liqMulta row.
Multa deFila(const Recordset& rs);

// The fine detail's record selection: the liqMulta key of one fine, as column and value.
struct Condicion {
    QString columna;
    QVariant valor;
};
QList<Condicion> seleccionMulta(const ClaveDDJJ& dj, int tipo);

// Texts as the screen shows them: numbers in their masks' digits, the amount with one decimal.
QString textoParte(const Multa& m, int parte);
QString textoResolucion(const Multa& m);
QString textoImporte(double importe);

} // namespace Multas
