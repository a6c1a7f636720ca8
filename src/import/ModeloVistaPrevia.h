#pragma once

#include "MapeoColumnas.h"

#include <QAbstractTableModel>
#include <QHash>

// Every row of a spreadsheet as the verification read it: its row number, the text of each field
// and, for a row with problems, those the report lists, the row marked in red.
class ModeloVistaPrevia : public QAbstractTableModel {
    Q_OBJECT
public:
    // Answers "1" for a row with problems, "0" otherwise (the filter of "only rows with problems").
    static constexpr int kRolConProblemas = Qt::UserRole + 1;

    explicit ModeloVistaPrevia(QObject* padre = nullptr);
    void cargar(const std::vector<FilaDiseno>& diseno, std::vector<FilaPrevia> filas, QHash<int, QString> problemas);
    void vaciar();
    int filasConProblemas() const { return int(m_problemas.size()); }

    int rowCount(const QModelIndex& padre = {}) const override;
    int columnCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& indice, int rol = Qt::DisplayRole) const override;
    QVariant headerData(int seccion, Qt::Orientation orientacion, int rol = Qt::DisplayRole) const override;

private:
    std::vector<int> m_campos; // layout rows shown, in order
    QStringList m_titulos;
    std::vector<FilaPrevia> m_filas;
    QHash<int, QString> m_problemas;
};
