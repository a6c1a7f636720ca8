#pragma once

#include "Importador.h"

#include <QStringList>
#include <vector>

// Example files of a record type for a user to start from: two records that pass the type's
// checks on this installation, written as the import reads them.
namespace Ejemplo {

enum class Clase { AnchoFijo, Delimitado, Planilla };

// "Ejemplo de vendedores": the name proposed for an example of the record type.
QString nombre(int tipoRegistro);

// What a file name asks for: a ".xlsx" or ".csv" name is a spreadsheet (a book, or CSV as the
// export writes it), any other the text kind chosen.
Clase claseDe(const QString& ruta, bool delimitado);

// Two records, one text per layout row as a user would type it: CUITs and codes the type would
// refuse as repeated are left out, and the register's activities and stalls name operators of the
// register (with an empty register, those of the operators' example). Throws ErrorBD.
std::vector<QStringList> registros(ConexionBD& db, int tipoRegistro, const ContextoImportacion& contexto);

// The lines of a text file of the records, each ended by CR LF: at the layout's positions (as the
// user may have configured them) or each value followed by the delimiter. Empty, with the reason,
// when the delimiter occurs in a value.
QString texto(const std::vector<FilaDiseno>& diseno, int longitudRegistro, const std::vector<QStringList>& registros,
              Clase clase, const QString& delimitador, QString* error);

// Writes the file through the safe writer (a spreadsheet, XLSX or CSV by the name, with a heading
// row of the layout's concepts and cells of their kinds); an existing file is replaced only with reemplazar. False with
// the reason.
bool escribir(const QString& ruta, Clase clase, const std::vector<FilaDiseno>& diseno, int longitudRegistro,
              const std::vector<QStringList>& registros, const QString& delimitador, bool reemplazar, QString* error);

} // namespace Ejemplo
