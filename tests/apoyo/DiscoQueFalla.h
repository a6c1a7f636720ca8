#pragma once

#include "common/GuardadoSeguro.h"

#include <QFileInfo>
#include <QString>
#include <cerrno>

// A disk that fails at one step of putting a file in place (creating its copy, writing, flushing it
// to the disk, renaming it), as a full or broken disk would, with the system's reason; every other
// call reaches the real disk. Only files named nombre fail, or every file when it is empty. In place
// for the object's life.
class DiscoQueFalla : public GuardadoSeguro::Disco {
public:
    using Paso = GuardadoSeguro::Paso;

    DiscoQueFalla(Paso paso, int numero, const QString& nombre = {})
        : m_paso(paso), m_numero(numero), m_nombre(nombre) {
        GuardadoSeguro::usarDisco(this);
    }
    ~DiscoQueFalla() override { GuardadoSeguro::usarDisco(nullptr); }
    DiscoQueFalla(const DiscoQueFalla&) = delete;
    DiscoQueFalla& operator=(const DiscoQueFalla&) = delete;

    // How often it failed: a case that never reached the step proves nothing.
    int fallas() const { return m_fallas; }

    int crear(const QString& destino, const QByteArray& ruta, int banderas, int modo) override {
        return falla(Paso::Crear, destino) ? -1 : Disco::crear(destino, ruta, banderas, modo);
    }
    ssize_t escribir(const QString& destino, int fd, const char* datos, size_t largo) override {
        return falla(Paso::Escribir, destino) ? -1 : Disco::escribir(destino, fd, datos, largo);
    }
    int asentar(const QString& destino, int fd) override {
        return falla(Paso::Asentar, destino) ? -1 : Disco::asentar(destino, fd);
    }
    int renombrar(const QString& destino, const QByteArray& desde, const QByteArray& hacia,
                  GuardadoSeguro::Existente existente) override {
        return falla(Paso::Renombrar, destino) ? -1 : Disco::renombrar(destino, desde, hacia, existente);
    }
    int enlazar(const QString& destino, int fd, const QByteArray& hacia) override {
        return falla(Paso::Renombrar, destino) ? -1 : Disco::enlazar(destino, fd, hacia);
    }

private:
    bool falla(Paso paso, const QString& destino) {
        if (paso != m_paso || (!m_nombre.isEmpty() && QFileInfo(destino).fileName() != m_nombre))
            return false;
        ++m_fallas;
        errno = m_numero;
        return true;
    }

    Paso m_paso;
    int m_numero;
    QString m_nombre;
    int m_fallas = 0;
};
