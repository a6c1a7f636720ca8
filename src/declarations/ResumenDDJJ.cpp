#include "ResumenDDJJ.h"

#include "db/ConexionBD.h"

namespace ResumenDDJJ {

Cantidades contar(ConexionBD& db, const ClaveDDJJ& dj) {
    const QString condicion = condicionClaveDDJJ();
    const QVariantList clave = valoresClaveDDJJ(dj);
    Cantidades c;
    c.operadores = db.ContarRegistros(QStringLiteral("DatosOperadores"), condicion, clave);
    c.vendedores = db.ContarRegistros(QStringLiteral("DatosVendedores"), condicion, clave);
    c.compradores = db.ContarRegistros(QStringLiteral("DatosCompradores"), condicion, clave);
    c.mercaderias = db.ContarRegistros(QStringLiteral("DatosMercaderias"), condicion, clave);
    return c;
}

QString claveRama(const QString& nombre) {
    if (nombre == QLatin1String("operadores"))
        return QStringLiteral("consu");
    if (nombre == QLatin1String("presentacion"))
        return QStringLiteral("liq");
    if (nombre == QLatin1String("multas"))
        return QStringLiteral("mul");
    return {};
}

bool tieneRama(TipoDDJJ tipo, const QString& clave) {
    return tipo == TipoDDJJ::Multa ? clave == QLatin1String("mul")
                                   : clave == QLatin1String("consu") || clave == QLatin1String("liq");
}

} // namespace ResumenDDJJ
