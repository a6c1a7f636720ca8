// Report templates under libFuzzer: any text must either be refused with the engine's error or
// be read, filled from the demo agent's data and painted into a PDF; and a formula's assignment
// as callers write it must give its value back whole.

#include "Instalacion.h"
#include "db/ErrorBD.h"
#include "printing/ErrorInforme.h"
#include "printing/Formulas.h"
#include "printing/Plantilla.h"
#include "printing/Reporte.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

namespace {

// Painting needs fonts, hence a GUI application; the agent's rows give the sections something to show.
struct Entorno {
    Instalacion inst;
    QString plantilla;

    Entorno() {
        QFile datos(QStringLiteral(TOLVANES_FUENTES "/tests/casos/agente/datos.sql"));
        if (!datos.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no se encuentran los datos del agente\n");
            std::abort();
        }
        for (const QString& l : QString::fromUtf8(datos.readAll()).split(u'\n')) {
            const QString linea = l.trimmed();
            if (!linea.isEmpty() && !linea.startsWith(QLatin1String("--")))
                inst.sesion.declaraciones.EjecutarSQL(linea);
        }
        plantilla = inst.ruta(QStringLiteral("plantilla.rpt"));
    }
};

Entorno& entorno() {
    static int argc = 1;
    static char nombre[] = "fuzz_plantilla";
    static char* argv[] = {nombre, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    static Entorno* e = new Entorno;
    (void)app;
    return *e;
}

void fallar(const char* que, const QString& detalle) {
    std::fprintf(stderr, "%s: %s\n", que, qPrintable(detalle));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tam) {
    Entorno& e = entorno();
    const QByteArray bytes(reinterpret_cast<const char*>(datos), qsizetype(tam));
    const QString texto = QString::fromUtf8(bytes);

    const QStringList lineas = texto.split(u'\n');
    for (const QString& l : lineas.mid(0, 50)) {
        try {
            Formulas::leer(l);
        } catch (const ErrorInforme& err) {
            if (err.codigo() != CodigoInforme::FormulaMalEscrita)
                fallar("leer una fórmula dio otro error", err.detalle());
        }
        const Formula f = Formulas::leer(Formulas::asignoFormula(QStringLiteral("f"), l));
        if (f.nombre != QLatin1String("f") || f.valor != l)
            fallar("la fórmula no devuelve su valor", l);
        try {
            piezasDe(l);
        } catch (const ErrorInforme& err) {
            if (err.codigo() != CodigoInforme::ArchivoIncorrecto)
                fallar("leer las piezas dio otro error", err.detalle());
        }
    }

    Plantilla p;
    try {
        p = Plantilla::interpretar(texto);
    } catch (const ErrorInforme& err) {
        if (err.codigo() != CodigoInforme::ArchivoIncorrecto)
            fallar("leer la plantilla dio otro error", err.detalle());
        return 0;
    }

    QFile archivo(e.plantilla);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    archivo.write(bytes);
    archivo.close();
    PedidoInforme pedido;
    pedido.reporte = e.plantilla;
    // The caller gives a value to every formula the template knows, as the sheets do.
    for (auto it = p.formulas.cbegin(); it != p.formulas.cend(); ++it)
        pedido.agregarFormula(it.key(), it.key() + QStringLiteral(" {x} '\""));
    try {
        const Reporte r = Reporte::preparar(pedido, e.inst.sesion.declaraciones);
        r.textos();
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        if (r.escribirPdf(&pdf) < 1)
            fallar("el informe no tiene páginas", e.plantilla);
    } catch (const ErrorInforme&) {
    }
    return 0;
}
