/*
 * Declares the seller variant of the counterpart screen, which adds only a configuration and a
 * modal entry point.
 */
#pragma once

#include "db/ClaveDDJJ.h"
#include "frmDatosContrapartes.h"

// "Datos Vendedores": who sold to the current declaration's operator.
class frmDatosVendedores : public frmDatosContrapartes {
public:
    frmDatosVendedores(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                       QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& etiquetaOperador,
                           QWidget* padre = nullptr);
    // The same object is returned on each call, so callers may hold on to the reference.
    static const Configuracion& configuracion();
};
