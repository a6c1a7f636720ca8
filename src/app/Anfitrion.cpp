/*
 * Builds the host's database and adds agents to it. agregarAgente checks and normalizes the input,
 * then either creates the database through crearCon or extends the existing one through agregarEn,
 * depending on whether the file is there. crearDemo replaces the file with a sample one that also
 * has an address. Both creation paths share abrirNueva, crearTablas and insertar, with tables and
 * rows written in one transaction. Database errors travel as ErrorBD: crearDemo lets them out,
 * while the other path turns them into a Rechazo.
 */
#include "Anfitrion.h"

#include "common/Caracteres.h"
#include "common/ChequeosDocumento.h"
#include "common/GuardadoSeguro.h"
#include "db/Bases.h"
#include "db/ConexionBD.h"
#include "db/Recordset.h"
#include "db/Transaccion.h"
#include "db/UtilesBD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Anfitrion {

namespace {

void crearTablas(ConexionBD& db) {
    db.EjecutarSQL(QStringLiteral("CREATE TABLE contribs (nContrib INTEGER PRIMARY KEY, cuit TEXT NOT NULL, "
                                  "descrip TEXT, tipoPersona SMALLINT)"));
    db.EjecutarSQL(QStringLiteral("CREATE TABLE DOMICILIO (ncontrib INTEGER NOT NULL, domFiscal BOOLEAN, calle TEXT, "
                                  "nro TEXT, sector TEXT, torre TEXT, piso TEXT, dtoOfLoc TEXT, manzana TEXT, "
                                  "barrio TEXT, tipobarrio TEXT, localidad TEXT, partido TEXT, CodProv SMALLINT, "
                                  "CodPostal TEXT)"));
}

// Writes the number already held in agente, so the caller must have chosen a free one: nContrib is
// the primary key and a repeated value is refused.
void insertar(ConexionBD& db, const Contribuyente& agente) {
    db.EjecutarSQL(QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) VALUES (?, ?, ?, ?)"),
                   {agente.nroContribuyente, agente.cuit, agente.nombre, agente.tipoPersona});
}

// An empty file opened for writing becomes a database with the installation's password.
void abrirNueva(ConexionBD& db, const QString& ruta) {
    // The file at ruta must already exist and be empty. Failure to open is raised as ErrorBD so
    // that callers handle it together with errors in the statements that follow.
    QString error;
    const int rc = db.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true}, &error);
    if (rc != 0)
        throw ErrorBD(rc, error);
    db.AsignarClave(QString());
}

QString nativa(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QString mensajeSinEscritura(const QString& carpeta) {
    return QStringLiteral("No se pudo crear la base de datos del anfitrión en la carpeta '%1'. Verifique que la "
                          "carpeta exista y que tenga permiso para modificarla.")
        .arg(nativa(carpeta));
}

Rechazo fallaBase(const QString& ruta, const QString& motivo) {
    return Rechazo::en({}, QStringLiteral("No se pudo agregar el agente a la base de datos del anfitrión '%1'.\n%2")
                               .arg(nativa(ruta), motivo));
}

// The database is built aside and takes its name only when whole, and never over a file that
// appeared meanwhile: a stopped addition leaves no half-made vexo.mdb behind.
Rechazo crearCon(const QString& carpeta, const QString& ruta, const Contribuyente& agente) {
    if (!QDir().mkpath(carpeta))
        return Rechazo::en({}, mensajeSinEscritura(carpeta));
    const QString nueva = ruta + QStringLiteral(".nueva");
    // Clears what an interrupted earlier attempt may have left under the temporary name.
    QFile::remove(nueva);
    QFile vacio(nueva);
    if (!vacio.open(QIODevice::WriteOnly))
        return Rechazo::en({}, mensajeSinEscritura(carpeta));
    vacio.close();
    try {
        // The connection and the transaction live inside the try block, so both are destroyed
        // before the handler removes the file.
        ConexionBD db;
        abrirNueva(db, nueva);
        Transaccion t(db);
        crearTablas(db);
        insertar(db, agente);
        t.confirmar();
        db.Cerrar();
    } catch (const ErrorBD& e) {
        QFile::remove(nueva);
        return fallaBase(ruta, e.descripcion());
    }
    // The rename is tried only if settling the file succeeded, and Rechazar makes it fail when the
    // final name is already taken.
    if (GuardadoSeguro::asentarArchivo(nueva) != 0 ||
        GuardadoSeguro::renombrar(nueva, ruta, GuardadoSeguro::Existente::Rechazar) != 0) {
        QFile::remove(nueva);
        // A file at ruta now means that someone else created it after agregarAgente looked, so the
        // user is told to try again; otherwise the folder is blamed.
        return QFileInfo::exists(ruta) ? fallaBase(ruta, QStringLiteral("Otro programa la creó mientras tanto: "
                                                                        "vuelva a intentarlo."))
                                       : Rechazo::en({}, mensajeSinEscritura(carpeta));
    }
    return Rechazo::aceptado();
}

// What the program reads of the host's agents is there.
bool esDelAnfitrion(const ConexionBD& db) {
    const QString tabla = QStringLiteral("contribs");
    if (!db.ExisteTabla(tabla))
        return false;
    for (const char* campo : {"nContrib", "cuit", "descrip", "tipoPersona"})
        if (!db.TieneCampo(QLatin1String(campo), tabla))
            return false;
    return true;
}

// Adds the agent to an existing database and sets its number in *agente. That number may be set
// even when the insertion then fails, so callers should use it only after an accepted result.
Rechazo agregarEn(const QString& ruta, Contribuyente* agente) {
    ConexionBD db;
    QString error;
    if (db.Abrir(ruta, Bases::kSistemaId, {}, &error) != 0)
        return fallaBase(ruta, error);
    try {
        if (!esDelAnfitrion(db))
            return Rechazo::en(
                {}, QStringLiteral("El archivo '%1' no es la base de datos del anfitrión: no se lo modificó.")
                        .arg(nativa(ruta)));
        // Opened before the reading, so that the duplicate check, the choice of number and the
        // insertion belong to one transaction.
        Transaccion t(db);
        // The host may keep a CUIT in any of its written forms.
        const QString digitos = soloDigitos(agente->cuit);
        // The comparison is made here on digits alone and not in SQL, so 30712345671 and
        // 30-71234567-1 count as the same agent.
        auto rs =
            db.AbrirRecordset(QStringLiteral("SELECT cuit FROM contribs"), {}, ConexionBD::TipoRecordset::Instantanea);
        for (int fila = 0; fila < rs->RecordCount(); ++fila)
            if (soloDigitos(rs->ValorEn(fila, 0).toString()) == digitos)
                return Rechazo::en(kControlCuit,
                                   QStringLiteral("El agente con C.U.I.T. %1 ya está en la base de datos del anfitrión "
                                                  "'%2'.")
                                       .arg(agente->cuit, nativa(ruta)));
        // One above the highest number in use: 1001 gives 1002. MAX over an empty table is null,
        // which COALESCE turns into 0, so the first agent gets 1.
        agente->nroContribuyente =
            db.AbrirRecordset(QStringLiteral("SELECT COALESCE(MAX(nContrib), 0) + 1 FROM contribs"), {},
                              ConexionBD::TipoRecordset::Instantanea)
                ->ValorEn(0, 0)
                .toInt();
        insertar(db, *agente);
        t.confirmar();
    } catch (const ErrorBD& e) {
        return fallaBase(ruta, e.descripcion());
    }
    return Rechazo::aceptado();
}

} // namespace

void crearDemo(const QString& carpeta, const Contribuyente& agente) {
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).filePath(Bases::kAnfitrion);
    QFile::remove(ruta);
    QFile vacio(ruta);
    if (!vacio.open(QIODevice::WriteOnly))
        throw ErrorBD(CodigoError::General, QStringLiteral("No se pudo crear '%1'.").arg(ruta));
    vacio.close();

    ConexionBD db;
    abrirNueva(db, ruta);
    Transaccion t(db);
    crearTablas(db);
    insertar(db, agente);
    // There is no column list, so the fifteen values follow the column order in crearTablas; a
    // column added or moved there has to be matched here.
    db.EjecutarSQL(QStringLiteral("INSERT INTO DOMICILIO VALUES (?, 1, 'AV. DE LOS TOLVANES', '2450', '', '', '', "
                                  "'', '', 'PARQUE INDUSTRIAL', 'P', 'VALDELUNA', 'CAPITAL DE VALDELUNA', 2, '6000')"),
                   {agente.nroContribuyente});
    t.confirmar();
    db.Cerrar();
}

Rechazo agregarAgente(const QString& carpeta, const QString& cuit, const QString& razonSocial,
                      Contribuyente* agregado) {
    const QString digitos = soloDigitos(cuit);
    // Tested before cuitValido so that an empty box gets its own message rather than the one for a
    // wrong number.
    if (cuit.trimmed().isEmpty())
        return Rechazo::en(kControlCuit, QStringLiteral("Debe ingresar el numero de C.U.I.T."));
    if (!cuitValido(cuit))
        return Rechazo::en(kControlCuit, QStringLiteral("El número de C.U.I.T. ingresado es incorrecto."));
    const QString nombre = razonSocial.trimmed();
    if (nombre.isEmpty())
        return Rechazo::en(kControlRazonSocial, QStringLiteral("Debe ingresar la razón social."));
    // Measured after trimming, so outer spaces do not count; exactly 80 characters are accepted.
    if (nombre.size() > kLargoRazonSocial)
        return Rechazo::en(
            kControlRazonSocial,
            QStringLiteral("La razón social no puede tener más de %1 caracteres.").arg(kLargoRazonSocial));
    if (!Caracteres::textoPermitido(nombre))
        return Rechazo::en(kControlRazonSocial,
                           QStringLiteral("La razón social sólo admite letras, números, el espacio y estos signos: "
                                          "# & ' ( ) , - . / : ; @ \\ _"));

    Contribuyente agente;
    agente.cuit = formatoCuit(digitos);
    // Contribuyente starts with a sample name, which must be emptied before the characters are
    // appended.
    agente.nombre.clear();
    for (QChar c : nombre)
        agente.nombre += Caracteres::permitido(c);
    // The host's kinds of person: 1 a person, 2 a company.
    agente.tipoPersona = digitos.startsWith(QLatin1Char('2')) ? 1 : 2;
    // Holds for a new database; agregarEn replaces it with the next free number.
    agente.nroContribuyente = 1;

    const QString ruta = QDir(carpeta).filePath(Bases::kAnfitrion);
    const Rechazo r = QFileInfo::exists(ruta) ? agregarEn(ruta, &agente) : crearCon(carpeta, ruta, agente);
    // The caller's structure is left untouched on a refusal, and agregado may be null when the row
    // is not wanted.
    if (r.valido() && agregado)
        *agregado = agente;
    return r;
}

} // namespace Anfitrion
