#pragma once

#include <QString>
#include <utility>

// A folder of one run's own work (a backup, its check, a restore), made with a name of its own
// beside others alike, mode 0700, and held (a lock on the folder) for as long as the run uses it:
// another run working in the same place tells it from one a stopped run left behind. Removed with
// what it holds when it goes; a link inside is removed, never followed.
class CarpetaTrabajo {
public:
    explicit CarpetaTrabajo(QString prefijo) : m_prefijo(std::move(prefijo)) {}
    ~CarpetaTrabajo() { quitar(); }
    CarpetaTrabajo(const CarpetaTrabajo&) = delete;
    CarpetaTrabajo& operator=(const CarpetaTrabajo&) = delete;

    // Makes it inside padre; answers the system's error number, or 0.
    int crear(const QString& padre);
    QString ruta() const { return m_ruta; }
    QString archivo(const QString& nombre) const;
    void quitar();

    // Removes from carpeta the folders named with the prefix that stopped runs left: real folders
    // of this user that nobody holds. One in use, and anything else under such a name (a link above
    // all), stay.
    static void limpiar(const QString& carpeta, const QString& prefijo);

private:
    QString m_prefijo;
    QString m_ruta;
    int m_fd = -1;
};
