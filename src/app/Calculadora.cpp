/*
 * Finds the desktop's calculators through their .desktop entries and starts one. delEscritorio
 * lists the visible entries of category Calculator in folder order, and abrirDelEscritorio tries
 * them in turn until one launches.
 */
#include "Calculadora.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <gio/gdesktopappinfo.h>
#include <memory>

namespace Calculadora {

namespace {
// GLib reads each entry as the desktop does: Hidden, NoDisplay, OnlyShowIn, TryExec and Exec.
using Entrada = std::unique_ptr<GDesktopAppInfo, decltype(&g_object_unref)>;

// The result is null when GLib cannot load the entry, so callers test it before use.
Entrada leer(const QString& archivo) {
    return Entrada(g_desktop_app_info_new_from_filename(QFile::encodeName(archivo).constData()), &g_object_unref);
}
} // namespace

QStringList delEscritorio() {
    QStringList encontradas;
    QSet<QString> vistas;
    for (const QString& carpeta : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QStringList archivos;
        QDirIterator it(carpeta, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            archivos << it.next();
        // Directory iteration has no fixed order; sorting makes the choice repeatable.
        archivos.sort();
        for (const QString& archivo : archivos) {
            // The entry's name is its path under the folder, with "-" for "/".
            const QString nombre = QDir(carpeta).relativeFilePath(archivo).replace(QLatin1Char('/'), QLatin1Char('-'));
            if (vistas.contains(nombre))
                continue;
            // Recorded before the entry is examined: a hidden or unreadable entry in an earlier
            // folder, such as the user's own, still masks the one of the same name in later
            // folders.
            vistas.insert(nombre);
            const Entrada entrada = leer(archivo);
            if (!entrada || !g_app_info_should_show(G_APP_INFO(entrada.get())))
                continue;
            const QStringList categorias = QString::fromUtf8(g_desktop_app_info_get_categories(entrada.get()))
                                               .split(QLatin1Char(';'), Qt::SkipEmptyParts);
            if (categorias.contains(QStringLiteral("Calculator")))
                encontradas << archivo;
        }
    }
    return encontradas;
}

bool abrirDelEscritorio() {
    for (const QString& archivo : delEscritorio()) {
        const Entrada entrada = leer(archivo);
        GError* error = nullptr;
        const bool iniciada = entrada && g_app_info_launch(G_APP_INFO(entrada.get()), nullptr, nullptr, &error);
        // A failed launch allocates the error; it is freed before the next candidate, and clearing
        // a null one does nothing.
        g_clear_error(&error);
        if (iniciada)
            return true;
    }
    return false;
}

} // namespace Calculadora
