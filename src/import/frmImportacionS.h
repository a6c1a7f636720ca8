#pragma once

#include <QDialog>

class Sesion;

// The import screen through which every import runs: record type 1 from the register tab,
// 4 and 5 from the sellers and buyers screens, 6 from the goods screen.
class frmImportacionS : public QDialog {
    Q_OBJECT
public:
    frmImportacionS(Sesion& sesion, int idTipoReg, const QString& cuitOperador, QWidget* padre = nullptr);
    ~frmImportacionS() override;

    int idTipoReg() const { return m_idTipoReg; }

    // Shows the screen modally for a record type; cuitOperador (digits) is the declared operator
    // for types 4, 5 and 6. Answers true when a file was loaded, so the caller requeries its list.
    static bool Ejecutar(QWidget* padre, Sesion& sesion, int idTipoReg, const QString& cuitOperador = {});

private:
    Sesion& m_sesion;
    int m_idTipoReg;
    QString m_cuitOperador;
    bool m_cargado = false;
};
