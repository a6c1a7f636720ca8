-- March 2024, rectification 3 of type 2 with a due date: one operator, no sellers, buyers or goods.
INSERT INTO ddjj (cuit, Dj_TipoDJ, Dj_NroRectif, Dj_Anio, Dj_Periodo, Dj_Generada, Dj_FechaVencimiento) VALUES ('30712345671', 2, 3, 2024, 3, 'No', '2024-04-15');
OPERADORES 20111222333;
