// tolvanes-cli declaracion vaciar and the listing's counts, over the complete January 2024.
#include "apoyo/DeclaracionDatos.h"
#include "apoyo/Entorno.h"
#include "db/Recordset.h"

#include <gtest/gtest.h>

using namespace DeclaracionDatos;

namespace {

// Each test starts from the same two declarations of one CUIT: the original of January 2024,
// generated and with full detail, and a fines one for period 2, not generated. Tests change them
// through the command line and read the result back through the listing or a session of their own,
// so what links one step to the next is the stored data.
class CliRamas : public ::testing::Test {
protected:
    void SetUp() override {
        Sesion sesion;
        entorno.iniciar(sesion);
        cargar(sesion, QStringLiteral("agente"));
        cargar(sesion, QStringLiteral("completa"), enero2024());
        // Generated, and a fines declaration with one fine.
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("UPDATE ddjj SET Dj_Generada = 'Si', Dj_FechaGenerada = '2024-02-10', "
                           "Dj_Hora = '2024-02-10 10:00:00', Dj_FechaVencimiento = '2024-02-15'"));
        // Inserted after the UPDATE, which has no WHERE and marks whatever declarations exist by
        // then; placed before it, this one would come out as generated too.
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) "
                           "VALUES ('30712345671', 3, 0, 2024, 2, 'No')"));
        sesion.declaraciones.EjecutarSQL(
            QStringLiteral("INSERT INTO liqMulta (cuit, DJ_Anio, DJ_Periodo, DJ_TipoDJ, DJ_NroRectif, Tipo, importe) "
                           "VALUES ('30712345671', 2024, 2, 3, 0, 1, 100)"));
        // Closed before any test runs a command, since the command opens the same databases on its
        // own.
        sesion.cerrarTodo();
    }

    // The defaults aim at January's original declaration; periodo "2" with tipo "3" reaches the
    // fines one. A null rama leaves the option out altogether, which is how the missing argument
    // is tested.
    Entorno::Corrida vaciar(const char* rama, const char* periodo = "1", const char* tipo = "1") {
        QStringList a{QStringLiteral("declaracion"), QStringLiteral("vaciar"),
                      QStringLiteral("--cuit"),      Entorno::kCuit,
                      QStringLiteral("--anio"),      QStringLiteral("2024"),
                      QStringLiteral("--periodo"),   QLatin1String(periodo),
                      QStringLiteral("--tipo"),      QLatin1String(tipo)};
        if (rama)
            a << QStringLiteral("--rama") << QLatin1String(rama);
        return entorno.correrCli(a);
    }
    // Gives one string per printed line: 0 is the header, 1 January, 2 the fines declaration.
    // Trimming first drops the final line break, which would otherwise add an empty entry.
    QStringList listar() {
        const Entorno::Corrida c = entorno.correrCli(
            {QStringLiteral("declaracion"), QStringLiteral("listar"), QStringLiteral("--cuit"), Entorno::kCuit});
        EXPECT_EQ(c.codigo, 0) << c.errores.toStdString();
        return c.salida.trimmed().split(QLatin1Char('\n'));
    }
    // What the tree would show of January: still generated, and its date.
    QStringList marcas() {
        Sesion sesion;
        entorno.iniciar(sesion);
        auto rs = sesion.declaraciones.AbrirRecordset(
            QStringLiteral("SELECT Dj_Generada, Dj_FechaGenerada, Dj_Hora, Dj_FechaVencimiento FROM ddjj WHERE "
                           "Dj_TipoDJ = 1"));
        QStringList v;
        // Four characters are enough to tell the values apart: 2024-02-10 becomes 2024, Si stays
        // whole, and NULL becomes a marker text.
        for (int i = 0; i < rs->CantidadCampos(); ++i)
            v << (rs->Valor(i).isNull() ? QStringLiteral("<nulo>") : rs->Valor(i).toString().left(4));
        sesion.cerrarTodo();
        return v;
    }

    Entorno entorno;
};

} // namespace

TEST_F(CliRamas, ListarMuestraLaMarcaYLasCantidadesDeCadaDeclaracion) {
    // The fines row shows four zeros although one fine is stored for it: none of these columns
    // counts fines.
    EXPECT_EQ(listar(), (QStringList{QStringLiteral("Año\tPeríodo\tTipo DJ\tNro\tGenerada\tOperadores\tVendedores\t"
                                                    "Compradores\tMercaderías"),
                                     QStringLiteral("2024\t1\tOriginal\t0\tSi\t2\t3\t2\t2"),
                                     QStringLiteral("2024\t2\tMultas\t0\tNo\t0\t0\t0\t0")}));
}

TEST_F(CliRamas, PresentacionSoloQuitaLaMarcaDeGenerada) {
    const Entorno::Corrida c = vaciar("presentacion");
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(c.salida.trimmed(), QStringLiteral("Los datos fueron eliminados."));
    EXPECT_EQ(marcas(), (QStringList{QStringLiteral("No"), QStringLiteral("<nulo>"), QStringLiteral("<nulo>"),
                                     QStringLiteral("<nulo>")}));
    // Only the fifth column differs from the row as loaded: Si becomes No, while the counts 2, 3,
    // 2 and 2 stay.
    EXPECT_EQ(listar().value(1), QStringLiteral("2024\t1\tOriginal\t0\tNo\t2\t3\t2\t2"));

    // Emptying a branch that has nothing left is not an error: the exit code is still 0 and only
    // the message changes.
    const Entorno::Corrida otra = vaciar("presentacion");
    EXPECT_EQ(otra.codigo, 0);
    EXPECT_EQ(otra.salida.trimmed(), QStringLiteral("La rama no tiene datos."));
}

TEST_F(CliRamas, OperadoresQuitaTodoSuDetalleYLaMarca) {
    const Entorno::Corrida c = vaciar("operadores");
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(c.salida.trimmed(), QStringLiteral("Los datos fueron eliminados."));
    // The sellers, buyers and goods fall to 0 together with the operators they hang from.
    EXPECT_EQ(listar().value(1), QStringLiteral("2024\t1\tOriginal\t0\tNo\t0\t0\t0\t0"));
    EXPECT_EQ(marcas().value(0), QStringLiteral("No"));
    EXPECT_EQ(listar().value(2), QStringLiteral("2024\t2\tMultas\t0\tNo\t0\t0\t0\t0")) << "the other one untouched";
}

TEST_F(CliRamas, MultasDeUnaDeclaracionDeMultas) {
    const Entorno::Corrida c = vaciar("multas", "2", "3");
    ASSERT_EQ(c.codigo, 0) << c.errores.toStdString();
    EXPECT_EQ(c.salida.trimmed(), QStringLiteral("Los datos fueron eliminados."));
    Sesion sesion;
    entorno.iniciar(sesion);
    // The empty condition counts the whole table, so 0 means that the one fine inserted by SetUp
    // is gone.
    EXPECT_EQ(sesion.declaraciones.ContarRegistros(QStringLiteral("liqMulta"), {}), 0);
    sesion.cerrarTodo();
}

TEST_F(CliRamas, RechazosYUsoIncorrecto) {
    // Code 2 answers a command line that is wrong in itself, with --rama absent or unknown. Code 1
    // answers a well-formed request that the data refuses: the type of declaration lacks that
    // branch, or period 5 has no declaration.
    struct Caso {
        const char* rama;
        const char* periodo;
        const char* tipo;
        int codigo;
        const char* error; // start of the message
    } casos[] = {
        {nullptr, "1", "1", 2, "Falta --rama"},
        {"consu", "1", "1", 2, "Rama desconocida: consu"},
        {"multas", "1", "1", 1, "Las declaraciones de tipo 1 no tienen la rama multas."},
        {"operadores", "2", "3", 1, "Las declaraciones de tipo 3 no tienen la rama operadores."},
        {"operadores", "5", "1", 1, "La declaración jurada no existe."},
    };
    for (const Caso& c : casos) {
        const Entorno::Corrida r = vaciar(c.rama, c.periodo, c.tipo);
        EXPECT_EQ(r.codigo, c.codigo) << c.error;
        EXPECT_TRUE(r.errores.startsWith(QString::fromUtf8(c.error))) << r.errores.toStdString();
    }
    // The mark is compared along with the counts, so a rejected command that only cleared Si would
    // be noticed too.
    EXPECT_EQ(listar().value(1), QStringLiteral("2024\t1\tOriginal\t0\tSi\t2\t3\t2\t2")) << "nothing removed";
}
