/*
 * Builds the demo manual database in a temporary folder and checks that every listed help subject
 * has a readable first page. Each subject is looked up by bound parameter on TUTORIAL page 1. The
 * text must be longer than 40 characters and use only CR LF line ends. A final count ties the list
 * to the table.
 */
#include "core/rules/DatabaseCreator.h"
#include "tests/support/TestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace cadv;

// Every subject a control of the window opens the manual at.
TEST(DemoManual, EveryHelpSubjectHasAStoredPageOne)
{
    // dir is declared before att, so the attachment is destroyed first and the file is closed
    // before the folder is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TUTORIAL.BD"));
    createManualDatabase(test::client(), path, DemoData::Demo);
    fb::ConnectParams p;
    p.database = path;
    auto att = fb::Attachment::attach(test::client(), p);

    const char *const subjects[] = {
        "CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS", "NAVEGADOR", "FECHAR - Cad. Matérias Primas", "TABELA",
        "PESQUISAR", "SINÔNIMOS", "INCOMPATÍVEIS", "ITENS ASSOCIADOS", "FICHA TÉCNICA",
        "MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO", "CÓDIGO", "CUSTO UNITÁRIO R$", "MULTIPLICADOR", "UNIDADE",
        "UNIDADE DE VENDA", "DIVISOR DE UNIDADE", "ESTOQUE MÍNIMO", "ESTOQUE MÁXIMO", "FATOR DE CORREÇÃO",
        "DENSIDADE", "CUSTO FIXO", "USAR PARÂMETROS DE FORMAÇÃO DE PRECO", "VALOR UNITÁRIO DE VENDA",
        "PESQUISAR DESCRIÇÃO", "OPÇÕES MAIS PRÓXIMAS", "ITENS ASSOCIADOS - Preenchimento dos campos",
        "IDENTIFICAÇÃO DO USUÁRIO"};
    for (const char *s : subjects) {
        const QString subject = QString::fromUtf8(s);
        const QString text =
            test::scalar(*att, QStringLiteral("select TEXTO from TUTORIAL where ASSUNTO = ? and PAGINA = 1"), {subject});
        EXPECT_GT(text.size(), 40) << s;
        // Lines end as the page text stores them; a page is read whole.
        EXPECT_EQ(text.count(QLatin1Char('\n')), text.count(QStringLiteral("\r\n"))) << s;
    }
    // Equal counts mean the table holds no subject this list lacks, given that the list has no
    // duplicates.
    EXPECT_EQ(test::scalar(*att, QStringLiteral("select count(distinct ASSUNTO) from TUTORIAL")),
              QString::number(std::size(subjects)));
}
