#pragma once

#include "Planilla.h"

#include <QByteArray>

// A CSV file as spreadsheets write it: fields between quotes may hold the separator, line breaks
// and doubled quotes; the separator (';', ',' or tab) is the one the first row uses most. UTF-8
// with or without byte-order mark, or Windows-1252, as the text import reads.
class LectorCsv : public LectorPlanilla {
public:
    // The file's bytes, already read.
    explicit LectorCsv(const QByteArray& bytes);

    // Empty when the file can be read; otherwise why not (then siguiente() gives nothing).
    QString problemaInicial() const { return m_problema; }
    QChar separador() const { return m_separador; }

    bool siguiente(FilaPlanilla& fila) override;
    qint64 leido() const override { return m_posicion; }
    qint64 total() const override { return m_texto.size(); }

    // The separator a text's first row uses most (';' when it uses none).
    static QChar detectarSeparador(const QString& texto);

private:
    QString m_texto;
    QString m_problema;
    QChar m_separador;
    qsizetype m_posicion = 0;
    int m_numero = 0;
};
