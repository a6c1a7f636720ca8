/*
 * Lets the user mark which register operators belong in a declaration and rebuilds its operators
 * from the marks. The grid is the only store of the choice: cargar writes the marks as cell text,
 * clicks, keys and buttons change that text, and aceptar reads it back. Nothing is written to the
 * database until Aceptar. The modal entry point reports whether the rebuild succeeded.
 */
#include "frmPadronOperadoresGRD.h"

#include "db/ErrorBD.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "declarations/OperacionesDDJJ.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Mensajes.h"
#include "forms/ModeloRecordset.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// These texts are the state itself, not just its picture: cambiarMarca and aceptar compare cells
// with kMarca, so the two must stay different.
const QString kMarca = QStringLiteral("X");
const QString kSinMarca = QStringLiteral(" ");
} // namespace

frmPadronOperadoresGRD::frmPadronOperadoresGRD(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_dj(dj), m_grilla(new QTableWidget(this)),
      m_progreso(new QProgressBar(this)) {
    setObjectName(QStringLiteral("frmPadronOperadoresGRD"));
    setWindowTitle(QStringLiteral("Operadores"));
    auto* contenido = new QWidget(this);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 8, 0);
    m_grilla->setObjectName(QStringLiteral("grdDatos"));
    FijarTag(m_grilla, QStringLiteral(";ENABLED=%0%1%;"));
    m_grilla->setColumnCount(3);
    m_grilla->setHorizontalHeaderLabels(
        {QStringLiteral(" "), QStringLiteral("C.U.I.T."), QStringLiteral("Razón Social")});
    // Header items exist only once the labels have been set, so the alignment has to follow them.
    m_grilla->horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    for (int c : {1, 2})
        m_grilla->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grilla->setColumnWidth(0, twipsAPixeles(400));
    // A CUIT is never cut, whatever the font.
    m_grilla->setColumnWidth(
        1, qMax(twipsAPixeles(1300), m_grilla->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000-0")) + 16));
    m_grilla->setColumnWidth(2, twipsAPixeles(3900));
    m_grilla->horizontalHeader()->setStretchLastSection(true);
    m_grilla->setMinimumSize(560, 360);
    m_grilla->verticalHeader()->hide();
    m_grilla->verticalHeader()->setDefaultSectionSize(m_grilla->fontMetrics().height() + 6);
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this off, Tab moves on to the buttons instead of going from cell to cell.
    m_grilla->setTabKeyNavigation(false);
    // Lets eventFilter see Enter and Space before the grid does.
    m_grilla->installEventFilter(this);
    connect(m_grilla, &QTableWidget::cellDoubleClicked, this, [this](int fila) { cambiarMarca(fila); });
    v->addWidget(m_grilla, 1);
    m_progreso->setObjectName(QStringLiteral("ProgressBar"));
    m_progreso->setRange(0, 100);
    m_progreso->hide();
    v->addWidget(m_progreso);
    setContenido(contenido);

    botonera()->agregar(0, QStringLiteral("Todos"), QStringLiteral(";ACC=TODOS;VISIBLE=%0%;ENABLED=%0%;"));
    botonera()->agregar(1, QStringLiteral("Ninguno"), QStringLiteral(";ACC=NINGUNO;VISIBLE=%0%;ENABLED=%0%;"));
    botonera()->agregarEspacio();
    botonera()->agregar(5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%0%;ENABLED=%0%;"));
    botonera()->agregar(6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%0%;ENABLED=%0%;"));
    // Rows are loaded before the state is applied and the grid gets the focus, so the keyboard
    // starts on the first row.
    cargar();
    UtilForm::AplicarEstado(this, QStringLiteral("0"), true, true);
    terminarCarga();
    m_grilla->setFocus();
}

// Returns true only after aceptar has rebuilt the operators; cancelling, or closing after a failed
// try, gives false. The dialog is on the stack, so the flag is read before it is destroyed.
bool frmPadronOperadoresGRD::Inicializo(Sesion& sesion, const ClaveDDJJ& dj, QWidget* padre) {
    frmPadronOperadoresGRD f(sesion, dj, padre);
    f.ejecutar();
    return f.m_aceptado;
}

void frmPadronOperadoresGRD::cargar() {
    CursorEspera espera;
    const auto operadores = OperacionesDDJJ::operadoresPadron(m_sesion.declaraciones, m_dj);
    m_grilla->setRowCount(int(operadores.size()));
    int fila = 0;
    for (const auto& o : operadores) {
        auto* marca = new QTableWidgetItem(o.marcado ? kMarca : kSinMarca);
        marca->setTextAlignment(Qt::AlignCenter);
        m_grilla->setItem(fila, 0, marca);
        // The formatted CUIT is also what aceptar collects later, so reconstruirOperadores
        // receives it in this form.
        m_grilla->setItem(fila, 1, new QTableWidgetItem(formatoCuit(o.cuit)));
        m_grilla->setItem(fila, 2, new QTableWidgetItem(o.razonSocial));
        ++fila;
    }
    // An empty register leaves no current cell, which eventFilter meets as a negative row.
    if (fila > 0)
        m_grilla->setCurrentCell(0, 0);
}

// Flips one row. A row without a mark item is left alone.
void frmPadronOperadoresGRD::cambiarMarca(int fila) {
    QTableWidgetItem* marca = m_grilla->item(fila, 0);
    if (marca)
        marca->setText(marca->text() == kMarca ? kSinMarca : kMarca);
}

void frmPadronOperadoresGRD::marcarTodos(bool marca) {
    CursorEspera espera;
    for (int fila = 0; fila < m_grilla->rowCount(); ++fila)
        m_grilla->item(fila, 0)->setText(marca ? kMarca : kSinMarca);
}

// Enter and Space toggle the current row. They are consumed even when there is no row, so Enter in
// the grid cannot go on to press a default button and accept the dialog by accident.
bool frmPadronOperadoresGRD::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == m_grilla && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Space) {
            if (m_grilla->currentRow() >= 0)
                cambiarMarca(m_grilla->currentRow());
            return true;
        }
    }
    return DialogoMantenimiento::eventFilter(objeto, evento);
}

void frmPadronOperadoresGRD::despachar(Accion accion, int) {
    switch (accion) {
    case Accion::Todos:
        marcarTodos(true);
        break;
    case Accion::Ninguno:
        marcarTodos(false);
        break;
    case Accion::Aceptar:
        aceptar();
        break;
    case Accion::Cancelar:
    case Accion::Salir:
        // Leaves m_aceptado false, so the caller learns that nothing was rebuilt.
        hide();
        break;
    default:
        break;
    }
}

// Collects the complete set of marked operators, not the changes since loading. With no marks the
// list is empty and the rebuild is still called.
void frmPadronOperadoresGRD::aceptar() {
    QStringList marcados;
    for (int fila = 0; fila < m_grilla->rowCount(); ++fila)
        if (m_grilla->item(fila, 0)->text() == kMarca)
            marcados << m_grilla->item(fila, 1)->text();
    QString error;
    bool bien = false;
    {
        CursorEspera espera;
        m_progreso->setValue(0);
        m_progreso->show();
        // The callback moves the bar while the rebuild is running. It shows at least 1, so a
        // report of 0 appears as 1 and 40 stays 40.
        bien = OperacionesDDJJ::reconstruirOperadores(
            m_sesion.declaraciones, m_dj, marcados, &error,
            [this](int porcentaje) { m_progreso->setValue(qMax(1, porcentaje)); });
        m_progreso->hide();
    }
    if (!bien) {
        // The marks stay as they were, for another try.
        Mensajes::MostrarError(error);
        return;
    }
    // Set only after success and before hiding, since Inicializo returns this flag once the dialog
    // has closed.
    m_aceptado = true;
    hide();
}
