#include "db/Cifrado.h"
#include "apoyo/Entorno.h"
#include "app/Cierre.h"
#include "common/Configuracion.h"
#include "db/Bases.h"
#include "db/Respaldo.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Reads a file as the engine's own tools do: the password itself, derived by the engine.
int objetosLeidos(const QString& ruta, int pagina) {
    sqlite3* db = nullptr;
    int objetos = -1;
    if (sqlite3_open_v2(QFile::encodeName(ruta).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const QByteArray sql = QStringLiteral("PRAGMA key = '%1'; PRAGMA cipher_page_size = %2;")
                                   .arg(Configuracion::claveBaseDatos())
                                   .arg(pagina)
                                   .toUtf8();
        sqlite3_stmt* s = nullptr;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master", -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            objetos = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close_v2(db);
    return objetos;
}

QString casoPaginaAnterior(const QString& archivo) {
    return QDir(QStringLiteral(TOLVANES_FUENTES)).filePath(QStringLiteral("tests/casos/pagina_1k/") + archivo);
}

void reemplazar(const QString& desde, const QString& hacia) {
    QFile::remove(hacia);
    ASSERT_TRUE(QFile::copy(desde, hacia)) << hacia.toStdString();
    QFile::setPermissions(hacia, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace

// The key handed to the engine is the password's own: every file the program makes opens with the
// password and the program's page size, as any tool of the engine would open it.
TEST(Cifrado, LosArchivosQueHaceElProgramaAbrenConLaContrasena) {
    Entorno e;
    {
        Sesion s;
        e.iniciar(s);
        s.cerrarTodo();
    }
    Cierre::compactar(e.ruta(QStringLiteral("Tolvanes.mdb")), e.ruta(QStringLiteral("Tolvanescomp.mdb")));
    for (const QString& ruta : {e.ruta(QStringLiteral("Tolvanes.mdb")), e.ruta(QStringLiteral("Sistema.mdb")),
                                QDir(e.anfitrion()).filePath(QStringLiteral("vexo.mdb"))}) {
        EXPECT_GT(objetosLeidos(ruta, Cifrado::kPagina), 0) << ruta.toStdString();
        EXPECT_EQ(objetosLeidos(ruta, Cifrado::kPaginaAnterior), -1) << ruta.toStdString();
    }
}

// An installation made before the page size was chosen keeps working, and the shutdown's
// compaction moves its database to the new page size with everything in it.
TEST(Cifrado, UnaInstalacionConLasPaginasAnterioresAbreYSeConvierteAlCompactar) {
    Entorno e;
    reemplazar(casoPaginaAnterior(QStringLiteral("vexo.mdb")),
               QDir(e.anfitrion()).filePath(QStringLiteral("vexo.mdb")));
    reemplazar(casoPaginaAnterior(QStringLiteral("Sistema.mdb")), e.ruta(QStringLiteral("Sistema.mdb")));
    reemplazar(casoPaginaAnterior(QStringLiteral("Tolvanes.mdb")), e.ruta(QStringLiteral("Tolvanes.mdb")));
    ASSERT_GT(objetosLeidos(e.ruta(QStringLiteral("Tolvanes.mdb")), Cifrado::kPaginaAnterior), 0);

    const QString referencia = Bases::tablasReferencia().first();
    qint64 filasReferencia = 0;
    {
        Sesion s;
        e.iniciar(s);
        // A backup copies pages as they are, so it keeps the old size too.
        const Respaldo::Resultado copia =
            Respaldo::crear(s.declaraciones, s.referencia, Entorno::kCuitDigitos, e.anfitrion());
        ASSERT_TRUE(copia.ok) << copia.mensaje.toStdString();
        EXPECT_TRUE(Respaldo::verificar(copia.ruta, Entorno::kCuitDigitos).ok);
        EXPECT_EQ(s.declaraciones.ContarRegistros(QStringLiteral("ddjj"), QStringLiteral("Dj_Anio = 2026")), 1);
        filasReferencia = s.declaraciones.ContarRegistros(referencia, QStringLiteral("1 = 1"));
        EXPECT_GT(filasReferencia, 0);
        s.declaraciones.EjecutarSQL(QStringLiteral("UPDATE ddjj SET Dj_Periodo = 9"));
        s.cerrarTodo();
    }
    Cierre::compactar(e.ruta(QStringLiteral("Tolvanes.mdb")), e.ruta(QStringLiteral("Tolvanescomp.mdb")));
    EXPECT_GT(objetosLeidos(e.ruta(QStringLiteral("Tolvanes.mdb")), Cifrado::kPagina), 0);

    Sesion s;
    e.iniciar(s);
    EXPECT_EQ(s.declaraciones.ContarRegistros(QStringLiteral("ddjj"), QStringLiteral("Dj_Periodo = 9")), 1);
    EXPECT_EQ(s.declaraciones.ContarRegistros(referencia, QStringLiteral("1 = 1")), filasReferencia);
}
