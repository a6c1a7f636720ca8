/*
 * Turns a line of text into a list with one entry per layout row, by fixed positions or by a
 * one-character delimiter. The constructor reduces the layout to what cutting needs; rechazo then
 * has to accept a line before cortar may be called on it.
 */
#include "CorteLinea.h"

CorteLinea::CorteLinea(const std::vector<FilaDiseno>& diseno, const QString& delimitador, int longitudRegistro)
    : m_anchoFijo(delimitador.isEmpty()), m_delimitador(delimitador), m_longitudRegistro(longitudRegistro) {
    m_tramos.reserve(diseno.size());
    for (const FilaDiseno& fila : diseno)
        m_tramos.push_back({!fila.formato.isEmpty(), fila.desde, fila.longitud});
}

QString CorteLinea::rechazo(const QString& linea, int numero) const {
    if (m_anchoFijo) {
        // Shorter lines pass, and fields beyond their end come out empty or cut short.
        if (linea.size() <= m_longitudRegistro)
            return {};
        return QStringLiteral("La Longitud de Registro de este Archivo No se Corresponde con la indicada,\n"
                              "Verifique el archivo de entrada!\n"
                              "Línea %1: tiene %2 caracteres; el registro, %3.")
            .arg(numero)
            .arg(linea.size())
            .arg(m_longitudRegistro);
    }
    // Every row of the layout, headings included, counts one delimiter; a longer delimiter is never found.
    const int cuenta = m_delimitador.size() == 1 ? int(linea.count(m_delimitador.at(0))) : 0;
    // The last field needs its delimiter too: for three rows, "a;b;c;" passes and "a;b;c" is
    // refused with two.
    if (cuenta == int(m_tramos.size()))
        return {};
    return QStringLiteral("No se ha encontrado la cantidad necesaria de Delimitadores,\n"
                          "Verifique el archivo de entrada!\n"
                          "Línea %1: tiene %2 delimitadores «%3» y deben ser %4.")
        .arg(numero)
        .arg(cuenta)
        .arg(m_delimitador)
        .arg(m_tramos.size());
}

QStringList CorteLinea::cortar(const QString& linea) const {
    QStringList campos;
    campos.reserve(qsizetype(m_tramos.size()));
    qsizetype posicion = 0;
    for (const Tramo& tramo : m_tramos) {
        if (!tramo.tomaDato) {
            campos << QString();
        } else if (!m_anchoFijo) {
            // With "20;ABC;" the first search ends at 2 and gives "20"; the next starts at 3, ends
            // at 6 and gives "ABC".
            const qsizetype fin = linea.indexOf(m_delimitador.at(0), posicion);
            campos << linea.mid(posicion, fin < 0 ? -1 : fin - posicion);
            posicion = fin < 0 ? linea.size() : fin + 1;
        } else {
            // Positions count from 1 and mid from 0: start 5 with length 3 takes indexes 4 to 6.
            campos << (tramo.desde > 0 ? linea.mid(tramo.desde - 1, tramo.longitud) : QString());
        }
    }
    return campos;
}
