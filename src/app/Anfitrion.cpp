#include "Anfitrion.h"

#include "db/Bases.h"
#include "db/ConexionBD.h"
#include "db/Transaccion.h"

#include <QDir>
#include <QFile>

namespace Anfitrion {

void crearDemo(const QString& carpeta, const Contribuyente& agente) {
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).filePath(Bases::kAnfitrion);
    QFile::remove(ruta);
    QFile vacio(ruta);
    if (!vacio.open(QIODevice::WriteOnly))
        throw ErrorBD(CodigoError::General, QStringLiteral("No se pudo crear '%1'.").arg(ruta));
    vacio.close();

    ConexionBD db;
    QString error;
    const int rc = db.Abrir(ruta, Bases::kSistemaId, {.exclusivo = true}, &error);
    if (rc != 0)
        throw ErrorBD(rc, error);
    db.AsignarClave(QString());
    Transaccion t(db);
    db.EjecutarSQL(QStringLiteral("CREATE TABLE contribs (nContrib INTEGER PRIMARY KEY, cuit TEXT NOT NULL, "
                                  "descrip TEXT, tipoPersona SMALLINT)"));
    db.EjecutarSQL(QStringLiteral("CREATE TABLE DOMICILIO (ncontrib INTEGER NOT NULL, domFiscal BOOLEAN, calle TEXT, "
                                  "nro TEXT, sector TEXT, torre TEXT, piso TEXT, dtoOfLoc TEXT, manzana TEXT, "
                                  "barrio TEXT, tipobarrio TEXT, localidad TEXT, partido TEXT, CodProv SMALLINT, "
                                  "CodPostal TEXT)"));
    db.EjecutarSQL(QStringLiteral("INSERT INTO contribs (nContrib, cuit, descrip, tipoPersona) VALUES (?, ?, ?, ?)"),
                   {agente.nroContribuyente, agente.cuit, agente.nombre, agente.tipoPersona});
    db.EjecutarSQL(QStringLiteral("INSERT INTO DOMICILIO VALUES (?, 1, 'AV. DE LOS TOLVANES', '2450', '', '', '', "
                                  "'', '', 'PARQUE INDUSTRIAL', 'P', 'VALDELUNA', 'CAPITAL DE VALDELUNA', 2, '6000')"),
                   {agente.nroContribuyente});
    t.confirmar();
    db.Cerrar();
}

} // namespace Anfitrion
