// Spreadsheet reading under libFuzzer: any bytes, read as a CSV file and as an XLSX book, must be
// read or refused with a message, never crash.

#include "import/LectorCsv.h"
#include "import/LectorXlsx.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
    static QTemporaryDir* carpeta = new QTemporaryDir;
    static const QString archivo = QDir(carpeta->path()).filePath(QStringLiteral("libro.xlsx"));
    const QByteArray bytes(reinterpret_cast<const char*>(datos), qsizetype(tam));
    FilaPlanilla fila;

    LectorCsv csv(bytes);
    for (int n = 0; n < 10000 && csv.siguiente(fila); ++n) {
    }

    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(bytes);
    f.close();
    QString error;
    for (const QString& hoja : LectorXlsx::hojas(archivo, &error).mid(0, 3))
        if (auto lector = LectorXlsx::abrir(archivo, hoja, &error))
            for (int n = 0; n < 10000 && lector->siguiente(fila); ++n) {
            }
    return 0;
}
