#pragma once

#include <QString>
#include <exception>

// An engine failure with the error number the rest of the program relies on
// (3022 duplicate key, 3045/3356 file in use, ...) and a description for the user.
class ErrorBD : public std::exception {
public:
    ErrorBD(int numero, QString descripcion)
        : m_numero(numero), m_descripcion(std::move(descripcion)), m_utf8(m_descripcion.toUtf8()) {}

    int numero() const { return m_numero; }
    const QString& descripcion() const { return m_descripcion; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    int m_numero;
    QString m_descripcion;
    QByteArray m_utf8;
};

namespace CodigoError {
constexpr int ArchivoNoEncontrado = 3024;
constexpr int ClaveIncorrecta = 3031;
constexpr int ArchivoEnUso = 3045;
constexpr int TablaNoEncontrada = 3078;
constexpr int CampoDemasiadoChico = 3163;
constexpr int ClaveDuplicada = 3022;
constexpr int CampoRequerido = 3314;
constexpr int CadenaVacia = 3315;
constexpr int ReglaDeValidacion = 3317;
constexpr int FormatoNoReconocido = 3343;
constexpr int AbiertaEnExclusiva = 3356;
constexpr int ConversionDeTipo = 3421;
constexpr int SoloLectura = 3027;
constexpr int Sintaxis = 3075;
constexpr int General = 3146;
} // namespace CodigoError
