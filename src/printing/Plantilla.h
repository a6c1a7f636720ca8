#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A report template (.rpt): a text file of sections in brackets, each with "clave = valor"
// lines; "#" starts a comment line.
//
//   [informe]       titulo, subtitulo, encabezamiento (the line above the title), origen (the
//                   stored query the caller's selection applies to), orientacion (vertical or
//                   horizontal)
//   [formulas]      the formulas the template knows, each "nombre = valor por omisión"
//   [encabezado]    campo = Etiqueta | texto          the block under the title
//   [datos Título]  campo = Etiqueta | texto          label and value of the first row
//                   pares = 2                         label/value pairs per line
//                   linea = texto                     a line across the whole box
//   [tabla Título]  columna = Título | texto | ancho  one line per row; ancho in percent
//                   vacio = texto                     shown when there are no rows
//   [texto]         linea = texto                     paragraphs
//   [firma]         linea = texto                     signature lines, side by side
//   [barras]        codigo = texto                    an Interleaved 2 of 5 barcode of the digits,
//                                                     drawn (not a font) with them printed under it
//
// Sections that read rows may say origen (default: the report's), donde = Columna = valor (a
// fixed condition, repeatable) and distinto = Col1, Col2 (one row per distinct value). In
// texts, {Columna} is the row's value, {Columna|formato} formatted (fecha, sino, nocero, cuit)
// and {@formula} a formula's value.
struct Plantilla {
    struct Linea {
        QString etiqueta;
        QString texto;
        int ancho = 0;
        int numero = 0; // line of the file, for messages
    };
    struct Condicion {
        QString columna;
        QString valor;
        int numero = 0;
    };
    enum class Tipo { Encabezado, Datos, Tabla, Texto, Firma, Barras };
    struct Seccion {
        Tipo tipo = Tipo::Texto;
        QString titulo;
        QString origen;
        int lineaOrigen = 0;
        QList<Condicion> donde;
        QStringList distinto;
        int lineaDistinto = 0;
        QList<Linea> lineas;
        QString vacio;
        int pares = 1;
        int numero = 0;
    };

    QString titulo;
    QString subtitulo;
    QString encabezamiento;
    QString origen;
    int lineaOrigen = 0;
    bool apaisada = false;
    QMap<QString, QString> formulas; // by name as written in [formulas]
    QList<Seccion> secciones;

    // The formula as the template writes its name (names are matched without regard to case);
    // empty when the template does not know it.
    QString nombreFormula(const QString& nombre) const;
    // Whether the section reads rows (it names a column somewhere).
    static bool leeFilas(const Seccion& seccion);

    // Throw ErrorInforme: 20504 a missing file, 20507 one that cannot be read or is not a template
    // (with the line at fault, and from leer the file's name).
    static Plantilla leer(const QString& ruta);
    static Plantilla interpretar(const QString& texto);
};

// A piece of a template text: a constant, a column (with its format) or a formula.
struct Pieza {
    enum class Tipo { Constante, Columna, Formula };
    Tipo tipo = Tipo::Constante;
    QString texto; // the constant, or the column's or formula's name
    QString formato;
};
// Throws ErrorInforme 20507 on an unclosed brace or an unknown format.
QList<Pieza> piezasDe(const QString& texto);
