#!/usr/bin/python3
"""Writes the SQL of the "big market" for the demo agent 30-71234567-1.

registro:  the agent's formal data, signer, addresses, activities, one member, and a register of
           N active operators (default 2000), each with 2 activities and 2 stalls; a declaration
           2026/11 type 1 without operators.
detalle:   for that declaration, once its operators are chosen: 50 sellers, 50 buyers and 5 goods
           per operator (N x 105 rows), whose final stock is the initial plus purchases minus sales.
"""
import sys

AGENTE = "30712345671"
DJ = f"'{AGENTE}', 1, 0, 2026, 11"
PESOS = (5, 4, 3, 2, 7, 6, 5, 4, 3, 2)


def cuit(prefijo, numero):
    base = f"{prefijo}{numero:08d}"
    resto = sum(int(d) * p for d, p in zip(base, PESOS)) % 11
    digito = 0 if resto == 0 else 11 - resto
    return None if digito == 10 else base + str(digito)


def cuits(prefijo, desde, cantidad):
    lista, numero = [], desde
    while len(lista) < cantidad:
        c = cuit(prefijo, numero)
        numero += 1
        if c:
            lista.append(c)
    return lista


def registro(operadores, f):
    w = f.write
    w("BEGIN;\n")
    w(f"INSERT INTO DatosFormales VALUES ('{AGENTE}', 2, 1, '9012345678', '2015-03-01', 1);\n")
    w(f"INSERT INTO DatosFirmante VALUES ('{AGENTE}', 'PEREZ ANA', 'PRESIDENTE', 3, '20111222', 'ana@example.com');\n")
    for tipo in (1, 2):
        w(f"INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, n_Localidad, n_Partido, n_CPostal, "
          f"n_Provincia, n_NroPdo, n_NroPda, T_TModif) VALUES ('{AGENTE}', '{AGENTE}', {tipo}, 'AV. DE LOS TOLVANES', "
          f"2450, 12, 3, 6000, 2, '001', '000123', '');\n")
    w(f"INSERT INTO DatosFormales_Naiib_Sec VALUES ('{AGENTE}', '461011', 1);\n")
    w(f"INSERT INTO Integrantes VALUES ('{AGENTE}', '27201112223', 'PEREZ ANA', '20111222', 1, 'F', 2);\n")
    for i, c in enumerate(operadores):
        w(f"INSERT INTO PadronOperadores VALUES ('{AGENTE}', '{c}', 'OPERADOR {i + 1:04d} S.R.L.', '0341', "
          f"{4000000 + i}.0, '', 1, {i % 3 + 1});\n")
        w(f"INSERT INTO PadronOperadores_Naiib VALUES ('{AGENTE}', '{c}', '461011', 1);\n")
        w(f"INSERT INTO PadronOperadores_Naiib VALUES ('{AGENTE}', '{c}', '461012', 2);\n")
        for p in (1, 2):
            w(f"INSERT INTO PadronOperadores_UbicacionDelPuesto VALUES ('{AGENTE}', '{c}', {p}, 'NAVE {i % 9 + 1}', "
              f"'PUESTO {i * 2 + p}');\n")
    w(f"INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada) VALUES ({DJ}, 'No');\n")
    w("COMMIT;\n")


def detalle(operadores, f):
    w = f.write
    vendedores = cuits("20", 30000000, 50)
    compradores = cuits("30", 50000000, 50)
    w("BEGIN;\n")
    for i, c in enumerate(operadores):
        for j, v in enumerate(vendedores):
            w(f"INSERT INTO DatosVendedores VALUES ({DJ}, '{c}', '{v}', {j + 1}, {(i * 7 + j * 13) % 90000 + 0.25});\n")
        for j, v in enumerate(compradores):
            w(f"INSERT INTO DatosCompradores VALUES ({DJ}, '{c}', '{v}', {j + 2}, {(i * 11 + j * 17) % 90000 + 0.5});\n")
        for m in range(5):
            w(f"INSERT INTO DatosMercaderias VALUES ({DJ}, '{c}', 'M{m:03d}', 'MERCADERIA {m}', 'CAJON 18 KG', "
              f"{100 + m}.5, {m}.0, {m + 1}.0, {10 * m + 1}.0, {10 * m}.0);\n")
    w("COMMIT;\n")


def main():
    parte, destino = sys.argv[1], sys.argv[2]
    cantidad = int(sys.argv[3]) if len(sys.argv) > 3 else 2000
    operadores = cuits("23", 10000000, cantidad)
    with open(destino, "w") as f:
        f.write("PRAGMA key='Hx4Rw9Tb2Lqz';\nPRAGMA cipher_page_size=16384;\n")
        (registro if parte == "registro" else detalle)(operadores, f)


if __name__ == "__main__":
    main()
