-- Tables of the suite's central database that the vehicle registry reads and writes.
-- The database itself is created with DEFAULT CHARACTER SET WIN1252, dialect 3.
-- No foreign keys and no cascades: the programs of the suite delete dependent rows themselves.

-- Components: raw materials, excipients, vehicles and resale items share one code range.
CREATE TABLE COMPONEN (
    CODIGO             VARCHAR(20) NOT NULL,
    COMPONENTE         VARCHAR(70),
    GRUPO              VARCHAR(5),
    FAMILIA            VARCHAR(30),
    UNID               VARCHAR(4),
    CONTROLADA         VARCHAR(3),
    CUSTOUNITUS        NUMERIC(15,8),
    CUSTOUNITR         NUMERIC(15,8),
    MULTIPLICADOR      NUMERIC(18,8),
    DIVISORUNID        NUMERIC(18,8),
    PRECOUS            NUMERIC(18,8),
    PRECOR             NUMERIC(18,8),
    QDEESTOQUE         DOUBLE PRECISION,
    ESTOQUECRITICO     DOUBLE PRECISION,
    ESTOQUEMAXIMO      DOUBLE PRECISION,
    TRIBUTACAO         VARCHAR(3),
    ICMS               NUMERIC(18,8),
    FABRICANTE         VARCHAR(40),
    FORNECEDOR         VARCHAR(40),
    LOTE               VARCHAR(30),
    FATORCORRECAO      NUMERIC(18,8),
    DENSIDADE          NUMERIC(18,8),
    USAEXCIPIENTE      VARCHAR(1),
    DOSAGEMMIN         NUMERIC(18,8),
    DOSAGEMMAX         NUMERIC(18,8),
    DOSEMINPERC        NUMERIC(18,8),
    DOSEMAXPERC        NUMERIC(18,8),
    FICHATECNICA       BLOB SUB_TYPE TEXT,
    EXCIPIENTE         VARCHAR(40),
    VALIDADE           TIMESTAMP,
    DCB                VARCHAR(15),
    LISTA              VARCHAR(2),
    USOCONTINUO        VARCHAR(1),
    VALIDADEPRODMANIP  NUMERIC(18,8),
    FATORDILUICAO      NUMERIC(18,8),
    CORCAPSULA         VARCHAR(25),
    COMISSAO           NUMERIC(18,8),
    MEQ                NUMERIC(18,8),
    GRUPOF             VARCHAR(1),
    TEMPOMANIP         INTEGER,
    BC                 NUMERIC(18,8),
    UNID_VENDA         VARCHAR(4),
    CUSTOFIXO          NUMERIC(18,8),
    USAR_FORMPRECO     VARCHAR(1),
    GRUPOS             VARCHAR(12),
    TIPORECEITA        VARCHAR(5),
    REGMSMEDICAM       VARCHAR(15),
    EXCIPIENTE2        VARCHAR(40),
    EXCIPIENTE3        VARCHAR(40),
    EXCIPIENTE4        VARCHAR(40),
    EXCIPIENTE5        VARCHAR(40),
    CLASSE             VARCHAR(20),
    DESCONTO           NUMERIC(18,8),
    CONDARMAZENA       VARCHAR(240),
    ALIQIPI            NUMERIC(18,8),
    ALIQISS            NUMERIC(18,8),
    BASEICMS           NUMERIC(18,8),
    SUBSTRIB           VARCHAR(1),
    LUCROST            NUMERIC(18,8),
    ICMSECF            NUMERIC(18,8),
    CST                NUMERIC(18,8),
    NOMECIENTIFICO     VARCHAR(40),
    GRUPOPRECO         VARCHAR(60),
    CONSTRAINT PK_COMPONEN PRIMARY KEY (CODIGO)
);

-- The description searches use LIKE 'prefix%' and the vehicle list filters by group.
CREATE INDEX IX_COMPONEN_COMPONENTE ON COMPONEN (COMPONENTE);
CREATE INDEX IX_COMPONEN_GRUPO ON COMPONEN (GRUPO);

-- A synonym names one component in the whole table, so the synonym alone is the key.
CREATE TABLE SINONIMO (
    APELIDO  VARCHAR(40) NOT NULL,
    CODIGO   VARCHAR(13),
    GRUPO    VARCHAR(5),
    CONSTRAINT PK_SINONIMO PRIMARY KEY (APELIDO)
);

CREATE INDEX IX_SINONIMO_CODIGO ON SINONIMO (CODIGO);

CREATE TABLE INCOMPAT (
    SUBSTANCIA        VARCHAR(40) NOT NULL,
    CODIGO            VARCHAR(13) NOT NULL,
    CODIGODOINCOMPAT  VARCHAR(13),
    CONSTRAINT PK_INCOMPAT PRIMARY KEY (SUBSTANCIA, CODIGO)
);

-- The related lists are read by owner code, which is the second key column.
CREATE INDEX IX_INCOMPAT_CODIGO ON INCOMPAT (CODIGO);

CREATE TABLE ITENSASS (
    SUBSTANCIA       VARCHAR(40) NOT NULL,
    CODIGOCOMP       VARCHAR(13) NOT NULL,
    QUANTIDADE       NUMERIC(15,2),
    UNIDADE          VARCHAR(5),
    APLICARSOBRE     VARCHAR(10),
    CODIGODOITEMASS  VARCHAR(13),
    CONSTRAINT PK_ITENSASS PRIMARY KEY (SUBSTANCIA, CODIGOCOMP)
);

CREATE INDEX IX_ITENSASS_CODIGOCOMP ON ITENSASS (CODIGOCOMP);

-- Quality-control tests: the suite's QC program adds the ENSAIOS rows.
CREATE TABLE ESPECIFICACOES (
    CODIGOESPEC    INTEGER NOT NULL,
    ENSAIO         VARCHAR(100),
    ESPECIFICACAO  VARCHAR(250),
    CONSTRAINT PK_ESPECIFICACOES PRIMARY KEY (CODIGOESPEC)
);

CREATE TABLE ENSAIOS (
    CODIGOCOMP   VARCHAR(10) NOT NULL,
    CODIGOESPEC  INTEGER NOT NULL,
    CONSTRAINT PK_ENSAIOS PRIMARY KEY (CODIGOCOMP, CODIGOESPEC)
);

CREATE TABLE UNIDADES (
    UNIDADE  VARCHAR(4) NOT NULL,
    CONSTRAINT PK_UNIDADES PRIMARY KEY (UNIDADE)
);

CREATE TABLE CORCAP (
    COR  VARCHAR(25) NOT NULL,
    CONSTRAINT PK_CORCAP PRIMARY KEY (COR)
);

-- Users: name and password are kept in the suite's login encoding.
CREATE TABLE USUARIOS (
    USUARIO          VARCHAR(30) NOT NULL,
    CODIGO           VARCHAR(10),
    SENHA            VARCHAR(12),
    ACESSO           VARCHAR(100),
    ARQUIVO          VARCHAR(8),
    LOGADO           VARCHAR(1),
    ESTACAO          VARCHAR(15),
    CONSIST_INICIAL  VARCHAR(1),
    DEFVIDEOORQ      INTEGER,
    CONSTRAINT PK_USUARIOS PRIMARY KEY (USUARIO)
);

CREATE TABLE ESTACOES (
    ESTACAO             VARCHAR(3) NOT NULL,
    DATBASNAM           VARCHAR(60),
    TIPO                VARCHAR(16),
    ATCAIXA             VARCHAR(60),
    ESVAZIAR            VARCHAR(3),
    EMUSO               VARCHAR(3),
    CAMINHOREQUISICAO   VARCHAR(80),
    CAMINHOOM           VARCHAR(80),
    CAMINHOECF          VARCHAR(80),
    CAMINHOSEQUENCIAL1  VARCHAR(80),
    CAMINHO2            VARCHAR(80),
    ROTULO1             VARCHAR(80),
    ROTULO2             VARCHAR(80),
    ROTULO3             VARCHAR(80),
    ROTULO4             VARCHAR(80),
    ROTULO5             VARCHAR(80),
    ROTULO6             VARCHAR(80),
    USUARIO             VARCHAR(60),
    CONSTRAINT PK_ESTACOES PRIMARY KEY (ESTACAO)
);

-- Standard Brazilian names of substances (DCB).
CREATE TABLE DCB (
    DCB         VARCHAR(10) NOT NULL,
    DESCRICAO   VARCHAR(60),
    CONTROLADA  VARCHAR(1),
    LISTA       VARCHAR(5),
    GRUPO       VARCHAR(50),
    UNIDADE     VARCHAR(4),
    DOSEMIN     NUMERIC(15,6),
    DOSEMAX     NUMERIC(15,6),
    DENSIDADE   NUMERIC(15,2),
    FC          NUMERIC(15,2),
    CODIGO      INTEGER,
    CONSTRAINT PK_DCB PRIMARY KEY (DCB)
);

-- The DCB list is ordered and searched by description.
CREATE INDEX IX_DCB_DESCRICAO ON DCB (DESCRICAO);

CREATE TABLE FORNECED (
    CODIGO           VARCHAR(4) NOT NULL,
    NOME             VARCHAR(40),
    NOMEFANTASIA     VARCHAR(40),
    ENDERECO         VARCHAR(40),
    COMPLEMENTO      VARCHAR(40),
    CEP              VARCHAR(10),
    CIDADE           VARCHAR(30),
    ESTADO           VARCHAR(2),
    TEL              VARCHAR(30),
    FAX              VARCHAR(20),
    E_MAIL           VARCHAR(40),
    SITE             VARCHAR(40),
    CNPJ             VARCHAR(20),
    IE               VARCHAR(20),
    IM               VARCHAR(20),
    PRAZO_PAGAMENTO  INTEGER,
    CONSTRAINT PK_FORNECED PRIMARY KEY (CODIGO)
);

CREATE TABLE FABRIC (
    CODIGO           INTEGER NOT NULL,
    NOME             VARCHAR(40),
    NOMEFANTASIA     VARCHAR(40),
    ENDERECO         VARCHAR(40),
    COMPLEMENTO      VARCHAR(40),
    CEP              VARCHAR(10),
    CIDADE           VARCHAR(30),
    ESTADO           VARCHAR(2),
    TEL              VARCHAR(20),
    FAX              VARCHAR(20),
    E_MAIL           VARCHAR(40),
    SITE             VARCHAR(40),
    CNPJ             VARCHAR(20),
    IE               VARCHAR(20),
    IM               VARCHAR(20),
    PRAZO_PAGAMENTO  INTEGER,
    COMISSAO         NUMERIC(15,2),
    CONSTRAINT PK_FABRIC PRIMARY KEY (CODIGO)
);

CREATE TABLE COTDOLAR (
    COTDOLAR  NUMERIC(15,2)
);

-- Control lists of special-control substances.
CREATE TABLE LISTAS (
    LISTA           VARCHAR(5) NOT NULL,
    REGULAMENTACAO  VARCHAR(250),
    CONSTRAINT PK_LISTAS PRIMARY KEY (LISTA)
);

-- Purchase invoices; an invoice number is unique per supplier and entry date.
CREATE TABLE NFISCAL (
    DATA           TIMESTAMP NOT NULL,
    NOTAFISCAL     VARCHAR(15) NOT NULL,
    FORNECEDOR     VARCHAR(40) NOT NULL,
    SERIE          VARCHAR(3),
    EMISSAO        TIMESTAMP,
    VALORPRODUTOS  NUMERIC(15,2),
    VALORFRETE     NUMERIC(15,2),
    VALORTOTAL     NUMERIC(15,2),
    CONSTRAINT PK_NFISCAL PRIMARY KEY (DATA, NOTAFISCAL, FORNECEDOR)
);

-- Purchase lines. They point at their invoice by (DATA, NOTAFISCAL, FORNECEDOR),
-- but a line may exist before its invoice is entered, so nothing enforces it.
CREATE TABLE COMPRAS (
    NOTAFISCAL   VARCHAR(15) NOT NULL,
    FORNECEDOR   VARCHAR(40) NOT NULL,
    DATA         TIMESTAMP NOT NULL,
    ITEM         INTEGER NOT NULL,
    COMPONENTE   VARCHAR(70),
    LABORATORIO  VARCHAR(40),
    QUANTIDADE   NUMERIC(15,4),
    UNIDADE      VARCHAR(4),
    PRECOUNITR   NUMERIC(18,8),
    SALDO        NUMERIC(18,8),
    CONSTRAINT PK_COMPRAS PRIMARY KEY (NOTAFISCAL, FORNECEDOR, DATA, ITEM)
);

-- The last-purchases query compares the item name without regard to case.
CREATE INDEX IX_COMPRAS_COMPONENTE ON COMPRAS (COMPONENTE);
CREATE INDEX IX_COMPRAS_COMPONENTE_UPPER ON COMPRAS COMPUTED BY (UPPER(COMPONENTE));

-- The telephone of a purchase's supplier is looked up by trade name without
-- regard to case.
CREATE INDEX IX_FORNECED_NOMEFANTASIA_UPPER ON FORNECED COMPUTED BY (UPPER(NOMEFANTASIA));
