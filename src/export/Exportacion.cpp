/*
 * Pulls rows one at a time from the caller's function and turns them into CSV text or an XLSX
 * workbook. escribir opens the destination through ReemplazoArchivo, hands the columns and the
 * source to one of the two writers and confirms the file once all of it has been written; a
 * negative row count on the way means failure and skips the confirmation. CSV goes straight to the
 * destination, while the workbook is finished in a temporary folder and then copied over. textoCsv
 * serves both: it gives the CSV fields and measures the numeric cells of the workbook.
 */
#include "Exportacion.h"

#include "common/ReemplazoArchivo.h"
#include "db/Fechas.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <charconv>
#include <cmath>
#include <xlsxwriter.h>

namespace Exportacion {

namespace {

const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");

// Infinities and NaN count as no number, like text that does not convert, so callers fall back to
// the value's own text. *numero is overwritten even when the answer is false.
bool numeroDe(const QVariant& valor, double* numero) {
    bool ok = false;
    *numero = valor.toDouble(&ok);
    return ok && std::isfinite(*numero);
}

// The shortest text that reads back as the same number, with the decimal comma.
QString numeroCsv(double v) {
    char buffer[64];
    const auto [fin, error] = std::to_chars(buffer, buffer + sizeof buffer, v);
    if (error != std::errc())
        return QString::number(v, 'f', 2).replace(QLatin1Char('.'), QLatin1Char(','));
    // to_chars writes no terminating zero, so the length has to come from fin. It also ignores the
    // locale, which leaves the point as the one character to change: 1234.5 becomes 1234,5.
    return QString::fromLatin1(buffer, fin - buffer).replace(QLatin1Char('.'), QLatin1Char(','));
}

QByteArray campoCsv(const QString& texto) {
    QByteArray bytes = texto.toUtf8();
    if (!bytes.contains(';') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // a;"b" comes out as "a;""b""".
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

QString textoFalla(const QString& ruta, const QString& motivo) {
    return QStringLiteral("No se pudo exportar a «%1»: %2").arg(ruta, motivo);
}

qint64 escribirCsv(QIODevice& destino, const std::vector<Columna>& columnas, const Fuente& fuente) {
    QByteArray linea("\xEF\xBB\xBF");
    for (std::size_t i = 0; i < columnas.size(); ++i)
        linea += (i ? ";" : "") + campoCsv(columnas[i].titulo);
    linea += "\r\n";
    if (destino.write(linea) != linea.size())
        return -1;
    qint64 filas = 0;
    QVariantList fila;
    // fuente appends to fila, so the list is emptied before each call; otherwise the first row's
    // values would keep their positions and be written again.
    while (fila.clear(), fuente(fila)) {
        linea.clear();
        for (std::size_t i = 0; i < columnas.size(); ++i)
            linea += (i ? ";" : "") + campoCsv(textoCsv(fila.value(qsizetype(i)), columnas[i]));
        linea += "\r\n";
        if (destino.write(linea) != linea.size())
            return -1;
        ++filas;
    }
    return filas;
}

// libxlsxwriter writes to a path only: the book is made in a private folder (archivo's) and then
// copied through the safe writer.
qint64 escribirXlsx(const QString& archivo, const std::vector<Columna>& columnas, const Fuente& fuente,
                    QString* motivo) {
    lxw_workbook_options opciones{};
    // This mode needs cells in row order, which holds because the headings take row 0 and the data
    // follows downwards.
    opciones.constant_memory = LXW_TRUE; // rows go to disk as they are written
    const QByteArray ruta = QFile::encodeName(archivo);
    // The book's own private folder holds libxlsxwriter's work files too.
    const QByteArray carpeta = QFile::encodeName(QFileInfo(archivo).absolutePath());
    // The options keep a bare pointer, so carpeta has to be a named variable that is still alive
    // when workbook_new_opt reads it.
    opciones.tmpdir = const_cast<char*>(carpeta.constData());
    lxw_workbook* libro = workbook_new_opt(ruta.constData(), &opciones);
    if (!libro) {
        *motivo = QStringLiteral("no se pudo crear la planilla.");
        return -1;
    }
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Datos");
    lxw_format* encabezado = workbook_add_format(libro);
    format_set_bold(encabezado);
    lxw_format* fecha = workbook_add_format(libro);
    format_set_num_format(fecha, "dd/mm/yyyy");
    std::vector<lxw_format*> numeros(columnas.size(), nullptr);
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        const Columna& col = columnas[c];
        if (col.clase == Clase::Numero) {
            numeros[c] = workbook_add_format(libro);
            const QByteArray formato =
                col.decimales > 0 ? "#,##0." + QByteArray(col.decimales, '0') : QByteArray("#,##0");
            format_set_num_format(numeros[c], formato.constData());
        }
    }
    std::vector<int> anchos(columnas.size(), 8);
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        worksheet_write_string(hoja, 0, lxw_col_t(c), columnas[c].titulo.toUtf8().constData(), encabezado);
        anchos[c] = std::max(anchos[c], int(columnas[c].titulo.size()) + 2);
    }
    qint64 filas = 0;
    QVariantList fila;
    while (fila.clear(), fuente(fila)) {
        const lxw_row_t r = lxw_row_t(filas + 1);
        // Row 0 holds the headings, so the next data row is filas + 1. The check comes after the
        // source has given a row, so a table that fills the sheet exactly passes. The book is
        // closed here because that also frees it.
        if (r >= LXW_ROW_MAX) {
            workbook_close(libro);
            *motivo = QStringLiteral("la planilla admite hasta %1 filas.").arg(LXW_ROW_MAX - 1);
            return -1;
        }
        for (std::size_t c = 0; c < columnas.size(); ++c) {
            const QVariant valor = fila.value(qsizetype(c));
            if (valor.isNull() || (valor.metaType().id() == QMetaType::QString && valor.toString().isEmpty()))
                continue;
            const lxw_col_t col = lxw_col_t(c);
            double numero = 0;
            int largo = 0;
            switch (columnas[c].clase) {
            case Clase::Entero:
            case Clase::Numero:
                if (numeroDe(valor, &numero)) {
                    worksheet_write_number(hoja, r, col, numero, numeros[c]);
                    largo = int(textoCsv(valor, columnas[c]).size()) + 2;
                    break;
                }
                [[fallthrough]];
            case Clase::Texto:
                worksheet_write_string(hoja, r, col, valor.toString().toUtf8().constData(), nullptr);
                largo = int(valor.toString().size());
                break;
            case Clase::Fecha: {
                const QDate d = Fechas::dia(valor);
                if (d.isValid()) {
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                    worksheet_write_datetime(hoja, r, col, &dt, fecha);
                    largo = 10;
                } else {
                    worksheet_write_string(hoja, r, col, valor.toString().toUtf8().constData(), nullptr);
                    largo = int(valor.toString().size());
                }
                break;
            }
            }
            // Content counts up to 60 characters, but a longer heading keeps its width from above.
            // For 1234567.5 the text 1234567,5 has 9 characters, plus 2 and 1 makes 12, as wide as
            // it looks with separators and two decimals.
            anchos[c] = std::max(anchos[c], std::min(largo + 1, 60));
        }
        ++filas;
    }
    // Widths are known only at the end; the sheet keeps them apart from its rows.
    for (std::size_t c = 0; c < columnas.size(); ++c)
        worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), anchos[c], nullptr);
    // The file is put together here, so disk errors show up in this result. libro and its formats
    // are freed and cannot be used afterwards.
    const lxw_error rc = workbook_close(libro);
    if (rc != LXW_NO_ERROR) {
        *motivo = QString::fromUtf8(lxw_strerror(rc));
        return -1;
    }
    return filas;
}

} // namespace

Formato formatoDe(const QString& ruta) {
    return ruta.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) ? Formato::Xlsx : Formato::Csv;
}

// Null gives an empty text. A number or date that cannot be read as such is passed on as it
// stands, so odd stored values remain visible in the output.
QString textoCsv(const QVariant& valor, const Columna& columna) {
    if (valor.isNull())
        return {};
    double numero = 0;
    switch (columna.clase) {
    case Clase::Entero:
    case Clase::Numero:
        return numeroDe(valor, &numero) ? numeroCsv(numero) : valor.toString();
    case Clase::Fecha: {
        const QDate d = Fechas::dia(valor);
        return d.isValid() ? d.toString(kFormatoFecha) : valor.toString();
    }
    case Clase::Texto:
        break;
    }
    return valor.toString();
}

qint64 escribir(const QString& ruta, Formato formato, const std::vector<Columna>& columnas, const Fuente& fuente,
                bool reemplazar, QString* error) {
    ReemplazoArchivo archivo(ruta, reemplazar ? ReemplazoArchivo::Existente::Reemplazar
                                              : ReemplazoArchivo::Existente::Rechazar);
    if (!archivo.abrir()) {
        if (error)
            *error = archivo.error();
        return -1;
    }
    qint64 filas = -1;
    QString motivo;
    if (formato == Formato::Csv) {
        filas = escribirCsv(*archivo.dispositivo(), columnas, fuente);
        if (filas < 0)
            motivo = QStringLiteral("no se pudo escribir el archivo.");
    } else {
        QTemporaryDir trabajo;
        const QString libro = trabajo.filePath(QStringLiteral("planilla.xlsx"));
        // Without a valid folder the writer is not called and motivo stays empty, which the last
        // branch below turns into a general reason.
        filas = trabajo.isValid() ? escribirXlsx(libro, columnas, fuente, &motivo) : -1;
        if (filas >= 0) {
            QFile hecho(libro);
            if (!hecho.open(QIODevice::ReadOnly)) {
                filas = -1;
                motivo = QStringLiteral("no se pudo leer la planilla hecha.");
            }
            while (filas >= 0 && !hecho.atEnd()) {
                const QByteArray parte = hecho.read(1 << 20);
                // An empty read before the end is a failure; going on could repeat the loop
                // without end. Pieces of 1 << 20 bytes, one mebibyte, avoid holding the finished
                // book whole in memory.
                if (parte.isEmpty() || archivo.dispositivo()->write(parte) != parte.size()) {
                    filas = -1;
                    motivo = QStringLiteral("no se pudo escribir el archivo.");
                }
            }
        } else if (motivo.isEmpty()) {
            motivo = QStringLiteral("no se pudo crear la planilla.");
        }
    }
    if (filas < 0) {
        if (error)
            *error = textoFalla(ruta, motivo);
        return -1;
    }
    // Reached with the contents complete. Failures above leave before this step, so the
    // destination's name is not given to a partial file.
    if (!archivo.confirmar()) {
        if (error)
            *error = archivo.error();
        return -1;
    }
    return filas;
}

} // namespace Exportacion
