// Reading pass under libFuzzer: any byte sequence, fixed width or delimited, for every record
// type, must end the pass cleanly.

#include "Instalacion.h"
#include "import/ArchivoTexto.h"
#include "import/Importador.h"
#include "import/Numeros.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>

// Takes the first byte as a set of choices and the rest as the file to import. The text helpers
// see the content first; it is then written to disk and verified by an Importador, and a
// verification that ends in Error aborts, which the fuzzer reports as a crash. The installation is
// built on the first call and shared by the later ones, so an input that gets loaded has its rows
// deleted before returning.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
    static Instalacion* inst = new Instalacion;
    static const QString archivo = inst->ruta(QStringLiteral("entrada.txt"));
    if (tam < 1)
        return 0;
    // For example, 0x85 has bits 0 and 1 giving index 1, record type 4; bits 2 and 3 giving index
    // 1, the semicolon; bit 4 clear; and bit 7 set, so a successful verification is followed by a
    // load.
    const uint8_t control = datos[0];
    const QByteArray bytes(reinterpret_cast<const char*>(datos + 1), qsizetype(tam - 1));

    // The pieces that see raw text first.
    const QString texto = ArchivoTexto::decodificar(bytes);
    for (const QString& l : ArchivoTexto::lineas(texto).mid(0, 50)) {
        Numeros::normalizado(l);
        Numeros::numeroInicial(l);
        double v;
        Numeros::leeComoNumero(l, &v);
    }

    QFile f(archivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    f.write(bytes);
    f.close();
    static const int tipos[] = {1, 4, 5, 6};
    static const char* const delimitadores[] = {"", ";", ",", "!"};
    ContextoImportacion ctx{inst->sesion.cuitAgente,
                            ClaveDDJJ{inst->sesion.cuitAgente, TipoDDJJ::Original, 0, 2026, 11},
                            QStringLiteral("20111111112")};
    // Bit 4 chooses the register's activities (2) or stalls (3) by bit 0.
    const int tipo = (control & 0x10) ? 2 + (control & 1) : tipos[control & 3];
    Importador imp(inst->sesion.declaraciones, tipo, ctx);
    const ResultadoVerificacion r = imp.verificar(archivo, QLatin1String(delimitadores[(control >> 2) & 3]));
    if (r.fin == ResultadoVerificacion::Fin::Error) {
        std::fprintf(stderr, "la lectura terminó en error: %s\n", qPrintable(r.error));
        std::abort();
    }
    if (r.exitosa() && (control & 0x80)) {
        QString error;
        imp.cargar(&error);
        // Rows left behind would make the next result depend on earlier inputs, and a failure
        // could not be repeated from its own input alone.
        inst->sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosVendedores"));
        inst->sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosCompradores"));
        inst->sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM DatosMercaderias"));
        inst->sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM PadronOperadores"));
        inst->sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM PadronOperadores_Naiib"));
        inst->sesion.declaraciones.EjecutarSQL(QStringLiteral("DELETE FROM PadronOperadores_UbicacionDelPuesto"));
    }
    return 0;
}
