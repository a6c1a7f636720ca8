/*
 * Fixes the clock before the start-up runs, then loads the agente case and plants the May
 * declaration on it; TearDown closes the session before resetting the clock.
 */
#include "DeclaracionRevisable.h"

#include "apoyo/DeclaracionDatos.h"
#include "common/Reloj.h"

QDateTime DeclaracionRevisable::antesDelVencimiento() { return {QDate(2024, 6, 10), QTime(10, 0)}; }

void DeclaracionRevisable::SetUp() {
    Reloj::fijar(antesDelVencimiento());
    entorno.iniciar(sesion);
    DeclaracionDatos::cargar(sesion, QStringLiteral("agente"));
    DeclaracionDatos::sembrarRevisable(sesion, DeclaracionDatos::mayo2024());
}

void DeclaracionRevisable::TearDown() {
    sesion.cerrarTodo();
    Reloj::fijar({});
}
