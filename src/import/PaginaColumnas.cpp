/*
 * Lets the user match a spreadsheet's columns with a layout's fields, showing a first piece of
 * data for each. abrir sets everything up: it reads a sample of one sheet into m_muestra and makes
 * a combo for each layout row that has a format. m_filasDiseno and m_combos run in parallel,
 * indexed by grid row, and translate between the grid and the layout. Changing the sheet rereads
 * the sample; that, or changing the heading row, proposes the columns again and refills the
 * combos. mapeo reads the outcome back from the widgets.
 */
#include "PaginaColumnas.h"

#include "forms/Mensajes.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem* celda(const QString& texto) {
    auto* i = new QTableWidgetItem(texto);
    // Enabled only: the cell can be neither selected nor edited. The grid takes ownership of it
    // through setItem.
    i->setFlags(Qt::ItemIsEnabled);
    return i;
}

} // namespace

PaginaColumnas::PaginaColumnas(QWidget* padre) : QGroupBox(QStringLiteral("Columnas de la planilla"), padre) {
    setObjectName(QStringLiteral("fmeColumnas"));
    m_lblArchivo = new QLabel(this);
    m_lblArchivo->setObjectName(QStringLiteral("lblArchivoPlanilla"));
    m_lblHoja = new QLabel(QStringLiteral("&Hoja:"), this);
    m_lblHoja->setObjectName(QStringLiteral("lblHoja"));
    m_cboHoja = new QComboBox(this);
    m_cboHoja->setObjectName(QStringLiteral("cboHoja"));
    m_cboHoja->setMinimumWidth(160);
    m_lblHoja->setBuddy(m_cboHoja);
    auto* lblFila = new QLabel(QStringLiteral("&Fila de encabezados:"), this);
    lblFila->setObjectName(QStringLiteral("lblFilaEncabezado"));
    m_txtFilaEncabezado = new QSpinBox(this);
    m_txtFilaEncabezado->setObjectName(QStringLiteral("txtFilaEncabezado"));
    // The headings are taken from the sample, so their row must lie within it, and stopping one
    // short leaves room for a data row below. The minimum, 0, is shown as "Ninguna".
    m_txtFilaEncabezado->setRange(0, kFilasMuestra - 1);
    m_txtFilaEncabezado->setSpecialValueText(QStringLiteral("Ninguna"));
    m_txtFilaEncabezado->setToolTip(QStringLiteral("Los datos empiezan en la fila siguiente"));
    lblFila->setBuddy(m_txtFilaEncabezado);

    m_grdColumnas = new QTableWidget(0, 3, this);
    m_grdColumnas->setObjectName(QStringLiteral("grdColumnas"));
    m_grdColumnas->setAccessibleName(QStringLiteral("Columna de cada campo"));
    m_grdColumnas->setHorizontalHeaderLabels(
        {QStringLiteral("Campo"), QStringLiteral("Columna de la planilla"), QStringLiteral("Primer dato")});
    m_grdColumnas->verticalHeader()->hide();
    m_grdColumnas->verticalHeader()->setDefaultSectionSize(24);
    m_grdColumnas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdColumnas->setSelectionMode(QAbstractItemView::NoSelection);
    m_grdColumnas->setWordWrap(false);
    m_grdColumnas->setColumnWidth(0, 200);
    m_grdColumnas->setColumnWidth(1, 200);
    m_grdColumnas->horizontalHeader()->setStretchLastSection(true);

    auto* nota = new QLabel(QStringLiteral("* Los campos en rojo son REQUERIDOS"), this);
    nota->setObjectName(QStringLiteral("lblRequeridosPlanilla"));
    nota->setStyleSheet(QStringLiteral("color: #ff0000;"));

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(m_lblHoja);
    arriba->addWidget(m_cboHoja);
    arriba->addSpacing(12);
    arriba->addWidget(lblFila);
    arriba->addWidget(m_txtFilaEncabezado);
    arriba->addStretch();
    auto* todo = new QVBoxLayout(this);
    todo->addWidget(m_lblArchivo);
    todo->addLayout(arriba);
    todo->addWidget(m_grdColumnas, 1);
    todo->addWidget(nota);

    connect(m_cboHoja, &QComboBox::currentIndexChanged, this, [this] { alCambiarHoja(); });
    connect(m_txtFilaEncabezado, &QSpinBox::valueChanged, this, [this] { alCambiarFila(); });
}

bool PaginaColumnas::abrir(const QString& ruta, const std::vector<FilaDiseno>& diseno,
                           const std::optional<Mapeo::Recordado>& recordado, QString* error) {
    QStringList hojas;
    // Only an XLSX book has sheets to list. For other files hojas stays empty, the sheet name is
    // empty and the sheet choice is hidden.
    if (Planilla::claseDe(ruta) == Planilla::Clase::Xlsx) {
        hojas = Planilla::hojas(ruta, error);
        if (hojas.isEmpty())
            return false;
    }
    // The remembered sheet is used only if this book has one of that name; otherwise the first is.
    const QString hoja = recordado && hojas.contains(recordado->hoja) ? recordado->hoja : hojas.value(0);
    // leerHoja reads from m_ruta, so the new path is set before the call and put back if it fails.
    // As nothing else has changed by then, the page goes on with the file it had.
    const QString rutaAnterior = m_ruta;
    m_ruta = ruta;
    if (!leerHoja(hoja, error)) {
        m_ruta = rutaAnterior;
        return false;
    }
    m_diseno = diseno;
    m_recordado = recordado;
    // Filling these widgets emits the same signals as a user's change. The flag keeps the handlers
    // from rereading the sheet and refilling combos that do not yet match the new layout; the call
    // to alCambiarFila at the end does that work once.
    m_llenando = true;
    m_cboHoja->clear();
    m_cboHoja->addItems(hojas);
    m_cboHoja->setCurrentText(hoja);
    m_lblHoja->setVisible(!hojas.isEmpty());
    m_cboHoja->setVisible(!hojas.isEmpty());
    // A remembered heading row beyond the sample is brought down to the last one the box accepts.
    m_txtFilaEncabezado->setValue(recordado ? qMin(recordado->filaEncabezado, kFilasMuestra - 1) : 1);
    m_lblArchivo->setText(QStringLiteral("Archivo: ") + QFileInfo(ruta).fileName());
    m_llenando = false;

    m_filasDiseno.clear();
    m_combos.clear();
    for (size_t k = 0; k < m_diseno.size(); ++k)
        if (!m_diseno[k].formato.isEmpty())
            m_filasDiseno.push_back(int(k));
    m_grdColumnas->setRowCount(int(m_filasDiseno.size()));
    for (int i = 0; i < int(m_filasDiseno.size()); ++i) {
        const FilaDiseno& f = m_diseno[size_t(m_filasDiseno[i])];
        auto* concepto = celda(f.concepto);
        concepto->setToolTip(f.campo);
        if (f.requerido)
            concepto->setForeground(QColor(255, 0, 0));
        m_grdColumnas->setItem(i, 0, concepto);
        auto* combo = new QComboBox(m_grdColumnas);
        // The name carries the layout's index, not the grid's: layout row 2 shown in grid row 1 is
        // cboColumna_2.
        combo->setObjectName(QStringLiteral("cboColumna_%1").arg(m_filasDiseno[i]));
        combo->setAccessibleName(QStringLiteral("Columna de ") + f.concepto);
        // The grid owns the combo and deletes the one a previous opening left in this cell, so
        // m_combos holds plain pointers.
        m_grdColumnas->setCellWidget(i, 1, combo);
        m_combos.push_back(combo);
        m_grdColumnas->setItem(i, 2, celda(QString()));
        connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { mostrarPrimerDato(i); });
    }
    alCambiarFila();
    return true;
}

bool PaginaColumnas::leerHoja(const QString& hoja, QString* error) {
    // Read into a local first, so that a failure leaves the current sample as it was.
    std::vector<FilaPlanilla> muestra;
    if (!Planilla::primeras(m_ruta, hoja, kFilasMuestra, muestra, error))
        return false;
    m_muestra = std::move(muestra);
    return true;
}

void PaginaColumnas::alCambiarHoja() {
    if (m_llenando)
        return;
    QString error;
    if (!leerHoja(m_cboHoja->currentText(), &error)) {
        Mensajes::MostrarError(error, m_cboHoja);
        // The old sample belongs to another sheet; dropping it keeps its headings and data from
        // showing under the new name.
        m_muestra.clear();
    }
    alCambiarFila();
}

void PaginaColumnas::alCambiarFila() {
    if (m_llenando)
        return;
    // The proposal replaces whatever the user had chosen in the combos, since other headings may
    // move every column.
    llenarColumnas(Mapeo::propuesta(m_recordado, m_diseno, encabezados()));
}

void PaginaColumnas::llenarColumnas(const std::vector<int>& columnas) {
    // Offers as many columns as the widest sampled row has, up to kColumnasOfrecidas: headings of
    // 5 cells over data of 7 offer 7 if the limit allows.
    int cuantas = int(encabezados().size());
    for (const FilaPlanilla& f : m_muestra)
        cuantas = qMax(cuantas, int(f.celdas.size()));
    cuantas = qMin(cuantas, kColumnasOfrecidas);
    const QStringList titulos = encabezados();
    for (int i = 0; i < int(m_filasDiseno.size()); ++i) {
        QComboBox* combo = m_combos[size_t(i)];
        // Clearing and filling would otherwise run mostrarPrimerDato on passing selections; it is
        // called once below, when the choice is final.
        const QSignalBlocker bloqueo(combo);
        combo->clear();
        combo->addItem(QStringLiteral("(ninguna)"), -1);
        for (int c = 0; c < cuantas; ++c)
            combo->addItem(Mapeo::nombreColumna(c, titulos), c);
        const int elegida = columnas[size_t(m_filasDiseno[i])];
        // findData gives -1 for a column that is not offered, and qMax turns that into item 0,
        // "(ninguna)".
        combo->setCurrentIndex(qMax(0, combo->findData(elegida)));
        mostrarPrimerDato(i);
    }
}

// Shows the cell from the first sampled row below the headings that is not wholly blank. With
// headings in row 2 and row 3 blank, it is row 4's, even if this column is empty there.
void PaginaColumnas::mostrarPrimerDato(int filaGrilla) {
    const int columna = m_combos[size_t(filaGrilla)]->currentData().toInt();
    QString dato;
    for (const FilaPlanilla& f : m_muestra) {
        if (f.numero <= m_txtFilaEncabezado->value())
            continue;
        bool blanca = true;
        for (const QString& c : f.celdas)
            blanca = blanca && c.trimmed().isEmpty();
        if (blanca)
            continue;
        dato = columna >= 0 ? f.celdas.value(columna) : QString();
        break;
    }
    if (QTableWidgetItem* i = m_grdColumnas->item(filaGrilla, 2))
        i->setText(dato.simplified());
}

void PaginaColumnas::enfocar() {
    // The sheet gets the focus only when there is more than one to choose from.
    if (m_cboHoja->count() > 1)
        m_cboHoja->setFocus(Qt::OtherFocusReason);
    else if (!m_combos.empty())
        m_combos.front()->setFocus(Qt::OtherFocusReason);
}

// Null for a layout row without a format, as it has no combo.
QComboBox* PaginaColumnas::comboDe(int filaDiseno) const {
    for (size_t i = 0; i < m_filasDiseno.size(); ++i)
        if (m_filasDiseno[i] == filaDiseno)
            return m_combos[i];
    return nullptr;
}

MapeoColumnas PaginaColumnas::mapeo() const {
    MapeoColumnas m;
    m.hoja = m_cboHoja->count() > 0 ? m_cboHoja->currentText() : QString();
    m.filaEncabezado = m_txtFilaEncabezado->value();
    // Starts with no column for each layout row, so those without a format stay at -1. With three
    // layout rows, formats on 0 and 2, column B chosen for the first and none for the other, the
    // result is {1, -1, -1}.
    m.columnas.assign(m_diseno.size(), -1);
    for (const int k : m_filasDiseno)
        if (const QComboBox* combo = comboDe(k))
            m.columnas[size_t(k)] = combo->currentData().toInt();
    return m;
}

QStringList PaginaColumnas::encabezados() const { return Planilla::celdasDe(m_muestra, m_txtFilaEncabezado->value()); }
