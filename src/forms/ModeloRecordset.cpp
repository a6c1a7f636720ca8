/*
 * Shows a recordset as a flat Qt table without copying its rows. Field names are turned into
 * positions when the columns or the recordset are set and again in refrescar, and data then reads
 * by position. Those three calls reset the model, so attached views drop their selection and
 * current cell. The recordset is not owned: it has to outlive its use here or be replaced through
 * setRecordset.
 */
#include "ModeloRecordset.h"

#include "common/Regional.h"
#include "db/Recordset.h"

#include <QDate>
#include <QDateTime>

ModeloRecordset::ModeloRecordset(QObject* padre) : QAbstractTableModel(padre) {}

void ModeloRecordset::setColumnas(std::vector<ColumnaGrilla> columnas) {
    beginResetModel();
    m_columnas = std::move(columnas);
    resolverCampos();
    endResetModel();
}

void ModeloRecordset::setRecordset(Recordset* rs) {
    beginResetModel();
    m_rs = rs;
    resolverCampos();
    endResetModel();
}

void ModeloRecordset::refrescar() {
    beginResetModel();
    resolverCampos();
    endResetModel();
}

// Keeps m_indices the same length as m_columnas, even without a recordset, because data indexes
// both with the same column number.
void ModeloRecordset::resolverCampos() {
    m_indices.assign(m_columnas.size(), -1);
    if (!m_rs)
        return;
    for (size_t i = 0; i < m_columnas.size(); ++i)
        m_indices[i] = m_rs->IndiceCampo(m_columnas[i].campo);
}

// A valid parent is a cell, and cells of a table have no children.
int ModeloRecordset::rowCount(const QModelIndex& padre) const {
    return padre.isValid() || !m_rs ? 0 : m_rs->RecordCount();
}

int ModeloRecordset::columnCount(const QModelIndex& padre) const {
    return padre.isValid() ? 0 : int(m_columnas.size());
}

// Dates and booleans are settled first and ignore the format.
QString ModeloRecordset::textoCelda(const QVariant& valor, const QString& formato) {
    if (!valor.isValid() || valor.isNull())
        return {};
    const int tipo = valor.typeId();
    if (tipo == QMetaType::QDate)
        return Regional::fecha(valor.toDate());
    if (tipo == QMetaType::QDateTime)
        return Regional::fecha(valor.toDateTime().date());
    if (tipo == QMetaType::Bool)
        return valor.toBool() ? QStringLiteral("Sí") : QStringLiteral("No");
    if (formato.isEmpty()) {
        // With a comma as the decimal setting, 3.5 shows as "3,50"; integers fall through to their
        // plain text.
        if (tipo == QMetaType::Double)
            return QString::number(valor.toDouble(), 'f', 2).replace(QLatin1Char('.'), Regional::ajustes().decimal);
        return valor.toString();
    }
    // Numbers kept as text (CUITs) take the format too; other text is shown as it is.
    bool ok = false;
    const double numero = tipo == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok) : valor.toDouble(&ok);
    if (!ok)
        return valor.toString();
    return Regional::formatear(numero, formato);
}

QVariant ModeloRecordset::data(const QModelIndex& indice, int rol) const {
    if (!m_rs || !indice.isValid() || indice.row() >= m_rs->RecordCount())
        return {};
    const int c = indice.column();
    // The tooltip repeats the cell's text, so a value cut by a narrow column can still be read.
    if (rol == Qt::DisplayRole || rol == Qt::ToolTipRole) {
        const int campo = m_indices[c];
        return campo < 0 ? QVariant() : QVariant(textoCelda(m_rs->ValorEn(indice.row(), campo), m_columnas[c].formato));
    }
    if (rol == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columnas[c].alineacion | Qt::AlignVCenter);
    return {};
}

QVariant ModeloRecordset::headerData(int seccion, Qt::Orientation orientacion, int rol) const {
    if (orientacion == Qt::Horizontal && seccion >= 0 && seccion < int(m_columnas.size())) {
        if (rol == Qt::DisplayRole)
            return m_columnas[seccion].titulo;
        if (rol == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::AlignCenter);
    }
    // An empty text replaces the row numbers the base class would give.
    if (orientacion == Qt::Vertical && rol == Qt::DisplayRole)
        return QString();
    return QAbstractTableModel::headerData(seccion, orientacion, rol);
}
