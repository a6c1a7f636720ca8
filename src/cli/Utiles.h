#pragma once

#include <QString>
#include <cstdio>

// What every tolvanes-cli command prints.
namespace Comandos {

inline void salida(const QString& texto) {
    std::fputs(texto.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
}

inline void error(const QString& texto) {
    // Messages made for a window use CR LF, or a lone CR, between lines.
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fputs(t.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
}

inline int uso(const QString& texto) {
    error(texto);
    error(QStringLiteral("Escriba «tolvanes-cli --help» para ver los comandos."));
    return 2;
}

} // namespace Comandos
