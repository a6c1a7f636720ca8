#pragma once

#include "forms/Mensajes.h"

#include <QString>
#include <QWidget>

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

template <typename T> T* control(QWidget* raiz, const QString& nombre) {
    return raiz->findChild<T*>(nombre);
}

// Renders a widget to <build>/capturas/<nombre>.png so a person can look at it; answers the path.
QString capturar(QWidget* w, const QString& nombre);
