-- The manual database of the workstation: one row per page of a subject.
CREATE TABLE TUTORIAL (
    ASSUNTO  VARCHAR(60) NOT NULL,
    PAGINA   INTEGER NOT NULL,
    TEXTO    VARCHAR(1000),
    CONSTRAINT PK_TUTORIAL PRIMARY KEY (ASSUNTO, PAGINA)
);
