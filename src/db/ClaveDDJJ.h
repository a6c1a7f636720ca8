#pragma once

#include <QString>

// The kinds of declaration of the TipoDDJJ table: the market's operators, a rectification of
// them (which carries a number) and the fines.
enum class TipoDDJJ { Original = 1, Rectificativa = 2, Multa = 3 };

inline int numero(TipoDDJJ tipo) { return static_cast<int>(tipo); }
inline TipoDDJJ tipoDDJJ(int numero) { return static_cast<TipoDDJJ>(numero); }

// One declaration: the agent's CUIT and the declaration key. Screens and core functions take it
// as an argument; the session keeps only the connections and the agent.
struct ClaveDDJJ {
    QString cuit; // digits only, as every CUIT held in memory

    TipoDDJJ tipo = TipoDDJJ::Original;
    int rectificativa = 0;
    int anio = 0;
    int periodo = 0;

    bool esMulta() const { return tipo == TipoDDJJ::Multa; }
    bool operator==(const ClaveDDJJ&) const = default;
};
