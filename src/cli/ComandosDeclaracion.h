#pragma once

#include "db/Sesion.h"

#include <QMap>
#include <QStringList>

// tolvanes-cli commands on declarations: create, delete, list, choose operators, copy, empty a
// branch, generate.
namespace Comandos {

int comandoDeclaracion(const QStringList& argumentos);
// declaracion vaciar (ComandoDeclaracionRamas.cpp).
int comandoVaciar(const QStringList& argumentos);
int comandoGenerar(const QStringList& argumentos);
QString ayudaDeclaracion();

// What every declaration command does first: read the options and the declaration they name,
// start up, and make it the current one.
namespace Declaracion {

struct Orden {
    QMap<QString, QString> op;
    DeclaracionActual dj;
};
// Reads --cuit and, when pideDeclaracion, the declaration's key; a tipoFijo other than 0 is the
// declaration's type, and --tipo is then no option. Answers 0 or the usage exit code.
int leer(const QStringList& args, const QStringList& conValor, const QStringList& sinValor, bool pideDeclaracion,
         Orden* orden, int tipoFijo = 0);
// Start-up, then the declaration named on the command line becomes the current one.
bool abrir(Sesion& sesion, Orden& orden);
bool existe(Sesion& sesion);
// Prints the message, closes the session and answers the exit code of a refusal.
int fallo(Sesion& sesion, const QString& mensaje);

} // namespace Declaracion

} // namespace Comandos
