-- History template. Copied to <user>/<user>.mdb when a user is created and
-- whenever that file is missing or lacks its tables; a downloaded history
-- database has this schema too. Holds the draws with every parameter, one
-- omission row per draw and the digit probability tables.
--
-- Gailv and Gailvtmp ship with ten rows, digit 0 to 9 in stored order, and are
-- only ever rewritten in place: readers pair the k-th row with digit k - 1, so
-- rows must never be added or removed.
--
-- The qihao index is not unique: a draw without an issue keeps qihao 0.

CREATE TABLE fig (
    -- idx: draw sequence 1..n; fig0: issue; fig1..fig7: digit per position
    idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,
    fig5 INTEGER, fig6 INTEGER, fig7 INTEGER,
    -- per-draw parameters
    Sumnum INTEGER, Sumgwnum INTEGER, Jnum INTEGER, Onum INTEGER, ZnumJ INTEGER,
    ZnumO INTEGER, Bignum INTEGER, Smlnum INTEGER, ZnumD INTEGER, ZnumX INTEGER,
    ZnumY INTEGER, Casenum INTEGER, Thsnum INTEGER, intZfnum INTEGER, Cpxnum INTEGER,
    Equlnum INTEGER, HiEqulnum INTEGER, Seqnum INTEGER, Hisequnum INTEGER,
    Arrnum INTEGER, Hiarrnum INTEGER, Farrnum INTEGER, Hifarrnum INTEGER,
    CnumJo INTEGER, CnumDx INTEGER, CnumSj INTEGER,
    -- digit counts by remainder of 3 and of 5
    Div30 INTEGER, Div31 INTEGER, Div32 INTEGER, Div50 INTEGER, Div51 INTEGER,
    Div52 INTEGER, Div53 INTEGER, Div54 INTEGER,
    -- Sumjonum: sum is even; Bitsml: digit <= 4; Bitj: digit odd
    Sumjonum INTEGER DEFAULT 0, Bitsml1 INTEGER DEFAULT 0, Bitsml2 INTEGER DEFAULT 0,
    Bitsml3 INTEGER DEFAULT 0, Bitsml4 INTEGER DEFAULT 0, Bitsml5 INTEGER DEFAULT 0,
    Bitsml6 INTEGER DEFAULT 0, Bitsml7 INTEGER DEFAULT 0, Bitj1 INTEGER DEFAULT 0,
    Bitj2 INTEGER DEFAULT 0, Bitj3 INTEGER DEFAULT 0, Bitj4 INTEGER DEFAULT 0,
    Bitj5 INTEGER DEFAULT 0, Bitj6 INTEGER DEFAULT 0, Bitj7 INTEGER DEFAULT 0,
    -- deviation of each position from its ideal value
    Lcz1 REAL, Lcz2 REAL, Lcz3 REAL, Lcz4 REAL, Lcz5 REAL, Lcz6 REAL, Lcz7 REAL
);

CREATE UNIQUE INDEX fig_idx ON fig (idx);

CREATE TABLE Ylqs (
    qihao INTEGER,
    -- ylqs<10p+d>: omission of digit d at position p
    ylqs10 INTEGER, ylqs11 INTEGER, ylqs12 INTEGER, ylqs13 INTEGER, ylqs14 INTEGER,
    ylqs15 INTEGER, ylqs16 INTEGER, ylqs17 INTEGER, ylqs18 INTEGER, ylqs19 INTEGER,
    ylqs20 INTEGER, ylqs21 INTEGER, ylqs22 INTEGER, ylqs23 INTEGER, ylqs24 INTEGER,
    ylqs25 INTEGER, ylqs26 INTEGER, ylqs27 INTEGER, ylqs28 INTEGER, ylqs29 INTEGER,
    ylqs30 INTEGER, ylqs31 INTEGER, ylqs32 INTEGER, ylqs33 INTEGER, ylqs34 INTEGER,
    ylqs35 INTEGER, ylqs36 INTEGER, ylqs37 INTEGER, ylqs38 INTEGER, ylqs39 INTEGER,
    ylqs40 INTEGER, ylqs41 INTEGER, ylqs42 INTEGER, ylqs43 INTEGER, ylqs44 INTEGER,
    ylqs45 INTEGER, ylqs46 INTEGER, ylqs47 INTEGER, ylqs48 INTEGER, ylqs49 INTEGER,
    ylqs50 INTEGER, ylqs51 INTEGER, ylqs52 INTEGER, ylqs53 INTEGER, ylqs54 INTEGER,
    ylqs55 INTEGER, ylqs56 INTEGER, ylqs57 INTEGER, ylqs58 INTEGER, ylqs59 INTEGER,
    ylqs60 INTEGER, ylqs61 INTEGER, ylqs62 INTEGER, ylqs63 INTEGER, ylqs64 INTEGER,
    ylqs65 INTEGER, ylqs66 INTEGER, ylqs67 INTEGER, ylqs68 INTEGER, ylqs69 INTEGER,
    ylqs70 INTEGER, ylqs71 INTEGER, ylqs72 INTEGER, ylqs73 INTEGER, ylqs74 INTEGER,
    ylqs75 INTEGER, ylqs76 INTEGER, ylqs77 INTEGER, ylqs78 INTEGER, ylqs79 INTEGER
);

CREATE INDEX Qihao ON Ylqs (qihao);

CREATE TABLE Gailvtmp (
    Number1 INTEGER, Number2 INTEGER, Number3 INTEGER, Number4 INTEGER, Number5 INTEGER,
    Number6 INTEGER, Number7 INTEGER,
    Gailv1 INTEGER, Gailv2 INTEGER, Gailv3 INTEGER, Gailv4 INTEGER, Gailv5 INTEGER,
    Gailv6 INTEGER, Gailv7 INTEGER
);

WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < 9)
INSERT INTO Gailvtmp (Number1, Number2, Number3, Number4, Number5, Number6, Number7,
    Gailv1, Gailv2, Gailv3, Gailv4, Gailv5, Gailv6, Gailv7)
    SELECT k, k, k, k, k, k, k, 0, 0, 0, 0, 0, 0, 0 FROM n ORDER BY k;
