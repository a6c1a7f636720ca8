#pragma once

#include "DocumentoXml.h"
#include "db/Bases.h"

#include <QVariant>
#include <array>
#include <initializer_list>

class ConexionBD;

// The two documents of a generated declaration: the declaration document (header and every datum
// as fixed-width records) and the control document (the header and the declaration's size).
class ContenidoDDJJ {
public:
    // The program's own version, written into both documents and record 01.
    static constexpr int kVersionMayor = 1;
    static constexpr int kVersionMenor = 0;
    static int revision();
    static QString aplicativo() { return QStringLiteral("tolvanes"); }

    // What the header row (DATOS-WEB) of both documents says of the form: a declaration's values
    // unless a fine's are given.
    struct Encabezado {
        QString formulario = QStringLiteral("201B");
        QString concepto = QStringLiteral("001");
        QVariant tipoMulta = QStringLiteral("0");
        QString descripcionMulta = QString(QLatin1String(""));
        QVariant aPagar = QStringLiteral("0");
    };

    // anfitrion: the host's database, read for the fiscal address (record 03).
    ContenidoDDJJ(ConexionBD& declaraciones, ConexionBD& anfitrion, const DeclaracionActual& dj,
                  const QString& razonSocialAgente);
    virtual ~ContenidoDDJJ() = default;
    ContenidoDDJJ(const ContenidoDDJJ&) = delete;
    ContenidoDDJJ& operator=(const ContenidoDDJJ&) = delete;

    // Refuses (ErrorSalida) a declaration that cannot be generated as it stands: no ddjj row, or
    // an agent without formal data or signer. Nothing is built before this holds.
    void verificoDatos();

    // Both throw ErrorSalida (a value that does not fit its field, a missing agent datum) or ErrorBD.
    DocumentoXml GenerarXmlTolvanes();
    DocumentoXml GenerarXmlControl(qint64 tamanio);

    // Records of each type 1 to 13 appended by the last GenerarXmlTolvanes.
    int contador(int tipo) const { return m_contadores.at(tipo); }

    // One record field: TEXTO w (upper case, blanks on the right), NUMERO w[,d] (digits only, zeros
    // on the left, d implied decimals, no sign), FECHA 8 (yyyymmdd). A value that does not fit comes
    // back wider than w (+ d), never cut, so the record builder can refuse it.
    static QString cadenaSAD(const QVariant& valor, const QString& tipo, int ancho, int decimales = 0);

protected:
    void setEncabezado(const Encabezado& encabezado) { m_encabezado = encabezado; }
    // The DATOS records after the header: a declaration's types 01 to 12 and its twelve counts.
    virtual void registros(xmlNode* raiz);
    // A record at the end of the document.
    void escribir(xmlNode* raiz, const QString& registro);
    void agregar(xmlNode* raiz, int tipo, const QString& registro);
    // One count (record 90) for each of the types, in the order given.
    void REG_90(xmlNode* raiz, std::initializer_list<int> tipos);
    const DeclaracionActual& declaracion() const { return m_dj; }

    void REG_01(xmlNode* raiz);
    void REG_02(xmlNode* raiz, int clase);
    void REG_03(xmlNode* raiz);
    void REG_04(xmlNode* raiz);
    void REG_05(xmlNode* raiz);
    void REG_07(xmlNode* raiz);
    void REG_08(xmlNode* raiz);
    void REG_09(xmlNode* raiz);
    void REG_10(xmlNode* raiz);
    void REG_11(xmlNode* raiz);
    void contraparte(xmlNode* raiz, int tipo, const QString& prefijo, const QString& total);
    void REG_12(xmlNode* raiz);

private:
    DocumentoXml documento(const QVariant& tamanio);
    QString condicion(const QString& prefijo = {}) const;
    QVariantList clave() const;

    ConexionBD& m_db;
    ConexionBD& m_anfitrion;
    DeclaracionActual m_dj;
    QString m_razonSocial;
    Encabezado m_encabezado;
    std::array<int, 14> m_contadores{};
    // The document whose records are being written, while GenerarXmlTolvanes runs.
    DocumentoXml* m_documento = nullptr;
};
