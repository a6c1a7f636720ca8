#pragma once

#include "export/Exportacion.h"

#include <vector>

class GrillaDatos;
struct ColumnaGrilla;
class Recordset;

// "Exportar…" of every grid: the grid's own columns, with its headings, to CSV or XLSX.
namespace ExportarGrilla {

// The columns on view and how each is written: numbers and dates as such, the rest as shown.
std::vector<Exportacion::Columna> columnas(const std::vector<ColumnaGrilla>& grilla, const Recordset* rs);

// Asks where (the file's ending chooses the kind) and writes every row of the grid; says how it went.
void exportar(GrillaDatos* grilla);

} // namespace ExportarGrilla
