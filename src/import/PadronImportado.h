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
    std::unique_ptr<Sentencia> m_existeOperador, m_existeNaiib, m_existeTipo;
};

// Adds the stalls the query gives (agent's CUIT, operator's CUIT, nave, puesto; run with
// parametros) to the register, each with its operator's next stall code. Inside the caller's
// transaction; throws ErrorBD.
void cargarPuestos(ConexionBD& db, const QString& consulta, const QVariantList& parametros);

} // namespace PadronImportado
