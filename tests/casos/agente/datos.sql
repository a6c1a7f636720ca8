-- The demo agent 30-71234567-1: formal data, signer, addresses, activities, one member, and a
-- register of three operators (the third withdrawn).
INSERT INTO DatosFormales (Cuit, Naj_Codigo, Reg_Codigo, InscripcionIIBB, AltaImpuesto, Iva_Codigo) VALUES ('30712345671', 2, 1, '901-234567', '2015-03-01', 1);
INSERT INTO DatosFirmante (cuit, Fir_ApelliyNombre, Fir_Caracter, Fir_TipoDocume, Fir_NroDocume, Fir_Email) VALUES ('30712345671', 'Pérez, Ana María', 'Presidente', 3, '20111222', 'ana@mercado.example');
INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, b_Sin_Numero, n_Ruta, t_Km, t_Piso, t_Depto, n_Localidad, n_Partido, n_CPostal, n_Provincia, n_TelPref, n_TelNro, t_EMail, t_Observacion, n_NroPdo, n_NroPda, T_TModif) VALUES ('30712345671', '30712345671', 1, 'Av. de los Tolvanes', 2450, 0, 0, '', '1', 'B', 12, 3, 6000, 2, '0341', 4567890, 'info@mercado.example', 'Entrada por calle lateral', '001', '000123', '');
INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, n_Ruta, t_Km, n_Localidad, n_Partido, n_Provincia, n_NroPdo, n_NroPda, T_TModif) VALUES ('30712345671', '30712345671', 2, 'Ruta 9', 0, 9, '12,5', 12, 3, 2, '001', '000124', '');
INSERT INTO DatosFormales_Naiib_Sec (Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '461013', 2);
INSERT INTO DatosFormales_Naiib_Sec (Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '461012', 1);
INSERT INTO DatosFormales_Naiib_Sec (Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '461011', 2);
INSERT INTO Integrantes (Cuit, Int_Cuit, Int_Nombre, Int_DNI, Car_Codigo, Int_Sexo, Eci_Codigo) VALUES ('30712345671', '27201112223', 'Pérez, Ana María', '20111222', 1, 'F', 2);
INSERT INTO Domicilio (Cuit, Int_Cuit, n_TipoDom, t_Calle, n_Numero, b_Sin_Numero, n_Localidad, n_Partido, n_CPostal, n_Provincia, n_NroPdo, n_NroPda, T_TModif) VALUES ('30712345671', '27201112223', 3, 'Calle Ñandú', 0, 1, 12, 3, 6001, 2, '001', '000125', '');
INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo) VALUES ('30712345671', '20222333444', 'Frutas del Norte S.R.L.', '011', 45551234, '9011234567', 1, 1);
INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo) VALUES ('30712345671', '20111222333', 'García & Hijos', '', 0, '', 1, 2);
INSERT INTO PadronOperadores (Cuit, Ope_Cuit, Ope_RazonSocial, Ope_TelPref, Ope_TelNro, Ope_Nro_ConvMult, Est_Codigo, Fic_Codigo) VALUES ('30712345671', '23999888777', 'Retirado S.A.', '', 0, '', 2, 1);
INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '20222333444', '461011', 1);
INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '20222333444', '461013', 2);
INSERT INTO PadronOperadores_Naiib (Cuit, Ope_Cuit, codNaiib, Act_Codigo) VALUES ('30712345671', '20111222333', '461012', 1);
INSERT INTO PadronOperadores_UbicacionDelPuesto (Cuit, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) VALUES ('30712345671', '20222333444', 2, 'Nave 1', 'Puesto 14');
INSERT INTO PadronOperadores_UbicacionDelPuesto (Cuit, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) VALUES ('30712345671', '20222333444', 1, 'Nave 1', 'Puesto 12');
INSERT INTO PadronOperadores_UbicacionDelPuesto (Cuit, Ope_Cuit, Pue_Codigo, Pue_Nave, Pue_Puesto) VALUES ('30712345671', '20111222333', 1, 'Nave 3', 'Puesto 2 <esquina>');
