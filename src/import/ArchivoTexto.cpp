#include "ArchivoTexto.h"

#include <QStringDecoder>

namespace ArchivoTexto {

namespace {
// The characters of 0x80-0x9F in Windows-1252; the rest of the code page is Latin-1.
const char16_t kZonaAlta[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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
