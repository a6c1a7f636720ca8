#pragma once

#include "common/Rechazo.h"
#include "db/Bases.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ConexionBD;
class ContenidoDDJJ;
class Sesion;

// The rules of generating a declaration, without any window: the checks before the generation
// screen opens, the due date of a period, the output base name, the destination, and the
// generation itself.
namespace Generacion {

QString mensajeRazonSocial();
QString mensajeSinOperadores();
QString preguntaSobreescribir();
QString mensajeExito();
QString mensajeMultas();
// Said on the generation screen of a declaration changed after its generation (cambio: the first
// change since).
QString mensajeModificada(const QDateTime& cambio);

// Every character of the agent's name passes the keystroke filter of free-text fields.
bool razonSocialValida(const QString& razonSocial);

// The due date of a period from Vencimientos; nothing when the period has none.
std::optional<QDate> buscoVencimiento(ConexionBD& conexion, int anio, int periodo);

// The text of the declaration's type as the declarations list shows it (TipoDDJJ.descrip).
QString obtenerTipoDj(ConexionBD& conexion, TipoDDJJ tipo);
// "CUIT <digits> - PERIODO <yyyymm> - TIPODJ <S> -  " or, for a rectification,
// "CUIT <digits> - PERIODO <yyyymm> - TIPODJ<S> - RECT <n>- ".
QString nombreBase(const ClaveDDJJ& dj, const QString& secuencia);

// Remembered per agent: where its last archive went, offered first the next time.
void recordarCarpeta(const QString& cuit, const QString& carpeta);
// That folder as remembered, whether it still exists or not; empty when none is.
QString carpetaRecordada(const QString& cuit);
// The agent's own folder under the program's folder, where archives go when none is remembered.
QString carpetaDelCuit(const QString& cuit);
// That folder while it exists; else the CUIT folder under the program's folder, created on first
// use; empty (and error set) on failure.
QString carpetaPorDefecto(const QString& cuit, QString* error = nullptr);
// The archive the declaration's last generation left: the newest written of the names its generation
// gives, looked for in each of carpetas (an empty one is passed over). Its path, or empty when none is there.
QString ultimoArchivo(ConexionBD& conexion, const ClaveDDJJ& dj, const QStringList& carpetas);

// Marks the declaration generated today with this due date (Null when invalid). Runs inside the
// caller's transaction: the generation commits it only once the archive exists.
void IndicarGeneracionDDJJ(ConexionBD& declaraciones, const ClaveDDJJ& dj, const QDate& vencimiento);
// The same mark, leaving the due date as it is (a fine's declaration has none of its own).
void IndicarGeneracionDDJJ(ConexionBD& declaraciones, const ClaveDDJJ& dj);

// A declaration read once and found fit to be generated: its documents' content ready and the
// base name of its archive. Generating it again (another folder, another due date) reads nothing
// of the declaration's data again.
struct Preparada {
    ClaveDDJJ dj;
    QString base;
    std::shared_ptr<ContenidoDDJJ> contenido;
    // A fine's declaration keeps its due date as it is.
    bool conVencimiento = true;
};

// Either a prepared generation or every refusal that stops it, the one users are shown first.
struct Preparacion {
    std::optional<Preparada> preparada;
    QList<Rechazo> rechazos;

    bool lista() const { return preparada.has_value(); }
    QString primerMotivo() const { return rechazos.isEmpty() ? QString() : rechazos.first().mensaje; }
};

// What preparar reads a declaration for: to generate it (its records kept), or only to know what
// would stop it (a review that generates nothing: never lista()).
enum class Lectura { ParaGenerar, SoloRevisar };

// The only place a declaration is checked before its generation: a fine's declaration, the
// declaration itself, the agent's name, its operators, the agent's formal data and signer, the
// host's database, and every value that does not fit its record field. ErrorBD when it cannot be read.
Preparacion preparar(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj, const QString& razonSocial,
                     Lectura lectura = Lectura::ParaGenerar);
Preparacion preparar(Sesion& sesion, const ClaveDDJJ& dj);

struct Resultado {
    bool ok = false;
    QString ruta;    // the archive made
    QString mensaje; // success or the reason it failed, for the user
};

// The steps every generation shares, for any content: marca marks the declaration, the documents
// are built and packed under base in carpeta, and the mark is kept only once the archive exists.
// Throws ErrorSalida or ErrorBD when the documents cannot be built or the mark cannot be written.
Resultado generarArchivo(ConexionBD& declaraciones, ContenidoDDJJ& contenido, const QString& base,
                         const QString& carpeta, bool sobreescribir, const std::function<void()>& marca);

// The generation of a prepared declaration: marking, documents, archive. The ddjj row is changed
// only when the archive is in its folder; on any failure both the row and the folder are as they were.
Resultado generar(ConexionBD& declaraciones, const Preparada& preparada, const QDate& vencimiento,
                  const QString& carpeta, bool sobreescribir);
// Both steps at once, for who has nothing to show between them: the first refusal, if any.
Resultado generar(Sesion& sesion, const ClaveDDJJ& dj, const QDate& vencimiento, const QString& carpeta,
                  bool sobreescribir = false);

} // namespace Generacion
