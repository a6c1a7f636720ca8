#pragma once

#include "Comando.h"
#include "import/MapeoColumnas.h"

// The spreadsheet options of tolvanes-cli importar: which sheet, which heading row and which
// column feeds each field.
namespace Comandos::MapeoPlanilla {

extern const QString kHoja;
extern const QString kFilaEncabezado;
extern const QString kColumnas;

QList<Opcion> opciones();
// Whether the command line names any of them.
bool pedido(const Orden& orden);
// Their usage checks: 0, or the usage exit code once the problem is printed.
int comprobar(const Orden& orden);

// The mapping for a file: what the agent used last for the record type, what the file's headings
// propose, and over them what the command line names. False once the reason is printed.
bool leer(const Orden& orden, const QString& archivo, const std::vector<FilaDiseno>& diseno, const QString& cuitAgente,
          int tipoRegistro, MapeoColumnas* mapeo, QStringList* encabezados);
// The lines that tell the user which column fed each field.
QString descripcion(const std::vector<FilaDiseno>& diseno, const MapeoColumnas& mapeo, const QStringList& encabezados);

} // namespace Comandos::MapeoPlanilla
