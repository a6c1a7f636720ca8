#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <memory>
#include <optional>
#include <sys/types.h>

// The one way the program puts a whole file under a name. The new bytes go to a copy in the
// destination's own folder (so the rename never crosses disks), reach the disk, and the copy takes
// the name by a rename, which replaces a name and never writes through a link; then the folder reaches
// the disk too, so that the new name survives a power cut. A crash at any moment leaves the old file
// or the new one, never a mixture; a copy that is not confirmed is removed.
//
// QSaveFile does not serve here: its commit ignores a failed flush to the disk, it always replaces
// an existing name, and it writes where a link at the name leads.
class GuardadoSeguro {
public:
    enum class Existente { Rechazar, Reemplazar };
    enum class Paso { Ninguno, Crear, Escribir, Asentar, Renombrar };

    struct Opciones {
        Existente existente = Existente::Reemplazar;
        // The copy's path, in the destination's folder, created anew and never over a file already
        // there. Empty: a copy without a name until it is whole, so that a writer stopped half-way
        // leaves nothing behind (where the file system cannot, a hidden ".tolvanes-XXXXXX.tmp").
        QString copia{};
        // Exactly this mode; none: what the process's umask leaves of 0666, as for any new file.
        std::optional<mode_t> modo = mode_t(0600);
        // The copy is locked (flock) from its creation until it has its name: whoever finds it
        // locked knows it is being written, not left by a crash.
        bool candado = false;
    };

    explicit GuardadoSeguro(const QString& destino, Opciones opciones);
    explicit GuardadoSeguro(const QString& destino) : GuardadoSeguro(destino, Opciones{}) {}
    ~GuardadoSeguro(); // an unconfirmed copy is removed
    GuardadoSeguro(const GuardadoSeguro&) = delete;
    GuardadoSeguro& operator=(const GuardadoSeguro&) = delete;

    // Creates the copy.
    bool abrir();
    // Where the bytes are written; a writer that opens files by name (the database engine) uses
    // rutaCopia, which only a copy of a given name has.
    QIODevice* dispositivo();
    QString rutaCopia() const { return m_copia; }
    // Everything written, by the device or by name, reaches the disk.
    bool asentar();
    // The copy takes the destination's name.
    bool renombrar();
    bool confirmar() { return asentar() && renombrar(); }

    // A write the device refused counts as soon as it happens.
    Paso pasoFallido() const;
    // The system's reason of the failure.
    int numeroError() const;

    // For a file made whole under another name in the same folder by someone else (the database
    // engine, the zip library): it reaches the disk, and then takes the name. Each answers 0 or the
    // system's reason.
    static int asentarArchivo(const QString& ruta);
    static int renombrar(const QString& desde, const QString& hacia, Existente existente);
    // After a name is removed or added by other means.
    static void sincronizarCarpeta(const QString& carpeta);

    static QString carpetaDe(const QString& ruta);

    // The calls that reach the disk, for the file being put in place (destino); each answers as the
    // system call does: -1 and errno on failure. Tests put one that fails like a full or broken disk
    // in place of the system's.
    class Disco {
    public:
        virtual ~Disco() = default;
        virtual int crear(const QString& destino, const QByteArray& ruta, int banderas, int modo);
        virtual ssize_t escribir(const QString& destino, int fd, const char* datos, size_t largo);
        virtual int asentar(const QString& destino, int fd);
        virtual int renombrar(const QString& destino, const QByteArray& desde, const QByteArray& hacia,
                              Existente existente);
        // Gives the copy without a name (fd) the name hacia; never over an existing one.
        virtual int enlazar(const QString& destino, int fd, const QByteArray& hacia);
    };
    // nullptr: the system's own again.
    static void usarDisco(Disco* disco);

private:
    bool fallar(Paso paso, int numero);
    void cerrar();

    QString m_destino;
    Opciones m_opciones;
    bool nombrar();

    QString m_copia; // a copy's name, until it takes the destination's
    int m_fd = -1;
    bool m_sinNombre = false; // the copy has no name yet
    bool m_hecho = false;
    class Copia;
    std::unique_ptr<Copia> m_dispositivo;
    Paso m_paso = Paso::Ninguno;
    int m_numero = 0;
};
