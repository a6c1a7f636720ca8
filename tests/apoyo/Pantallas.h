#pragma once

#include "forms/Mensajes.h"

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>

// Helpers for screen tests: scripted messages, finding controls by name, and pictures of screens.
class MensajesDePrueba {
public:
    MensajesDePrueba();
    ~MensajesDePrueba();
    Mensajes::Grabador& grabador() { return *m_grabador; }
    QStringList textos() const;

private:
    Mensajes::Grabador* m_grabador;
};

template <typename T> T* control(QWidget* raiz, const QString& nombre) { return raiz->findChild<T*>(nombre); }

// Renders a widget to <build>/capturas/<nombre>.png so a person can look at it; answers the path.
QString capturar(QWidget* w, const QString& nombre);

class QAbstractButton;
class QLineEdit;
class ConexionBD;
class QTemporaryDir;

// The cmdMant button of a screen that carries the action code (ACC) in its Tag.
QAbstractButton* botonAccion(QWidget* pantalla, const QString& accion);
// Clicks it as a user would: false (and nothing happens) when it is hidden or disabled.
bool pulsarAccion(QWidget* pantalla, const QString& accion);
// Names of the cmdMant buttons a user sees, and of those among them he can press.
QStringList botonesVisibles(QWidget* pantalla);
QStringList botonesHabilitados(QWidget* pantalla);
// Types into a field key by key (so the field's filters apply), replacing what it held.
void escribir(QWidget* campo, const QString& texto);
void escribir(QWidget* pantalla, const QString& nombre, const QString& texto);
// Pastes text into a field through the clipboard, replacing what it held.
void pegar(QLineEdit* campo, const QString& texto);
// Lets queued work (messages shown after an edit, repaints) run.
void procesarEventos();
// Shows a screen offscreen, lets it lay itself out and renders it to PNG; answers the path.
QString mostrarYCapturar(QWidget* pantalla, const QString& nombre);

// An empty database file in a temporary folder, open, for fixtures of screen tests.
class BaseDePrueba {
public:
    BaseDePrueba();
    ~BaseDePrueba();
    ConexionBD& db() { return *m_db; }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ConexionBD> m_db;
};

// The one watcher of modal screens every screen test uses: runs the script on each modal window
// of type T that becomes the active one, for as long as the watcher lives. A window the script
// leaves open is hidden (unless dejarAbierta), so a failing step never blocks the test.
template <typename T> class CadaVezQueSeAbra {
public:
    explicit CadaVezQueSeAbra(std::function<void(T*)> guion, bool dejarAbierta = false)
        : m_guion(std::move(guion)), m_dejarAbierta(dejarAbierta) {
        m_reloj.setInterval(5);
        QObject::connect(&m_reloj, &QTimer::timeout, [this] {
            auto* p = dynamic_cast<T*>(QApplication::activeModalWidget());
            if (!p || !p->isVisible())
                return;
            ++abierta;
            if (m_unaVez)
                m_reloj.stop();
            m_guion(p);
            if (!m_dejarAbierta && p->isVisible())
                p->hide();
        });
        m_reloj.start();
    }
    int abierta = 0;

protected:
    bool m_unaVez = false;

private:
    QTimer m_reloj;
    std::function<void(T*)> m_guion;
    bool m_dejarAbierta;
};

// The first modal screen of type T only: its script runs once.
template <typename T> class AlAbrirse : public CadaVezQueSeAbra<T> {
public:
    explicit AlAbrirse(std::function<void(T*)> guion) : CadaVezQueSeAbra<T>(std::move(guion)) { this->m_unaVez = true; }
};
