/*
 * Turns the spreadsheet options of the command line into a column mapping for an import. The
 * options pass through comprobar for usage errors, then leer builds the mapping in layers:
 * remembered choices, then what the headings suggest, then what the command line names. The check
 * has to come first, because leer converts the heading row without validating it. The finished
 * mapping and headings then feed descripcion.
 */
#include "MapeoPlanilla.h"

#include "Utiles.h"
#include "import/Planilla.h"

namespace Comandos::MapeoPlanilla {

const QString kHoja = QStringLiteral("--hoja");
const QString kFilaEncabezado = QStringLiteral("--fila-encabezado");
const QString kColumnas = QStringLiteral("--columnas");

QList<Opcion> opciones() {
    // The constants carry the leading dashes because lookups in Orden use them; mid(2) drops them
    // for the option's declared name, so "--hoja" is declared as "hoja".
    return {
        {{kHoja.mid(2), QStringLiteral("Hoja de un archivo .xlsx (la primera si se omite)."),
          QStringLiteral("NOMBRE")}},
        {{kFilaEncabezado.mid(2),
          QStringLiteral("Fila de los encabezados de una planilla; los datos empiezan en la siguiente (0: no hay "
                         "encabezados)."),
          QStringLiteral("N")}},
        {{kColumnas.mid(2),
          QStringLiteral("Columna de cada campo de una planilla, como CAMPO=COLUMNA separados por comas: el campo por "
                         "su nombre (Ven_Cuit) o su concepto, la columna por su encabezado o su letra. Los campos que "
                         "no nombra toman la columna usada la última vez o la de encabezado parecido."),
          QStringLiteral("CAMPO=COLUMNA,…")}},
    };
}

bool pedido(const Orden& orden) { return orden.tiene(kHoja) || orden.tiene(kFilaEncabezado) || orden.tiene(kColumnas); }

int comprobar(const Orden& orden) {
    if (!pedido(orden))
        return 0;
    // Reached only when at least one of the three options is present, so an import without them is
    // not held to these file rules.
    if (!Planilla::esPlanilla(orden.valor(QStringLiteral("--archivo"))) || orden.tiene(QStringLiteral("--delimitador")))
        return uso(QStringLiteral("%1, %2 y %3 son para un archivo .csv o .xlsx, sin --delimitador.")
                       .arg(kHoja, kFilaEncabezado, kColumnas));
    if (orden.tiene(kHoja) && Planilla::claseDe(orden.valor(QStringLiteral("--archivo"))) != Planilla::Clase::Xlsx)
        return uso(QStringLiteral("%1 es para un archivo .xlsx: un .csv tiene una sola hoja.").arg(kHoja));
    int fila = 0;
    // The parsed number is discarded, since leer reads the option again. Row 0 is accepted and
    // means there are no headings.
    if (orden.tiene(kFilaEncabezado) && !entero(orden, kFilaEncabezado, 0, Planilla::kMaxFilas, &fila))
        return 2;
    return 0;
}

bool leer(const Orden& orden, const QString& archivo, const std::vector<FilaDiseno>& diseno, const QString& cuitAgente,
          int tipoRegistro, MapeoColumnas* mapeo, QStringList* encabezados) {
    const std::optional<Mapeo::Recordado> recordado = Mapeo::recordado(cuitAgente, tipoRegistro);
    if (orden.tiene(kHoja)) {
        mapeo->hoja = orden.valor(kHoja);
    } else if (recordado && !recordado->hoja.isEmpty()) {
        // The sheet used last, when this book has one of that name.
        QString sinHojas;
        // A missing remembered sheet leaves mapeo->hoja as the caller set it. Text put in sinHojas
        // is not shown, because the user did not ask for this sheet.
        if (Planilla::hojas(archivo, &sinHojas).contains(recordado->hoja))
            mapeo->hoja = recordado->hoja;
    }
    // The remembered row applies even when the remembered sheet was not found. With neither option
    // nor memory, row 1 is used. Unparsable text would become 0 here, that is, no headings.
    mapeo->filaEncabezado = orden.tiene(kFilaEncabezado) ? orden.valor(kFilaEncabezado).trimmed().toInt()
                            : recordado                  ? recordado->filaEncabezado
                                                         : 1;
    std::vector<FilaPlanilla> primeras;
    QString problema;
    if (!Planilla::primeras(archivo, mapeo->hoja, mapeo->filaEncabezado, primeras, &problema)) {
        error(problema);
        return false;
    }
    *encabezados = Planilla::celdasDe(primeras, mapeo->filaEncabezado);
    // The proposal must be in place before leerColumnas, which receives it and applies the named
    // fields over it.
    mapeo->columnas = Mapeo::propuesta(recordado, diseno, *encabezados);
    if (orden.tiene(kColumnas) &&
        !Mapeo::leerColumnas(orden.valor(kColumnas), diseno, *encabezados, mapeo->columnas, &problema)) {
        error(problema);
        return false;
    }
    // Checked last, so that --columnas can supply a field the proposal left without a column. On a
    // false return mapeo and encabezados may already be partly filled.
    if (const QString falta = Mapeo::faltantes(diseno, mapeo->columnas); !falta.isEmpty()) {
        error(falta);
        error(QStringLiteral("Con %1 se indica la columna de cada campo.").arg(kColumnas));
        return false;
    }
    return true;
}

QString descripcion(const std::vector<FilaDiseno>& diseno, const MapeoColumnas& mapeo, const QStringList& encabezados) {
    QString texto = mapeo.filaEncabezado > 0
                        ? QStringLiteral("Encabezados en la fila %1; columnas de cada campo:").arg(mapeo.filaEncabezado)
                        : QStringLiteral("Sin fila de encabezados; columnas de cada campo:");
    // Design rows and columns are paired by index; the double bound keeps a shorter mapping from
    // being read past its end.
    for (size_t k = 0; k < diseno.size() && k < mapeo.columnas.size(); ++k) {
        if (diseno[k].formato.isEmpty())
            continue;
        // Column 0 is a real column; a negative index means the field has none.
        const int c = mapeo.columnas[k];
        texto += QStringLiteral("\n  %1 (%2): %3")
                     .arg(diseno[k].concepto, diseno[k].campo,
                          c >= 0 ? Mapeo::nombreColumna(c, encabezados) : QStringLiteral("ninguna"));
    }
    return texto;
}

} // namespace Comandos::MapeoPlanilla
