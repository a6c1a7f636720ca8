/*
 * Shows the months of a year in a grid and opens the declarations list on the one chosen.
 * refrescar reads the year into m_meses, mostrar rebuilds the grid from it, and a change of
 * current row makes mostrarPlazo write the line below. Row i stands for m_meses[i] and for period
 * i + 1, so the months must come in order from January. After a month has been opened the year is
 * read again, so that changes made in the list appear.
 */
#include "frmCalendario.h"

#include "db/ErrorBD.h"
#include "db/Sesion.h"
#include "declarations/frmListaDDJJ.h"
#include "forms/BotoneraMant.h"
#include "forms/Mensajes.h"
#include "forms/Semaforo.h"
#include "forms/UtilForm.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match the header labels in construir and the list of cells in mostrar, which are
// placed by position.
enum Columna { ColMes, ColVencimiento, ColEstado, ColRectificativas };

// EnCurso and Revisada share a light, so only the text beside it tells them apart. The switch has
// no default, which lets a compiler that checks enums point out a state added later; the last
// return covers values outside the enum.
Semaforo::Luz luz(Calendario::Estado estado) {
    using Calendario::Estado;
    switch (estado) {
    case Estado::SinEmpezar:
        return Semaforo::Luz::Espera;
    case Estado::EnCurso:
    case Estado::Revisada:
        return Semaforo::Luz::EnCurso;
    case Estado::Generada:
        return Semaforo::Luz::Hecho;
    case Estado::Modificada:
        return Semaforo::Luz::Atencion;
    case Estado::Vencida:
        return Semaforo::Luz::Vencido;
    }
    return Semaforo::Luz::Espera;
}

QString mensajeSinDeclaraciones() {
    return QStringLiteral("Para abrir las declaraciones juradas de un mes, complete antes los datos del agente.");
}

// Works on its own copy. The check for empty text is needed because there is no first character to
// replace.
QString conMayuscula(QString texto) {
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

} // namespace

frmCalendario::frmCalendario(Sesion& sesion, int anio, bool declaraciones, QWidget* padre)
    : DialogoMantenimiento(padre), m_sesion(sesion), m_declaraciones(declaraciones) {
    setObjectName(QStringLiteral("frmCalendario"));
    setWindowTitle(UtilForm::TituloConCuit(QStringLiteral("Calendario de presentaciones"), sesion.cuitAgente));
    setTemaAyuda(27);
    construir();
    {
        // The signal is held back so that the year is read once, by the refrescar below. Relying
        // on the signal would not do: it is not sent when anio equals the value the box already
        // has.
        const QSignalBlocker quieto(m_spnAnio);
        m_spnAnio->setValue(anio);
    }
    refrescar();
    terminarCarga();
    // This stops only the button. Enter or a double click on a row still reaches abrirMes, which
    // checks m_declaraciones for itself.
    cmdMant(0)->setEnabled(m_declaraciones);
    if (!m_declaraciones)
        cmdMant(0)->setToolTip(mensajeSinDeclaraciones());
    UtilForm::PonerFoco(m_grilla);
}

void frmCalendario::Ejecutar(Sesion& sesion, int anio, bool declaraciones, QWidget* padre) {
    frmCalendario f(sesion, anio, declaraciones, padre);
    f.ejecutar();
}

void frmCalendario::construir() {
    auto* contenido = new QWidget(this);
    auto* v = new QVBoxLayout(contenido);
    v->setContentsMargins(0, 0, 8, 8);

    auto* arriba = new QHBoxLayout;
    m_spnAnio = new QSpinBox(contenido);
    m_spnAnio->setObjectName(QStringLiteral("spnAnio"));
    // A year outside this range is brought to the nearest limit by setValue, so anio() can differ
    // from the year asked for.
    m_spnAnio->setRange(2000, 2100);
    // The year is read once it is written, not at every digit.
    m_spnAnio->setKeyboardTracking(false);
    m_spnAnio->setFixedWidth(80);
    auto* lblAnio = new QLabel(QStringLiteral("A&ño:"), contenido);
    lblAnio->setObjectName(QStringLiteral("lblAnio"));
    lblAnio->setBuddy(m_spnAnio);
    arriba->addWidget(lblAnio);
    arriba->addWidget(m_spnAnio);
    arriba->addStretch();
    v->addLayout(arriba);

    m_grilla = new QTableWidget(0, 4, contenido);
    m_grilla->setObjectName(QStringLiteral("grdMeses"));
    m_grilla->setAccessibleName(QStringLiteral("Meses del año"));
    m_grilla->setHorizontalHeaderLabels({QStringLiteral("Mes"), QStringLiteral("Vencimiento"), QStringLiteral("Estado"),
                                         QStringLiteral("Rectificativas")});
    m_grilla->verticalHeader()->hide();
    m_grilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the next control instead of walking through its cells.
    m_grilla->setTabKeyNavigation(false);
    m_grilla->setWordWrap(false);
    QHeaderView* encabezado = m_grilla->horizontalHeader();
    // The first three columns fit their contents and the last takes the remaining width.
    for (int c = ColMes; c < ColRectificativas; ++c)
        encabezado->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    encabezado->setSectionResizeMode(ColRectificativas, QHeaderView::Stretch);
    encabezado->setSectionsClickable(false);
    m_grilla->setMinimumSize(780, 300);
    v->addWidget(m_grilla, 1);

    m_lblPlazo = new QLabel(contenido);
    m_lblPlazo->setObjectName(QStringLiteral("lblPlazo"));
    v->addWidget(m_lblPlazo);
    setContenido(contenido);

    BotoneraMant* b = botonera();
    b->agregar(0, QStringLiteral("Abrir"), QStringLiteral(";ACC=D;"),
               QStringLiteral("Abrir las declaraciones juradas del mes elegido"));
    b->agregarEspacio();
    b->agregar(1, QStringLiteral("Salir"), QStringLiteral(";ACC=S;"));

    // Connected only now, with the grid and the label built. Setting the range above already moves
    // the box from 0 to 2000, and a refresh at that point would use a grid that does not exist
    // yet.
    connect(m_spnAnio, qOverload<int>(&QSpinBox::valueChanged), this, [this] { refrescar(); });
    // Enter or a double click on a month opens it.
    connect(m_grilla, &QAbstractItemView::activated, this, [this](const QModelIndex& i) { abrirMes(i.row() + 1); });
    connect(m_grilla, &QTableWidget::currentCellChanged, this, [this](int fila) { mostrarPlazo(fila); });
}

int frmCalendario::anio() const { return m_spnAnio->value(); }

// A different year is read through the box's signal; setting the same year again reads nothing,
// and refrescar is the call for that.
void frmCalendario::setAnio(int anio) { m_spnAnio->setValue(anio); }

// If reading fails the months are emptied and the grid is still rebuilt, so it does not go on
// showing the months of another year under the new one.
void frmCalendario::refrescar() {
    try {
        m_meses = Calendario::delAnio(m_sesion.declaraciones, m_sesion.cuitAgente, anio());
    } catch (const ErrorBD& e) {
        m_meses.clear();
        Mensajes::MostrarError(e.descripcion());
    }
    mostrar();
}

void frmCalendario::mostrar() {
    // Taken before the rebuild, which clears the current cell; it is -1 the first time.
    const int fila = m_grilla->currentRow();
    Calendario::Periodo presentar;
    try {
        presentar = Calendario::periodoAPresentar(m_sesion.declaraciones, m_sesion.cuitAgente);
    } catch (const ErrorBD&) {
        // Only the mark of the month due is lost; the months themselves are shown.
    }
    {
        const QSignalBlocker quieto(m_grilla);
        m_grilla->setRowCount(int(m_meses.size()));
        for (int i = 0; i < m_meses.size(); ++i) {
            const Calendario::Mes& m = m_meses.at(i);
            const QString plazo = Calendario::textoPlazo(m);
            const QList<QTableWidgetItem*> celdas{
                new QTableWidgetItem(conMayuscula(Calendario::nombreMes(m.periodo))),
                new QTableWidgetItem(m.vencimiento ? m.vencimiento->toString(QStringLiteral("dd/MM/yyyy")) : QString()),
                new QTableWidgetItem(Semaforo::icono(luz(m.estado)), Calendario::textoEstado(m)),
                new QTableWidgetItem(Calendario::lineasRectificativas(m).join(QLatin1Char('\n')))};
            // Year and month must both match, so the same month of another year is not marked.
            const bool actual = presentar == Calendario::Periodo{m.anio, m.periodo};
            for (QTableWidgetItem* c : celdas) {
                c->setToolTip(actual ? QStringLiteral("Período a presentar. ") + plazo : plazo);
                if (actual) {
                    QFont f = c->font();
                    f.setBold(true);
                    c->setFont(f);
                }
            }
            celdas[ColVencimiento]->setTextAlignment(Qt::AlignCenter);
            for (int c = 0; c < celdas.size(); ++c)
                m_grilla->setItem(i, c, celdas[c]);
        }
        // Rectifications are written one to a line within their cell, so the rows have to grow to
        // show them.
        m_grilla->resizeRowsToContents();
        // Cleared while the signals are held back, so that choosing the row again below counts as
        // a change. Otherwise returning to the same row would send no signal and the line under
        // the grid would keep its old text.
        m_grilla->setCurrentCell(-1, -1);
    }
    // The month chosen stays; a year just shown starts on the month due, if it is in it.
    int elegida = fila;
    // If the month due is March of the year shown, this gives row 2; for any other year it gives
    // row 0. A row already chosen is kept by position, so going from one year to the next stays on
    // the same month.
    if (elegida < 0)
        elegida = presentar.anio == anio() ? presentar.periodo - 1 : 0;
    if (!m_meses.isEmpty())
        m_grilla->setCurrentCell(qBound(0, elegida, int(m_meses.size()) - 1), ColMes);
}

// Starts from the dialog's palette every time, so the colour of an overdue month does not remain
// when another is chosen. The row is -1 when no cell is current.
void frmCalendario::mostrarPlazo(int fila) {
    QPalette paleta = palette();
    if (fila < 0 || fila >= m_meses.size()) {
        m_lblPlazo->clear();
        m_lblPlazo->setPalette(paleta);
        return;
    }
    const Calendario::Mes& m = m_meses.at(fila);
    if (m.estado == Calendario::Estado::Vencida)
        paleta.setColor(QPalette::WindowText, Semaforo::color(Semaforo::Luz::Vencido));
    m_lblPlazo->setPalette(paleta);
    m_lblPlazo->setText(QStringLiteral("%1 de %2 — %3")
                            .arg(conMayuscula(Calendario::nombreMes(m.periodo)))
                            .arg(m.anio)
                            .arg(Calendario::textoPlazo(m)));
}

// With no row chosen the callers pass -1 + 1 = 0, which is ignored here. A month without an
// original or rectifications still opens the list, just not placed on any declaration.
void frmCalendario::abrirMes(int periodo) {
    if (periodo < 1 || periodo > m_meses.size())
        return;
    if (!m_declaraciones) {
        Mensajes::MostrarAviso(mensajeSinDeclaraciones());
        return;
    }
    const Calendario::Mes& m = m_meses.at(periodo - 1);
    std::optional<ClaveDDJJ> dj;
    if (m.original)
        dj = m.original->dj;
    else if (!m.rectificativas.isEmpty())
        dj = m.rectificativas.constLast().dj;
    try {
        frmListaDDJJ lista(m_sesion, this);
        if (dj)
            lista.refrescar(&*dj);
        lista.ejecutar();
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
    }
    // What was done there shows here.
    refrescar();
    // The refresh keeps the row that was current, which need not be the month opened when abrirMes
    // is called directly.
    m_grilla->setCurrentCell(periodo - 1, 0);
}

// Only opening is handled here, on the current row; the other actions go to the base dialog.
void frmCalendario::despachar(Accion accion, int indice) {
    if (accion == Accion::Abrir) {
        abrirMes(m_grilla->currentRow() + 1);
        return;
    }
    DialogoMantenimiento::despachar(accion, indice);
}
