-- The probability table, one row per digit in digit order, as a fresh
-- history database has it. Part of the history template and, alone, the
-- Gailv.mdb template (shipped, never opened; no user gets a copy).

CREATE TABLE Gailv (
    Number1 INTEGER, Number2 INTEGER, Number3 INTEGER, Number4 INTEGER, Number5 INTEGER,
    Number6 INTEGER, Number7 INTEGER,
    Gailv1 REAL, Gailv2 REAL, Gailv3 REAL, Gailv4 REAL, Gailv5 REAL, Gailv6 REAL,
    Gailv7 REAL
);

WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 9)
INSERT INTO Gailv (Number1, Number2, Number3, Number4, Number5, Number6, Number7,
    Gailv1, Gailv2, Gailv3, Gailv4, Gailv5, Gailv6, Gailv7)
    SELECT k, k, k, k, k, k, k, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0 FROM n ORDER BY k;
