/*
 * Decodes a whole CSV file in memory and gives its rows one at a time. The constructor settles the
 * encoding and the separator; siguiente then walks the text from m_posicion, which also serves as
 * the progress. A problem found at the start is kept in m_problema and makes siguiente return
 * false.
 */
#include "LectorCsv.h"

#include "ArchivoTexto.h"

namespace {
const QChar kComillas = QLatin1Char('"');
bool esFinLinea(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }
} // namespace

LectorCsv::LectorCsv(const QByteArray& bytes) {
    // Read as one encoding, a file in two would be filed garbled.
    if (const int otra = ArchivoTexto::lineaDeOtraCodificacion(bytes)) {
        m_problema = QStringLiteral("La Línea %1 de este Archivo No está en la misma Codificación que las anteriores "
                                    "(UTF-8 o Windows-1252),\nVerifique el archivo de entrada!")
                         .arg(otra);
        return;
    }
    m_texto = ArchivoTexto::decodificar(bytes);
    m_separador = detectarSeparador(m_texto);
}

// Counts only outside quotes and stops at the first line end there. A tie keeps the earlier
// candidate: "a,b;c" has one of each and gives ';'. A doubled quote flips the state twice, so it
// changes nothing.
QChar LectorCsv::detectarSeparador(const QString& texto) {
    const QChar candidatos[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    int cuentas[3] = {0, 0, 0};
    bool entreComillas = false;
    for (const QChar c : texto) {
        if (c == kComillas)
            entreComillas = !entreComillas;
        else if (!entreComillas && esFinLinea(c))
            break;
        else if (!entreComillas)
            for (int k = 0; k < 3; ++k)
                cuentas[k] += c == candidatos[k];
    }
    int mejor = 0;
    for (int k = 1; k < 3; ++k)
        if (cuentas[k] > cuentas[mejor])
            mejor = k;
    return candidatos[mejor];
}

bool LectorCsv::siguiente(FilaPlanilla& fila) {
    const qsizetype n = m_texto.size();
    if (!m_problema.isEmpty() || m_posicion >= n)
        return false;
    // Numbers rows, not lines: a line break inside quotes does not advance it.
    fila.numero = ++m_numero;
    fila.celdas.clear();
    QString campo;
    bool entreComillas = false;
    bool citado = false; // the field began with quotes: a later quote is taken as it is
    qsizetype i = m_posicion;
    while (i < n) {
        const QChar c = m_texto.at(i);
        if (entreComillas) {
            if (c == kComillas) {
                // Two quotes inside a quoted field stand for one: "a""b" gives a"b. A single one
                // closes the field.
                if (i + 1 < n && m_texto.at(i + 1) == kComillas) {
                    campo += kComillas;
                    i += 2;
                    continue;
                }
                entreComillas = false;
            } else {
                campo += c;
            }
            ++i;
            continue;
        }
        if (c == m_separador) {
            fila.celdas << campo;
            campo.clear();
            citado = false;
        } else if (esFinLinea(c)) {
            if (c == QLatin1Char('\r') && i + 1 < n && m_texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
            break;
        } else if (c == kComillas && campo.isEmpty() && !citado) {
            entreComillas = citado = true;
        } else {
            campo += c;
        }
        ++i;
    }
    if (entreComillas) {
        // Moving to the end makes later calls find no more rows after the failure.
        m_posicion = n;
        return fallar(QStringLiteral("La fila %1 del archivo abre comillas que no se cierran.").arg(fila.numero));
    }
    // The last field has no separator after it, so it is added here: "a;" gives two cells and a
    // blank line one empty cell. A line break at the end of the file adds no row, as the next call
    // starts at n.
    fila.celdas << campo;
    m_posicion = i;
    return true;
}
