#pragma once

#include "db/Bases.h"

#include <QDate>
#include <QString>
#include <functional>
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
// The two refusals before the generation screen opens; empty when it may open.
QString verificoApertura(ConexionBD& declaraciones, const QString& razonSocial, const DeclaracionActual& dj);

// The due date of a period from Vencimientos; nothing when the period has none.
std::optional<QDate> buscoVencimiento(ConexionBD& conexion, int anio, int periodo);

// The text of the declaration's type as the declarations list shows it (TipoDDJJ.descrip).
QString obtenerTipoDj(ConexionBD& conexion, int tipo);
// "CUIT <digits> - PERIODO <yyyymm> - TIPODJ <S> -  " or, for a rectification,
// "CUIT <digits> - PERIODO <yyyymm> - TIPODJ<S> - RECT <n>- ".
QString nombreBase(const DeclaracionActual& dj, const QString& secuencia);

// Remembered per agent: where its last archive went, offered first the next time.
void recordarCarpeta(const QString& cuit, const QString& carpeta);
// That folder while it exists; else the CUIT folder under the program's folder, created on first
// use; empty (and error set) on failure.
QString carpetaPorDefecto(const QString& cuit, QString* error = nullptr);

// Marks the declaration generated today with this due date (Null when invalid). Runs inside the
// caller's transaction: the generation commits it only once the archive exists.
void IndicarGeneracionDDJJ(ConexionBD& declaraciones, const DeclaracionActual& dj, const QDate& vencimiento);
// The same mark, leaving the due date as it is (a fine's declaration has none of its own).
void IndicarGeneracionDDJJ(ConexionBD& declaraciones, const DeclaracionActual& dj);

struct Pedido {
    DeclaracionActual dj;
    QString razonSocial;
    QDate vencimiento; // invalid: none
    QString carpeta;
    bool sobreescribir = false;
};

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

// The whole generation: refusals, marking, documents, archive. The ddjj row is changed only when
// the archive is in its folder; on any failure both the row and the folder are as they were.
Resultado generar(ConexionBD& declaraciones, ConexionBD& anfitrion, const Pedido& pedido);
Resultado generar(Sesion& sesion, const QDate& vencimiento, const QString& carpeta);

} // namespace Generacion
