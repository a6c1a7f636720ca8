#pragma once

#include "db/ClaveDDJJ.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"

// The stalls of an operator of the current declaration, as they were copied from the register:
// only to look at.
class frmDatosOperadoresUbicacionPuesto : public frmPadronOperadoresUbicacionPuesto {
    Q_OBJECT
public:
    frmDatosOperadoresUbicacionPuesto(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit,
                                      const QString& encabezado, QWidget* padre = nullptr);

    static void Inicializo(Sesion& sesion, const ClaveDDJJ& dj, const QString& opeCuit, const QString& encabezado,
                           QWidget* padre = nullptr);
};
