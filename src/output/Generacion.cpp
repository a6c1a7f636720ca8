/*
 * Takes a declaration from its checks to a filed archive. preparar gathers the refusals and, when
 * there are none and a generation is wanted, returns a Preparada holding the content already read.
 * generar then runs generarArchivo, which opens a transaction, marks the ddjj row, builds both
 * documents from that content, packs them and confirms the mark last. That order ties row and
 * archive together: the documents are built after the mark, and the mark is confirmed after the
 * archive. ErrorSalida and ErrorBD leave generarArchivo as exceptions, and generar turns them into
 * the mensaje of its Resultado.
 */
#include "Generacion.h"

#include "ContenidoDDJJ.h"
#include "Empaquetado.h"
#include "ErrorSalida.h"
#include "common/Caracteres.h"
#include "common/Carpetas.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"
#include "db/ConexionBD.h"
#include "db/Fechas.h"
#include "db/Sesion.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace Generacion {

namespace {
// The values for the placeholders of condicionClaveDDJJ(). Where a statement has parameters of its
// own, these are appended after them, because the key condition closes the SQL text.
QVariantList clave(const ClaveDDJJ& dj) { return valoresClaveDDJJ(dj); }

} // namespace

QString mensajeRazonSocial() {
    return QStringLiteral("Existen caracteres no válidos en la Razón Social del Contribuyente..");
}

QString mensajeSinOperadores() {
    return QStringLiteral("Debe tener cargados los Operadores,\rantes de generar la declaración jurada.");
}

QString preguntaSobreescribir() {
    return QStringLiteral("Ya se generó un archivo de salida para esta DDJJ.\r¿Desea sobreescribirlo?");
}

QString mensajeModificada(const QDateTime& cambio) {
    return QStringLiteral("La declaración se modificó el %1 a las %2, después de su generación: el archivo generado "
                          "no tiene esos cambios. Vuelva a generarla antes de presentarla.")
        .arg(cambio.date().toString(QStringLiteral("dd/MM/yyyy")), cambio.time().toString(QStringLiteral("HH:mm")));
}

QString mensajeMultas() {
    return QStringLiteral("Las declaraciones juradas de multas se generan desde «Pago de multas».");
}

QString mensajeExito() { return QStringLiteral("La Declaración Jurada ha sido generada con éxito."); }

// Blanks at either end are trimmed first, so they do not count against the name.
bool razonSocialValida(const QString& razonSocial) { return Caracteres::textoPermitido(razonSocial.trimmed()); }

// A missing row, a Null and a value that Fechas::dia cannot turn into a valid date all end as
// nullopt, so a caller that gets a date can use it without checking isValid again.
std::optional<QDate> buscoVencimiento(ConexionBD& conexion, int anio, int periodo) {
    const QVariant v =
        conexion.BuscarValor(QStringLiteral("Vencimientos"), QStringLiteral("v_fechavencimiento"),
                             QStringLiteral("v_anio = ? AND v_periodo = ?"), QVariant(), {anio, periodo});
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    const QDate dia = Fechas::dia(v);
    if (!dia.isValid())
        return std::nullopt;
    return dia;
}

QString obtenerTipoDj(ConexionBD& conexion, TipoDDJJ tipo) {
    return conexion
        .BuscarValor(QStringLiteral("TipoDDJJ"), QStringLiteral("descrip"), QStringLiteral("IdTipoDJ = ?"), QString(),
                     {numero(tipo)})
        .toString();
}

// With year 2024, period 5 and the type text X, an original gives "PERIODO 202405 - TIPODJ X -  "
// after the CUIT, ending in two blanks; rectification 2 gives "TIPODJX - RECT 2- ", with no blank
// before X. archivosPrevios and existeSalida look archives up by this text, so a change to its
// spacing would stop them finding archives already written. The type text is joined with + and not
// through arg, so a percent sign in it is not taken for a placeholder.
QString nombreBase(const ClaveDDJJ& dj, const QString& secuencia) {
    QString base =
        QStringLiteral("CUIT %1 - PERIODO %2%3 - ").arg(dj.cuit).arg(dj.anio).arg(dj.periodo, 2, 10, QLatin1Char('0'));
    if (dj.rectificativa == 0)
        base += QStringLiteral("TIPODJ ") + secuencia + QStringLiteral(" - ");
    else
        base += QStringLiteral("TIPODJ") + secuencia + QStringLiteral(" - RECT %1-").arg(dj.rectificativa);
    return base + QLatin1Char(' ');
}

namespace {
// The program's own file of things it remembers for the user: no comment of theirs to keep.
QSettings recientes() { return QSettings(Carpetas::enPrograma(QStringLiteral("Recientes.ini")), QSettings::IniFormat); }
// Only the digits of the CUIT enter the key, so the same number with or without dashes finds the
// same entry.
QString claveCarpeta(const QString& cuit) { return QStringLiteral("Generacion/Carpeta") + soloDigitos(cuit); }
} // namespace

// generar does not call this: whoever chooses the folder has to record it. The path is cleaned
// first, so redundant separators are not stored.
void recordarCarpeta(const QString& cuit, const QString& carpeta) {
    QSettings ajustes = recientes();
    ajustes.setValue(claveCarpeta(cuit), QDir::cleanPath(carpeta));
    ajustes.sync();
}

QString carpetaRecordada(const QString& cuit) { return recientes().value(claveCarpeta(cuit)).toString(); }

QString carpetaDelCuit(const QString& cuit) { return QDir(Carpetas::programa()).filePath(soloDigitos(cuit)); }

// The remembered folder is used only if it is still a directory; one that was deleted or sits on
// an absent drive falls through to the CUIT folder. mkpath also succeeds when that folder already
// exists, so error is written only on a real failure, and only if the caller passed a pointer.
QString carpetaPorDefecto(const QString& cuit, QString* error) {
    const QString recordada = carpetaRecordada(cuit);
    if (!recordada.isEmpty() && QFileInfo(recordada).isDir())
        return recordada;
    const QString carpeta = carpetaDelCuit(cuit);
    if (!QDir().mkpath(carpeta)) {
        if (error)
            *error = QStringLiteral("No se pudo crear la carpeta «%1».").arg(carpeta);
        return {};
    }
    return carpeta;
}

// Goes by modification time across all the folders together, not folder by folder. On equal times
// the first one found stays, so the order of carpetas decides a tie.
QString ultimoArchivo(ConexionBD& conexion, const ClaveDDJJ& dj, const QStringList& carpetas) {
    const QString base = nombreBase(dj, obtenerTipoDj(conexion, dj.tipo));
    QString ultimo;
    QDateTime cuando;
    for (const QString& carpeta : carpetas) {
        if (carpeta.isEmpty())
            continue;
        for (const QString& nombre : Empaquetado::archivosPrevios(carpeta, base)) {
            const QString ruta = QDir(carpeta).filePath(nombre);
            const QDateTime escrito = QFileInfo(ruta).lastModified();
            // The isEmpty test takes the first archive whatever its time, since cuando is still an
            // invalid QDateTime then.
            if (ultimo.isEmpty() || escrito > cuando) {
                ultimo = ruta;
                cuando = escrito;
            }
        }
    }
    return ultimo;
}

void IndicarGeneracionDDJJ(ConexionBD& declaraciones, const ClaveDDJJ& dj, const QDate& vencimiento) {
    // The clock is read once, so Dj_FechaGenerada and Dj_Hora cannot fall on different days when
    // midnight passes between them.
    const QDateTime ahora = Reloj::ahora();
    // Same order as the question marks in the UPDATE: date, time, due date, then the key. An
    // invalid due date goes in as Null and so replaces whatever date the row had.
    QVariantList parametros{ahora.date(), ahora, vencimiento.isValid() ? QVariant(vencimiento) : QVariant()};
    parametros += clave(dj);
    declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = ?, Dj_Hora = ?, "
                                             "Dj_FechaVencimiento = ? WHERE ") +
                                  condicionClaveDDJJ(),
                              parametros);
    // Uses the same connection as the UPDATE, so it belongs to the caller's transaction too.
    CambiosDDJJ::olvidar(declaraciones, dj);
}

void IndicarGeneracionDDJJ(ConexionBD& declaraciones, const ClaveDDJJ& dj) {
    const QDateTime ahora = Reloj::ahora();
    QVariantList parametros{ahora.date(), ahora};
    parametros += clave(dj);
    declaraciones.EjecutarSQL(
        QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = ?, Dj_Hora = ? WHERE ") +
            condicionClaveDDJJ(),
        parametros);
    CambiosDDJJ::olvidar(declaraciones, dj);
}

// A return or an exception before confirmar leaves the mark unconfirmed, so no path may skip that
// call and still report ok.
Resultado generarArchivo(ConexionBD& declaraciones, ContenidoDDJJ& contenido, const QString& base,
                         const QString& carpeta, bool sobreescribir, const std::function<void()>& marca) {
    Resultado r;
    // The marking is part of what is filed (the header's due date) and is kept only with the archive.
    Transaccion marcada(declaraciones);
    marca();
    const std::unique_ptr<Empaquetado::Flujo> documento = contenido.GenerarXmlTolvanes();
    // The control document needs the size of the declaration document, so it is built in a
    // callback that receives that size. The moment is the start of today and not the current time:
    // with the hour in it, repeating an unchanged generation on the same day would give another
    // digest and another file name.
    const Empaquetado::Resultado e = Empaquetado::GuardarYEmpaquetar(
        carpeta, base, *documento,
        [&contenido](qint64 tamanio) { return contenido.GenerarXmlControl(tamanio).bytes(); }, sobreescribir,
        Reloj::hoy().startOfDay());
    if (!e.ok) {
        r.mensaje = e.mensaje;
        return r;
    }
    try {
        marcada.confirmar();
    } catch (const ErrorBD&) {
        // The archive is already in its folder when the confirmation fails. It is removed before
        // the error goes on, or it would remain beside a row that does not show it as generated.
        QFile::remove(e.ruta);
        throw;
    }
    r.ok = true;
    r.ruta = e.ruta;
    r.mensaje = mensajeExito();
    return r;
}

// A fine or a missing declaration returns at once, as the later checks would have nothing to work
// on. The other checks add up, so the user can see every refusal together; primerMotivo shows the
// first, which makes the order of the checks their priority. With SoloRevisar, preparada stays
// empty even when nothing is refused, so an empty rechazos is the sign of a good result there, not
// lista().
Preparacion preparar(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj, const QString& razonSocial,
                     Lectura lectura) {
    Preparacion p;
    if (dj.tipo == TipoDDJJ::Multa) {
        p.rechazos << Rechazo::en(QStringLiteral("Dj_TipoDJ"), mensajeMultas());
        return p;
    }
    if (!declaraciones.ExisteRegistro(QStringLiteral("ddjj"), condicionClaveDDJJ(), clave(dj))) {
        p.rechazos << Rechazo::en(QStringLiteral("ddjj"), QStringLiteral("La declaración jurada no existe."));
        return p;
    }
    using De = Rechazo::Lugar::De;
    if (!razonSocialValida(razonSocial))
        p.rechazos << Rechazo::en(QStringLiteral("razonSocialAgente"), mensajeRazonSocial(), {De::Anfitrion, {}, {}});
    if (!declaraciones.ExisteRegistro(QStringLiteral("DatosOperadores"), condicionClaveDDJJ(), clave(dj)))
        p.rechazos << Rechazo::en(QStringLiteral("DatosOperadores"), mensajeSinOperadores(), {De::Operadores, {}, {}});
    auto contenido = std::make_shared<ContenidoDDJJ>(declaraciones, anfitrion, dj, razonSocial);
    const bool generar = lectura == Lectura::ParaGenerar;
    p.rechazos += contenido->preparar(generar);
    if (p.rechazos.isEmpty() && generar)
        p.preparada = Preparada{dj, nombreBase(dj, obtenerTipoDj(declaraciones, dj.tipo)), std::move(contenido), true};
    return p;
}

Preparacion preparar(Sesion& sesion, const ClaveDDJJ& dj) {
    return preparar(sesion.declaraciones, sesion.anfitrion, dj, sesion.razonSocialAgente);
}

Resultado generar(ConexionBD& declaraciones, const Preparada& preparada, const QDate& vencimiento,
                  const QString& carpeta, bool sobreescribir) {
    Resultado r;
    try {
        // The lambda holds references to the arguments, which is enough because generarArchivo
        // calls it before returning.
        return generarArchivo(declaraciones, *preparada.contenido, preparada.base, carpeta, sobreescribir, [&] {
            if (preparada.conVencimiento)
                IndicarGeneracionDDJJ(declaraciones, preparada.dj, vencimiento);
            else
                IndicarGeneracionDDJJ(declaraciones, preparada.dj);
        });
    } catch (const ErrorSalida& e) {
        r.mensaje = e.mensaje();
    } catch (const ErrorBD& e) {
        r.mensaje = e.descripcion();
    }
    return r;
}

// The ErrorBD caught here comes from preparar; the generar called inside already turns its own
// into a mensaje.
Resultado generar(Sesion& sesion, const ClaveDDJJ& dj, const QDate& vencimiento, const QString& carpeta,
                  bool sobreescribir) {
    Resultado r;
    try {
        const Preparacion p = preparar(sesion, dj);
        if (!p.lista()) {
            r.mensaje = p.primerMotivo();
            return r;
        }
        return generar(sesion.declaraciones, *p.preparada, vencimiento, carpeta, sobreescribir);
    } catch (const ErrorBD& e) {
        r.mensaje = e.descripcion();
    }
    return r;
}

} // namespace Generacion
