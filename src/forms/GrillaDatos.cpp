#include "GrillaDatos.h"

#include "db/Recordset.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

GrillaDatos::GrillaDatos(QWidget* padre) : QTableView(padre), m_modelo(new ModeloRecordset(this)) {
    setModel(m_modelo);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    // Tab leaves the grid for the next control, as in every other box of a screen.
    setTabKeyNavigation(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    // Fixed row heights keep long lists cheap: nothing is measured row by row.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(14);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSortIndicatorShown(false);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GrillaDatos::HeadClick);
    // A column the user narrows or widens gives its room to, or takes it from, the last one.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna) {
        if (columna + 1 < int(m_anchos.size()))
            estirarElastica();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GrillaDatos::alCambiarFila);
}

void GrillaDatos::configurarColumnas(std::vector<ColumnaGrilla> columnas) {
    m_modelo->setColumnas(std::move(columnas));
    aplicarAnchos();
    seguirRecordset();
}

void GrillaDatos::aplicarAnchos() {
    // The widths were set for a smaller font than ours: a formatted column never gets narrower
    // than its widest value, so a CUIT is never cut, and no column hides its heading.
    const auto& cs = m_modelo->columnas();
    m_anchos.assign(cs.size(), 0);
    int total = 0;
    for (int i = 0; i < int(cs.size()); ++i) {
        int ancho = twipsAPixeles(cs[i].anchoTwips);
        if (!cs[i].formato.isEmpty()) {
            QString muestra = cs[i].formato;
            muestra.replace(QLatin1Char('#'), QLatin1Char('0'));
            ancho = qMax(ancho, fontMetrics().horizontalAdvance(muestra) + 12);
        }
        // Nor narrower than its heading, with room for the ordering mark.
        const QFontMetrics encabezado(horizontalHeader()->font());
        ancho = qMax(ancho, encabezado.horizontalAdvance(cs[i].titulo) + 22);
        m_anchos[i] = ancho;
        setColumnWidth(i, ancho);
        total += ancho;
    }
    setMinimumWidth(total + verticalHeader()->width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 2);
    estirarElastica();
}

void GrillaDatos::estirarElastica() {
    int elastica = m_elastica;
    if (elastica < 0 || elastica >= int(m_anchos.size()) || isColumnHidden(elastica)) {
        elastica = int(m_anchos.size()) - 1;
        while (elastica >= 0 && isColumnHidden(elastica))
            --elastica;
    }
    if (elastica < 0)
        return;
    int otras = 0;
    for (int i = 0; i < int(m_anchos.size()); ++i)
        if (i != elastica && !isColumnHidden(i))
            otras += columnWidth(i);
    const int ancho = qMax(m_anchos[elastica], viewport()->width() - otras);
    if (columnWidth(elastica) != ancho)
        setColumnWidth(elastica, ancho);
}

void GrillaDatos::resizeEvent(QResizeEvent* evento) {
    QTableView::resizeEvent(evento);
    estirarElastica();
}

void GrillaDatos::setRecordset(Recordset* rs) {
    m_modelo->setRecordset(rs);
    aplicarAnchos();
    seguirRecordset();
}

void GrillaDatos::refrescar() {
    m_modelo->refrescar();
    aplicarAnchos();
    seguirRecordset();
}

void GrillaDatos::seguirRecordset() {
    Recordset* rs = recordset();
    m_moviendo = true;
    if (rs && rs->HayActual()) {
        const QModelIndex i = m_modelo->index(rs->AbsolutePosition(), 0);
        selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(i);
    } else {
        selectionModel()->clear();
    }
    m_moviendo = false;
    Q_EMIT Reposition();
}

void GrillaDatos::alCambiarFila(const QModelIndex& actual, const QModelIndex&) {
    if (m_moviendo)
        return;
    Recordset* rs = recordset();
    if (!rs || !actual.isValid() || actual.row() >= rs->RecordCount())
        return;
    if (rs->AbsolutePosition() == actual.row())
        return;
    if (m_fija) {
        // Whatever moved the selection, the recordset stays on the row being edited.
        m_moviendo = true;
        selectionModel()->setCurrentIndex(m_modelo->index(rs->AbsolutePosition(), 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_moviendo = false;
        return;
    }
    rs->setAbsolutePosition(actual.row());
    Q_EMIT Reposition();
}

void GrillaDatos::mousePressEvent(QMouseEvent* evento) {
    if (m_fija) {
        evento->accept();
        return;
    }
    QTableView::mousePressEvent(evento);
}

void GrillaDatos::mouseDoubleClickEvent(QMouseEvent* evento) {
    if (m_fija) {
        evento->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(evento);
}

void GrillaDatos::keyPressEvent(QKeyEvent* evento) {
    // Enter, Escape and Tab go on to the screen; moving keys do nothing on a fixed grid.
    if (m_fija || evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter ||
        evento->key() == Qt::Key_Escape) {
        if (evento->key() == Qt::Key_Tab || evento->key() == Qt::Key_Backtab) {
            QTableView::keyPressEvent(evento);
            return;
        }
        evento->ignore();
        return;
    }
    QTableView::keyPressEvent(evento);
}

void GrillaDatos::marcarOrden(int columna, bool descendente) {
    horizontalHeader()->setSortIndicatorShown(columna >= 0);
    if (columna >= 0)
        horizontalHeader()->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}
