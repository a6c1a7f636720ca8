#include "Pantallas.h"

#include <QDir>
#include <QPixmap>

MensajesDePrueba::MensajesDePrueba() {
    auto g = std::make_unique<Mensajes::Grabador>();
    m_grabador = g.get();
    Mensajes::instalar(std::move(g));
}

MensajesDePrueba::~MensajesDePrueba() { Mensajes::instalar(nullptr); }

QStringList MensajesDePrueba::textos() const {
    QStringList t;
    for (const auto& r : m_grabador->registros)
        t << r.texto;
    return t;
}

QString capturar(QWidget* w, const QString& nombre) {
    const QString carpeta = QStringLiteral(TOLVANES_BIN "/../capturas");
    QDir().mkpath(carpeta);
    const QString ruta = QDir(carpeta).absoluteFilePath(nombre + QStringLiteral(".png"));
    w->grab().save(ruta);
    return ruta;
}
