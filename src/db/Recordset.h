#pragma once

#include "Campo.h"

#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class ConexionBD;

// A snapshot of a query's rows with a current position, bookmarks and search. Changes made
// with AddNew/Edit and Update, and Delete, are written to the query's base table (the table of
// its first column) and located there by its primary key.
class Recordset {
public:
    using Marcador = qint64;
    using Criterio = std::function<bool(const Recordset&)>;
    enum class Modo { Ninguno, Edicion, Alta };

    Recordset(ConexionBD& conexion, QString sql, QVariantList parametros, bool soloLectura);

    // Navigation. Before the first row, position is -1; after the last, RecordCount().
    int RecordCount() const { return int(m_filas.size()); }
    bool AlPrincipio() const { return m_pos < 0 || m_filas.empty(); }
    bool AlFinal() const { return m_pos >= RecordCount() || m_filas.empty(); }
    bool HayActual() const { return m_pos >= 0 && m_pos < RecordCount(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    int AbsolutePosition() const { return HayActual() ? m_pos : -1; }
    void setAbsolutePosition(int posicion);

    // Columns, matched without regard to case.
    int CantidadCampos() const { return int(m_campos.size()); }
    QString NombreCampo(int i) const { return m_campos[i].nombre; }
    TipoCampo Tipo(int i) const { return m_campos[i].tipo; }
    int IndiceCampo(const QString& nombre) const;
    bool TieneCampo(const QString& nombre) const { return IndiceCampo(nombre) >= 0; }
    QVariant Valor(int i) const;
    QVariant Valor(const QString& nombre) const;
    QVariant ValorEn(int fila, int columna) const { return m_filas[fila].valores.value(columna); }
    // While adding or editing.
    void Asignar(const QString& nombre, const QVariant& valor);

    Marcador Bookmark() const;
    void IrA(Marcador marcador);
    Marcador LastModified() const { return m_ultimoModificado; }
    int PosicionDe(Marcador marcador) const;

    bool FindFirst(const Criterio& criterio);
    bool FindNext(const Criterio& criterio);
    bool FindPrevious(const Criterio& criterio);
    bool FindLast(const Criterio& criterio);
    bool NoMatch() const { return m_sinCoincidencia; }
    static Criterio Igual(const QString& campo, const QVariant& valor);

    bool Actualizable() const { return !m_soloLectura && !m_tablaBase.isEmpty(); }
    const QString& TablaBase() const { return m_tablaBase; }
    Modo EditMode() const { return m_modo; }
    void AddNew();
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    void Requery();

    ConexionBD& conexion() const { return m_conexion; }

private:
    struct Columna {
        QString nombre;
        TipoCampo tipo = TipoCampo::Otro;
        QString origen; // column of the base table, empty when computed or from another table
    };
    struct Fila {
        Marcador id;
        QVariantList valores;
    };

    void cargar();
    void exigirActual() const;
    void exigirActualizable() const;
    bool buscarDesde(int desde, int paso, const Criterio& criterio);
    qint64 rowidDe(const Fila& fila) const;
    void releer(Fila& fila, qint64 rowid);

    ConexionBD& m_conexion;
    QString m_sql;
    QVariantList m_parametros;
    bool m_soloLectura;
    std::vector<Columna> m_campos;
    std::vector<Fila> m_filas;
    QString m_tablaBase;
    QStringList m_clave;
    int m_pos = -1;
    Marcador m_proximoId = 1;
    Marcador m_ultimoModificado = 0;
    bool m_sinCoincidencia = false;
    Modo m_modo = Modo::Ninguno;
    Fila m_buffer;
    std::vector<bool> m_asignados;
};
