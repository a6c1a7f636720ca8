/*
 * Exports one small table as CSV and as XLSX into temporary folders and checks what reaches the
 * disk. The CSV is compared byte for byte, while the workbook is read back by a Python script
 * whose printed lines are compared. Rows reach the writer through a pull function that hands over
 * one row per call until it answers false. The writer returns the number of data rows, or -1 with
 * a text in error when it refuses.
 */
#include "export/Exportacion.h"
#include "apoyo/DeclaracionDatos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Exportacion::Clase;
using Exportacion::Columna;

namespace {

const std::vector<Columna> kColumnas{{QStringLiteral("C.U.I.T."), Clase::Texto},
                                     {QStringLiteral("Razón Social"), Clase::Texto},
                                     {QStringLiteral("Cantidad"), Clase::Entero},
                                     {QStringLiteral("Total"), Clase::Numero},
                                     {QStringLiteral("Fecha"), Clase::Fecha}};

// The rows gather the awkward values: a separator and quotes inside a text, a line break, a zero,
// a missing date, a null string, the largest 32-bit integer, a double without decimals and a date
// kept as ISO text.
const QList<QVariantList> kFilas{
    {QStringLiteral("20-11111111-2"), QStringLiteral("GÓMEZ; HIJOS \"EL ÑANDÚ\""), 3, 1234567.89, QDate(2024, 1, 31)},
    {QStringLiteral("27-12345678-0"), QStringLiteral("dos\nrenglones"), 0, 0.1, QVariant()},
    {QStringLiteral("30-71234567-1"), QString(), 2147483647, -5.0, QStringLiteral("2024-02-29")},
};

Exportacion::Fuente fuente(const QList<QVariantList>& filas) {
    // The position sits behind a shared pointer, so copies of the returned function advance
    // together and the lambda can move it without being mutable. A source runs out once, which is
    // why each export below asks for a new one.
    auto i = std::make_shared<qsizetype>(0);
    return [filas, i](QVariantList& fila) {
        if (*i >= filas.size())
            return false;
        fila = filas.at((*i)++);
        return true;
    };
}

QByteArray leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// What a spreadsheet set to the program's regional settings opens as it was in the grid.
TEST(Exportacion, CsvConBomPuntoYComaYComaDecimal) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("vendedores.csv"));
    QString error;
    ASSERT_EQ(Exportacion::escribir(ruta, Exportacion::Formato::Csv, kColumnas, fuente(kFilas), false, &error), 3)
        << error.toStdString();
    // The BOM is a literal of its own because a hex escape takes every hex digit that follows, and
    // the C of C.U.I.T. is one. Quotes inside a field are doubled, and the line break in a quoted
    // field stays a bare \n while records end in \r\n.
    EXPECT_EQ(leer(ruta), QByteArray("\xEF\xBB\xBF"
                                     "C.U.I.T.;Razón Social;Cantidad;Total;Fecha\r\n"
                                     "20-11111111-2;\"GÓMEZ; HIJOS \"\"EL ÑANDÚ\"\"\";3;1234567,89;31/01/2024\r\n"
                                     "27-12345678-0;\"dos\nrenglones\";0;0,1;\r\n"
                                     "30-71234567-1;;2147483647;-5;29/02/2024\r\n"));
    EXPECT_EQ(QFile(ruta).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
}

// The spreadsheet a second reader (Debian's python3-openpyxl) opens: a heading row, numbers and dates
// as real cells, widths.
TEST(Exportacion, XlsxQueAbreOtroLectorConCeldasDeNumeroYFecha) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("vendedores.xlsx"));
    QString error;
    ASSERT_EQ(Exportacion::escribir(ruta, Exportacion::formatoDe(ruta), kColumnas, fuente(kFilas), false, &error), 3)
        << error.toStdString();
    // The script prints each cell as type:value, so a number written as text would show as str
    // instead of int or float. Line breaks inside a cell become slashes to keep one output line
    // per row: four rows, the widths and the formats make six.
    const QString guion = QStringLiteral(R"(
import sys, openpyxl
hoja = openpyxl.load_workbook(sys.argv[1]).active
for fila in hoja.iter_rows(values_only=True):
    print("|".join("" if v is None else type(v).__name__ + ":" + str(v).replace("\n", "/") for v in fila))
print("anchos:" + ",".join(str(hoja.column_dimensions[c].width > 8) for c in "ABCDE"))
print("formato:" + hoja["D2"].number_format + "|" + hoja["E2"].number_format)
)");
    QByteArray salida;
    ASSERT_EQ(
        DeclaracionDatos::ejecutar(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), guion, ruta}, &salida), 0)
        << salida.toStdString();
    const QStringList lineas = QString::fromUtf8(salida).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // This has to stop the test on failure, since the checks below index lineas up to 5.
    ASSERT_EQ(lineas.size(), 6) << salida.toStdString();
    EXPECT_EQ(lineas[0], QStringLiteral("str:C.U.I.T.|str:Razón Social|str:Cantidad|str:Total|str:Fecha"));
    EXPECT_EQ(lineas[1], QStringLiteral("str:20-11111111-2|str:GÓMEZ; HIJOS \"EL ÑANDÚ\"|int:3|float:1234567.89|"
                                        "datetime:2024-01-31 00:00:00"));
    EXPECT_EQ(lineas[2], QStringLiteral("str:27-12345678-0|str:dos/renglones|int:0|float:0.1|"));
    EXPECT_EQ(lineas[3], QStringLiteral("str:30-71234567-1||int:2147483647|int:-5|datetime:2024-02-29 00:00:00"));
    EXPECT_EQ(lineas[4], QStringLiteral("anchos:True,True,True,True,True"));
    EXPECT_EQ(lineas[5], QStringLiteral("formato:#,##0.00|dd/mm/yyyy"));
}

TEST(Exportacion, UnArchivoQueYaEstaSoloSeReemplazaSiSePide) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("previo.csv"));
    {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("lo de antes");
    }
    for (const auto formato : {Exportacion::Formato::Csv, Exportacion::Formato::Xlsx}) {
        QString error;
        EXPECT_EQ(Exportacion::escribir(ruta, formato, kColumnas, fuente(kFilas), false, &error), -1);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(leer(ruta), QByteArray("lo de antes"));
    }
    QString error;
    // An export without rows succeeds with 0, distinct from the -1 of a refusal, and still writes
    // the headings.
    EXPECT_EQ(Exportacion::escribir(ruta, Exportacion::Formato::Csv, kColumnas, fuente({}), true, &error), 0);
    EXPECT_EQ(leer(ruta), QByteArray("\xEF\xBB\xBF"
                                     "C.U.I.T.;Razón Social;Cantidad;Total;Fecha\r\n"));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() == 1) << "nothing left aside";
}
