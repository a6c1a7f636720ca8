#pragma once

#include "ModeloRecordset.h"

#include <QTableView>

// The grid of a maintenance screen over its recordset: selecting a row moves the recordset
// there and raises Reposition; a heading click raises HeadClick with the 0-based column.
class GrillaDatos : public QTableView {
    Q_OBJECT
public:
    explicit GrillaDatos(QWidget* padre = nullptr);

    // Adds or removes columns to the given ones and sets their captions, fields, widths,
    // alignments and formats.
    void configurarColumnas(std::vector<ColumnaGrilla> columnas);
    const std::vector<ColumnaGrilla>& columnas() const { return m_modelo->columnas(); }
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return m_modelo->recordset(); }
    ModeloRecordset* modelo() const { return m_modelo; }

    // After the rows changed: reread them and follow the recordset's current row.
    void refrescar();
    // After the recordset moved by code: select its current row and raise Reposition.
    void seguirRecordset();
    // Shows the ordering mark on a column (0-based), descending or not; -1 clears it.
    void marcarOrden(int columna, bool descendente);

Q_SIGNALS:
    void Reposition();
    void HeadClick(int columna);

private:
    void alCambiarFila(const QModelIndex& actual, const QModelIndex& anterior);
    void aplicarAnchos();

    ModeloRecordset* m_modelo;
    bool m_moviendo = false;
};
