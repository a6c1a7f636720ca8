#pragma once

#include "Campo.h"
#include "ErrorBD.h"

#include <QStringList>
#include <QVariant>
#include <memory>

struct sqlite3;
class Recordset;

// One open database file. Errors of the engine are thrown as ErrorBD, except from Abrir,
// which answers with the error number as its callers expect.
class ConexionBD {
public:
    enum class TipoRecordset { Dinamico = 2, Instantanea = 4, SoloAvance = 8 };

    ConexionBD() = default;
    ~ConexionBD();
    ConexionBD(const ConexionBD&) = delete;
    ConexionBD& operator=(const ConexionBD&) = delete;

    // 0 when open, otherwise the engine's error number; descripcion gets its text.
    // Exclusive: no other connection (in this or another process) may open the file meanwhile.
    // A file protected with the installation password and one still without password both open.
    // marca: the file keeps the mark of whether the program's own shutdown closed it.
    struct Opciones {
        bool exclusivo = false;
        bool soloLectura = false;
        bool marca = false;
        // Page size of an encrypted file made by this open (an empty file); 0: the program's own.
        int paginaNueva = 0;
    };
    // An exclusive opening for writing also takes the engine's own lock and keeps it until Cerrar:
    // no other program, not even one that ignores our lock (the sqlcipher tool), writes meanwhile.
    int Abrir(const QString& ruta, const QString& sistema, Opciones opciones, QString* descripcion = nullptr);
    // Opens a file exclusively as an attachment of principal instead of on a handle of its own, so
    // that the file is opened once in the process and principal's lock covers it too. Statements
    // of this connection run on principal (its transactions are principal's); the names this
    // class builds are taken from the file. Answers as Abrir; an empty file is refused untouched.
    int AbrirAdjunta(ConexionBD& principal, const QString& ruta, QString* descripcion = nullptr);
    // Gives the file a password; the empty text means the installation's password.
    void AsignarClave(const QString& clave);
    void Cerrar();
    bool Abierta() const { return handle() != nullptr; }
    const QString& ruta() const { return m_ruta; }
    bool Protegida() const { return m_protegida; }
    // The page size the encrypted file was opened with (0 when it has no password).
    int Pagina() const { return m_pagina; }

    // The tables of the file itself (not attached ones, not the program's own bookkeeping).
    QStringList Tablas() const;
    QStringList Campos(const QString& tabla) const;
    QStringList ClavePrimaria(const QString& tabla) const;
    bool TieneCampo(const QString& campo, const QString& tabla) const;
    bool ExisteTabla(const QString& tabla) const;

    // Marks whether the file was last closed by the program's own shutdown.
    void MarcarCierre(bool cerrada);
    bool CierreMarcado() const;

    // Runs one statement with its values bound in order to its "?" markers; answers the rows changed.
    int EjecutarSQL(const QString& sql, const QVariantList& parametros = {});
    std::unique_ptr<Recordset> AbrirRecordset(const QString& sql, const QVariantList& parametros = {},
                                              TipoRecordset tipo = TipoRecordset::Dinamico);

    // Stored queries live in the file and are made into views on every open.
    void CrearConsulta(const QString& nombre, const QString& sql);
    QStringList Consultas() const;
    void MaterializarConsultas();
    // Attaches a table of another file under its own name (the file's tables become visible by name).
    void VincularTabla(const QString& archivo, const QString& tabla);

    void IniciarTransaccion();
    void ConfirmarTransaccion();
    void DeshacerTransaccion();
    bool EnTransaccion() const { return m_principal ? m_principal->EnTransaccion() : m_profundidad > 0; }

    // The condition texts below are written by the program (digits and numbers only);
    // anything typed or imported goes in parametros.
    QVariant BuscarValor(const QString& tabla, const QString& columna, const QString& condicion,
                         const QVariant& porDefecto, const QVariantList& parametros = {});
    void GrabarValor(const QString& tabla, const QString& columna, const QString& condicion, const QVariant& valor,
                     const QVariantList& parametros = {});
    bool ExisteRegistro(const QString& tabla, const QString& condicion, const QVariantList& parametros = {});
    qint64 ContarRegistros(const QString& tabla, const QString& condicion, const QVariantList& parametros = {});

    sqlite3* handle() const { return m_principal ? m_principal->m_db : m_db; }
    // The engine's name of the file on handle(): "main", or the attachment's name.
    const QString& esquema() const { return m_esquema; }
    [[noreturn]] void lanzar(int codigo) const;

private:
    int abrirArchivo(const QString& clave, bool soloLectura);
    int tomarBloqueo();
    void liberar();
    // Attaches a file (keyed, of either page size, or still without password) once; answers its name.
    QString adjuntar(const QString& ruta, int* pagina = nullptr, bool* protegida = nullptr);
    // A table of this connection's file, as statements name it.
    QString tablaPropia(const QString& tabla) const;
    QString infoTabla(const QString& tabla) const;

    sqlite3* m_db = nullptr;
    ConexionBD* m_principal = nullptr;
    QString m_esquema = QStringLiteral("main");
    bool m_bloqueo = false;
    int m_candado = -1;
    QString m_ruta;
    bool m_soloLectura = false;
    bool m_protegida = false;
    int m_pagina = 0;
    int m_paginaNueva = 0;
    int m_profundidad = 0;
    QStringList m_adjuntos;
    QList<int> m_paginasAdjuntos; // 0: without password
};

// SQL function of every connection: its text argument in upper case as the program writes it
// (accented letters included, which the engine's upper() leaves alone).
inline constexpr const char* kFuncionMayusculas = "tolvanes_mayusculas";

// Table that keeps the stored queries inside a declaration database.
inline constexpr const char* kTablaConsultas = "tolvanes_consultas";

// Maps an engine result to the program's error numbers and Spanish descriptions.
ErrorBD traducirError(sqlite3* db, int codigo);
// The engine's result code said in Spanish (its own texts are English).
QString textoErrorMotor(int codigo);
// Binds a value the way every database of the program stores it.
QString literalSql(const QString& identificador);
