#pragma once

#include <QString>
#include <exception>

// A failure of the report engine, with the engine's code (20500–20999). The message is the one
// the user sees; detalle says what exactly went wrong, for whoever keeps the templates. A fault of
// a template also names the template (and its line) after the message, with the detail.
class ErrorInforme : public std::exception {
public:
    explicit ErrorInforme(int codigo, QString detalle = {}, int linea = 0);

    int codigo() const { return m_codigo; }
    const QString& detalle() const { return m_detalle; }
    int linea() const { return m_linea; } // 0 when no line of a template is at fault
    const QString& plantilla() const { return m_plantilla; }
    // The template at fault (its file name).
    void ubicarEn(const QString& plantilla);
    // The code's message, then " (plantilla «X.rpt», línea N: detalle)" for a template's fault.
    QString mensaje() const;
    const char* what() const noexcept override { return m_utf8.constData(); }

    // The message of a code; empty for a code the engine does not know (it is shown as nothing).
    static QString mensajeDe(int codigo);

private:
    void componer();

    int m_codigo;
    QString m_detalle;
    int m_linea;
    QString m_plantilla;
    QByteArray m_utf8;
};

namespace CodigoInforme {
constexpr int InformeInexistente = 20504;
constexpr int DestinoInvalido = 20505;
constexpr int ArchivoIncorrecto = 20507;
constexpr int FormulaDesconocida = 20510;
constexpr int ArchivoSalidaExiste = 20514;
constexpr int FormulaMalEscrita = 20515;
constexpr int TrabajoIniciado = 20520;
constexpr int SinImpresora = 20526;
constexpr int DiscoLleno = 20529;
constexpr int FalloArchivoSalida = 20530;
constexpr int FalloBaseDeDatos = 20533;
constexpr int TablaInexistente = 20537;
// Codes of our own, in the engine's range.
constexpr int CodigoBarrasInvalido = 20540;
} // namespace CodigoInforme
