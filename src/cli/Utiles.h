#pragma once

#include "app/Inicio.h"
#include "common/RutaSistema.h"
#include "db/Sesion.h"

#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <cstdio>

// Helpers every tolvanes-cli command shares.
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

// Options that name a file or folder: taken against the caller's folder, before start-up moves to
// the program's own.
inline const QStringList& opcionesDeRuta() {
    static const QStringList lista{QStringLiteral("--archivo"), QStringLiteral("--informe"),
                                   QStringLiteral("--destino"), QStringLiteral("--pdf"), QStringLiteral("--carpeta")};
    return lista;
}

// "--clave valor" pairs after the command; flags without a value map to "".
inline bool opciones(const QStringList& args, const QStringList& conValor, const QStringList& sinValor,
                     QMap<QString, QString>* salida, QStringList* sueltos, QString* problema) {
    for (int i = 0; i < args.size(); ++i) {
        const QString a = args[i];
        if (conValor.contains(a)) {
            if (i + 1 >= args.size()) {
                *problema = QStringLiteral("Falta el valor de %1.").arg(a);
                return false;
            }
            const QString valor = args[++i];
            salida->insert(a, opcionesDeRuta().contains(a) && !valor.isEmpty() ? RutaSistema::absoluta(valor) : valor);
        } else if (sinValor.contains(a)) {
            salida->insert(a, QString());
        } else if (a.startsWith(QLatin1String("--"))) {
            *problema = QStringLiteral("Opción desconocida: %1.").arg(a);
            return false;
        } else {
            sueltos->append(a);
        }
    }
    return true;
}

// A whole number within limits, or a usage problem.
inline bool entero(const QMap<QString, QString>& op, const QString& nombre, int minimo, int maximo, int* valor,
                   QString* problema) {
    bool ok = false;
    const int v = op.value(nombre).trimmed().toInt(&ok);
    if (!ok || v < minimo || v > maximo) {
        *problema = QStringLiteral("%1 debe ser un número entre %2 y %3.").arg(nombre).arg(minimo).arg(maximo);
        return false;
    }
    *valor = v;
    return true;
}

// Runs the start-up without windows; false (messages already printed) when the program would end.
inline bool iniciar(Sesion& sesion, const QString& cuit) {
    Inicio inicio(sesion);
    for (const Inicio::Paso& paso : inicio.pasos(cuit)) {
        const Inicio::Resultado r = paso.ejecutar();
        for (const Inicio::Mensaje& m : r.mensajes)
            error(m.texto);
        if (r.terminar) {
            sesion.cerrarTodo();
            return false;
        }
    }
    return true;
}

} // namespace Comandos
