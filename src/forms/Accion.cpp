/*
 * Turns the ACC code in a button's Tag into the Accion that the dispatchers switch on. accionDe()
 * reads the Tag, accionDeTag() takes out the clause and accionDeCodigo() looks it up in one table.
 */
#include "Accion.h"

#include "Tag.h"

#include <QHash>
#include <QWidget>

Accion accionDeCodigo(const QString& codigo) {
    static const QHash<QString, Accion> acciones = {
        {QStringLiteral("A"), Accion::Agregar},       {QStringLiteral("M"), Accion::Modificar},
        {QStringLiteral("E"), Accion::Eliminar},      {QStringLiteral("O"), Accion::Aceptar},
        {QStringLiteral("C"), Accion::Cancelar},      {QStringLiteral("S"), Accion::Salir},
        {QStringLiteral("BUSCAR"), Accion::Buscar},   {QStringLiteral("IMPORTAR"), Accion::Importar},
        {QStringLiteral("I"), Accion::Imprimir},      {QStringLiteral("F"), Accion::Formulario},
        {QStringLiteral("FG"), Accion::Formulario},   {QStringLiteral("G"), Accion::Generar},
        {QStringLiteral("D"), Accion::Abrir},         {QStringLiteral("R"), Accion::Copiar},
        {QStringLiteral("T"), Accion::QuitarRama},    {QStringLiteral("TODOS"), Accion::Todos},
        {QStringLiteral("NINGUNO"), Accion::Ninguno},
    };
    // Codes are trimmed and put in capitals first, so the table's keys must be capitals; an
    // unknown or missing code gives Ninguna.
    return acciones.value(codigo.trimmed().toUpper(), Accion::Ninguna);
}

Accion accionDeTag(const QString& tag) {
    QString codigo;
    LeerClaveTag(tag, QStringLiteral("ACC"), &codigo);
    return accionDeCodigo(codigo);
}

Accion accionDe(const QWidget* boton) { return boton ? accionDeTag(TagDe(boton)) : Accion::Ninguna; }

// Gives an empty string for a null button or a Tag without ACC.
QString codigoDe(const QWidget* boton) {
    QString codigo;
    if (boton)
        LeerClaveTag(TagDe(boton), QStringLiteral("ACC"), &codigo);
    return codigo.trimmed().toUpper();
}
