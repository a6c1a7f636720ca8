#pragma once

#include "Campo.h"

#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;
class ConexionBD;

// A prepared statement with its values bound; throws ErrorBD as the connection does.
class Sentencia {
public:
    Sentencia(const ConexionBD& conexion, const QString& sql, const QVariantList& parametros = {});
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // true while there is a row; false once the statement is done.
    bool siguiente();
    int columnas() const;
    QString nombre(int i) const;
    QString declarado(int i) const;
    QString tablaOrigen(int i) const;
    QString columnaOrigen(int i) const;
    QString baseOrigen(int i) const;
    QVariant valor(int i, TipoCampo tipo) const;
    QVariant valor(int i) const { return valor(i, tipoDesdeDeclarado(declarado(i))); }
    // Text left over after the first statement of the SQL given.
    const QString& resto() const { return m_resto; }

    static void vincular(sqlite3_stmt* st, int indice, const QVariant& valor);

private:
    const ConexionBD& m_conexion;
    sqlite3_stmt* m_st = nullptr;
    QString m_resto;
};
