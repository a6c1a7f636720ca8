#!/usr/bin/python3
"""Writes a fixed-width sellers file of N lines with distinct valid CUITs (layout of record type 4)."""
import sys

PESOS = (5, 4, 3, 2, 7, 6, 5, 4, 3, 2)


def cuit(prefijo, numero):
    base = f"{prefijo}{numero:08d}"
    resto = sum(int(d) * p for d, p in zip(base, PESOS)) % 11
    digito = 0 if resto == 0 else 11 - resto
    return None if digito == 10 else base + str(digito)


def main():
    cantidad, destino = int(sys.argv[1]), sys.argv[2]
    escritas, numero = 0, 10000000
    with open(destino, "w", newline="") as f:
        while escritas < cantidad:
            numero += 1
            c = cuit("20", numero)
            if c is None:
                continue
            total = f"{(numero % 90000) + 1},{numero % 100:02d}"
            f.write(f"{c}{(numero % 50) + 1:>6}{total:>12}\r\n")
            escritas += 1


main()
