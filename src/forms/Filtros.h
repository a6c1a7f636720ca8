#pragma once

#include <QString>
#include <QValidator>
#include <functional>

class QLineEdit;

// Keystroke filter of the free-text fields: the key made upper case when it is one of the
// characters a name, address or code may hold; 0 (the key is dropped) otherwise. The code is
// a character code (Latin-1 for the accented capitals); codigo gets the upper-case code too.
int filtroTecla(int& codigo);
inline int filtroTecla(int&& codigo) { return filtroTecla(codigo); }

// The numeric filter of the year field: builds the text a key would produce and says whether
// it may go into the field. tecla is the typed character, or '\b' for Backspace.
struct ResultadoFiltro {
    bool aceptado = false;
    QString texto;
    int cursor = 0;
};
ResultadoFiltro filtroNumerico(const QString& texto, int cursor, int inicioSeleccion, int largoSeleccion, QChar tecla,
                               int enteros, int decimales);
// Digits, at most one regional decimal separator and nothing else, within the digit counts.
bool numeroAceptable(const QString& texto, int enteros, int decimales);

// A validator that treats an edit as the keys that make it: each inserted character is passed
// through transformar (a null character drops it) and kept only when the text stays acceptable.
// Typed and pasted text thus follow the same rules; deleting is allowed while the rest stays acceptable.
class ValidadorTecla : public QValidator {
    Q_OBJECT
public:
    using Transformar = std::function<QChar(QChar)>;
    // Answers true when the text may stand; motivo gets why not (empty: just dropped, no message).
    using Aceptable = std::function<bool(const QString& texto, QString* motivo)>;

    ValidadorTecla(QLineEdit* caja, Transformar transformar, Aceptable aceptable);
    State validate(QString& entrada, int& posicion) const override;

Q_SIGNALS:
    // A key was refused for a reason the user should be told about.
    void rechazado(const QString& motivo) const;

private:
    QLineEdit* m_caja;
    Transformar m_transformar;
    Aceptable m_aceptable;
    QString m_anterior;
    // Where the user stood before the edit: the edit replaces that selection or goes in at that cursor.
    int m_selInicio = -1;
    int m_selLargo = 0;
    int m_cursor = 0;
};

// Puts filtroTecla on a plain text field (typing and pasting).
void aplicarFiltroTecla(QLineEdit* caja);
// Puts filtroNumerico's rule on a field.
void aplicarFiltroNumerico(QLineEdit* caja, int enteros, int decimales);
