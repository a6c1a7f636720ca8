#pragma once

// A throw-away installation for the fuzz targets: program folder with Sistema.mdb, the demo host
// and the demo agent started, its session open.

#include "app/Anfitrion.h"
#include "app/Inicio.h"
#include "common/Carpetas.h"
#include "db/Sesion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

struct Instalacion {
    QTemporaryDir dir;
    Sesion sesion;

    Instalacion() {
        const QString programa = QDir(dir.path()).filePath(QStringLiteral("programa"));
        QDir().mkpath(programa);
        QFile::copy(QStringLiteral(TOLVANES_SISTEMA), QDir(programa).filePath(QStringLiteral("Sistema.mdb")));
        Anfitrion::crearDemo(dir.path());
        Carpetas::fijarPrograma(programa);
        Inicio inicio(sesion);
        for (const Inicio::Paso& paso : inicio.pasos(QStringLiteral("30-71234567-1")))
            if (paso.ejecutar().terminar) {
                std::fprintf(stderr, "no se pudo preparar la instalación de prueba\n");
                std::abort();
            }
    }

    QString ruta(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }
};
