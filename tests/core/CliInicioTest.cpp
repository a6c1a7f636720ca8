#include "apoyo/Entorno.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(CliInicio, UsoYSalidas) {
    Entorno entorno;
    struct Caso {
        const char* que;
        QStringList args;
        int codigo;
        const char* texto;
    } casos[] = {
        {"ayuda", {"--help"}, 0, "iniciar <CUIT>"},
        {"sin comando", {}, 2, "Falta el comando."},
        {"comando desconocido", {"volar"}, 2, "Comando desconocido: volar."},
        {"opción desconocida", {"iniciar", "--rapido"}, 2, "Opción desconocida: --rapido."},
        {"agente inexistente",
         {"iniciar", "20-12345678-6"},
         1,
         "Imposible localizar los datos del contribuyente 20-12345678-6"},
        {"sin CUIT", {"iniciar"}, 1, "El ingreso al sistema se debe realizar por medio del módulo K.O.Rb."},
        {"inicio correcto", {"iniciar", "--cuit", "30-71234567-1"}, 0, "Sistema iniciado para MERCADO CONCENTRADOR"},
    };
    for (const Caso& c : casos) {
        const Entorno::Corrida r = entorno.correrCli(c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.que;
        EXPECT_TRUE(r.todo().contains(QString::fromUtf8(c.texto))) << c.que << ": " << r.todo().toStdString();
    }
    EXPECT_TRUE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb"))));
}

TEST(CliInicio, CreaLaBaseDelAnfitrion) {
    Entorno entorno(false);
    const QString carpeta = QDir(entorno.anfitrion()).filePath(QStringLiteral("otro"));
    const Entorno::Corrida r = entorno.correrCli(
        {"crear-anfitrion", "--carpeta", carpeta, "--cuit", "20-11111111-2", "--nombre", "PRUEBA S.R.L."});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    ConexionBD db;
    ASSERT_EQ(
        db.Abrir(QDir(carpeta).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), {.soloLectura = true}), 0);
    EXPECT_EQ(db.BuscarValor(QStringLiteral("contribs"), QStringLiteral("descrip"), QStringLiteral("cuit = ?"),
                             QString(), {QStringLiteral("20-11111111-2")})
                  .toString(),
              QStringLiteral("PRUEBA S.R.L."));
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("DOMICILIO"), QStringLiteral("domFiscal = 1")), 1);
}
