#include "GrillaDatos.h"

#include "ExportarGrilla.h"
#include "db/Recordset.h"

#include <QAction>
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
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setStretchLastSection(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GrillaDatos::HeadClick);
    // A column the user narrows or widens gives its room to, or takes it from, the last one.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna) {
        if (!m_ajustando && columna != elastica())
            estirarElastica();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &GrillaDatos::alCambiarFila);
    // Every grid's rows can go to a spreadsheet (its context menu, or the menu key).
    auto* exportar = new QAction(QStringLiteral("Exportar…"), this);
    exportar->setObjectName(QStringLiteral("accExportar"));
    connect(exportar, &QAction::triggered, this, [this] { ExportarGrilla::exportar(this); });
    addAction(exportar);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void GrillaDatos::configurarColumnas(std::vector<ColumnaGrilla> columnas) {
    m_modelo->setColumnas(std::move(columnas));
    aplicarAnchos();
    seguirRecordset();
}

int GrillaDatos::anchoEncabezado(int columna) const {
    // The header measures with room for the ordering mark: it is always shown, on no column or on one.
    return horizontalHeader()->sectionSizeHint(columna);
}

int GrillaDatos::anchoValores(int columna) const {
    // Only the rows on view are measured: a long list costs no more than a short one.
    const int filas = m_modelo->rowCount();
    if (filas == 0)
        return 0;
    const int primera = qMax(0, rowAt(0));
    int ultima = rowAt(viewport()->height() - 1);
    if (ultima < 0)
        ultima = filas - 1;
    ultima = qMin(ultima, primera + 60);
    int ancho = 0;
    for (int fila = primera; fila <= ultima; ++fila)
        ancho = qMax(ancho, sizeHintForIndex(m_modelo->index(fila, columna)).width());
    return ancho + (showGrid() ? 1 : 0);
}

int GrillaDatos::elastica() const {
    // Unless told, the room left goes to the column meant for the longest texts: the widest one given.
    if (m_elastica >= 0 && m_elastica < int(m_anchos.size()) && !isColumnHidden(m_elastica))
        return m_elastica;
    const auto& cs = m_modelo->columnas();
    int elegida = -1;
    for (int i = 0; i < int(cs.size()); ++i)
        if (!isColumnHidden(i) && (elegida < 0 || cs[i].anchoTwips > cs[elegida].anchoTwips))
            elegida = i;
    return elegida;
}

void GrillaDatos::aplicarAnchos() {
    // The widths were set for a smaller font than ours: a column is never narrower than its heading,
    // nor a formatted one than its widest value, so a CUIT is never cut.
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
        ancho = qMax(ancho, anchoEncabezado(i));
        m_anchos[i] = ancho;
        total += ancho;
    }
    // The least width comes from the columns alone, never from the rows: new rows do not grow the window.
    setMinimumWidth(total + verticalHeader()->width() + 2 * frameWidth() + verticalScrollBar()->sizeHint().width() + 2);
    ajustarAValores();
}

void GrillaDatos::ajustarAValores(bool soloCrecer) {
    // Every column shows its values whole; the one that takes the room left may still grow.
    // Scrolling or resizing only widens, so that the columns do not jump back and forth.
    m_ajustando = true;
    for (int i = 0; i < int(m_anchos.size()); ++i) {
        const int ancho = qMax(m_anchos[i], anchoValores(i));
        if (!soloCrecer || ancho > columnWidth(i))
            setColumnWidth(i, ancho);
    }
    m_ajustando = false;
    estirarElastica();
}

void GrillaDatos::estirarElastica() {
    const int columna = elastica();
    if (columna < 0)
        return;
    int otras = 0;
    for (int i = 0; i < int(m_anchos.size()); ++i)
        if (i != columna && !isColumnHidden(i))
            otras += columnWidth(i);
    const int ancho = qMax(qMax(m_anchos[columna], anchoValores(columna)), viewport()->width() - otras);
    if (columnWidth(columna) != ancho)
        setColumnWidth(columna, ancho);
}

void GrillaDatos::resizeEvent(QResizeEvent* evento) {
    QTableView::resizeEvent(evento);
    ajustarAValores(true);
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

void GrillaDatos::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Rows scrolled into view may hold wider values.
    if (dy != 0 && !m_ajustando)
        ajustarAValores(true);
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
    horizontalHeader()->setSortIndicator(columna, descendente ? Qt::DescendingOrder : Qt::AscendingOrder);
}
