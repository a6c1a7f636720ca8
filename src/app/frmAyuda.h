#pragma once

#include <QDialog>

class QTextBrowser;

// The help pages of the installation, opened at a screen's topic (0: the contents).
class frmAyuda : public QDialog {
    Q_OBJECT
public:
    explicit frmAyuda(QWidget* padre = nullptr);
    void mostrarTema(int tema);
    int tema() const { return m_tema; }
    static QString paginaDeTema(int tema);

private:
    QTextBrowser* m_texto;
    int m_tema = 0;
};
