#pragma once

#include "common/Rechazo.h"
#include "db/Bases.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class ConexionBD;

// What the declarations screens do to the data, without any window. Each operation answers
// true or false with the message to show in *error; every change is one transaction.
namespace OperacionesDDJJ {

// A rectification's number takes two positions in the filed record.
constexpr int kMaximaRectificativa = 99;

QString mensajeYaExiste();

// The checks of a new declaration as typed (year, month 1-12 or 0 for none, type or 0 for none,
// rectification number text); the message of the first that fails, or empty.
QString verificoNuevaDeclaracion(const QString& anio, int periodo, int tipo, const QString& numero);
// The same checks naming the entry box to look at again (txtAño, cboperiodo, cboSecuencia, txtNroRec).
Rechazo validoNuevaDeclaracion(const QString& anio, int periodo, int tipo, const QString& numero);

// The list of the agent's declarations with the description of their type and the generated state
// as shown (Generada), its bound values for the agent's CUIT, and its ORDER BY text for an ordering
// column (1 year, 2 month, 4 type, 5 generated; negative descending).
QString consultaLista();
QVariantList parametrosLista(const QString& cuit);
QString ordenLista(int columnaOrden);

bool nuevaDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, QString* error);

// The declaration a new one of dj's month takes its operators from: the same agent's of the month
// before (January takes December of the year before), its latest original or rectification
// (never fines); nothing when there is none.
std::optional<ClaveDDJJ> declaracionAnterior(ConexionBD& db, const ClaveDDJJ& dj);

// What a new declaration took from the previous month's.
struct OperadoresTomados {
    std::optional<ClaveDDJJ> anterior;
    int tomados = 0;
    int fueraDelPadron = 0; // operators of the previous one no longer active in the register
};
// The new declaration with the operators of the previous month's chosen as they were, each
// with the register's current data (as the operators choice does), never their sellers, buyers
// or goods. Without a previous declaration it is created empty. All or nothing.
bool nuevaDeclaracionDesdeAnterior(ConexionBD& db, const ClaveDDJJ& dj, OperadoresTomados* tomados, QString* error);
// What the user is told afterwards.
QString mensajeOperadoresTomados(const OperadoresTomados& tomados);
QString mensajeMultasSinOperadores();
bool eliminarDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, QString* error,
                         const std::function<void()>& alAvanzar = {});

struct FilaDeclaracion {
    ClaveDDJJ dj;
    QString tipo; // TipoDDJJ.descrip
    QString generada;
};
std::vector<FilaDeclaracion> listar(ConexionBD& db, const QString& cuit);

// The branches of the declaration's tree: "consu" (operators and all under them), "liq" (the
// generation mark), "mul" (fines). Whether a branch holds data, as its image shows it.
bool ramaConDatos(ConexionBD& db, const ClaveDDJJ& dj, const QString& rama);
// Removes a branch's data; a branch without data is left alone (true).
bool eliminarRama(ConexionBD& db, const ClaveDDJJ& dj, const QString& rama, QString* error);

// The agent's active register operators, by CUIT, as the operators choice lists them.
struct OperadorPadron {
    QString cuit;
    QString razonSocial;
    bool marcado = false; // already in the declaration
};
std::vector<OperadorPadron> operadoresPadron(ConexionBD& db, const ClaveDDJJ& dj);

// Rebuilds the declaration's operators from the register: afterwards they are exactly the listed
// operators whose CUIT is in marcados, with their activities and stalls; the sellers, buyers and
// goods of the others are gone. A final-consumer total entered for an operator that stays is kept.
bool reconstruirOperadores(ConexionBD& db, const ClaveDDJJ& dj, const QStringList& marcados, QString* error,
                           const std::function<void(int)>& progreso = {});

// The declaration's operators with the descriptions of their state and figure, as a view of the
// connection; answers its name.
QString vistaOperadores(ConexionBD& db);
// Whether a leaf of a declared operator's tree holds something: "frmActividades" (a principal
// activity), "frmDatosOperadoresUbicacionPuesto", "frmDatosVendedores", "frmDatosCompradores",
// "frmDatosCompradoresCF" (a final-consumer total) or "frmDatosMercaderias".
bool hojaOperadorConDatos(ConexionBD& db, const ClaveDDJJ& dj, const QString& opeCuit, const QString& hoja);

// The number the next rectification of that year and month would take.
int proximaRectificativa(ConexionBD& db, const QString& cuit, int anio, int periodo);
// Copies the declaration, every table of it, into a new rectification (type 2) in one
// transaction; answers its number, or -1 with the message.
int copiarDeclaracion(ConexionBD& db, const ClaveDDJJ& dj, QString* error, const std::function<void()>& alAvanzar = {});

} // namespace OperacionesDDJJ
