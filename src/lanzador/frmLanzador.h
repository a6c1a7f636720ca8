#pragma once

#include "AgentesAnfitrion.h"

#include <QDialog>
#include <functional>
#include <vector>

class QTreeWidget;

// The launcher plays the host's part on a workstation: it offers the agents of the host's database
// and starts the program for the one chosen, with its command line exactly as the host stores it.
class frmLanzador : public QDialog {
    Q_OBJECT
public:
    // Starts a program without waiting for it; false when it could not be started.
    using Arranque = std::function<bool(const QString& programa, const QStringList& argumentos)>;

    frmLanzador(std::vector<AgentesAnfitrion::Agente> agentes, Arranque arranque, QWidget* padre = nullptr);

    // The whole launcher: without agents it says why; with one it starts the program at once; with
    // more it lets the user choose. Answers the launcher's exit code.
    static int Ejecutar(const QString& carpetaAnfitrion, const Arranque& arranque);
    // The program started: the one beside the launcher.
    static QString programa();
    // Starts the program for the agent; a failure is shown to the user.
    static bool iniciar(const AgentesAnfitrion::Agente& agente, const Arranque& arranque, QWidget* padre = nullptr);

private:
    void iniciarElegido();

    std::vector<AgentesAnfitrion::Agente> m_agentes;
    Arranque m_arranque;
    QTreeWidget* m_lstAgentes;
};
