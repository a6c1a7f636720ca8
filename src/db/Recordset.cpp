/*
 * Runs a query, keeps all its rows in memory and offers a cursor over them, with changes written
 * back to one base table. cargar reads the rows and works out which columns belong to that table.
 * AddNew or Edit opens a buffer, Asignar fills it, and Update writes the assigned columns and
 * rereads the row; CancelUpdate drops the buffer. Editing and deleting find the stored row through
 * rowidDe, from the values last loaded.
 */
#include "Recordset.h"

#include "ConexionBD.h"
#include "Sentencia.h"

#include <sqlite3.h>

Recordset::Recordset(ConexionBD& conexion, QString sql, QVariantList parametros, bool soloLectura)
    : m_conexion(conexion), m_sql(std::move(sql)), m_parametros(std::move(parametros)), m_soloLectura(soloLectura) {
    cargar();
}

void Recordset::cargar() {
    Sentencia s(m_conexion, m_sql, m_parametros);
    // The columns are described on the first load only; Requery repeats the same query and keeps
    // them.
    const bool primeraVez = m_campos.empty();
    if (primeraVez) {
        QString baseDatos;
        for (int i = 0; i < s.columnas(); ++i) {
            Columna c{s.nombre(i), tipoDesdeDeclarado(s.declarado(i)), QString()};
            const QString tabla = s.tablaOrigen(i);
            // The first column that comes from a table decides the base table. In a join that
            // begins with a column of A, the columns of B and any computed ones keep an empty
            // origen, and Asignar refuses them.
            if (!tabla.isEmpty() && m_tablaBase.isEmpty()) {
                m_tablaBase = tabla;
                baseDatos = s.baseOrigen(i);
            }
            if (!tabla.isEmpty() && tabla.compare(m_tablaBase, Qt::CaseInsensitive) == 0 &&
                s.baseOrigen(i) == baseDatos)
                c.origen = s.columnaOrigen(i);
            m_campos.push_back(c);
        }
        if (!m_tablaBase.isEmpty())
            m_clave = m_conexion.ClavePrimaria(m_tablaBase);
    }
    m_filas.clear();
    const int n = int(m_campos.size());
    while (s.siguiente()) {
        // The numbering goes on across reloads, so a bookmark taken before Requery is not found
        // afterwards, instead of pointing to a different row.
        Fila f{m_proximoId++, {}};
        f.valores.reserve(n);
        for (int i = 0; i < n; ++i)
            f.valores.append(s.valor(i, m_campos[i].tipo));
        m_filas.push_back(std::move(f));
    }
    m_pos = m_filas.empty() ? -1 : 0;
    m_modo = Modo::Ninguno;
}

void Recordset::MoveFirst() { m_pos = m_filas.empty() ? -1 : 0; }
void Recordset::MoveLast() { m_pos = RecordCount() - 1; }
// The position runs from -1, before the first row, to RecordCount(), after the last. With three
// rows, moving on from 2 gives 3, and further calls stay there.
void Recordset::MoveNext() { m_pos = qMin(m_pos + 1, RecordCount()); }
void Recordset::MovePrevious() { m_pos = qMax(m_pos - 1, -1); }

void Recordset::setAbsolutePosition(int posicion) {
    if (posicion < 0 || posicion >= RecordCount())
        throw ErrorBD(CodigoError::General, QStringLiteral("No hay registro actual."));
    m_pos = posicion;
}

int Recordset::IndiceCampo(const QString& nombre) const {
    for (int i = 0; i < CantidadCampos(); ++i)
        if (m_campos[i].nombre.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void Recordset::exigirActual() const {
    if (!HayActual())
        throw ErrorBD(CodigoError::General, QStringLiteral("No hay registro actual."));
}

void Recordset::exigirActualizable() const {
    if (!Actualizable())
        throw ErrorBD(CodigoError::SoloLectura,
                      QStringLiteral("No se puede actualizar. La base de datos o el objeto es de sólo lectura."));
}

QVariant Recordset::Valor(int i) const {
    if (i < 0 || i >= CantidadCampos())
        throw ErrorBD(CodigoError::General, QStringLiteral("Elemento no encontrado en esta colección."));
    // During an addition or edit the unsaved values are returned, so a new record can be read even
    // when there is no current row.
    if (m_modo != Modo::Ninguno)
        return m_buffer.valores.value(i);
    exigirActual();
    return m_filas[m_pos].valores.value(i);
}

QVariant Recordset::Valor(const QString& nombre) const {
    const int i = IndiceCampo(nombre);
    if (i < 0)
        throw ErrorBD(CodigoError::General,
                      QStringLiteral("Elemento no encontrado en esta colección: '%1'.").arg(nombre));
    return Valor(i);
}

void Recordset::Asignar(const QString& nombre, const QVariant& valor) {
    if (m_modo == Modo::Ninguno)
        throw ErrorBD(CodigoError::General,
                      QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Modificar."));
    const int i = IndiceCampo(nombre);
    if (i < 0 || m_campos[i].origen.isEmpty())
        throw ErrorBD(CodigoError::General, QStringLiteral("El campo '%1' no se puede actualizar.").arg(nombre));
    m_buffer.valores[i] = valor;
    // Update writes marked fields only, so in an insert the untouched ones get the default of the
    // table.
    m_asignados[i] = true;
}

Recordset::Marcador Recordset::Bookmark() const {
    exigirActual();
    return m_filas[m_pos].id;
}

// Bookmarks hold ids because positions shift when a row is deleted.
int Recordset::PosicionDe(Marcador marcador) const {
    for (int i = 0; i < RecordCount(); ++i)
        if (m_filas[i].id == marcador)
            return i;
    return -1;
}

void Recordset::IrA(Marcador marcador) {
    const int i = PosicionDe(marcador);
    if (i < 0)
        throw ErrorBD(CodigoError::General, QStringLiteral("Marcador no válido."));
    m_pos = i;
}

// Moves the cursor onto each candidate, since the criterion reads its values through the recordset
// itself. On success the cursor stays there.
bool Recordset::buscarDesde(int desde, int paso, const Criterio& criterio) {
    const int guardada = m_pos;
    for (int i = desde; i >= 0 && i < RecordCount(); i += paso) {
        m_pos = i;
        if (criterio(*this)) {
            m_sinCoincidencia = false;
            return true;
        }
    }
    // Like the engine's own search, a failed one leaves the position where it was.
    m_pos = guardada;
    m_sinCoincidencia = true;
    return false;
}

bool Recordset::FindFirst(const Criterio& criterio) { return buscarDesde(0, 1, criterio); }
bool Recordset::FindNext(const Criterio& criterio) { return buscarDesde(m_pos + 1, 1, criterio); }
bool Recordset::FindPrevious(const Criterio& criterio) {
    // From after the last row, position 3 of three, the search starts at 2, the last row.
    return buscarDesde(qMin(m_pos, RecordCount()) - 1, -1, criterio);
}
bool Recordset::FindLast(const Criterio& criterio) { return buscarDesde(RecordCount() - 1, -1, criterio); }

Recordset::Criterio Recordset::Igual(const QString& campo, const QVariant& valor) {
    return [campo, valor](const Recordset& r) {
        const QVariant v = r.Valor(campo);
        // If either side is text both are compared as text without regard to case, so the text
        // "20" equals the number 20.
        if (v.typeId() == QMetaType::QString || valor.typeId() == QMetaType::QString)
            return v.toString().compare(valor.toString(), Qt::CaseInsensitive) == 0;
        return v == valor;
    };
}

void Recordset::AddNew() {
    exigirActualizable();
    // The id 0 is provisional; Update gives the new row its own.
    m_buffer = Fila{0, QVariantList(CantidadCampos())};
    m_asignados.assign(CantidadCampos(), false);
    m_modo = Modo::Alta;
}

void Recordset::Edit() {
    exigirActualizable();
    exigirActual();
    // A copy: the loaded row stays as it was until Update, so cancelling needs no more than
    // leaving the mode.
    m_buffer = m_filas[m_pos];
    m_asignados.assign(CantidadCampos(), false);
    m_modo = Modo::Edicion;
}

void Recordset::CancelUpdate() { m_modo = Modo::Ninguno; }

qint64 Recordset::rowidDe(const Fila& fila) const {
    // By primary key when the query shows all of it, otherwise by every column of the table shown.
    QStringList condiciones;
    QVariantList valores;
    auto agregar = [&](int i) {
        const QString col = literalSql(m_campos[i].origen);
        // julianday makes "2024-03-05" match "2024-03-05 00:00:00". IS, unlike =, also matches
        // null with null.
        if (m_campos[i].tipo == TipoCampo::Fecha)
            condiciones << QStringLiteral("julianday(%1) IS julianday(?)").arg(col);
        else
            condiciones << QStringLiteral("%1 IS ?").arg(col);
        valores << fila.valores[i];
    };
    bool claveCompleta = !m_clave.isEmpty();
    QList<int> indicesClave;
    for (const QString& k : m_clave) {
        int encontrado = -1;
        for (int i = 0; i < CantidadCampos(); ++i)
            if (m_campos[i].origen.compare(k, Qt::CaseInsensitive) == 0)
                encontrado = i;
        // One key column missing from the query is enough to fall back on all the shown columns of
        // the table.
        if (encontrado < 0)
            claveCompleta = false;
        indicesClave << encontrado;
    }
    if (claveCompleta) {
        for (int i : indicesClave)
            agregar(i);
    } else {
        for (int i = 0; i < CantidadCampos(); ++i)
            if (!m_campos[i].origen.isEmpty())
                agregar(i);
    }
    Sentencia s(m_conexion,
                QStringLiteral("SELECT rowid FROM %1 WHERE %2 LIMIT 1")
                    .arg(literalSql(m_tablaBase), condiciones.join(QStringLiteral(" AND "))),
                valores);
    // The search uses the values as loaded, so a row changed or deleted elsewhere since then may
    // no longer match.
    if (!s.siguiente())
        throw ErrorBD(CodigoError::General,
                      QStringLiteral("El registro fue eliminado o modificado por otra operación."));
    return s.valor(0).toLongLong();
}

// Brings back what the database actually stored, with defaults and conversions applied. Columns
// without origen keep the values they had in the buffer.
void Recordset::releer(Fila& fila, qint64 rowid) {
    QStringList columnas;
    QList<int> indices;
    for (int i = 0; i < CantidadCampos(); ++i)
        if (!m_campos[i].origen.isEmpty()) {
            columnas << literalSql(m_campos[i].origen);
            indices << i;
        }
    Sentencia s(m_conexion,
                QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                    .arg(columnas.join(QLatin1Char(',')), literalSql(m_tablaBase)),
                {rowid});
    if (s.siguiente())
        for (int k = 0; k < indices.size(); ++k)
            fila.valores[indices[k]] = s.valor(k, m_campos[indices[k]].tipo);
}

void Recordset::Update() {
    if (m_modo == Modo::Ninguno)
        throw ErrorBD(CodigoError::General,
                      QStringLiteral("Actualizar o CancelarActualización sin AgregarNuevo o Modificar."));
    QStringList columnas;
    QVariantList valores;
    for (int i = 0; i < CantidadCampos(); ++i)
        if (m_asignados[i]) {
            columnas << literalSql(m_campos[i].origen);
            valores << m_buffer.valores[i];
        }
    if (m_modo == Modo::Alta) {
        // SQL has no INSERT with an empty column list, so a record with nothing assigned needs
        // DEFAULT VALUES.
        const QString sql = columnas.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(literalSql(m_tablaBase))
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(literalSql(m_tablaBase), columnas.join(QLatin1Char(',')),
                                           QStringList(columnas.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        m_conexion.EjecutarSQL(sql, valores);
        Fila nueva{m_proximoId++, m_buffer.valores};
        // The rowid belongs to the connection's latest insert, so no other insert may come
        // between.
        releer(nueva, sqlite3_last_insert_rowid(m_conexion.handle()));
        m_ultimoModificado = nueva.id;
        // The new row goes to the end whatever order the query asked for. The cursor does not move
        // to it, except that a position of -1 becomes 0.
        m_filas.push_back(std::move(nueva));
        if (m_pos < 0)
            m_pos = 0;
    } else {
        Fila& actual = m_filas[m_pos];
        // Looked up from the loaded values and before the UPDATE, because the buffer may already
        // hold a changed key.
        const qint64 rowid = rowidDe(actual);
        if (!columnas.isEmpty()) {
            QStringList asignaciones;
            for (const QString& c : columnas)
                asignaciones << c + QStringLiteral(" = ?");
            // Goes last, to match the final placeholder, the one in the WHERE.
            valores << rowid;
            m_conexion.EjecutarSQL(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
                                       .arg(literalSql(m_tablaBase), asignaciones.join(QLatin1Char(','))),
                                   valores);
        }
        actual.valores = m_buffer.valores;
        releer(actual, rowid);
        m_ultimoModificado = actual.id;
    }
    // Reached only when nothing threw: after a failure the buffer and mode remain, so the caller
    // can correct a value and try again, or cancel.
    m_modo = Modo::Ninguno;
}

void Recordset::Delete() {
    exigirActualizable();
    exigirActual();
    const qint64 rowid = rowidDe(m_filas[m_pos]);
    // The database goes first, so a refused deletion leaves the row in memory.
    m_conexion.EjecutarSQL(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(literalSql(m_tablaBase)), {rowid});
    m_filas.erase(m_filas.begin() + m_pos);
    // The cursor now rests on the row that followed. Deleting the last of three moves it from 2 to
    // 1; deleting the only row leaves -1.
    if (m_pos >= RecordCount())
        m_pos = RecordCount() - 1;
    m_modo = Modo::Ninguno;
}

// Besides reading again, this returns to the first row and drops an unfinished addition or edit.
void Recordset::Requery() { cargar(); }
