/*
 * Turns an engine code, with an optional detail, line and template name, into the Spanish message
 * for the user and a UTF-8 copy of it for what(). The constructor stores the parts and componer
 * builds the copy; ubicarEn adds the template name later and composes again. Both texts start from
 * the message that mensajeDe looks up for the code. They differ in one case: a detail with neither
 * line nor template reaches what() but not mensaje().
 */
#include "ErrorInforme.h"

#include "CodigoBarras.h"

#include <QHash>
#include <QStringList>

// componer reads the members, so it runs in the body, after the initializer list has set them. No
// template is known yet: at this point only a line can say where the fault is.
ErrorInforme::ErrorInforme(int codigo, QString detalle, int linea)
    : m_codigo(codigo), m_detalle(std::move(detalle)), m_linea(linea) {
    componer();
}

// The composed bytes must follow each change of template, or what() would go on giving the old
// text. Composing replaces m_utf8, so a pointer taken from what() before this call must not be
// used after it.
void ErrorInforme::ubicarEn(const QString& plantilla) {
    m_plantilla = plantilla;
    componer();
}

QString ErrorInforme::mensaje() const {
    // With no place to name, the detail is left out too: code 20537 with the detail "no hay tal
    // multa" gives just "La tabla especificada no se encuentra."
    if (m_linea <= 0 && m_plantilla.isEmpty())
        return mensajeDe(m_codigo);
    QStringList donde;
    if (!m_plantilla.isEmpty())
        donde << QStringLiteral("plantilla «%1»").arg(m_plantilla);
    if (m_linea > 0)
        donde << QStringLiteral("línea %1").arg(m_linea);
    QString texto = donde.join(QStringLiteral(", "));
    if (!m_detalle.isEmpty())
        texto += QStringLiteral(": ") + m_detalle;
    return mensajeDe(m_codigo) + QStringLiteral(" (") + texto + u')';
}

// what() is noexcept and hands out a bare pointer, so its bytes are built ahead and kept in the
// object.
void ErrorInforme::componer() {
    // With a place, mensaje() already carries the detail and adding it here would repeat it.
    // Without one it is added here: 20537 then reads "La tabla especificada no se encuentra. (no
    // hay tal multa)".
    const bool ubicado = m_linea > 0 || !m_plantilla.isEmpty();
    m_utf8 =
        (ubicado || m_detalle.isEmpty() ? mensaje() : mensajeDe(m_codigo) + QStringLiteral(" (") + m_detalle + u')')
            .toUtf8();
}

QString ErrorInforme::mensajeDe(int codigo) {
    static const QString interno = QStringLiteral("Error interno.");
    static const QString dll = QStringLiteral("La DLL de la base de datos está dañada.");
    // Built on the first call and shared by the later ones. A code thrown without an entry here
    // reaches the user with no message.
    static const QHash<int, QString> mensajes{
        {20500, QStringLiteral("No hay memoria disponible para completar la llamada.")},
        {20501, interno},
        {20502, QStringLiteral("Ha especificado un controlador de ventana no válido o ha especificado un formulario "
                               "MDI como primario de la ventana de impresión.")},
        {20503, interno},
        {20504, QStringLiteral("Ha especificado un informe que no existe.")},
        {20505, QStringLiteral("La propiedad Destination debe tener el valor 0, 1 ó 2. Ha especificado un valor de "
                               "destino diferente.")},
        {20506, QStringLiteral("Ha intentado establecer un nombre de archivo Nth, y éste se encuentra fuera de "
                               "rango:     0< =  archivoN < N archivos.")},
        {20507, QStringLiteral("El archivo especificado es incorrecto.")},
        {20508, interno},
        {20509, QStringLiteral("Ha especificado un campo de la base de datos no válido como campo de ordenación. El "
                               "programa no puede agregar el campo de ordenación especificado.")},
        {20510, QStringLiteral("El nombre del fórmula especificado no es válido o no existe.")},
        {20511, interno},
        {20512, interno},
        {20513, QStringLiteral("No se encuentra el controlador de impresora que ha especificado.")},
        {20514, QStringLiteral("El nombre especificado para la impresión a archivo ya existe. Debe eliminar el "
                               "archivo e imprimir otra vez o especificar otro diferente.")},
        {20515, QStringLiteral("Hay un error en el texto reemplazado en la fórmula. Revise la sintaxis y repítala.")},
        {20517, interno},
        {20520, QStringLiteral("Está intentando iniciar un trabajo de impresión que ya está iniciado. Esto puede "
                               "suceder si el usuario comienza una impresión e intenta iniciar otra antes de que "
                               "la actual haya terminado.")},
        {20521, QStringLiteral("El campo de resumen especificado como campo de orden de grupo no es válido o no "
                               "existe.")},
        {20522, QStringLiteral("No quedan recursos del sistema en Windows para procesar la función.")},
        {20524, QStringLiteral("Ha intentado iniciar una impresión mientras el motor de informes está imprimiendo "
                               "otro trabajo.")},
        {20525, QStringLiteral("Error al intentar abrir el informe.")},
        {20526, QStringLiteral("No ha especificado una impresora predeterminada. Especifique una a través del Panel "
                               "de control de Windows.")},
        {20527, QStringLiteral("Ha ocurrido un problema al conectarse con el servidor SQL.")},
        {20529, QStringLiteral("Cuando se imprime a archivo o al ordenar, el programa requiere más espacio libre en "
                               "disco.")},
        {20530, QStringLiteral("Al intentar imprimir a archivo, el programa ha encontrado un problema además del "
                               "disco lleno.")},
        {20531, QStringLiteral("La contraseña especificada es incorrecta.")},
        {20532, dll},
        {20533, QStringLiteral("Algo ha ido mal con la base de datos que ha especificado. Necesita verificarla con el "
                               "comando Base de datos|Verificar.")},
        {20534, dll},
        {20535, QStringLiteral("Ha intentado conectarse utilizando parámetros de sesión incompletos o incorrectos.")},
        {20536, QStringLiteral("Ha intentado conectarse utilizando parámetros de inicio de sesión incompletos o "
                               "incorrectos.")},
        {20537, QStringLiteral("La tabla especificada no se encuentra.")},
        {20538, interno},
        {20540, QStringLiteral("El código de barras debe tener sólo dígitos, en cantidad par y no más de %1.")
                    .arg(CodigoBarras::kMaximoDigitos)},
        {20999, interno}};
    // value() answers an empty string for an absent code, such as 20516, and adds nothing to the
    // table.
    return mensajes.value(codigo);
}
