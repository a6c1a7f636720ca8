#include "apoyo/Entorno.h"
#include "db/Esquema.h"

#include <gtest/gtest.h>

TEST(Esquema, BaseNuevaTieneLas22TablasVacias) {
    Entorno entorno(false);
    const QString ruta = entorno.ruta(QStringLiteral("Tolvanes.mdb"));
    GeneraBase(ruta);
    ConexionBD db;
    ASSERT_EQ(db.Abrir(ruta, QStringLiteral("korb"), false, false, false), 0);
    EXPECT_FALSE(db.Protegida());
    const QStringList tablas = db.Tablas();
    ASSERT_EQ(tablas.size(), 22);
    EXPECT_EQ(tablas.first(), QStringLiteral("DatosCompradores"));
    EXPECT_EQ(tablas.last(), QStringLiteral("Tmp_DatosVendedores"));
    for (const QString& t : tablas)
        EXPECT_EQ(db.ContarRegistros(t, QString()), 0) << t.toStdString();
    EXPECT_TRUE(db.Consultas().isEmpty());
}
