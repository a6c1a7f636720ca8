// What every screen owes its user whatever it is about: a name for each control a screen reader
// can announce, captions shown whole, and a title without padding.
#include "apoyo/TodasLasPantallas.h"
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "db/Sesion.h"
#include "forms/GrillaDatos.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Walks up from the widget and stops before the screen itself, so one hidden ancestor is enough to
// rule a control out. QTabWidget hides the pages that are not current, so their controls count as
// unseen until their tab is opened.
bool seVe(const QWidget* w, const QWidget* pantalla) {
    for (const QWidget* x = w; x && x != pantalla; x = x->parentWidget())
        if (x->isHidden())
            return false;
    return true;
}

// Unnamed widgets fall back to their class name, so two of the same class look alike in a report
// and may merge when duplicates are removed.
QString nombreVisible(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
}

// Runs mirar on the screen as shown, once per tab of each of its tab controls.
void recorrer(QWidget& pantalla, const std::function<void()>& mirar) {
    // The tabs open at the start are covered by this first look, which is why the loop below skips
    // index antes.
    mirar();
    for (QTabWidget* solapas : pantalla.findChildren<QTabWidget*>()) {
        // Changing tabs inside a hidden control would bring nothing new into view.
        if (!seVe(solapas, &pantalla))
            continue;
        const int antes = solapas->currentIndex();
        for (int i = 0; i < solapas->count(); ++i) {
            if (i == antes)
                continue;
            solapas->setCurrentIndex(i);
            // The newly opened page needs its pending layout events handled before its widths can
            // be measured.
            procesarEventos();
            mirar();
        }
        // The original tab comes back so that the next tab control, and the caller, find the
        // screen as it was.
        solapas->setCurrentIndex(antes);
        procesarEventos();
    }
}

// The controls the keyboard reaches, each with what a screen reader announces for it.
QStringList sinNombre(QWidget& pantalla) {
    QStringList faltan;
    for (QWidget* w : pantalla.findChildren<QWidget*>()) {
        // Tests the TabFocus bit instead of equality, because StrongFocus and WheelFocus contain
        // it too. Controls that take focus only by click are left out.
        if (!seVe(w, &pantalla) || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A control without an accessible interface counts as unnamed, and so does a name made
        // only of blanks.
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            faltan << nombreVisible(w);
    }
    return faltan;
}

// Drops an ampersand unless another follows it, as Qt draws captions: "&Salir" becomes "Salir",
// and "A && B" keeps one and becomes "A & B".
QString sinAtajo(QString texto) { return texto.remove(QRegularExpression(QStringLiteral("&(?!&)"))); }

// The widest line decides, since a caption with line breaks is drawn on several lines.
int anchoTexto(const QFontMetrics& fm, const QString& texto) {
    int ancho = 0;
    for (const QString& linea : texto.split(QLatin1Char('\n')))
        ancho = qMax(ancho, fm.horizontalAdvance(linea));
    return ancho;
}

// Captions and headings narrower than their text, as "name: needed > has".
QStringList cortados(QWidget& pantalla) {
    QStringList cortes;
    auto anotar = [&cortes](const QWidget* w, const QString& que, int necesita, int tiene) {
        // An exact fit is not a cut; only a need above the available width is recorded.
        if (necesita > tiene)
            cortes << QStringLiteral("%1 «%2»: %3 > %4").arg(nombreVisible(w), que).arg(necesita).arg(tiene);
    };
    for (QWidget* w : pantalla.findChildren<QWidget*>()) {
        if (!seVe(w, &pantalla))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            // Wrapped labels may take more lines, and rich text contains markup that is not drawn,
            // so a one-line width says nothing about either.
            if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()))
                continue;
            anotar(l, l->text(), anchoTexto(l->fontMetrics(), sinAtajo(l->text())),
                   l->contentsRect().width() - 2 * l->margin());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            if (b->text().isEmpty())
                continue;
            // Filled in here because QPushButton::initStyleOption is protected. The style needs
            // these values to work out how much room its frame leaves for the contents.
            QStyleOptionButton opcion;
            opcion.initFrom(b);
            opcion.text = b->text();
            opcion.icon = b->icon();
            opcion.iconSize = b->iconSize();
            const QRect contenido = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opcion, b);
            // An icon takes its own width plus 4 pixels of gap, so one 16 pixels wide adds 20 to
            // what the text needs.
            const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            anotar(b, b->text(), anchoTexto(b->fontMetrics(), sinAtajo(b->text())) + icono, contenido.width());
        } else if (auto* t = qobject_cast<QToolButton*>(w)) {
            // The strips' buttons: their caption under the icon, a few pixels of frame either side.
            if (t->text().isEmpty() || t->toolButtonStyle() == Qt::ToolButtonIconOnly)
                continue;
            anotar(t, t->text(), anchoTexto(t->fontMetrics(), sinAtajo(t->text())) + 6, t->width());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            // The size hint already includes the indicator and its spacing, so the text is not
            // measured separately.
            anotar(b, b->text(), b->sizeHint().width(), b->width());
        } else if (auto* vista = qobject_cast<QTableView*>(w)) {
            QHeaderView* h = vista->horizontalHeader();
            if (h->isHidden())
                continue;
            // Hidden columns have no heading to cut. Without a model the header has no sections,
            // so the loop body, which uses the model, does not run.
            for (int c = 0; c < h->count(); ++c)
                if (!h->isSectionHidden(c))
                    anotar(vista, vista->model()->headerData(c, Qt::Horizontal).toString(), h->sectionSizeHint(c),
                           h->sectionSize(c));
        }
    }
    return cortes;
}

// Opens one screen per test on a fresh session, so what a test does to the screen, such as
// changing tabs or exporting, cannot reach the next.
class CadaPantalla : public ::testing::TestWithParam<PantallaDelPrograma> {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        // The host may write the CUIT without its dashes.
        sesion.lineaComando = Entorno::kCuitDigitos;
        // Opened only after the command line is set, because the screen receives the session while
        // it is being built.
        pantalla = GetParam().abrir(sesion);
        pantalla->show();
        procesarEventos();
    }
    void TearDown() override {
        // The screen is destroyed while its session is still open; closing first would leave a
        // live screen on a closed session.
        pantalla.reset();
        sesion.cerrarTodo();
    }

    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
    std::unique_ptr<QWidget> pantalla;
};

} // namespace

TEST_P(CadaPantalla, CadaControlQueAlcanzaElTecladoTieneUnNombreQueElLectorDePantallaAnuncia) {
    QStringList faltan;
    recorrer(*pantalla, [&] { faltan << sinNombre(*pantalla); });
    // Controls outside the tabs are seen again at each look, so the same name can be collected
    // several times.
    faltan.removeDuplicates();
    EXPECT_TRUE(faltan.isEmpty()) << faltan.join(QStringLiteral(", ")).toStdString();
}

TEST_P(CadaPantalla, NingunRotuloBotonNiEncabezadoSeMuestraCortado) {
    QStringList cortes;
    // Numbers the looks, not the tabs: 0 is the screen as opened, and each further look takes the
    // next number for its picture.
    int solapa = 0;
    recorrer(*pantalla, [&] {
        cortes << cortados(*pantalla);
        capturar(pantalla.get(), QStringLiteral("pantalla_%1_%2")
                                     .arg(QString::fromStdString(nombrePrueba(QString::fromUtf8(GetParam().prueba))))
                                     .arg(solapa++));
    });
    cortes.removeDuplicates();
    EXPECT_TRUE(cortes.isEmpty()) << cortes.join(QLatin1Char('\n')).toStdString();
}

TEST_P(CadaPantalla, ElTituloNoLlevaBlancosDeRellenoYElCuitVaConGuiones) {
    const QString titulo = pantalla->windowTitle();
    // simplified() trims both ends and reduces inner runs of blanks to one space, so equality
    // rules out padding anywhere in the title.
    EXPECT_EQ(titulo.toStdString(), titulo.simplified().toStdString());
    // Looks for exactly eleven digits with no digit or dash on either side. "20123456786" is
    // caught, while "20-12345678-6" passes because its longest run has eight digits.
    EXPECT_FALSE(titulo.contains(QRegularExpression(QStringLiteral("(?<![\\d-])\\d{11}(?![\\d-])"))))
        << titulo.toStdString();
    // Catches a separator left at the end with nothing after it.
    EXPECT_FALSE(titulo.endsWith(QLatin1Char('-'))) << titulo.toStdString();
}

// Also covers the test defined below, because gtest combines tests and parameters when it is
// initialised, not at this point.
INSTANTIATE_TEST_SUITE_P(Pantallas, CadaPantalla, ::testing::ValuesIn(todasLasPantallas()), NombrePorDescripcion());

// Every grid of every screen goes to a spreadsheet from its own menu, with the headings on view.
TEST_P(CadaPantalla, CadaGrillaSeExportaConLosEncabezadosQueMuestra) {
    QTemporaryDir dir;
    int n = 0;
    for (GrillaDatos* grilla : pantalla->findChildren<GrillaDatos*>()) {
        QStringList encabezados;
        // Expects only columns on view: hidden ones and those of zero width must be missing from
        // the file as well.
        for (int c = 0; c < grilla->model()->columnCount(); ++c)
            if (!grilla->isColumnHidden(c) && grilla->columnWidth(c) > 0)
                encabezados << grilla->model()->headerData(c, Qt::Horizontal).toString().trimmed();
        const QString ruta = dir.filePath(QStringLiteral("grilla%1.csv").arg(++n));
        // Set before the action runs, because the export has to write to this path, which is
        // opened below. Each grid gets its own number, so an earlier file cannot pass for a later
        // one.
        mensajes.grabador().archivos = {ruta};
        auto* accion = grilla->findChild<QAction*>(QStringLiteral("accExportar"));
        // Records the failure and goes on, so one grid without an export does not keep the others
        // from being checked.
        if (!accion) {
            ADD_FAILURE() << grilla->objectName().toStdString() << " has no export";
            continue;
        }
        EXPECT_TRUE(grilla->actions().contains(accion)) << "in the grid's context menu";
        accion->trigger();
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << grilla->objectName().toStdString() << ": "
                          << mensajes.textos().join(QLatin1Char('|')).toStdString();
            continue;
        }
        // The byte order mark at the start and the line end are removed; otherwise the first and
        // last headings would not match.
        const QString primera = QString::fromUtf8(archivo.readLine()).remove(QChar(0xFEFF)).trimmed();
        EXPECT_EQ(primera.toStdString(), encabezados.join(QLatin1Char(';')).toStdString());
        // Takes the last message because one recorder serves all the grids of the screen.
        EXPECT_TRUE(mensajes.textos().last().startsWith(QStringLiteral("Se exportaron ")));
    }
}
