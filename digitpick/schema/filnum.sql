-- Working-database template, copied to <user>/filnum.mdb.
-- Filter templates (moban), named filter settings (Canshu), pick templates
-- (Xhmb), the group template (zuheMoban) and the copy of the draws (fig).
-- The bet lists zuhe and zuheRead and the scratch tables are created by the
-- program when it needs them and do not belong here.
--
-- moban and Canshu share the filter-panel columns under the same names;
-- names that begin with a digit must be quoted in SQL.

CREATE TABLE fig (
    idx INTEGER, fig0 INTEGER, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,
    fig5 INTEGER, fig6 INTEGER, fig7 INTEGER
);

CREATE TABLE Xhmb (
    idx INTEGER, cmd INTEGER, nmb INTEGER
);

CREATE TABLE moban (
    -- idx: step number, never renumbered; intCmdnb: step kind
    idx INTEGER, intCmdnb INTEGER,
    opt36 INTEGER DEFAULT 0,
    -- value lists (most-probable lookup)
    Sh TEXT, DS TEXT, Js TEXT, Lt TEXT, Ls TEXT, Ns TEXT, w1 TEXT, w2 TEXT, w3 TEXT,
    w4 TEXT, w5 TEXT, w6 TEXT, w7 TEXT, "5c0" TEXT, "5c1" TEXT, "5c2" TEXT, "5c3" TEXT,
    "5c4" TEXT, "3c0" TEXT, "3c1" TEXT, "3c2" TEXT, Szgs TEXT, Acz TEXT, Csq TEXT,
    Ths TEXT, zf TEXT, Joc TEXT, Dxc TEXT, Sjc TEXT,
    -- bound pairs, _1 low and _2 high
    sh_1 TEXT, sh_2 TEXT, ds_1 TEXT, ds_2 TEXT, js_1 TEXT, js_2 TEXT, lth_1 TEXT,
    lth_2 TEXT, lsh_1 TEXT, lsh_2 TEXT, nsh_1 TEXT, nsh_2 TEXT, "1z_1" TEXT,
    "1z_2" TEXT, "2z_1" TEXT, "2z_2" TEXT, "3z_1" TEXT, "3z_2" TEXT, "4z_1" TEXT,
    "4z_2" TEXT, "5z_1" TEXT, "5z_2" TEXT, "6z_1" TEXT, "6z_2" TEXT, "7z_1" TEXT,
    "7z_2" TEXT, "5v0_1" TEXT, "5v0_2" TEXT, "5v1_1" TEXT, "5v1_2" TEXT, "5v2_1" TEXT,
    "5v2_2" TEXT, "5v3_1" TEXT, "5v3_2" TEXT, "5v4_1" TEXT, "5v4_2" TEXT, "3v0_1" TEXT,
    "3v0_2" TEXT, "3v1_1" TEXT, "3v1_2" TEXT, "3v2_1" TEXT, "3v2_2" TEXT, szg_1 TEXT,
    szg_2 TEXT, fzd_1 TEXT, fzd_2 TEXT, csq_1 TEXT, csq_2 TEXT, Ths_1 TEXT, Ths_2 TEXT,
    zf_1 TEXT, zf_2 TEXT, Joc_1 TEXT, Joc_2 TEXT, Dxc_1 TEXT, Dxc_2 TEXT, Sjc_1 TEXT,
    Sjc_2 TEXT,
    -- integrated-filter ticks
    chk0 INTEGER, chk1 INTEGER, chk2 INTEGER, chk3 INTEGER, chk4 INTEGER, chk5 INTEGER,
    chk6 INTEGER, chk7 INTEGER, chk8 INTEGER, chk9 INTEGER, chk10 INTEGER,
    chk11 INTEGER, chk12 INTEGER, chk13 INTEGER, chk14 INTEGER, chk15 INTEGER,
    chk16 INTEGER, chk17 INTEGER, chk18 INTEGER, chk19 INTEGER, chk20 INTEGER,
    chk21 INTEGER, chk22 INTEGER, chk23 INTEGER, chk24 INTEGER, chk25 INTEGER,
    chk26 INTEGER, chk27 INTEGER, chk28 INTEGER,
    -- AND/OR, keep/exclude, entered digits matched in entry order
    ljh INTEGER DEFAULT 0, baoliu INTEGER DEFAULT 0, xianhou INTEGER DEFAULT 0,
    -- super-filter steps: first answer, group size, entered digits
    sknum INTEGER, skzu INTEGER, sk1 INTEGER, sk2 INTEGER, sk3 INTEGER, sk4 INTEGER,
    sk5 INTEGER, sk6 INTEGER, sk7 INTEGER, sk8 INTEGER, sk9 INTEGER, sk10 INTEGER
);

CREATE INDEX moban_idx ON moban (idx);

CREATE TABLE Canshu (
    -- Name is not unique
    Name TEXT, opt36 INTEGER DEFAULT 0,
    -- value lists (most-probable lookup)
    Sh TEXT, DS TEXT, Js TEXT, Lt TEXT, Ls TEXT, Ns TEXT, w1 TEXT, w2 TEXT, w3 TEXT,
    w4 TEXT, w5 TEXT, w6 TEXT, w7 TEXT, "5c0" TEXT, "5c1" TEXT, "5c2" TEXT, "5c3" TEXT,
    "5c4" TEXT, "3c0" TEXT, "3c1" TEXT, "3c2" TEXT, Szgs TEXT, Acz TEXT, Csq TEXT,
    Ths TEXT, zf TEXT, Joc TEXT, Dxc TEXT, Sjc TEXT,
    -- bound pairs, _1 low and _2 high
    sh_1 TEXT, sh_2 TEXT, ds_1 TEXT, ds_2 TEXT, js_1 TEXT, js_2 TEXT, lth_1 TEXT,
    lth_2 TEXT, lsh_1 TEXT, lsh_2 TEXT, nsh_1 TEXT, nsh_2 TEXT, "1z_1" TEXT,
    "1z_2" TEXT, "2z_1" TEXT, "2z_2" TEXT, "3z_1" TEXT, "3z_2" TEXT, "4z_1" TEXT,
    "4z_2" TEXT, "5z_1" TEXT, "5z_2" TEXT, "6z_1" TEXT, "6z_2" TEXT, "7z_1" TEXT,
    "7z_2" TEXT, "5v0_1" TEXT, "5v0_2" TEXT, "5v1_1" TEXT, "5v1_2" TEXT, "5v2_1" TEXT,
    "5v2_2" TEXT, "5v3_1" TEXT, "5v3_2" TEXT, "5v4_1" TEXT, "5v4_2" TEXT, "3v0_1" TEXT,
    "3v0_2" TEXT, "3v1_1" TEXT, "3v1_2" TEXT, "3v2_1" TEXT, "3v2_2" TEXT, szg_1 TEXT,
    szg_2 TEXT, fzd_1 TEXT, fzd_2 TEXT, csq_1 TEXT, csq_2 TEXT, Ths_1 TEXT, Ths_2 TEXT,
    zf_1 TEXT, zf_2 TEXT, Joc_1 TEXT, Joc_2 TEXT, Dxc_1 TEXT, Dxc_2 TEXT, Sjc_1 TEXT,
    Sjc_2 TEXT
);

CREATE INDEX Canshu_Name ON Canshu (Name);

CREATE TABLE zuheMoban (
    idx INTEGER PRIMARY KEY, fig1 INTEGER, fig2 INTEGER, fig3 INTEGER, fig4 INTEGER,
    fig5 INTEGER, fig6 INTEGER, fig7 INTEGER,
    canshu INTEGER, Numstring TEXT, unslt INTEGER DEFAULT 0, preunslt INTEGER DEFAULT 0,
    tmpunslt INTEGER DEFAULT 0, Gpslt INTEGER DEFAULT 0
);
