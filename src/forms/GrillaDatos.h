#pragma once

#include "ModeloRecordset.h"

#include <QTableView>

// The grid of a maintenance screen over its recordset: selecting a row moves the recordset
// there and raises Reposition; a heading click raises HeadClick with the 0-based column. The
// columns keep their given widths at least, are as wide as their heading and the values on view,
// and one of them (the widest given, unless told) fills whatever room is left.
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
    // A fixed grid keeps its current row: clicks, keys and headings do not move it (while the row
    // is being added or modified).
    void setFija(bool fija) { m_fija = fija; }
    bool fija() const { return m_fija; }
    // The column that takes whatever room is left (by default the last one shown).
    void setColumnaElastica(int columna) { m_elastica = columna; }
    // Shows the ordering mark on a column (0-based), descending or not; -1 clears it.
    void marcarOrden(int columna, bool descendente);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

Q_SIGNALS:
    void Reposition();
    void HeadClick(int columna);

private:
    void alCambiarFila(const QModelIndex& actual, const QModelIndex& anterior);
    void aplicarAnchos();
    void ajustarAValores(bool soloCrecer = false);
    void estirarElastica();
    int elastica() const;
    int anchoEncabezado(int columna) const;
    int anchoValores(int columna) const;

    ModeloRecordset* m_modelo;
    std::vector<int> m_anchos; // the given widths, each column's least
    bool m_moviendo = false;
    bool m_fija = false;
    bool m_ajustando = false;
    int m_elastica = -1;
};
