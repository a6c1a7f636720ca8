#pragma once

#include "AgentesAnfitrion.h"
#include "forms/DialogoBotonera.h"

#include <functional>
#include <vector>

class QAbstractButton;
class QLabel;
class QTreeWidget;

// The launcher plays the host's part on a workstation: it offers the agents of the host's database
// and starts the program for the one chosen, with its command line exactly as the host stores it.
// It also adds agents, so a new workstation reaches the program without the command line.
class frmLanzador : public DialogoBotonera {
    Q_OBJECT
public:
    // Starts a program without waiting for it; false when it could not be started.
    using Arranque = std::function<bool(const QString& programa, const QStringList& argumentos)>;

    frmLanzador(const QString& carpetaAnfitrion, AgentesAnfitrion::Lectura lectura, Arranque arranque,
                QWidget* padre = nullptr);

    // The whole launcher: with one agent it starts the program at once; with more, or none yet, it
    // lets the user choose or add one; a database it cannot read is reported. Answers the launcher's
    // exit code.
    static int Ejecutar(const QString& carpetaAnfitrion, const Arranque& arranque);
    // The program started: the one beside the launcher.
    static QString programa();
    // Starts the program for the agent; a failure is shown to the user.
    static bool iniciar(const AgentesAnfitrion::Agente& agente, const Arranque& arranque, QWidget* padre = nullptr);

protected:
    void despachar(Accion accion, int indice) override;

private:
    void mostrar(AgentesAnfitrion::Lectura lectura, const QString& elegido);
    void iniciarElegido();
    void agregarAgente();

    QString m_carpeta;
    std::vector<AgentesAnfitrion::Agente> m_agentes;
    Arranque m_arranque;
    QLabel* m_lblAgentes;
    QTreeWidget* m_lstAgentes;
    QAbstractButton* m_cmdIniciar;
    QAbstractButton* m_cmdAgregarAgente;
};
