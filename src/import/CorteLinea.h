#pragma once

#include "Diseno.h"

#include <QStringList>
#include <vector>

// Cuts the lines of an import file into the texts of its layout's fields: at the layout's
// positions in a fixed-width file, at each delimiter in a delimited one.
class CorteLinea {
public:
    // An empty delimiter means fixed width, with lines of at most longitudRegistro characters.
    CorteLinea(const std::vector<FilaDiseno>& diseno, const QString& delimitador, int longitudRegistro);

    bool anchoFijo() const { return m_anchoFijo; }
    // Why a line cannot be cut at all (the pass stops on it), naming the line by its number in the
    // file; empty when it can.
    QString rechazo(const QString& linea, int numero = 0) const;
    // One text per layout row, as read (blanks kept); empty for a row that takes nothing from a line.
    // Only for a line without rechazo.
    QStringList cortar(const QString& linea) const;

private:
    struct Tramo {
        bool tomaDato = false;
        int desde = 0; // 1-based, 0: no position
        int longitud = 0;
    };
    std::vector<Tramo> m_tramos;
    bool m_anchoFijo;
    QString m_delimitador;
    int m_longitudRegistro;
};
