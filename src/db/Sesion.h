#pragma once

#include "Bases.h"
#include "ConexionBD.h"

// What one run of the program shares between its screens: who the agent is, the three
// connections held open for the whole run, and the current declaration.
class Sesion {
public:
    QString lineaComando;
    QString cuitAgente;
    QString razonSocialAgente;
    int nroContribuyente = 0;
    int tipoPersona = 0;
    bool baseNueva = false;

    ConexionBD declaraciones;
    ConexionBD referencia;
    ConexionBD anfitrion;

    ClaveDDJJ declaracion;
    bool sobreescribirSalida = false;

    QString condicionDDJJ(const QString& prefijo = {}) const { return ::condicionDDJJ(declaracion, prefijo); }
    void cerrarTodo();
};
