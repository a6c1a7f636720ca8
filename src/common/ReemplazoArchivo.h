#pragma once

#include "GuardadoSeguro.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Every file the program writes where the user asked, put in place by GuardadoSeguro: written aside
// in the destination's folder, readable by its owner only, and given its name only when whole. It never
// writes through a link, never replaces a file of the installation (recognised by device and inode,
// however its path is spelt) and replaces an existing file only when asked.
class ReemplazoArchivo {
public:
    using Existente = GuardadoSeguro::Existente;
    enum class Falla { Ninguna, Existe, Enlace, NoEsArchivo, Instalacion, Carpeta, Escritura, DiscoLleno };

    explicit ReemplazoArchivo(const QString& ruta, Existente existente = Existente::Rechazar);
    ~ReemplazoArchivo(); // an unconfirmed aside copy is removed
    ReemplazoArchivo(const ReemplazoArchivo&) = delete;
    ReemplazoArchivo& operator=(const ReemplazoArchivo&) = delete;

    // Checks the destination and creates the aside copy.
    bool abrir();
    QIODevice* dispositivo();
    // Flushes to the disk and gives the copy its name.
    bool confirmar();

    Falla falla() const { return m_falla; }
    // Why it failed, in Spanish, naming the file.
    QString error() const { return m_error; }

    // The destination alone: whether abrir would refuse it before writing a byte.
    static Falla comprobar(const QString& ruta, Existente existente, QString* error = nullptr);
    static bool escribir(const QString& ruta, const QByteArray& bytes, Existente existente, QString* error = nullptr,
                         Falla* falla = nullptr);

    // Whether the path (or the file a link at it leads to) is one of the files the installation keeps:
    // the databases, their former copies, settings and templates in the program's folder, the host's
    // database, the configuration file and the backups.
    static bool esDeLaInstalacion(const QString& ruta);

private:
    bool fallar(Falla falla, int numero = 0);
    bool fallarCopia();

    QString m_ruta;
    Existente m_existente;
    GuardadoSeguro m_copia;
    bool m_abierta = false;
    Falla m_falla = Falla::Ninguna;
    QString m_error;
};
