// What every maintenance screen inherits from the composed machinery, run against each screen:
// the row being edited is the row written, and Escape, Enter and the close box never drop or
// misplace what was typed.
#include "agent/frmActividades.h"
#include "agent/frmIntegrantes.h"
#include "apoyo/Entorno.h"
#include "apoyo/Pantallas.h"
#include "db/Recordset.h"
#include "declarations/frmDatosCompradores.h"
#include "declarations/frmDatosMercaderias.h"
#include "declarations/frmDatosVendedores.h"
#include "forms/GrillaDatos.h"
#include "forms/ListaMantenimiento.h"
#include "operators/frmPadronOperadoresUbicacionPuesto.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kOperador = QStringLiteral("27123456780");

struct CasoPantalla {
    const char* nombre;
    // Two rows of the screen's table.
    std::function<void(ConexionBD&, const QString& cuit)> sembrar;
    std::function<std::unique_ptr<DialogoMantenimiento>(Sesion&)> abrir;
    // Changes the current row's value as a user would.
    std::function<void(DialogoMantenimiento&)> editar;
    // The values of the edited column, sorted, as stored.
    std::function<QStringList(ConexionBD&)> valores;
    QStringList antes;
    QStringList despues; // after editing the first row
};

// A failing case names its screen, not its bytes.
void PrintTo(const CasoPantalla& caso, std::ostream* os) { *os << caso.nombre; }

QStringList columna(ConexionBD& db, const QString& sql) {
    auto rs = db.AbrirRecordset(sql);
    QStringList v;
    for (int i = 0; i < rs->RecordCount(); ++i)
        v << rs->ValorEn(i, 0).toString();
    v.sort();
    return v;
}

void escribirEn(DialogoMantenimiento& f, const char* nombre, const QString& texto) {
    escribir(&f, QString::fromUtf8(nombre), texto);
}

// The operator's counterparts in January 2024: two rows, 1 and 2 operations.
void contrapartes(ConexionBD& db, const QString& cuit, const char* tabla) {
    for (auto [otro, cantidad] : {std::pair{"20111111112", 1}, std::pair{"20333333334", 2}})
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO %1 VALUES (?, 1, 0, 2024, 1, ?, ?, ?, 10)").arg(QLatin1String(tabla)),
            {cuit, kOperador, QString::fromUtf8(otro), cantidad});
}

ClaveDDJJ enero(const Sesion& s) { return {s.cuitAgente, TipoDDJJ::Original, 0, 2024, 1}; }

const CasoPantalla kCasos[] = {
    {"Puestos",
     [](ConexionBD& db, const QString& cuit) {
         for (auto [codigo, nave] : {std::pair{1, "A1"}, std::pair{2, "B2"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES (?, ?, ?, ?, 'P')"),
                            {cuit, kOperador, codigo, QString::fromUtf8(nave)});
     },
     [](Sesion& s) -> std::unique_ptr<DialogoMantenimiento> {
         return std::make_unique<frmPadronOperadoresUbicacionPuesto>(s, kOperador, QStringLiteral("OPERADOR"));
     },
     [](DialogoMantenimiento& f) { escribirEn(f, "txtPue_Nave", QStringLiteral("NUEVA")); },
     [](ConexionBD& db) {
         return columna(db, QStringLiteral("SELECT Pue_Nave FROM PadronOperadores_UbicacionDelPuesto"));
     },
     {QStringLiteral("A1"), QStringLiteral("B2")},
     {QStringLiteral("B2"), QStringLiteral("NUEVA")}},
    {"Actividades",
     [](ConexionBD& db, const QString& cuit) {
         db.EjecutarSQL(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461011', 1)"), {cuit});
         db.EjecutarSQL(QStringLiteral("INSERT INTO DatosFormales_Naiib_Sec VALUES (?, '461012', 2)"), {cuit});
     },
     [](Sesion& s) -> std::unique_ptr<DialogoMantenimiento> {
         return std::make_unique<frmActividades>(s, s.cuitAgente, QStringLiteral("AGENTE"),
                                                 QStringLiteral("DatosFormales_Naiib_Sec"));
     },
     [](DialogoMantenimiento& f) {
         auto* c = f.findChild<QComboBox*>(QStringLiteral("cboNaiibSec_Codigo"));
         c->setCurrentIndex(c->findText(QStringLiteral("461013")));
         auto* t = f.findChild<QComboBox*>(QStringLiteral("cboTipoActividad"));
         t->setCurrentIndex(t->findData(1));
     },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT codNaiib FROM DatosFormales_Naiib_Sec")); },
     {QStringLiteral("461011"), QStringLiteral("461012")},
     {QStringLiteral("461012"), QStringLiteral("461013")}},
    {"Integrantes",
     [](ConexionBD& db, const QString& cuit) {
         for (auto [miembro, nombre, dni] :
              {std::tuple{"20123456786", "ANA", "1001"}, std::tuple{"27123456780", "BETO", "1002"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO Integrantes VALUES (?, ?, ?, ?, 9, 'M', 1)"),
                            {cuit, QString::fromUtf8(miembro), QString::fromUtf8(nombre), QString::fromUtf8(dni)});
     },
     [](Sesion& s) -> std::unique_ptr<DialogoMantenimiento> { return std::make_unique<frmIntegrantes>(s); },
     [](DialogoMantenimiento& f) { escribirEn(f, "txtInt_Nombre", QStringLiteral("CARLA")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Int_Nombre FROM Integrantes")); },
     {QStringLiteral("ANA"), QStringLiteral("BETO")},
     {QStringLiteral("BETO"), QStringLiteral("CARLA")}},
    {"Vendedores",
     [](ConexionBD& db, const QString& cuit) { contrapartes(db, cuit, "DatosVendedores"); },
     [](Sesion& s) -> std::unique_ptr<DialogoMantenimiento> {
         return std::make_unique<frmDatosVendedores>(s, enero(s), kOperador, QStringLiteral("OPERADOR"));
     },
     [](DialogoMantenimiento& f) { escribirEn(f, "txtVen_CantOperaciones", QStringLiteral("7")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Ven_CantOperaciones FROM DatosVendedores")); },
     {QStringLiteral("1"), QStringLiteral("2")},
     {QStringLiteral("2"), QStringLiteral("7")}},
    {"Compradores",
     [](ConexionBD& db, const QString& cuit) { contrapartes(db, cuit, "DatosCompradores"); },
     [](Sesion& s) -> std::unique_ptr<DialogoMantenimiento> {
         return std::make_unique<frmDatosCompradores>(s, enero(s), kOperador, QStringLiteral("OPERADOR"));
     },
     [](DialogoMantenimiento& f) { escribirEn(f, "txtCom_CantOperaciones", QStringLiteral("7")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Com_CantOperaciones FROM DatosCompradores")); },
     {QStringLiteral("1"), QStringLiteral("2")},
     {QStringLiteral("2"), QStringLiteral("7")}},
    {"Mercaderias",
     [](ConexionBD& db, const QString& cuit) {
         for (auto [codigo, descripcion] : {std::pair{"A1", "ANANA"}, std::pair{"B2", "BANANA"}})
             db.EjecutarSQL(QStringLiteral("INSERT INTO DatosMercaderias VALUES (?, 1, 0, 2024, 1, ?, ?, ?, 'KG', 1, "
                                           "1, 1, 1, 1)"),
                            {cuit, kOperador, QString::fromUtf8(codigo), QString::fromUtf8(descripcion)});
     },
     [](Sesion& s) -> std::unique_ptr<DialogoMantenimiento> {
         return std::make_unique<frmDatosMercaderias>(s, enero(s), kOperador, QStringLiteral("OPERADOR"));
     },
     [](DialogoMantenimiento& f) { escribirEn(f, "txtMer_Descripcion", QStringLiteral("CEREZA")); },
     [](ConexionBD& db) { return columna(db, QStringLiteral("SELECT Mer_Descripcion FROM DatosMercaderias")); },
     {QStringLiteral("ANANA"), QStringLiteral("BANANA")},
     {QStringLiteral("BANANA"), QStringLiteral("CEREZA")}},
};

class Maquinaria : public ::testing::TestWithParam<CasoPantalla> {
protected:
    void SetUp() override {
        entorno.iniciar(sesion);
        GetParam().sembrar(sesion.declaraciones, Entorno::kCuitDigitos);
        pantalla = GetParam().abrir(sesion);
        pantalla->show();
        procesarEventos();
        ASSERT_EQ(pantalla->estado(), ListaMantenimiento::Navegando);
        ASSERT_EQ(valores(), GetParam().antes);
        pantalla->grdDatos()->selectRow(0);
    }
    void TearDown() override {
        pantalla.reset();
        sesion.cerrarTodo();
    }
    QStringList valores() { return GetParam().valores(sesion.declaraciones); }
    QWidget* foco() { return pantalla->focusWidget() ? pantalla->focusWidget() : pantalla.get(); }
    void modificarPrimera() {
        ASSERT_TRUE(pulsarAccion(pantalla.get(), QStringLiteral("M")));
        ASSERT_EQ(pantalla->estado(), ListaMantenimiento::Modificando);
        GetParam().editar(*pantalla);
    }

    Entorno entorno;
    Sesion sesion;
    MensajesDePrueba mensajes;
    std::unique_ptr<DialogoMantenimiento> pantalla;
};

TEST_P(Maquinaria, UnClicEnOtraFilaAlModificarNoMueveLaEdicion) {
    modificarPrimera();
    GrillaDatos* grilla = pantalla->grdDatos();
    const QRect fila = grilla->visualRect(grilla->model()->index(1, 1));
    QTest::mouseClick(grilla->viewport(), Qt::LeftButton, {}, fila.center());
    grilla->selectRow(1);
    QTest::keyClick(grilla, Qt::Key_Down);
    EXPECT_EQ(pantalla->recordset()->AbsolutePosition(), 0) << "the grid keeps the row being edited";
    ASSERT_TRUE(pulsarAccion(pantalla.get(), QStringLiteral("O")));
    EXPECT_TRUE(mensajes.textos().isEmpty()) << mensajes.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(valores(), GetParam().despues) << "the edit went to the row it was made on";
    EXPECT_EQ(pantalla->estado(), ListaMantenimiento::Navegando);
}

TEST_P(Maquinaria, EscapeAlModificarCancelaYDejaLaPantallaAbierta) {
    modificarPrimera();
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_TRUE(pantalla->isVisible());
    EXPECT_EQ(pantalla->estado(), ListaMantenimiento::Navegando);
    EXPECT_EQ(valores(), GetParam().antes);
    QTest::keyClick(foco(), Qt::Key_Escape);
    EXPECT_FALSE(pantalla->isVisible()) << "browsing, Escape is Salir";
}

TEST_P(Maquinaria, EnterAlModificarAcepta) {
    modificarPrimera();
    QTest::keyClick(foco(), Qt::Key_Return);
    EXPECT_EQ(pantalla->estado(), ListaMantenimiento::Navegando);
    EXPECT_EQ(valores(), GetParam().despues);
    EXPECT_TRUE(pantalla->isVisible());
}

TEST_P(Maquinaria, CerrarAlModificarPreguntaAntes) {
    modificarPrimera();
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::Cancelar};
    pantalla->close();
    ASSERT_EQ(mensajes.textos().size(), 1);
    EXPECT_TRUE(mensajes.textos().front().contains(QStringLiteral("¿Desea guardarlos antes de salir?")));
    EXPECT_TRUE(pantalla->isVisible()) << "Cancelar goes back to the edit";
    EXPECT_EQ(pantalla->estado(), ListaMantenimiento::Modificando);

    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::Si};
    pantalla->close();
    EXPECT_FALSE(pantalla->isVisible());
    EXPECT_EQ(valores(), GetParam().despues) << "Sí saves before closing";
}

TEST_P(Maquinaria, CerrarAlModificarYResponderNoDescartaLaEdicion) {
    modificarPrimera();
    mensajes.grabador().respuestasConVuelta = {Mensajes::Respuesta::No};
    pantalla->close();
    EXPECT_FALSE(pantalla->isVisible());
    EXPECT_EQ(valores(), GetParam().antes);
}

INSTANTIATE_TEST_SUITE_P(Pantallas, Maquinaria, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<CasoPantalla>& i) { return std::string(i.param.nombre); });

} // namespace
