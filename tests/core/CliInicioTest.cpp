#include "apoyo/Entorno.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Corrida {
    int codigo;
    QString salida;
    QString errores;
};

Corrida correr(const QString& carpeta, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TOLVANES_CARPETA"), carpeta);
    p.setProcessEnvironment(env);
    p.start(Entorno::programaConstruido(QStringLiteral("tolvanes-cli")), argumentos);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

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
        {"agente inexistente", {"iniciar", "20-12345678-6"}, 1, "Imposible localizar los datos del contribuyente 20-12345678-6"},
        {"sin CUIT", {"iniciar"}, 1, "El ingreso al sistema se debe realizar por medio del módulo K.O.Rb."},
        {"inicio correcto", {"iniciar", "--cuit", "30-71234567-2"}, 0, "Sistema iniciado para MERCADO CONCENTRADOR"},
    };
    for (const Caso& c : casos) {
        const Corrida r = correr(entorno.programa(), c.args);
        EXPECT_EQ(r.codigo, c.codigo) << c.que;
        EXPECT_TRUE((r.salida + r.errores).contains(QString::fromUtf8(c.texto)))
            << c.que << ": " << (r.salida + r.errores).toStdString();
    }
    EXPECT_TRUE(QFile::exists(entorno.ruta(QStringLiteral("Tolvanes.mdb"))));
}

TEST(CliInicio, CreaLaBaseDelAnfitrion) {
    Entorno entorno(false);
    const QString carpeta = QDir(entorno.anfitrion()).filePath(QStringLiteral("otro"));
    const Corrida r = correr(entorno.programa(), {"crear-anfitrion", "--carpeta", carpeta, "--cuit", "20-11111111-2",
                                                  "--nombre", "PRUEBA S.R.L."});
    ASSERT_EQ(r.codigo, 0) << r.errores.toStdString();
    ConexionBD db;
    ASSERT_EQ(db.Abrir(QDir(carpeta).filePath(QStringLiteral("vexo.mdb")), QStringLiteral("korb"), false, true, false), 0);
    EXPECT_EQ(db.BuscarValor(QStringLiteral("contribs"), QStringLiteral("descrip"), QStringLiteral("cuit = ?"), QString(),
                             {QStringLiteral("20-11111111-2")})
                  .toString(),
              QStringLiteral("PRUEBA S.R.L."));
    EXPECT_EQ(db.ContarRegistros(QStringLiteral("DOMICILIO"), QStringLiteral("domFiscal = 1")), 1);
}
