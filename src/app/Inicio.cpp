#include "Inicio.h"

#include "common/Carpetas.h"
#include "common/Regional.h"
#include "db/ArchivoDeclaraciones.h"
#include "db/CambiosDDJJ.h"
#include "db/CandadoArchivo.h"
#include "db/Esquema.h"
#include "db/Recordset.h"
#include "db/Respaldo.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "import/Diseno.h"
#include "output/Empaquetado.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {
Inicio::Resultado bien() { return {}; }
Inicio::Resultado fin(Inicio::Clase clase, const QString& texto) { return {{{clase, texto}}, true}; }
} // namespace

QString Inicio::mensajeSinLineaComando() {
    // On a workstation without the host, the launcher plays its part.
    return QStringLiteral("El ingreso al sistema se debe realizar por medio del módulo K.O.Rb.\n"
                          "En este equipo, empiece por «Tolvanes» en el menú de aplicaciones (tolvanes-lanzador): "
                          "allí elige el agente o agrega uno nuevo.");
}

QString Inicio::mensajeOtroUsuario() {
    return QStringLiteral("No se pudo iniciar el sistema porque otro usuario está utilizando la base de datos. "
                          "Posiblemente el sistema ya esté ejecutándose.");
}

std::vector<Inicio::Paso> Inicio::pasos(const QString& lineaComando) {
    return {
        {QStringLiteral("Verificando configuración del sistema..."), [this] { return verificoConfiguracion(); }},
        {QStringLiteral("Realizando mantenimiento del sistema..."), [this] { return mantenimiento(); }},
        {QStringLiteral("Cargando contribuyente...."),
         [this, lineaComando] {
             Resultado r = obtenerLineaComando(lineaComando);
             return r.terminar ? r : cargoContribuyente();
         }},
        {QStringLiteral("Creando base de datos..."), [this] { return comprueboYCreoBase(); }},
        {QStringLiteral("Inicializando base de datos..."), [this] { return abroBases(); }},
        {QStringLiteral("Vinculando tablas..."), [this] { return vinculoTablas(); }},
        {QStringLiteral("Creando Consultas..."), [this] { return creoConsultas(); }},
    };
}

Inicio::Resultado Inicio::verificoConfiguracion() {
    // A failed check is only reported: the program goes on.
    Resultado r;
    if (!Regional::verificoSeparadores())
        r.mensajes.push_back({Clase::Error, Regional::mensajeSeparadores()});
    if (!Regional::verificoFormatoFecha())
        r.mensajes.push_back({Clase::Error, Regional::mensajeFormatoFecha()});
    return r;
}

Inicio::Resultado Inicio::mantenimiento() {
    // A copy left by an interrupted shutdown is never the only one: the original is replaced
    // only by renaming a finished copy over it. While another process holds the original, the
    // copy beside it is that process's work and stays.
    for (auto [base, copia] : {std::pair{Bases::kDeclaraciones, QStringLiteral("Tolvanescomp.mdb")},
                               std::pair{Bases::kReferencia, QStringLiteral("SistemaComp.mdb")}}) {
        const QString ruta = Carpetas::enPrograma(copia);
        if (!QFileInfo::exists(ruta))
            continue;
        CandadoArchivo candado;
        const QString original = Carpetas::enPrograma(base);
        if (!QFileInfo::exists(original) || candado.tomar(original) == CandadoArchivo::Estado::Tomado)
            QFile::remove(ruta);
    }
    limpiarRestos();
    // A restore stopped half-way is finished, or its pieces removed, before anything is opened.
    const QString motivo = Respaldo::completarRestauracion(Carpetas::programa());
    if (!motivo.isEmpty())
        return fin(Clase::Error, motivo);
    return bien();
}

void Inicio::limpiarRestos() {
    // A lock of the settings file left by a process stopped while it saved them; one that a running
    // process holds stays.
    const QString ajustes = Carpetas::enPrograma(QStringLiteral("Tolvanes.ini.lock"));
    if (QFileInfo::exists(ajustes)) {
        QLockFile candado(ajustes);
        if (candado.tryLock(0))
            candado.unlock();
    }
    // What a stopped generation wrote is that run's own while it holds the database.
    CandadoArchivo candado;
    const QString base = Carpetas::enPrograma(Bases::kDeclaraciones);
    if (QFileInfo::exists(base) && candado.tomar(base) != CandadoArchivo::Estado::Tomado)
        return;
    // The plain copy of a declaration that earlier versions kept while generating.
    const QString trabajo = Empaquetado::carpetaTrabajo();
    QFile::remove(QDir(trabajo).filePath(Empaquetado::kDeclaracion));
    QDir().rmdir(trabajo);
    // Archives half-written in the program's folder or in an agent's folder of it, the default destination.
    const QDir programa(Carpetas::programa());
    QStringList carpetas{programa.path()};
    for (const QString& sub : programa.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (sub.size() == 11 && soloDigitos(sub) == sub)
            carpetas << programa.filePath(sub);
    for (const QString& carpeta : carpetas)
        for (const QString& resto : QDir(carpeta).entryList({Empaquetado::kPatronTemporal}, QDir::Files | QDir::Hidden))
            QFile::remove(QDir(carpeta).filePath(resto));
}

Inicio::Resultado Inicio::obtenerLineaComando(const QString& linea) {
    if (linea.isEmpty())
        return fin(Clase::Error, mensajeSinLineaComando());
    m_sesion.lineaComando = linea;
    m_sesion.cuitAgente = soloDigitos(linea);
    return bien();
}

Inicio::Resultado Inicio::cargoContribuyente() {
    const QString ruta = QDir(Carpetas::anfitrion()).filePath(Bases::kAnfitrion);
    QString descripcion;
    const int rc = m_sesion.anfitrion.Abrir(ruta, Bases::kSistemaId, {.soloLectura = true}, &descripcion);
    if (rc != 0)
        return fin(Clase::Error, descripcion);
    try {
        auto rs = m_sesion.anfitrion.AbrirRecordset(
            QStringLiteral("SELECT descrip, nContrib, tipoPersona FROM contribs WHERE cuit = ?"),
            {m_sesion.lineaComando}, ConexionBD::TipoRecordset::Instantanea);
        if (rs->RecordCount() == 0) {
            m_sesion.anfitrion.Cerrar();
            return fin(Clase::Error,
                       QStringLiteral("Imposible localizar los datos del contribuyente ") + m_sesion.lineaComando);
        }
        m_sesion.razonSocialAgente = rs->Valor(0).toString();
        m_sesion.nroContribuyente = rs->Valor(1).toInt();
        m_sesion.tipoPersona = rs->Valor(2).toInt();
    } catch (const ErrorBD& e) {
        m_sesion.anfitrion.Cerrar();
        return fin(Clase::Error, e.descripcion());
    }
    return bien();
}

bool Inicio::protejoBase(const QString& ruta, QString* error) {
    ConexionBD db;
    try {
        if (db.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true}) != 0)
            return false;
        db.AsignarClave(QString());
        db.Cerrar();
        return true;
    } catch (const ErrorBD& e) {
        db.Cerrar();
        if (error)
            *error = e.descripcion();
        return false;
    }
}

Inicio::Resultado Inicio::comprueboYCreoBase() {
    const QString ruta = Carpetas::enPrograma(Bases::kDeclaraciones);
    if (!ArchivoDeclaraciones::limpiarRestos(ruta))
        return fin(Clase::Aviso, mensajeOtroUsuario());
    switch (ArchivoDeclaraciones::examinar(ruta)) {
    case ArchivoDeclaraciones::Clase::Ausente:
        try {
            // An empty file holds nothing: it is made anew like a missing one.
            if (QFileInfo::exists(ruta) && !QFile::remove(ruta))
                return fin(Clase::Error, mensajeCarpetaSinEscritura());
            ArchivoDeclaraciones::crear(ruta);
            m_sesion.baseNueva = true;
        } catch (const ErrorBD& e) {
            if (e.numero() == CodigoError::ArchivoEnUso)
                return fin(Clase::Aviso, mensajeOtroUsuario());
            return fin(Clase::Error, e.descripcion());
        }
        break;
    case ArchivoDeclaraciones::Clase::SinClave: {
        // Left in the clear by an interrupted creation of an earlier version.
        QString error;
        if (!protejoBase(ruta, &error))
            return fin(Clase::Error, error.isEmpty() ? mensajeOtroUsuario() : error);
        break;
    }
    case ArchivoDeclaraciones::Clase::Ajena:
        return fin(Clase::Error, ArchivoDeclaraciones::mensajeAjena(ruta));
    case ArchivoDeclaraciones::Clase::Desconocida:
        break;
    }
    QDir::setCurrent(Carpetas::programa());
    return bien();
}

QString Inicio::mensajeCarpetaSinEscritura() {
    return QStringLiteral("No se puede escribir en la carpeta del sistema '%1'. Verifique que la carpeta exista y "
                          "que tenga permiso para modificarla.")
        .arg(QDir::toNativeSeparators(Carpetas::programa()));
}

Inicio::Resultado Inicio::abroBases() {
    // Every refusal comes before the first write: a file that is not the one expected is left as it was.
    const auto noSePudoAbrir = [] {
        return fin(Clase::Aviso,
                   QStringLiteral("No se pudo abrir la base de datos del sistema.\r\nLa aplicación se cerrará."));
    };
    const auto enUso = [](int rc) { return rc == CodigoError::ArchivoEnUso || rc == CodigoError::AbiertaEnExclusiva; };
    const QString declaraciones = Carpetas::enPrograma(Bases::kDeclaraciones);
    const QString referencia = Carpetas::enPrograma(Bases::kReferencia);
    int rc = m_sesion.declaraciones.Abrir(declaraciones, Bases::kSistemaId, {.exclusivo = true});
    if (enUso(rc))
        return fin(Clase::Aviso, mensajeOtroUsuario());
    if (rc != 0)
        return noSePudoAbrir();
    Esquema::Estructura estructura;
    if (!Esquema::leerEstructura(m_sesion.declaraciones.handle(), m_sesion.declaraciones.esquema(), &estructura))
        return noSePudoAbrir();
    if (!Esquema::esDeclaraciones(estructura))
        return fin(Clase::Error, ArchivoDeclaraciones::mensajeAjena(declaraciones));
    // The reference database is attached to the declarations' connection, which holds both.
    rc = m_sesion.referencia.AbrirAdjunta(m_sesion.declaraciones, referencia);
    if (enUso(rc))
        return fin(Clase::Aviso, mensajeOtroUsuario());
    if (rc != 0)
        return noSePudoAbrir();
    if (!Esquema::leerEstructura(m_sesion.referencia.handle(), m_sesion.referencia.esquema(), &estructura))
        return noSePudoAbrir();
    const Esquema::Referencia examen = Esquema::examinarReferencia(estructura);
    if (examen.ajena)
        return fin(Clase::Error, mensajeReferenciaAjena(referencia));
    if (!examen.falta.isEmpty())
        return fin(Clase::Error, QStringLiteral("No se encontró la tabla '%1' en '%2'.").arg(examen.falta, referencia));
    try {
        ArchivoDeclaraciones::completarTablas(m_sesion.declaraciones);
        CambiosDDJJ::vigilar(m_sesion.declaraciones);
        // A reference database kept from an earlier version lacks the layouts of newer record types.
        Diseno::completar(m_sesion.referencia);
    } catch (const ErrorBD& e) {
        return fin(Clase::Error, e.descripcion());
    }
    return bien();
}

QString Inicio::mensajeReferenciaAjena(const QString& ruta) {
    return QStringLiteral("El archivo '%1' no es la base de datos de referencia del sistema: no se lo modificó. "
                          "Vuelva a copiar Sistema.mdb desde la instalación del sistema.")
        .arg(QDir::toNativeSeparators(ruta));
}

Inicio::Resultado Inicio::vinculoTablas() {
    try {
        Bases::vinculoTablas(m_sesion.declaraciones, Carpetas::enPrograma(Bases::kReferencia));
    } catch (const ErrorBD& e) {
        return fin(Clase::Error, e.descripcion());
    }
    return bien();
}

Inicio::Resultado Inicio::creoConsultas() {
    Resultado r;
    try {
        // Queries lost from an earlier file are stored again; all become views of this connection.
        ArchivoDeclaraciones::completarConsultas(m_sesion.declaraciones);
        m_sesion.declaraciones.MaterializarConsultas();
    } catch (const ErrorBD&) {
        r.mensajes.push_back(
            {Clase::Aviso, QStringLiteral("No se pudo crear las consultas para la impresión de reportes.")});
    }
    m_sesion.baseNueva = false;
    // Only a start that got this far leaves its mark: a failed one writes to no database.
    try {
        m_sesion.declaraciones.MarcarCierre(false);
        m_sesion.referencia.MarcarCierre(false);
    } catch (const ErrorBD& e) {
        r.mensajes.push_back({Clase::Error, e.descripcion()});
        r.terminar = true;
    }
    return r;
}
