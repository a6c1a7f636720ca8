#!/bin/sh
# Times the printed sheets with tolvanes-cli, start-up included: a register operator's sheet and
# the agent's sheet of an agent with ten members and ten activities, each to PDF, R runs each
# (default 5), beside the start-up alone. Needs a build (BIN, default build/bin).
set -e
cd "$(dirname "$0")/.."
corridas="${1:-5}"
bin="${BIN:-$(pwd)/build/bin}"
tmp="$(mktemp -d)"
[ -n "$GUARDAR" ] || trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/programa"
cp "$bin/Sistema.mdb" "$bin"/*.rpt "$tmp/programa/"
export TOLVANES_CARPETA="$tmp/programa"
cuit=30-71234567-1
medir() { /usr/bin/time -f "  %e s, memoria máxima %M KB" "$@"; }

"$bin/tolvanes-cli" crear-anfitrion --carpeta "$tmp" >/dev/null
"$bin/tolvanes-cli" iniciar "$cuit" >/dev/null
{
    echo "PRAGMA key='Hx4Rw9Tb2Lqz';"; echo "PRAGMA cipher_page_size=16384;"
    echo "BEGIN;"
    echo "INSERT INTO DatosFormales (Cuit, Naj_Codigo, Reg_Codigo, InscripcionIIBB, AltaImpuesto, Iva_Codigo) VALUES ('30712345671', 2, 1, '901-234567', '2015-03-01', 1);"
    echo "INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, Fir_Email) VALUES ('30712345671', 'Pérez, Ana María', 'Presidente', 3, '20111222', 'ana@mercado.example');"
    for tipo in 1 2; do
        echo "INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia, n_NroPdo, n_NroPda, T_TModif) VALUES ('30712345671', '30712345671', $tipo, 'Av. de los Tolvanes', 2450, 12, 3, 6000, 2, '001', '000124', '');"
    done
    i=0
    for codigo in 461011 461012 461013 461014 461015 461019 462110 462120 462130 463111; do
        i=$((i + 1))
        echo "INSERT INTO DatosFormales_Naiib_Sec (Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '$codigo', $([ $i -eq 1 ] && echo 1 || echo 2));"
        echo "INSERT INTO Integrantes (Cuit, Int_Cuit, Int_Nombre, Int_DNI, Car_Codigo, Int_Sexo, Eci_Codigo) VALUES ('30712345671', '2720111222$((i - 1))', 'Integrante Número $i', '2011122$((i - 1))', $i, 'F', 1);"
        echo "INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia, n_NroPdo, n_NroPda, T_TModif) VALUES ('30712345671', '2720111222$((i - 1))', 3, 'Calle Ñandú', $i, 12, 3, 6001, 2, '001', '000125', '');"
    done
    echo "INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo) VALUES ('30712345671', '20222333444', 'Frutas del Norte S.R.L.', '011', 45551234, '9011234567', 1, 1);"
    echo "INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '20222333444', '461011', 1), ('30712345671', '20222333444', '461013', 2);"
    echo "INSERT INTO PadronOperadores_UbicacionDelPuesto (Cuit, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) VALUES ('30712345671', '20222333444', 1, 'Nave 1', 'Puesto 12'), ('30712345671', '20222333444', 2, 'Nave 1', 'Puesto 14');"
    echo "COMMIT;"
} | sqlcipher "$tmp/programa/Tolvanes.mdb" >/dev/null

echo "Arranque sin ventanas (tolvanes-cli iniciar):"
for n in $(seq "$corridas"); do medir "$bin/tolvanes-cli" iniciar "$cuit" >/dev/null; done

echo "Ficha del operador del padrón a PDF (arranque incluido):"
for n in $(seq "$corridas"); do
    medir "$bin/tolvanes-cli" informe padron --cuit "$cuit" --operador 20222333444 --pdf "$tmp/padron$n.pdf" >/dev/null
done

echo "Hoja del agente con diez integrantes y diez actividades a PDF (arranque incluido):"
for n in $(seq "$corridas"); do
    medir "$bin/tolvanes-cli" informe agente --cuit "$cuit" --pdf "$tmp/agente$n.pdf" >/dev/null
done
pdftotext "$tmp/agente1.pdf" - | grep -c 'Integrante Número' | sed 's/^/  integrantes en la hoja: /'
