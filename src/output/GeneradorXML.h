#pragma once

#include <QString>
#include <QVariant>

class ConexionBD;
typedef struct _xmlNode xmlNode;

// Turns the rows of a SELECT into the children of one element. Each column's alias carries the
// child's name and the way its value is written:
//   name          plain value            name/          date as yyyymmdd
//   name/C        the digits of a CUIT   name/X         text in a CDATA section
//   name/LnDm     n digits, m of them decimals
// and a name that begins with "att" becomes an attribute of the section element.
class GeneradorXML {
public:
    void AsignarConexionXml(ConexionBD& conexion) { m_conexion = &conexion; }

    // Appends the element seccion to padre and, when select is not blank, fills it from the rows
    // (values bound to the "?" of select). Throws ErrorBD when the SELECT fails and ErrorSalida on
    // a malformed alias.
    void AgregarSeccionXml(xmlNode* padre, const QString& seccion, const QString& select = {},
                           const QVariantList& parametros = {});

    // The child name of a column; formato comes in as "0" and leaves with the alias's format.
    static QString InterpretarAlias(const QString& columna, const QVariant& valor, QString& formato);
    // One value text written under a format text; a value it cannot format is returned unchanged.
    static QString FormatearValorXml(const QString& valor, const QString& formato);

    // The text a value gives before formatting: Null is "0", numbers lose their sign and use the
    // regional decimal comma, dates are dd/mm/yyyy.
    static QString textoValor(const QVariant& valor);
    // Each character upper-cased on its own, so a text never changes length, and never into
    // something the document's encoding cannot hold when the original could.
    static QString mayusculas(const QString& texto);
    // Read as the regional settings read numbers ("1.234,5", "001") and dates ("15/02/2004").
    static bool esNumero(const QString& texto);
    static bool esFecha(const QString& texto);

private:
    ConexionBD* m_conexion = nullptr;
};
