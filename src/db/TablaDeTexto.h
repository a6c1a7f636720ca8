#pragma once

#include <QStringList>
#include <QVariantList>
#include <vector>

// A reference table as data/ keeps it: a first line "Nombre TIPO" per column (a "*" after the name
// marks the key), then one row per line; TAB between values, \N for Null. The build makes
// Sistema.mdb of these; the program carries its import layouts in this form too.
struct TablaDeTexto {
    QStringList columnas;
    QStringList tipos; // INTEGER, BOOLEAN, DOUBLE, DATETIME or TEXT
    QStringList clave;
    std::vector<QVariantList> filas; // a null QVariant for \N

    // false with the reason (naming the line) when the text is not such a table.
    static bool leer(const QString& texto, TablaDeTexto* tabla, QString* error);
};
