/*
 * Lets the user pick an agent and starts the program with that agent's C.U.I.T. as its one
 * argument. Ejecutar reads the database first and opens the window only when there is no agent or
 * more than one. Inside the window mostrar fills the list, iniciarElegido starts the current row,
 * and agregarAgente adds an agent and reads the database again. The list rows and m_agentes are
 * kept in the same order, because a row's position is the index of its agent.
 */
#include "frmLanzador.h"

#include "forms/BotoneraMant.h"
#include "forms/Imagenes.h"
#include "forms/Mensajes.h"
#include "frmAgregarAgente.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

// The folder is kept because agregarAgente reads the database again from it. The function that
// starts the program is passed in, so this class does not depend on how a process is launched.
frmLanzador::frmLanzador(const QString& carpetaAnfitrion, AgentesAnfitrion::Lectura lectura, Arranque arranque,
                         QWidget* padre)
    : DialogoBotonera(padre), m_carpeta(carpetaAnfitrion), m_arranque(std::move(arranque)) {
    setObjectName(QStringLiteral("frmLanzador"));
    setWindowTitle(QStringLiteral("Tolvanes"));
    setWindowIcon(Imagenes::iconoAplicacion());

    auto* contenido = new QWidget(this);
    m_lblAgentes = new QLabel(contenido);
    m_lblAgentes->setObjectName(QStringLiteral("lblAgentes"));
    m_lblAgentes->setWordWrap(true);
    m_lblAgentes->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_lstAgentes = new QTreeWidget(contenido);
    m_lstAgentes->setObjectName(QStringLiteral("lstAgentes"));
    m_lstAgentes->setAccessibleName(QStringLiteral("Agentes"));
    m_lstAgentes->setHeaderLabels({QStringLiteral("Agente"), QStringLiteral("C.U.I.T.")});
    m_lstAgentes->setRootIsDecorated(false);
    m_lstAgentes->setAllColumnsShowFocus(true);
    m_lstAgentes->header()->setStretchLastSection(false);
    m_lstAgentes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lstAgentes->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_lblAgentes->setBuddy(m_lstAgentes);
    // Enter on a row and the desktop's way of opening it (a double click) start its agent.
    connect(m_lstAgentes, &QTreeWidget::itemActivated, this, &frmLanzador::iniciarElegido);
    auto* capa = new QVBoxLayout(contenido);
    capa->setContentsMargins(0, 0, 8, 8);
    capa->addWidget(m_lblAgentes);
    capa->addWidget(m_lstAgentes);
    setContenido(contenido);

    BotoneraMant* b = botonera();
    // The buttons are not connected here: each carries its action in the ACC part of its tag, and
    // despachar receives the action.
    m_cmdIniciar =
        b->agregarConNombre(QStringLiteral("cmdIniciar"), QStringLiteral("&Iniciar"), QStringLiteral(";ACC=O;"));
    m_cmdAgregarAgente = b->agregarConNombre(QStringLiteral("cmdAgregarAgente"), QStringLiteral("&Agregar agente…"),
                                             QStringLiteral(";ACC=A;"));
    m_cmdAgregarAgente->setAccessibleName(QStringLiteral("Agregar agente"));
    b->agregarEspacio();
    b->agregarConNombre(QStringLiteral("cmdSalir"), QStringLiteral("&Salir"), QStringLiteral(";ACC=S;"));
    b->prepararBotones();
    resize(600, 340);
    // Comes last because mostrar uses the label, the list and both buttons. With no agent to look
    // for, the first row becomes the current one.
    mostrar(std::move(lectura), {});
}

void frmLanzador::despachar(Accion accion, int) {
    if (accion == Accion::Aceptar)
        iniciarElegido();
    else if (accion == Accion::Agregar)
        agregarAgente();
    else if (accion == Accion::Salir)
        done(QDialog::Rejected);
}

// Replaces the whole list and makes the agent whose C.U.I.T. equals elegido the current row. It
// also runs after an agent is added, so it sets text, button state and focus anew for both cases.
void frmLanzador::mostrar(AgentesAnfitrion::Lectura lectura, const QString& elegido) {
    m_agentes = std::move(lectura.agentes);
    m_lstAgentes->clear();
    QTreeWidgetItem* actual = nullptr;
    for (const auto& agente : m_agentes) {
        auto* fila = new QTreeWidgetItem(m_lstAgentes, {agente.nombre, agente.cuit});
        // There is no break: if two rows held the same C.U.I.T., the later one would become
        // current.
        if (agente.cuit == elegido)
            actual = fila;
    }
    // On an empty list topLevelItem(0) is null, which leaves no current row.
    m_lstAgentes->setCurrentItem(actual ? actual : m_lstAgentes->topLevelItem(0));
    const bool hay = !m_agentes.empty();
    // Without agents the way forward is adding one, and the window says so in place of the choice.
    m_lblAgentes->setText(hay ? QStringLiteral("Elija el agente de información con el que desea ingresar al sistema:")
                              : lectura.aviso);
    m_cmdIniciar->setEnabled(hay);
    // Enter takes the way offered: the chosen row, or adding the first agent.
    if (hay)
        m_lstAgentes->setFocus();
    else
        m_cmdAgregarAgente->setFocus();
}

QString frmLanzador::programa() {
    // Built from the launcher's own folder, so the working directory it was started from does not
    // matter.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tolvanes"));
}

// Static because Ejecutar also calls it when no window exists; padre is then null and the error
// message has no parent.
bool frmLanzador::iniciar(const AgentesAnfitrion::Agente& agente, const Arranque& arranque, QWidget* padre) {
    // One argument, never split: the program joins its arguments back into the command line, so the
    // text arrives whole, blanks included.
    if (arranque(programa(), {agente.cuit}))
        return true;
    Mensajes::MostrarError(
        QStringLiteral("No se pudo iniciar el sistema (%1).").arg(QDir::toNativeSeparators(programa())), padre);
    return false;
}

void frmLanzador::iniciarElegido() {
    // Gives -1 when there is no current row, which the check below turns into doing nothing. The
    // position found is used directly as an index into m_agentes, so sorting the list widget alone
    // would start the wrong agent.
    const int fila = m_lstAgentes->indexOfTopLevelItem(m_lstAgentes->currentItem());
    if (fila < 0 || fila >= int(m_agentes.size()))
        return;
    // The window closes only after a successful start; otherwise the user can try again or choose
    // another agent.
    if (iniciar(m_agentes[fila], m_arranque, this))
        accept();
}

void frmLanzador::agregarAgente() {
    const QString cuit = frmAgregarAgente::Ejecutar(m_carpeta, this);
    if (cuit.isEmpty())
        return;
    // Reading everything again, instead of appending a row, puts the new agent in its place in the
    // name order.
    AgentesAnfitrion::Lectura lectura = AgentesAnfitrion::leer(m_carpeta);
    if (!lectura.error.isEmpty()) {
        Mensajes::MostrarError(lectura.error, this);
        // When there are no agents mostrar displays only the notice, so the error is copied there
        // to keep the label from being blank.
        lectura.aviso = lectura.error;
    }
    mostrar(std::move(lectura), cuit);
}

int frmLanzador::Ejecutar(const QString& carpetaAnfitrion, const Arranque& arranque) {
    AgentesAnfitrion::Lectura lectura = AgentesAnfitrion::leer(carpetaAnfitrion);
    // Must precede the count: a failed reading may hold one agent, which would otherwise be
    // started as if it were the only one.
    if (!lectura.error.isEmpty()) {
        Mensajes::MostrarError(lectura.error);
        return 1;
    }
    // Exactly one agent skips the window, and the exit code tells whether the start worked. With 0
    // or 2 agents the window opens.
    if (lectura.agentes.size() == 1)
        return iniciar(lectura.agentes.front(), arranque) ? 0 : 1;
    frmLanzador lanzador(carpetaAnfitrion, std::move(lectura), arranque);
    lanzador.ejecutar();
    // Once the window has been shown the answer is 0, also when the user leaves through Salir
    // without starting anything.
    return 0;
}
