/*
 * Shows the installed help pages in a text browser: mostrarTema records the topic, paginaDeTema
 * turns it into a path, and the browser loads that file or, if even the index is missing, a short
 * notice. The Contenido button makes the same call with topic 0.
 */
#include "frmAyuda.h"

#include "common/Carpetas.h"
#include "forms/Imagenes.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

frmAyuda::frmAyuda(QWidget* padre) : QDialog(padre) {
    setObjectName(QStringLiteral("frmAyuda"));
    setWindowTitle(QStringLiteral("Ayuda - Tolvanes"));
    setWindowIcon(Imagenes::iconoAplicacion());
    resize(760, 560);
    m_texto = new QTextBrowser(this);
    m_texto->setObjectName(QStringLiteral("txtAyuda"));
    m_texto->setOpenLinks(true);
    m_texto->setAccessibleName(QStringLiteral("Página de ayuda"));
    auto* botones = new QDialogButtonBox(this);
    auto* indice = botones->addButton(QStringLiteral("&Contenido"), QDialogButtonBox::ActionRole);
    auto* cerrar = botones->addButton(QStringLiteral("&Cerrar"), QDialogButtonBox::RejectRole);
    connect(indice, &QPushButton::clicked, this, [this] { mostrarTema(0); });
    connect(cerrar, &QPushButton::clicked, this, &QDialog::reject);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_texto);
    v->addWidget(botones);
}

// Topic 12 gives tema12.html if that file exists; zero, a negative number or a topic without a
// page gives index.html, whose existence is left for the caller to test.
QString frmAyuda::paginaDeTema(int tema) {
    const QString carpeta = Carpetas::enPrograma(QStringLiteral("ayuda"));
    const QString pagina = carpeta + QStringLiteral("/tema%1.html").arg(tema);
    if (tema > 0 && QFileInfo::exists(pagina))
        return pagina;
    return carpeta + QStringLiteral("/index.html");
}

void frmAyuda::mostrarTema(int tema) {
    // The number asked for is kept even when the index stands in for its page, and following links
    // does not change it.
    m_tema = tema;
    const QString pagina = paginaDeTema(tema);
    if (QFileInfo::exists(pagina))
        m_texto->setSource(QUrl::fromLocalFile(pagina));
    else
        m_texto->setHtml(QStringLiteral("<p>No se encontraron las páginas de ayuda del sistema.</p>"));
}
