#pragma once

#include "Formulas.h"
#include "Plantilla.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class ConexionBD;
class QIODevice;
class QPagedPaintDevice;

// What a caller asks of the report engine: the template, the window title, the formulas and
// the record selection (each condition an equality on a column of the template's stored query,
// its value bound, never written into the statement).
struct PedidoInforme {
    struct Condicion {
        QString columna;
        QVariant valor;
    };

    // Rows the caller has computed itself, read by the sections whose origen names them; the
    // selection does not apply to them.
    struct Fuente {
        QString nombre;
        QStringList columnas;
        QList<QVariantList> filas; // each with a value for every column
    };

    QString reporte; // full path of the .rpt
    QString titulo;  // of the preview window
    QList<Formula> formulas;
    QList<Condicion> seleccion;
    QList<Fuente> fuentes;

    void agregarFormula(const QString& nombre, const QString& valor) { formulas.append({nombre, valor}); }
    // An assignment as text ("nombre= toText('…')"); throws ErrorInforme 20515 when malformed.
    void agregarFormula(const QString& asignacion) { formulas.append(Formulas::leer(asignacion)); }
};

// A report with its rows read and its texts filled, ready to be painted as many times as asked
// (a preview repaints at every zoom). Painting needs a GUI application (fonts); the batch
// program starts one on the offscreen platform.
class Reporte {
public:
    // Reads the template and the rows. Throws ErrorInforme: 20504/20507 the template, 20510 a
    // formula it does not know, 20515 a selection on a column its query lacks, 20537 a missing
    // query, 20533 any other failure of the database, 20540 a barcode that cannot be drawn. A
    // fault of a line of the template names the template and the line.
    static Reporte preparar(const PedidoInforme& pedido, ConexionBD& db);

    // Paints every page on a PDF writer or a printer; answers the number of pages.
    int pintar(QPagedPaintDevice* dispositivo) const;
    // The PDF, fonts embedded, text selectable; answers the number of pages.
    int escribirPdf(QIODevice* destino) const;
    // Throws 20514 when the file exists and reemplazar is false, 20529 when the disk fills,
    // 20530 on any other failure to write; a failed write leaves no file behind.
    int escribirPdf(const QString& ruta, bool reemplazar = false) const;

    const QString& titulo() const { return m_titulo; }
    // The template's own title, printed at the top ("Padrón de Operadores").
    const QString& tituloInforme() const { return m_tituloInforme; }
    // The texts in reading order (for tests and the batch program's checks).
    QStringList textos() const;

    struct Bloque {
        Plantilla::Tipo tipo = Plantilla::Tipo::Texto;
        QString titulo;
        int pares = 1;
        QList<QPair<QString, QString>> campos; // label, value
        QStringList encabezados;
        QList<int> anchos;
        QList<QStringList> filas;
        QStringList lineas;
        QString vacio;
    };

private:
    static Reporte preparar(const Plantilla& p, const PedidoInforme& pedido, ConexionBD& db);

    QString m_titulo;
    QString m_tituloInforme;
    QString m_subtitulo;
    QString m_encabezamiento;
    bool m_apaisada = false;
    QDateTime m_impreso;
    QList<Bloque> m_bloques;
};
