/*
 * Turns the raw bytes of an import file into text and then into lines, and finds where a file
 * mixes encodings. decodificar tries UTF-8 on the whole content and falls back to Windows-1252.
 * lineaDeOtraCodificacion works on the bytes before decoding, and cuts lines by the same rules as
 * lineas so that their numbers agree.
 */
#include "ArchivoTexto.h"

#include <QStringDecoder>

namespace ArchivoTexto {

namespace {
// The characters of 0x80-0x9F in Windows-1252; the rest of the code page is Latin-1.
const char16_t kZonaAlta[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Each byte gives exactly one character, so this cannot fail: 0x80 takes the first table entry,
// 0x20AC, while 0xF1 keeps its value as U+00F1.
QString desdeWindows1252(const QByteArray& bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* d = texto.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kZonaAlta[b - 0x80]) : QChar(b);
    }
    return texto;
}
} // namespace

QString decodificar(const QByteArray& bytes, Codificacion* codificacion) {
    const bool marca = bytes.startsWith("\xEF\xBB\xBF");
    const QByteArrayView cuerpo = marca ? QByteArrayView(bytes).sliced(3) : QByteArrayView(bytes);
    // Stateless makes a sequence cut short at the end of the file an error, instead of holding it
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(cuerpo);
    if (!utf8.hasError()) {
        if (codificacion)
            *codificacion = marca ? Codificacion::Utf8ConMarca : Codificacion::Utf8;
        return texto;
    }
    if (codificacion)
        *codificacion = Codificacion::Windows1252;
    return desdeWindows1252(bytes);
}

int lineaDeOtraCodificacion(const QByteArray& bytes) {
    // A file that is UTF-8 throughout, marked or not, needs no look at its lines.
    if (bytes.isValidUtf8() || (bytes.startsWith("\xEF\xBB\xBF") && QByteArrayView(bytes).sliced(3).isValidUtf8()))
        return 0;
    enum class Lado { Ninguno, Utf8, Windows1252 };
    // The mark already settles the encoding, so even the first line can be the one that disagrees.
    Lado primero = bytes.startsWith("\xEF\xBB\xBF") ? Lado::Utf8 : Lado::Ninguno;
    const qsizetype n = bytes.size();
    qsizetype inicio = primero == Lado::Utf8 ? 3 : 0;
    int numero = 0;
    // Line ends are cut as lineas() cuts them; CR and LF never occur inside a UTF-8 sequence.
    while (inicio < n) {
        qsizetype fin = inicio;
        while (fin < n && bytes[fin] != '\r' && bytes[fin] != '\n')
            ++fin;
        ++numero;
        const QByteArrayView linea = QByteArrayView(bytes).sliced(inicio, fin - inicio);
        bool ascii = true;
        for (const char c : linea)
            if (uchar(c) >= 0x80) {
                ascii = false;
                break;
            }
        // Plain ASCII reads the same in both encodings, so such a line is counted but takes no
        // side.
        if (!ascii) {
            const Lado lado = linea.isValidUtf8() ? Lado::Utf8 : Lado::Windows1252;
            if (primero == Lado::Ninguno)
                primero = lado;
            else if (lado != primero)
                return numero;
        }
        // CR LF is one line end; taken as two, it would add an empty line and shift the numbers.
        if (fin + 1 < n && bytes[fin] == '\r' && bytes[fin + 1] == '\n')
            ++fin;
        inicio = fin + 1;
    }
    return 0;
}

// "a\r\n\nb" gives "a", "" and "b": empty lines inside the text are kept, and an empty text gives
// no lines.
QStringList lineas(const QString& texto) {
    QStringList resultado;
    const qsizetype n = texto.size();
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            resultado << texto.mid(inicio, i - inicio);
            if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        resultado << texto.mid(inicio);
    return resultado;
}

} // namespace ArchivoTexto
