/*
 * Runs the import of one record type as a dialog that moves between steps: start, positions or
 * spreadsheet columns, reading, results, record viewer, confirmation and loading. mostrarPaso
 * alone assigns the step, m_paso, together with what is visible and enabled for it. leoArchivo has
 * the Importador verify a file and keeps the outcome in m_resultado and a few flags, pasoResultado
 * writes the report, and cargoRegistros loads what was verified. Both long runs report through
 * Avance, which also lets Escape stop a reading. limpioVisita clears one file's state before the
 * next.
 */
#include "frmImportacionS.h"

#include "Ejemplo.h"
#include "Informe.h"
#include "ModeloVistaPrevia.h"
#include "PaginaColumnas.h"
#include "common/ReemplazoArchivo.h"
#include "common/Regional.h"
#include "common/Reloj.h"
#include "db/ConexionBD.h"
#include "db/ErrorBD.h"
#include "db/Recordset.h"
#include "db/Sesion.h"
#include "db/UtilesBD.h"
#include "forms/BotoneraMant.h"
#include "forms/CursorEspera.h"
#include "forms/Iconos.h"
#include "forms/Mensajes.h"
#include "forms/Tag.h"
#include "forms/UtilForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QStatusBar>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <optional>

namespace {

// The entries of Cbo_TipoArch, added in this order: delimitado() and planilla() go by the indexes
// 1 and 2, not by these texts, so a new kind belongs at the end.
const QString kTipoFijo = QStringLiteral("Texto de Ancho Fijo");
const QString kTipoDelimitado = QStringLiteral("Texto Delimitado");
const QString kTipoPlanilla = QStringLiteral("Planilla (CSV o XLSX)");
const QString kPresioneEsc = QStringLiteral("Presione ESC para cancelar el proceso");
const QString kCancelando = QStringLiteral("Cancelando importación...");
const QString kCancelada = QStringLiteral("Ultima importación cancelada");
// Line end of the report's text, in memory and in the saved file.
const QString kFin = QStringLiteral("\r\n");

const QString kAyuda = QStringLiteral(
    "ARCHIVO DE ANCHO FIJO: se llama así a aquellos archivos cuyos registros tienen todos la misma estructura: "
    "cada campo ocupa siempre las mismas posiciones de la línea, desde la columna indicada en \"Desde\" hasta la "
    "indicada en \"Hasta\", y cuando su dato es más corto se completa con espacios hasta ocupar la longitud "
    "indicada en \"Long.\". Un registro por línea. Si los campos de su archivo están en otras posiciones, "
    "indíquelas con el botón \"Configurar tipo de registro\" antes de seleccionar el archivo.\n\n"
    "ARCHIVO DELIMITADO: sus campos no ocupan posiciones fijas sino que van uno a continuación del otro, en el "
    "orden de la grilla, y cada uno termina con el carácter delimitador elegido (por ejemplo \";\"). Todos los "
    "campos, también el último, deben estar seguidos por el delimitador; un campo no informado se indica con dos "
    "delimitadores seguidos, y el delimitador no puede aparecer dentro de los datos. Por ejemplo, un vendedor con "
    "3 operaciones por un total de 1.500,50 se escribe:\n"
    "        20-22222222-3;3;1500,50;\n\n"
    "PLANILLA: un archivo CSV o una hoja de un libro XLSX, una fila por registro. Después de elegirlo se indica la "
    "hoja, la fila de los encabezados y la columna de cada campo (se proponen las usadas la última vez y las de "
    "encabezado parecido); los datos empiezan en la fila siguiente a la de encabezados.");

// Widths of the old screen are in twips.
int px(int twips) { return twips / 15; }

// The help picture: a question mark on a blue disc, drawn like the rest of the program's pictures.
QIcon iconoAyuda() {
    QPixmap pm(22, 22);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 80, 150), 1.2));
    p.setBrush(QColor(58, 110, 190));
    // Inset by 1.5 so that the outline, 1.2 wide, is not cut at the edge of the picture.
    p.drawEllipse(QRectF(1.5, 1.5, 19, 19));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 22, 22), Qt::AlignCenter, QStringLiteral("?"));
    return QIcon(pm);
}

QPushButton* boton(const QString& nombre, const QString& texto, QWidget* padre) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(nombre);
    // Enter must not press whatever button happens to be the default one.
    b->setAutoDefault(false);
    return b;
}

// Builds a grid of fixed width without cell editors. anchos holds pixels, one entry for each
// heading; a width of 0 hides its column, which keeps its index all the same.
QTableWidget* grilla(const QString& nombre, const QStringList& encabezados, const QList<int>& anchos, QWidget* padre) {
    auto* g = new QTableWidget(0, int(encabezados.size()), padre);
    g->setObjectName(nombre);
    g->setHorizontalHeaderLabels(encabezados);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(19);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->setWordWrap(false);
    QHeaderView* h = g->horizontalHeader();
    // The widths were made for a small font: a larger one would clip the headings.
    QFont letra = g->font();
    if (letra.pointSizeF() > 8.0)
        letra.setPointSizeF(8.0);
    g->setFont(letra);
    QFont negrita = letra;
    negrita.setBold(true);
    negrita.setPointSizeF(letra.pointSizeF() - 0.5);
    h->setFont(negrita);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionsClickable(false);
    h->setHighlightSections(false);
    h->setMinimumSectionSize(0);
    h->setFixedHeight(px(300));
    h->setDefaultAlignment(Qt::AlignCenter);
    // Header cells bold and centred on light grey.
    h->setStyleSheet(
        QStringLiteral("QHeaderView::section { background-color: #c0c0c0; border: 0px; "
                       "border-right: 1px solid #808080; border-bottom: 1px solid #808080; padding: 0px; }"));
    int total = 0;
    for (int c = 0; c < anchos.size(); ++c) {
        g->setColumnWidth(c, anchos[c]);
        g->setColumnHidden(c, anchos[c] == 0);
        total += anchos[c];
    }
    // Room for the columns, the vertical bar (shown at all times, so its width is always taken)
    // and the frame on both sides, as there is no sideways scrolling. For grdDatos the columns add
    // up to 26 + 233 + 80 + 38 + 43 + 43 = 463 pixels, px having cut 3500 / 15 to 233.
    g->setFixedWidth(total + g->verticalScrollBar()->sizeHint().width() + 2 * g->frameWidth());
    return g;
}

// The flags leave out Qt::ItemIsEditable: a cell can be selected but not edited in place. The grid
// that receives the item through setItem owns it.
QTableWidgetItem* celda(const QString& texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* i = new QTableWidgetItem(texto);
    i->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    i->setTextAlignment(alineacion);
    return i;
}

// Position 0 means none and shows as blank; aceptoConfiguracion turns the blank back into 0, since
// toInt gives 0 for an empty text.
QString posicion(int valor) { return valor == 0 ? QString() : QString::number(valor); }

} // namespace

// Carries the engine's progress to the screen. Widgets are refreshed a few times a second (a
// repaint per line would make large files crawl), while pending events run before every line
// so that Escape is seen at once.
class frmImportacionS::Avance : public AvanceImportacion {
public:
    explicit Avance(frmImportacionS& f) : m_f(f) {}
    void estado(const QString& texto) override {
        // Stored first and shown when refrescar finds it is time: a text that comes too soon after
        // the last refresh waits for the next one.
        m_estado = texto;
        refrescar(false);
    }
    void progreso(qint64 valor, qint64 maximo) override {
        m_valor = valor;
        m_maximo = maximo;
        refrescar(false);
    }
    bool cancelado() override {
        // The order matters: an Escape waiting in the queue runs eventFilter, which calls
        // pidoCancelar and sets m_cancelado, and the flag read afterwards already has it. Reading
        // the flag first would give the answer one call late.
        QApplication::processEvents();
        return m_f.m_cancelado;
    }
    // The last report may have been skipped as too close to the one before: this refresh is
    // forced, so the bar ends on the last values given.
    void terminar() { refrescar(true); }

private:
    void refrescar(bool siempre) {
        // On the first call m_reloj is not valid yet, so the refresh goes through at once; later
        // calls within 50 ms of the last refresh return without touching the widgets.
        if (!siempre && m_reloj.isValid() && m_reloj.elapsed() < 50)
            return;
        m_reloj.start();
        // After a cancellation the label keeps what it says, whatever texts the engine still
        // sends.
        if (!m_f.m_cancelado && !m_estado.isEmpty())
            m_f.m_lblEstado->setText(m_estado);
        // Files larger than the bar's int range are shown in coarser steps.
        const qint64 escala = m_maximo > INT_MAX ? m_maximo / INT_MAX + 1 : 1;
        // Example: a maximum of 5,000,000,000 gives escala 5,000,000,000 / 2,147,483,647 + 1 = 3
        // and a range up to 1,666,666,666. The maximum is raised to 1 when it is 0, because a
        // range from 0 to 0 would turn the bar into a busy indicator.
        m_f.m_barraProg->setRange(0, int(qMax<qint64>(m_maximo, 1) / escala));
        m_f.m_barraProg->setValue(int(qBound<qint64>(0, m_valor, qMax<qint64>(m_maximo, 1)) / escala));
        // Lets the label and the bar repaint. Keys and clicks stay in the queue here; cancelado()
        // is where they are taken.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

    frmImportacionS& m_f;
    QElapsedTimer m_reloj;
    QString m_estado;
    qint64 m_valor = 0;
    qint64 m_maximo = 0;
};

// Builds the widgets, then registers and places the form, and calls activo last, as it fills the
// grid and shows the start step and so needs the widgets in place. The operator's CUIT is kept as
// digits, so it may come with or without dashes.
frmImportacionS::frmImportacionS(Sesion& sesion, int idTipoReg, const QString& cuitOperador, const ClaveDDJJ& dj,
                                 QWidget* padre)
    : DialogoBotonera(padre), m_sesion(sesion), m_dj(dj), m_idTipoReg(idTipoReg),
      m_cuitOperador(soloDigitos(cuitOperador)) {
    setObjectName(QStringLiteral("frmImportacionS"));
    // Help topic by record type, with the numbers of TipoRegistro as keys; a number outside them
    // gets topic 0.
    static const QHash<int, int> temas{{1, 39}, {2, 43}, {3, 44}, {4, 40}, {5, 41}, {6, 42}};
    setTemaAyuda(temas.value(idTipoReg, 0));
    armoPantalla();
    UtilForm::RegistrarFormulario(this);
    UtilForm::UbicarFormulario(this, 2, 2);
    activo();
}

frmImportacionS::~frmImportacionS() { qApp->removeEventFilter(this); }

bool frmImportacionS::Ejecutar(QWidget* padre, Sesion& sesion, int idTipoReg, const QString& cuitOperador,
                               const ClaveDDJJ& dj) {
    // The screen lives on the stack until it is closed. The answer is read from the screen itself
    // afterwards and not from what ejecutar returns.
    frmImportacionS pantalla(sesion, idTipoReg, cuitOperador, dj, padre);
    pantalla.ejecutar();
    return pantalla.huboCarga();
}

void frmImportacionS::armoPantalla() {
    setFixedSize(680, 500);

    // File kind, delimiter and configuration.
    m_fmeSelec = new QGroupBox(QStringLiteral("Tipo de registro"), this);
    m_fmeSelec->setObjectName(QStringLiteral("fmeSelec"));
    m_cboTipoArch = new QComboBox(m_fmeSelec);
    m_cboTipoArch->setObjectName(QStringLiteral("Cbo_TipoArch"));
    m_cboTipoArch->addItems({kTipoFijo, kTipoDelimitado, kTipoPlanilla});
    m_imgAyuda = new QToolButton(m_fmeSelec);
    m_imgAyuda->setObjectName(QStringLiteral("Img_Ayuda"));
    m_imgAyuda->setAutoRaise(true);
    m_imgAyuda->setIcon(iconoAyuda());
    m_imgAyuda->setIconSize(QSize(22, 22));
    m_imgAyuda->setCursor(Qt::WhatsThisCursor);
    m_imgAyuda->setToolTip(QStringLiteral("Nociones sobre los Tipos de Archivo a utilizar para la Importación"));
    m_lblDelimitador = new QLabel(QStringLiteral("Delimitador:"), m_fmeSelec);
    m_lblDelimitador->setObjectName(QStringLiteral("Lbl_Delimitador"));
    m_cboDelimitador = new QComboBox(m_fmeSelec);
    m_cboDelimitador->setObjectName(QStringLiteral("Cbo_Delimitador"));
    // Editable, so that a character outside the list can be typed; NoInsert keeps what is typed
    // from joining the list. delimitador() reads the text shown, whether picked or typed.
    m_cboDelimitador->setEditable(true);
    m_cboDelimitador->setInsertPolicy(QComboBox::NoInsert);
    // The reading compares single characters with the delimiter.
    m_cboDelimitador->lineEdit()->setMaxLength(1);
    m_cboDelimitador->addItems({QStringLiteral(";"), QStringLiteral(","), QStringLiteral("|"), QStringLiteral("!")});
    m_cboDelimitador->setFixedWidth(52);
    m_lblDelimitador->setBuddy(m_cboDelimitador);
    m_cmdConfigurar =
        boton(QStringLiteral("cmdConfigurar"), QStringLiteral("&Configurar tipo de registro"), m_fmeSelec);
    auto* selec = new QHBoxLayout(m_fmeSelec);
    selec->addWidget(m_cboTipoArch);
    selec->addWidget(m_imgAyuda);
    selec->addSpacing(10);
    selec->addWidget(m_lblDelimitador);
    selec->addWidget(m_cboDelimitador);
    selec->addStretch();
    selec->addWidget(m_cmdConfigurar);

    // Layout grid, record viewer and the file button.
    m_fmeFormato = new QGroupBox(QStringLiteral("Formato del archivo de texto origen"), this);
    m_fmeFormato->setObjectName(QStringLiteral("fmeFormato"));
    // Has to run here: the grids take m_fmeFormato as their parent, and the layout below takes the
    // grids.
    armoGrillas();
    m_lblRequerido = new QLabel(QStringLiteral("* Estos campos son REQUERIDOS"), m_fmeFormato);
    m_lblRequerido->setObjectName(QStringLiteral("Lbl_Requerido"));
    m_lblRequerido->setStyleSheet(QStringLiteral("color: #ff0000;"));
    m_lblAviso =
        new QLabel(QStringLiteral("Los campos No Informados deben incluirse entre Delimitadores "), m_fmeFormato);
    m_lblAviso->setObjectName(QStringLiteral("Lbl_Aviso"));
    m_lblAviso->setStyleSheet(QStringLiteral("color: #000080;"));
    m_cmdImportar = boton(QStringLiteral("cmdImportar"),
                          QStringLiteral("&Seleccionar archivo de origen para la importación ........."), m_fmeFormato);
    m_cmdEjemplo = boton(QStringLiteral("cmdEjemplo"), QStringLiteral("Guardar archivo de &ejemplo…"), m_fmeFormato);
    m_cmdEjemplo->setToolTip(QStringLiteral("Guarda un archivo de este tipo de registro con dos registros válidos, "
                                            "para completarlo con sus datos"));
    m_cmdAtras = boton(QStringLiteral("Cmd_Atras"), QStringLiteral("&Registro Anterior"), m_fmeFormato);
    m_cmdSgte = boton(QStringLiteral("Cmd_Sgte"), QStringLiteral("&Siguiente Registro"), m_fmeFormato);
    auto* formato = new QVBoxLayout(m_fmeFormato);
    // Both grids share the place: mostrarPaso shows either the layout grid or the record viewer,
    // never both.
    formato->addWidget(m_grdDatos, 1, Qt::AlignHCenter);
    formato->addWidget(m_grdResultado, 1, Qt::AlignHCenter);
    formato->addWidget(m_lblRequerido);
    formato->addWidget(m_lblAviso);
    auto* archivo = new QHBoxLayout;
    archivo->addWidget(m_cmdImportar, 1);
    archivo->addWidget(m_cmdEjemplo);
    archivo->addStretch();
    archivo->addWidget(m_cmdAtras);
    archivo->addWidget(m_cmdSgte);
    formato->addLayout(archivo);

    // The help text lies over the layout frame while it is shown.
    m_fmeAyuda = new QFrame(this);
    // This frame is in no layout: alMostrarAyuda gives it its geometry each time it is shown.
    m_fmeAyuda->setObjectName(QStringLiteral("Fme_Ayuda"));
    m_fmeAyuda->setFrameShape(QFrame::Box);
    m_fmeAyuda->setAutoFillBackground(true);
    QPalette paletaAyuda = m_fmeAyuda->palette();
    paletaAyuda.setColor(QPalette::Window, QColor(255, 255, 225));
    m_fmeAyuda->setPalette(paletaAyuda);
    auto* textoAyuda = new QLabel(kAyuda, m_fmeAyuda);
    textoAyuda->setObjectName(QStringLiteral("lblAyuda"));
    textoAyuda->setWordWrap(true);
    textoAyuda->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    textoAyuda->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* ayuda = new QVBoxLayout(m_fmeAyuda);
    ayuda->setContentsMargins(12, 10, 12, 10);
    ayuda->addWidget(textoAyuda);
    m_fmeAyuda->hide();

    // Report of the result.
    m_fmeResultados = new QGroupBox(QStringLiteral("Resultado de la importación"), this);
    m_fmeResultados->setObjectName(QStringLiteral("fmeResultados"));
    m_rchTB = new QTextEdit(m_fmeResultados);
    m_rchTB->setObjectName(QStringLiteral("rchTB"));
    m_rchTB->setReadOnly(true);
    m_rchTB->setLineWrapMode(QTextEdit::NoWrap);
    m_rchTB->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_cmdResulGra = boton(QStringLiteral("cmdResulGra"), QStringLiteral("&Guardar resultados"), m_fmeResultados);
    m_cmdVerRegistros = boton(QStringLiteral("CmdVerRegistros"), QStringLiteral("&Ver Datos"), m_fmeResultados);
    m_cmdResulAcep = boton(QStringLiteral("cmdResulAcep"), QStringLiteral("&Aceptar"), m_fmeResultados);
    // Every row of a spreadsheet, those with problems in red.
    m_chkSoloProblemas = new QCheckBox(QStringLiteral("Sólo las filas con &problemas"), m_fmeResultados);
    m_chkSoloProblemas->setObjectName(QStringLiteral("chkSoloProblemas"));
    m_vistaPrevia = new ModeloVistaPrevia(this);
    // The proxy stands between the model and the view: while the filter is on, a row number of the
    // view is not the model's row number and has to be mapped. It looks at one role of column 0,
    // the one that marks the rows with problems.
    m_filtroPrevia = new QSortFilterProxyModel(this);
    m_filtroPrevia->setSourceModel(m_vistaPrevia);
    m_filtroPrevia->setFilterRole(ModeloVistaPrevia::kRolConProblemas);
    m_filtroPrevia->setFilterKeyColumn(0);
    m_grdVistaPrevia = new QTableView(m_fmeResultados);
    m_grdVistaPrevia->setObjectName(QStringLiteral("grdVistaPrevia"));
    m_grdVistaPrevia->setAccessibleName(QStringLiteral("Filas de la planilla"));
    m_grdVistaPrevia->setModel(m_filtroPrevia);
    m_grdVistaPrevia->verticalHeader()->hide();
    m_grdVistaPrevia->verticalHeader()->setDefaultSectionSize(19);
    m_grdVistaPrevia->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grdVistaPrevia->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grdVistaPrevia->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grdVistaPrevia->setWordWrap(false);
    m_grdVistaPrevia->horizontalHeader()->setStretchLastSection(true);
    auto* resultados = new QVBoxLayout(m_fmeResultados);
    resultados->addWidget(m_chkSoloProblemas);
    resultados->addWidget(m_grdVistaPrevia, 3);
    resultados->addWidget(m_rchTB, 2);
    auto* botonesResultado = new QHBoxLayout;
    botonesResultado->addWidget(m_cmdResulGra);
    botonesResultado->addStretch();
    botonesResultado->addWidget(m_cmdVerRegistros);
    botonesResultado->addWidget(m_cmdResulAcep);
    resultados->addLayout(botonesResultado);

    // Status line and progress of a reading or a loading.
    m_lblEstado = new QLabel(QStringLiteral("Importando:"), this);
    m_lblEstado->setObjectName(QStringLiteral("lblEstado"));
    m_barraProg = new QProgressBar(this);
    m_barraProg->setObjectName(QStringLiteral("barraProg"));
    m_barraProg->setFixedWidth(220);
    auto* estado = new QHBoxLayout;
    estado->addWidget(m_lblEstado, 1);
    estado->addWidget(m_barraProg);

    // Side buttons on the strip, pictures only, as on every screen.
    BotoneraMant* tira = botonera();
    m_cmdAceptarR = tira->agregarConNombre(QStringLiteral("cmdAceptarR"), QString(), QStringLiteral("O"),
                                           QStringLiteral("Aceptar"));
    m_cmdCancelarR = tira->agregarConNombre(QStringLiteral("cmdCancelarR"), QString(), QStringLiteral("C"),
                                            QStringLiteral("Cancelar"));
    m_cmdSalir =
        tira->agregarConNombre(QStringLiteral("cmdSalir"), QString(), QStringLiteral("S"), QStringLiteral("Salir"));
    tira->prepararBotones(true);
    for (QAbstractButton* b : {m_cmdAceptarR, m_cmdCancelarR, m_cmdSalir})
        b->setIconSize(QSize(32, 32));

    auto* contenido = new QWidget(this);
    m_statusBar = new QStatusBar(contenido);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);

    auto* izquierda = new QVBoxLayout;
    izquierda->setContentsMargins(8, 8, 8, 4);
    izquierda->addWidget(m_fmeSelec);
    izquierda->addWidget(m_fmeFormato, 1);
    // The page keeps its choices while it is hidden: leoArchivo asks it for the mapping after the
    // columns step has left the screen.
    m_fmeColumnas = new PaginaColumnas(contenido);
    m_fmeColumnas->hide();
    izquierda->addWidget(m_fmeColumnas, 1);
    izquierda->addWidget(m_fmeResultados, 1);
    izquierda->addLayout(estado);
    auto* todo = new QVBoxLayout(contenido);
    todo->setContentsMargins(0, 0, 0, 0);
    todo->setSpacing(0);
    todo->addLayout(izquierda, 1);
    todo->addWidget(m_statusBar);
    setMargenes(0, 0, 0);
    setContenido(contenido);

    // The connections come after the building: filling Cbo_TipoArch already moves its index from
    // -1 to 0, and a slot connected by then could reach mostrarPaso while some of the widgets it
    // touches did not exist.
    connect(m_cboTipoArch, &QComboBox::currentIndexChanged, this, [this] { alCambiarTipoArchivo(); });
    connect(m_imgAyuda, &QToolButton::clicked, this, [this] { alMostrarAyuda(); });
    connect(m_cmdConfigurar, &QPushButton::clicked, this, [this] { cmdConfigurar_Click(); });
    connect(m_cmdImportar, &QPushButton::clicked, this, [this] { cmdImportar_Click(); });
    connect(m_cmdEjemplo, &QPushButton::clicked, this, [this] { cmdEjemplo_Click(); });
    connect(m_cmdResulGra, &QPushButton::clicked, this, [this] { cmdResulGra_Click(); });
    connect(m_cmdVerRegistros, &QPushButton::clicked, this, [this] { CmdVerRegistros_Click(); });
    connect(m_cmdResulAcep, &QPushButton::clicked, this, [this] { cmdResulAcep_Click(); });
    connect(m_cmdAtras, &QPushButton::clicked, this, [this] { Cmd_Atras_Click(); });
    connect(m_cmdSgte, &QPushButton::clicked, this, [this] { Cmd_Sgte_Click(); });
    connect(m_cmdAceptarR, &QAbstractButton::clicked, this, [this] { cmdAceptarR_Click(); });
    connect(m_cmdCancelarR, &QAbstractButton::clicked, this, [this] { cmdCancelarR_Click(); });
    connect(m_cmdSalir, &QAbstractButton::clicked, this, [this] { cmdSalir_Click(); });
    // An empty pattern lets all rows through; "1" leaves those whose filter role reads as 1.
    connect(m_chkSoloProblemas, &QCheckBox::toggled, this,
            [this](bool solo) { m_filtroPrevia->setFilterFixedString(solo ? QStringLiteral("1") : QString()); });

    // Moving the mouse over the frames or the grids puts the help text away.
    for (QWidget* w : {static_cast<QWidget*>(m_fmeSelec), static_cast<QWidget*>(m_fmeFormato),
                       static_cast<QWidget*>(m_fmeResultados), m_grdDatos->viewport(), m_grdResultado->viewport()}) {
        // Without tracking, Qt sends mouse moves only while a button is held down, and the help
        // would stay in the way until then.
        w->setMouseTracking(true);
        w->installEventFilter(this);
    }
    // Keys go to the grid itself and mouse moves to its viewport, so the grid needs the filter as
    // well: eventFilter edits the positions from there.
    m_grdDatos->installEventFilter(this);
}

void frmImportacionS::armoGrillas() {
    // Columns 4 and 5, Desde and Hasta, are the ones that take typing in the configuration; the
    // rest of the code addresses them by these numbers, so a column added before them would shift
    // the editing. The last one has width 0 and is hidden.
    m_grdDatos = grilla(QStringLiteral("grdDatos"),
                        {QStringLiteral("N°"), QStringLiteral("Concepto"), QStringLiteral("Tipo de dato"),
                         QStringLiteral("Long."), QStringLiteral("Desde"), QStringLiteral("Hasta"), QString()},
                        {px(400), px(3500), px(1200), px(580), px(650), px(650), 0}, m_fmeFormato);
    m_grdResultado = grilla(QStringLiteral("GrdResultado"),
                            {QStringLiteral("N°"), QStringLiteral("Concepto"), QStringLiteral("Dato Leído"), QString()},
                            {px(400), px(2200), px(4350), 0}, m_fmeFormato);
    m_grdResultado->hide();
}

ContextoImportacion frmImportacionS::contexto() const {
    // Put together in one place, so that the importer and the example file work with the same
    // agent, declaration and operator.
    ContextoImportacion c;
    c.cuitAgente = m_sesion.cuitAgente;
    c.declaracion = m_dj;
    c.cuitOperador = m_cuitOperador;
    return c;
}

void frmImportacionS::activo() {
    // When the importer cannot be built the screen still opens, with an empty grid: m_errorDiseno
    // keeps the reason, and cmdImportar_Click and cmdEjemplo_Click show it again instead of using
    // a null m_importador.
    limpioVisita();
    try {
        m_importador = std::make_unique<Importador>(m_sesion.declaraciones, m_idTipoReg, contexto());
    } catch (const ErrorBD& e) {
        m_importador.reset();
        m_errorDiseno = e.descripcion();
        Mensajes::MostrarError(m_errorDiseno);
    }
    llenoGrillaDiseno(false);
    setWindowTitle(QStringLiteral("Importación de Datos para ") + m_sesion.razonSocialAgente);
    // Kept because the record viewer writes the file and the record number into this title; it is
    // put back on leaving the viewer.
    m_tituloFormato = m_fmeFormato->title();
    m_grdDatos->setEnabled(true);
    m_informe.clear();
    muestroInforme();
    mostrarPaso(Paso::Inicio);
}

void frmImportacionS::limpioVisita() {
    // Clears what belongs to one file. m_huboCarga is left alone, as it speaks for the whole visit
    // to the screen, and so is m_importador, which keeps the positions the user configured for the
    // files that follow.
    m_leidoCompleto = false;
    m_verificado = false;
    m_cargado = false;
    m_cancelado = false;
    m_llenandoGrilla = false;
    m_lineas = 0;
    m_resultado = ResultadoVerificacion();
    m_vistaPrevia->vaciar();
    // Unchecking also empties the row filter, through the toggled signal, so the next spreadsheet
    // starts with all its rows in view.
    m_chkSoloProblemas->setChecked(false);
}

void frmImportacionS::vuelvoAlInicio() {
    // The way back to the start once a file is done with or given up: report, preview and open
    // record set are dropped, and the grid is filled again from the layout in force.
    limpioVisita();
    m_informe.clear();
    muestroInforme();
    m_registros.reset();
    m_fmeFormato->setTitle(m_tituloFormato);
    llenoGrillaDiseno(false);
    mostrarPaso(Paso::Inicio);
}

void frmImportacionS::mostrarPaso(Paso paso) {
    // Works out the whole look of the screen from the step, so it can be called from any step, and
    // again for the present one. It also reads m_verificado, m_cargado and the number of preview
    // rows: these must be set before the call, or the buttons will not match them.
    m_paso = paso;
    const bool inicio = paso == Paso::Inicio;
    const bool configurando = paso == Paso::Configurando;
    const bool visor = paso == Paso::Visor;
    const bool enFormato = inicio || configurando || visor;
    // Confirming and loading keep the results frame, so the report stays in view while the user
    // decides.
    const bool resultados =
        paso == Paso::Leyendo || paso == Paso::Resultados || paso == Paso::Confirmando || paso == Paso::Cargando;
    const bool trabajando = paso == Paso::Leyendo || paso == Paso::Cargando;
    const bool confirmando = paso == Paso::Confirmando || paso == Paso::Cargando;
    const bool columnas = paso == Paso::Columnas;

    m_fmeAyuda->hide();
    m_fmeSelec->setVisible(inicio || configurando || columnas);
    // The kind of file can be changed at the start only. delimitado() and planilla() read the
    // combo directly, even in the middle of a reading, so the choice has to stay fixed until the
    // screen is back at the start.
    m_fmeSelec->setEnabled(inicio);
    m_lblDelimitador->setVisible(delimitado());
    m_cboDelimitador->setVisible(delimitado());
    // Positions apply to fixed-width files alone, so the other two kinds have nothing to
    // configure.
    m_cmdConfigurar->setEnabled(!delimitado() && !planilla());
    // A spreadsheet's fields are its columns: positions say nothing of it.
    m_grdDatos->setColumnHidden(4, planilla());
    m_grdDatos->setColumnHidden(5, planilla());

    m_fmeFormato->setVisible(enFormato);
    m_grdDatos->setVisible(!visor);
    m_grdResultado->setVisible(visor);
    m_lblRequerido->setVisible(!visor);
    m_lblAviso->setVisible(!visor && delimitado());
    m_cmdImportar->setVisible(inicio);
    m_cmdEjemplo->setVisible(inicio);
    m_cmdAtras->setVisible(visor);
    m_cmdSgte->setVisible(visor);

    m_fmeColumnas->setVisible(columnas);
    m_fmeResultados->setVisible(resultados);
    // Rows exist here only after a spreadsheet was read: leoArchivo empties the model first and
    // fills it for that kind alone, so for a text file the report has the frame to itself.
    const bool conPrevia = m_vistaPrevia->rowCount() > 0;
    m_chkSoloProblemas->setVisible(resultados && conPrevia);
    m_grdVistaPrevia->setVisible(resultados && conPrevia);
    m_cmdResulGra->setVisible(paso == Paso::Resultados || confirmando);
    // The loading runs once per verified file: afterwards only leaving is offered.
    m_cmdVerRegistros->setVisible(paso == Paso::Resultados && m_verificado && !m_cargado);
    m_cmdResulAcep->setVisible(paso == Paso::Resultados && !m_cargado);

    m_lblEstado->setVisible(trabajando);
    m_barraProg->setVisible(trabajando);

    // One pair of buttons serves the three steps, and cmdAceptarR_Click and cmdCancelarR_Click
    // choose by m_paso what it does. During a load the pair stays in sight but disabled, so that
    // the strip does not change under the mouse.
    m_cmdAceptarR->setVisible(configurando || confirmando || columnas);
    m_cmdCancelarR->setVisible(configurando || confirmando || columnas);
    m_cmdAceptarR->setEnabled(paso != Paso::Cargando);
    m_cmdCancelarR->setEnabled(paso != Paso::Cargando);
    // The exact opposite of the pair's condition: Salir and the pair are never on the strip
    // together.
    m_cmdSalir->setVisible(!configurando && !confirmando && !columnas);
    m_cmdSalir->setEnabled(!trabajando);
}

bool frmImportacionS::delimitado() const { return m_cboTipoArch->currentIndex() == 1; }

bool frmImportacionS::planilla() const { return m_cboTipoArch->currentIndex() == 2; }

QString frmImportacionS::delimitador() const { return m_cboDelimitador->currentText(); }

void frmImportacionS::muestroInforme() {
    // The replacement works on a copy: m_informe has to keep its own line ends for
    // cmdResulGra_Click.
    m_rchTB->setPlainText(QString(m_informe).replace(kFin, QStringLiteral("\n")));
}

void frmImportacionS::fijoEstadoBarra(const QString& texto) { m_statusBar->showMessage(texto); }

// ---- layout grid ----

void frmImportacionS::llenoGrillaDiseno(bool abierta) {
    // Fills the grid from the importer's layout, dropping whatever was typed in it. With abierta,
    // Desde and Hasta are shaded to show that they take keys. While m_llenandoGrilla is set,
    // eventFilter swallows the grid's keys, so none can act on a half-filled row.
    m_llenandoGrilla = true;
    static const std::vector<FilaDiseno> sinFilas;
    // Without an importer the same code runs over no rows and leaves the grid empty.
    const std::vector<FilaDiseno>& filas = m_importador ? m_importador->diseno() : sinFilas;
    m_grdDatos->clearContents();
    m_grdDatos->setRowCount(int(filas.size()));
    const QColor rojo(255, 0, 0), azul(0, 0, 255), abiertaFondo(255, 255, 225);
    int numero = 0;
    for (int i = 0; i < int(filas.size()); ++i) {
        const FilaDiseno& f = filas[i];
        // Titles get no number and do not advance the count: a title in row 0 followed by two
        // fields shows blank, 1, 2. The number seen is therefore not the row's index in the grid
        // or the layout.
        auto* n = celda(f.esTitulo ? QString() : QString::number(++numero), Qt::AlignCenter);
        QFont negrita = m_grdDatos->font();
        negrita.setBold(true);
        n->setFont(negrita);
        m_grdDatos->setItem(i, 0, n);
        auto* concepto = celda(f.concepto);
        // The same red as the note below the grid that says these fields are required.
        if (f.requerido)
            concepto->setForeground(rojo);
        if (f.esTitulo) {
            QFont titulo = negrita;
            titulo.setUnderline(true);
            concepto->setFont(titulo);
        }
        m_grdDatos->setItem(i, 1, concepto);
        m_grdDatos->setItem(i, 2, celda(f.leyTipo));
        m_grdDatos->setItem(
            i, 3, celda(f.esTitulo ? QString() : QString::number(f.longitud), Qt::AlignRight | Qt::AlignVCenter));
        const int valores[2] = {f.desde, f.hasta};
        for (int k = 0; k < 2; ++k) {
            auto* c = celda(posicion(valores[k]), Qt::AlignRight | Qt::AlignVCenter);
            c->setForeground(azul);
            if (abierta)
                c->setBackground(abiertaFondo);
            m_grdDatos->setItem(i, 4 + k, c);
        }
        m_grdDatos->setItem(i, 6, celda(QString()));
    }
    m_llenandoGrilla = false;
}

std::vector<Diseno::Posiciones> frmImportacionS::posicionesDeGrilla() const {
    // One entry for each grid row, titles included, so an index here is also the index in the
    // layout. A cell without an item counts as blank.
    std::vector<Diseno::Posiciones> pos;
    for (int i = 0; i < m_grdDatos->rowCount(); ++i) {
        const QTableWidgetItem* d = m_grdDatos->item(i, 4);
        const QTableWidgetItem* h = m_grdDatos->item(i, 5);
        pos.push_back({d ? d->text() : QString(), h ? h->text() : QString()});
    }
    return pos;
}

void frmImportacionS::teclaEnGrilla(int tecla, const QString& texto) {
    // Edits the two position columns by hand, since the grid has no cell editors. Digits are added
    // at the end and Backspace takes the last one off; there is no cursor within a cell. In
    // another step or column the key has no effect.
    const int columna = m_grdDatos->currentColumn();
    QTableWidgetItem* c = m_grdDatos->currentItem();
    if (m_paso != Paso::Configurando || (columna != 4 && columna != 5) || !c)
        return;
    QString valor = c->text();
    if (tecla == Qt::Key_Backspace) {
        valor.chop(1);
    } else if (texto.size() == 1 && texto.at(0).isDigit() && texto.at(0).unicode() < 128) {
        // Six digits at most, blanks not counted: after "123456" a further digit is dropped, so
        // the number fits easily in an int. The limit on the character's code in the condition
        // above is needed because isDigit also accepts the digits of other scripts.
        if (QString(valor).remove(QLatin1Char(' ')).size() >= 6)
            return;
        valor += texto;
    } else {
        return;
    }
    c->setText(valor);
}

// ---- start screen ----

void frmImportacionS::alCambiarTipoArchivo() {
    // The step stays the same but is shown again, because the delimiter, the configuration button
    // and the position columns depend on the kind just chosen.
    if (m_paso == Paso::Inicio)
        mostrarPaso(Paso::Inicio);
}

void frmImportacionS::alMostrarAyuda() {
    // Over the grid, across the frame, leaving the notes and the file button in sight.
    QWidget* debajo = m_fmeFormato->isVisible() ? static_cast<QWidget*>(m_grdDatos) : m_rchTB;
    const QRect marco = (m_fmeFormato->isVisible() ? static_cast<QWidget*>(m_fmeFormato) : m_fmeResultados)->geometry();
    // Top and height come from the grid, the sides from its frame less 12 pixels each: a frame at
    // 8 and 600 wide puts the help at 20, 576 wide. mapTo is needed because the grid lies deeper
    // in the widget tree than the help, which is a child of the dialog.
    const QRect sobre(debajo->mapTo(this, QPoint(0, 0)), debajo->size());
    m_fmeAyuda->setGeometry(marco.left() + 12, sobre.top(), marco.width() - 24, sobre.height());
    m_fmeAyuda->show();
    m_fmeAyuda->raise();
}

// ---- configuration ----

void frmImportacionS::cmdConfigurar_Click() {
    if (m_paso != Paso::Inicio || delimitado() || planilla())
        return;
    // teclaEnGrilla takes keys in this step only. The grid is then filled again with its open
    // columns shaded, and the first Desde cell becomes the current one, so the user can type at
    // once.
    mostrarPaso(Paso::Configurando);
    llenoGrillaDiseno(true);
    if (m_grdDatos->rowCount() > 0)
        m_grdDatos->setCurrentCell(0, 4);
    m_grdDatos->setFocus(Qt::OtherFocusReason);
}

void frmImportacionS::aceptoConfiguracion() {
    // Applies the typed positions all together or not at all. When a check fails the step does not
    // change and the typed texts stay, with the current cell moved to the one the check names, so
    // the user can correct it and accept again.
    if (!m_importador)
        return;
    const Diseno::ResultadoConfiguracion r =
        Diseno::chequearConfiguracion(m_importador->diseno(), posicionesDeGrilla());
    if (!r.ok) {
        if (r.fila >= 0 && r.fila < m_grdDatos->rowCount())
            m_grdDatos->setCurrentCell(r.fila, r.columna);
        if (r.esError)
            Mensajes::MostrarError(r.mensaje, m_grdDatos);
        else
            Mensajes::MostrarAdvertencia(r.mensaje, m_grdDatos);
        return;
    }
    // Only positions that passed the checks change how the following files are cut.
    std::vector<std::pair<int, int>> posiciones;
    for (const Diseno::Posiciones& p : posicionesDeGrilla())
        posiciones.emplace_back(p.desde.trimmed().toInt(), p.hasta.trimmed().toInt());
    // The list goes without any key, in the grid's order and with its titles, so it must have as
    // many entries as the layout has rows.
    m_importador->fijarPosiciones(posiciones);
    m_importador->fijarLongitudRegistro(r.longitudRegistro);
    // Read back from the importer: the grid now shows the positions in force and loses its
    // shading.
    llenoGrillaDiseno(false);
    mostrarPaso(Paso::Inicio);
}

// ---- reading ----

void frmImportacionS::cmdImportar_Click() {
    if (m_paso != Paso::Inicio)
        return;
    if (!m_importador) {
        Mensajes::MostrarError(m_errorDiseno);
        return;
    }
    // leoArchivo passes an empty delimiter for a fixed-width file, so a delimited one without a
    // character could not be told from it.
    if (delimitado() && delimitador().isEmpty()) {
        Mensajes::MostrarAdvertencia(QStringLiteral("Debe indicar el carácter Delimitador de los campos."),
                                     m_cboDelimitador);
        return;
    }
    // Text files without an extension are common here: every file is offered.
    const QString ruta =
        Mensajes::elegirArchivoAbrir(QStringLiteral("Seleccionar archivo de origen para la importación"), m_carpeta,
                                     planilla() ? QStringLiteral("Planillas (*.csv *.xlsx);;Todos los archivos (*)")
                                                : QStringLiteral("Todos los archivos (*)"),
                                     this);
    if (ruta.isEmpty())
        return;
    // A directory also passes exists(), hence the second test.
    const QFileInfo info(ruta);
    if (!info.exists() || info.isDir()) {
        Mensajes::MostrarAdvertencia(QStringLiteral("No se pudo localizar el archivo especificado."));
        return;
    }
    // The next chooser opens in this folder, also when it is to save the example or the report.
    m_carpeta = info.absolutePath();
    // A text file is read at once. A spreadsheet stops first at the columns step, and
    // aceptoColumnas calls leoArchivo once the required fields have a column.
    if (planilla())
        abroPlanilla(ruta);
    else
        leoArchivo(ruta);
}

// ---- spreadsheet columns ----

void frmImportacionS::abroPlanilla(const QString& ruta) {
    QString error;
    bool abierta = false;
    {
        // The wait cursor lasts as long as this block, so it is gone before a message can appear.
        CursorEspera espera;
        abierta = m_fmeColumnas->abrir(ruta, m_importador->diseno(), Mapeo::recordado(m_sesion.cuitAgente, m_idTipoReg),
                                       &error);
    }
    // The step has not changed yet: after the message the user is still at the start and can
    // choose another file.
    if (!abierta) {
        Mensajes::MostrarError(error);
        return;
    }
    mostrarPaso(Paso::Columnas);
    m_fmeColumnas->enfocar();
}

void frmImportacionS::aceptoColumnas() {
    const MapeoColumnas mapeo = m_fmeColumnas->mapeo();
    const QString falta = Mapeo::faltantes(m_importador->diseno(), mapeo.columnas);
    if (!falta.isEmpty()) {
        // Entry k of mapeo.columnas is the column of layout row k, negative when none is chosen.
        // The loop stops at the first required row without a column, so that the focus goes to its
        // combo after the message; foco stays null if no such row is found.
        QWidget* foco = nullptr;
        for (size_t k = 0; k < mapeo.columnas.size() && !foco; ++k)
            if (mapeo.columnas[k] < 0 && m_importador->diseno()[k].requerido)
                foco = m_fmeColumnas->comboDe(int(k));
        Mensajes::MostrarAdvertencia(falta, foco);
        return;
    }
    // What the user chose is proposed for his next spreadsheet of this record type.
    Mapeo::recordar(m_sesion.cuitAgente, m_idTipoReg, m_importador->diseno(), mapeo, m_fmeColumnas->encabezados());
    // The choice has been stored by now, before the reading, so it is proposed again even when
    // this file turns out to have problems or the reading is cancelled.
    leoArchivo(m_fmeColumnas->ruta());
}

void frmImportacionS::cmdEjemplo_Click() {
    if (m_paso != Paso::Inicio)
        return;
    if (!m_importador) {
        Mensajes::MostrarError(m_errorDiseno);
        return;
    }
    // The example is written with the delimiter on the screen, so it is needed here as much as for
    // a reading.
    if (delimitado() && delimitador().isEmpty()) {
        Mensajes::MostrarAdvertencia(QStringLiteral("Debe indicar el carácter Delimitador de los campos."),
                                     m_cboDelimitador);
        return;
    }
    // The kind chosen on the screen is offered first; the name's extension decides what is written.
    const QString texto = QStringLiteral("Archivos de texto (*.txt)");
    const QString libro = QStringLiteral("Planilla de cálculo (*.xlsx);;Planilla CSV (*.csv)");
    // Serves twice: in the name proposed to the user and to complete a name given without an
    // extension.
    const QString extension = planilla() ? QStringLiteral("xlsx") : QStringLiteral("txt");
    QString ruta = Mensajes::elegirArchivoGuardar(
        QStringLiteral("Guardar archivo de ejemplo"), m_carpeta,
        planilla() ? libro + QStringLiteral(";;") + texto : texto + QStringLiteral(";;") + libro, this,
        Mensajes::nombreDeArchivo(Ejemplo::nombre(m_idTipoReg), extension));
    if (ruta.isEmpty())
        return;
    // The chooser has asked before replacing the file it shows; a name it completed has not.
    bool reemplazar = QFileInfo::exists(ruta);
    // Example: "datos" with the fixed-width kind becomes "datos.txt". The user was asked at most
    // about "datos", so reemplazar goes back to false even if a file of that shorter name exists.
    if (QFileInfo(ruta).suffix().isEmpty()) {
        ruta += QLatin1Char('.') + extension;
        reemplazar = false;
    }
    QString error;
    bool guardado = false;
    // Putting the records together may throw ErrorBD; guardado then stays false, and the reason is
    // shown by the same branch as a failed writing. The layout and record length come from the
    // importer, so an example follows the positions configured on this screen.
    try {
        const std::vector<QStringList> registros = Ejemplo::registros(m_sesion.declaraciones, m_idTipoReg, contexto());
        guardado = Ejemplo::escribir(ruta, Ejemplo::claseDe(ruta, delimitado()), m_importador->diseno(),
                                     m_importador->longitudRegistro(), registros, delimitador(), reemplazar, &error);
    } catch (const ErrorBD& e) {
        error = e.descripcion();
    }
    if (!guardado) {
        Mensajes::MostrarError(error);
        return;
    }
    m_carpeta = QFileInfo(ruta).absolutePath();
    Mensajes::MostrarSimple(QStringLiteral("Se guardó el archivo de ejemplo «%1».").arg(ruta));
}

void frmImportacionS::leoArchivo(const QString& ruta) {
    // Verifies the whole file and ends at the results step, whether the reading was completed,
    // cancelled or failed; nothing is loaded here. m_importador must exist: cmdImportar_Click,
    // where both ways to this method begin, has checked it.
    limpioVisita();
    m_archivo = ruta;
    m_informe.clear();
    muestroInforme();
    m_lblEstado->setText(QStringLiteral("Importando:"));
    m_barraProg->setValue(0);
    mostrarPaso(Paso::Leyendo);
    // An optional, so that the wait cursor covers the whole try block and can still be ended by
    // hand before the messages below.
    std::optional<CursorEspera> espera(std::in_place);
    fijoEstadoBarra(kPresioneEsc);
    // The screen itself sees Escape only while it reads.
    qApp->installEventFilter(this);

    ResultadoVerificacion r;
    try {
        Avance avance(*this);
        if (planilla()) {
            std::vector<FilaPrevia> previa;
            // The engine fills previa during the reading, and the model gets it afterwards with
            // the problems of each row. If the verification throws, the model is not filled and
            // the preview stays hidden.
            r = m_importador->verificarPlanilla(ruta, m_fmeColumnas->mapeo(), &avance, &previa);
            m_vistaPrevia->cargar(m_importador->diseno(), std::move(previa), r.problemasDe);
            // Headings whole; the problems take what is left.
            m_grdVistaPrevia->resizeColumnsToContents();
        } else {
            r = m_importador->verificar(ruta, delimitado() ? delimitador() : QString(), &avance);
        }
        avance.terminar();
    } catch (const ErrorBD& e) {
        // When the verification itself throws, r was never assigned: apart from these two fields
        // it keeps its default values, and the rest of the method can treat it like any other
        // outcome.
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = e.descripcion();
    } catch (const std::exception& e) {
        r.fin = ResultadoVerificacion::Fin::Error;
        r.error = QString::fromLocal8Bit(e.what());
    }
    // Needed for a reading that ran to its end; after a cancellation pidoCancelar has removed the
    // filter already, and removing it twice does nothing.
    qApp->removeEventFilter(this);
    espera.reset();

    // Escape after the last line still counts: the user asked to stop.
    if (m_cancelado && r.fin == ResultadoVerificacion::Fin::Completa)
        r.fin = ResultadoVerificacion::Fin::Cancelada;
    if (r.fin == ResultadoVerificacion::Fin::Error) {
        // An error also counts as a cancelled visit, so that the status bar ends with the text of
        // a cancelled import instead of being cleared.
        Mensajes::MostrarError(r.error);
        m_cancelado = true;
    } else if (!r.aviso.isEmpty() && r.fin != ResultadoVerificacion::Fin::Cancelada) {
        Mensajes::MostrarAviso(r.aviso);
    }
    m_resultado = r;
    m_lineas = r.lineas;
    // Two different things: m_leidoCompleto says that the file was read to its end, and makes
    // leaving ask first; m_verificado says that the verification succeeded, and opens the way to
    // the viewer and the loading. A file read whole but with problems may have the first without
    // the second.
    m_leidoCompleto = r.fin == ResultadoVerificacion::Fin::Completa;
    m_verificado = r.exitosa();
    // Must come before pasoResultado, which puts the heading in front of this text and the result
    // after it.
    m_informe = Informe::problemas(r);
    pasoResultado();
    if (m_cancelado) {
        m_lblEstado->setText(QString());
        fijoEstadoBarra(kCancelada);
    } else {
        m_statusBar->clearMessage();
    }
}

void frmImportacionS::pidoCancelar() {
    // Raises the flag and no more: the reading goes on until the engine next asks
    // Avance::cancelado(), and leoArchivo then finishes in its usual order. A repeated request
    // changes nothing; once the filter is gone, a second Escape comes through reject and stops at
    // this test.
    if (m_paso != Paso::Leyendo || m_cancelado)
        return;
    m_cancelado = true;
    qApp->removeEventFilter(this);
    fijoEstadoBarra(kCancelando);
}

void frmImportacionS::pasoResultado() {
    // Runs after a verification and again after its loading. The heading with the time goes in the
    // first time only, and the second call adds its paragraph below what is there, so a report
    // saved after the loading holds both.
    QString resultado;
    if (m_cargado)
        resultado = Informe::resultadoCarga(m_archivo, m_lineas);
    else
        resultado = Informe::resultadoVerificacion(m_resultado, m_archivo);
    if (!m_cargado)
        m_informe.prepend(Informe::encabezado(Reloj::ahora()));
    // The loading's paragraph starts on a line of its own, below the verification's closing line.
    m_informe += kFin + resultado + Informe::cierre();
    muestroInforme();
    mostrarPaso(Paso::Resultados);
}

// ---- results ----

void frmImportacionS::cmdResulGra_Click() {
    QString ruta = Mensajes::elegirArchivoGuardar(
        QStringLiteral("Guardar resultados de la importación"), m_carpeta, QStringLiteral("Archivos de texto (*.txt)"),
        this,
        Mensajes::nombreDeArchivo(QStringLiteral("Resultados de ") + QFileInfo(m_archivo).completeBaseName(),
                                  QStringLiteral("txt")));
    if (ruta.isEmpty())
        return;
    // The chooser has asked before replacing the file it shows; a name it completed has not.
    bool reemplazar = QFileInfo::exists(ruta);
    if (QFileInfo(ruta).suffix().isEmpty()) {
        ruta += QStringLiteral(".txt");
        reemplazar = false;
    }
    QString motivo;
    // What is written is m_informe, in UTF-8, and not the text of the screen. A name completed
    // above goes with Rechazar, since nobody agreed to replace a file of that name.
    if (!ReemplazoArchivo::escribir(
            ruta, m_informe.toUtf8(),
            reemplazar ? ReemplazoArchivo::Existente::Reemplazar : ReemplazoArchivo::Existente::Rechazar, &motivo))
        // Saying nothing would let the user believe the report is kept.
        Mensajes::MostrarError(QStringLiteral("No se pudieron guardar los resultados: %1").arg(motivo));
}

void frmImportacionS::CmdVerRegistros_Click() {
    if (m_paso != Paso::Resultados || !m_verificado)
        return;
    try {
        // Without ORDER BY, SQL promises no order, and the two buttons of the viewer could step
        // through the records in an order unlike the file's. The snapshot gives the viewer a
        // record set to move in both directions while the step lasts.
        m_registros = m_sesion.declaraciones.AbrirRecordset(
            QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(literalSql(m_importador->tablaTemporal())), {},
            ConexionBD::TipoRecordset::Instantanea);
    } catch (const ErrorBD& e) {
        Mensajes::MostrarError(e.descripcion());
        return;
    }
    m_registros->MoveFirst();
    mostrarPaso(Paso::Visor);
    muestroRegistro();
}

void frmImportacionS::muestroRegistro() {
    // Shows the current record, one field per grid row. Column k of the staging table is matched
    // with layout row k by position alone, so both must keep the same order for a value to appear
    // beside its own concept.
    m_llenandoGrilla = true;
    const int columnas = m_registros->CantidadCampos();
    const auto& diseno = m_importador->diseno();
    m_grdResultado->clearContents();
    m_grdResultado->setRowCount(columnas);
    // With no current record the concepts are still listed, with blank values.
    const bool hay = m_registros->HayActual();
    for (int k = 0; k < columnas; ++k) {
        m_grdResultado->setItem(k, 0, celda(QString::number(k + 1), Qt::AlignCenter));
        auto* concepto = celda(k < int(diseno.size()) ? diseno[k].concepto : QString());
        concepto->setToolTip(concepto->text()); // the column is narrower than the longer concepts
        m_grdResultado->setItem(k, 1, concepto);
        const QVariant v = hay ? m_registros->Valor(k) : QVariant();
        // Amounts with the regional decimal comma, as every other screen shows them.
        const QString texto = v.isNull() ? QString()
                              : v.typeId() == QMetaType::Double
                                  ? Regional::formatear(v.toDouble(), QStringLiteral("0.00"))
                                  : v.toString().trimmed();
        m_grdResultado->setItem(k, 2, celda(texto, Qt::AlignRight | Qt::AlignVCenter));
        m_grdResultado->setItem(k, 3, celda(QString()));
    }
    // Positions count from 0. With 3 records, position 2 shows "Registro: 3", leaves the button
    // for the previous one enabled and disables the next one, as 2 < 3 - 1 is false. A negative
    // position disables both.
    const int posicion = m_registros->AbsolutePosition();
    m_fmeFormato->setTitle(QStringLiteral("Datos de Importación del Archivo '") + m_archivo + QStringLiteral("'") +
                           QStringLiteral(" Registro: ") + QString::number(posicion + 1));
    m_cmdAtras->setEnabled(posicion > 0);
    m_cmdSgte->setEnabled(posicion >= 0 && posicion < m_registros->RecordCount() - 1);
    m_llenandoGrilla = false;
}

void frmImportacionS::Cmd_Atras_Click() {
    // The same limits that muestroRegistro puts on the buttons are tested again here, so the
    // record set is not moved before its first record however this is called. Cmd_Sgte_Click does
    // the same at the last one.
    if (m_paso != Paso::Visor || !m_registros || m_registros->AbsolutePosition() <= 0)
        return;
    m_registros->MovePrevious();
    muestroRegistro();
}

void frmImportacionS::Cmd_Sgte_Click() {
    if (m_paso != Paso::Visor || !m_registros || m_registros->AbsolutePosition() >= m_registros->RecordCount() - 1)
        return;
    m_registros->MoveNext();
    muestroRegistro();
}

void frmImportacionS::cmdResulAcep_Click() {
    if (m_paso == Paso::Visor) {
        m_registros.reset();
        m_fmeFormato->setTitle(m_tituloFormato);
    } else if (m_paso != Paso::Resultados) {
        return;
    }
    // A verified file goes on to the confirmation. One with problems, or cut short, has nothing to
    // load: accepting its report drops it and returns to the start.
    if (m_verificado && !m_cargado)
        mostrarPaso(Paso::Confirmando);
    else
        vuelvoAlInicio();
}

// ---- confirmation and loading ----

void frmImportacionS::cmdAceptarR_Click() {
    if (m_paso == Paso::Configurando)
        aceptoConfiguracion();
    else if (m_paso == Paso::Columnas)
        aceptoColumnas();
    else if (m_paso == Paso::Confirmando)
        cargoRegistros();
}

void frmImportacionS::cmdCancelarR_Click() {
    if (m_paso == Paso::Configurando) {
        // The typed positions are dropped: the grid shows again those in force.
        llenoGrillaDiseno(false);
        mostrarPaso(Paso::Inicio);
    } else if (m_paso == Paso::Confirmando) {
        // Declining the load gives the verified file up: its outcome and report are cleared, and
        // it has to be read again to be loaded.
        vuelvoAlInicio();
    } else if (m_paso == Paso::Columnas) {
        // Nothing to clear: verifying has not begun, and the flags are still those of the start.
        mostrarPaso(Paso::Inicio);
    }
}

void frmImportacionS::cargoRegistros() {
    // cargar gets no file name: it works on what the importer holds from the last verification,
    // which is why the screen comes here only from the confirmation of a verified file. Escape and
    // closing the window have no effect during this step.
    mostrarPaso(Paso::Cargando);
    m_lblEstado->setText(QStringLiteral("Importando:"));
    m_barraProg->setValue(0);
    QString error;
    bool ok = false;
    {
        CursorEspera espera;
        Avance avance(*this);
        ok = m_importador->cargar(&error, &avance);
        avance.terminar();
    }
    if (!ok) {
        // The step goes back before the message, which enables the buttons again. m_verificado
        // still holds, so the user can accept once more or cancel.
        mostrarPaso(Paso::Confirmando);
        Mensajes::MostrarError(error);
        return;
    }
    // Both flags come before pasoResultado: with m_cargado set it writes the loading's result
    // instead of the verification's, and mostrarPaso hides the button that would lead to a second
    // load. m_huboCarga is never set back to false here, so a later file that is given up does not
    // undo it.
    m_cargado = true;
    m_huboCarga = true;
    pasoResultado();
    Mensajes::MostrarAviso(QStringLiteral("Importación de Datos Terminada."));
}

// ---- leaving ----

void frmImportacionS::cmdSalir_Click() {
    switch (m_paso) {
    case Paso::Visor:
        m_registros.reset();
        m_fmeFormato->setTitle(m_tituloFormato);
        mostrarPaso(Paso::Resultados);
        break;
    case Paso::Inicio:
        cerrar();
        break;
    case Paso::Resultados:
        // A file read whole but not loaded, with problems or without, asks before the screen is
        // closed; a no leaves the results as they are. After a load, or after a reading cut short,
        // Salir returns to the start instead, ready for another file.
        if (m_leidoCompleto && !m_cargado) {
            if (salgoSinImportar())
                cerrar();
        } else {
            vuelvoAlInicio();
        }
        break;
    // In the remaining steps Salir is hidden or disabled.
    default:
        break;
    }
}

bool frmImportacionS::salgoSinImportar() {
    return Mensajes::Preguntar(QStringLiteral("No ha Importado todavía estos Registros, desea ") +
                                   QStringLiteral("salir igualmente de la Importación?"),
                               QStringLiteral("ATENCION !!!"));
}

// The dialog's result tells whether something was loaded during the visit, not how the last file
// ended.
void frmImportacionS::cerrar() { done(m_huboCarga ? QDialog::Accepted : QDialog::Rejected); }

void frmImportacionS::reject() {
    // Escape arrives here through QDialog, and its meaning depends on the step: it cancels a
    // reading, is ignored during a load, acts as Cancelar in the steps that can be cancelled and
    // as Salir in the others. QDialog's own reject is not called, so the screen is not closed
    // behind the questions that Salir asks.
    switch (m_paso) {
    case Paso::Leyendo:
        pidoCancelar();
        break;
    case Paso::Cargando:
        break;
    case Paso::Configurando:
    case Paso::Confirmando:
    case Paso::Columnas:
        cmdCancelarR_Click();
        break;
    default:
        if (m_cmdSalir->isVisible() && m_cmdSalir->isEnabled())
            cmdSalir_Click();
    }
}

// Closing the window closes the screen, except that a reading is cancelled first and records
// verified but not loaded are not given up without asking.
void frmImportacionS::closeEvent(QCloseEvent* evento) {
    // Refused at the start, so that an early return leaves the window open; when nothing stands in
    // the way, cerrar ends the dialog through done.
    evento->ignore();
    switch (m_paso) {
    case Paso::Leyendo:
        pidoCancelar();
        return;
    case Paso::Cargando:
        return;
    case Paso::Resultados:
    case Paso::Visor:
    case Paso::Confirmando:
        // The same question Salir asks at the results, here also for the viewer and the
        // confirmation, as the verified records are still waiting in both.
        if (m_leidoCompleto && !m_cargado && !salgoSinImportar())
            return;
        break;
    default:
        break;
    }
    cerrar();
}

// Enter on the columns of a spreadsheet accepts them, unless it is pressing a focused button.
void frmImportacionS::keyPressEvent(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (enter && m_paso == Paso::Columnas && !qobject_cast<QAbstractButton*>(QApplication::focusWidget())) {
        // Taken before the work starts, as aceptoColumnas may show a message or run the whole
        // reading before it returns. The base class does not see this key.
        evento->accept();
        aceptoColumnas();
        return;
    }
    DialogoBotonera::keyPressEvent(evento);
}

bool frmImportacionS::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // While a file is read the filter sits on the application and sees the keys of all its
        // objects, so the window has to be compared: only Escape on a widget of this dialog
        // cancels. Returning true ends the event here, and the dialog does not treat it as a
        // reject as well.
        if (m_paso == Paso::Leyendo && tecla->key() == Qt::Key_Escape) {
            auto* w = qobject_cast<QWidget*>(objeto);
            if (w && w->window() == this) {
                pidoCancelar();
                return true;
            }
        }
        if (objeto == m_grdDatos) {
            // Keys that arrive while the grid is being filled are dropped.
            if (m_llenandoGrilla)
                return true;
            switch (tecla->key()) {
            case Qt::Key_Left:
            case Qt::Key_Right:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_Home:
            case Qt::Key_End:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Escape:
                // Moving keys, and Escape, go on to the grid and from there to the dialog, so the
                // current cell moves as usual and Escape still leaves the configuration.
                return false;
            default:
                // Other keys end here even when teclaEnGrilla does nothing with them, in any step:
                // otherwise typing would start the grid's search by first letters, and Enter would
                // go on to the dialog.
                teclaEnGrilla(tecla->key(), tecla->text());
                return true;
            }
        }
    } else if (evento->type() == QEvent::MouseMove && m_fmeAyuda->isVisible() && objeto != m_fmeAyuda) {
        // The move is not consumed: the widget under the mouse still gets it.
        m_fmeAyuda->hide();
    }
    return DialogoBotonera::eventFilter(objeto, evento);
}
