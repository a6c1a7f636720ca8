# help2man names the sections and the month in English (its Spanish messages need a Spanish locale on
# the building machine): the page of tolvanes-cli is made Spanish like the others.
# Uso: cmake -DPAGINA=<tolvanes-cli.1> -DFECHA=<aaaa-mm-dd> -P Manual.cmake
file(READ ${PAGINA} texto)
set(meses enero febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre)
string(SUBSTRING ${FECHA} 0 4 anio)
string(SUBSTRING ${FECHA} 5 2 mes)
math(EXPR indice "${mes} - 1")
list(GET meses ${indice} nombreMes)
string(REGEX REPLACE "(\n\\.TH [^\n]* \"1\") \"[^\"]*\"" "\\1 \"${nombreMes} de ${anio}\"" texto "${texto}")
string(REPLACE "\n.SH NAME\n" "\n.SH NOMBRE\n" texto "${texto}")
string(REPLACE "\n.SH DESCRIPTION\n" "\n.SH DESCRIPCIÓN\n" texto "${texto}")
file(WRITE ${PAGINA} "${texto}")
