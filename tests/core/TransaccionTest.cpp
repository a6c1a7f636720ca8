/*
 * Checks a scope guard over a database connection: what is written while a Transaccion lives stays
 * only if confirmar() is called before it is destroyed, and a nested guard can undo its own part
 * without ending the outer one. The fixture opens a base for each test, rows are told apart by
 * their month alone, and the same connection is then asked which ones remain. Inner braces fix the
 * moment of destruction, so the checks after them see what the destructor left.
 */
#include "db/Transaccion.h"
#include "apoyo/Entorno.h"
#include "db/ErrorBD.h"
#include "db/Esquema.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class GuardaTransaccion : public ::testing::Test {
protected:
    void SetUp() override {
        const QString ruta = entorno.ruta(QStringLiteral("Tolvanes.mdb"));
        GeneraBase(ruta);
        ASSERT_EQ(db.Abrir(ruta, QStringLiteral("korb"), {.exclusivo = true}), 0);
    }
    void alta(int mes) {
        db.EjecutarSQL(
            QStringLiteral("INSERT INTO ddjj (cuit, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ('1', 2026, ?, 'No')"),
            {mes});
    }
    bool hay(int mes) { return db.ExisteRegistro(QStringLiteral("ddjj"), QStringLiteral("Dj_Periodo = ?"), {mes}); }
    // Declared before db and so destroyed after it: the connection goes first, then the
    // environment that gave the file its path.
    Entorno entorno{false};
    ConexionBD db;
};

TEST_F(GuardaTransaccion, SinConfirmarSeDeshaceAlSalir) {
    {
        Transaccion t(db);
        alta(1);
        EXPECT_TRUE(db.EnTransaccion());
    }
    EXPECT_FALSE(db.EnTransaccion());
    EXPECT_FALSE(hay(1));
}

TEST_F(GuardaTransaccion, ConfirmadaQuedaEscrita) {
    {
        Transaccion t(db);
        alta(1);
        t.confirmar();
        EXPECT_FALSE(db.EnTransaccion());
    }
    EXPECT_TRUE(hay(1));
}

TEST_F(GuardaTransaccion, UnaExcepcionLaDeshace) {
    auto escribir = [&] {
        Transaccion t(db);
        alta(1);
        alta(1); // the same key again
        t.confirmar();
    };
    EXPECT_THROW(escribir(), ErrorBD);
    EXPECT_FALSE(db.EnTransaccion());
    EXPECT_FALSE(hay(1));
    auto otra = [&] {
        Transaccion t(db);
        alta(2);
        // The insert before it succeeds, so the undoing is shown to come from leaving the scope,
        // whatever the type of the exception.
        throw std::runtime_error("not a database error");
    };
    EXPECT_THROW(otra(), std::runtime_error);
    EXPECT_FALSE(hay(2));
}

TEST_F(GuardaTransaccion, LaAnidadaEsUnPuntoDeLaExterior) {
    Transaccion externa(db);
    alta(1);
    {
        Transaccion interna(db);
        alta(2);
    }
    EXPECT_TRUE(db.EnTransaccion()) << "the outer one goes on";
    EXPECT_TRUE(hay(1));
    EXPECT_FALSE(hay(2)) << "only the inner part was undone";
    {
        Transaccion interna(db);
        alta(3);
        interna.confirmar();
    }
    EXPECT_TRUE(db.EnTransaccion());
    externa.confirmar();
    EXPECT_FALSE(db.EnTransaccion());
    EXPECT_TRUE(hay(1));
    EXPECT_TRUE(hay(3));
}

TEST_F(GuardaTransaccion, UnaAnidadaConfirmadaSeVaConLaExteriorDeshecha) {
    {
        Transaccion externa(db);
        {
            Transaccion interna(db);
            alta(1);
            // This hands month 1 over to the outer guard, which then ends without confirming and
            // takes the row with it.
            interna.confirmar();
        }
    }
    EXPECT_FALSE(db.EnTransaccion());
    EXPECT_FALSE(hay(1));
}

} // namespace
