#pragma once

#include "db/ClaveDDJJ.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

class Sesion;

// Every screen of the program, opened as its caller opens it, for the tests that walk them all.
struct PantallaDelPrograma {
    const char* prueba;
    std::function<std::unique_ptr<QWidget>(Sesion&)> abrir;
    // Screens of the program's own (about, help, welcome, closing) carry no help topic, nor do the
    // small dialogs whose F1 is their caller's.
    bool conAyuda = true;
};

inline void PrintTo(const PantallaDelPrograma& p, std::ostream* os) { *os << p.prueba; }

// The session must hold the agent and a current declaration.
const std::vector<PantallaDelPrograma>& todasLasPantallas();

// The operator the screens of one operator are opened for.
QString operadorDePrueba();
// The declaration the screens of a declaration are opened for.
ClaveDDJJ declaracionDePrueba(const Sesion& s);
