#include "Respaldo.h"

#include "Bases.h"
#include "CandadoArchivo.h"
#include "ConexionBD.h"
#include "Recordset.h"
#include "common/Carpetas.h"
#include "common/ErrorSistema.h"
#include "common/PuntoCorte.h"
#include "common/Reloj.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

namespace Respaldo {

namespace {

const QString kPatronTrabajo = QStringLiteral(".tolvanes-respaldo-");
const QString kSufijoRestaurada = QStringLiteral(".restaurada");
const QString kMarca = QStringLiteral("Tolvanes.restauracion");
constexpr int kFormato = 1;

QStringList bases() { return {Bases::kDeclaraciones, Bases::kReferencia}; }

QByteArray nativa(const QString& ruta) { return QFile::encodeName(ruta); }

bool sincronizar(const QString& ruta, bool carpeta = false) {
    const int fd = ::open(nativa(ruta).constData(), O_RDONLY | O_CLOEXEC | (carpeta ? O_DIRECTORY : 0));
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString cuitConGuiones(const QString& cuit) {
    return cuit.size() == 11 ? cuit.left(2) + QLatin1Char('-') + cuit.mid(2, 8) + QLatin1Char('-') + cuit.right(1)
                             : cuit;
}

QString danado(const QString& archivo) {
    return QStringLiteral("El archivo «%1» no es un respaldo del sistema o está dañado.")
        .arg(QDir::toNativeSeparators(archivo));
}

// The file passes the engine's integrity check when opened with the installation's password;
// tabla is one the file must hold to be that database at all.
QString comprobarBase(const QString& ruta, const QString& nombre) {
    ConexionBD db;
    QString descripcion;
    if (db.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true, .soloLectura = true}, &descripcion) != 0)
        return QStringLiteral("La copia de %1 del respaldo no se puede abrir con la contraseña de la instalación.")
            .arg(nombre);
    try {
        const QString tabla = nombre == Bases::kDeclaraciones ? QStringLiteral("ddjj") : QStringLiteral("MsgConfig");
        if (!db.ExisteTabla(tabla))
            return QStringLiteral("La copia de %1 del respaldo no es una base de datos del sistema.").arg(nombre);
        auto control =
            db.AbrirRecordset(QStringLiteral("PRAGMA integrity_check"), {}, ConexionBD::TipoRecordset::Instantanea);
        if (control->RecordCount() == 0 || control->Valor(0).toString() != QLatin1String("ok"))
            return QStringLiteral("La copia de %1 del respaldo no pasó el control de integridad.").arg(nombre);
    } catch (const ErrorBD& e) {
        return QStringLiteral("La copia de %1 del respaldo está dañada: %2").arg(nombre, e.descripcion());
    }
    return {};
}

// The engine's online backup of one open database into a new file keyed like every other one.
QString instantanea(ConexionBD& origen, const QString& ruta, const QString& nombre) {
    {
        QFile vacio(ruta);
        if (!vacio.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
            return QStringLiteral("No se pudo escribir la copia de %1: %2").arg(nombre, vacio.errorString());
    }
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
    if (rc != SQLITE_OK)
        return QStringLiteral("No se pudo copiar %1: %2").arg(nombre, traducirError(copia.handle(), rc).descripcion());
    copia.Cerrar();
    return comprobarBase(ruta, nombre);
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
                               qint64(o.value(QStringLiteral("bytes")).toDouble())});
    }
    return m->fecha.isValid() && !m->cuit.isEmpty();
}

// Packs the snapshots and the manifest; the snapshots are keyed, so they are stored as they are.
QString empaquetar(const QString& destino, const QString& carpetaCopias, const QByteArray& manifiesto) {
    int numero = 0;
    zip_t* zip = zip_open(nativa(destino).constData(), ZIP_CREATE | ZIP_EXCL, &numero);
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, numero);
        const QString texto = QString::fromLocal8Bit(zip_error_strerror(&e));
        zip_error_fini(&e);
        return texto;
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
        const QString texto = QString::fromLocal8Bit(zip_strerror(zip));
        zip_discard(zip);
        return texto.isEmpty() ? textoErrorSistema(EIO) : texto;
    }
    return {};
}

// Extracts each database of the backup to destino(name) and checks it: digest, password, integrity.
QString extraerYComprobar(const QString& archivo, const QString& cuit,
                          const std::function<QString(const QString&)>& destino, Manifiesto* m) {
    if (!QFileInfo(archivo).isFile())
        return QStringLiteral("No se encontró el archivo «%1».").arg(QDir::toNativeSeparators(archivo));
    int numero = 0;
    zip_t* zip = zip_open(nativa(archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &numero);
    if (!zip)
        return danado(archivo);
    const std::unique_ptr<zip_t, void (*)(zip_t*)> cerrar(zip, [](zip_t* z) { zip_discard(z); });
    auto leerEntrada = [&](const QString& nombre, QIODevice* salida, QCryptographicHash* hash) {
        zip_file_t* f = zip_fopen(zip, nombre.toUtf8().constData(), 0);
        if (!f)
            return false;
        char bloque[1 << 16];
        zip_int64_t leidos = 0;
        bool ok = true;
        while ((leidos = zip_fread(f, bloque, sizeof bloque)) > 0) {
            if (hash)
                hash->addData(QByteArrayView(bloque, leidos));
            if (salida->write(bloque, leidos) != leidos) {
                ok = false;
                break;
            }
        }
        zip_fclose(f);
        return ok && leidos == 0;
    };
    QByteArray json;
    {
        QBuffer buffer(&json);
        buffer.open(QIODevice::WriteOnly);
        if (!leerEntrada(kManifiesto, &buffer, nullptr) || !leerManifiesto(json, m))
            return danado(archivo);
    }
    if (m->cuit != cuit)
        return QStringLiteral("El respaldo «%1» es del agente C.U.I.T. %2, no del agente C.U.I.T. %3: no se lo usa.")
            .arg(QDir::toNativeSeparators(archivo), cuitConGuiones(m->cuit), cuitConGuiones(cuit));
    for (const QString& nombre : bases()) {
        const auto enManifiesto =
            std::find_if(m->archivos.begin(), m->archivos.end(), [&](const Archivo& a) { return a.nombre == nombre; });
        if (enManifiesto == m->archivos.end())
            return danado(archivo);
        const QString ruta = destino(nombre);
        QFile salida(ruta);
        if (!salida.open(QIODevice::WriteOnly | QIODevice::Truncate, QFile::ReadOwner | QFile::WriteOwner))
            return QStringLiteral("No se pudo escribir «%1»: %2")
                .arg(QDir::toNativeSeparators(ruta), salida.errorString());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        const bool leida = leerEntrada(nombre, &salida, &hash);
        if (!salida.flush() || ::fsync(salida.handle()) != 0)
            return QStringLiteral("No se pudo escribir «%1»: %2")
                .arg(QDir::toNativeSeparators(ruta), textoErrorSistema(errno));
        salida.close();
        if (!leida || hash.result().toHex() != enManifiesto->sha256)
            return QStringLiteral("El respaldo «%1» está dañado: la copia de %2 no coincide con su huella.")
                .arg(QDir::toNativeSeparators(archivo), nombre);
        const QString problema = comprobarBase(ruta, nombre);
        if (!problema.isEmpty())
            return problema;
    }
    return {};
}

struct Paso {
    QString nombre;   // the database, in the program's folder
    QString anterior; // the dated name it is kept under; empty when there was nothing to keep
};

// The restore's record, written once every file is ready: from then on it is finished, not undone.
bool escribirMarca(const QString& carpeta, const std::vector<Paso>& pasos) {
    QByteArray texto;
    for (const Paso& p : pasos)
        texto += p.nombre.toUtf8() + '\t' + p.anterior.toUtf8() + '\n';
    const QString ruta = QDir(carpeta).filePath(kMarca);
    const QString temporal = ruta + QStringLiteral(".nueva");
    QFile f(temporal);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto) != texto.size() || !f.flush() ||
        ::fsync(f.handle()) != 0)
        return false;
    f.close();
    if (std::rename(nativa(temporal).constData(), nativa(ruta).constData()) != 0)
        return false;
    return sincronizar(carpeta, true);
}

std::vector<Paso> leerMarca(const QString& carpeta) {
    std::vector<Paso> pasos;
    QFile f(QDir(carpeta).filePath(kMarca));
    if (!f.open(QIODevice::ReadOnly))
        return pasos;
    for (const QByteArray& linea : f.readAll().split('\n')) {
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
            // A second name for the same bytes: nothing is copied, and the rename below leaves them there.
            if (::link(nativa(actual).constData(), nativa(dir.filePath(p.anterior)).constData()) != 0 &&
                !QFile::copy(actual, dir.filePath(p.anterior)))
                return QStringLiteral("No se pudo conservar %1 como «%2»: %3")
                    .arg(p.nombre, p.anterior, textoErrorSistema(errno));
        }
        if (std::rename(nativa(nueva).constData(), nativa(actual).constData()) != 0)
            return QStringLiteral("No se pudo reemplazar %1: %2").arg(p.nombre, textoErrorSistema(errno));
        sincronizar(carpeta, true);
        if (primero)
            PuntoCorte::alcanzar("restauracion-primera");
        primero = false;
    }
    QFile::remove(dir.filePath(kMarca));
    sincronizar(carpeta, true);
    return {};
}

void quitarPiezas(const QString& carpeta) {
    for (const QString& nombre : bases())
        QFile::remove(QDir(carpeta).filePath(nombre + kSufijoRestaurada));
    QFile::remove(QDir(carpeta).filePath(kMarca + QStringLiteral(".nueva")));
}

QString rutaAjustes() { return Carpetas::enPrograma(QStringLiteral("Tolvanes.ini")); }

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
        r.mensaje = QStringLiteral("La carpeta de destino «%1» no existe.").arg(QDir::toNativeSeparators(carpeta));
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
    // What a backup that was stopped left behind is nobody's any more.
    for (const QString& resto : destino.entryList({kPatronTrabajo + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden))
        QDir(destino.filePath(resto)).removeRecursively();
    QTemporaryDir trabajo(destino.filePath(kPatronTrabajo + QStringLiteral("XXXXXX")));
    if (!trabajo.isValid()) {
        r.mensaje = QStringLiteral("No se pudo escribir en la carpeta de destino «%1»: %2")
                        .arg(QDir::toNativeSeparators(carpeta), trabajo.errorString());
        return r;
    }
    Manifiesto& m = r.manifiesto;
    m.fecha = Reloj::ahora();
    m.version = QString::number(TOLVANES_REVISION);
    m.cuit = cuit;
    for (auto [conexion, nombre] :
         {std::pair{&declaraciones, Bases::kDeclaraciones}, std::pair{&referencia, Bases::kReferencia}}) {
        const QString copia = trabajo.filePath(nombre);
        const QString problema = instantanea(*conexion, copia, nombre);
        if (!problema.isEmpty()) {
            r.mensaje = QStringLiteral("No se pudo hacer el respaldo. %1").arg(problema);
            return r;
        }
        Archivo a{nombre, {}, 0};
        a.sha256 = huella(copia, &a.bytes);
        m.archivos.push_back(a);
    }
    PuntoCorte::alcanzar("respaldo-copias");

    const QString paquete = trabajo.filePath(QStringLiteral("respaldo.zip"));
    const QString problema = empaquetar(paquete, trabajo.path(), manifiestoJson(m));
    if (!problema.isEmpty() || !sincronizar(paquete)) {
        r.mensaje =
            QStringLiteral("No se pudo escribir en la carpeta de destino «%1»: %2")
                .arg(QDir::toNativeSeparators(carpeta), problema.isEmpty() ? textoErrorSistema(errno) : problema);
        return r;
    }
    PuntoCorte::alcanzar("respaldo-empaquetado");

    // Never over an earlier backup: two made within the same second get a number.
    QString ruta = destino.filePath(nombreArchivo(cuit, m.fecha));
    for (int n = 2;; ++n) {
        if (::renameat2(AT_FDCWD, nativa(paquete).constData(), AT_FDCWD, nativa(ruta).constData(), RENAME_NOREPLACE) ==
            0)
            break;
        if (errno != EEXIST || n > 99) {
            r.mensaje = QStringLiteral("No se pudo guardar «%1»: %2")
                            .arg(QDir::toNativeSeparators(ruta), textoErrorSistema(errno));
            return r;
        }
        ruta = destino.filePath(
            nombreArchivo(cuit, m.fecha).replace(QStringLiteral(".zip"), QStringLiteral(" (%1).zip").arg(n)));
    }
    sincronizar(carpeta, true);
    PuntoCorte::alcanzar("respaldo-renombrado");
    QSettings ini(rutaAjustes(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Respaldo/Ultimo"), m.fecha.toString(Qt::ISODate));
    ini.setValue(QStringLiteral("Respaldo/Carpeta"), carpeta);
    r.ok = true;
    r.ruta = ruta;
    return r;
}

Resultado verificar(const QString& archivo, const QString& cuit) {
    Resultado r;
    QTemporaryDir trabajo;
    if (!trabajo.isValid()) {
        r.mensaje = QStringLiteral("No se pudo crear una carpeta temporal: %1").arg(trabajo.errorString());
        return r;
    }
    r.mensaje = extraerYComprobar(
        archivo, cuit, [&](const QString& nombre) { return trabajo.filePath(nombre); }, &r.manifiesto);
    r.ok = r.mensaje.isEmpty();
    r.ruta = archivo;
    return r;
}

Resultado restaurar(const QString& archivo, const QString& cuit, const QString& carpetaPrograma) {
    Resultado r;
    const QDir dir(carpetaPrograma);
    // Both files are held from before anything is written until both are in place.
    CandadoArchivo candados[2];
    bool creados[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        const QString ruta = dir.filePath(bases()[i]);
        creados[i] = !QFileInfo::exists(ruta);
        const CandadoArchivo::Estado estado = candados[i].tomar(ruta, true);
        if (estado != CandadoArchivo::Estado::Tomado) {
            r.mensaje = estado == CandadoArchivo::Estado::Ocupado
                            ? mensajeEnUso()
                            : QStringLiteral("No se pudo restaurar el respaldo: %1 (%2).")
                                  .arg(textoErrorSistema(candados[i].numeroError()), QDir::toNativeSeparators(ruta));
            for (int j = 0; j < i; ++j)
                if (creados[j])
                    QFile::remove(dir.filePath(bases()[j]));
            return r;
        }
    }
    auto fallar = [&](const QString& mensaje) {
        quitarPiezas(carpetaPrograma);
        for (int i = 0; i < 2; ++i)
            if (creados[i])
                QFile::remove(dir.filePath(bases()[i]));
        r.mensaje = mensaje;
        return r;
    };
    // One stopped before is finished first, so that its files are the ones kept below.
    if (!leerMarca(carpetaPrograma).empty()) {
        const QString problema = aplicar(carpetaPrograma, leerMarca(carpetaPrograma));
        if (!problema.isEmpty())
            return fallar(problema);
    }
    quitarPiezas(carpetaPrograma);
    const QString problema = extraerYComprobar(
        archivo, cuit, [&](const QString& nombre) { return dir.filePath(nombre + kSufijoRestaurada); }, &r.manifiesto);
    if (!problema.isEmpty())
        return fallar(problema);
    // The new files are held too, so that nobody opens one before the other is in place.
    CandadoArchivo nuevas[2];
    for (int i = 0; i < 2; ++i)
        if (nuevas[i].tomar(dir.filePath(bases()[i] + kSufijoRestaurada)) != CandadoArchivo::Estado::Tomado)
            return fallar(mensajeEnUso());
    PuntoCorte::alcanzar("restauracion-extraida");

    const QString fecha = Reloj::ahora().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    std::vector<Paso> pasos;
    for (const QString& nombre : bases()) {
        const QFileInfo actual(dir.filePath(nombre));
        QString anterior;
        if (actual.exists() && actual.size() > 0) {
            anterior = nombre + QStringLiteral(".anterior-") + fecha;
            for (int n = 2; QFileInfo::exists(dir.filePath(anterior)); ++n)
                anterior = nombre + QStringLiteral(".anterior-%1-%2").arg(fecha).arg(n);
            r.anteriores << dir.filePath(anterior);
        }
        pasos.push_back({nombre, anterior});
    }
    if (!escribirMarca(carpetaPrograma, pasos))
        return fallar(QStringLiteral("No se pudo restaurar el respaldo: %1").arg(textoErrorSistema(errno)));
    PuntoCorte::alcanzar("restauracion-confirmada");
    const QString aplicado = aplicar(carpetaPrograma, pasos);
    if (!aplicado.isEmpty()) {
        // Whatever is in place stays; the next start finishes the rest.
        r.mensaje = aplicado;
        return r;
    }
    r.ok = true;
    r.ruta = archivo;
    return r;
}

QString completarRestauracion(const QString& carpetaPrograma) {
    const QDir dir(carpetaPrograma);
    const bool hayMarca = QFileInfo::exists(dir.filePath(kMarca));
    bool hayPiezas = QFileInfo::exists(dir.filePath(kMarca + QStringLiteral(".nueva")));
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
