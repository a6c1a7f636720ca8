#pragma once

#include "ModeloRecordset.h"
#include "common/Rechazo.h"

#include <QVariantList>

class ConexionBD;
class Recordset;

// What a screen gives its maintenance list: the rows, the grid's columns, its own checks and what
// the bound fields do not carry. Everything else of the list's life is the list's.
class ReglasLista {
public:
    virtual ~ReglasLista() = default;

    virtual QString tabla() const = 0;
    // The condition of the rows (program text: digits only) with its values.
    virtual QString condicion() const { return {}; }
    virtual QVariantList parametros() const { return {}; }
    // The rows' SELECT without its order: every column of the table under the condition, unless
    // the list shows a query of its own (a join with descriptions).
    virtual QString consulta() const;
    virtual std::vector<ColumnaGrilla> columnas() const = 0;
    // The order the list opens in when it is not its first column's (no heading is marked then).
    virtual QString ordenInicial() const { return {}; }
    // The ORDER BY of a heading (its column from 1, negative descending) when it is not the
    // column's own field alone; empty for that.
    virtual QString ordenDeColumna(int columnaOrden) const { return {}; }
    // The table the record search looks into (the list's own, unless it is a view).
    virtual QString tablaBusqueda() const { return tabla(); }
    virtual QString preguntaEliminar() const = 0;

    // The screen's own checks, after the required fields. actual is the row being modified, or
    // nullptr while adding.
    virtual Rechazo validar(const Recordset* actual) { return {}; }
    // Key columns and what the bound fields do not carry, on the row being added or edited (before
    // the change, the row still holds its stored values). Runs inside the save's transaction.
    virtual void asignar(Recordset& rs, bool agregando) {}
    // Fields the screen fills itself from the current row, and empties.
    virtual void mostrar(const Recordset& rs) {}
    virtual void limpiar() {}
    // Deletes the current row; the default deletes its dependent rows, then the row, in one transaction.
    virtual bool eliminar(ConexionBD& db, Recordset& rs);
    // Dependent rows of the current row, deleted in the same transaction before it.
    virtual void eliminarDependientes(Recordset& rs) {}
    // A list over a view with descriptions is read again after a save, so the grid shows them.
    virtual bool releerAlGuardar() const { return false; }
    // The Tag of the Add button for a list of that many rows (screens with a limit, read-only twins).
    virtual QString tagAgregar(int filas) const;
    // Agregar shown but not pressable: the list reached its limit.
    static QString tagAgregarAlLimite() { return QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=99;"); }
    // IMPORTAR: true when rows may have come in.
    virtual bool importar() { return false; }
};
