/*
 * Declares the buyers' variant of the counterpart screen, which adds no state and no overrides of
 * its own and differs from its base only in the configuration it hands over.
 */
#pragma once

#include "db/ClaveDDJJ.h"
#include "frmDatosContrapartes.h"

// "Datos Compradores": whom the current declaration's operator sold to.
class frmDatosCompradores : public frmDatosContrapartes {
public:
    frmDatosCompradores(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                        QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                           QWidget* padre = nullptr);
    static const Configuracion& configuracion();
};
