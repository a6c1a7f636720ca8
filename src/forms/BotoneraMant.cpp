#include "BotoneraMant.h"

#include "Iconos.h"
#include "Mensajes.h"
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
    const bool vertical = orientacion == Qt::Vertical;
    // The side strip carries its picture; a row of buttons under a screen stands on the screen itself.
    if (vertical) {
        setFixedWidth(86);
        setAutoFillBackground(true);
        QPalette paleta = palette();
        paleta.setBrush(QPalette::Window, QBrush(Iconos::tiraMant(QSize(86, 16))));
        setPalette(paleta);
    }
    m_caja = new QBoxLayout(vertical ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight, this);
    if (vertical)
        m_caja->setContentsMargins(6, 8, 6, 8);
    else
        m_caja->setContentsMargins(0, 0, 0, 0);
    m_caja->setSpacing(4);
    // Down the side the buttons sit at the top; along a row they go where the screen puts them.
    if (vertical)
        m_caja->addStretch();
    m_final = vertical ? 1 : 0;
}

QAbstractButton* BotoneraMant::crear(const QString& nombre, const QString& titulo, const QString& tag,
                                     const QString& tooltip) {
    auto* b = new QToolButton(this);
    b->setObjectName(nombre);
    b->setText(titulo);
    b->setToolTip(tooltip);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Along a row a long caption ("Generar Declaración Jurada") widens its button instead of being cut.
    QSize tamanio = m_tamanio;
    if (m_caja->direction() == QBoxLayout::LeftToRight)
        tamanio.setWidth(qMax(tamanio.width(), b->fontMetrics().horizontalAdvance(titulo) + 16));
    b->setFixedSize(tamanio);
    b->setFocusPolicy(Qt::StrongFocus);
    FijarTag(b, tag);
    m_caja->insertWidget(m_caja->count() - m_final, b);
    return b;
}

QAbstractButton* BotoneraMant::agregar(int indice, const QString& titulo, const QString& tag, const QString& tooltip) {
    QAbstractButton* b = crear(QStringLiteral("cmdMant_%1").arg(indice), titulo, tag, tooltip);
    connect(b, &QAbstractButton::clicked, this, [this, b, indice] { Q_EMIT accionPedida(accionDe(b), indice); });
    return b;
}

QAbstractButton* BotoneraMant::agregarConNombre(const QString& nombre, const QString& titulo, const QString& tag,
                                                const QString& tooltip) {
    QAbstractButton* b = crear(nombre, titulo, tag, tooltip);
    connect(b, &QAbstractButton::clicked, this, [this, b] { Q_EMIT accionPedida(accionDe(b), -1); });
    return b;
}

void BotoneraMant::agregarMantenimiento(const std::vector<Boton>& propios) {
    std::vector<Boton> botones = {
        {0, QStringLiteral("Agregar"), QStringLiteral(";ACC=A;VISIBLE=%0%4%;ENABLED=%0%4%;")},
        {1, QStringLiteral("Modificar"), QStringLiteral(";ACC=M;VISIBLE=0;ENABLED=0;")},
        {2, QStringLiteral("Eliminar"), QStringLiteral(";ACC=E;VISIBLE=0;ENABLED=0;")},
        {4, QStringLiteral("Salir"), QStringLiteral(";ACC=S;VISIBLE=%2%0%4%;ENABLED=%2%0%4%;")},
        {5, QStringLiteral("Aceptar"), QStringLiteral(";ACC=O;VISIBLE=%1%3%;ENABLED=%1%3%;")},
        {6, QStringLiteral("Cancelar"), QStringLiteral(";ACC=C;VISIBLE=%1%3%;ENABLED=%1%3%;")}};
    botones.insert(botones.end(), propios.begin(), propios.end());
    std::stable_sort(botones.begin(), botones.end(),
                     [](const Boton& a, const Boton& b) { return a.indice < b.indice; });
    for (const Boton& b : botones)
        agregar(b.indice, b.titulo, b.tag);
}

bool BotoneraMant::terminarEdicion(const std::function<bool()>& editando) {
    if (!editando())
        return true;
    switch (Mensajes::PreguntarConVuelta(
        QStringLiteral("Los datos ingresados todavía no fueron guardados.\n¿Desea guardarlos antes de salir?"),
        window())) {
    case Mensajes::Respuesta::Si:
        pedir(Accion::Aceptar);
        break;
    case Mensajes::Respuesta::No:
        pedir(Accion::Cancelar);
        break;
    case Mensajes::Respuesta::Cancelar:
        break;
    }
    // A save refused by a check keeps the screen open on the field to mend.
    return !editando();
}

void BotoneraMant::agregarEspacio() { m_caja->insertStretch(m_caja->count() - m_final); }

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

void BotoneraMant::prepararBotones(bool soloImagen) {
    const auto botones = findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    // A side strip keeps room for the most buttons any state shows, so the screen does not grow
    // and move under the user when a state shows more of them.
    if (m_caja->direction() == QBoxLayout::TopToBottom) {
        int mas = 0;
        for (int estado = 0; estado <= 10; ++estado) {
            int visibles = 0;
            for (auto* b : botones) {
                QString lista;
                if (!LeerClaveTag(TagDe(b), QStringLiteral("VISIBLE"), &lista) ||
                    EstadoEnLista(lista, QString::number(estado)))
                    ++visibles;
            }
            mas = qMax(mas, visibles);
        }
        const QMargins m = m_caja->contentsMargins();
        setMinimumHeight(m.top() + m.bottom() + mas * m_tamanio.height() + qMax(0, mas - 1) * m_caja->spacing());
    }
    for (auto* b : botones) {
        // A button without an ACC clause carries its picture's key as its whole Tag.
        const QString codigo = codigoDe(b);
        b->setIcon(Iconos::deAccion(codigo.isEmpty() ? TagDe(b) : codigo));
        b->setIconSize(QSize(24, 24));
        if (b->toolTip().isEmpty())
            b->setToolTip(QString(b->text()).remove(QLatin1Char('&')));
        if (soloImagen)
            b->setText(QString());
        b->setToolButtonStyle(soloImagen ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
    }
    if (m_caja->direction() == QBoxLayout::TopToBottom)
        ajustarAncho(botones);
}

void BotoneraMant::ajustarAncho(const QList<QToolButton*>& botones) {
    // A side strip is as wide as its longest caption needs, so that none is cut ("Generar
    // Declaración Jurada"); its buttons keep one width, one under the other.
    int ancho = m_tamanio.width();
    for (auto* b : botones)
        if (!b->text().isEmpty())
            ancho = qMax(ancho, b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&'))) + 16);
    for (auto* b : botones)
        b->setFixedWidth(ancho);
    const QMargins m = m_caja->contentsMargins();
    setFixedWidth(ancho + m.left() + m.right());
    QPalette paleta = palette();
    paleta.setBrush(QPalette::Window, QBrush(Iconos::tiraMant(QSize(width(), 16))));
    setPalette(paleta);
}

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
    // The screen's own focus: the window need not be the active one (a test, a screen behind a box).
    QWidget* foco = window()->focusWidget();
    // A check box is a field like any other: Enter accepts, it does not flip the mark.
    if (auto* boton = qobject_cast<QAbstractButton*>(foco); boton && boton->isEnabled() && !boton->isCheckable()) {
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
