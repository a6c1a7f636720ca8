/*
 * Finds a case's declaration by reading its datos.sql as text, replays the same file against a
 * session's database, and picks apart the zips and XML a generation produces. casosConDeclaracion
 * and declaracionDelCaso share one pattern for the ddjj row, so a case the first lists can be
 * parsed by the second. cargar and sembrarRevisable write through the session's declaraciones
 * connection. The zip and process helpers keep no state between calls.
 */
#include "DeclaracionDatos.h"

#include "declarations/OperacionesDDJJ.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <zip.h>

namespace DeclaracionDatos {

// An empty caso gives the tests/casos/ folder itself, which casosConDeclaracion relies on to list
// the cases.
QString carpetaCaso(const QString& caso) {
    return QDir(QStringLiteral(TOLVANES_FUENTES)).filePath(QStringLiteral("tests/casos/") + caso);
}

namespace {
// MultilineOption lets ^ and $ match at each line, so the row is found anywhere in the script, but
// it must stand whole on one line with this exact spelling. Group 1 holds the column names, group
// 2 the values.
const QRegularExpression kFilaDeclaracion(QStringLiteral("^INSERT INTO ddjj \\(([^)]*)\\) VALUES \\((.*)\\);$"),
                                          QRegularExpression::MultilineOption);

QString datosDelCaso(const QString& caso) {
    return QString::fromUtf8(leerArchivo(QDir(carpetaCaso(caso)).filePath(QStringLiteral("datos.sql"))));
}
} // namespace

std::vector<std::string> casosConDeclaracion() {
    std::vector<std::string> casos;
    for (const QString& caso : QDir(carpetaCaso(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (kFilaDeclaracion.match(datosDelCaso(caso)).hasMatch())
            casos.push_back(caso.toStdString());
    return casos;
}

// vencimiento is written unconditionally, so it must not be null.
ClaveDDJJ declaracionDelCaso(const QString& caso, QDate* vencimiento) {
    const QRegularExpressionMatch fila = kFilaDeclaracion.match(datosDelCaso(caso));
    // Columns and values are paired by position after splitting at every comma, so no value in
    // this row may contain one.
    const QStringList columnas = fila.captured(1).split(QLatin1Char(','));
    const QStringList valores = fila.captured(2).split(QLatin1Char(','));
    QMap<QString, QString> campos;
    for (qsizetype i = 0; i < columnas.size() && i < valores.size(); ++i) {
        QString valor = valores[i].trimmed();
        // '30712345671' loses its first and last character and becomes 30712345671; unquoted
        // values stay as written.
        if (valor.startsWith(QLatin1Char('\'')))
            valor = valor.mid(1).chopped(1);
        // Lower-case keys make Dj_Anio and dj_anio the same column for the lookups below.
        campos.insert(columnas[i].trimmed().toLower(), valor);
    }
    *vencimiento = QDate::fromString(campos.value(QStringLiteral("dj_fechavencimiento")), Qt::ISODate);
    return {campos.value(QStringLiteral("cuit")), tipoDDJJ(campos.value(QStringLiteral("dj_tipodj")).toInt()),
            campos.value(QStringLiteral("dj_nrorectif")).toInt(), campos.value(QStringLiteral("dj_anio")).toInt(),
            campos.value(QStringLiteral("dj_periodo")).toInt()};
}

QByteArray leerArchivo(const QString& ruta) {
    QFile f(ruta);
    // A missing file reads the same as an empty one: casosConDeclaracion skips such a case, while
    // cargar fails on it.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void cargar(Sesion& sesion, const QString& caso, const ClaveDDJJ& dj) {
    const QString texto = QString::fromUtf8(leerArchivo(QDir(carpetaCaso(caso)).filePath(QStringLiteral("datos.sql"))));
    // The fatal assertions here return from cargar only; the calling test runs on unless it checks
    // for a fatal failure.
    ASSERT_FALSE(texto.isEmpty()) << caso.toStdString();
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        linea = linea.trimmed();
        if (linea.isEmpty() || linea.startsWith(QLatin1String("--")))
            continue;
        if (linea.startsWith(QLatin1String("OPERADORES "))) {
            // "OPERADORES 20111111112,23666666666;" drops its first 11 characters and the final
            // semicolon, leaving two CUITs.
            const QStringList cuits = linea.mid(11).chopped(1).split(QLatin1Char(','));
            QString error;
            ASSERT_TRUE(OperacionesDDJJ::reconstruirOperadores(sesion.declaraciones, dj, cuits, &error))
                << error.toStdString();
            continue;
        }
        // Turns the exception into a test failure that shows the case and the statement at fault.
        try {
            sesion.declaraciones.EjecutarSQL(linea);
        } catch (const ErrorBD& e) {
            FAIL() << caso.toStdString() << ": " << e.descripcion().toStdString() << "\n" << linea.toStdString();
        }
    }
}

void sembrarRevisable(Sesion& sesion, const ClaveDDJJ& dj) {
    // Only the year and month come from dj; CUIT, type 1 and rectification 0 are fixed in the
    // text. In the goods rows the last five numbers balance as second plus fourth minus third
    // equals fifth: 5 + 4 - 7 = 2, and 1.1 + 2.2 - 3 = 0.3, which in binary doubles comes out
    // slightly above 0.3.
    static const char* const filas[] = {
        "INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
        "VALUES ('30712345671', 1, 0, %1, %2, 'No')",
        "INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ope_RazonSocial, "
        "Est_Codigo, Fic_Codigo) VALUES ('30712345671', 1, 0, %1, %2, '20111111112', 'Frutas Uno S.A.', 1, 1)",
        "INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Ope_Cuit, Ope_RazonSocial, "
        "Est_Codigo, Fic_Codigo, Com_TotalVendidoCF) VALUES ('30712345671', 1, 0, %1, %2, '23666666666', "
        "'Verduras Dos', 1, 2, 50)",
        "INSERT INTO DatosVendedores VALUES ('30712345671', 1, 0, %1, %2, '20111111112', '20222222223', 3, 100.5)",
        "INSERT INTO DatosCompradores VALUES ('30712345671', 1, 0, %1, %2, '20111111112', '30444444440', 2, 200)",
        "INSERT INTO DatosMercaderias VALUES ('30712345671', 1, 0, %1, %2, '20111111112', 'M1', 'Manzana', 'Cajón', 10, "
        "5, 7, 4, 2)",
        "INSERT INTO DatosVendedores VALUES ('30712345671', 1, 0, %1, %2, '23666666666', '27333333339', 1, 80)",
        "INSERT INTO DatosMercaderias VALUES ('30712345671', 1, 0, %1, %2, '23666666666', 'P1', 'Papa', 'Kg', 2.5, 1.1, "
        "3, 2.2, 0.3)",
    };
    for (const char* fila : filas)
        sesion.declaraciones.EjecutarSQL(QString::fromUtf8(fila).arg(dj.anio).arg(dj.periodo));
}

ClaveDDJJ enero2024() { return {QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 1}; }
ClaveDDJJ marzo2024() { return {QStringLiteral("30712345671"), TipoDDJJ::Rectificativa, 3, 2024, 3}; }
ClaveDDJJ mayo2024() { return {QStringLiteral("30712345671"), TipoDDJJ::Original, 0, 2024, 5}; }

namespace {
// The source reads bytes in place without copying, so they must outlive the archive. Once opened,
// the archive owns the source and zip_close releases it; after a failed open it is released here,
// so callers never free it.
zip_t* abrirZip(const QByteArray& bytes, zip_source_t** fuente) {
    zip_error_t e;
    zip_error_init(&e);
    *fuente = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &e);
    zip_t* z = *fuente ? zip_open_from_source(*fuente, ZIP_RDONLY | ZIP_CHECKCONS, &e) : nullptr;
    if (!z && *fuente)
        zip_source_free(*fuente);
    zip_error_fini(&e);
    return z;
}
} // namespace

QStringList entradas(const QByteArray& zip) {
    zip_source_t* fuente = nullptr;
    zip_t* z = abrirZip(zip, &fuente);
    // The marker tells an unreadable zip from a valid one without entries, which gives an empty
    // list.
    if (!z)
        return {QStringLiteral("<no es un zip>")};
    QStringList nombres;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        nombres << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return nombres;
}

QByteArray entrada(const QByteArray& zip, const QString& nombre) {
    zip_source_t* fuente = nullptr;
    zip_t* z = abrirZip(zip, &fuente);
    if (!z)
        return {};
    QByteArray datos;
    zip_stat_t st;
    // A missing entry, a short read and an entry of zero bytes all come back as an empty array.
    if (zip_stat(z, nombre.toUtf8().constData(), 0, &st) == 0) {
        zip_file_t* f = zip_fopen(z, nombre.toUtf8().constData(), 0);
        if (f) {
            datos.resize(qsizetype(st.size));
            if (zip_fread(f, datos.data(), st.size) != zip_int64_t(st.size))
                datos.clear();
            zip_fclose(f);
        }
    }
    zip_close(z);
    return datos;
}

int ejecutar(const QString& programa, const QStringList& argumentos, QByteArray* salida, const QByteArray& entrada) {
    QProcess p;
    // Error output joins standard output, so salida also carries the program's complaints.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000))
        return -1;
    if (!entrada.isEmpty())
        p.write(entrada);
    // Signals end of input; a program reading its standard input to the end, as xmllint does with
    // "-", would otherwise keep waiting.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    if (salida)
        *salida = p.readAll();
    // A crash gives -1, the same as a program that could not start.
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// With --noout xmllint prints only its messages, not the document. If xmllint cannot start, the
// answer is false and problema is left empty.
bool xmlBienFormado(const QByteArray& documento, QByteArray* problema) {
    QByteArray salida;
    const int rc =
        ejecutar(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("-")}, &salida, documento);
    if (problema)
        *problema = salida;
    return rc == 0;
}

// Each chained arg fills the lowest marker still present, so que must not contain text such as %1
// itself.
QString noCabe(const char* que, int ancho, const char* registro) {
    return QStringLiteral("No se puede generar la declaración jurada: el valor de %1 no cabe en las %2 posiciones de "
                          "su campo (registro %3).")
        .arg(QString::fromUtf8(que))
        .arg(ancho)
        .arg(QLatin1String(registro));
}

} // namespace DeclaracionDatos
