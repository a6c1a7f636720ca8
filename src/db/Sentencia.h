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
    // Prepared once, its values given on every run with ejecutar or reiniciar.
    struct Preparada {};
    Sentencia(const ConexionBD& conexion, const QString& sql, Preparada);
    ~Sentencia();
    Sentencia(const Sentencia&) = delete;
    Sentencia& operator=(const Sentencia&) = delete;

    // true while there is a row; false once the statement is done.
    bool siguiente();
    // Runs the same statement again with other values (hot loops prepare once).
    void reiniciar(const QVariantList& parametros);
    // Runs it to the end; answers whether it gave a row.
    bool ejecutar(const QVariantList& parametros);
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
    // The engine's statement, for loops that read its columns as they are stored.
    sqlite3_stmt* handle() const { return m_st; }

private:
    void preparar(const QString& sql);

    const ConexionBD& m_conexion;
    sqlite3_stmt* m_st = nullptr;
    QString m_resto;
};
