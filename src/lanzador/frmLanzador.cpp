#include "frmLanzador.h"

#include "forms/Imagenes.h"
#include "forms/Mensajes.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

frmLanzador::frmLanzador(std::vector<AgentesAnfitrion::Agente> agentes, Arranque arranque, QWidget* padre)
    : QDialog(padre), m_agentes(std::move(agentes)), m_arranque(std::move(arranque)) {
    setObjectName(QStringLiteral("frmLanzador"));
    setWindowTitle(QStringLiteral("Tolvanes"));
    setWindowIcon(Imagenes::iconoAplicacion());

    auto* leyenda = new QLabel(QStringLiteral("Elija el agente de información con el que desea ingresar al sistema:"));
    leyenda->setObjectName(QStringLiteral("lblAgentes"));
    m_lstAgentes = new QTreeWidget;
    m_lstAgentes->setObjectName(QStringLiteral("lstAgentes"));
    m_lstAgentes->setHeaderLabels({QStringLiteral("Agente"), QStringLiteral("C.U.I.T.")});
    m_lstAgentes->setRootIsDecorated(false);
    m_lstAgentes->setAllColumnsShowFocus(true);
    m_lstAgentes->header()->setStretchLastSection(false);
    m_lstAgentes->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_lstAgentes->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    for (const auto& agente : m_agentes)
        new QTreeWidgetItem(m_lstAgentes, {agente.nombre, agente.cuit});
    m_lstAgentes->setCurrentItem(m_lstAgentes->topLevelItem(0));
    // Enter is left to the default button: the list would pass it on after activating the row.
    connect(m_lstAgentes, &QTreeWidget::itemDoubleClicked, this, &frmLanzador::iniciarElegido);

    auto* botones = new QDialogButtonBox;
    QPushButton* iniciar = botones->addButton(QStringLiteral("&Iniciar"), QDialogButtonBox::AcceptRole);
    iniciar->setObjectName(QStringLiteral("cmdIniciar"));
    iniciar->setDefault(true);
    QPushButton* salir = botones->addButton(QStringLiteral("&Salir"), QDialogButtonBox::RejectRole);
    salir->setObjectName(QStringLiteral("cmdSalir"));
    connect(iniciar, &QPushButton::clicked, this, &frmLanzador::iniciarElegido);
    connect(salir, &QPushButton::clicked, this, &QDialog::reject);

    auto* capa = new QVBoxLayout(this);
    capa->addWidget(leyenda);
    capa->addWidget(m_lstAgentes);
    capa->addWidget(botones);
    resize(560, 320);
}

QString frmLanzador::programa() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tolvanes"));
}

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
    const int fila = m_lstAgentes->indexOfTopLevelItem(m_lstAgentes->currentItem());
    if (fila < 0 || fila >= int(m_agentes.size()))
        return;
    if (iniciar(m_agentes[fila], m_arranque, this))
        accept();
}

int frmLanzador::Ejecutar(const QString& carpetaAnfitrion, const Arranque& arranque) {
    AgentesAnfitrion::Lectura lectura = AgentesAnfitrion::leer(carpetaAnfitrion);
    if (!lectura.error.isEmpty()) {
        Mensajes::MostrarError(lectura.error);
        return 1;
    }
    if (lectura.agentes.size() == 1)
        return iniciar(lectura.agentes.front(), arranque) ? 0 : 1;
    frmLanzador lanzador(std::move(lectura.agentes), arranque);
    lanzador.exec();
    return 0;
}
