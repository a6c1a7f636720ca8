#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>
#include <memory>

class ConexionBD;
class Sentencia;

// The register's activities and stalls read from a file: the register screens' own checks, with
// the records of the file accepted so far counted as their operator's, and the numbering of the
// stalls as they are loaded.
namespace PadronImportado {

// An activity's type as a file may write it: its code (1), its letter (P) or its description
// (Principal), in any case.
class TipoActividad {
public:
    explicit TipoActividad(ConexionBD& db);
    ~TipoActividad();
    // The code, or 0 when no type is written so.
    int codigo(const QString& escrito);

private:
    std::unique_ptr<Sentencia> m_buscar;
    QHash<QString, int> m_leidos;
};

class Chequeos {
public:
    // tipoRegistro: activities or stalls; cuitAgente in digits.
    Chequeos(ConexionBD& db, int tipoRegistro, const QString& cuitAgente);
    ~Chequeos();
    // The record's one message, or empty when it is acceptable.
    QString chequear(const QStringList& valores);

private:
    struct Operador {
        QSet<QString> codigos;
        bool principal = false;
        int secundarias = 0;
    };
    // The register's operator of that CUIT (digits) with its activities, or nullptr.
    Operador* operador(const QString& cuit);
    QString actividad(const QStringList& v);
    QString puesto(const QStringList& v);

    ConexionBD& m_db;
    int m_tipo;
    QString m_cuitAgente;
    QHash<QString, std::shared_ptr<Operador>> m_operadores; // null: not in the register
    std::unique_ptr<Sentencia> m_existeOperador, m_existeNaiib;
    std::unique_ptr<TipoActividad> m_tipoActividad;
};

// Adds the activities the query gives (agent's CUIT, operator's CUIT, code, type as written; run
// with parametros) to the register, each type as its code. Inside the caller's transaction; throws
// ErrorBD.
void cargarActividades(ConexionBD& db, const QString& consulta, const QVariantList& parametros);

// Adds the stalls the query gives (agent's CUIT, operator's CUIT, nave, puesto; run with
// parametros) to the register, each with its operator's next stall code. Inside the caller's
// transaction; throws ErrorBD.
void cargarPuestos(ConexionBD& db, const QString& consulta, const QVariantList& parametros);

} // namespace PadronImportado
