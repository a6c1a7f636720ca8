#pragma once

#include "db/Sesion.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// Fixtures of the declaration tests: folders under tests/casos with the input data (datos.sql)
// and the expected documents, and small helpers to read what a generation produced.
namespace DeclaracionDatos {

QString carpetaCaso(const QString& caso);
// The case folders holding a declaration (their datos.sql adds its ddjj row), by name, and that
// declaration with its due date (invalid when the row has none).
std::vector<std::string> casosConDeclaracion(); // names as test parameters
ClaveDDJJ declaracionDelCaso(const QString& caso, QDate* vencimiento);
QByteArray leerArchivo(const QString& ruta);

// Runs a case's datos.sql: one statement per line; "OPERADORES cuit,cuit;" rebuilds the
// operators of dj from the register.
void cargar(Sesion& sesion, const QString& caso, const ClaveDDJJ& dj = {});

ClaveDDJJ enero2024(); // type 1, rectification 0, 2024/01 of the demo agent

// A declaration of type 1 of the demo agent (whose "agente" case must be loaded) with nothing a
// review objects to: operator 20-11111111-2 (a seller, a buyer, a good) and 23-66666666-6 (a seller,
// sales to final consumers, a good whose stock balances only to the cent).
void sembrarRevisable(Sesion& sesion, const ClaveDDJJ& dj);
ClaveDDJJ marzo2024(); // type 2, rectification 3, 2024/03
ClaveDDJJ mayo2024();  // type 1, rectification 0, 2024/05, due on 17/06/2024

// The generation's refusal of a value that does not fit its field, as the user reads it.
QString noCabe(const char* que, int ancho, const char* registro);

// Entries of a zip, in the order they are stored, and one entry's bytes (read with libzip).
QStringList entradas(const QByteArray& zip);
QByteArray entrada(const QByteArray& zip, const QString& nombre);

// External verifiers: the exit code and output of a program.
int ejecutar(const QString& programa, const QStringList& argumentos, QByteArray* salida = nullptr,
             const QByteArray& entrada = {});
bool xmlBienFormado(const QByteArray& documento, QByteArray* problema = nullptr);

} // namespace DeclaracionDatos
