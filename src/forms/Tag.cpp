/*
 * Reads and writes the "Tag" property of widgets, a text of key=value clauses, and tests states
 * against lists such as "%0%4%".
 */
#include "Tag.h"

#include <QStringList>
#include <QVariant>
#include <QWidget>

// In ";ACC=A;VISIBLE=%0%4%;" the key "visible" gives "%0%4%". The first match wins, its value is
// not trimmed, and valor stays untouched when the key is missing.
bool LeerClaveTag(const QString& tag, const QString& clave, QString* valor, const QString& separador) {
    const QString buscada = clave.trimmed();
    if (buscada.isEmpty())
        return false;
    for (const QString& clausula : tag.split(separador.isEmpty() ? QStringLiteral(";") : separador)) {
        const int igual = clausula.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        if (clausula.left(igual).trimmed().compare(buscada, Qt::CaseInsensitive) != 0)
            continue;
        if (valor)
            *valor = clausula.mid(igual + 1);
        return true;
    }
    return false;
}

// A missing key and an empty value look the same here.
QString ValorClaveTag(const QString& tag, const QString& clave) {
    QString valor;
    LeerClaveTag(tag, clave, &valor);
    return valor;
}

// A leading "!" inverts the rest: "!%0%4%" holds for 3 and not for 4.
bool EstadoEnLista(const QString& lista, const QString& estado) {
    const QString texto = lista.trimmed();
    if (texto.startsWith(QLatin1Char('!')))
        return !EstadoEnLista(texto.mid(1), estado);
    const QString buscado = estado.trimmed();
    for (const QString& numero : texto.split(QLatin1Char('%'), Qt::SkipEmptyParts))
        if (numero.trimmed() == buscado)
            return true;
    return false;
}

QString TagDe(const QWidget* w) { return w ? w->property("Tag").toString() : QString(); }

void FijarTag(QWidget* w, const QString& tag) {
    if (w)
        w->setProperty("Tag", tag);
}
