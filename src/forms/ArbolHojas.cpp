/*
 * Shows a folder with leaves that stand for detail screens. empezar() starts the tree,
 * agregarHoja() hangs the leaves, and a double click or Enter goes through abrir(), which emits
 * the leaf's key. The key sits in Qt::UserRole of column 0, where elegir() and claveActual() also
 * read it.
 */
#include "ArbolHojas.h"

#include <QKeyEvent>
#include <QPainter>

ArbolHojas::ArbolHojas(QWidget* padre) : QTreeWidget(padre) {
    setHeaderHidden(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { abrir(item); });
    connect(this, &QTreeWidget::itemExpanded, this,
            [](QTreeWidgetItem* i) { i->setIcon(0, imagen(QStringLiteral("abierta"))); });
    connect(this, &QTreeWidget::itemCollapsed, this,
            [](QTreeWidgetItem* i) { i->setIcon(0, imagen(QStringLiteral("cerrada"))); });
}

QTreeWidgetItem* ArbolHojas::empezar(const QString& texto, const QString& clave) {
    // Deletes the old items, so pointers from an earlier empezar() or agregarHoja() must not be
    // used after this.
    clear();
    auto* carpeta = new QTreeWidgetItem(this, {texto});
    carpeta->setData(0, Qt::UserRole, clave);
    carpeta->setIcon(0, imagen(QStringLiteral("cerrada")));
    return carpeta;
}

// The folder is opened with its first leaf only, so one closed by the user stays closed as more
// are added.
QTreeWidgetItem* ArbolHojas::agregarHoja(QTreeWidgetItem* carpeta, const QString& texto, const QString& clave,
                                         bool lleno) {
    auto* hoja = new QTreeWidgetItem(carpeta, {texto});
    hoja->setData(0, Qt::UserRole, clave);
    hoja->setIcon(0, imagen(lleno ? QStringLiteral("lleno") : QStringLiteral("vacio")));
    // Nothing is chosen for the user: a button that acts on the chosen leaf must act on the one they chose.
    if (carpeta->childCount() == 1)
        carpeta->setExpanded(true);
    return hoja;
}

// Gives false and leaves the current item as it was when no item has the key.
bool ArbolHojas::elegir(const QString& clave) {
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == clave) {
            setCurrentItem(*it);
            return true;
        }
    return false;
}

QTreeWidgetItem* ArbolHojas::elegida() const {
    const QList<QTreeWidgetItem*> elegidas = selectedItems();
    return elegidas.isEmpty() ? nullptr : elegidas.constFirst();
}

QString ArbolHojas::claveActual() const {
    return currentItem() ? currentItem()->data(0, Qt::UserRole).toString() : QString();
}

void ArbolHojas::abrir(QTreeWidgetItem* item) {
    // Without a parent the item is the folder, which opens nothing.
    if (item && item->parent())
        Q_EMIT hojaAbierta(item->data(0, Qt::UserRole).toString());
}

void ArbolHojas::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) {
        abrir(currentItem());
        // Accepted here so that Enter does not travel on to the parent widget.
        evento->accept();
        return;
    }
    QTreeWidget::keyPressEvent(evento);
}

// Draws the picture instead of loading it; a key other than the three tested gives the empty
// circle.
QIcon ArbolHojas::imagen(const QString& clave) {
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    if (clave == QLatin1String("cerrada") || clave == QLatin1String("abierta")) {
        g.setPen(QColor(150, 110, 20));
        g.setBrush(QColor(240, 200, 90));
        g.drawRect(1, 4, 13, 10);
        g.drawRect(1, 2, 6, 3);
        if (clave == QLatin1String("abierta")) {
            g.setBrush(QColor(250, 225, 140));
            g.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
        }
    } else if (clave == QLatin1String("lleno")) {
        g.setPen(QColor(30, 110, 40));
        g.setBrush(QColor(70, 170, 80));
        g.drawEllipse(2, 2, 12, 12);
        g.setPen(QPen(Qt::white, 2));
        g.drawPolyline(QPolygon({QPoint(5, 8), QPoint(7, 11), QPoint(11, 5)}));
    } else {
        g.setPen(QPen(QColor(160, 60, 50), 1.5));
        g.setBrush(Qt::white);
        g.drawEllipse(2, 2, 12, 12);
    }
    return QIcon(p);
}
