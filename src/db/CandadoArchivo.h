#pragma once

#include <QString>

// The hold every process of the program takes on a database file before it works on it (the same
// lock ConexionBD keeps for a connection's life). Whatever replaces a file holds it from before
// its copy until the copy has the file's name; whoever finds it taken leaves the file and what lies
// beside it alone.
class CandadoArchivo {
public:
    CandadoArchivo() = default;
    ~CandadoArchivo() { soltar(); }
    CandadoArchivo(const CandadoArchivo&) = delete;
    CandadoArchivo& operator=(const CandadoArchivo&) = delete;

    enum class Estado { Tomado, Ocupado, Fallido };
    // Exclusive and without waiting. crear: a missing file is made empty first (an empty database
    // is taken as a missing one everywhere).
    Estado tomar(const QString& ruta, bool crear = false);
    void soltar();
    bool tomado() const { return m_fd >= 0; }
    int numeroError() const { return m_errno; }

    // Opens the file and locks it; when another file took the name while the lock
    // was taken, the one there now is locked instead. Answers the descriptor, or -1 with errno
    // (EWOULDBLOCK: held by someone else).
    static int abrirYBloquear(const QString& ruta, bool exclusivo, bool crear = false);

private:
    int m_fd = -1;
    int m_errno = 0;
};
