#pragma once

#include <QTreeWidget>

// The tree beside a screen's fields: one folder with leaves that open the detail screens. A leaf
// shows whether it already holds something (full) or not (empty); Enter works as a double click.
class ArbolHojas : public QTreeWidget {
    Q_OBJECT
public:
    explicit ArbolHojas(QWidget* padre = nullptr);

    // Empties the tree and starts it again with its folder.
    QTreeWidgetItem* empezar(const QString& texto, const QString& clave = QStringLiteral("main"));
    QTreeWidgetItem* agregarHoja(QTreeWidgetItem* carpeta, const QString& texto, const QString& clave, bool lleno);
    // Makes the leaf of the key current (after a rebuild, the one the user had opened).
    bool elegir(const QString& clave);
    QString claveActual() const;
    // The item the user chose (selected, not merely under the keyboard's cursor); null when none.
    QTreeWidgetItem* elegida() const;

    // Pictures: "cerrada", "abierta", "lleno", "vacio".
    static QIcon imagen(const QString& clave);

Q_SIGNALS:
    // A leaf was opened by a double click or Enter (never the folder).
    void hojaAbierta(const QString& clave);

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void abrir(QTreeWidgetItem* item);
};
