#pragma once

#include <QWidget>

class Sesion;

// The agent data screen: the first screen after start-up, open behind every other one.
class frmDatosAI : public QWidget {
    Q_OBJECT
public:
    explicit frmDatosAI(Sesion& sesion, QWidget* padre = nullptr);

private:
    Sesion& m_sesion;
};
