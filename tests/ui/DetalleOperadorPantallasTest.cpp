// The screens of what one declared operator traded: sellers and buyers (one table of twins),
// goods and the final-consumer total, driven as a user would.
#include "apoyo/Entorno.h"
#include "apoyo/NombreCaso.h"
#include "apoyo/Pantallas.h"
#include "common/Caracteres.h"
#include "db/Recordset.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosCompradoresCF.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosVendedores.h"
#include "forms/CajaValidada.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "import/frmImportacionS.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The operator every screen is opened for unless a test says otherwise. Its digits have to agree
// with kEtiqueta, and the rejection cases type the same CUIT with hyphens.
const QString kOperador = QStringLiteral("20456456457");
// A second operator in the same declaration. Rows given to it should never show up in, or be
// changed by, a screen opened for kOperador.
const QString kOtro = QStringLiteral("20777777778");
const QString kEtiqueta = QStringLiteral("20-45645645-7 FRUTAS DEL SUR S.A.");

// Turns button indices into control names, so {0, 3} gives cmdMant_0 and cmdMant_3. The result is
// compared as an ordered list, so the indices have to be written in the order in which the helper
// reports the buttons.
QStringList nombres(std::initializer_list<int> indices) {
    QStringList n;
    for (int i : indices)
        n << QStringLiteral("cmdMant_%1").arg(i);
    return n;
}

// Key of the declaration that SetUp inserts. The literals 1, 0, 2024, 1 in the SQL of this fixture
// repeat its type, rectification, year and period, so both have to change together or the screens
// will look for rows under another key.
ClaveDDJJ enero() { return {Entorno::kCuitDigitos, TipoDDJJ::Original, 0, 2024, 1}; }

// A declaration of January 2024 with two operators, both with valid CUITs.
class Detalle : public ::testing::Test {
protected:
    // The session has to be started before the first statement, because sql() goes through its
    // declarations connection. The operators then go under the declaration just inserted.
    void SetUp() override {
        entorno.iniciar(sesion);
        sql(QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES (?, 1, 0, 2024, 1, 'No')"),
            {Entorno::kCuitDigitos});
        // Com_TotalVendidoCF is left out of the column list on purpose for the tests: they count
        // on it being NULL until a screen writes it.
        for (const QString& o : {kOperador, kOtro})
            sql(QStringLiteral("INSERT INTO DatosOperadores (Cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                               "Ope_Cuit, Ope_RazonSocial, Est_Codigo, Fic_Codigo) VALUES (?, 1, 0, 2024, 1, ?, "
                               "'OPERADOR', 1, 1)"),
                {Entorno::kCuitDigitos, o});
    }
    // Runs before the fixture's members are destroyed, so the connections are closed while the
    // environment and the temporary directory still exist.
    void TearDown() override { sesion.cerrarTodo(); }

    ConexionBD& db() { return sesion.declaraciones; }
    // Shorthand for statements on the declarations connection; the values in p are bound to the
    // question marks in order.
    void sql(const QString& t, const QVariantList& p = {}) { db().EjecutarSQL(t, p); }
    // A row of a detail table for the operator, the values after the key.
    void fila(const char* tabla, const QString& ope, const QVariantList& valores) {
        // The INSERT names no columns, so valores has to hold a value for each column after
        // Ope_Cuit, in table order. Three values add three marks, which makes VALUES (?, 1, 0,
        // 2024, 1, ?, ?, ?, ?).
        QString marcas;
        for (int i = 0; i < valores.size(); ++i)
            marcas += QStringLiteral(", ?");
        // The bound list follows the marks from left to right: the agent's CUIT, the operator's
        // CUIT, then the values. The table name can't be bound, so it is put into the text.
        sql(QStringLiteral("INSERT INTO %1 VALUES (?, 1, 0, 2024, 1, ?%2)").arg(QLatin1String(tabla), marcas),
            QVariantList{Entorno::kCuitDigitos, ope} + valores);
    }
    // Filters by operator alone, which is enough because the fixture holds a single declaration.
    qint64 filas(const char* tabla, const QString& ope = kOperador) {
        return db().ContarRegistros(QLatin1String(tabla), QStringLiteral("Ope_Cuit = ?"), {ope});
    }
    QVariant valor(const char* tabla, const char* columna, const QString& condicion) {
        return db().BuscarValor(QLatin1String(tabla), QLatin1String(columna), condicion, QStringLiteral("<sin fila>"));
    }
    // Reports a missing box by name but still returns null, since the fatal ASSERT macros can't be
    // used in a function that returns a value.
    QLineEdit* caja(QWidget* f, const QString& nombre) {
        auto* c = f->findChild<QLineEdit*>(nombre);
        EXPECT_NE(c, nullptr) << nombre.toStdString();
        return c;
    }
    // Reads the display text of the cell, so expectations are written with the grid's formatting
    // (10.500,25) and not with the stored number.
    QString celda(DialogoMantenimiento& f, int fila, int columna) {
        return f.grdDatos()->model()->index(fila, columna).data().toString();
    }
    // While the screen runs its import, the wizard that opens is looked at, used and closed.
    void alAbrirseLaImportacion(std::function<void(frmImportacionS*)> uso) {
        // Has to be called before the import button is pressed. The watcher is kept in a member so
        // that it outlives this call, and uso is captured by copy because the parameter is gone by
        // the time the wizard opens.
        importacion = std::make_unique<AlAbrirse<frmImportacionS>>([this, uso](frmImportacionS* w) {
            EXPECT_TRUE(w->isModal());
            // Kept in the fixture so that the test can check the record type after the wizard has
            // closed.
            tipoImportado = w->idTipoReg();
            uso(w);
            // One press of cmdSalir may not be enough to close the wizard, depending on the step
            // where uso left it. The limit of three stops a wizard that stays open from holding
            // the test in an endless loop.
            for (int i = 0; i < 3 && w->isVisible(); ++i)
                pulsar(w, "cmdSalir");
        });
    }
    // Returns false instead of failing, so the caller decides whether a button that can't be used
    // matters. Visibility is checked here because QAbstractButton::click() ignores disabled
    // buttons but still works on hidden ones.
    static bool pulsar(QWidget* f, const char* nombre) {
        auto* b = f->findChild<QAbstractButton*>(QLatin1String(nombre));
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        b->click();
        // Lets the effects of the click settle, so that the next button is looked up on the screen
        // as the user would find it.
        procesarEventos();
        return true;
    }
    // Reads and loads a file in the open wizard, as a user would.
    void cargarArchivo(frmImportacionS* w, const QStringList& lineas) {
        // The file lives in the fixture's temporary directory, which is removed with it; each call
        // overwrites the previous file.
        const QString ruta = QDir(dir.path()).filePath(QStringLiteral("importar.txt"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every line ends in CRLF, the last one included: join puts the separator only between
        // lines, so the final one is appended.
        f.write(lineas.join(QStringLiteral("\r\n")).append(QStringLiteral("\r\n")).toUtf8());
        f.close();
        // Queues the path as the answer for the file selection, so it has to be there before
        // cmdImportar is pressed.
        mensajes.grabador().archivos << ruta;
        // The three presses depend on each other, so the first one that fails ends this function.
        // The ASSERT marks the test as failed but returns only from here; the caller goes on and
        // still closes the wizard.
        ASSERT_TRUE(pulsar(w, "cmdImportar"));
        ASSERT_TRUE(pulsar(w, "cmdResulAcep")) << w->informe().toStdString();
        ASSERT_TRUE(pulsar(w, "cmdAceptarR")) << w->informe().toStdString();
    }

    // Members are destroyed in reverse order: the import watcher, whose callback uses this
    // fixture, goes first, and the session goes before the environment it was started from.
    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
    QTemporaryDir dir;
    // Stays 0 until a wizard opens, so a test that expects a record type also proves that the
    // wizard appeared.
    int tipoImportado = 0;
    std::unique_ptr<AlAbrirse<frmImportacionS>> importacion;
};

// ---- Sellers and buyers: one screen, two configurations

struct Gemela {
    // Short name of the case. It identifies the parameter in test output and becomes part of the
    // screenshot names.
    const char* prueba;
    // A function, because the twins are two different classes; the tests handle both through their
    // common base.
    std::function<std::unique_ptr<frmDatosContrapartes>(Sesion&)> abrir;
    const char* tabla;
    const char* cuit; // control names are "txt" + column
    const char* cantidad;
    const char* total;
    const char* titulo;
    // Expected value of the form's HelpContextID property.
    int tema;
    // Record type that the import wizard has to be opened with from this screen.
    int tipoRegistro;
    const char* tituloTotal;
    // Column widths are in twips, as the grid keeps them.
    int anchoCantidad;
    int anchoTotal;
    const char* etiquetaTotal;
    // Replaces %1 in the message templates, see mensaje().
    const char* quien;
    const char* pregunta;
};

// Everything in which the two screens differ is here, so a test body holds no branch by screen.
// The order of the values has to follow the fields of Gemela: several neighbours share a type, and
// swapping two of them would still compile.
const Gemela kGemelas[] = {
    {"vendedores",
     [](Sesion& s) -> std::unique_ptr<frmDatosContrapartes> {
         return std::make_unique<frmDatosVendedores>(s, enero(), kOperador, kEtiqueta);
     },
     "DatosVendedores", "Ven_CUIT", "Ven_CantOperaciones", "Ven_TotalComprado", "Datos Vendedores", 21, 4,
     "Total comprado", 2500, 2500, "Total comprado :", "Vendedor", "Está seguro de eliminar el Vendedor?"},
    {"compradores",
     [](Sesion& s) -> std::unique_ptr<frmDatosContrapartes> {
         return std::make_unique<frmDatosCompradores>(s, enero(), kOperador, kEtiqueta);
     },
     "DatosCompradores", "Com_CUIT", "Com_CantOperaciones", "Com_TotalVendido", "Datos Compradores", 22, 5,
     "Total vendido", 2000, 1300, "Total vendido :", "Comprador", "Está seguro de eliminar el Comprador?"},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Gemela. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const Gemela& g, std::ostream* os) { *os << g.prueba; }

// Joins the database fixture with the parameter, so every TEST_P below runs once against sellers
// and once against buyers.
class Contraparte : public Detalle, public ::testing::WithParamInterface<Gemela> {
protected:
    // The form is shown and its events processed before it is returned, because the tests check
    // visible buttons and keyboard focus, which mean nothing on a hidden window. Rows expected in
    // the first listing have to be inserted earlier.
    std::unique_ptr<frmDatosContrapartes> abrir() {
        auto f = GetParam().abrir(sesion);
        f->show();
        procesarEventos();
        return f;
    }
    // Builds the control name from the column, for example txtVen_CUIT from Ven_CUIT.
    QString nombre(const char* columna) { return QStringLiteral("txt") + QLatin1String(columna); }
    QLineEdit* cuit(QWidget* f) { return caja(f, nombre(GetParam().cuit)); }
    // Fills the boxes in the order CUIT, quantity, total, and leaves confirming to the caller.
    void escribirFila(QWidget* f, const QString& c, const QString& cantidad, const QString& total) {
        escribir(f, nombre(GetParam().cuit), c);
        escribir(f, nombre(GetParam().cantidad), cantidad);
        escribir(f, nombre(GetParam().total), total);
    }
    qint64 contrapartes(const QString& ope = kOperador) { return filas(GetParam().tabla, ope); }
    // arg() is applied only when the template holds %1, since QString warns about an argument with
    // no place marker, and the messages about a repeated or invalid CUIT have none.
    QString mensaje(const char* plantilla) {
        const QString t = QString::fromUtf8(plantilla);
        return t.contains(QLatin1String("%1")) ? t.arg(QString::fromUtf8(GetParam().quien)) : t;
    }
};

// The rows go in with the higher CUIT first, so finding 20-11111111-2 on top proves that the
// screen sorts them. The other operator's CUIT falls between the two and would show up as a third
// row if the filter failed.
TEST_P(Contraparte, AbreSobreLasFilasDelOperadorConSusColumnasYSuTitulo) {
    fila(GetParam().tabla, kOperador, {QStringLiteral("20333333334"), 7, 10500.25});
    fila(GetParam().tabla, kOperador, {QStringLiteral("20111111112"), 2, 999.5});
    fila(GetParam().tabla, kOtro, {QStringLiteral("20222222223"), 1, 1.0});
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(GetParam().titulo) + QStringLiteral(" de ") + kEtiqueta);
    EXPECT_EQ(f->property("HelpContextID").toInt(), GetParam().tema);
    EXPECT_EQ(f->estado(), ListaMantenimiento::Navegando);
    // Buttons 5 and 6 are missing while browsing; they replace the others while a row is being
    // added.
    EXPECT_EQ(botonesVisibles(f.get()), nombres({0, 1, 2, 3, 4, 7}));

    const std::vector<ColumnaGrilla>& c = f->grdDatos()->columnas();
    // Fatal, because the indices below would read past the end of a shorter list.
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].titulo, QStringLiteral("C.U.I.T."));
    EXPECT_EQ(c[0].anchoTwips, 1300);
    EXPECT_EQ(c[1].titulo, QStringLiteral("Cantidad de operaciones"));
    EXPECT_EQ(c[1].anchoTwips, GetParam().anchoCantidad);
    EXPECT_EQ(c[2].titulo, QString::fromUtf8(GetParam().tituloTotal));
    EXPECT_EQ(c[2].anchoTwips, GetParam().anchoTotal);
    EXPECT_TRUE(c[2].alineacion & Qt::AlignRight);

    ASSERT_EQ(f->grdDatos()->model()->rowCount(), 2) << "only this operator's rows";
    EXPECT_EQ(celda(*f, 0, 0), QStringLiteral("20-11111111-2")) << "ordered by CUIT";
    // Second row after sorting, the one seeded with 10500.25.
    EXPECT_EQ(celda(*f, 1, 2), QStringLiteral("10.500,25"));
    // The boxes show the current row, which on opening is the first: its 999.5 appears as 999,50.
    EXPECT_EQ(cuit(f.get())->text(), QStringLiteral("20-11111111-2"));
    EXPECT_EQ(caja(f.get(), nombre(GetParam().total))->text(), QStringLiteral("999,50"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("lbl") + QLatin1String(GetParam().total))->text(),
              QString::fromUtf8(GetParam().etiquetaTotal));
    capturar(f.get(), QStringLiteral("frmDatos_") + QLatin1String(GetParam().prueba));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    capturar(f.get(), QStringLiteral("frmDatos_") + QLatin1String(GetParam().prueba) + QStringLiteral("_agregando"));
}

// Follows one value through its three forms. The CUIT is typed with hyphens, stored as 20999888772
// and shown with hyphens again; the total is typed as 1500,5, stored as 1500.5 and shown as
// 1.500,50.
TEST_P(Contraparte, UnCuitConGuionesSeGuardaConSusOnceDigitos) {
    auto f = abrir();
    EXPECT_EQ(f->estado(), ListaMantenimiento::SinFilas);
    EXPECT_EQ(botonesVisibles(f.get()), nombres({0, 3, 4}));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    EXPECT_EQ(f->focusWidget(), cuit(f.get())) << "what is typed next goes into the CUIT";
    escribirFila(f.get(), QStringLiteral("20-99988877-2"), QStringLiteral("3"), QStringLiteral("1500,5"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->estado(), ListaMantenimiento::Navegando);
    // The condition spells out the whole key, so a row saved under another declaration or operator
    // isn't found. The first literal has to match Entorno::kCuitDigitos.
    const QString cond = QStringLiteral("Cuit = '30712345671' AND Dj_TipoDJ = 1 AND Dj_NroRectif = 0 AND "
                                        "Dj_Anio = 2024 AND Dj_Periodo = 1 AND Ope_Cuit = '20456456457'");
    EXPECT_EQ(valor(GetParam().tabla, GetParam().cuit, cond).toString(), QStringLiteral("20999888772"));
    EXPECT_EQ(valor(GetParam().tabla, GetParam().cantidad, cond).toInt(), 3);
    EXPECT_DOUBLE_EQ(valor(GetParam().tabla, GetParam().total, cond).toDouble(), 1500.5);
    EXPECT_EQ(celda(*f, 0, 0), QStringLiteral("20-99988877-2"));
    EXPECT_EQ(caja(f.get(), nombre(GetParam().total))->text(), QStringLiteral("1.500,50"));
}

// Tries each rejected CUIT on the same open form, then an accepted one, to show that a rejection
// leaves the form usable.
TEST_P(Contraparte, ElAgenteAntesQueElOperadorYLuegoLosRepetidos) {
    fila(GetParam().tabla, kOperador, {QStringLiteral("20111111112"), 2, 10.0});
    auto f = abrir();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    const struct {
        const char* cuit;
        const char* mensaje;
        Mensajes::Tipo tipo;
    } rechazos[] = {
        {"30-71234567-1", "El C.U.I.T. del %1 no puede ser el mismo que el del Agente.", Mensajes::Tipo::Error},
        {"20-45645645-7", "El C.U.I.T. del %1 no puede ser el mismo que el del Operador.", Mensajes::Tipo::Error},
        {"20111111112", "Ya existe el numero de C.U.I.T.", Mensajes::Tipo::Error},
        // The box's own check, before the screen's.
        {"20111111113", "El número de C.U.I.T. ingresado es incorrecto.", Mensajes::Tipo::Advertencia},
    };
    // The form stays in the adding state between cases, so each round just types over the previous
    // values. The recorder is cleared first so that the count of messages belongs to this case
    // alone.
    for (const auto& r : rechazos) {
        mensajes.grabador().registros.clear();
        escribirFila(f.get(), QLatin1String(r.cuit), QStringLiteral("1"), QStringLiteral("5"));
        EXPECT_TRUE(pulsarAccion(f.get(), QStringLiteral("O"))) << r.cuit;
        // The checks below index the first record, so a case without exactly one message is
        // reported and skipped, and the remaining cases still run.
        if (mensajes.grabador().registros.size() != 1u) {
            ADD_FAILURE() << r.cuit << ": " << mensajes.grabador().registros.size() << " messages";
            continue;
        }
        EXPECT_EQ(mensajes.grabador().registros[0].tipo, r.tipo);
        EXPECT_EQ(mensajes.grabador().ultimo(), mensaje(r.mensaje));
        EXPECT_EQ(f->focusWidget(), cuit(f.get())) << r.cuit;
        EXPECT_EQ(f->estado(), ListaMantenimiento::Agregando);
        // Hyphens are removed from both sides, because the box may show the CUIT formatted or as
        // typed; only the digits matter here.
        EXPECT_EQ(cuit(f.get())->text().remove(QLatin1Char('-')), soloDigitos(QLatin1String(r.cuit)))
            << "the typed value stays";
    }
    // Just the seeded row: none of the rejected attempts reached the table.
    EXPECT_EQ(contrapartes(), 1);
    // The same CUIT is another operator's counterpart without trouble.
    fila(GetParam().tabla, kOtro, {QStringLiteral("20222222223"), 1, 1.0});
    mensajes.grabador().registros.clear();
    escribirFila(f.get(), QStringLiteral("20222222223"), QStringLiteral("1"), QStringLiteral("5"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    // The seeded row plus the new one. The row inserted for kOtro isn't counted, although it has
    // the same CUIT as the new one.
    EXPECT_EQ(contrapartes(), 2);
}

// The search for repeated CUITs has to leave out the row being edited, or no row could be saved
// with its own CUIT. The form opens on 20111111112, the lower of the two, so that is the row
// modified.
TEST_P(Contraparte, ModificarSinCambiarElCuitNoEsUnRepetido) {
    fila(GetParam().tabla, kOperador, {QStringLiteral("20111111112"), 2, 10.0});
    fila(GetParam().tabla, kOperador, {QStringLiteral("20333333334"), 5, 20.0});
    auto f = abrir();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("M")));
    escribir(f.get(), nombre(GetParam().cantidad), QStringLiteral("9"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->estado(), ListaMantenimiento::Navegando);
    EXPECT_EQ(
        valor(GetParam().tabla, GetParam().cantidad, QStringLiteral("%1 = '20111111112'").arg(GetParam().cuit)).toInt(),
        9);

    // To another row's CUIT it is one.
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("M")));
    // This CUIT belongs to the second seeded row, so leaving out the edited row must not hide it.
    escribir(f.get(), nombre(GetParam().cuit), QStringLiteral("20333333334"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe el numero de C.U.I.T."));
    // The rejected change keeps the form in edit mode, so the user can correct the CUIT.
    EXPECT_EQ(f->estado(), ListaMantenimiento::Modificando);
}

// Typed at normal speed and confirmed with Enter twice: nothing cut is ever stored.
TEST_P(Contraparte, UnImporteDeMasTecleadoDeCorridoNoSeGuardaCortado) {
    // The amount 1234567,89 is above the limit of 999.999,00. Cutting it to fit would store a
    // plausible but wrong number, so the test requires that nothing is stored and that the text
    // remains complete.
    auto f = abrir();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    escribir(f.get(), nombre(GetParam().cuit), QStringLiteral("20999888772"));
    escribir(f.get(), nombre(GetParam().cantidad), QStringLiteral("3"));
    QLineEdit* total = caja(f.get(), nombre(GetParam().total));
    escribir(total, QStringLiteral("1234567,89"));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << "no message takes the keys that follow";
    // The first Enter goes to the box itself, which is where the typing ended.
    QTest::keyClick(total, Qt::Key_Return);
    procesarEventos();
    // The second Enter goes to whatever has the focus by now, as it would from a real keyboard, so
    // a jump to the accept button would be noticed.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    procesarEventos();
    EXPECT_EQ(contrapartes(), 0);
    EXPECT_EQ(f->estado(), ListaMantenimiento::Agregando);
    EXPECT_EQ(total->text(), QStringLiteral("1234567,89")) << "the typed value stays whole";
    ASSERT_FALSE(mensajes.textos().isEmpty());
    // The number of messages is left open, since either Enter may raise one, but each has to carry
    // the same text.
    for (const QString& t : mensajes.textos())
        EXPECT_EQ(t, QStringLiteral("El valor no puede superar 999.999,00.")) << "the limit is named";
    EXPECT_EQ(f->focusWidget(), total);
}

// With no rows there is nothing to go back to, so cancelling has to return to SinFilas and not to
// Navegando.
TEST_P(Contraparte, CancelarUnAgregadoSinFilasVuelveAlEstado4) {
    auto f = abrir();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    EXPECT_EQ(botonesVisibles(f.get()), nombres({5, 6}));
    escribir(f.get(), nombre(GetParam().cuit), QStringLiteral("20111111112"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("C")));
    EXPECT_EQ(f->estado(), ListaMantenimiento::SinFilas);
    EXPECT_EQ(botonesVisibles(f.get()), nombres({0, 3, 4}));
    // There is no row to reload into the boxes, so the abandoned text has to be cleared.
    EXPECT_TRUE(cuit(f.get())->text().isEmpty());
    EXPECT_EQ(contrapartes(), 0);
}

// The answer is queued before the button is pressed because the question comes up during the
// click. The first answer is no and must leave the row; the second is yes and removes the last
// one.
TEST_P(Contraparte, EliminarPreguntaYElUltimoDejaLaListaVacia) {
    fila(GetParam().tabla, kOperador, {QStringLiteral("20111111112"), 2, 10.0});
    auto f = abrir();
    mensajes.grabador().respuestas = {false};
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("E")));
    ASSERT_EQ(mensajes.grabador().registros.size(), 1u);
    EXPECT_EQ(mensajes.grabador().registros[0].tipo, Mensajes::Tipo::Pregunta);
    EXPECT_EQ(mensajes.grabador().registros[0].titulo, QStringLiteral("ATENCION !!!"));
    EXPECT_EQ(mensajes.grabador().ultimo(), QString::fromUtf8(GetParam().pregunta));
    EXPECT_EQ(contrapartes(), 1);
    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("E")));
    EXPECT_EQ(contrapartes(), 0);
    EXPECT_EQ(f->estado(), ListaMantenimiento::SinFilas);
    EXPECT_EQ(botonesVisibles(f.get()), nombres({0, 3, 4}));
}

// Runs the real import from the screen's own button: the wizard has to receive the declaration and
// operator from the screen, and the list has to show the new rows without being reopened.
TEST_P(Contraparte, ImportarAbreElAsistenteDeSuTipoYReleeLaLista) {
    auto f = abrir();
    alAbrirseLaImportacion([this](frmImportacionS* w) {
        // Both lines are 29 characters long: the CUIT takes 11, the quantity is right-aligned in 6
        // and the total in 12. Changing a value means adjusting the spaces before it.
        cargarArchivo(
            w, {QStringLiteral("20111111112     3     1500,50"), QStringLiteral("20333333334     1       10,10")});
    });
    // By the time this returns, the wizard has been used and closed by the callback set above, so
    // the results can be checked straight away.
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("IMPORTAR")));
    EXPECT_EQ(tipoImportado, GetParam().tipoRegistro);
    EXPECT_EQ(contrapartes(), 2) << "loaded for this operator";
    EXPECT_EQ(contrapartes(kOtro), 0);
    EXPECT_EQ(f->grdDatos()->model()->rowCount(), 2) << "the list was read again";
    EXPECT_EQ(f->estado(), ListaMantenimiento::Navegando);
    EXPECT_EQ(cuit(f.get())->text(), QStringLiteral("20-11111111-2"));
}

// Runs each TEST_P for each entry of kGemelas; another entry there gets the whole set of tests.
INSTANTIATE_TEST_SUITE_P(Pantallas, Contraparte, ::testing::ValuesIn(kGemelas), NombreCaso());

// ---- Goods

class Mercaderia : public Detalle {
protected:
    // Seeds a row with fixed figures in table order: unit, unit value, initial stock 1.5, final
    // stock 2.25, purchases 100 and sales 50.125. The opening test expects these figures, so they
    // can't be changed here alone.
    void mercaderia(const QString& codigo, const QString& descripcion, double valor = 1.0,
                    const QString& ope = kOperador) {
        fila("DatosMercaderias", ope, {codigo, descripcion, QStringLiteral("KG"), valor, 1.5, 2.25, 100.0, 50.125});
    }
    // Opened after seeding, like the counterpart screens, so that the rows are in the first
    // listing.
    std::unique_ptr<frmDatosMercaderias> abrir() {
        auto f = std::make_unique<frmDatosMercaderias>(sesion, enero(), kOperador, kEtiqueta);
        f->show();
        procesarEventos();
        return f;
    }
    // Fills all eight boxes with acceptable values, so that a rejection can only come from the
    // code or the description the test has chosen.
    void escribirMercaderia(QWidget* f, const QString& codigo, const QString& descripcion) {
        escribir(f, QStringLiteral("txtMer_Codigo"), codigo);
        escribir(f, QStringLiteral("txtMer_Descripcion"), descripcion);
        escribir(f, QStringLiteral("txtMer_MedidaDescripcion"), QStringLiteral("kg"));
        for (const char* c : {"txtMer_MedidaValorUnitario", "txtMer_ExistenciaInicial", "txtMer_ExistenciaFinal",
                              "txtMer_PeriodoCompras", "txtMer_PeriodoVentas"})
            escribir(f, QLatin1String(c), QStringLiteral("1,5"));
    }
    // Looks at whether Agregar is enabled and not at whether it is visible, since with five goods
    // the button stays in view but can't be used.
    bool agregarHabilitado(QWidget* f) { return botonesHabilitados(f).contains(QStringLiteral("cmdMant_0")); }
};

// Unit value and stocks show three decimals, purchases and sales two: 5400.5 becomes 5.400,500 and
// 50.125 is rounded to 50,13. The same code under kOtro must not add a row.
TEST_F(Mercaderia, AbreConOchoColumnasYTresODosDecimales) {
    mercaderia(QStringLiteral("MAN-01"), QStringLiteral("MANZANA"), 5400.5);
    mercaderia(QStringLiteral("MAN-01"), QStringLiteral("MANZANA"), 1.0, kOtro);
    auto f = abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Datos Mercaderías de ") + kEtiqueta);
    EXPECT_EQ(f->property("HelpContextID").toInt(), 24);
    EXPECT_EQ(botonesVisibles(f.get()), nombres({0, 1, 2, 3, 4})) << "no search here";
    const std::vector<ColumnaGrilla>& c = f->grdDatos()->columnas();
    ASSERT_EQ(c.size(), 8u);
    const char* titulos[] = {
        "Código",           "Descripción",         "Unidad de Medida",  "Valor Unitario", "Existencia Inicial",
        "Existencia Final", "Compras del Período", "Ventas del Período"};
    const int anchos[] = {1300, 2000, 1400, 1300, 1400, 1400, 1600, 1600};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(c[i].titulo, QString::fromUtf8(titulos[i]));
        EXPECT_EQ(c[i].anchoTwips, anchos[i]);
    }
    ASSERT_EQ(f->grdDatos()->model()->rowCount(), 1);
    const QStringList celdas{QStringLiteral("5.400,500"), QStringLiteral("1,500"), QStringLiteral("2,250"),
                             QStringLiteral("100,00"), QStringLiteral("50,13")};
    const char* cajas[] = {"txtMer_MedidaValorUnitario", "txtMer_ExistenciaInicial", "txtMer_ExistenciaFinal",
                           "txtMer_PeriodoCompras", "txtMer_PeriodoVentas"};
    for (int i = 0; i < 5; ++i) {
        // The first three columns are text, so the figures start at column 3. Grid and box have to
        // show the same text.
        EXPECT_EQ(celda(*f, 0, 3 + i), celdas[i]) << cajas[i];
        EXPECT_EQ(caja(f.get(), QLatin1String(cajas[i]))->text(), celdas[i]) << cajas[i];
    }
    EXPECT_EQ(caja(f.get(), QStringLiteral("txtMer_Codigo"))->text(), QStringLiteral("MAN-01"));
    capturar(f.get(), QStringLiteral("frmDatosMercaderias"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("M")));
    capturar(f.get(), QStringLiteral("frmDatosMercaderias_modificando"));
}

// Starts one below the limit of five and reaches it through the form, so the button has to be
// updated after a save and after a deletion, not just on opening.
TEST_F(Mercaderia, CincoMercaderiasDejanAgregarALaVistaPeroSinUso) {
    for (int i = 1; i <= 4; ++i)
        mercaderia(QStringLiteral("C%1").arg(i), QStringLiteral("MERCADERIA %1").arg(i));
    auto f = abrir();
    EXPECT_TRUE(agregarHabilitado(f.get()));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    // Typed in lower case; the row is looked up below as C5 with QUINTA Ñ, which also covers a
    // letter outside ASCII.
    escribirMercaderia(f.get(), QStringLiteral("c5"), QStringLiteral("quinta ñ"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(filas("DatosMercaderias"), 5);
    EXPECT_EQ(valor("DatosMercaderias", "Mer_Descripcion", QStringLiteral("Mer_Codigo = 'C5'")).toString(),
              QStringLiteral("QUINTA Ñ"))
        << "typed through the key filter";
    EXPECT_TRUE(botonesVisibles(f.get()).contains(QStringLiteral("cmdMant_0")));
    EXPECT_FALSE(agregarHabilitado(f.get()));

    mensajes.grabador().respuestas = {true};
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("E")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Está seguro de eliminar la Mercaderia?"));
    EXPECT_EQ(filas("DatosMercaderias"), 4);
    EXPECT_TRUE(agregarHabilitado(f.get())) << "one less, Agregar again";
}

// Seven rows are put directly in the table, past what the form would allow. The check has to treat
// more than five like five, so a test for equality would not do.
TEST_F(Mercaderia, MasDeCincoTrasUnaImportacionSiguenSinAgregar) {
    for (int i = 1; i <= 7; ++i)
        mercaderia(QStringLiteral("C%1").arg(i), QStringLiteral("MERCADERIA %1").arg(i));
    auto f = abrir();
    EXPECT_FALSE(agregarHabilitado(f.get()));
    EXPECT_TRUE(botonesHabilitados(f.get()).contains(QStringLiteral("cmdMant_1")));
}

// Both values are repeated at first and the message is about the code, which shows that the code
// is checked before the description. Once the code is changed, the description is the one
// rejected.
TEST_F(Mercaderia, CodigoYDescripcionNoSeRepitenEnElOperador) {
    mercaderia(QStringLiteral("MAN-01"), QStringLiteral("MANZANA"));
    mercaderia(QStringLiteral("PER-01"), QStringLiteral("PERA"));
    auto f = abrir();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    escribirMercaderia(f.get(), QStringLiteral("MAN-01"), QStringLiteral("MANZANA"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe ese código de mercadería."));
    // The recorder isn't cleared between attempts here, so the last record is the one that belongs
    // to this press.
    EXPECT_EQ(mensajes.grabador().registros.back().tipo, Mensajes::Tipo::Error);
    EXPECT_EQ(f->focusWidget(), caja(f.get(), QStringLiteral("txtMer_Codigo")));
    escribir(f.get(), QStringLiteral("txtMer_Codigo"), QStringLiteral("MAN-02"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_EQ(mensajes.grabador().ultimo(), QStringLiteral("Ya existe esa mercadería."));
    EXPECT_EQ(f->focusWidget(), caja(f.get(), QStringLiteral("txtMer_Descripcion")));
    EXPECT_EQ(f->estado(), ListaMantenimiento::Agregando);
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("C")));

    mensajes.grabador().registros.clear();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("M")));
    // Code and description stay as they were. The row being edited must not count as a repetition
    // of itself.
    escribir(f.get(), QStringLiteral("txtMer_ExistenciaFinal"), QStringLiteral("7"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(
        valor("DatosMercaderias", "Mer_ExistenciaFinal", QStringLiteral("Mer_Codigo = 'MAN-01'")).toDouble(), 7.0);
}

// Modifying one box rewrites that one: the others keep every stored decimal, not the rounded text.
TEST_F(Mercaderia, ModificarReescribeSoloLoQueSeCambio) {
    // The seeded figures have more decimals than the boxes show: 12.3456 is displayed with three,
    // as 12,346. Saving the text of every box would replace the stored value with the rounded one.
    fila("DatosMercaderias", kOperador,
         {QStringLiteral("MAN-01"), QStringLiteral("MANZANA"), QStringLiteral("KG"), 12.3456, 1.5004, 2.25, 100.125,
          50.126});
    auto f = abrir();
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("M")));
    escribir(f.get(), QStringLiteral("txtMer_ExistenciaFinal"), QStringLiteral("7"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    const QString cond = QStringLiteral("Mer_Codigo = 'MAN-01'");
    const struct {
        const char* columna;
        double valor;
    } quedan[] = {{"Mer_MedidaValorUnitario", 12.3456},
                  {"Mer_ExistenciaInicial", 1.5004},
                  {"Mer_ExistenciaFinal", 7.0},
                  {"Mer_PeriodoCompras", 100.125},
                  {"Mer_PeriodoVentas", 50.126}};
    // The row is read back column by column: the edited stock is 7 and the other four keep their
    // seeded values exactly.
    for (const auto& q : quedan)
        EXPECT_DOUBLE_EQ(valor("DatosMercaderias", q.columna, cond).toDouble(), q.valor) << q.columna;
}

// Same rule as for the counterparts: leaving an addition on an empty list restores the empty state
// and clears what was typed.
TEST_F(Mercaderia, CancelarUnAgregadoSinMercaderiasVuelveAlEstado4) {
    auto f = abrir();
    EXPECT_EQ(f->estado(), ListaMantenimiento::SinFilas);
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("A")));
    escribir(f.get(), QStringLiteral("txtMer_Codigo"), QStringLiteral("X"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("C")));
    EXPECT_EQ(f->estado(), ListaMantenimiento::SinFilas);
    EXPECT_EQ(botonesVisibles(f.get()), nombres({0, 3, 4}));
    EXPECT_TRUE(caja(f.get(), QStringLiteral("txtMer_Codigo"))->text().isEmpty());
}

// Only checks which wizard opens. The callback does nothing with it, so it is closed without
// loading and the list is still empty afterwards.
TEST_F(Mercaderia, ImportarAbreElAsistenteDeMercaderias) {
    auto f = abrir();
    alAbrirseLaImportacion([](frmImportacionS*) {});
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("IMPORTAR")));
    EXPECT_EQ(tipoImportado, 6);
    EXPECT_EQ(f->estado(), ListaMantenimiento::SinFilas);
}

// ---- Final consumers

class ConsumidorFinal : public Detalle {
protected:
    // The total shown comes from the caller and isn't taken from the table: the first test passes
    // 1234.5 while the column is still NULL.
    std::unique_ptr<frmDatosCompradoresCF> abrir(double total, const QString& ope = kOperador) {
        auto f = std::make_unique<frmDatosCompradoresCF>(sesion, enero(), ope, kEtiqueta, total);
        f->show();
        procesarEventos();
        return f;
    }
    QLineEdit* total(QWidget* f) { return caja(f, QStringLiteral("txtCom_TotalVendidoCF")); }
    // Reads what is stored in the table. The form has a method of the same name that instead tells
    // whether it saved.
    QVariant guardado(const QString& ope = kOperador) {
        return valor("DatosOperadores", "Com_TotalVendidoCF", QStringLiteral("Ope_Cuit = '%1'").arg(ope));
    }
    // A NULL read as a number would look like 0, so it is asked for in SQL. The count has to be 1,
    // so an operator without a row gives false and not a misleading true.
    bool nulo(const QString& ope = kOperador) {
        return db().ContarRegistros(QStringLiteral("DatosOperadores"),
                                    QStringLiteral("Ope_Cuit = ? AND Com_TotalVendidoCF IS NULL"), {ope}) == 1;
    }
};

// The figure shown at first, 1234.5, differs from the one typed, so finding 250.75 in the table
// proves that the edited value was saved.
TEST_F(ConsumidorFinal, MuestraElTotalYAceptarGuardaLoEscrito) {
    auto f = abrir(1234.5);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Datos Compradores - Consumidor Final de ") + kEtiqueta);
    EXPECT_EQ(f->property("HelpContextID").toInt(), 23);
    // Compares the numeric value of the box and not its text, so the check doesn't depend on how
    // the amount is formatted.
    EXPECT_DOUBLE_EQ(qobject_cast<CajaValidada*>(total(f.get()))->valor().toDouble(), 1234.5);
    EXPECT_EQ(botonesHabilitados(f.get()), nombres({5, 6}));
    capturar(f.get(), QStringLiteral("frmDatosCompradoresCF"));
    escribir(total(f.get()), QStringLiteral("250,75"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(guardado().toDouble(), 250.75);
    // The other operator of the same declaration must not receive the total.
    EXPECT_TRUE(nulo(kOtro));
    // Accepting closes the window, but the test still owns the form, so it can be asked whether it
    // saved.
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(f->guardado());
}

TEST_F(ConsumidorFinal, UnTotalVaciadoSeGuardaNulo) {
    // Gives the column a value first. It starts as NULL, so without this step the test would pass
    // even if nothing were written.
    sql(QStringLiteral("UPDATE DatosOperadores SET Com_TotalVendidoCF = 10"));
    auto f = abrir(10);
    escribir(total(f.get()), QString());
    // Enter in the box accepts the form, so this covers saving and closing from the keyboard.
    QTest::keyClick(total(f.get()), Qt::Key_Return);
    EXPECT_TRUE(nulo());
    EXPECT_FALSE(f->isVisible());
}

// Each pass opens a new form, because the previous one is closed. The typed 99 must reach the
// table by neither way out, and neither may ask for confirmation.
TEST_F(ConsumidorFinal, EscapeYCancelarCierranSinEscribir) {
    for (bool escape : {true, false}) {
        auto f = abrir(0);
        escribir(total(f.get()), QStringLiteral("99"));
        if (escape)
            QTest::keyClick(total(f.get()), Qt::Key_Escape);
        else
            EXPECT_TRUE(pulsarAccion(f.get(), QStringLiteral("C")));
        EXPECT_FALSE(f->isVisible());
        EXPECT_FALSE(f->guardado());
        EXPECT_TRUE(nulo());
    }
    EXPECT_TRUE(mensajes.textos().isEmpty());
}

// An untouched form closes without a word. After a change, closing asks once, and answering yes
// saves the 6 before the window goes away.
TEST_F(ConsumidorFinal, CerrarPreguntaSoloSiSeEscribioAlgo) {
    auto f = abrir(5);
    f->close();
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(mensajes.textos().isEmpty());

    auto g = abrir(5);
    escribir(total(g.get()), QStringLiteral("6"));
    // Set before close(), because the question is raised and answered inside that call.
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::Si};
    g->close();
    EXPECT_EQ(mensajes.textos().size(), 1);
    EXPECT_FALSE(g->isVisible());
    EXPECT_DOUBLE_EQ(guardado().toDouble(), 6.0);
}

// SetUp never inserts this operator, so there is no row to receive the total. The form has to
// report an error and stay open, or the typed amount would be lost.
TEST_F(ConsumidorFinal, UnOperadorQueYaNoEstaNoPierdeLoEscrito) {
    auto f = abrir(0, QStringLiteral("20666666667"));
    escribir(total(f.get()), QStringLiteral("12"));
    ASSERT_TRUE(pulsarAccion(f.get(), QStringLiteral("O")));
    ASSERT_EQ(mensajes.grabador().registros.size(), 1u);
    EXPECT_EQ(mensajes.grabador().registros[0].tipo, Mensajes::Tipo::Error);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->guardado());
    // The box still holds 12 exactly as typed, so the user can copy it or try again.
    EXPECT_EQ(total(f.get())->text(), QStringLiteral("12"));
}

} // namespace
