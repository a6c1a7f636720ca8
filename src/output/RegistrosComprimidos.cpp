/*
 * Keeps the elements of a document deflated in memory and inflates them again on demand. agregar
 * gathers text in m_pendiente until a piece is full, comprimir moves it to m_comprimido, and abrir
 * ends the stream through terminar before leer hands out the bytes. No element may be added once
 * terminar or abrir has run, and leer needs a successful abrir first.
 */
#include "RegistrosComprimidos.h"

#include "DocumentoXml.h"
#include "ErrorSalida.h"

namespace {
// Elements are deflated in pieces of this size; the fastest level is enough for such repetitive text.
constexpr qsizetype kTramo = 256 * 1024;
constexpr int kNivel = 1;

[[noreturn]] void fallar() {
    throw ErrorSalida(QStringLiteral("No se pudo preparar el documento de la declaración jurada."));
}
} // namespace

RegistrosComprimidos::RegistrosComprimidos() {
    if (deflateInit(&m_deflate, kNivel) != Z_OK)
        fallar();
    m_pendiente.reserve(kTramo + 4096);
}

RegistrosComprimidos::~RegistrosComprimidos() {
    deflateEnd(&m_deflate);
    if (m_leyendo)
        inflateEnd(&m_inflate);
}

void RegistrosComprimidos::agregar(const char* nombre, const QString& texto) {
    const qsizetype antes = m_pendiente.size();
    DocumentoXml::escribirElemento(m_pendiente, nombre, texto);
    m_tamanio += m_pendiente.size() - antes;
    if (m_pendiente.size() >= kTramo)
        comprimir(Z_NO_FLUSH);
}

void RegistrosComprimidos::terminar() {
    if (m_terminado)
        return;
    comprimir(Z_FINISH);
    m_terminado = true;
    m_pendiente = QByteArray();
}

void RegistrosComprimidos::comprimir(int modo) {
    m_deflate.next_in = reinterpret_cast<Bytef*>(m_pendiente.data());
    m_deflate.avail_in = uInt(m_pendiente.size());
    int rc = Z_OK;
    // A full output buffer may mean that more is waiting, so the loop runs until room is left
    // over, and with Z_FINISH until the stream ends. next_out is set in each round because resize
    // can move the buffer.
    do {
        const qsizetype usado = m_comprimido.size();
        m_comprimido.resize(usado + kTramo);
        m_deflate.next_out = reinterpret_cast<Bytef*>(m_comprimido.data() + usado);
        m_deflate.avail_out = uInt(kTramo);
        rc = deflate(&m_deflate, modo);
        if (rc == Z_STREAM_ERROR)
            fallar();
        m_comprimido.resize(usado + kTramo - qsizetype(m_deflate.avail_out));
    } while (m_deflate.avail_out == 0 || (modo == Z_FINISH && rc != Z_STREAM_END));
    // Unlike clear, resize(0) keeps the reserved memory for the next piece.
    m_pendiente.resize(0);
}

bool RegistrosComprimidos::abrir() {
    terminar();
    // A later call resets the existing inflater and reads from the start again; m_leyendo also
    // tells the destructor that there is one to free.
    if (!m_leyendo) {
        if (inflateInit(&m_inflate) != Z_OK)
            return false;
        m_leyendo = true;
    } else if (inflateReset(&m_inflate) != Z_OK) {
        return false;
    }
    m_inflate.next_in = reinterpret_cast<Bytef*>(m_comprimido.data());
    m_inflate.avail_in = uInt(m_comprimido.size());
    return true;
}

qint64 RegistrosComprimidos::leer(char* datos, qint64 n) {
    m_inflate.next_out = reinterpret_cast<Bytef*>(datos);
    m_inflate.avail_out = uInt(n);
    const int rc = inflate(&m_inflate, Z_NO_FLUSH);
    // Z_BUF_ERROR only means that no progress was possible, so it yields 0 bytes, as a read past
    // the end does, and not -1.
    if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        return -1;
    return n - qint64(m_inflate.avail_out);
}
