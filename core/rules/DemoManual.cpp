/*
 * Holds the fixed pages of the demo tutorial as pairs of a subject and a text, UTF-8 with "\n"
 * line ends. They are built once and shared by reference. createManualDatabase writes each page
 * into TUTORIAL as ASSUNTO and TEXTO, with page number 1 and line ends turned into "\r\n". A help
 * subject finds its page only when the subject string is exactly the same text, so letter case,
 * accents and suffixes such as " - Cad. Matérias Primas" must stay as written. The texts address
 * the counter clerk and describe the vehicle registration window.
 */
#include "core/rules/DemoManual.h"

namespace cadv {

// Returns the same vector on every call. A function-local static is initialised on first use, and
// C++ makes that initialisation thread-safe. Callers receive a const reference and must not keep
// pointers past program exit. The subject and text pointers refer to string literals, so they stay
// valid for the whole run and are never freed. The order of the list is the order in which
// createManualDatabase inserts the pages.
const std::vector<DemoManualPage> &demoManualPages()
{
    // Each entry is one help subject. The subjects cover the navigator, the right-hand buttons
    // (Tabela, Pesquisar, Sinônimos, Incompatíveis, Itens Assoc., Ficha Técnica), each field of
    // the registration, the search and nearest-options lists, the associated-items grid and the
    // user identification dialog. A subject may mix upper and lower case, as "FECHAR - Cad.
    // Matérias Primas" and "ITENS ASSOCIADOS - Preenchimento dos campos" do, because it must equal
    // the name the control asks for. Quotes inside a text are escaped, and each paragraph ends in
    // "\n", which createManualDatabase turns into "\r\n".
    static const std::vector<DemoManualPage> pages = {
        {"CADASTRO DE MATÉRIAS PRIMAS ALOPÁTICAS",
         "Nesta tela são cadastrados os veículos (bases) usados na manipulação: cremes, géis, loções, "
         "xaropes e soluções.\n"
         "Cada campo mostra um dado do veículo atual. Use o navegador para passar de um veículo a outro, "
         "incluir, alterar, gravar ou excluir.\n"
         "Nos campos, Enter leva ao campo seguinte, como o Tab. Clique com o botão direito num campo e "
         "escolha \"Ajuda\" para ver a página dele; nas listas de unidades, F1 abre o manual."},
        {"NAVEGADOR",
         "O navegador é a barra de botões do cadastro: primeiro, anterior, próximo e último veículo, "
         "incluir, excluir, alterar, gravar e cancelar.\n"
         "Para alterar um veículo clique em alterar, digite nos campos e clique em gravar. Cancelar desfaz "
         "o que ainda não foi gravado.\n"
         "Enquanto um veículo está sendo alterado, os botões da direita (Tabela, Pesquisar, etc.) ficam "
         "bloqueados."},
        {"FECHAR - Cad. Matérias Primas",
         "O botão \"Fechar\" (Alt+F ou Esc) encerra o cadastro de veículos.\n"
         "Uma alteração ainda não gravada é gravada antes de fechar. Se o servidor recusar a gravação, o "
         "programa avisa e pergunta se a alteração deve ser descartada."},
        {"TABELA",
         "O botão \"Tabela\" (Alt+T) mostra todos os veículos numa tabela.\n"
         "Use as setas ou o mouse para escolher um veículo: o cadastro acompanha a linha escolhida. "
         "\"Fechar Tabela de Componentes\" (Alt+F) volta ao cadastro nesse veículo."},
        {"PESQUISAR",
         "O botão \"Pesquisar\" (Alt+Q) procura um veículo pelo começo da descrição ou de um sinônimo.\n"
         "Digite as primeiras letras e tecle Enter: aparecem as opções mais próximas. Escolha uma com as "
         "setas e tecle Enter; Esc volta sem mudar de veículo."},
        {"SINÔNIMOS",
         "O botão \"Sinônimos\" (Alt+N) mostra os outros nomes pelos quais o veículo é conhecido.\n"
         "Um sinônimo não pode ser igual à descrição de outro componente. Os sinônimos também servem na "
         "pesquisa. Enter grava o sinônimo; seta para baixo na última linha abre uma linha nova; "
         "\"Fechar\" (Alt+F) grava o que foi digitado e fecha o painel."},
        {"INCOMPATÍVEIS",
         "O botão \"Incompatíveis\" (Alt+C) lista as substâncias que não podem ser manipuladas com este "
         "veículo.\n"
         "Digite o nome, um sinônimo ou o começo do nome e escolha na lista \"Opções mais próximas\". "
         "Enter confirma, Esc fecha o painel."},
        {"ITENS ASSOCIADOS",
         "O botão \"Itens Assoc.\" (Alt+A) lista os itens que acompanham o veículo numa fórmula, como "
         "embalagens ou excipientes, com quantidade e unidade.\n"
         "Enter confirma a linha, Esc fecha o painel."},
        {"FICHA TÉCNICA",
         "A \"Ficha Técnica\" (Alt+H) guarda o texto técnico do veículo: aspecto, pH, modo de conservar e "
         "outras informações.\n"
         "As especificações de controle de qualidade aparecem abaixo; os ensaios são incluídos pelo "
         "programa de controle de qualidade."},
        {"MATÉRIAS PRIMAS ALOPÁTICAS - CAMPO DESCRIÇÃO",
         "Descrição é o nome do veículo como aparece nas fórmulas e nas pesquisas.\n"
         "O programa grava a descrição no padrão do sistema: só a primeira letra maiúscula e sem acentos. "
         "A descrição não pode ficar em branco. Enter leva ao campo seguinte."},
        {"CÓDIGO",
         "Código do componente. Um veículo novo recebe automaticamente o próximo código livre, com seis "
         "dígitos.\n"
         "O código não pode ficar em branco e não se repete."},
        {"CUSTO UNITÁRIO R$",
         "Custo de uma unidade de estoque do veículo, em reais.\n"
         "Só usuários com direito financeiro podem alterá-lo. Ao sair do campo, o preço de venda é "
         "recalculado: custo × multiplicador ÷ divisor de unidade."},
        {"MULTIPLICADOR",
         "Multiplicador aplicado sobre o custo para formar o preço de venda.\n"
         "Ao sair do campo o preço de venda é recalculado. Só usuários com direito financeiro podem "
         "alterá-lo."},
        {"UNIDADE",
         "Unidade de estoque do veículo (g, mL, kg, ...). Escolha na lista com as setas ou o mouse.\n"
         "Ao sair do campo a unidade de venda é ajustada quando combina com ela. F1 nesta lista abre o "
         "manual."},
        {"UNIDADE DE VENDA",
         "Unidade em que o veículo é vendido e usado nas fórmulas. Escolha na lista com as setas ou o "
         "mouse; F1 nesta lista abre o manual."},
        {"DIVISOR DE UNIDADE",
         "Quantas unidades de venda cabem numa unidade de estoque (por exemplo 1000 quando o estoque é em "
         "kg e a venda em g).\n"
         "O preço de venda é o custo × multiplicador dividido por este número. Com divisor 0 o preço não "
         "muda."},
        {"ESTOQUE MÍNIMO",
         "Quantidade abaixo da qual o veículo deve ser comprado de novo. Usado nos relatórios de compras."},
        {"ESTOQUE MÁXIMO", "Quantidade máxima que convém manter em estoque. Usado nas sugestões de compra."},
        {"FATOR DE CORREÇÃO",
         "Fator que corrige a quantidade pesada conforme o teor do lote (1 quando não há correção).\n"
         "Ao sair do campo o preço de venda é recalculado."},
        {"DENSIDADE",
         "Densidade do veículo, usada para converter volume em massa nas fórmulas (g/mL)."},
        {"CUSTO FIXO",
         "Custo fixo somado na formação do preço. Só usuários com direito financeiro podem alterá-lo."},
        {"USAR PARÂMETROS DE FORMAÇÃO DE PRECO",
         "Escolha \"S\" para que o preço siga os parâmetros gerais de formação de preço da farmácia, ou "
         "\"N\" para usar o preço deste cadastro. F1 nesta lista abre o manual."},
        {"VALOR UNITÁRIO DE VENDA",
         "Preço de venda de uma unidade de venda, em reais. É recalculado quando custo, multiplicador, "
         "divisor ou fator de correção mudam; pode ser digitado por quem tem direito financeiro."},
        {"PESQUISAR DESCRIÇÃO",
         "Digite o começo da descrição ou de um sinônimo do veículo procurado e tecle Enter.\n"
         "Esc fecha a pesquisa sem mudar de veículo."},
        {"OPÇÕES MAIS PRÓXIMAS",
         "Lista dos nomes mais parecidos com o que foi digitado. Escolha com as setas ou o mouse e tecle "
         "Enter; Esc volta sem escolher. F1 nesta lista abre o manual."},
        {"ITENS ASSOCIADOS - Preenchimento dos campos",
         "Em cada linha informe a substância (nome, sinônimo ou escolha na lista), a quantidade, a unidade "
         "e sobre o que ela se aplica.\n"
         "Tab passa de uma coluna a outra; Enter confirma a linha; Esc desfaz a linha que está sendo "
         "digitada. F1 na grade abre o manual."},
        {"IDENTIFICAÇÃO DO USUÁRIO",
         "Digite seu nome de usuário e sua senha, como cadastrados no sistema, e tecle Enter ou clique em "
         "\"OK\".\n"
         "\"Cancela\" fecha o programa. Em caso de dúvida sobre a senha, procure o responsável pela "
         "farmácia."},
    };
    // The reference stays valid for the rest of the run, since the vector is static.
    return pages;
}

} // namespace cadv
