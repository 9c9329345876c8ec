#include "core/data/TDM.h"

namespace cadv {

namespace {

QStringList cols(std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return list;
}

// Save rules: each change a user stores reaches the server at once, and the
// cache is re-read so that it shows what the server holds. A change the
// server refuses comes back on screen (CachedDataset::save) and is told by
// the dataset's onSaveRefused; the re-read waits for a save that went through.
void saveChanges(CachedDataset &d, int errorLimit, bool refresh)
{
    BusyScope busy(d);
    d.save(errorLimit);
    if (refresh)
        d.refresh();
}

void applyAndRefreshAfterPost(CachedDataset &ds, int errorLimit)
{
    ds.afterPost.add([errorLimit](CachedDataset &d) { saveChanges(d, errorLimit, true); });
}

} // namespace

const QString TDM::ComponentesSql = QStringLiteral(
    "select CODIGO, COMPONENTE, GRUPO, FAMILIA, UNID, CONTROLADA, CUSTOUNITUS, CUSTOUNITR, MULTIPLICADOR, "
    "DIVISORUNID, PRECOUS, PRECOR, QDEESTOQUE, ESTOQUECRITICO, ESTOQUEMAXIMO, TRIBUTACAO, ICMS, FABRICANTE, "
    "FORNECEDOR, LOTE, FATORCORRECAO, DENSIDADE, USAEXCIPIENTE, DOSAGEMMIN, DOSAGEMMAX, DOSEMINPERC, DOSEMAXPERC, "
    "FICHATECNICA, EXCIPIENTE, VALIDADE, DCB, LISTA, USOCONTINUO, VALIDADEPRODMANIP, FATORDILUICAO, CORCAPSULA, "
    "COMISSAO, MEQ, GRUPOF, TEMPOMANIP, BC, UNID_VENDA, CUSTOFIXO, USAR_FORMPRECO, GRUPOS, TIPORECEITA, "
    "REGMSMEDICAM, EXCIPIENTE2, EXCIPIENTE3, EXCIPIENTE4, EXCIPIENTE5, CLASSE, DESCONTO, CONDARMAZENA, ALIQIPI, "
    "ALIQISS, BASEICMS, SUBSTRIB, LUCROST, ICMSECF, CST, NOMECIENTIFICO, GRUPOPRECO from COMPONEN where GRUPO = "
    "'VEI' order by COMPONENTE");

const QString TDM::EstacoesColumns = QStringLiteral(
    "ESTACAO, DATBASNAM, TIPO, ATCAIXA, ESVAZIAR, EMUSO, CAMINHOREQUISICAO, CAMINHOOM, CAMINHOECF, "
    "CAMINHOSEQUENCIAL1, CAMINHO2, ROTULO1, ROTULO2, ROTULO3, ROTULO4, ROTULO5, ROTULO6, USUARIO");

const QString TDM::VehicleCodeParameter = QStringLiteral("varchar(20)");

const QString TDM2::DcbSql = QStringLiteral(
    "select DCB, DESCRICAO, CONTROLADA, LISTA, GRUPO, UNIDADE, DOSEMIN, DOSEMAX, DENSIDADE, FC, CODIGO from DCB "
    "order by DESCRICAO");

TDM::TDM()
    : sqlcon1(QStringLiteral("MiroDados")),
      SQLConnection1(QStringLiteral("IBConnection"), tutorialDatabasePath()),
      Componentes(QStringLiteral("Componentes"), &sqlcon1, ComponentesSql, cols({"CODIGO"}), RowFinding::KeyOnly),
      CompNome(QStringLiteral("CompNome"), &sqlcon1, QString(), cols({"CODIGO"}), RowFinding::KeyOnly),
      Incompat(QStringLiteral("Incompat"), &sqlcon1,
               QStringLiteral("select SUBSTANCIA, CODIGO, CODIGODOINCOMPAT from INCOMPAT"),
               cols({"SUBSTANCIA", "CODIGO"}), RowFinding::KeyOnly),
      ItensAss(QStringLiteral("ItensAss"), &sqlcon1,
               QStringLiteral("select SUBSTANCIA, CODIGOCOMP, QUANTIDADE, UNIDADE, APLICARSOBRE, CODIGODOITEMASS "
                              "from ITENSASS"),
               cols({"SUBSTANCIA", "CODIGOCOMP"}), RowFinding::KeyOnly),
      Sinonimos(QStringLiteral("Sinonimos"), &sqlcon1, QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO"),
                cols({"APELIDO"}), RowFinding::KeyOnly),
      SinoNome(QStringLiteral("SinoNome"), &sqlcon1, QStringLiteral("select APELIDO, CODIGO, GRUPO from SINONIMO"),
               cols({"APELIDO"}), RowFinding::KeyOnly),
      Unidades(QStringLiteral("Unidades"), &sqlcon1, QStringLiteral("select UNIDADE from UNIDADES order by UNIDADE"),
               {}, RowFinding::AllColumns),
      CorCap(QStringLiteral("CorCap"), &sqlcon1, QStringLiteral("select COR from CORCAP order by COR"), {},
             RowFinding::AllColumns),
      Usuarios(QStringLiteral("Usuarios"), &sqlcon1,
               QStringLiteral("select USUARIO, CODIGO, SENHA, ACESSO, ARQUIVO, LOGADO, ESTACAO, CONSIST_INICIAL, "
                              "DEFVIDEOORQ from USUARIOS order by USUARIO"),
               cols({"USUARIO"}), RowFinding::KeyOnly),
      Estacoes(QStringLiteral("Estacoes"), &sqlcon1,
               QStringLiteral("select ") + EstacoesColumns + QStringLiteral(" from ESTACOES order by ESTACAO"),
               cols({"ESTACAO"}), RowFinding::KeyOnly),
      Ensaios(QStringLiteral("Ensaios"), &sqlcon1, QString(), {}, RowFinding::AllColumns),
      CDS_SQLDataSet1(QStringLiteral("CDS_SQLDataSet1"), &sqlcon1, QString(), {}, RowFinding::AllColumns),
      Tutorial(QStringLiteral("Tutorial"), &SQLConnection1, QStringLiteral("select ASSUNTO, PAGINA, TEXTO from TUTORIAL"),
               cols({"ASSUNTO", "PAGINA"}), RowFinding::KeyOnly),
      SQLQuery1(&sqlcon1), SQLQueryTutorial(&SQLConnection1)
{
    Unidades.setRequiredColumns(cols({"UNIDADE"}));
    Tutorial.setRequiredColumns(cols({"PAGINA"}));

    // The vehicle rules lock the record fields before this save rule runs.
    Componentes.afterPost.add([](CachedDataset &d) { saveChanges(d, 0, true); });
    Componentes.afterDelete.add([](CachedDataset &d) { saveChanges(d, 0, true); });
    // Closing stores what is pending; nothing may stop the close itself.
    // A change still on screen is posted by the apply; when the server
    // refuses it, the refusal is told once and the re-read is left out.
    Componentes.beforeClose = [](CachedDataset &d) {
        try {
            d.applyUpdates(0);
            if (d.state() == DatasetState::Browse)
                d.refresh();
        } catch (...) {
        }
    };

    for (CachedDataset *list : {&Sinonimos, &ItensAss, &Incompat}) {
        applyAndRefreshAfterPost(*list, 0);
        list->afterDelete.add([](CachedDataset &d) { saveChanges(d, 0, false); });
    }
    // The related lists hold the current vehicle's rows only.
    Incompat.setMaster(Componentes, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), VehicleCodeParameter);
    ItensAss.setMaster(Componentes, QStringLiteral("CODIGO"), QStringLiteral("CODIGOCOMP"), VehicleCodeParameter);
    Sinonimos.setMaster(Componentes, QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), VehicleCodeParameter);
    // The search lists are reopened on every search.
    CompNome.setKeepPrepared(true);
    SinoNome.setKeepPrepared(true);

    applyAndRefreshAfterPost(Tutorial, 1);
    Tutorial.afterDelete.add([](CachedDataset &d) { saveChanges(d, 1, true); });

    // The workstation claim posts one row and closes the dataset right after.
    Estacoes.afterPost.add([](CachedDataset &d) { d.applyUpdates(-1); });
}

void TDM::prepare(const QString &serverAddress, const QString &clientLibraryPathFile)
{
    sqlcon1.prepareCentral(serverAddress, clientLibraryPathFile);
}

TDM2::TDM2()
    : SQLConnection1(QStringLiteral("MiroDados")),
      Forneced(QStringLiteral("Forneced"), &SQLConnection1,
               QStringLiteral("select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, "
                              "E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO from FORNECED order by NOMEFANTASIA"),
               cols({"CODIGO"}), RowFinding::KeyOnly),
      Fabric(QStringLiteral("Fabric"), &SQLConnection1,
             QStringLiteral("select CODIGO, NOME, NOMEFANTASIA, ENDERECO, COMPLEMENTO, CEP, CIDADE, ESTADO, TEL, FAX, "
                            "E_MAIL, SITE, CNPJ, IE, IM, PRAZO_PAGAMENTO, COMISSAO from FABRIC order by NOMEFANTASIA"),
             cols({"CODIGO"}), RowFinding::KeyOnly),
      CotDolar(QStringLiteral("CotDolar"), &SQLConnection1, QStringLiteral("select COTDOLAR from COTDOLAR"), {},
               RowFinding::AllColumns),
      Listas(QStringLiteral("Listas"), &SQLConnection1,
             QStringLiteral("select LISTA, REGULAMENTACAO from LISTAS order by LISTA"), cols({"LISTA"}),
             RowFinding::KeyOnly),
      DCB(QStringLiteral("DCB"), &SQLConnection1, DcbSql, cols({"DCB"}), RowFinding::KeyOnly)
{
}

void TDM2::prepareAndOpen(const QString &serverAddress, const QString &clientLibraryPathFile)
{
    SQLConnection1.prepareCentral(serverAddress, clientLibraryPathFile);
    SQLConnection1.open();
}

} // namespace cadv
