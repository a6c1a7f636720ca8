#pragma once

#include <QString>

class QWidget;

// What a cmdMant button does, read from the ACC clause of its Tag. The Tag text stays the grammar;
// the dispatchers switch on this.
enum class Accion {
    Ninguna,
    Agregar,    // A
    Modificar,  // M
    Eliminar,   // E
    Aceptar,    // O
    Cancelar,   // C
    Salir,      // S
    Buscar,     // BUSCAR
    Importar,   // IMPORTAR
    Imprimir,   // I
    Formulario, // F, FG
    Generar,    // G
    Abrir,      // D
    Copiar,     // R
    QuitarRama, // T
    Todos,      // TODOS
    Ninguno,    // NINGUNO
};

Accion accionDeCodigo(const QString& codigo);
Accion accionDeTag(const QString& tag);
Accion accionDe(const QWidget* boton);
// The ACC code as written in the Tag ("FG" and "F" both give Formulario: the code tells them apart).
QString codigoDe(const QWidget* boton);
