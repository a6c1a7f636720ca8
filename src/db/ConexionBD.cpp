/*
 * Opens a database file, keyed or plain, on a handle of its own or attached to another connection,
 * and turns the engine's failures into ErrorBD with Spanish texts. Abrir locks the file, lets
 * abrirArchivo find the key and page size, and then prepares the handle. AbrirAdjunta works
 * through its principal's handle and has only a schema name and a file lock of its own.
 * Transactions nest by a depth count, which the principal keeps for its attachments too. Cerrar
 * rolls back what is open and gives up the file lock last.
 */
#include "ConexionBD.h"

#include "CandadoArchivo.h"
#include "Cifrado.h"
#include "Recordset.h"
#include "Sentencia.h"
#include "common/Configuracion.h"
#include "common/GuardadoSeguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace {

// Answers what follows the prefix: "NOT NULL constraint failed: Personas.nombre" with "failed:"
// gives "Personas.nombre". The message must contain the prefix, or the cut falls at a meaningless
// place.
QString nombreCampoDe(const QString& mensaje, const QString& prefijo) {
    return mensaje.mid(mensaje.indexOf(prefijo) + prefijo.size()).trimmed();
}

// A file that SQLCipher cannot read is either keyed with another password or not a database
// at all; both look like random bytes. Whole pages of the engine's size suggest the former.
bool pareceBaseCifrada(const QString& ruta) {
    // A multiple of 1024 covers both page sizes the program uses: 49152 bytes are three pages of
    // 16384 or 48 of 1024. An empty file, or one of 1500 bytes, does not pass.
    const qint64 tam = QFileInfo(ruta).size();
    return tam >= 1024 && tam % 1024 == 0;
}

int ejecutarSimple(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

void mayusculas(sqlite3_context* contexto, int, sqlite3_value** argumentos) {
    // NULL stays NULL, as in the engine's own text functions, instead of becoming an empty text.
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL) {
        sqlite3_result_null(contexto);
        return;
    }
    // Qt's conversion also raises letters outside ASCII, which the engine's built-in upper leaves
    // as they are: "ñandú" becomes "ÑANDÚ".
    const QByteArray texto = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argumentos[0])),
                                               sqlite3_value_bytes(argumentos[0]))
                                 .toUpper()
                                 .toUtf8();
    sqlite3_result_text(contexto, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
}

} // namespace

// Makes any name usable as an SQL identifier, reserved words and blanks included; an inner quote
// is doubled, so a"b becomes "a""b".
QString literalSql(const QString& identificador) {
    return QLatin1Char('"') + QString(identificador).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString textoErrorMotor(int codigo) {
    // The low byte is the basic code and the rest refines it: 266, a failed read, is 10 + 256 and
    // is answered as SQLITE_IOERR. The default branch shows the whole number.
    switch (codigo & 0xff) {
    case SQLITE_OK:
        return QStringLiteral("sin error");
    case SQLITE_ERROR:
        return QStringLiteral("la instrucción no se pudo ejecutar");
    case SQLITE_INTERNAL:
        return QStringLiteral("error interno del motor de base de datos");
    case SQLITE_PERM:
        return QStringLiteral("permiso denegado");
    case SQLITE_ABORT:
        return QStringLiteral("la operación fue anulada");
    case SQLITE_BUSY:
        return QStringLiteral("la base de datos está bloqueada");
    case SQLITE_LOCKED:
        return QStringLiteral("una tabla de la base de datos está bloqueada");
    case SQLITE_NOMEM:
        return QStringLiteral("no hay memoria suficiente");
    case SQLITE_READONLY:
        return QStringLiteral("la base de datos es de sólo lectura");
    case SQLITE_INTERRUPT:
        return QStringLiteral("la operación fue interrumpida");
    case SQLITE_IOERR:
        return QStringLiteral("error de lectura o escritura en el disco");
    case SQLITE_CORRUPT:
        return QStringLiteral("la base de datos está dañada");
    case SQLITE_NOTFOUND:
        return QStringLiteral("operación desconocida");
    case SQLITE_FULL:
        return QStringLiteral("no queda espacio en el disco");
    case SQLITE_CANTOPEN:
        return QStringLiteral("no se pudo abrir el archivo de la base de datos");
    case SQLITE_PROTOCOL:
        return QStringLiteral("falló el bloqueo de la base de datos");
    case SQLITE_EMPTY:
        return QStringLiteral("la base de datos está vacía");
    case SQLITE_SCHEMA:
        return QStringLiteral("la estructura de la base de datos cambió");
    case SQLITE_TOOBIG:
        return QStringLiteral("el texto o los datos son demasiado grandes");
    case SQLITE_CONSTRAINT:
        return QStringLiteral("no se cumple una restricción de la base de datos");
    case SQLITE_MISMATCH:
        return QStringLiteral("el tipo de dato no corresponde");
    case SQLITE_MISUSE:
        return QStringLiteral("uso incorrecto del motor de base de datos");
    case SQLITE_NOLFS:
        return QStringLiteral("el sistema no admite archivos tan grandes");
    case SQLITE_AUTH:
        return QStringLiteral("acceso no autorizado");
    case SQLITE_FORMAT:
        return QStringLiteral("formato de base de datos incorrecto");
    case SQLITE_RANGE:
        return QStringLiteral("número de parámetro fuera de rango");
    case SQLITE_NOTADB:
        return QStringLiteral("el archivo no es una base de datos o tiene otra contraseña");
    case SQLITE_NOTICE:
    case SQLITE_WARNING:
        return QStringLiteral("aviso del motor de base de datos");
    case SQLITE_ROW:
    case SQLITE_DONE:
        return QStringLiteral("la instrucción no terminó como se esperaba");
    default:
        return QStringLiteral("error del motor de base de datos número %1").arg(codigo);
    }
}

namespace {
// The engine's texts that name a table or column are English; the name is kept, the rest is said
// in Spanish. Empty when the text is none of these.
QString detalleError(const QString& mensaje) {
    // Each pattern is anchored at the start and the end, so a message that only contains one of
    // these phrases is not taken for it. The groups of a pattern must stand in the order of the
    // markers in its text.
    static const struct {
        const char* patron;
        const char* texto;
    } detalles[] = {
        {R"re(^no such column: (.+)$)re", "No se encontró el campo '%1'."},
        {R"re(^table (\S+) has no column named (.+)$)re", "La tabla '%1' no tiene el campo '%2'."},
        {R"re(^(?:table )?(\S+) has (\d+) columns but (\d+) values were supplied$)re",
         "La tabla '%1' tiene %2 campos pero se dieron %3 valores."},
        {R"re(^table (\S+) already exists$)re", "La tabla '%1' ya existe."},
        {R"re(^ambiguous column name: (.+)$)re", "El nombre de campo '%1' es ambiguo."},
        {R"re(^no such function: (.+)$)re", "No existe la función '%1'."},
        {R"re(^near "(.*)": syntax error$)re", "Error de sintaxis en la instrucción SQL cerca de «%1»."},
        {R"re(^incomplete input$)re", "La instrucción SQL está incompleta."},
        {R"re(^cannot commit - no transaction is active$)re", "No hay ninguna transacción para confirmar."},
        {R"re(^cannot rollback - no transaction is active$)re", "No hay ninguna transacción para deshacer."},
        {R"re(^cannot start a transaction within a transaction$)re", "Ya hay una transacción en curso."},
    };
    for (const auto& d : detalles) {
        const QRegularExpressionMatch m = QRegularExpression(QString::fromUtf8(d.patron)).match(mensaje);
        if (!m.hasMatch())
            continue;
        QString texto = QString::fromUtf8(d.texto);
        // arg fills the lowest marker left, so capture 1 goes to %1 and capture 2 to %2: "table
        // Datos has no column named edad" names Datos as the table and edad as the field. A
        // pattern without groups skips the loop.
        for (int i = 1; i <= m.lastCapturedIndex(); ++i)
            texto = texto.arg(m.captured(i));
        return texto;
    }
    return {};
}
} // namespace

// Goes from the most exact source to the least: the extended code, the basic code, then the
// message text. With a handle, its last error is used and codigo is ignored, so no other engine
// call may come between the failure and this one.
ErrorBD traducirError(sqlite3* db, int codigo) {
    const int extendido = db ? sqlite3_extended_errcode(db) : codigo;
    const QString mensaje = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(codigo));
    const QString archivo =
        db && sqlite3_db_filename(db, "main") ? QString::fromUtf8(sqlite3_db_filename(db, "main")) : QString();
    switch (extendido) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
        return ErrorBD(CodigoError::ClaveDuplicada,
                       QStringLiteral("Los cambios solicitados en la tabla no se realizaron correctamente porque "
                                      "crearían valores duplicados en el índice, clave principal o relación. "
                                      "Cambie los datos en el campo o los campos que contienen datos duplicados, "
                                      "quite el índice o vuelva a definir el índice para permitir entradas "
                                      "duplicadas e inténtelo de nuevo."));
    case SQLITE_CONSTRAINT_NOTNULL:
        return ErrorBD(CodigoError::CampoRequerido,
                       QStringLiteral("El campo '%1' no puede contener un valor nulo porque la propiedad Requerido "
                                      "para este campo está establecida en Sí. Escriba un valor en este campo.")
                           .arg(nombreCampoDe(mensaje, QStringLiteral("failed:"))));
    case SQLITE_CONSTRAINT_CHECK: {
        // Constraints are named "Tabla.Campo.regla" by the schema builder.
        const QString regla = nombreCampoDe(mensaje, QStringLiteral("failed:"));
        // For the rule "Personas.nombre.ancho" the first two parts give the field
        // "Personas.nombre" and the rest gives "ancho". A name with another ending falls through
        // to the general validation error, which shows it whole.
        const QString campo = regla.section(QLatin1Char('.'), 0, 1);
        const QString tipo = regla.section(QLatin1Char('.'), 2);
        if (tipo == QLatin1String("vacio"))
            return ErrorBD(CodigoError::CadenaVacia,
                           QStringLiteral("El campo '%1' no puede ser una cadena de longitud cero.").arg(campo));
        if (tipo == QLatin1String("ancho"))
            return ErrorBD(CodigoError::CampoDemasiadoChico,
                           QStringLiteral("El campo '%1' es demasiado pequeño para aceptar la cantidad de datos "
                                          "que intentó agregar. Intente insertar o pegar menos datos.")
                               .arg(campo));
        if (tipo == QLatin1String("tipo"))
            return ErrorBD(CodigoError::ConversionDeTipo,
                           QStringLiteral("Error de conversión de tipo de datos en el campo '%1'.").arg(campo));
        return ErrorBD(CodigoError::ReglaDeValidacion,
                       QStringLiteral("Uno o más valores no cumplen la regla de validación '%1'.").arg(regla));
    }
    default:
        break;
    }
    switch (extendido & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorBD(CodigoError::ArchivoEnUso,
                       QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(archivo));
    case SQLITE_NOTADB:
        return ErrorBD(CodigoError::FormatoNoReconocido,
                       QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(archivo));
    case SQLITE_READONLY:
        return ErrorBD(CodigoError::SoloLectura,
                       QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
    case SQLITE_CANTOPEN:
        return ErrorBD(CodigoError::ArchivoNoEncontrado,
                       QStringLiteral("No se pudo abrir el archivo '%1'.").arg(archivo));
    // The engine's own words for these are English; the reason is said in Spanish instead.
    case SQLITE_FULL:
        return ErrorBD(CodigoError::General,
                       QStringLiteral("No queda espacio en el disco para la base de datos '%1'.").arg(archivo));
    case SQLITE_IOERR:
        return ErrorBD(
            CodigoError::General,
            QStringLiteral("Error de lectura o escritura en el disco al usar la base de datos '%1'.").arg(archivo));
    default:
        break;
    }
    // The engine reports a missing table with its general error code, so only the message tells it
    // apart.
    if (mensaje.startsWith(QLatin1String("no such table:")))
        return ErrorBD(CodigoError::TablaNoEncontrada,
                       QStringLiteral("El motor de base de datos no puede encontrar la tabla o consulta de "
                                      "entrada '%1'. Asegúrese de que existe y que su nombre está escrito "
                                      "correctamente.")
                           .arg(nombreCampoDe(mensaje, QStringLiteral("table:"))));
    // A trigger's RAISE carries a text of whoever wrote the trigger, not the engine's.
    if (extendido == SQLITE_CONSTRAINT_TRIGGER)
        return ErrorBD(CodigoError::General, QStringLiteral("Error de la base de datos: %1.").arg(mensaje));
    // Worked out once for both uses below: a syntax error keeps its own error number even when no
    // pattern gives a detail, while other recognised messages become general errors.
    const QString detalle = detalleError(mensaje);
    if (mensaje.contains(QLatin1String("syntax error")) || mensaje == QLatin1String("incomplete input"))
        return ErrorBD(CodigoError::Sintaxis,
                       detalle.isEmpty() ? QStringLiteral("Error de sintaxis en la instrucción SQL.") : detalle);
    if (!detalle.isEmpty())
        return ErrorBD(CodigoError::General, detalle);
    return ErrorBD(CodigoError::General,
                   QStringLiteral("Error de la base de datos: %1.").arg(textoErrorMotor(extendido)));
}

ConexionBD::~ConexionBD() { Cerrar(); }

void ConexionBD::lanzar(int codigo) const { throw traducirError(handle(), codigo); }

// Opens m_ruta with the given password, or as a plain file when it is empty, and answers the
// engine's code without throwing. m_pagina ends as the page size that worked, or 0 for a plain
// file. On failure the last handle may stay in m_db, so that the caller can still read its error
// before closing it.
int ConexionBD::abrirArchivo(const QString& clave, bool soloLectura) {
    // CREATE lets ATTACH make new files (protecting, compacting); the file itself was checked to exist.
    const int banderas =
        (soloLectura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) | SQLITE_OPEN_FULLMUTEX;
    auto abrir = [&] {
        if (m_db) {
            // Each try needs a new handle, because the key and page size must be set before the
            // first read. The engine usually gives a handle even when opening fails, and that one
            // has to be closed as well.
            sqlite3_close_v2(m_db);
            m_db = nullptr;
        }
        const int rc = sqlite3_open_v2(QFile::encodeName(m_ruta).constData(), &m_db, banderas, nullptr);
        if (rc == SQLITE_OK)
            Cifrado::paginaPorDefecto(m_db);
        return rc;
    };
    m_pagina = 0;
    if (clave.isEmpty()) {
        int rc = abrir();
        // The key is only tried by the first statement that reads the file.
        if (rc == SQLITE_OK)
            rc = ejecutarSimple(m_db, "SELECT count(*) FROM sqlite_master;");
        return rc;
    }
    // Answered before the slow key derivation; this code is what makes Abrir try again without a
    // password.
    if (Cifrado::esPlana(m_ruta))
        return SQLITE_NOTADB;
    QByteArray motor = Cifrado::claveArchivo(m_ruta, clave);
    // Files made before the program chose its page size have the engine's old default.
    std::vector<int> paginas{Cifrado::kPagina, Cifrado::kPaginaAnterior};
    // Plain files were turned away above, so no key here means there was no whole salt to read, as
    // in an empty file. It is keyed as a new one, with a single page size to use: the one asked
    // for in the options, or the program's own when that is 0.
    if (motor.isEmpty()) {
        motor = Cifrado::claveNueva(clave);
        paginas = {m_paginaNueva ? m_paginaNueva : Cifrado::kPagina};
    }
    int rc = SQLITE_NOTADB;
    for (const int pagina : paginas) {
        rc = abrir();
        if (rc == SQLITE_OK)
            rc = Cifrado::aplicar(m_db, motor, pagina);
        if (rc == SQLITE_OK)
            m_pagina = pagina;
        // Only "not a database" can mean a wrong page size. A file with pages of 1024 fails so at
        // 16384 and opens on the second pass; success or any other error ends the search.
        if (rc != SQLITE_NOTADB)
            break;
    }
    return rc;
}

// The handle is closed before the lock's descriptor. The other way round, another process could
// take the file while the engine still had it open, and closing any descriptor of a file also
// drops the POSIX locks this process has on it, the engine's included.
void ConexionBD::liberar() {
    m_principal = nullptr;
    m_esquema = QStringLiteral("main");
    m_bloqueo = false;
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
    if (m_candado >= 0) {
        ::close(m_candado);
        m_candado = -1;
    }
}

// Answers 0 or a CodigoError number, with its text in descripcion. Whatever was open before is
// closed first, so a failed call leaves the connection closed, not on its former file.
int ConexionBD::Abrir(const QString& ruta, const QString& /*sistema*/, Opciones opciones, QString* descripcion) {
    const auto [exclusivo, soloLectura, marca, paginaNueva] = opciones;
    m_paginaNueva = paginaNueva;
    Cerrar();
    // Every failure leaves through here, so the handle and the lock never outlive an opening that
    // did not succeed.
    auto fallo = [&](int numero, const QString& texto) {
        liberar();
        if (descripcion)
            *descripcion = texto;
        return numero;
    };
    m_ruta = QFileInfo(ruta).absoluteFilePath();
    m_soloLectura = soloLectura;
    if (!QFileInfo(m_ruta).isFile())
        return fallo(CodigoError::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo '%1'.").arg(m_ruta));

    // The engine's own locks do not outlive a transaction; this one keeps other programs out
    // for as long as the connection lives.
    // A file put in its place meanwhile (compaction, restore) is locked as the one now there.
    m_candado = CandadoArchivo::abrirYBloquear(m_ruta, exclusivo);
    // errno still holds what abrirYBloquear left; nothing may be called in between. EWOULDBLOCK
    // means that someone else holds the file, anything else that it could not be opened or locked.
    if (m_candado < 0 && errno != EWOULDBLOCK)
        return fallo(CodigoError::ArchivoNoEncontrado, QStringLiteral("No se pudo abrir el archivo '%1'.").arg(m_ruta));
    if (m_candado < 0) {
        // An exclusive request is refused while anyone holds the file, a shared one only while
        // somebody holds it exclusively, hence the two different messages.
        if (exclusivo)
            return fallo(CodigoError::ArchivoEnUso,
                         QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(m_ruta));
        return fallo(
            CodigoError::AbiertaEnExclusiva,
            QStringLiteral("La base de datos '%1' ya está abierta en forma exclusiva por otro usuario.").arg(m_ruta));
    }

    m_protegida = true;
    int rc = abrirArchivo(Configuracion::claveBaseDatos(), soloLectura);
    // The engine gives the same code for a plain file and for a wrong password. Opening without a
    // key settles the first case; if that fails too, the size of the file chooses between the two
    // messages below.
    if (rc == SQLITE_NOTADB) {
        // A database not yet given its password opens without one.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        m_protegida = false;
        rc = abrirArchivo(QString(), soloLectura);
        if (rc == SQLITE_NOTADB) {
            if (pareceBaseCifrada(m_ruta))
                return fallo(CodigoError::ClaveIncorrecta,
                             QStringLiteral("La contraseña de la base de datos '%1' no es válida.").arg(m_ruta));
            return fallo(CodigoError::FormatoNoReconocido,
                         QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(m_ruta));
        }
    }
    // A negative cache_size counts KiB: -16384 allows 16 MiB whatever the page size.
    if (rc == SQLITE_OK) {
        // The bulk paths (copy, deletion, generation) touch whole tables: a page cache that holds
        // them spares decrypting the same pages again, and sorts stay in memory. Deleted rows are
        // not overwritten in place: every page is encrypted anyway, and the compaction at each
        // close leaves no free page behind; overwriting them doubled the time of a deletion.
        rc = ejecutarSimple(m_db, "PRAGMA cache_size = -16384; PRAGMA temp_store = MEMORY; PRAGMA secure_delete = 0;");
        if (rc == SQLITE_OK)
            rc = sqlite3_create_function_v2(m_db, kFuncionMayusculas, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                            mayusculas, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK && exclusivo && !soloLectura) {
        // Set before the lock is tried; if that fails, liberar clears it again.
        m_bloqueo = true;
        rc = tomarBloqueo();
    }
    if (rc != SQLITE_OK) {
        // Translated before fallo runs, because fallo closes the handle that holds the error.
        const ErrorBD e = traducirError(m_db, rc);
        return fallo(e.numero(), e.descripcion());
    }
    try {
        // Clears the mark as soon as the file is in use, so that a run that stops without marking
        // its close leaves CierreMarcado false. A read-only connection cannot write it.
        if (marca && !soloLectura)
            MarcarCierre(false);
    } catch (const ErrorBD& e) {
        return fallo(e.numero(), e.descripcion());
    }
    if (descripcion)
        descripcion->clear();
    return 0;
}

int ConexionBD::tomarBloqueo() {
    // In this mode the engine keeps the lock of every file of the connection, attached ones too,
    // from their first write until the connection closes; the empty write transaction takes it
    // now, and fails at once when another program holds a file.
    return ejecutarSimple(m_db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
}

// Attaches the file to the principal's handle, so that one transaction can cover both files. Only
// a pointer to the principal is kept: it must stay alive and open while this connection is used.
// The file is locked exclusively here even if the principal was opened as shared.
int ConexionBD::AbrirAdjunta(ConexionBD& principal, const QString& ruta, QString* descripcion) {
    Cerrar();
    auto fallo = [&](int numero, const QString& texto) {
        liberar();
        if (descripcion)
            *descripcion = texto;
        return numero;
    };
    m_ruta = QFileInfo(ruta).absoluteFilePath();
    m_soloLectura = false;
    const QFileInfo info(m_ruta);
    if (!info.isFile())
        return fallo(CodigoError::ArchivoNoEncontrado, QStringLiteral("No se encontró el archivo '%1'.").arg(m_ruta));
    // The engine would make a new database of an empty file at its first write.
    if (info.size() == 0)
        return fallo(CodigoError::FormatoNoReconocido,
                     QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(m_ruta));
    // An attachment has no handle to attach to, so attachments cannot be chained.
    if (!principal.Abierta() || principal.m_principal)
        return fallo(CodigoError::General, QStringLiteral("No se pudo abrir el archivo '%1'.").arg(m_ruta));
    m_candado = CandadoArchivo::abrirYBloquear(m_ruta, true);
    if (m_candado < 0 && errno == EWOULDBLOCK)
        return fallo(CodigoError::ArchivoEnUso,
                     QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(m_ruta));
    if (m_candado < 0)
        return fallo(CodigoError::ArchivoNoEncontrado, QStringLiteral("No se pudo abrir el archivo '%1'.").arg(m_ruta));
    try {
        m_esquema = principal.adjuntar(m_ruta, &m_pagina, &m_protegida);
        m_principal = &principal;
        // The principal's exclusive mode extends to files attached later, but takes their lock
        // only at first use; the empty transaction takes it now. BEGIN fails inside another
        // transaction, so with an exclusive principal this must be called outside one.
        if (principal.m_bloqueo) {
            const int rc = ejecutarSimple(principal.m_db, "BEGIN EXCLUSIVE; COMMIT;");
            if (rc != SQLITE_OK)
                lanzar(rc);
        }
    } catch (const ErrorBD& e) {
        // A file held by another program keeps its own error number; whatever else failed while
        // attaching is answered as an unrecognised format.
        const bool enUso = e.numero() == CodigoError::ArchivoEnUso;
        return fallo(enUso ? CodigoError::ArchivoEnUso : CodigoError::FormatoNoReconocido,
                     enUso ? QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(m_ruta)
                           : QStringLiteral("No se reconoce el formato de la base de datos '%1'.").arg(m_ruta));
    }
    if (descripcion)
        descripcion->clear();
    return 0;
}

// On its own handle the name stays unqualified, so temporary views and tables of attached files
// are found too. An attachment names its schema, as in "vinculo1"."Datos", or a table of the same
// name in the principal's file would be found first.
QString ConexionBD::tablaPropia(const QString& tabla) const {
    return m_principal ? literalSql(m_esquema) + QLatin1Char('.') + literalSql(tabla) : literalSql(tabla);
}

QString ConexionBD::infoTabla(const QString& tabla) const {
    return QStringLiteral("PRAGMA %1table_info(%2)")
        .arg(m_principal ? literalSql(m_esquema) + QLatin1Char('.') : QString(), literalSql(tabla));
}

// Changes the password, or gives a plain file its first one; an empty argument takes the
// configured one. A protected file is rekeyed in place. A plain one is exported, replaced by its
// copy and opened again, so statements and temporary objects of the old handle do not carry over.
void ConexionBD::AsignarClave(const QString& clave) {
    const QString nueva = clave.isEmpty() ? Configuracion::claveBaseDatos() : clave;
    const QString literal = QString(nueva).replace(QLatin1Char('\''), QStringLiteral("''"));
    if (m_protegida) {
        EjecutarSQL(QStringLiteral("PRAGMA rekey = '%1'").arg(literal));
        return;
    }
    // A plain file cannot be keyed in place: its content is exported into a protected copy
    // that then takes the file's name.
    const QString copia = m_ruta + QStringLiteral(".clave");
    // A copy left by a stopped run would be attached as an existing database, with a salt that
    // does not match the new key.
    QFile::remove(copia);
    EjecutarSQL(QStringLiteral("ATTACH DATABASE ? AS protegida KEY ?"),
                {copia, QString::fromLatin1(Cifrado::claveNueva(nueva))});
    try {
        // sqlcipher_export does not carry user_version over, and that is where the close mark
        // lives; it is read here and written into the copy by hand.
        int version = 0;
        {
            Sentencia s(*this, QStringLiteral("PRAGMA main.user_version"));
            if (s.siguiente())
                version = s.valor(0).toInt();
        }
        EjecutarSQL(QStringLiteral("SELECT sqlcipher_export('protegida')"));
        EjecutarSQL(QStringLiteral("PRAGMA protegida.user_version = %1").arg(version));
        EjecutarSQL(QStringLiteral("DETACH DATABASE protegida"));
    } catch (...) {
        // Run without looking at the result: the copy may already be detached, and a new exception
        // here would hide the one being passed on.
        ejecutarSimple(m_db, "DETACH DATABASE protegida;");
        QFile::remove(copia);
        throw;
    }
    const QString ruta = m_ruta;
    const bool soloLectura = m_soloLectura;
    // Closed before the copy takes the name: an open handle would go on working on the old file,
    // which no longer has one.
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    if (GuardadoSeguro::asentarArchivo(copia) != 0 ||
        GuardadoSeguro::renombrar(copia, ruta, GuardadoSeguro::Existente::Reemplazar) != 0) {
        QFile::remove(copia);
        throw ErrorBD(CodigoError::General, QStringLiteral("No se pudo proteger la base de datos '%1'.").arg(ruta));
    }
    // The lock follows the file now under this name.
    const bool exclusivo = m_candado >= 0;
    if (m_candado >= 0)
        ::close(m_candado);
    m_candado = ::open(QFile::encodeName(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (exclusivo && m_candado >= 0)
        ::flock(m_candado, LOCK_EX | LOCK_NB);
    m_protegida = true;
    // The slow derivation is not repeated: the file now starts with the salt claveNueva made, and
    // derivar remembers the key that goes with it.
    int rc = abrirArchivo(nueva, soloLectura);
    // The exclusive mode belonged to the handle that was closed, so the new one has to take it
    // again.
    if (rc == SQLITE_OK && m_bloqueo)
        rc = tomarBloqueo();
    if (rc != SQLITE_OK)
        lanzar(rc);
}

// One ROLLBACK undoes every nested level, since savepoints live inside the outer transaction. Can
// be called on a connection already closed, as Abrir and the destructor do.
void ConexionBD::Cerrar() {
    // An attachment stays with its principal until that one closes.
    if (m_db && m_profundidad > 0)
        ejecutarSimple(m_db, "ROLLBACK;");
    m_profundidad = 0;
    m_adjuntos.clear();
    m_paginasAdjuntos.clear();
    liberar();
}

QStringList ConexionBD::Tablas() const {
    QStringList tablas;
    // Leaves out the engine's internal tables and the one that stores the queries. The underscore
    // is escaped because LIKE takes a bare one for any character, which would also hide a table
    // named "sqliteX1".
    Sentencia s(*this,
                QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                               "'sqlite\\_%' ESCAPE '\\' AND name <> ? ORDER BY rowid")
                    .arg(literalSql(m_esquema)),
                {QString::fromLatin1(kTablaConsultas)});
    while (s.siguiente())
        tablas << s.valor(0).toString();
    return tablas;
}

// Column 1 of table_info is the field's name. An unknown table gives no rows, so the answer is an
// empty list and not an error.
QStringList ConexionBD::Campos(const QString& tabla) const {
    QStringList campos;
    Sentencia s(*this, infoTabla(tabla));
    while (s.siguiente())
        campos << s.valor(1).toString();
    return campos;
}

QStringList ConexionBD::ClavePrimaria(const QString& tabla) const {
    QMap<int, QString> orden;
    Sentencia s(*this, infoTabla(tabla));
    // Column 5 of table_info is the field's place in the key, from 1, or 0 outside it. The map
    // sorts by that place: PRIMARY KEY (periodo, anio) gives periodo and then anio, whatever their
    // order in the table.
    while (s.siguiente())
        if (s.valor(5).toInt() > 0)
            orden.insert(s.valor(5).toInt(), s.valor(1).toString());
    return orden.values();
}

bool ConexionBD::TieneCampo(const QString& campo, const QString& tabla) const {
    return Campos(tabla).contains(campo, Qt::CaseInsensitive);
}

bool ConexionBD::ExisteTabla(const QString& tabla) const {
    // On its own handle, searches every attached file as an unqualified name would.
    Sentencia s(*this, infoTabla(tabla));
    // table_info gives one row for each column, so a first row is proof enough. A view answers as
    // a table does.
    return s.siguiente();
}

// user_version is a number in the file's header that the engine leaves to the program: 1 says
// closed in order, 0 in use. The schema name makes an attachment mark its own file and not the
// principal's.
void ConexionBD::MarcarCierre(bool cerrada) {
    EjecutarSQL(QStringLiteral("PRAGMA %1.user_version = %2").arg(literalSql(m_esquema)).arg(cerrada ? 1 : 0));
}

bool ConexionBD::CierreMarcado() const {
    Sentencia s(*this, QStringLiteral("PRAGMA %1.user_version").arg(literalSql(m_esquema)));
    return s.siguiente() && s.valor(0).toInt() == 1;
}

int ConexionBD::EjecutarSQL(const QString& sql, const QVariantList& parametros) {
    Sentencia s(*this, sql, parametros);
    while (s.siguiente()) {
    }
    if (!s.resto().isEmpty())
        throw ErrorBD(CodigoError::Sintaxis,
                      QStringLiteral("Se encontraron caracteres después del final de la instrucción SQL."));
    // Counts the rows of the latest INSERT, UPDATE or DELETE on the handle; after another kind of
    // statement, such as CREATE, the number is left from an earlier one.
    return sqlite3_changes(handle());
}

std::unique_ptr<Recordset> ConexionBD::AbrirRecordset(const QString& sql, const QVariantList& parametros,
                                                      TipoRecordset tipo) {
    return std::make_unique<Recordset>(*this, sql, parametros, tipo != TipoRecordset::Dinamico);
}

// Keeps the SQL in a table of the file and makes a temporary view of it for this connection. The
// view has to be temporary to read tables of attached files, which a view stored in the main file
// may not name. Names differing only in case are the same query; replacing one moves it to the end
// of the order Consultas gives.
void ConexionBD::CrearConsulta(const QString& nombre, const QString& sql) {
    EjecutarSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Nombre TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                               "Instruccion TEXT NOT NULL)")
                    .arg(QLatin1String(kTablaConsultas)));
    EjecutarSQL(QStringLiteral("INSERT OR REPLACE INTO %1 (Nombre, Instruccion) VALUES (?, ?)")
                    .arg(QLatin1String(kTablaConsultas)),
                {nombre, sql});
    EjecutarSQL(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(literalSql(nombre)));
    EjecutarSQL(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(literalSql(nombre), sql));
}

QStringList ConexionBD::Consultas() const {
    QStringList nombres;
    // A file that never had a query stored lacks the table, and reading it would throw; the answer
    // is then an empty list.
    Sentencia hay(*this, QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"),
                  {QString::fromLatin1(kTablaConsultas)});
    if (!hay.siguiente())
        return nombres;
    Sentencia s(*this, QStringLiteral("SELECT Nombre FROM %1 ORDER BY rowid").arg(QLatin1String(kTablaConsultas)));
    while (s.siguiente())
        nombres << s.valor(0).toString();
    return nombres;
}

// Makes the temporary views again from the stored SQL, since those of an earlier connection ended
// with it. The order matters little to the engine, which looks up the tables and views a view
// names only when it is used.
void ConexionBD::MaterializarConsultas() {
    for (const QString& nombre : Consultas()) {
        const QString sql = BuscarValor(QLatin1String(kTablaConsultas), QStringLiteral("Instruccion"),
                                        QStringLiteral("Nombre = ?"), QString(), {nombre})
                                .toString();
        EjecutarSQL(QStringLiteral("DROP VIEW IF EXISTS temp.%1").arg(literalSql(nombre)));
        EjecutarSQL(QStringLiteral("CREATE TEMP VIEW %1 AS %2").arg(literalSql(nombre), sql));
    }
}

// Attaches a file once per connection and answers its schema name, which comes from its place in
// m_adjuntos: index 2 is vinculo3. Entries must therefore not be removed or reordered one by one,
// and m_paginasAdjuntos has to grow in step. A page size of 0 there marks a file without password.
QString ConexionBD::adjuntar(const QString& archivo, int* pagina, bool* protegida) {
    const QString ruta = QFileInfo(archivo).absoluteFilePath();
    int indice = m_adjuntos.indexOf(ruta);
    if (indice < 0) {
        // Attaching a missing path would silently create an empty file.
        if (!QFileInfo(ruta).isFile())
            throw ErrorBD(CodigoError::ArchivoNoEncontrado,
                          QStringLiteral("No se encontró el archivo '%1'.").arg(ruta));
        const QString alias = QStringLiteral("vinculo%1").arg(m_adjuntos.size() + 1);
        const QByteArray motor = Cifrado::claveArchivo(ruta, Configuracion::claveBaseDatos());
        // Answers whether the file can be read with this key. Attaching alone does not prove it,
        // so the schema is read as well; after a failure the file is detached, which frees the
        // alias for the next try.
        auto adjuntarCon = [&](const QString& clave) {
            try {
                EjecutarSQL(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ?").arg(alias), {ruta, clave});
                EjecutarSQL(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias));
                return true;
            } catch (const ErrorBD&) {
                ejecutarSimple(m_db, QStringLiteral("DETACH DATABASE %1;").arg(alias).toUtf8().constData());
                return false;
            }
        };
        int paginaAdjunta = Cifrado::kPagina;
        bool adjunta = !motor.isEmpty() && adjuntarCon(QString::fromLatin1(motor));
        if (!adjunta && !motor.isEmpty()) {
            // ATTACH has no page size of its own and takes the process default, so the older size
            // is set as the default for this block only. Its end restores the program's size and
            // lets other threads go on.
            const Cifrado::OtraPaginaPorDefecto anterior(m_db, Cifrado::kPaginaAnterior);
            adjunta = adjuntarCon(QString::fromLatin1(motor));
            paginaAdjunta = Cifrado::kPaginaAnterior;
        }
        if (!adjunta) {
            // A file still without password.
            paginaAdjunta = 0;
            EjecutarSQL(QStringLiteral("ATTACH DATABASE ? AS %1 KEY ''").arg(alias), {ruta});
            // The last try: its error goes to the caller, after a detach that leaves the alias
            // free for a later call.
            try {
                EjecutarSQL(QStringLiteral("SELECT count(*) FROM %1.sqlite_master").arg(alias));
            } catch (...) {
                ejecutarSimple(m_db, QStringLiteral("DETACH DATABASE %1;").arg(alias).toUtf8().constData());
                throw;
            }
        }
        // Recorded only after a successful read, so that a failed file is tried anew the next
        // time.
        m_adjuntos << ruta;
        m_paginasAdjuntos << paginaAdjunta;
        indice = m_adjuntos.size() - 1;
    }
    if (pagina)
        *pagina = m_paginasAdjuntos[indice];
    if (protegida)
        *protegida = m_paginasAdjuntos[indice] != 0;
    return QStringLiteral("vinculo%1").arg(indice + 1);
}

// Creates nothing: once the file is attached, the engine finds its tables by unqualified name. The
// query only makes sure the table or view is there, ignoring case as the engine does with names.
void ConexionBD::VincularTabla(const QString& archivo, const QString& tabla) {
    const QString alias = adjuntar(archivo);
    Sentencia s(*this,
                QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type IN ('table', 'view') AND "
                               "name = ? COLLATE NOCASE")
                    .arg(alias),
                {tabla});
    if (!s.siguiente())
        throw ErrorBD(
            CodigoError::TablaNoEncontrada,
            QStringLiteral("No se encontró la tabla '%1' en '%2'.").arg(tabla, QFileInfo(archivo).absoluteFilePath()));
}

void ConexionBD::IniciarTransaccion() {
    // A transaction belongs to the handle and covers every file attached to it, so principal and
    // attachments share one depth count.
    if (m_principal) {
        m_principal->IniciarTransaccion();
        return;
    }
    // The first call opens the transaction, the second makes savepoint nivel1 and the third
    // nivel2. The count goes up only after the statement worked.
    EjecutarSQL(m_profundidad == 0 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT nivel%1").arg(m_profundidad));
    ++m_profundidad;
}

void ConexionBD::ConfirmarTransaccion() {
    if (m_principal) {
        m_principal->ConfirmarTransaccion();
        return;
    }
    if (m_profundidad == 0)
        return;
    // At depth 2 this releases nivel1, and at depth 1 it commits; inner levels become lasting only
    // with that outer COMMIT. The count drops afterwards, so a COMMIT that throws leaves the level
    // open to be retried or undone.
    EjecutarSQL(m_profundidad == 1 ? QStringLiteral("COMMIT")
                                   : QStringLiteral("RELEASE SAVEPOINT nivel%1").arg(m_profundidad - 1));
    --m_profundidad;
}

void ConexionBD::DeshacerTransaccion() {
    if (m_principal) {
        m_principal->DeshacerTransaccion();
        return;
    }
    if (m_profundidad == 0)
        return;
    // Lowered first so that the number matches the savepoint: from depth 2 it becomes 1, and
    // nivel1 was made at depth 1.
    --m_profundidad;
    if (m_profundidad == 0) {
        // A failed statement may already have ended the transaction.
        if (!sqlite3_get_autocommit(m_db))
            EjecutarSQL(QStringLiteral("ROLLBACK"));
    } else {
        EjecutarSQL(QStringLiteral("ROLLBACK TO SAVEPOINT nivel%1").arg(m_profundidad));
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; the release removes
        // it, so that the engine's levels keep matching the count.
        EjecutarSQL(QStringLiteral("RELEASE SAVEPOINT nivel%1").arg(m_profundidad));
    }
}

namespace {
// A blank condition means no WHERE at all, and so the whole table: GrabarValor called with one
// changes every row.
QString donde(const QString& condicion) {
    return condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
}
} // namespace

// columna is quoted as a single name, so it cannot be an expression; condicion is SQL text whose
// "?" markers take parametros in order. When several rows match, which one answers is up to the
// engine, as no order is given.
QVariant ConexionBD::BuscarValor(const QString& tabla, const QString& columna, const QString& condicion,
                                 const QVariant& porDefecto, const QVariantList& parametros) {
    Sentencia s(
        *this,
        QStringLiteral("SELECT %1 FROM %2%3 LIMIT 1").arg(literalSql(columna), tablaPropia(tabla), donde(condicion)),
        parametros);
    if (!s.siguiente())
        return porDefecto;
    const QVariant v = s.valor(0);
    // An invalid value in the row found counts as no value and gives the default too.
    return v.isValid() ? v : porDefecto;
}

void ConexionBD::GrabarValor(const QString& tabla, const QString& columna, const QString& condicion,
                             const QVariant& valor, const QVariantList& parametros) {
    // The new value goes first because its marker, in SET, comes before those of the condition.
    QVariantList todos{valor};
    todos += parametros;
    EjecutarSQL(QStringLiteral("UPDATE %1 SET %2 = ?%3").arg(tablaPropia(tabla), literalSql(columna), donde(condicion)),
                todos);
}

bool ConexionBD::ExisteRegistro(const QString& tabla, const QString& condicion, const QVariantList& parametros) {
    // Neither a column nor a count is needed: the engine stops at the first row that matches.
    Sentencia s(*this, QStringLiteral("SELECT 1 FROM %1%2 LIMIT 1").arg(tablaPropia(tabla), donde(condicion)),
                parametros);
    return s.siguiente();
}

qint64 ConexionBD::ContarRegistros(const QString& tabla, const QString& condicion, const QVariantList& parametros) {
    Sentencia s(*this, QStringLiteral("SELECT count(*) FROM %1%2").arg(tablaPropia(tabla), donde(condicion)),
                parametros);
    return s.siguiente() ? s.valor(0).toLongLong() : 0;
}
