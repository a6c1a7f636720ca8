/*
 * Sets up the shared counterpart screen for sellers. Texts, sizes and record type come from one
 * fixed configuration, and the base class supplies the behaviour.
 */
#include "frmDatosVendedores.h"

#include "import/TipoRegistro.h"

const frmDatosContrapartes::Configuracion& frmDatosVendedores::configuracion() {
    // Built on the first call and kept until the program ends, so the reference stays valid for
    // the base class. The initialisers go by position: a new field in Configuracion must be
    // matched here in the same place.
    static const Configuracion c{Contrapartes::Lado::Vendedores,
                                 QStringLiteral("frmDatosVendedores"),
                                 QStringLiteral("Datos Vendedores"),
                                 QStringLiteral("Total comprado :"),
                                 QStringLiteral("Total comprado"),
                                 2500,
                                 2500,
                                 21,
                                 TipoRegistro::Vendedores,
                                 QStringLiteral("Está seguro de eliminar el Vendedor?")};
    return c;
}

frmDatosVendedores::frmDatosVendedores(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                       const QString& etiquetaOperador, QWidget* padre)
    : frmDatosContrapartes(sesion, dj, configuracion(), opeCuit, etiquetaOperador, padre) {}

void frmDatosVendedores::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                    const QString& etiquetaOperador, QWidget* padre) {
    frmDatosVendedores f(sesion, dj, opeCuit, etiquetaOperador, padre);
    f.ejecutar();
}
