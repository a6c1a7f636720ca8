/*
 * Decides what stands under the database's name, builds a new database and completes a partial
 * one. examinar looks at size, first bytes and table structure, in that order, without writing.
 * crear builds everything in the copy named by rutaTemporal, inside one transaction, and gives it
 * the final name last. limpiarRestos uses file locks to tell an abandoned copy from one being
 * made. The completar functions work on an open ConexionBD and add only what is absent, each in
 * its own transaction.
 */
#include "ArchivoDeclaraciones.h"

#include "Bases.h"
#include "Cifrado.h"
#include "ConexionBD.h"
#include "Esquema.h"
#include "Transaccion.h"
#include "common/Configuracion.h"
#include "common/ErrorSistema.h"
#include "common/GuardadoSeguro.h"
#include "common/PuntoCorte.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

namespace ArchivoDeclaraciones {

namespace {

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

// The tables of a plain database read without writing to it; false when it cannot be read.
bool estructuraSinClave(const QString& ruta, Esquema::Estructura* estructura) {
    sqlite3* db = nullptr;
    const bool leida = sqlite3_open_v2(nativa(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
                       Esquema::leerEstructura(db, QStringLiteral("main"), estructura);
    // sqlite3_open_v2 may leave a handle even when it fails, so it is closed on both paths;
    // closing null does nothing.
    sqlite3_close_v2(db);
    return leida;
}

// Whether a lock can be taken on the file now, that is, no process is working on it.
bool libre(const QString& ruta) {
    const int fd = ::open(nativa(ruta).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return true;
    // The lock is only a probe: closing the descriptor right after gives it up, so the answer
    // speaks of this moment.
    const bool ok = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return ok;
}

QString mensajeCreacion(const QString& ruta, int numero) {
    return QStringLiteral("No se pudo crear la base de datos '%1': %2.").arg(ruta, textoErrorSistema(numero));
}

// One creation, run once. m_db is open only between the opening of the copy and the close after
// COMMIT; an exception in between leaves it to the destructor, whose body runs before m_copia is
// destroyed.
class Creacion {
public:
    // The copy is locked while it is made: another start finds it locked and leaves it alone.
    Creacion(const QString& ruta)
        : m_ruta(ruta),
          m_copia(ruta,
                  {.existente = GuardadoSeguro::Existente::Rechazar, .copia = rutaTemporal(ruta), .candado = true}) {}
    ~Creacion() {
        // The engine lets go of the copy before it is removed.
        if (m_db)
            sqlite3_close_v2(m_db);
    }

    void ejecutar() {
        if (!m_copia.abrir()) {
            if (m_copia.numeroError() == EEXIST)
                throw ErrorBD(CodigoError::ArchivoEnUso,
                              QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(m_ruta));
            throw ErrorBD(CodigoError::General, mensajeCreacion(m_ruta, m_copia.numeroError()));
        }
        PuntoCorte::alcanzar("creacion-abierta");
        const QString temporal = m_copia.rutaCopia();

        // There is no SQLITE_OPEN_CREATE: the engine has to find the file that m_copia made and
        // does not make one of its own.
        comprobar(sqlite3_open_v2(nativa(temporal).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr));
        comprobar(Cifrado::aplicar(m_db, Cifrado::claveNueva(Configuracion::claveBaseDatos()), Cifrado::kPagina));
        ejecutar(QStringLiteral("BEGIN"));
        int hechas = 0;
        // The order of Esquema::tablas() matters: completarTablas recognises a stopped creation by
        // it.
        for (const Esquema::Tabla& t : Esquema::tablas()) {
            ejecutar(Esquema::sqlCreacion(t));
            if (++hechas == 5)
                PuntoCorte::alcanzar("creacion-tablas");
        }
        // NOCASE makes names that differ only in ASCII case collide, in line with the
        // case-insensitive search in completarConsultas.
        ejecutar(QStringLiteral("CREATE TABLE %1 (Nombre TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, "
                                "Instruccion TEXT NOT NULL)")
                     .arg(QLatin1String(kTablaConsultas)));
        for (const Bases::Consulta& c : Bases::consultas())
            insertarConsulta(c);
        PuntoCorte::alcanzar("creacion-consultas");
        ejecutar(QStringLiteral("COMMIT"));
        PuntoCorte::alcanzar("creacion-confirmada");
        // The engine is closed before the copy is settled and renamed, and m_db is cleared so that
        // the destructor does not close it twice.
        comprobar(sqlite3_close_v2(m_db));
        m_db = nullptr;

        if (!m_copia.asentar())
            throw ErrorBD(CodigoError::General, mensajeCreacion(m_ruta, m_copia.numeroError()));
        PuntoCorte::alcanzar("creacion-antes-de-renombrar");
        if (!m_copia.renombrar()) {
            if (m_copia.numeroError() == EEXIST)
                throw ErrorBD(CodigoError::ArchivoEnUso,
                              QStringLiteral("No se pudo usar '%1'; el archivo ya está en uso.").arg(m_ruta));
            throw ErrorBD(CodigoError::General, mensajeCreacion(m_ruta, m_copia.numeroError()));
        }
        PuntoCorte::alcanzar("creacion-renombrada");
    }

private:
    void comprobar(int rc) {
        // sqlite3_step answers SQLITE_DONE for a finished INSERT, so it counts as success too.
        if (rc == SQLITE_OK || rc == SQLITE_DONE)
            return;
        // The engine's disk errors say it in English; the user gets the reason in Spanish.
        const int extendido = m_db ? sqlite3_extended_errcode(m_db) : rc;
        // The low byte of an extended code is the primary one: SQLITE_IOERR_WRITE, 778, gives 10,
        // which is SQLITE_IOERR.
        const int primario = extendido & 0xff;
        if (primario == SQLITE_FULL)
            throw ErrorBD(CodigoError::General, mensajeCreacion(m_ruta, ENOSPC));
        // errno may be zero when the engine failed without a failed system call; EIO is then
        // reported.
        if (primario == SQLITE_IOERR || primario == SQLITE_CANTOPEN || primario == SQLITE_READONLY)
            throw ErrorBD(CodigoError::General, mensajeCreacion(m_ruta, errno ? errno : EIO));
        throw traducirError(m_db, rc);
    }
    void ejecutar(const QString& sql) {
        comprobar(sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr));
    }
    void insertarConsulta(const Bases::Consulta& c) {
        sqlite3_stmt* s = nullptr;
        const QByteArray sql = QStringLiteral("INSERT INTO %1 (Nombre, Instruccion) VALUES (?, ?)")
                                   .arg(QLatin1String(kTablaConsultas))
                                   .toUtf8();
        // Each step runs only if the one before succeeded, and rc keeps the first failure. The
        // statement is finalised before comprobar, which may throw.
        int rc = sqlite3_prepare_v2(m_db, sql.constData(), -1, &s, nullptr);
        const QByteArray nombre = c.nombre.toUtf8();
        const QByteArray texto = c.sql.toUtf8();
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(s, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK)
            rc = sqlite3_bind_text(s, 2, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(s);
        sqlite3_finalize(s);
        comprobar(rc);
    }

    QString m_ruta;
    GuardadoSeguro m_copia;
    sqlite3* m_db = nullptr;
};

} // namespace

Clase examinar(const QString& ruta) {
    const QFileInfo info(ruta);
    // A folder exists but is not a file, so it gets past this test and ends as Desconocida when
    // opening it fails.
    if (!info.exists() || (info.isFile() && info.size() == 0))
        return Clase::Ausente;
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return Clase::Desconocida;
    // The length 16 is given so that the closing zero byte of the SQLite header is compared too.
    if (f.read(16) != QByteArray("SQLite format 3\0", 16))
        return Clase::Desconocida;
    // Closed before SQLite opens the file: under POSIX, closing any descriptor of a file drops the
    // process's record locks on it, the engine's included.
    f.close();
    Esquema::Estructura estructura;
    if (!estructuraSinClave(ruta, &estructura))
        return Clase::Desconocida;
    return Esquema::esDeclaraciones(estructura) ? Clase::SinClave : Clase::Ajena;
}

QString mensajeAjena(const QString& ruta) {
    return QStringLiteral("El archivo '%1' no es una base de datos de declaraciones de este sistema: no se lo "
                          "modificó. Muévalo a otra carpeta para que el sistema cree su base de datos.")
        .arg(QDir::toNativeSeparators(ruta));
}

QString rutaTemporal(const QString& ruta) { return ruta + QStringLiteral(".nueva"); }

bool limpiarRestos(const QString& ruta) {
    const QString temporal = rutaTemporal(ruta);
    if (QFileInfo::exists(temporal)) {
        if (!libre(temporal))
            return false;
        QFile::remove(temporal);
    }
    // The copy made when a plain file is protected, while the file itself is held.
    const QString clave = ruta + QStringLiteral(".clave");
    // This copy is judged by the lock on the file itself. When that lock is held, the copy stays
    // and the answer is still true.
    if (QFileInfo::exists(clave) && libre(ruta))
        QFile::remove(clave);
    return true;
}

void crear(const QString& ruta) {
    Creacion creacion(ruta);
    creacion.ejecutar();
}

bool completarTablas(ConexionBD& db) {
    QSet<QString> presentes;
    for (const QString& t : db.Tablas())
        presentes.insert(t.toLower());
    // Tables were created in this order: a file that has the first ones and none of the rest is
    // one whose creation stopped half-way, and nothing of the missing ones was ever in it.
    const auto& todas = Esquema::tablas();
    std::size_t hechas = 0;
    while (hechas < todas.size() && presentes.contains(todas[hechas].nombre.toLower()))
        ++hechas;
    // The tables present must be exactly the first ones. With the order A, B, C, D, a file with A
    // and B gets C and D; one with A and C counts 1 against 2 present and is left alone, as is one
    // with an extra table.
    if (hechas == todas.size() || qsizetype(hechas) != presentes.size())
        return false;
    Transaccion t(db);
    for (std::size_t i = hechas; i < todas.size(); ++i)
        db.EjecutarSQL(Esquema::sqlCreacion(todas[i]));
    t.confirmar();
    return true;
}

void completarConsultas(ConexionBD& db) {
    const QStringList presentes = db.Consultas();
    Transaccion t(db);
    for (const Bases::Consulta& c : Bases::consultas())
        if (!presentes.contains(c.nombre, Qt::CaseInsensitive))
            db.CrearConsulta(c.nombre, c.sql);
    t.confirmar();
}

} // namespace ArchivoDeclaraciones
