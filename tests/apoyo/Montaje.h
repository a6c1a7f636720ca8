#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/mount.h>
#include <unistd.h>

// Folders that cannot be written or that fill up, made with the system's own mounts: only root
// may make them, and for root a folder's permissions alone never stop a write.
class Montaje {
public:
    // The folder as it is, but read-only.
    static Montaje soloLectura(const QString& carpeta) {
        Montaje m(carpeta);
        const QByteArray c = QFile::encodeName(carpeta);
        if (::mount(c.constData(), c.constData(), nullptr, MS_BIND, nullptr) != 0)
            return m;
        m.m_montado = true;
        m.m_listo = ::mount(nullptr, c.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        return m;
    }
    // An empty folder of bytes bytes.
    static Montaje chico(const QString& carpeta, int bytes) {
        Montaje m(carpeta);
        QDir().mkpath(carpeta);
        const QByteArray opciones = "size=" + QByteArray::number(bytes);
        m.m_montado = m.m_listo =
            ::mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0, opciones.constData()) == 0;
        return m;
    }
    static const char* razonSinMontaje() { return "hace falta ser root para montar una carpeta de prueba"; }

    Montaje(Montaje&& otro) noexcept : m_carpeta(otro.m_carpeta), m_montado(otro.m_montado), m_listo(otro.m_listo) {
        otro.m_montado = false;
    }
    ~Montaje() {
        if (m_montado)
            ::umount2(QFile::encodeName(m_carpeta).constData(), MNT_DETACH);
    }
    bool listo() const { return m_listo; }

private:
    explicit Montaje(const QString& carpeta) : m_carpeta(carpeta) {}
    QString m_carpeta;
    bool m_montado = false;
    bool m_listo = false;
};
