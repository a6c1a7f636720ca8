/*
 * Supplies the buyers' side of the shared counterpart screen: one fixed set of texts, widths, help
 * topic and import type that the base class turns into a working list. The constructor only passes
 * that set on, and Inicializo runs the screen until it ends.
 */
#include "frmDatosCompradores.h"

#include "import/TipoRegistro.h"

const frmDatosContrapartes::Configuracion& frmDatosCompradores::configuracion() {
    // Values go by position in Configuracion: 2000 is anchoCantidad, 1300 anchoTotal and 22
    // temaAyuda. The set is built once, and each screen keeps a copy.
    static const Configuracion c{Contrapartes::Lado::Compradores,
                                 QStringLiteral("frmDatosCompradores"),
                                 QStringLiteral("Datos Compradores"),
                                 QStringLiteral("Total vendido :"),
                                 QStringLiteral("Total vendido"),
                                 2000,
                                 1300,
                                 22,
                                 TipoRegistro::Compradores,
                                 QStringLiteral("Está seguro de eliminar el Comprador?")};
    return c;
}

frmDatosCompradores::frmDatosCompradores(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                         const QString& etiquetaOperador, QWidget* padre)
    : frmDatosContrapartes(sesion, dj, configuracion(), opeCuit, etiquetaOperador, padre) {}

void frmDatosCompradores::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                     const QString& etiquetaOperador, QWidget* padre) {
    frmDatosCompradores f(sesion, dj, opeCuit, etiquetaOperador, padre);
    f.ejecutar();
}
