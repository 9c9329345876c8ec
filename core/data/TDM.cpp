/*
 * Builds the two data modules. Each constructor names its connections and gives every cached
 * dataset three things: its select text, the table it writes back to (with that table's key and
 * sort columns), and how a stored row is found again. TDM then adds the rules on top: it ties the
 * vehicle lists to the vehicle dataset as their master, sets when changes reach the server, and
 * marks deferred and required columns. TDM2 only declares its datasets. TDM::prepare points the
 * vehicle connection at the server without opening it, while TDM2::prepareAndOpen also opens its
 * own connection.
 */
#include "core/data/TDM.h"

namespace cadv {

namespace {

// Converts ASCII names into a QStringList, keeping their order. An empty list gives an empty
// QStringList, which table() passes on to mean no key or no sort columns.
QStringList cols(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return list;
}

// Bundles the table name, its key columns and its sort columns in that order. Sort columns default
// to none; with COTDOLAR both lists end up empty.
TableDeclaration table(const char *name, std::initializer_list<const char *> keys,
                       std::initializer_list<const char *> order = {})
{
    return {QString::fromLatin1(name), cols(keys), cols(order)};
}

} // namespace

// Reads only the rows of group 'VEI' from COMPONEN, sorted by COMPONENTE, the same column declared
// as the sort column of the Componentes dataset. FICHATECNICA is selected here but is deferred by
// the constructor.
const QString TDM::ComponentesSql = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, MULTIPLICADOR, "
    "DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, TRIBUTACAO, ICMS, FABRICANTE, "
    "FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, DOSEMAXPERC, "
    "FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, LISTA, USOCONTINUO, VALIDADEPRODMANIP, FATORDILUICAO, CORCAPSULA, "
    "COMISSAO, MEQ, GRUPOF, TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, GRUPOS, TIPORECEITA, "
    "REGMSMEDICAM, EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO, CONDARMAZENA, ALIQIPI, "
    "ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO from COMPONEN where GRUPO = "
    "'VEI' order by COMPONENTE");

// Joined between "select " and " from ESTACOES ..." to form the Estacoes query. Any column added
// here therefore enters that select as well.
const QString TDM::EstacoesColumns = QStringLiteral(
    "ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO");

// Passed to every setMaster call below as the declared type of the vehicle-code parameter that
// filters the lists.
const QString TDM::VehicleCodeParameter = QStringLiteral("varchar(20)");

// The DCB dataset is declared with DESCRICAO as its sort column, matching this order by.
const QString TDM2::DcbSql = QStringLiteral(
    "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO from DCB "
    "order by DESCRICAO");

// Tutorial and SQLQueryTutorial use SQLConnection1, whose database path comes from
// tutorialDatabasePath(). Every other dataset and SQLQuery1 use sqlcon1. Tables declared with a
// key use RowFinding::KeyOnly, and those with no key columns (UNIDADES, CORCAP, ENSAIOS, COMPRAS)
// use RowFinding::AllColumns. CompNome, Ensaios and CDS_SQLDataSet1 get an empty select text here;
// only their table, key and order are fixed.
TDM::TDM()
    : sqlcon1(QStringLiteral("MiroDados")),
      SQLConnection1(QStringLiteral("IBConnection"), tutorialDatabasePath()),
      Componentes(QStringLiteral("Componentes"), &sqlcon1, ComponentesSql, table("COMPONEN", {"CODIGO"}, {"COMPONENTE"}),
                  RowFinding::KeyOnly),
      CompNome(QStringLiteral("CompNome"), &sqlcon1, QString(), table("COMPONEN", {"CODIGO"}, {"COMPONENTE"}),
               RowFinding::KeyOnly),
      Incompat(QStringLiteral("Incompat"), &sqlcon1,
               QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT"),
               table("INCOMPAT", {"SUBSTANCIA", "CODIGO"}), RowFinding::KeyOnly),
      ItensAss(QStringLiteral("ItensAss"), &sqlcon1,
               QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS "
                              "from ITENSASS"),
               table("ITENSASS", {"SUBSTANCIA", "CODIGOCOMP"}), RowFinding::KeyOnly),
      Sinonimos(QStringLiteral("Sinonimos"), &sqlcon1, QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO"),
                table("SINONIMO", {"APELIDO"}), RowFinding::KeyOnly),
      SinoNome(QStringLiteral("SinoNome"), &sqlcon1, QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO"),
               table("SINONIMO", {"APELIDO"}, {"APELIDO"}), RowFinding::KeyOnly),
      Unidades(QStringLiteral("Unidades"), &sqlcon1, QStringLiteral("select UNIDADE from UNIDADES order by UNIDADE"),
               table("UNIDADES", {}, {"UNIDADE"}), RowFinding::AllColumns),
      CorCap(QStringLiteral("CorCap"), &sqlcon1, QStringLiteral("select COR from CORCAP order by COR"),
             table("CORCAP", {}, {"COR"}), RowFinding::AllColumns),
      Usuarios(QStringLiteral("Usuarios"), &sqlcon1,
               QStringLiteral("select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, "
                              "DEFVIDEOORQ from USUARIOS order by USUARIO"),
               table("USUARIOS", {"USUARIO"}, {"USUARIO"}), RowFinding::KeyOnly),
      Estacoes(QStringLiteral("Estacoes"), &sqlcon1,
               QStringLiteral("select ") + EstacoesColumns + QStringLiteral(" from ESTACOES order by ESTACAO"),
               table("ESTACOES", {"ESTACAO"}, {"ESTACAO"}), RowFinding::KeyOnly),
      Ensaios(QStringLiteral("Ensaios"), &sqlcon1, QString(), table("ENSAIOS", {}, {"ENSAIO"}), RowFinding::AllColumns),
      CDS_SQLDataSet1(QStringLiteral("CDS_SQLDataSet1"), &sqlcon1, QString(), table("COMPRAS", {}, {"DATA"}),
                      RowFinding::AllColumns),
      Tutorial(QStringLiteral("Tutorial"), &SQLConnection1, QStringLiteral("select ASSUNTO, PAGINA, TEXTO from TUTORIAL"),
               table("TUTORIAL", {"ASSUNTO", "PAGINA"}, {"ASSUNTO", "PAGINA"}), RowFinding::KeyOnly),
      SQLQuery1(&sqlcon1), SQLQueryTutorial(&SQLConnection1)
{
    // The technical sheets stay on the server until a panel asks for one.
    Componentes.setDeferredColumns(cols({"FICHATECNICA"}));
    // A unit row cannot be stored without UNIDADE, its only selected column and its sort column.
    Unidades.setRequiredColumns(cols({"UNIDADE"}));
    // PAGINA is part of the tutorial key together with ASSUNTO.
    Tutorial.setRequiredColumns(cols({"PAGINA"}));

    // Each change a user stores reaches the server at once, and the cache is
    // re-read so that it shows what the server holds; a change the server
    // refuses comes back on screen and is told by the dataset's onSaveRefused.
    // Closing the vehicles stores what is pending.
    SavePolicy vehicles = SavePolicy::atOnce(0, true);
    // Added on top of the at-once policy, so that closing Componentes stores what is still
    // pending.
    vehicles.storeOnClose = true;
    // This policy applies only to Componentes; the lists get their own policy in the loop below.
    Componentes.setSavePolicy(vehicles);
    // A list's delete is not re-read: the row is gone from the cache already.
    for (CachedDataset *list : {&Sinonimos, &ItensAss, &Incompat})
        list->setSavePolicy(SavePolicy::atOnce(0, false));
    // The related lists hold the current vehicle's rows only.
    Incompat.setMaster(Componentes, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), VehicleCodeParameter);
    // ItensAss links through its own column CODIGOCOMP. Incompat and Sinonimos use a column with
    // the same name as the master's, CODIGO.
    ItensAss.setMaster(Componentes, QStringLiteral("CODIGO"), QStringLiteral("CODIGOCOMP"), VehicleCodeParameter);
    Sinonimos.setMaster(Componentes, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), VehicleCodeParameter);
    // The search lists are reopened on every search.
    CompNome.setKeepPrepared(true);
    // Only the two search datasets keep their statement prepared between reopenings.
    SinoNome.setKeepPrepared(true);

    // Pages are also stored at once and re-read, but with 1 instead of 0 as the first argument.
    Tutorial.setSavePolicy(SavePolicy::atOnce(1, true));

    // The workstation claim posts one row and closes the dataset right after.
    Estacoes.setSavePolicy(SavePolicy::applyAfterPost(-1));
}

// Only sqlcon1 is configured; SQLConnection1, used by the tutorial, is not touched here.
void TDM::prepare(const QString &serverAddress, const QString &clientLibraryPathFile)
{
    // Nothing is opened: as the header states, a failure to read the path file leaves the design
    // values in place.
    sqlcon1.prepareCentral(serverAddress, clientLibraryPathFile);
}

// This SQLConnection1 carries the same connection name as TDM::sqlcon1 but is a separate
// DatabaseConnection object. No masters, save policies or column rules are set on these datasets.
TDM2::TDM2()
    : SQLConnection1(QStringLiteral("MiroDados")),
      Forneced(QStringLiteral("Forneced"), &SQLConnection1,
               QStringLiteral("select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, "
                              "E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA"),
               table("FORNECED", {"CODIGO"}, {"NOMEFANTASIA"}), RowFinding::KeyOnly),
      Fabric(QStringLiteral("Fabric"), &SQLConnection1,
             QStringLiteral("select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, "
                            "E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO, COMISSAO from FABRIC order by NOMEFANTASIA"),
             table("FABRIC", {"CODIGO"}, {"NOMEFANTASIA"}), RowFinding::KeyOnly),
      CotDolar(QStringLiteral("CotDolar"), &SQLConnection1, QStringLiteral("select COTDOLAR from COTDOLAR"),
               table("COTDOLAR", {}), RowFinding::AllColumns),
      Listas(QStringLiteral("Listas"), &SQLConnection1,
             QStringLiteral("select LISTA, REGULAMENTACAO from LISTAS order by LISTA"),
             table("LISTAS", {"LISTA"}, {"LISTA"}), RowFinding::KeyOnly),
      DCB(QStringLiteral("DCB"), &SQLConnection1, DcbSql, table("DCB", {"DCB"}, {"DESCRICAO"}), RowFinding::KeyOnly)
{
}

void TDM2::prepareAndOpen(const QString &serverAddress, const QString &clientLibraryPathFile)
{
    // Configured first so that open() connects to the given server. If this throws, open() is
    // never reached.
    SQLConnection1.prepareCentral(serverAddress, clientLibraryPathFile);
    // Connection errors propagate to the caller; nothing here catches them.
    SQLConnection1.open();
}

} // namespace cadv
