#pragma once

#include <QAbstractTableModel>
#include <vector>

class Recordset;

// One column of a grid over a recordset, as the screens describe it.
struct ColumnaGrilla {
    QString titulo;
    QString campo;
    int anchoTwips = 1500;
    Qt::Alignment alineacion = Qt::AlignLeft;
    QString formato; // "##-########-#", "#,###,###,##0.00", ...
};

// Twips of the old screens to pixels: 15 twips a pixel.
inline int twipsAPixeles(int twips) { return (twips + 7) / 15; }

// The rows of a recordset as a table: cells are formatted when they are painted, so a list of
// any length costs only what is on the screen.
class ModeloRecordset : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloRecordset(QObject* padre = nullptr);

    void setColumnas(std::vector<ColumnaGrilla> columnas);
    const std::vector<ColumnaGrilla>& columnas() const { return m_columnas; }
    void setRecordset(Recordset* rs);
    Recordset* recordset() const { return m_rs; }
    // After the recordset changed its rows (requery, add, delete).
    void refrescar();

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol) const override;

    // The text a cell shows for a value.
    static QString textoCelda(const QVariant& valor, const QString& formato);

private:
    void resolverCampos();

    Recordset* m_rs = nullptr;
    std::vector<ColumnaGrilla> m_columnas;
    std::vector<int> m_indices; // column of the recordset for each grid column, -1 when missing
};
