#pragma once

#include <QDialog>
#include <memory>

class CMsgIni;
class ConexionBD;
class QCheckBox;

// The welcome screen shown after start-up while MsgConfig.Activo is true.
class frmInicioMensaje : public QDialog {
    Q_OBJECT
public:
    explicit frmInicioMensaje(ConexionBD& referencia, QWidget* padre = nullptr);
    ~frmInicioMensaje() override;

Q_SIGNALS:
    void ayudaPedida();

protected:
    // Escape and the window's close box leave the screen as its button does.
    void reject() override;

private:
    void salir();

    std::unique_ptr<CMsgIni> m_msg;
    QCheckBox* m_chkNoMostrar;
};
