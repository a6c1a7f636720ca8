// Where each month's filing stands, which month is due now, and the steps of filing it.
#include "declarations/Calendario.h"
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "apoyo/MesesPresentados.h"
#include "apoyo/NombreCaso.h"
#include "common/Reloj.h"
#include "db/CambiosDDJJ.h"
#include "declarations/ListaDeControl.h"
#include "declarations/OperacionesDDJJ.h"
#include "output/Generacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <utility>
#include <vector>

using namespace DeclaracionDatos;
using namespace MesesPresentados;
using Calendario::Estado;

namespace {

// The demo agent (Entorno::kCuitDigitos, spelled out: the tables below are built before it).
const QString kCuit = QStringLiteral("30712345671");
// Used both to read the moments of the case tables and to write Dj_FechaCambio, so the two stay in
// the same form.
const char* const kFormato = "yyyy-MM-dd HH:mm:ss";

// Text that does not fit kFormato gives an invalid QDateTime without any failure, so a misspelt
// moment in a table shows up only in the results.
QDateTime momento(const char* texto) {
    return QDateTime::fromString(QString::fromLatin1(texto), QLatin1String(kFormato));
}
// Gives the first moment of the day; tests that need an hour add seconds to it.
QDateTime dia(const char* texto) { return QDate::fromString(QString::fromLatin1(texto), Qt::ISODate).startOfDay(); }

// An installation with the demo agent's data; today fixed by each test.
class Presentaciones : public ::testing::Test {
public:
    void SetUp() override {
        // Fixed before the installation starts, so nothing done while loading takes the real date.
        Reloj::fijar(momento("2026-12-18 10:00:00"));
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
    }
    void TearDown() override {
        sesion.cerrarTodo();
        // The fixed clock is shared by the whole process; left in place it would set the date for
        // the tests that follow.
        Reloj::fijar({});
    }
    ConexionBD& db() { return sesion.declaraciones; }

    static ClaveDDJJ clave(int anio, int periodo, int tipo = 1, int rectificativa = 0) {
        // The defaults describe an original, type 1 with rectification 0, so most calls need only
        // year and month.
        return {kCuit, tipoDDJJ(tipo), rectificativa, anio, periodo};
    }
    void modificar(const ClaveDDJJ& dj, const QDateTime& cuando) {
        // Writes the record of the change directly, with the moment wanted, instead of altering
        // data. The five values of valoresClaveDDJJ have to come in the order of the first five
        // columns.
        db().EjecutarSQL(QStringLiteral("INSERT INTO ddjj_Cambios (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, "
                                        "Dj_FechaCambio) VALUES (?, ?, ?, ?, ?, ?)"),
                         valoresClaveDDJJ(dj) + QVariantList{cuando.toString(QLatin1String(kFormato))});
    }
    void revisar(const ClaveDDJJ& dj, int errores, int avisos, const QDateTime& cuando) {
        // recordarRevision takes no moment as an argument, so the clock is moved to cuando for the
        // call and then put back, leaving the test's own day undisturbed.
        const QDateTime hoy = Reloj::ahora();
        Reloj::fijar(cuando);
        CambiosDDJJ::recordarRevision(db(), dj, errores, avisos);
        Reloj::fijar(hoy);
    }
    // Originals created and generated for every month of the list.
    void generadas(const std::vector<std::pair<int, int>>& meses) {
        // All of them get the same generation moment, long before the days the cases run on; the
        // months differ only in their keys.
        for (const auto& [anio, periodo] : meses) {
            crear(db(), clave(anio, periodo));
            generar(db(), clave(anio, periodo), momento("2020-01-01 12:00:00"));
        }
    }

    // Destroyed after sesion, which is declared below it, so the folder is still there while the
    // session ends.
    Entorno entorno;
    Sesion sesion;
};

// ---- A month's state ----

// One declaration of October 2026 (due 16/11/2026) in a case.
struct DeclaracionDelMes {
    // An empty pair of braces in a case means these defaults: an original that was created and
    // nothing more. Type 2 is a rectification and type 3 a declaration of fines.
    int tipo = 1;
    int rectificativa = 0;
    // Null means that the event did not happen; otherwise the text is read by momento.
    const char* generada = nullptr;
    const char* modificada = nullptr;
    // Zero is a review that found no errors and differs from no review at all, which is why the
    // default is negative.
    int errores = -1; // reviewed when not negative
    int avisos = 0;
};

// Both texts are compared whole; an empty rectificativas means that the month has none to show.
struct CasoMes {
    const char* prueba;
    const char* hoy;
    std::vector<DeclaracionDelMes> declaraciones;
    Estado estado;
    const char* textoEstado;
    const char* rectificativas;
};

// The 16th and the 17th of November mark the edge: the due date itself is not late, the day after
// is. Once late, Vencida takes the place of SinEmpezar, EnCurso and Revisada, but not of Generada
// or Modificada, so an original generated on 20/11 still reads as generated on 01/12. In the case
// with two rectifications number 2 is listed first, to show that the text orders them by number.
const CasoMes kMeses[] = {
    {"sin declaración antes del vencimiento", "2026-11-10", {}, Estado::SinEmpezar, "Sin empezar", ""},
    {"el día del vencimiento todavía no venció", "2026-11-16", {}, Estado::SinEmpezar, "Sin empezar", ""},
    {"sin declaración pasado el vencimiento",
     "2026-11-17",
     {},
     Estado::Vencida,
     "Vencida: sin declaración original",
     ""},
    {"original creada en plazo", "2026-11-10", {{}}, Estado::EnCurso, "En curso", ""},
    {"original creada y vencida", "2026-12-01", {{}}, Estado::Vencida, "Vencida: original en curso", ""},
    {"original revisada con errores en plazo",
     "2026-11-10",
     {{1, 0, nullptr, nullptr, 2, 1}},
     Estado::Revisada,
     "Revisada el 09/11/2026: 2 errores, 1 aviso",
     ""},
    {"original revisada sin errores ni avisos",
     "2026-11-10",
     {{1, 0, nullptr, nullptr, 0, 0}},
     Estado::Revisada,
     "Revisada el 09/11/2026: sin errores ni avisos",
     ""},
    {"original revisada y vencida",
     "2026-12-01",
     {{1, 0, nullptr, nullptr, 0, 3}},
     Estado::Vencida,
     "Vencida: original revisada",
     ""},
    {"original generada después del vencimiento",
     "2026-12-01",
     {{1, 0, "2026-11-20 10:00:00"}},
     Estado::Generada,
     "Generada el 20/11/2026",
     ""},
    {"original generada aunque tenga una revisión",
     "2026-11-12",
     {{1, 0, "2026-11-10 10:00:00", nullptr, 1, 0}},
     Estado::Generada,
     "Generada el 10/11/2026",
     ""},
    {"original modificada después de generarla",
     "2026-12-01",
     {{1, 0, "2026-11-10 10:00:00", "2026-11-12 08:00:00"}},
     Estado::Modificada,
     "Modificada el 12/11/2026, después de generarla",
     ""},
    {"una rectificativa generada no salva el mes vencido",
     "2026-12-01",
     {{2, 1, "2026-11-20 10:00:00"}},
     Estado::Vencida,
     "Vencida: sin declaración original",
     "Rect. 1: Generada el 20/11/2026"},
    {"cada rectificativa con su estado y por número",
     "2026-12-01",
     {{1, 0, "2026-11-10 10:00:00"}, {2, 2}, {2, 1, "2026-11-25 10:00:00", "2026-11-28 08:00:00"}},
     Estado::Generada,
     "Generada el 10/11/2026",
     "Rect. 1: Modificada el 28/11/2026, después de generarla; Rect. 2: En curso"},
    {"una declaración de multas no es del calendario", "2026-11-10", {{3, 0}}, Estado::SinEmpezar, "Sin empezar", ""},
};

// The parameter comes through WithParamInterface because Presentaciones is already a Test;
// TestWithParam would bring in a second one.
class EstadoDelMes : public Presentaciones, public ::testing::WithParamInterface<CasoMes> {};

TEST_P(EstadoDelMes, SegunSusDeclaracionesYElVencimiento) {
    const CasoMes& c = GetParam();
    for (const DeclaracionDelMes& d : c.declaraciones) {
        // The events follow the order of real work: created, reviewed, generated, modified. The
        // review is stamped 09/11/2026 in every case, which is the date the expected texts show.
        const ClaveDDJJ dj = clave(2026, 10, d.tipo, d.rectificativa);
        crear(db(), dj);
        if (d.errores >= 0)
            revisar(dj, d.errores, d.avisos, momento("2026-11-09 15:30:00"));
        if (d.generada)
            generar(db(), dj, momento(d.generada));
        if (d.modificada)
            modificar(dj, momento(d.modificada));
    }
    // Another month's declarations stay in theirs.
    crear(db(), clave(2026, 9, 2, 1));
    // Set after the declarations are in place, so the same data can be looked at from different
    // days. Nine in the morning makes it an ordinary working moment of that day.
    Reloj::fijar(dia(c.hoy).addSecs(9 * 3600));

    const Calendario::Mes mes = Calendario::delMes(db(), kCuit, 2026, 10);
    EXPECT_EQ(mes.vencimiento, QDate(2026, 11, 16));
    EXPECT_EQ(mes.estado, c.estado);
    EXPECT_EQ(Calendario::textoEstado(mes).toStdString(), c.textoEstado);
    EXPECT_EQ(Calendario::textoRectificativas(mes).toStdString(), c.rectificativas);
    // The year is worked out from the same data and must agree line by line with the single month.
    // October is at index 9, and the assertion on the size comes before that access.
    const QList<Calendario::Mes> anio = Calendario::delAnio(db(), kCuit, 2026);
    ASSERT_EQ(anio.size(), 12);
    EXPECT_EQ(Calendario::linea(anio.at(9)), Calendario::linea(mes)) << "the year and the month agree";
}

INSTANTIATE_TEST_SUITE_P(Casos, EstadoDelMes, ::testing::ValuesIn(kMeses), NombrePorDescripcion());

TEST_F(Presentaciones, ElAnioSonDoceLineasConSuVencimientoYLosMesesSinVencimientoNoVencen) {
    // Late enough for the whole of 2030 to be overdue, December included, which falls due on
    // 15/01/2031.
    Reloj::fijar(momento("2031-06-01 10:00:00"));
    const QList<Calendario::Mes> meses = Calendario::delAnio(db(), kCuit, 2030);
    ASSERT_EQ(meses.size(), 12);
    // A line has four fields parted by tabs: month, due date, state and rectifications. A dash
    // stands for a field with nothing in it, such as the rectifications here.
    EXPECT_EQ(Calendario::linea(meses.first()),
              QStringLiteral("01/2030\t15/02/2030\tVencida: sin declaración original\t-"));
    EXPECT_EQ(Calendario::linea(meses.last()),
              QStringLiteral("12/2030\t15/01/2031\tVencida: sin declaración original\t-"));
    // Beyond the due dates of the reference table nothing is overdue.
    const Calendario::Mes lejano = Calendario::delMes(db(), kCuit, 2040, 3);
    // An absent date has to stay absent. Without it the month cannot turn overdue, and textoPlazo
    // needs a wording of its own.
    EXPECT_FALSE(lejano.vencimiento.has_value());
    EXPECT_EQ(lejano.estado, Estado::SinEmpezar);
    EXPECT_EQ(Calendario::linea(lejano), QStringLiteral("03/2040\t-\tSin empezar\t-"));
    EXPECT_EQ(Calendario::textoPlazo(lejano), QStringLiteral("Sin fecha de vencimiento"));
}

// ---- How long is left ----

struct CasoPlazo {
    const char* prueba;
    const char* hoy;
    // Makes the month carry a generated original; when false the month has no original at all.
    bool generada;
    const char* texto;
};

// The days are counted to 16/11/2026: from the 11th there are 5 left. On 01/01/2027 it is 14 days
// to the end of November, 31 of December and 1 more, 46 late. One day has its singular wording,
// and a generated original drops the count altogether.
const CasoPlazo kPlazos[] = {
    {"faltan varios días", "2026-11-11", false, "Vence el 16/11/2026: faltan 5 días"},
    {"falta un día", "2026-11-15", false, "Vence el 16/11/2026: falta 1 día"},
    {"vence hoy", "2026-11-16", false, "Vence hoy, 16/11/2026"},
    {"un día de atraso", "2026-11-17", false, "Venció el 16/11/2026: 1 día de atraso"},
    {"muchos días de atraso", "2027-01-01", false, "Venció el 16/11/2026: 46 días de atraso"},
    {"generada antes del vencimiento no cuenta días", "2026-11-11", true, "Vence el 16/11/2026"},
    {"generada después del vencimiento no cuenta atraso", "2026-12-01", true, "Venció el 16/11/2026"},
};

class Plazo : public ::testing::TestWithParam<CasoPlazo> {
protected:
    // No database is opened in these tests, so the clock is all there is to put back.
    void TearDown() override { Reloj::fijar({}); }
};

TEST_P(Plazo, TextoDelVencimiento) {
    const CasoPlazo& c = GetParam();
    // Eleven at night shows that whole calendar days are counted and not spans of 24 hours: on the
    // 15th only an hour is left before the due day begins, and the text must still say one day.
    Reloj::fijar(dia(c.hoy).addSecs(23 * 3600));
    // The month is filled by hand with just the fields the text depends on, which keeps the due
    // date independent of the reference table.
    Calendario::Mes mes;
    mes.anio = 2026;
    mes.periodo = 10;
    mes.vencimiento = QDate(2026, 11, 16);
    if (c.generada) {
        Calendario::Declaracion original;
        original.generada = true;
        mes.original = original;
    }
    EXPECT_EQ(Calendario::textoPlazo(mes).toStdString(), c.texto);
}

INSTANTIATE_TEST_SUITE_P(Casos, Plazo, ::testing::ValuesIn(kPlazos), NombrePorDescripcion());

// ---- The month due now ----

std::vector<std::pair<int, int>> meses(int anio, int desde, int hasta) {
    // Both ends are included; a desde greater than hasta gives an empty list.
    std::vector<std::pair<int, int>> lista;
    for (int p = desde; p <= hasta; ++p)
        lista.emplace_back(anio, p);
    return lista;
}

std::vector<std::pair<int, int>> mas(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b) {
    // Works on its own copy of a, so kDoce and the other lists it is built from can be reused.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::pair<int, int>> menos(std::vector<std::pair<int, int>> a, std::pair<int, int> quitar) {
    // Removes each entry equal to quitar and leaves the list as it was when there is none.
    std::erase(a, quitar);
    return a;
}

struct CasoPeriodo {
    const char* prueba;
    const char* hoy;
    // Only these months get a generated original; the rest of the window has none.
    std::vector<std::pair<int, int>> generadas;      // originals
    std::vector<std::pair<int, int>> rectificativas; // generated rectifications
    Calendario::Periodo esperado;
};

// The twelve months that had ended by 18/12/2026: December 2025 and January to November 2026. It
// must stand above kPeriodos, whose initial values are computed from it when the program starts.
const std::vector<std::pair<int, int>> kDoce = mas(meses(2025, 12, 12), meses(2026, 1, 11));

// The oldest gap wins, so without May 2026 the answer is May even though later months are
// generated. With no gap the answer is the last month ended. On 05/01/2027 the window has moved to
// January to December 2026, and on 01/12/2026 November already counts as ended.
const CasoPeriodo kPeriodos[] = {
    {"sin nada generado el más antiguo de los doce meses", "2026-12-18", {}, {}, {2025, 12}},
    {"todo generado el último mes terminado", "2026-12-18", kDoce, {}, {2026, 11}},
    {"un mes sin generar en medio", "2026-12-18", menos(kDoce, {2026, 5}), {}, {2026, 5}},
    {"una rectificativa generada no cuenta", "2026-12-18", menos(kDoce, {2026, 3}), {{2026, 3}}, {2026, 3}},
    {"en enero se mira el diciembre anterior", "2027-01-05", meses(2026, 1, 11), {}, {2026, 12}},
    {"el primer día del mes el anterior ya terminó",
     "2026-12-01",
     mas(meses(2025, 12, 12), meses(2026, 1, 10)),
     {},
     {2026, 11}},
};

class PeriodoAPresentar : public Presentaciones, public ::testing::WithParamInterface<CasoPeriodo> {};

TEST_P(PeriodoAPresentar, ElMasAntiguoSinGenerarDeLosUltimosDoce) {
    const CasoPeriodo& c = GetParam();
    generadas(c.generadas);
    // Thirteen months back is out of the window, even missing.
    crear(db(), clave(2025, 11));
    for (const auto& [anio, periodo] : c.rectificativas) {
        // The month's original is missing from generadas in the case that uses this, so a
        // generated rectification is all it has, and the month must still be the one due.
        crear(db(), clave(anio, periodo, 2, 1));
        generar(db(), clave(anio, periodo, 2, 1), momento("2020-01-01 12:00:00"));
    }
    // Midnight, the first moment of the day, so the case of the first of December tests the very
    // turn of the month.
    Reloj::fijar(dia(c.hoy));
    const Calendario::Periodo p = Calendario::periodoAPresentar(db(), kCuit);
    EXPECT_EQ(p.anio, c.esperado.anio);
    EXPECT_EQ(p.periodo, c.esperado.periodo);
}

INSTANTIATE_TEST_SUITE_P(Casos, PeriodoAPresentar, ::testing::ValuesIn(kPeriodos), NombrePorDescripcion());

// ---- The steps of filing it ----

using ListaDeControl::Paso;
using E = ListaDeControl::Estado;
using Estados = std::array<E, ListaDeControl::kPasos>;

// The backup cases are placed around this moment: 09:00 of the same day is too early and 11:25 is
// late enough.
const QDateTime kGenerada(QDate(2024, 2, 8), QTime(11, 20, 0));

// January 2024 is due (February 2023 to December 2023 filed); today is 10/02/2024.
class Pasos : public Presentaciones {
public:
    void SetUp() override {
        // The base must go first: it opens the session that the earlier months are written to. It
        // also leaves the clock in December 2026, so the date of these tests is set last.
        Presentaciones::SetUp();
        hastaDiciembre2023(db());
        Reloj::fijar(momento("2024-02-10 10:00:00"));
    }
    // The January declaration with its operators, sellers, buyers and goods.
    void completa() { cargar(sesion, QStringLiteral("completa"), enero2024()); }
    // Generated, at kGenerada, into the agent's own folder.
    void generada() {
        // The assertions below return from this helper only. A caller has to look at
        // HasFatalFailure before relying on archivo.
        completa();
        QString error;
        const QString carpeta = Generacion::carpetaPorDefecto(kCuit, &error);
        ASSERT_FALSE(carpeta.isEmpty()) << error.toStdString();
        // The generation takes its moment from the clock, which goes back two days for it and then
        // returns to 10/02/2024. Without the return the days left would be counted from the 8th.
        Reloj::fijar(kGenerada);
        const Generacion::Resultado r = Generacion::generar(sesion, enero2024(), QDate(2024, 2, 15), carpeta);
        ASSERT_TRUE(r.ok) << r.mensaje.toStdString();
        archivo = r.ruta;
        Reloj::fijar(momento("2024-02-10 10:00:00"));
    }
    // Full path of the archive, empty until generada succeeds; tests use it to compare the name
    // and to delete the file.
    QString archivo;
};

struct CasoPasos {
    const char* prueba;
    // Receives the fixture, so a case can combine its helpers and move the clock.
    std::function<void(Pasos&)> preparar;
    const char* razonSocial;
    // Handed to calcular as the last backup; a default QDateTime, which is invalid, stands for no
    // backup.
    QDateTime respaldo;
    // One state for each step by position: agent data, created, operators, detail, reviewed,
    // generated, backed up.
    Estados estados;
    // Holds just the texts that matter to the case; steps left out are checked by their state
    // alone.
    std::map<Paso, const char*> detalles;
};

const char* const kRazon = "MERCADO CONCENTRADOR DE VALDELUNA S.A.";
// A backup after every earlier month was generated: the backup step waits for this period's generation.
const QDateTime kRespaldoAnterior(QDate(2024, 1, 12), QTime(8, 0));

// The steps do not form a single chain. Detail waits for operators, but review and generation are
// open as soon as the declaration exists, and generating leaves an unreviewed declaration with its
// review pending. The backup waits for a generation, except when an earlier period was generated
// and not backed up since.
const CasoPasos kPasos[] = {
    {"sin declaración solo se puede crear",
     [](Pasos&) {},
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Pendiente, E::Espera, E::Espera, E::Espera, E::Espera, E::Espera},
     {{Paso::DatosAgente, "Datos formales, firmante y razón social en regla"},
      {Paso::Creada, "Falta crear la declaración original"},
      {Paso::Operadores, "Primero cree la declaración"},
      {Paso::Respaldada, "Después de generar"}}},
    {"creada vacía pide los operadores",
     [](Pasos& p) { crear(p.db(), enero2024()); },
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Hecho, E::Pendiente, E::Espera, E::Pendiente, E::Pendiente, E::Espera},
     {{Paso::Creada, "Original creada"},
      {Paso::Operadores, "Ningún operador elegido"},
      {Paso::Detalle, "Primero elija los operadores"},
      {Paso::Revisada, "Sin revisar desde el último cambio"},
      {Paso::Generada, "Sin generar"}}},
    {"con operadores pide el detalle",
     [](Pasos& p) {
         // An assertion that fails in here leaves only the lambda; the test body looks for it
         // after calling preparar.
         crear(p.db(), enero2024());
         QString error;
         ASSERT_TRUE(
             OperacionesDDJJ::reconstruirOperadores(p.db(), enero2024(), {QStringLiteral("20222333444")}, &error));
     },
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Pendiente, E::Pendiente, E::Espera},
     {{Paso::Operadores, "1 operador"}, {Paso::Detalle, "Sin vendedores, compradores ni mercaderías"}}},
    {"con detalle cuenta vendedores compradores y mercaderías",
     [](Pasos& p) { p.completa(); },
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Pendiente, E::Espera},
     {{Paso::Operadores, "2 operadores"}, {Paso::Detalle, "3 vendedores, 2 compradores, 2 mercaderías"}}},
    {"revisada con errores pide atención",
     [](Pasos& p) {
         // The data is loaded before the review is recorded, because the step speaks of a review
         // since the last change.
         p.completa();
         p.revisar(enero2024(), 2, 1, momento("2024-02-09 16:45:00"));
     },
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Atencion, E::Pendiente, E::Espera},
     {{Paso::Revisada, "Revisada el 09/02/2024 a las 16:45: 2 errores, 1 aviso"}}},
    {"revisada sin errores aunque con avisos",
     [](Pasos& p) {
         // Warnings alone do not hold the step back: with 0 errors and 3 warnings it is done,
         // while 2 errors in the case above ask for attention.
         p.completa();
         p.revisar(enero2024(), 0, 3, momento("2024-02-09 16:45:00"));
     },
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Espera},
     {{Paso::Revisada, "Revisada el 09/02/2024 a las 16:45: sin errores, 3 avisos"}}},
    {"generada sin respaldo",
     [](Pasos& p) { p.generada(); },
     kRazon,
     {},
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Hecho, E::Pendiente},
     {{Paso::Respaldada, "Ningún respaldo desde la generación"}}},
    {"generada con un respaldo anterior",
     [](Pasos& p) { p.generada(); },
     kRazon,
     QDateTime(QDate(2024, 2, 8), QTime(9, 0)),
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Hecho, E::Pendiente},
     {{Paso::Respaldada, "El último respaldo, del 08/02/2024 a las 09:00, es anterior a la generación"}}},
    {"generada y respaldada después",
     [](Pasos& p) { p.generada(); },
     kRazon,
     QDateTime(QDate(2024, 2, 8), QTime(11, 25)),
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Hecho, E::Hecho},
     {{Paso::Respaldada, "Respaldo del 08/02/2024 a las 11:25"}}},
    {"modificada después de generarla pide generarla otra vez",
     [](Pasos& p) {
         p.generada();
         // Nothing here writes the record of changes by hand: the delete itself has to be noticed
         // and stamped with this moment, later than the generation on the 8th at 11:20.
         Reloj::fijar(momento("2024-02-09 08:10:00"));
         // Leaves one of the two goods, so the detail step stays done with a new count. The backup
         // step stays done as well, since it is measured against the generation and not the
         // change.
         p.db().EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias WHERE Mer_Codigo = 'MAN-01'"));
         Reloj::fijar(momento("2024-02-10 10:00:00"));
     },
     kRazon,
     QDateTime(QDate(2024, 2, 8), QTime(11, 25)),
     {E::Hecho, E::Hecho, E::Hecho, E::Hecho, E::Pendiente, E::Atencion, E::Hecho},
     {{Paso::Detalle, "3 vendedores, 2 compradores, 1 mercadería"},
      {Paso::Generada, "Modificada el 09/02/2024 a las 08:10, después de generarla: vuelva a generarla"}}},
    {"sin respaldo después de la última generación el respaldo la pide",
     [](Pasos& p) { generar(p.db(), p.clave(2023, 12), momento("2024-01-20 09:30:00")); },
     kRazon,
     kRespaldoAnterior,
     {E::Hecho, E::Pendiente, E::Espera, E::Espera, E::Espera, E::Espera, E::Pendiente},
     {{Paso::Respaldada, "Diciembre de 2023, generada el 20/01/2024: sin respaldo posterior"}}},
    {"una rectificativa generada también pide su respaldo",
     [](Pasos& p) {
         // Type 2 with number 1, a rectification of a month whose original was filed before; the
         // text has to name it so that the two are not confused.
         crear(p.db(), p.clave(2023, 11, 2, 1));
         generar(p.db(), p.clave(2023, 11, 2, 1), momento("2024-01-20 09:30:00"));
     },
     kRazon,
     {},
     {E::Hecho, E::Pendiente, E::Espera, E::Espera, E::Espera, E::Espera, E::Pendiente},
     {{Paso::Respaldada, "Noviembre de 2023, rectificativa 1, generada el 20/01/2024: sin respaldo posterior"}}},
    {"sin firmante ni razón social válida el agente queda pendiente",
     [](Pasos& p) { p.db().EjecutarSQL(QStringLiteral("DELETE FROM DatosFirmante")); },
     "MERCADO ☃ S.A.",
     kRespaldoAnterior,
     {E::Pendiente, E::Pendiente, E::Espera, E::Espera, E::Espera, E::Espera, E::Espera},
     {{Paso::DatosAgente, "Faltan los datos del firmante; la razón social tiene caracteres no válidos"}}},
};

class PasosDelPeriodo : public Pasos, public ::testing::WithParamInterface<CasoPasos> {};

TEST_P(PasosDelPeriodo, CadaPasoConSuEstadoYLoQueDice) {
    const CasoPasos& c = GetParam();
    c.preparar(*this);
    // preparar may have failed an assertion of its own, which does not stop this function; going
    // on would compare the steps of a half-made case.
    if (HasFatalFailure())
        return;
    const ListaDeControl::Lista l = ListaDeControl::calcular(db(), kCuit, QString::fromUtf8(c.razonSocial), c.respaldo);
    EXPECT_EQ(l.titulo, QStringLiteral("Período a presentar: enero de 2024"));
    // A generated month shows the bare date. Otherwise the days run from 10/02 to 15/02, which
    // makes 5.
    EXPECT_EQ(l.plazo, l.mes.generada() ? QStringLiteral("Vence el 15/02/2024")
                                        : QStringLiteral("Vence el 15/02/2024: faltan 5 días"));
    EXPECT_EQ(l.dj, enero2024());
    // Asserted because the loop below reads the list by index.
    ASSERT_EQ(l.pasos.size(), ListaDeControl::kPasos);
    Estados estados{};
    for (int i = 0; i < ListaDeControl::kPasos; ++i) {
        // Each step's number has to be its position; the expected arrays are written by position
        // and rely on it.
        EXPECT_EQ(int(l.pasos.at(i).paso), i);
        estados[std::size_t(i)] = l.pasos.at(i).estado;
    }
    EXPECT_EQ(estados, c.estados);
    for (const auto& [paso, detalle] : c.detalles)
        EXPECT_EQ(l.paso(paso).detalle.toStdString(), detalle) << "paso " << int(paso);
}

INSTANTIATE_TEST_SUITE_P(Casos, PasosDelPeriodo, ::testing::ValuesIn(kPasos), NombrePorDescripcion());

// The archive is named as it lies in its folder, digest and all; where no archive is found, by the
// name its generation starts from.
TEST_F(Pasos, LaGeneracionNombraElArchivoQueQuedoEnSuCarpeta) {
    generada();
    // Stops here if the archive was not made, since its name and its file are needed below.
    ASSERT_FALSE(HasFatalFailure());
    ListaDeControl::Lista l = ListaDeControl::calcular(db(), kCuit, QString::fromUtf8(kRazon), {});
    // The name is taken from what lies in the folder: the digest is not known beforehand, so it is
    // compared with the file just written.
    EXPECT_EQ(l.archivo, QFileInfo(archivo).fileName());
    EXPECT_TRUE(l.archivo.startsWith(QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  _")))
        << l.archivo.toStdString();
    EXPECT_EQ(l.paso(Paso::Generada).detalle, QStringLiteral("Generada el 08/02/2024 a las 11:20"));

    // The generation stays recorded in the database while its archive is gone, so the list has to
    // fall back on a name without the digest.
    ASSERT_TRUE(QFile::remove(archivo));
    l = ListaDeControl::calcular(db(), kCuit, QString::fromUtf8(kRazon), {});
    EXPECT_EQ(l.archivo, QStringLiteral("CUIT 30712345671 - PERIODO 202401 - TIPODJ Original -  .zip"));
}

// A period overdue says so on the list, and the days it is late.
TEST_F(Pasos, UnPeriodoVencidoLoDiceConSusDiasDeAtraso) {
    // Five days past 15/02/2024. January has no declaration here, so the month is overdue for want
    // of an original.
    Reloj::fijar(momento("2024-02-20 10:00:00"));
    const ListaDeControl::Lista l = ListaDeControl::calcular(db(), kCuit, QString::fromUtf8(kRazon), {});
    EXPECT_TRUE(l.vencida);
    EXPECT_EQ(l.plazo, QStringLiteral("Venció el 15/02/2024: 5 días de atraso"));
}

} // namespace
