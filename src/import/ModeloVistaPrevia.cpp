/*
 * Feeds a table view with spreadsheet rows that were already read and the problems found in them.
 * Each load replaces the rows, the layout rows shown and the problems together inside one model
 * reset, and later answers are worked out from those members. The table has the row number first,
 * then a column per layout row that has a format, then the problem text. Problems are matched by
 * spreadsheet row number, not by position in the table.
 */
#include "ModeloVistaPrevia.h"

#include <QBrush>
#include <QColor>

ModeloVistaPrevia::ModeloVistaPrevia(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloVistaPrevia::cargar(const std::vector<FilaDiseno>& diseno, std::vector<FilaPrevia> filas,
                               QHash<int, QString> problemas) {
    beginResetModel();
    m_campos.clear();
    m_titulos.clear();
    // Keeps the layout's own index, because a row's campos has one text per layout row. With
    // formats only on layout rows 0 and 2, m_campos is {0, 2} and table column 2 reads campos[2].
    for (size_t k = 0; k < diseno.size(); ++k)
        if (!diseno[k].formato.isEmpty()) {
            m_campos.push_back(int(k));
            m_titulos << diseno[k].concepto;
        }
    m_filas = std::move(filas);
    m_problemas = std::move(problemas);
    endResetModel();
}

void ModeloVistaPrevia::vaciar() { cargar({}, {}, {}); }

int ModeloVistaPrevia::rowCount(const QModelIndex& padre) const { return padre.isValid() ? 0 : int(m_filas.size()); }

int ModeloVistaPrevia::columnCount(const QModelIndex& padre) const {
    // The two extra columns are the row number at 0 and the problems at m_campos.size() + 1, so an
    // emptied model still has both.
    return padre.isValid() ? 0 : int(m_campos.size()) + 2;
}

QVariant ModeloVistaPrevia::data(const QModelIndex& indice, int rol) const {
    if (!indice.isValid() || indice.row() >= int(m_filas.size()))
        return {};
    const FilaPrevia& fila = m_filas[size_t(indice.row())];
    const auto problema = m_problemas.constFind(fila.fila);
    const bool conProblemas = problema != m_problemas.constEnd();
    const int ultima = int(m_campos.size()) + 1;
    switch (rol) {
    case Qt::DisplayRole:
        if (indice.column() == 0)
            return fila.fila;
        if (indice.column() == ultima) {
            if (!conProblemas)
                return QString();
            // Only counted: the report lists the first problems of the file.
            return problema->isEmpty()
                       ? QStringLiteral("Con errores que el informe no lista")
                       : QString(*problema).replace(QStringLiteral("\r\n"), QStringLiteral(" ")).simplified();
        }
        // Table column 1 is m_campos[0]. value() gives an empty text when the row carries fewer
        // texts than the layout has rows.
        return fila.campos.value(m_campos[size_t(indice.column() - 1)]);
    case Qt::ToolTipRole:
        if (indice.column() == ultima && conProblemas && !problema->isEmpty())
            return QString(*problema).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed();
        return {};
    case Qt::BackgroundRole:
        return conProblemas ? QBrush(QColor(255, 215, 215)) : QVariant();
    case Qt::TextAlignmentRole:
        return indice.column() == 0 ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    case kRolConProblemas:
        return conProblemas ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return {};
    }
}

QVariant ModeloVistaPrevia::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion != Qt::Horizontal || rol != Qt::DisplayRole)
        return {};
    if (seccion == 0)
        return QStringLiteral("Fila");
    if (seccion == int(m_campos.size()) + 1)
        return QStringLiteral("Problemas");
    return m_titulos.value(seccion - 1);
}
