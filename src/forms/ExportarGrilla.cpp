/*
 * Writes the rows of a grid to a file the user picks. columnas sorts each visible column into
 * number, whole number, date or text. exportar pairs that list with a second one holding field
 * positions and formats, then hands Exportacion::escribir a callback that yields one row per call.
 * Both lists skip the same columns in the same order, so index i means one column in both; a
 * change to the width test in one loop has to be made in the other.
 */
#include "ExportarGrilla.h"

#include "CursorEspera.h"
#include "GrillaDatos.h"
#include "Mensajes.h"
#include "ModeloRecordset.h"
#include "db/Recordset.h"

#include <QFileInfo>

namespace ExportarGrilla {

namespace {

const QString kTitulo = QStringLiteral("Exportar");

// Decimals a grid format shows ("#,###,##0.00" shows two).
int decimalesDe(const QString& formato) {
    // "#,###,##0.00" has 12 characters and its last point at index 9, so 12 - 9 - 1 = 2. Without a
    // point the answer is 0.
    const qsizetype punto = formato.lastIndexOf(QLatin1Char('.'));
    return punto < 0 ? 0 : int(formato.size() - punto - 1);
}

bool esNumero(int tipo) {
    return tipo == QMetaType::Double || tipo == QMetaType::Float || tipo == QMetaType::Int ||
           tipo == QMetaType::LongLong || tipo == QMetaType::UInt || tipo == QMetaType::ULongLong;
}

struct Plan {
    int campo = -1;  // in the recordset
    QString formato; // the grid's, for columns written as they are shown
    bool comoSeVe = true;
};

} // namespace

std::vector<Exportacion::Columna> columnas(const std::vector<ColumnaGrilla>& grilla, const Recordset* rs) {
    std::vector<Exportacion::Columna> lista;
    for (const ColumnaGrilla& c : grilla) {
        if (c.anchoTwips <= 0)
            continue; // not on view
        Exportacion::Columna columna{c.titulo.trimmed(), Exportacion::Clase::Texto};
        const int campo = rs ? rs->IndiceCampo(c.campo) : -1;
        // The type comes from the value in the first row. With no recordset, no such field or no
        // rows it stays -1, which matches no type, and then only the format can make the column
        // something other than text.
        const int tipo = rs && campo >= 0 && rs->RecordCount() > 0 ? rs->ValorEn(0, campo).typeId() : -1;
        if (c.formato.contains(QLatin1Char('0'))) {
            columna.clase = Exportacion::Clase::Numero;
            columna.decimales = decimalesDe(c.formato);
        } else if (tipo == QMetaType::QDate || tipo == QMetaType::QDateTime) {
            columna.clase = Exportacion::Clase::Fecha;
        } else if (c.formato.isEmpty() && esNumero(tipo)) {
            columna.clase = tipo == QMetaType::Double || tipo == QMetaType::Float ? Exportacion::Clase::Numero
                                                                                  : Exportacion::Clase::Entero;
        }
        lista.push_back(columna);
    }
    return lista;
}

void exportar(GrillaDatos* grilla) {
    Recordset* rs = grilla->recordset();
    if (!rs)
        return;
    const QString nombre = Mensajes::nombreDeArchivo(grilla->window()->windowTitle(), QStringLiteral("xlsx"));
    const QString ruta = Mensajes::elegirArchivoGuardar(
        kTitulo, {}, QStringLiteral("Planilla de cálculo (*.xlsx);;Texto separado por punto y coma (*.csv)"), grilla,
        nombre);
    if (ruta.isEmpty())
        return;
    const std::vector<Exportacion::Columna> salida = columnas(grilla->columnas(), rs);
    std::vector<Plan> planes;
    for (const ColumnaGrilla& c : grilla->columnas()) {
        if (c.anchoTwips <= 0)
            continue;
        planes.push_back({rs->IndiceCampo(c.campo), c.formato, true});
    }
    // Text columns go out as the grid displays them; numbers and dates keep their raw value.
    for (std::size_t i = 0; i < planes.size(); ++i)
        planes[i].comoSeVe = salida[i].clase == Exportacion::Clase::Texto;
    int fila = 0;
    const auto fuente = [&](QVariantList& valores) {
        if (fila >= rs->RecordCount())
            return false;
        for (const Plan& p : planes) {
            // A column whose field is not in the recordset still adds an empty value, so the later
            // ones stay under their headings.
            const QVariant valor = p.campo < 0 ? QVariant() : rs->ValorEn(fila, p.campo);
            valores << (p.comoSeVe ? QVariant(ModeloRecordset::textoCelda(valor, p.formato)) : valor);
        }
        ++fila;
        return true;
    };
    QString error;
    qint64 filas = 0;
    {
        // The inner block destroys espera before either message box opens.
        CursorEspera espera;
        // The chooser has already asked whether to replace a file that is there.
        filas = Exportacion::escribir(ruta, Exportacion::formatoDe(ruta), salida, fuente, true, &error);
    }
    // A negative count means failure; zero rows is still reported as a successful export.
    if (filas < 0)
        Mensajes::MostrarError(error);
    else
        Mensajes::MostrarSimple(QStringLiteral("Se exportaron %1 filas a «%2».").arg(filas).arg(ruta));
}

} // namespace ExportarGrilla
