#include "Respaldo.h"

#include "ArchivoDeclaraciones.h"
#include "Bases.h"
#include "CandadoArchivo.h"
#include "CarpetaTrabajo.h"
#include "ConexionBD.h"
#include "Esquema.h"
#include "Recordset.h"
#include "Sentencia.h"
#include "Transaccion.h"
#include "common/Caracteres.h"
#include "common/Carpetas.h"
#include "common/ErrorSistema.h"
#include "common/GuardadoSeguro.h"
#include "common/PuntoCorte.h"
#include "common/Reloj.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QSettings>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <zip.h>

namespace Respaldo {

namespace {

const QString kPatronTrabajo = QStringLiteral(".tolvanes-respaldo-");
const QString kSufijoRestaurada = QStringLiteral(".restaurada");
const QString kMarca = QStringLiteral("Tolvanes.restauracion");
const QString kAjustes = QStringLiteral("Tolvanes.ini");
constexpr int kFormato = 1;
// A manifest is a few hundred bytes: anything near this is not one of ours.
constexpr qint64 kMaximoManifiesto = 1 << 20;
// Far above what a market's data ever take, far below what would fill a disk by surprise.
constexpr qint64 kMaximoBase = qint64(16) << 30;
// Less than this left on a disk after a failed write is a full disk.
constexpr qint64 kCasiLleno = 256 << 10;

QStringList bases() { return {Bases::kDeclaraciones, Bases::kReferencia}; }

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

QString cuitConGuiones(const QString& cuit) {
    return cuit.size() == 11 ? cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.right(1)
                             : cuit;
}

QString nativo(const QString& ruta) { return QDir::toNativeSeparators(ruta); }

QString danado(const QString& archivo) {
    return QStringLiteral("El archivo «%1» no es un respaldo del sistema o está dañado.").arg(nativo(archivo));
}

// The program's work folder inside its own folder: whatever a stopped run leaves there is found
// and removed by the next one.
QString carpetaTrabajo(const QString& carpetaPrograma) {
    return QDir(carpetaPrograma).filePath(QStringLiteral("trabajo"));
}

QString prepararTrabajo(const QString& carpetaPrograma) {
    const QString carpeta = carpetaTrabajo(carpetaPrograma);
    ::mkdir(nativa(carpeta).constData(), 0700);
    return carpeta;
}

qint64 libre(const QString& carpeta) {
    struct statvfs s {};
    if (::statvfs(nativa(carpeta).constData(), &s) != 0)
        return -1;
    const quint64 bytes = quint64(s.f_bavail) * quint64(s.f_frsize);
    return bytes > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(bytes);
}

// The reason of a failed write: a disk left without room is said to be full, whatever the engine
// or the library called it.
int numeroEscritura(const QString& carpeta, int numero) {
    if (numero == ENOSPC || numero == EDQUOT)
        return numero;
    const qint64 queda = libre(carpeta);
    return queda >= 0 && queda < kCasiLleno ? ENOSPC : numero;
}

// ---- Schema -------------------------------------------------------------------------------------

// Table (lower case) → its columns (lower case, in order); without columns when only the names are
// known.
struct EsquemaBase {
    QMap<QString, QStringList> tablas;
    QSet<QString> posteriores; // may be missing from a backup made before they existed
    bool conColumnas = true;
};

QStringList tablasDe(const ConexionBD& db) {
    QStringList tablas;
    // The connection's own schema: the reference database may be attached to another connection.
    Sentencia s(db, QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                   "'sqlite\\_%' ESCAPE '\\'")
                        .arg(literalSql(db.esquema())));
    while (s.siguiente())
        tablas << s.valor(0).toString().toLower();
    tablas.sort();
    return tablas;
}

QStringList columnasDe(const ConexionBD& db, const QString& tabla) {
    QStringList columnas;
    Sentencia s(db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(literalSql(db.esquema()), literalSql(tabla)));
    while (s.siguiente())
        columnas << s.valor(1).toString().toLower();
    return columnas;
}

const EsquemaBase& esquemaDeclaraciones() {
    static const EsquemaBase esquema = [] {
        EsquemaBase e;
        for (const Esquema::Tabla& t : Esquema::tablas()) {
            QStringList columnas;
            for (const Esquema::Campo& c : t.campos)
                columnas << c.nombre.toLower();
            e.tablas.insert(t.nombre.toLower(), columnas);
            if (t.posterior)
                e.posteriores.insert(t.nombre.toLower());
        }
        e.tablas.insert(QString::fromLatin1(kTablaConsultas),
                        {QStringLiteral("nombre"), QStringLiteral("instruccion")});
        return e;
    }();
    return esquema;
}

// The reference database is built from the program's own data: the installation's file says what
// its columns are. Without it (missing, or held by the running program) only the tables' names.
EsquemaBase esquemaReferencia(const QString& ruta) {
    EsquemaBase e;
    ConexionBD db;
    if (QFileInfo(ruta).size() > 0 && db.Abrir(ruta, Bases::kSistemaId, {.soloLectura = true}) == 0 && db.Protegida()) {
        try {
            for (const QString& t : tablasDe(db))
                e.tablas.insert(t, columnasDe(db, t));
            if (e.tablas.size() == Bases::tablasReferencia().size())
                return e;
        } catch (const ErrorBD&) {
        }
    }
    e.tablas.clear();
    e.conColumnas = false;
    for (const QString& t : Bases::tablasReferencia())
        e.tablas.insert(t.toLower(), {});
    return e;
}

// Why the file's tables are not those the program makes, or empty.
QString diferenciaEsquema(const ConexionBD& db, const EsquemaBase& esperado) {
    const QStringList tablas = tablasDe(db);
    for (auto t = esperado.tablas.cbegin(); t != esperado.tablas.cend(); ++t)
        if (!tablas.contains(t.key()) && !esperado.posteriores.contains(t.key()))
            return QStringLiteral("le falta la tabla %1").arg(t.key());
    for (const QString& t : tablas)
        if (!esperado.tablas.contains(t))
            return QStringLiteral("tiene una tabla que el sistema no usa");
    if (esperado.conColumnas)
        for (auto t = esperado.tablas.cbegin(); t != esperado.tablas.cend(); ++t)
            if (tablas.contains(t.key()) && columnasDe(db, t.key()) != t.value())
                return QStringLiteral("las columnas de la tabla %1 no son las del sistema").arg(t.key());
    return {};
}

// The tables that hold rows of one agent: those with the agent's CUIT.
std::vector<const Esquema::Tabla*> tablasDelAgente() {
    std::vector<const Esquema::Tabla*> tablas;
    for (const Esquema::Tabla& t : Esquema::tablas())
        if (std::any_of(t.campos.begin(), t.campos.end(), [](const Esquema::Campo& c) {
                return c.nombre.compare(QLatin1String("cuit"), Qt::CaseInsensitive) == 0;
            }))
            tablas.push_back(&t);
    return tablas;
}

// The file is a database of this program: it opens with the installation's password (a file in the
// clear is not one), has the program's tables and columns, and passes the integrity check.
QString comprobarBase(const QString& ruta, const QString& nombre, const EsquemaBase& esperado) {
    ConexionBD db;
    QString descripcion;
    if (db.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true, .soloLectura = true}, &descripcion) != 0)
        return QStringLiteral("La copia de %1 del respaldo no se puede abrir con la contraseña de la instalación.")
            .arg(nombre);
    if (!db.Protegida())
        return QStringLiteral("La copia de %1 del respaldo no está cifrada: no es un respaldo del sistema.")
            .arg(nombre);
    try {
        const QString diferencia = diferenciaEsquema(db, esperado);
        if (!diferencia.isEmpty())
            return QStringLiteral("La copia de %1 del respaldo no es una base de datos del sistema: %2.")
                .arg(nombre, diferencia);
        auto control =
            db.AbrirRecordset(QStringLiteral("PRAGMA integrity_check"), {}, ConexionBD::TipoRecordset::Instantanea);
        if (control->RecordCount() == 0 || control->Valor(0).toString() != QLatin1String("ok"))
            return QStringLiteral("La copia de %1 del respaldo no pasó el control de integridad.").arg(nombre);
    } catch (const ErrorBD& e) {
        return QStringLiteral("La copia de %1 del respaldo está dañada: %2").arg(nombre, e.descripcion());
    }
    return {};
}

// ---- Making a backup ----------------------------------------------------------------------------

// A new file readable by its owner only; answers the system's error number, or 0.
int archivoNuevo(const QString& ruta) {
    const int fd = ::open(nativa(ruta).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    const int rc = ::fchmod(fd, 0600) == 0 ? 0 : errno;
    ::close(fd);
    return rc;
}

// The engine's online backup of one open database into a new file keyed like every other one.
QString instantanea(ConexionBD& origen, const QString& ruta, const QString& nombre) {
    if (const int numero = archivoNuevo(ruta))
        return QStringLiteral("No se pudo escribir la copia de %1: %2").arg(nombre, textoErrorSistema(numero));
    ConexionBD copia;
    QString descripcion;
    // The engine copies pages as they are: the copy takes the page size of its original.
    if (copia.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true, .paginaNueva = origen.Pagina()}, &descripcion) != 0)
        return descripcion;
    const QByteArray esquema = origen.esquema().toUtf8();
    sqlite3_backup* respaldo = sqlite3_backup_init(copia.handle(), "main", origen.handle(), esquema.constData());
    if (!respaldo)
        return traducirError(copia.handle(), sqlite3_errcode(copia.handle())).descripcion();
    int rc = sqlite3_backup_step(respaldo, -1);
    const int fin = sqlite3_backup_finish(respaldo);
    if (rc == SQLITE_DONE)
        rc = fin;
    if (rc != SQLITE_OK) {
        const int numero = numeroEscritura(QFileInfo(ruta).absolutePath(), sqlite3_system_errno(copia.handle()));
        if (numero == ENOSPC || numero == EDQUOT)
            return QStringLiteral("No se pudo copiar %1: %2.").arg(nombre, textoErrorSistema(numero));
        return QStringLiteral("No se pudo copiar %1: %2").arg(nombre, traducirError(copia.handle(), rc).descripcion());
    }
    return {};
}

QByteArray huella(const QString& ruta, qint64* bytes) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    *bytes = f.size();
    return h.result().toHex();
}

QByteArray manifiestoJson(const Manifiesto& m) {
    QJsonArray archivos;
    for (const Archivo& a : m.archivos)
        archivos.append(QJsonObject{{QStringLiteral("nombre"), a.nombre},
                                    {QStringLiteral("sha256"), QString::fromLatin1(a.sha256)},
                                    {QStringLiteral("bytes"), double(a.bytes)}});
    const QJsonObject raiz{
        {QStringLiteral("formato"), kFormato},  {QStringLiteral("programa"), QStringLiteral("Tolvanes")},
        {QStringLiteral("version"), m.version}, {QStringLiteral("fecha"), m.fecha.toString(Qt::ISODate)},
        {QStringLiteral("cuit"), m.cuit},       {QStringLiteral("archivos"), archivos}};
    return QJsonDocument(raiz).toJson(QJsonDocument::Indented);
}

bool leerManifiesto(const QByteArray& json, Manifiesto* m) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject raiz = doc.object();
    if (raiz.value(QStringLiteral("formato")).toInt() != kFormato)
        return false;
    m->fecha = QDateTime::fromString(raiz.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    m->version = raiz.value(QStringLiteral("version")).toString();
    m->cuit = raiz.value(QStringLiteral("cuit")).toString();
    for (const QJsonValue& v : raiz.value(QStringLiteral("archivos")).toArray()) {
        const QJsonObject o = v.toObject();
        m->archivos.push_back({o.value(QStringLiteral("nombre")).toString(),
                               o.value(QStringLiteral("sha256")).toString().toLatin1(),
                               qint64(o.value(QStringLiteral("bytes")).toDouble(-1))});
    }
    return m->fecha.isValid() && !m->cuit.isEmpty();
}

// Packs the snapshots and the manifest; the snapshots are keyed, so they are stored as they are.
QString empaquetar(const QString& destino, const QString& carpetaCopias, const QByteArray& manifiesto) {
    int numero = 0;
    zip_t* zip = zip_open(nativa(destino).constData(), ZIP_CREATE | ZIP_EXCL, &numero);
    if (!zip) {
        // The library's own texts are English: the system's reason is said in Spanish.
        zip_error_t e;
        zip_error_init_with_code(&e, numero);
        const int sistema = numero == ZIP_ER_EXISTS ? EEXIST : zip_error_code_system(&e);
        zip_error_fini(&e);
        return textoErrorSistema(sistema ? sistema : EIO);
    }
    auto agregar = [&](const QString& nombre, zip_source_t* fuente) {
        if (!fuente)
            return false;
        const zip_int64_t i = zip_file_add(zip, nombre.toUtf8().constData(), fuente, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(fuente);
            return false;
        }
        return zip_set_file_compression(zip, zip_uint64_t(i), ZIP_CM_STORE, 0) == 0;
    };
    bool ok = agregar(kManifiesto, zip_source_buffer(zip, manifiesto.constData(), zip_uint64_t(manifiesto.size()), 0));
    for (const QString& nombre : bases())
        ok = ok &&
             agregar(nombre, zip_source_file(zip, nativa(QDir(carpetaCopias).filePath(nombre)).constData(), 0, -1));
    if (!ok || zip_close(zip) < 0) {
        const int sistema = zip_error_code_system(zip_get_error(zip));
        zip_discard(zip);
        const int razon = numeroEscritura(QFileInfo(destino).absolutePath(), sistema);
        return textoErrorSistema(razon ? razon : EIO);
    }
    // The library gives the file it makes the usual mode; a backup is its owner's only.
    if (::chmod(nativa(destino).constData(), 0600) != 0)
        return textoErrorSistema(errno);
    return {};
}

// ---- Reading a backup ---------------------------------------------------------------------------

using Zip = std::unique_ptr<zip_t, void (*)(zip_t*)>;

enum class Lectura { Bien, Danada, Grande, Escritura };

// Reads an entry handing each block to escribir; an entry giving more than maximo bytes is not read
// any further.
Lectura leerEntrada(zip_t* zip, const QString& nombre, qint64 maximo,
                    const std::function<bool(const char*, qint64)>& escribir) {
    zip_file_t* f = zip_fopen(zip, nombre.toUtf8().constData(), 0);
    if (!f)
        return Lectura::Danada;
    std::vector<char> bloque(1 << 16);
    qint64 total = 0;
    zip_int64_t leidos = 0;
    Lectura resultado = Lectura::Bien;
    while ((leidos = zip_fread(f, bloque.data(), bloque.size())) > 0) {
        total += leidos;
        if (total > maximo) {
            resultado = Lectura::Grande;
            break;
        }
        if (!escribir(bloque.data(), leidos)) {
            resultado = Lectura::Escritura;
            break;
        }
    }
    zip_fclose(f);
    if (resultado == Lectura::Bien && leidos < 0)
        resultado = Lectura::Danada;
    return resultado;
}

struct Entrada {
    qint64 bytes = -1;       // as given by the archive; -1 when it gives none
    qint64 comprimidos = -1; // what it takes in the archive, when known
};

Entrada entrada(zip_t* zip, const QString& nombre) {
    zip_stat_t st;
    zip_stat_init(&st);
    Entrada e;
    if (zip_stat(zip, nombre.toUtf8().constData(), 0, &st) != 0)
        return e;
    const auto acotar = [](zip_uint64_t n) {
        return n > zip_uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(n);
    };
    if (st.valid & ZIP_STAT_SIZE)
        e.bytes = acotar(st.size);
    if (st.valid & ZIP_STAT_COMP_SIZE)
        e.comprimidos = acotar(st.comp_size);
    return e;
}

struct Paquete {
    QString archivo;
    Zip zip{nullptr, [](zip_t* z) { zip_discard(z); }};
    Manifiesto manifiesto;
};

// Opens the backup and reads its manifest, which must be the agent's. Answers why not, or empty.
QString abrir(const QString& archivo, const QString& cuit, Paquete* p) {
    p->archivo = archivo;
    if (!QFileInfo(archivo).isFile())
        return QStringLiteral("No se encontró el archivo «%1».").arg(nativo(archivo));
    int numero = 0;
    p->zip.reset(zip_open(nativa(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &numero));
    if (!p->zip)
        return danado(archivo);
    const QString grande = QStringLiteral("El archivo «%1» no es un respaldo del sistema: su manifiesto es demasiado "
                                          "grande.")
                               .arg(nativo(archivo));
    const qint64 tamano = entrada(p->zip.get(), kManifiesto).bytes;
    if (tamano < 0)
        return danado(archivo);
    if (tamano > kMaximoManifiesto)
        return grande;
    QByteArray json;
    switch (leerEntrada(p->zip.get(), kManifiesto, kMaximoManifiesto, [&](const char* datos, qint64 n) {
        json.append(datos, n);
        return true;
    })) {
    case Lectura::Bien:
        break;
    case Lectura::Grande:
        return grande;
    default:
        return danado(archivo);
    }
    if (!leerManifiesto(json, &p->manifiesto))
        return danado(archivo);
    // A manifest without an agent is no backup of this program's.
    if (p->manifiesto.cuit.isEmpty())
        return danado(archivo);
    if (p->manifiesto.cuit != cuit)
        return QStringLiteral("El respaldo «%1» es del agente C.U.I.T. %2, no del agente C.U.I.T. %3: no se lo usa.")
            .arg(nativo(archivo), cuitConGuiones(p->manifiesto.cuit), cuitConGuiones(cuit));
    return {};
}

// Copies one database of the backup to ruta (a new file, its owner's only) and checks its size and
// digest against the manifest.
QString extraer(Paquete& p, const QString& nombre, const QString& ruta) {
    const auto enManifiesto = std::find_if(p.manifiesto.archivos.begin(), p.manifiesto.archivos.end(),
                                           [&](const Archivo& a) { return a.nombre == nombre; });
    if (enManifiesto == p.manifiesto.archivos.end())
        return danado(p.archivo);
    const Entrada e = entrada(p.zip.get(), nombre);
    const qint64 tamano = e.bytes;
    if (tamano < 0)
        return danado(p.archivo);
    if (tamano > kMaximoBase || enManifiesto->bytes > kMaximoBase)
        return QStringLiteral("El archivo «%1» no es un respaldo del sistema: la copia de %2 es demasiado grande.")
            .arg(nativo(p.archivo), nombre);
    // Keyed pages look random and do not shrink: what inflates to many times its size is no such copy.
    if (e.comprimidos >= 0 && tamano > 2 * e.comprimidos + (1 << 20))
        return QStringLiteral("El archivo «%1» no es un respaldo del sistema: la copia de %2 no puede ser una base "
                              "de datos cifrada.")
            .arg(nativo(p.archivo), nombre);
    if (tamano != enManifiesto->bytes)
        return QStringLiteral("El respaldo «%1» está dañado: la copia de %2 no tiene el tamaño que indica su "
                              "manifiesto.")
            .arg(nativo(p.archivo), nombre);
    const QString carpeta = QFileInfo(ruta).absolutePath();
    auto sinLugar = [&](int numero) {
        // The user is shown the folder of the disk, not a work folder's passing name.
        const QFileInfo donde(carpeta);
        const QString visible = donde.fileName().startsWith(kPatronTrabajo) ? donde.absolutePath() : carpeta;
        return QStringLiteral("No se pudo copiar %1 del respaldo en «%2»: %3.")
            .arg(nombre, nativo(visible), textoErrorSistema(numero));
    };
    const qint64 queda = libre(carpeta);
    if (queda >= 0 && queda < tamano)
        return sinLugar(ENOSPC);

    // The copy appears under its name only whole and matching its digest.
    GuardadoSeguro copia(ruta);
    if (!copia.abrir())
        return sinLugar(copia.numeroError());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const Lectura leida = leerEntrada(p.zip.get(), nombre, tamano, [&](const char* datos, qint64 n) {
        hash.addData(QByteArrayView(datos, n));
        return copia.dispositivo()->write(datos, n) == n;
    });
    if (leida == Lectura::Escritura || (leida == Lectura::Bien && !copia.asentar()))
        return sinLugar(numeroEscritura(carpeta, copia.numeroError()));
    if (leida != Lectura::Bien || hash.result().toHex() != enManifiesto->sha256)
        return QStringLiteral("El respaldo «%1» está dañado: la copia de %2 no coincide con su huella.")
            .arg(nativo(p.archivo), nombre);
    if (!copia.renombrar())
        return sinLugar(numeroEscritura(carpeta, copia.numeroError()));
    return {};
}

// Extracts each database of the backup to destino(name) and checks it: size, digest, password,
// tables, integrity.
QString extraerYComprobar(Paquete& p, const std::function<QString(const QString&)>& destino,
                          const EsquemaBase& referencia) {
    for (const QString& nombre : bases()) {
        const QString ruta = destino(nombre);
        QString problema = extraer(p, nombre, ruta);
        if (problema.isEmpty())
            problema =
                comprobarBase(ruta, nombre, nombre == Bases::kDeclaraciones ? esquemaDeclaraciones() : referencia);
        if (!problema.isEmpty())
            return problema;
    }
    return {};
}

// The agent is one of the host's: its database lists it.
QString comprobarAnfitrion(const QString& carpetaPrograma, const QString& cuit) {
    QDir carpeta(carpetaPrograma);
    carpeta.cdUp();
    const QString ruta = carpeta.filePath(Bases::kAnfitrion);
    if (!QFileInfo(ruta).isFile())
        return QStringLiteral("No se encontró la base de datos del anfitrión «%1»: no se puede comprobar que el "
                              "agente C.U.I.T. %2 sea de esta instalación.")
            .arg(nativo(ruta), cuitConGuiones(cuit));
    ConexionBD db;
    QString descripcion;
    if (db.Abrir(ruta, Bases::kSistemaId, {.soloLectura = true}, &descripcion) != 0)
        return descripcion;
    try {
        Sentencia s(db, QStringLiteral("SELECT cuit FROM contribs"));
        while (s.siguiente())
            if (soloDigitos(s.valor(0).toString()) == cuit)
                return {};
    } catch (const ErrorBD& e) {
        return e.descripcion();
    }
    return QStringLiteral("El agente C.U.I.T. %1 no figura en la base de datos del anfitrión: no se restaura su "
                          "respaldo.")
        .arg(cuitConGuiones(cuit));
}

// ---- Restoring ----------------------------------------------------------------------------------

// The other agents that have rows in the declaration database.
QStringList otrosAgentes(const ConexionBD& db, const QString& cuit) {
    QSet<QString> otros;
    const QStringList presentes = tablasDe(db);
    for (const Esquema::Tabla* t : tablasDelAgente()) {
        if (!presentes.contains(t->nombre.toLower()))
            continue;
        Sentencia s(db, QStringLiteral("SELECT DISTINCT Cuit FROM %1 WHERE Cuit <> ?").arg(literalSql(t->nombre)),
                    {cuit});
        while (s.siguiente())
            otros.insert(s.valor(0).toString());
    }
    QStringList lista = otros.values();
    lista.sort();
    return lista;
}

void copiarFilas(ConexionBD& destino, const ConexionBD& origen, const Esquema::Tabla& t, const QString& cuit) {
    QStringList columnas;
    for (const Esquema::Campo& c : t.campos)
        columnas << literalSql(c.nombre);
    const QString lista = columnas.join(QStringLiteral(", "));
    Sentencia leer(origen, QStringLiteral("SELECT %1 FROM %2 WHERE Cuit = ?").arg(lista, literalSql(t.nombre)), {cuit});
    Sentencia escribir(destino,
                       QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                           .arg(literalSql(t.nombre), lista,
                                QStringList(columnas.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                       Sentencia::Preparada{});
    sqlite3_stmt* fila = leer.handle();
    sqlite3_stmt* alta = escribir.handle();
    while (leer.siguiente()) {
        // Values go over as the engine stores them: no type of ours in between.
        for (int i = 0; i < columnas.size(); ++i)
            sqlite3_bind_value(alta, i + 1, sqlite3_column_value(fila, i));
        const int rc = sqlite3_step(alta);
        sqlite3_reset(alta);
        if (rc != SQLITE_DONE)
            destino.lanzar(rc);
    }
}

// In the file at ruta, the agent's rows become those of the backup's copy: one transaction, every
// other agent's rows untouched.
QString ponerFilasDelAgente(const QString& ruta, const QString& copia, const QString& cuit) {
    ConexionBD destino;
    ConexionBD origen;
    QString descripcion;
    if (destino.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true}, &descripcion) != 0 ||
        origen.Abrir(copia, Bases::kSistemaId, {.exclusivo = true, .soloLectura = true}, &descripcion) != 0)
        return descripcion;
    try {
        const QStringList enDestino = tablasDe(destino);
        const QStringList enOrigen = tablasDe(origen);
        Transaccion t(destino);
        for (const Esquema::Tabla* tabla : tablasDelAgente()) {
            // A table newer than one of the files: the start-up adds it, empty, where it is missing.
            const QString nombre = tabla->nombre.toLower();
            if (!enDestino.contains(nombre))
                continue;
            destino.EjecutarSQL(QStringLiteral("DELETE FROM %1 WHERE Cuit = ?").arg(literalSql(tabla->nombre)), {cuit});
            if (enOrigen.contains(nombre))
                copiarFilas(destino, origen, *tabla, cuit);
        }
        t.confirmar();
    } catch (const ErrorBD& e) {
        const int numero = numeroEscritura(QFileInfo(ruta).absolutePath(),
                                           destino.Abierta() ? sqlite3_system_errno(destino.handle()) : 0);
        if (numero == ENOSPC || numero == EDQUOT)
            return QStringLiteral("No se pudo preparar %1: %2.").arg(Bases::kDeclaraciones, textoErrorSistema(numero));
        return e.descripcion();
    }
    return {};
}

struct Paso {
    QString nombre;   // the database, in the program's folder
    QString anterior; // the dated name it is kept under; empty when there was nothing to keep
};

// The restore's record, written once every file is ready: from then on it is finished, not undone.
// Answers 0 or the system's reason.
int escribirMarca(const QString& carpeta, const std::vector<Paso>& pasos) {
    QByteArray texto;
    for (const Paso& p : pasos)
        texto += p.nombre.toUtf8() + '\t' + p.anterior.toUtf8() + '\n';
    const QString ruta = QDir(carpeta).filePath(kMarca);
    const QString temporal = ruta + QStringLiteral(".nueva");
    QFile::remove(temporal);
    GuardadoSeguro marca(ruta, {.copia = temporal});
    if (marca.abrir() && marca.dispositivo()->write(texto) == texto.size() && marca.confirmar())
        return 0;
    return marca.numeroError();
}

std::vector<Paso> leerMarca(const QString& carpeta) {
    std::vector<Paso> pasos;
    QFile f(QDir(carpeta).filePath(kMarca));
    if (!f.open(QIODevice::ReadOnly))
        return pasos;
    for (const QByteArray& linea : f.read(64 << 10).split('\n')) {
        const QList<QByteArray> partes = linea.split('\t');
        if (partes.size() == 2 && bases().contains(QString::fromUtf8(partes[0])))
            pasos.push_back({QString::fromUtf8(partes[0]), QString::fromUtf8(partes[1])});
    }
    return pasos;
}

// Each step is done at most once however often it is repeated: what is already in place is skipped.
QString aplicar(const QString& carpeta, const std::vector<Paso>& pasos) {
    const QDir dir(carpeta);
    bool primero = true;
    for (const Paso& p : pasos) {
        const QString nueva = dir.filePath(p.nombre + kSufijoRestaurada);
        if (!QFileInfo::exists(nueva))
            continue;
        const QString actual = dir.filePath(p.nombre);
        if (!p.anterior.isEmpty() && !QFileInfo::exists(dir.filePath(p.anterior)) && QFileInfo::exists(actual)) {
            // A second name for the same bytes: nothing is copied, and putting the new file in place leaves them there.
            if (::link(nativa(actual).constData(), nativa(dir.filePath(p.anterior)).constData()) != 0 &&
                !QFile::copy(actual, dir.filePath(p.anterior)))
                return QStringLiteral("No se pudo conservar %1 como «%2»: %3")
                    .arg(p.nombre, p.anterior, textoErrorSistema(errno));
        }
        int numero = GuardadoSeguro::asentarArchivo(nueva);
        if (numero == 0)
            numero = GuardadoSeguro::renombrar(nueva, actual, GuardadoSeguro::Existente::Reemplazar);
        if (numero != 0)
            return QStringLiteral("No se pudo reemplazar %1: %2").arg(p.nombre, textoErrorSistema(numero));
        if (primero)
            PuntoCorte::alcanzar("restauracion-primera");
        primero = false;
    }
    QFile::remove(dir.filePath(kMarca));
    GuardadoSeguro::sincronizarCarpeta(carpeta);
    return {};
}

void quitarPiezas(const QString& carpeta) {
    const QDir dir(carpeta);
    for (const QString& nombre : bases())
        QFile::remove(dir.filePath(nombre + kSufijoRestaurada));
    QFile::remove(ArchivoDeclaraciones::rutaTemporal(dir.filePath(Bases::kDeclaraciones + kSufijoRestaurada)));
    QFile::remove(dir.filePath(kMarca + QStringLiteral(".nueva")));
}

// ---- Settings -----------------------------------------------------------------------------------

QString rutaAjustes() { return Carpetas::enPrograma(kAjustes); }

// A value as the settings reader takes it back whole: quoted, so that commas, semicolons and
// spaces at either end stay part of it.
QByteArray valorAjuste(const QString& valor) {
    QByteArray texto = valor.toUtf8();
    texto.replace('\\', "\\\\").replace('"', "\\\"").replace('\n', "\\n").replace('\r', "\\r");
    // A leading @ would be read as the mark of a stored type.
    if (texto.startsWith('@'))
        texto.prepend('@');
    return '"' + texto + '"';
}

// Sets keys of one section of the settings file and leaves every other line as it is (comments
// above all, which the settings writer drops), then puts the whole of it in place.
void guardarAjustes(const QString& ruta, const QByteArray& seccion, const QList<QPair<QByteArray, QString>>& valores) {
    QByteArray texto;
    mode_t modo = 0600;
    struct stat st {};
    if (::stat(nativa(ruta).constData(), &st) == 0) {
        // A file that cannot be read whole is left as it is rather than rewritten without its lines.
        QFile f(ruta);
        if (st.st_size > (4 << 20) || !f.open(QIODevice::ReadOnly))
            return;
        texto = f.readAll();
        modo = st.st_mode & 07777;
    }
    const QByteArray fin = texto.contains("\r\n") ? QByteArray("\r\n") : QByteArray("\n");
    QList<QByteArray> lineas = texto.split('\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    for (QByteArray& l : lineas)
        if (l.endsWith('\r'))
            l.chop(1);
    auto esSeccion = [](const QByteArray& l) { return l.trimmed().startsWith('[') && l.trimmed().endsWith(']'); };
    auto clave = [](const QByteArray& l) {
        const qsizetype igual = l.indexOf('=');
        return igual < 0 || l.trimmed().startsWith(';') || l.trimmed().startsWith('#') ? QByteArray()
                                                                                       : l.left(igual).trimmed();
    };
    qsizetype inicio = -1;
    for (qsizetype i = 0; i < lineas.size(); ++i)
        if (esSeccion(lineas[i]) && lineas[i].trimmed().mid(1).chopped(1).trimmed() == seccion) {
            inicio = i;
            break;
        }
    if (inicio < 0) {
        if (!lineas.isEmpty() && !lineas.last().trimmed().isEmpty())
            lineas << QByteArray();
        lineas << '[' + seccion + ']';
        inicio = lineas.size() - 1;
    }
    for (const auto& [nombre, valor] : valores) {
        const QByteArray linea = nombre + '=' + valorAjuste(valor);
        qsizetype ultima = inicio;
        bool puesta = false;
        for (qsizetype i = inicio + 1; i < lineas.size() && !esSeccion(lineas[i]); ++i) {
            if (clave(lineas[i]) == nombre) {
                if (puesta) {
                    lineas.removeAt(i--);
                    continue;
                }
                lineas[i] = linea;
                puesta = true;
            }
            if (!lineas[i].trimmed().isEmpty())
                ultima = i;
        }
        if (!puesta)
            lineas.insert(ultima + 1, linea);
    }
    QByteArray nuevo;
    for (const QByteArray& l : lineas)
        nuevo += l + fin;

    GuardadoSeguro ajustes(ruta, {.modo = modo});
    if (ajustes.abrir() && ajustes.dispositivo()->write(nuevo) == nuevo.size())
        ajustes.confirmar();
}

} // namespace

QString mensajeEnUso() {
    return QStringLiteral("No se pudo restaurar el respaldo porque otro usuario está utilizando la base de datos. "
                          "Cierre el sistema y vuelva a intentarlo.");
}

QString nombreArchivo(const QString& cuit, const QDateTime& momento) {
    return QStringLiteral("Respaldo %1 %2.zip").arg(cuit, momento.toString(QStringLiteral("yyyy-MM-dd HH.mm.ss")));
}

Resultado crear(ConexionBD& declaraciones, ConexionBD& referencia, const QString& cuit, const QString& carpeta) {
    Resultado r;
    if (carpeta.isEmpty() || !QFileInfo(carpeta).isDir()) {
        r.mensaje = QStringLiteral("La carpeta de destino «%1» no existe.").arg(nativo(carpeta));
        return r;
    }
    if (!declaraciones.Abierta() || !referencia.Abierta()) {
        r.mensaje = QStringLiteral("No se puede respaldar: las bases de datos del sistema no están abiertas.");
        return r;
    }
    if (declaraciones.EnTransaccion() || referencia.EnTransaccion()) {
        r.mensaje = QStringLiteral("No se puede respaldar mientras se están guardando cambios.");
        return r;
    }
    const QDir destino(carpeta);
    // What a stopped backup or check left behind is nobody's any more; one in progress is left to finish.
    CarpetaTrabajo::limpiar(carpeta, kPatronTrabajo);
    CarpetaTrabajo::limpiar(carpetaTrabajo(Carpetas::programa()), kPatronTrabajo);
    CarpetaTrabajo trabajo(kPatronTrabajo);
    if (const int numero = trabajo.crear(carpeta)) {
        r.mensaje = QStringLiteral("No se pudo escribir en la carpeta de destino «%1»: %2")
                        .arg(nativo(carpeta), textoErrorSistema(numero));
        return r;
    }
    Manifiesto& m = r.manifiesto;
    m.fecha = Reloj::ahora();
    m.version = QStringLiteral(TOLVANES_VERSION);
    m.cuit = cuit;
    EsquemaBase propia;
    for (const QString& t : tablasDe(referencia))
        propia.tablas.insert(t, columnasDe(referencia, t));
    for (auto [conexion, nombre] :
         {std::pair{&declaraciones, Bases::kDeclaraciones}, std::pair{&referencia, Bases::kReferencia}}) {
        const QString copia = trabajo.archivo(nombre);
        QString problema = instantanea(*conexion, copia, nombre);
        if (problema.isEmpty())
            problema = comprobarBase(copia, nombre, nombre == Bases::kDeclaraciones ? esquemaDeclaraciones() : propia);
        if (!problema.isEmpty()) {
            r.mensaje = QStringLiteral("No se pudo hacer el respaldo. %1").arg(problema);
            return r;
        }
        Archivo a{nombre, {}, 0};
        a.sha256 = huella(copia, &a.bytes);
        m.archivos.push_back(a);
    }
    PuntoCorte::alcanzar("respaldo-copias");

    const QString paquete = trabajo.archivo(QStringLiteral("respaldo.zip"));
    const QString problema = empaquetar(paquete, trabajo.ruta(), manifiestoJson(m));
    const int asentado = problema.isEmpty() ? GuardadoSeguro::asentarArchivo(paquete) : 0;
    if (!problema.isEmpty() || asentado != 0) {
        r.mensaje = QStringLiteral("No se pudo escribir en la carpeta de destino «%1»: %2")
                        .arg(nativo(carpeta), problema.isEmpty() ? textoErrorSistema(asentado) : problema);
        return r;
    }
    PuntoCorte::alcanzar("respaldo-empaquetado");

    // Never over an earlier backup: two made within the same second get a number.
    QString ruta = destino.filePath(nombreArchivo(cuit, m.fecha));
    for (int n = 2;; ++n) {
        const int numero = GuardadoSeguro::renombrar(paquete, ruta, GuardadoSeguro::Existente::Rechazar);
        if (numero == 0)
            break;
        if (numero != EEXIST || n > 99) {
            r.mensaje = QStringLiteral("No se pudo guardar «%1»: %2").arg(nativo(ruta), textoErrorSistema(numero));
            return r;
        }
        ruta = destino.filePath(
            nombreArchivo(cuit, m.fecha).replace(QStringLiteral(".zip"), QStringLiteral(" (%1).zip").arg(n)));
    }
    PuntoCorte::alcanzar("respaldo-renombrado");
    guardarAjustes(rutaAjustes(), "Respaldo", {{"Ultimo", m.fecha.toString(Qt::ISODate)}, {"Carpeta", carpeta}});
    r.ok = true;
    r.ruta = ruta;
    return r;
}

Resultado verificar(const QString& archivo, const QString& cuit) {
    Resultado r;
    r.ruta = archivo;
    Paquete paquete;
    r.mensaje = abrir(archivo, cuit, &paquete);
    r.manifiesto = paquete.manifiesto;
    if (!r.mensaje.isEmpty())
        return r;
    const EsquemaBase referencia = esquemaReferencia(Carpetas::enPrograma(Bases::kReferencia));
    const QString carpeta = prepararTrabajo(Carpetas::programa());
    CarpetaTrabajo::limpiar(carpeta, kPatronTrabajo);
    CarpetaTrabajo trabajo(kPatronTrabajo);
    if (const int numero = trabajo.crear(carpeta)) {
        r.mensaje = QStringLiteral("No se pudo comprobar el respaldo: no se pudo escribir en «%1»: %2.")
                        .arg(nativo(carpeta), textoErrorSistema(numero));
        return r;
    }
    r.mensaje = extraerYComprobar(
        paquete, [&](const QString& nombre) { return trabajo.archivo(nombre); }, referencia);
    PuntoCorte::alcanzar("verificacion-extraida");
    r.ok = r.mensaje.isEmpty();
    return r;
}

Resultado restaurar(const QString& archivo, const QString& cuit, const QString& carpetaPrograma) {
    Resultado r;
    const QDir dir(carpetaPrograma);
    // Before anything is touched: the backup is this agent's, and the agent is the host's.
    Paquete paquete;
    r.mensaje = abrir(archivo, cuit, &paquete);
    r.manifiesto = paquete.manifiesto;
    if (r.mensaje.isEmpty())
        r.mensaje = comprobarAnfitrion(carpetaPrograma, cuit);
    if (!r.mensaje.isEmpty())
        return r;
    const EsquemaBase referencia = esquemaReferencia(dir.filePath(Bases::kReferencia));
    const QString carpeta = prepararTrabajo(carpetaPrograma);
    CarpetaTrabajo::limpiar(carpeta, kPatronTrabajo);
    CarpetaTrabajo trabajo(kPatronTrabajo);
    if (const int numero = trabajo.crear(carpeta)) {
        r.mensaje = QStringLiteral("No se pudo restaurar el respaldo: no se pudo escribir en «%1»: %2.")
                        .arg(nativo(carpeta), textoErrorSistema(numero));
        return r;
    }

    // Both files are held from before anything is written until both are in place.
    CandadoArchivo candados[2];
    bool creados[2] = {false, false};
    auto tomar = [&](int i) {
        const QString ruta = dir.filePath(bases()[i]);
        const CandadoArchivo::Estado estado = candados[i].tomar(ruta, true);
        if (estado == CandadoArchivo::Estado::Tomado)
            return QString();
        return estado == CandadoArchivo::Estado::Ocupado
                   ? mensajeEnUso()
                   : QStringLiteral("No se pudo restaurar el respaldo: %1 (%2).")
                         .arg(textoErrorSistema(candados[i].numeroError()), nativo(ruta));
    };
    for (int i = 0; i < 2; ++i) {
        creados[i] = !QFileInfo::exists(dir.filePath(bases()[i]));
        const QString problema = tomar(i);
        if (!problema.isEmpty()) {
            r.mensaje = problema;
            for (int j = 0; j < i; ++j)
                if (creados[j])
                    QFile::remove(dir.filePath(bases()[j]));
            return r;
        }
    }
    // Kept open from the copy of its rows until the new file is in place: it is the hold on it.
    ConexionBD actual;
    auto fallar = [&](const QString& mensaje) {
        quitarPiezas(carpetaPrograma);
        actual.Cerrar();
        for (int i = 0; i < 2; ++i)
            if (creados[i])
                QFile::remove(dir.filePath(bases()[i]));
        r.mensaje = mensaje;
        return r;
    };
    // One stopped before is finished first, so that its files are the ones kept below; the hold
    // goes to the files now under the names.
    if (!leerMarca(carpetaPrograma).empty()) {
        const QString problema = aplicar(carpetaPrograma, leerMarca(carpetaPrograma));
        if (!problema.isEmpty())
            return fallar(problema);
        for (int i = 0; i < 2; ++i)
            if (const QString p = tomar(i); !p.isEmpty())
                return fallar(p);
    }
    quitarPiezas(carpetaPrograma);

    const QString copia = trabajo.archivo(Bases::kDeclaraciones);
    const QString pieza = dir.filePath(Bases::kDeclaraciones + kSufijoRestaurada);
    const QString piezaReferencia = dir.filePath(Bases::kReferencia + kSufijoRestaurada);
    const QString problema = extraerYComprobar(
        paquete, [&](const QString& nombre) { return nombre == Bases::kDeclaraciones ? copia : piezaReferencia; },
        referencia);
    if (!problema.isEmpty())
        return fallar(problema);

    // The new declaration database: the current one (or a new one) with this agent's rows taken
    // from the backup.
    QStringList otros;
    const QString rutaActual = dir.filePath(Bases::kDeclaraciones);
    if (QFileInfo(rutaActual).size() > 0) {
        // The engine's copy needs the file open; its own hold takes over from the lock.
        candados[0].soltar();
        QString descripcion;
        const int rc = actual.Abrir(rutaActual, Bases::kSistemaId, {.exclusivo = true}, &descripcion);
        if (rc == CodigoError::ArchivoEnUso || rc == CodigoError::AbiertaEnExclusiva)
            return fallar(mensajeEnUso());
        const QString ilegible =
            QStringLiteral("No se pudo restaurar el respaldo: la base de datos actual «%1» no se puede leer (%2). "
                           "Puede tener datos de otros agentes, por eso no se la reemplaza: si sólo tiene datos de "
                           "este agente, muévala a otra carpeta y vuelva a restaurar el respaldo.")
                .arg(nativo(rutaActual));
        if (rc != 0)
            return fallar(ilegible.arg(descripcion));
        if (!actual.Protegida())
            return fallar(ilegible.arg(QStringLiteral("no está protegida con la contraseña de la instalación")));
        try {
            otros = otrosAgentes(actual, cuit);
        } catch (const ErrorBD& e) {
            return fallar(ilegible.arg(e.descripcion()));
        }
        const QString copiada = instantanea(actual, pieza, Bases::kDeclaraciones);
        if (!copiada.isEmpty())
            return fallar(QStringLiteral("No se pudo restaurar el respaldo. %1").arg(copiada));
    } else {
        try {
            ArchivoDeclaraciones::crear(pieza);
        } catch (const ErrorBD& e) {
            return fallar(QStringLiteral("No se pudo restaurar el respaldo. %1").arg(e.descripcion()));
        }
    }
    if (const QString p = ponerFilasDelAgente(pieza, copia, cuit); !p.isEmpty())
        return fallar(QStringLiteral("No se pudo restaurar el respaldo. %1").arg(p));

    // The reference database is the installation's: while other agents work with it, it stays.
    if (!otros.isEmpty() && QFileInfo(dir.filePath(Bases::kReferencia)).size() > 0) {
        QFile::remove(piezaReferencia);
        QStringList cuits;
        for (const QString& o : otros)
            cuits << cuitConGuiones(o);
        r.avisos << QStringLiteral("Se conservó la base de referencia %1 de la instalación porque también la usan "
                                   "los agentes C.U.I.T. %2.")
                        .arg(Bases::kReferencia, cuits.join(QStringLiteral(", ")));
    }
    // The new files are held too, so that nobody opens one before the other is in place.
    CandadoArchivo nuevas[2];
    for (int i = 0; i < 2; ++i) {
        const QString ruta = dir.filePath(bases()[i] + kSufijoRestaurada);
        if (QFileInfo::exists(ruta) && nuevas[i].tomar(ruta) != CandadoArchivo::Estado::Tomado)
            return fallar(mensajeEnUso());
    }
    PuntoCorte::alcanzar("restauracion-extraida");

    const QString fecha = Reloj::ahora().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::vector<Paso> pasos;
    for (const QString& nombre : bases()) {
        if (!QFileInfo::exists(dir.filePath(nombre + kSufijoRestaurada)))
            continue;
        const QFileInfo actualInfo(dir.filePath(nombre));
        QString anterior;
        if (actualInfo.exists() && actualInfo.size() > 0) {
            anterior = nombre + QStringLiteral(".anterior-") + fecha;
            for (int n = 2; QFileInfo::exists(dir.filePath(anterior)); ++n)
                anterior = nombre + QStringLiteral(".anterior-%1-%2").arg(fecha).arg(n);
            r.anteriores << dir.filePath(anterior);
        }
        pasos.push_back({nombre, anterior});
    }
    if (const int numero = escribirMarca(carpetaPrograma, pasos))
        return fallar(QStringLiteral("No se pudo restaurar el respaldo: %1")
                          .arg(textoErrorSistema(numeroEscritura(carpetaPrograma, numero))));
    PuntoCorte::alcanzar("restauracion-confirmada");
    const QString aplicado = aplicar(carpetaPrograma, pasos);
    if (!aplicado.isEmpty()) {
        // Whatever is in place stays; the next start finishes the rest.
        r.mensaje = aplicado;
        return r;
    }
    r.ok = true;
    r.mensaje.clear();
    r.ruta = archivo;
    return r;
}

QString completarRestauracion(const QString& carpetaPrograma) {
    // The work copies of a check or a restore that was stopped; those in use stay.
    CarpetaTrabajo::limpiar(carpetaTrabajo(carpetaPrograma), kPatronTrabajo);
    const QDir dir(carpetaPrograma);
    const bool hayMarca = QFileInfo::exists(dir.filePath(kMarca));
    bool hayPiezas =
        QFileInfo::exists(dir.filePath(kMarca + QStringLiteral(".nueva"))) ||
        QFileInfo::exists(ArchivoDeclaraciones::rutaTemporal(dir.filePath(Bases::kDeclaraciones + kSufijoRestaurada)));
    for (const QString& nombre : bases())
        hayPiezas = hayPiezas || QFileInfo::exists(dir.filePath(nombre + kSufijoRestaurada));
    if (!hayMarca && !hayPiezas)
        return {};
    // Only while nobody holds the databases: a restore running now is left to finish by itself.
    CandadoArchivo candados[2];
    for (int i = 0; i < 2; ++i) {
        const QString ruta = dir.filePath(bases()[i]);
        if (!QFileInfo::exists(ruta) && !hayMarca)
            continue;
        if (candados[i].tomar(ruta, hayMarca) != CandadoArchivo::Estado::Tomado)
            return {};
    }
    if (!hayMarca) {
        quitarPiezas(carpetaPrograma);
        return {};
    }
    const QString problema = aplicar(carpetaPrograma, leerMarca(carpetaPrograma));
    if (!problema.isEmpty())
        return QStringLiteral("No se pudo completar la restauración de un respaldo. %1").arg(problema);
    return {};
}

QDateTime ultimo() {
    return QDateTime::fromString(
        QSettings(rutaAjustes(), QSettings::IniFormat).value(QStringLiteral("Respaldo/Ultimo")).toString(),
        Qt::ISODate);
}

QString carpetaUltima() {
    return QSettings(rutaAjustes(), QSettings::IniFormat).value(QStringLiteral("Respaldo/Carpeta")).toString();
}

bool vencido(const QDateTime& cuando) { return !cuando.isValid() || cuando.secsTo(Reloj::ahora()) > 24 * 60 * 60; }

} // namespace Respaldo
