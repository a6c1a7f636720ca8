/*
 * Answers a page's state questions from its list; a missing recordset counts as a list without
 * rows.
 */
#include "PaginaMantenimiento.h"

#include "ListaMantenimiento.h"
#include "db/Recordset.h"

int PaginaMantenimiento::estadoNavegacion() const {
    const Recordset* rs = lista()->recordset();
    return rs && rs->RecordCount() > 0 ? ListaMantenimiento::Navegando : ListaMantenimiento::SinFilas;
}

bool PaginaMantenimiento::editando() const { return lista()->editando(); }
