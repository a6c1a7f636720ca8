#pragma once

#include "DocumentoXml.h"
#include "Empaquetado.h"
#include "RegistroSAD.h"
#include "RegistrosComprimidos.h"
#include "common/Rechazo.h"
#include "db/Bases.h"

#include <QVariant>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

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
    ContenidoDDJJ(ConexionBD& declaraciones, ConexionBD& anfitrion, const ClaveDDJJ& dj,
                  const QString& razonSocialAgente);
    virtual ~ContenidoDDJJ() = default;
    ContenidoDDJJ(const ContenidoDDJJ&) = delete;
    ContenidoDDJJ& operator=(const ContenidoDDJJ&) = delete;

    // Reads the declaration (whose ddjj row the caller has found) once: whether it can be generated
    // as it stands (the agent's formal data and signer, the host's database) and every record, kept
    // for GenerarXmlTolvanes. Returns every refusal found, in the order of the records (empty: ready).
    // Without conservar the records are only checked, not kept: a review that generates nothing
    // spares their packing, and the content is left unprepared.
    QList<Rechazo> preparar(bool conservar = true);
    bool preparado() const { return m_preparado; }

    // The documents of the prepared declaration (prepared first when it was not: ErrorSalida with
    // the first refusal). Both throw ErrorSalida or ErrorBD when the header cannot be written.
    // The declaration document is read in pieces while it is packed, and needs this content.
    std::unique_ptr<Empaquetado::Flujo> GenerarXmlTolvanes();
    DocumentoXml GenerarXmlControl(qint64 tamanio);

    // Records of each type 1 to 13 of the prepared declaration.
    int contador(int tipo) const { return m_contadores.at(tipo); }

    // Whose row a record is: where its refusals belong and how their message names it.
    struct Quien {
        Rechazo::Lugar lugar;
        QString texto; // for the agent's own rows, which name themselves
        QString describir() const;
    };

protected:
    void setEncabezado(const Encabezado& encabezado) { m_encabezado = encabezado; }
    // The DATOS records after the header: a declaration's types 01 to 12 and its twelve counts.
    virtual void registros();
    // A record written from its table: appended and counted under tipo, or refused (quien: whose
    // row it is, asked only then) naming each value that does not fit.
    void agregar(int tipo, const RegistroSAD::Disenio& disenio, std::initializer_list<QVariant> valores,
                 const std::function<Quien()>& quien);
    // A record already written, appended and counted.
    void agregar(int tipo, const QString& registro);
    void rechazar(const Rechazo& rechazo) { m_rechazos << rechazo; }
    // One count (record 90) for each of the types, in the order given.
    void REG_90(std::initializer_list<int> tipos);
    const ClaveDDJJ& declaracion() const { return m_dj; }

    void REG_01();
    void REG_02(int clase);
    void REG_03();
    void REG_04();
    void REG_05();
    void REG_07();
    void REG_08();
    void REG_09();
    void REG_10();
    void REG_11();
    void contraparte(int tipo, const RegistroSAD::Disenio& disenio);
    void REG_12();

private:
    DocumentoXml documento(const QVariant& tamanio);
    QString condicion(const QString& prefijo = {}) const;
    QVariantList clave() const;

    ConexionBD& m_db;
    ConexionBD& m_anfitrion;
    ClaveDDJJ m_dj;
    QString m_razonSocial;
    Encabezado m_encabezado;
    std::array<int, 14> m_contadores{};
    // The prepared records as the document's saved bytes, and what stops them.
    std::unique_ptr<RegistrosComprimidos> m_registros;
    QList<Rechazo> m_rechazos;
    bool m_preparado = false;
};
