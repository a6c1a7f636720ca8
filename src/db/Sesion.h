#pragma once

#include "Bases.h"
#include "ConexionBD.h"

// What one run of the program shares between its screens: who the agent is and the three
// connections held open for the whole run. The declaration a screen works on is its argument.
class Sesion {
public:
    QString lineaComando;
    QString cuitAgente; // digits only; dashed only where it is shown
    QString razonSocialAgente;
    int nroContribuyente = 0;
    int tipoPersona = 0;
    bool baseNueva = false;

    ConexionBD declaraciones;
    ConexionBD referencia;
    ConexionBD anfitrion;

    void cerrarTodo();
};
