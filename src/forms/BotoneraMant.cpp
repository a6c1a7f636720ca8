#include "BotoneraMant.h"

#include "Iconos.h"
#include "Tag.h"
#include "UtilForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>

BotoneraMant::BotoneraMant(QWidget* padre, Qt::Orientation orientacion) : QWidget(padre) {
    setObjectName(QStringLiteral("picMant"));
    setAutoFillBackground(true);
    const bool vertical = orientacion == Qt::Vertical;
    if (vertical)
        setFixedWidth(86);
    QPalette paleta = palette();
    paleta.setBrush(QPalette::Window, QBrush(Iconos::tiraMant(QSize(86, 16))));
    setPalette(paleta);
    m_caja = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    m_caja->setContentsMargins(6, 8, 6, 8);
    m_caja->setSpacing(4);
    m_caja->addStretch();
}

QAbstractButton* BotoneraMant::agregar(int indice, const QString& titulo, const QString& tag, const QString& tooltip) {
    auto* b = new QToolButton(this);
    b->setObjectName(QStringLiteral("cmdMant_%1").arg(indice));
    b->setText(titulo);
    b->setToolTip(tooltip);
    b->setFixedSize(74, 54);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::StrongFocus);
    FijarTag(b, tag);
    m_caja->insertWidget(m_caja->count() - 1, b);
    connect(b, &QAbstractButton::clicked, this, [this, b, indice] { Q_EMIT accionPedida(accionDe(b), indice); });
    return b;
}

QAbstractButton* BotoneraMant::boton(int indice) const {
    return findChild<QAbstractButton*>(QStringLiteral("cmdMant_%1").arg(indice));
}

QAbstractButton* BotoneraMant::disponible(Accion accion) const {
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (accionDe(b) == accion && b->isEnabled() && !b->isHidden())
            return b;
    return nullptr;
}

bool BotoneraMant::pedir(Accion accion) {
    QAbstractButton* b = disponible(accion);
    if (!b)
        return false;
    b->click();
    return true;
}

void BotoneraMant::prepararBotones(bool soloImagen) { UtilForm::PrepararBotones(this, soloImagen); }

bool BotoneraMant::atenderTecla(QKeyEvent* evento, bool editando) {
    const int tecla = evento->key();
    if (tecla == Qt::Key_Escape) {
        if (!pedir(editando ? Accion::Cancelar : Accion::Salir))
            return false;
        evento->accept();
        return true;
    }
    if ((tecla != Qt::Key_Return && tecla != Qt::Key_Enter) || (evento->modifiers() & ~Qt::KeypadModifier))
        return false;
    QWidget* foco = QApplication::focusWidget();
    if (auto* boton = qobject_cast<QAbstractButton*>(foco); boton && boton->isEnabled()) {
        evento->accept();
        boton->click();
        return true;
    }
    const bool multilinea = qobject_cast<QPlainTextEdit*>(foco) || qobject_cast<QTextEdit*>(foco);
    if (!editando || multilinea || !pedir(Accion::Aceptar))
        return false;
    evento->accept();
    return true;
}
