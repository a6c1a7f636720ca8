#pragma once

#include <QByteArray>
#include <QStringList>

// Import files come from many systems: UTF-8 with or without byte-order mark, or Windows-1252;
// lines end in CR, CR LF or LF.
namespace ArchivoTexto {

enum class Codificacion { Utf8, Utf8ConMarca, Windows1252 };

// Decodes the whole file; invalid UTF-8 anywhere makes it read as Windows-1252.
QString decodificar(const QByteArray& bytes, Codificacion* codificacion = nullptr);
// The first line (from 1, as lineas() counts them) whose encoding disagrees with the lines before it:
// one that is not UTF-8 after one that is (beyond ASCII, or after a byte-order mark), or the other way
// round; 0 when the whole file is in one encoding. Such a file cannot be decoded without garbling.
int lineaDeOtraCodificacion(const QByteArray& bytes);
// The lines, without their ends. A final line end does not start another line.
QStringList lineas(const QString& texto);

} // namespace ArchivoTexto
