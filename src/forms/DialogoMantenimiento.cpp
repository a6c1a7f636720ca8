/*
 * Connects the dialog to a maintenance list: the strip's actions other than Salir are run by the
 * list, and the list's state drives the base class's handling of Escape and closing. Without a
 * list, the queries answer 0, null or false.
 */
#include "DialogoMantenimiento.h"

#include "ListaMantenimiento.h"

DialogoMantenimiento::DialogoMantenimiento(QWidget* padre) : DialogoBotonera(padre) {}

void DialogoMantenimiento::setLista(ListaMantenimiento* lista, QWidget* contenido) {
    m_lista = lista;
    // When contenido is given, only it enters the layout, so it must already hold the list.
    setContenido(contenido ? contenido : lista);
}

int DialogoMantenimiento::estado() const { return m_lista ? m_lista->estado() : 0; }

Recordset* DialogoMantenimiento::recordset() const { return m_lista ? m_lista->recordset() : nullptr; }

GrillaDatos* DialogoMantenimiento::grdDatos() const { return m_lista ? m_lista->grdDatos() : nullptr; }

bool DialogoMantenimiento::editando() const { return m_lista && m_lista->editando(); }

void DialogoMantenimiento::despachar(Accion accion, int indice) {
    if (accion == Accion::Salir)
        DialogoBotonera::despachar(accion, indice);
    else if (m_lista)
        m_lista->ejecutar(accion);
}
