#pragma once

#include <QByteArray>
#include <QString>
#include <zlib.h>

// The DATOS elements of a declaration as the document's saved bytes, kept deflated from the
// moment each is written: a market's records take a small fraction of their size in memory
// while the declaration waits for its generation, and are read back in pieces into the archive.
class RegistrosComprimidos {
public:
    RegistrosComprimidos();
    ~RegistrosComprimidos();
    RegistrosComprimidos(const RegistrosComprimidos&) = delete;
    RegistrosComprimidos& operator=(const RegistrosComprimidos&) = delete;

    // One more element (escribirElemento of DocumentoXml); then terminar once, before reading.
    void agregar(const char* nombre, const QString& texto);
    void terminar();
    // The saved bytes of every element.
    qint64 tamanio() const { return m_tamanio; }

    // Reading starts again from the first element on every abrir; leer gives up to n bytes
    // (0 at the end, -1 when the kept bytes are damaged).
    bool abrir();
    qint64 leer(char* datos, qint64 n);

private:
    void comprimir(int modo);

    z_stream m_deflate{};
    z_stream m_inflate{};
    bool m_leyendo = false;
    bool m_terminado = false;
    QByteArray m_pendiente;
    QByteArray m_comprimido;
    qint64 m_tamanio = 0;
};
