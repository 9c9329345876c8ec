/*
 * Reads the suite's settings file, where each line is a fixed 48-byte label followed by a value,
 * into one slot per label. readFile opens a path and tells a missing file apart from one it read.
 * read and readLines stream any device, holding at most 109 bytes of a line, and hand each line to
 * takeLine. takeLine finds the label through labelIndex, trims and stores the value, and parses
 * the screen colour as a 32-bit number. The first open, read or conversion error stops the read as
 * a ReadError, and settings stored before it remain.
 */
#include "core/suite/SuiteConfig.h"

#include "core/text/Win1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cstddef>
#include <limits>
#include <string_view>

namespace cadv {

namespace {

// Columns of a setting line (0-based offsets): the label fills 0..47, byte 48
// is the separator nobody reads, the value is 49..108.
constexpr qsizetype LabelLength = 48;
// The value starts one byte after the 48-byte label, so a line needs 49 bytes before any value
// byte exists.
constexpr qsizetype ValueStart = 49;
constexpr qsizetype ValueLength = 60;
// 49 + 60 = 109 is the most of any line ever kept, so a 200-byte line keeps only bytes 0 to 108.
constexpr qsizetype UsefulLength = ValueStart + ValueLength;

// The suite writes these labels; they must match byte for byte, so they are
// kept exactly as the other programs of the suite spell them (typos included).
constexpr std::array<std::string_view, SuiteConfig::LabelCount> kLabels = {
    "IP DO SERVIDOR CENTRAL.........................:", // 0
    "IP DA ESTACAO DO USUARIO.......................:", // 1
    "IP DO BACKUP DO BD LOCAL (BKPPED)..............:", // 2
    "IP DO BACKUP DO BD CENTRAL.....................:", // 3
    "CAMINHO DO BACKUP MANUAL DO BD DO SISTEMA......:", // 4
    "COR DE FUNDO DAS TELAS.........................:", // 5
    "LOG DE ATIVIDADES..............................:", // 6
    "TIT.COL 4 F.FARMACEUTICA..(Preco Min./% Lucro).:", // 7
    "PADRAO PRECO MINIMO............................:", // 8
    "BOTAO MANIPULACAO EM ABERTO/EFETUADA...........:", // 9
    "MODELO DA REQUISICAO...........................:", // 10
    "ATENDENTE OBRIGATORIO..........................:", // 11
    "MOSTRAR PRESCRICAO COMPLETA NA REQUISICAO......:", // 12
    "MOSTRAR DESCONTO NA REQUISICAO.................:", // 13
    "USAR PRECO PADRAO DAS FORMULAS PREDEFINIDAS....:", // 14
    "LAGURA DA REQUISICAO (QDE TRACOS)..............:", // 15
    "MOSTRAR CONVENIO NA REQUISICAO.................:", // 16
    "SALTO FINAL APOS IMPRESSAO DA REQUISICAO.......:", // 17
    "LOG ATIVADO....................................:", // 18
    "USAR PRECO MINIMO POR FRASCO...................:", // 19
    "ARREDONDAMENTO DO PRECO (1, 5, 10, 50, 100)....:", // 20
    "MARGEM ESQUERDA DA REQUISICAO..................:", // 21
    "MOSTRAR POSOLOGIA NA REQUISICAO................:", // 22
    "LARGURA DA OM (QDE TRACOS).....................:", // 23
    "MARGEM ESQUERDA DA OM..........................:", // 24
    "EMBALAGEM OBRIGATORIA..........................:", // 25
    "MOSTRAR VALIDADE NA REQUISICAO.................:", // 26
    "FORMATA NOME DO CLIENTE........................:", // 27
    "MOSTRAR ENDERECO NA REQUISICAO.................:", // 28
    "REQUISICAO EM 1 OU 2 VIAS......................:", // 29
    "ALERTAR QUANDO VALIDADE MENOR QUE N (DIAS).....:", // 30
    "FORMA DE PAGAMENTO OBRIGATORIA.................:", // 31
    "INCLUIR OBSERVACAO NA REQUISICAO...............:", // 32
    "QDE DIAS PARA ENTREGA APOS SEXTA FEIRA.........:", // 33
    "QDE DIAS PARA ENTREGA APOS SEG A QUI...........:", // 34
    "USAR HOMEOPATIA E FLORAIS......................:", // 35
    "QDE GOTAS POR ML DO CONTA-GOTAS................:", // 36
    "CALCULAR PRECOS HOMEOPATIA PELA QDE DE GOTAS...:", // 37
    "HABILITAR BOTAO \"REPETIR PEDIDO\"...............:", // 38
    "PARA O PRODUTO MANIPULADO, USAR A VALIDADE.....:", // 39
    "USAR NOME FORMULA PRE-DEFIN NA REQ E NO ROTULO.:", // 40
    "UNID USADA P/ COMPRIM E GLOBULOS NA HOMEOPATIA.:", // 41
    "MOSTRAR MATRICULA NA REQUISICAO................:", // 42
    "FORMATO DA VALIDADE DA FORMULA.................:", // 43
    "VALOR DA HORA DE MANIPULACAO...................:", // 44
    "ROTULO DADO AO CAMPO DE CUSTO DA FORMULA.......:", // 45
    "BLOQUEIO DA ALTERACAO DO PEDIDO APOS IMPRESSAO.:", // 46
    "IMPRESSAO OBRIGATORIA DA REQUISICAO............:", // 47
    "MODELO ALTERNATIVO DE REQUISICAO...............:", // 48
    "IMPRIMIR NA REQ. CABECALHO PORTARIA 3492 ART.68:", // 49
    "ATUALIZAR DATAS SE FOR ALTER. O TIPO DO PEDIDO.:", // 50
    "TEXTO PADRAO DA POSOLOGIA......................:", // 51
    "MOSTRAR CAMPO DE CODIGO DE ENTREGA.............:", // 52
    "PERMITIR PRODUTO DE REVENDA NA FORMULA.........:", // 53
    "MOSTRAR CAMPOS DO CAIXA NA TELA DE PEDIDOS.....:", // 54
    "COR PADRAO DAS CAPSULAS........................:", // 55
    "TEXTO DO CAMPO DE CONVENIO.....................:", // 56
    "VISUALIZAR SITUACOES ESPECIAIS DOS COMPONENTES.:", // 57
    "LABORATORIO PADRAO.............................:", // 58
    "POSOLOGIA OBRIGATORIA..........................:", // 59
    "NOME DO CONVENIO PADRAO........................:", // 60
    "USAR FAT. DILUICAO NO CALC. DO PRECO DE VENDA..:", // 61
    "OBRIGA ESPECIFICAR ROTA NAS ENTREGAS EM DOMIC..:", // 62
    "INCLUIR DADOS CLIENTE NA REQ. (ENTR. DOMICILIO):", // 63
    "PERMITE FORMULA HOM SEM ESTOQUE DINAM INFERIOR.:", // 64
    "ATIVAR MODO DE IMPLANTACAO DO SISTEMA..........:", // 65
    "IMPEDE DIGITACAO DO NOME DO ATENDENTE..........:", // 66
    "TEMPO PARA LOGOFF AUTOMATICO...................:", // 67
    "USAR REDUCAO FRASCOS PARA DOSE UNICA.(QDEDU)...:", // 68
    "EXIBIR BOTAO PLACEBO NA TELA DE HOMEOPATIA.....:", // 69
    "LIMITE DE REG MANTIDOS PARA QUIT AUTOMATICA....:", // 70
    "UTILIZAR TABELA DE ACRESCIMOS DA HOMEOPATIA....:", // 71
    "CALCULAR PRECOS FLORAIS COM BASE NA............:", // 72
    "PRECOS HOM COM ASSOCIACOES COM BASE............:", // 73
    "COR DAS MENSAGENS DOS COMPONENTES..............:", // 74
    "COR USADA NAS MENSAGEM DE SITUACOES ESPECIAIS..:", // 75
    "INCLUIR EXCIPIENTES E VEICULOS NOS ROTULOS.....:", // 76
    "MOSTRAR PRECO NA OM E NA REQUISICAO............:", // 77
    "INCLUIR TEXTO \"PEDIDO\" OU \"ORCAM\" NA REQUISICAO:", // 78
    "MASCARA P/ FORMATACAO DO N.PEDIDO NA REQUISICAO:", // 79
    "OCULTAR BOTAO \"INSERIR\" NA PESQUISA DE MEDICO..:", // 80
    "REPETIR MESMA OBS DA FORMULA AO REPETIR PEDIDO.:", // 81
    "IMPEDIR A REIMPRESSAO DA REQUISICAO............:", // 82
    "FORMA DE INCLUSAO DA EMBALAGEM DA FORMULA......:", // 83
    "PREENCHIMENTO OBRIGATORIO DOS DADOS DO SNGPC...:", // 84
    "ECF UTILIZADO..................................:", // 85
    "MOSTRAR OS EXCIPIENTES IDENTIFICADOS NA FORMULA:", // 86
    "DEFINIR O EXCIPIENTE PELA DOSAGEM..............:", // 87
    "VALOR DESC. P/ FLORAIS COM APENAS UMA ESSENCIA.:", // 88
    "VAL DESC P/ FLORAIS C/ NO MAXIMO 20% DE BRANDY.:", // 89
    "MOSTRAR CAMPO DE SINAL NA TELA DE PEDIDOS......:", // 90
    "MOSTRAR NUM. DOCUMENTO DO CLIENTE NA REQUISICAO:", // 91
    "OBRIGATORIO NOME/TELEFONE DO CLIENTE NO PEDIDO.:", // 92
    "CONSERVANTE ADICION. NAS EMBALAGENS DE CAPSULAS:", // 93
    "CAMINHO ARQ TEXTO PARA ECF CHART...............:", // 94
    "CAMINHO ARQ TEXTO PARA ECF ATS.................:", // 95
    "IP COMPUTADOR QUE GERA COD.SEQ. PARA ECF ATS...:", // 96
    "IP COMPUT. QUE GERA COD.SEQ. P/ ECF SOFTPHARMA.:", // 97
    "SUBST PR.TOT P/ PR.C/.DESC QDO DESC FOR NEGAT..:", // 98
    "VERSAO DO ECF CHART............................:", // 99
    "DAV/ECF ATIVO..................................:", // 100
    "LIMITE DA QUANTIDADE DIARIA DE FORMULAS........:", // 101
    "ORDENAR LIVRO RECEIT. PELO COD. LIVRO..........:", // 102
    "QDE PADRAO DE DIAS PARA PESQUISA DE PEDIDOS....:", // 103
    "TIPO DE IMPRESSORA DA REQUISICAO...............:", // 104
    "DEFINIR EXCIPIENTE PELA PRIORIDADE.............:", // 105
    "UTILIZA CREDIARIO..............................:", // 106
    "INCLUIR TAXA ENTREGA NO DAV DA ATS.............:", // 107
    "OBRIGATORIO INFORMAR PRAZO DURACAO DA FORMULA..:", // 108
    "MOSTRAR OBS SOBRE DOSAGEM FORA DA FAIXA NO OM..:", // 109
    "ALTURA DA PAGINA DA OM.........................:", // 110
    "MARGEM SUPERIOR DA OM..........................:", // 111
    "SALTO FINAL APOS IMPRESSAO DA OM...............:", // 112
    "MODELO DA OM...................................:", // 113
    "FECHAR CAIXA DE DIALOGO APOS IMPRESSAO DA OM...:", // 114
    "EM CASO DE DESDOBR, QDE CAPS A INFORMA NA OM...:", // 115
    "MOSTRAR NOME DA FORMULA PREDEFINIDA NA OM......:", // 116
    "MOSTRAR FICHA TECNICA DO MEDICAMENTO NA OM.....:", // 117
    "MOSTRAR O CONVENIO NA OM.......................:", // 118
    "MOSTRAR INFORM. MEDICAS DO PACIENTE NA OM......:", // 119
    "CONVERTER A UNIDADE ML PARA G NA OM............:", // 120
    "MOSTRAR DENSIDADE DO COMPONENTE NA OM..........:", // 121
    "DESTACA OBS NA OM..............................:", // 122
    "GERA/MOSTRA NA OM LOTES P/ FORM FEITAS EM CONJ.:", // 123
    "IMPRIME UM TRACO HORIZONTAL NO FINAL DA OM.....:", // 124
    "DEIXA ESPACO P/ PREENCH MAN. DE EXCIP E VEICULO:", // 125
    "UTILIZA PARAM DE CONTROLE DE QUALIDADE NA OM...:", // 126
    "DETALHAR EXCIPIENTE DA FORMULA NA OM...........:", // 127
    "TEXTO REFERENTE A QUANTIDADE REAL A SER PESADA.:", // 128
    "VOLUME TOTAL DA FORMULA A SER MOSTRADO NA OM...:", // 129
};

// Checked at compile time: every entry is exactly LabelLength bytes ending in ':', and no two
// entries are equal, so each label maps to one index. An entry left out of the initializer would
// be an empty view and fail the length test, so the table is always full.
constexpr bool labelsWellFormed()
{
    for (size_t i = 0; i < kLabels.size(); ++i) {
        if (kLabels[i].size() != static_cast<size_t>(LabelLength) || kLabels[i].back() != ':')
            return false;
        // Compares each label with all earlier ones, a quadratic pass that costs nothing at run
        // time.
        for (size_t j = 0; j < i; ++j) {
            if (kLabels[i] == kLabels[j])
                return false;
        }
    }
    return true;
}
static_assert(labelsWellFormed(), "every label is 48 characters, ends with ':' and occurs once");

// Built on first call by a function-local static, which C++ initializes only once, even across
// threads. Later calls return the same array.
const std::array<QByteArray, SuiteConfig::LabelCount> &labelBytes()
{
    static const auto bytes = [] {
        std::array<QByteArray, SuiteConfig::LabelCount> result;
        for (size_t i = 0; i < kLabels.size(); ++i)
            result[i] = QByteArray(kLabels[i].data(), static_cast<qsizetype>(kLabels[i].size()));
        return result;
    }();
    return bytes;
}

// Maps each label's bytes to its index for the lookup of a line's first 48 bytes in takeLine.
// Because the labels are unique, no insert replaces another.
const QHash<QByteArray, int> &labelIndex()
{
    static const auto index = [] {
        QHash<QByteArray, int> result;
        const auto &labels = labelBytes();
        for (int i = 0; i < SuiteConfig::LabelCount; ++i)
            result.insert(labels[static_cast<size_t>(i)], i);
        return result;
    }();
    return index;
}

// The label without its padding, as people read it in a message.
QString shortLabel(int index)
{
    // Trailing dots and colons go and inner ones stay, so '...(Preco Min./% Lucro).:' becomes
    // '...(Preco Min./% Lucro)'.
    QByteArray text = SuiteConfig::label(index);
    while (!text.isEmpty() && (text.back() == '.' || text.back() == ':'))
        text.chop(1);
    // Latin-1 widening is enough because every label in the table is plain ASCII.
    return QString::fromLatin1(text);
}

// Only spaces are trimmed; tabs and other blanks stay part of the value.
QByteArrayView trimBlanks(QByteArrayView bytes)
{
    while (!bytes.isEmpty() && bytes.front() == ' ')
        bytes = bytes.sliced(1);
    while (!bytes.isEmpty() && bytes.back() == ' ')
        bytes.chop(1);
    return bytes;
}

// -1 marks a byte that is not a hexadecimal digit, and either letter case is accepted.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A signed decimal that fits in 32 bits, or "$"/"0x" and hexadecimal digits
// read as the 32-bit pattern (how the suite's tools write system colours).
std::optional<qint32> parseWholeNumber(QByteArrayView text)
{
    // The hexadecimal form takes no sign: '-$1' falls through to the decimal branch and fails at
    // '$'.
    if (text.startsWith("$") || text.startsWith("0x") || text.startsWith("0X")) {
        // A prefix with no digits, '$' or '0x' alone, is refused.
        const QByteArrayView digits = text.sliced(text.front() == '$' ? 1 : 2);
        if (digits.isEmpty())
            return std::nullopt;
        quint64 value = 0;
        for (char c : digits) {
            const int d = hexDigit(c);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<quint64>(d);
            // Checked after every digit, so leading zeros pass ('$000000001' is 1) but a ninth
            // significant digit fails. The quint64 cannot overflow before this test stops it.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // The digits are read as a bit pattern, so '$FFFFFFFF' gives -1.
        return static_cast<qint32>(static_cast<quint32>(value));
    }
    bool negative = false;
    if (!text.isEmpty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text = text.sliced(1);
    }
    // A lone sign or an empty value is not a number.
    if (text.isEmpty())
        return std::nullopt;
    // The magnitude allowed depends on the sign: 2147483648 after '-', 2147483647 otherwise. So
    // '-2147483648' is accepted and '2147483648' is not.
    const qint64 limit = negative ? -static_cast<qint64>(std::numeric_limits<qint32>::min())
                                  : std::numeric_limits<qint32>::max();
    qint64 value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negating after the loop reaches the most negative value without ever holding +2147483648 in
    // 32 bits.
    return static_cast<qint32>(negative ? -value : value);
}

QString fileErrorReason(const QIODevice &device)
{
    // A device that is not a file reports as a plain read error.
    const auto *file = qobject_cast<const QFileDevice *>(&device);
    switch (file ? file->error() : QFileDevice::ReadError) {
    case QFileDevice::PermissionsError:
        return QStringLiteral("sem permissão de leitura");
    case QFileDevice::ResourceError:
        return QStringLiteral("recursos do sistema esgotados");
    case QFileDevice::OpenError:
        return QStringLiteral("o arquivo não pôde ser aberto");
    default:
        return QStringLiteral("erro de leitura");
    }
}

} // namespace

QString SuiteConfig::missingFileMessage()
{
    return QStringLiteral("Arquivo MIROVANT.INI não encontrado. Execute o programa Zelquor.exe para criá-lo.");
}

const QByteArray &SuiteConfig::label(int index)
{
    // Callers must pass 0 to LabelCount - 1, and the assertion checks that only in debug builds.
    Q_ASSERT(index >= 0 && index < LabelCount);
    return labelBytes()[static_cast<size_t>(index)];
}

// The most characters of a value that takeLine keeps after trimming. The three named settings keep
// the full 60, indexes 1 to 3 keep 40, index 6 keeps 3 and every other label 30. A 45-character
// value under index 1 is stored as its first 40.
int SuiteConfig::width(int index)
{
    switch (index) {
    case CentralServer:
    case BackupPath:
    case ScreenColour:
        return static_cast<int>(ValueLength);
    case 1: // workstation address
    case 2: // local backup address
    case 3: // central backup address
        return 40;
    case 6: // activity log
        return 3;
    default:
        return 30;
    }
}

// The given colour stands until a line with the screen-colour label is read, so it survives a
// missing file or a file without that line.
SuiteConfig::SuiteConfig(qint32 initialScreenColour) : m_screenColour(initialScreenColour) {}

std::optional<SuiteConfig::ReadError> SuiteConfig::read(QIODevice &device)
{
    // The file name serves both as the name inside value messages and as the place named in open
    // and read failures.
    return readLines(device, fileName(), fileName());
}

std::optional<SuiteConfig::ReadError> SuiteConfig::readLines(QIODevice &device, const QString &name,
                                                              const QString &where)
{
    if (!device.isOpen() && !device.open(QIODevice::ReadOnly)) {
        return ReadError{QStringLiteral("InputError"),
                         QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(where, fileErrorReason(device)),
                         0};
    }

    // Editors that save as UTF-8 put a byte-order mark first; left there, it
    // would hide the first line's label.
    if (device.peek(3) == QByteArrayLiteral("\xEF\xBB\xBF"))
        device.skip(3);

    // Only the first 109 bytes of a line matter, so a line of any length costs
    // no more memory than that; the rest is skipped as it streams past.
    QByteArray line;
    line.reserve(UsefulLength);
    // inLine marks text after the last line end, so a final line with no terminator is still
    // taken. afterCr survives across reads, so a CR LF split between two chunks still ends one
    // line.
    bool inLine = false;
    bool afterCr = false;
    qint64 lineNumber = 0;
    // A 64 KiB buffer on the stack, refilled until read returns 0.
    char chunk[64 * 1024];
    for (;;) {
        const qint64 got = device.read(chunk, sizeof chunk);
        // A failed read names the line being read, one past the last complete one.
        if (got < 0) {
            return ReadError{QStringLiteral("InputError"),
                             QStringLiteral("Falha ao ler o arquivo %1 na linha %2: %3.")
                                 .arg(where, QString::number(lineNumber + 1), fileErrorReason(device)),
                             lineNumber + 1};
        }
        if (got == 0)
            break;
        for (qint64 i = 0; i < got; ++i) {
            const char c = chunk[i];
            if (afterCr) {
                afterCr = false;
                if (c == '\n')
                    continue; // the LF of a CR LF pair
            }
            if (c == '\r' || c == '\n') {
                afterCr = c == '\r';
                // The first error stops the read, and settings taken from earlier lines stay
                // stored.
                if (auto error = takeLine(line, ++lineNumber, name))
                    return error;
                line.clear();
                inLine = false;
                continue;
            }
            inLine = true;
            // Bytes past the kept length still belong to the line but are dropped.
            if (line.size() < UsefulLength)
                line.append(c);
        }
    }
    if (inLine)
        return takeLine(line, ++lineNumber, name);
    return std::nullopt;
}

std::optional<SuiteConfig::ReadError> SuiteConfig::takeLine(const QByteArray &line, qint64 lineNumber,
                                                             const QString &name)
{
    // A line shorter than a label, or one whose label is not in the table, is ignored without
    // error.
    if (line.size() < LabelLength)
        return std::nullopt;
    // fromRawData wraps the first 48 bytes without copying them, only for the hash lookup.
    const auto found = labelIndex().constFind(QByteArray::fromRawData(line.constData(), LabelLength));
    if (found == labelIndex().cend())
        return std::nullopt;
    const int index = found.value();
    // A line of 48 or 49 bytes has no value bytes, so the setting is stored empty and still counts
    // as set.
    QByteArrayView raw = line.size() > ValueStart ? QByteArrayView(line).sliced(ValueStart) : QByteArrayView();
    // The other programs hand values on as C strings, where a NUL ends them;
    // cut here, every use of the value (connection, messages) sees the same.
    if (const qsizetype nul = raw.indexOf('\0'); nul >= 0)
        raw = raw.first(nul);
    const QByteArrayView cleaned = trimBlanks(raw);

    // The screen colour is kept as a number. A value that does not parse ends the whole read with
    // a ConvertError naming the line.
    if (index == ScreenColour) {
        const auto colour = parseWholeNumber(cleaned);
        if (!colour) {
            return ReadError{QStringLiteral("ConvertError"),
                             // One arg() call: a '%' in the value must not be taken for a placeholder.
                             QStringLiteral("'%1' não é um número inteiro válido (linha %2 de %3: %4).")
                                 .arg(win1252::decode(cleaned), QString::number(lineNumber), name,
                                      shortLabel(index)),
                             lineNumber};
        }
        m_screenColour = *colour;
    } else {
        // The value is cut in bytes before decoding. Windows-1252 uses one byte per character, so
        // the width is also a character count.
        const qsizetype kept = qMin(cleaned.size(), qsizetype(width(index)));
        m_values[static_cast<size_t>(index)] = win1252::decode(cleaned.first(kept));
    }
    // A later line with the same label overwrites the value and leaves it set.
    m_set[static_cast<size_t>(index)] = true;
    return std::nullopt;
}

SuiteConfig::FileStatus SuiteConfig::readFile(const QString &path, std::optional<ReadError> *error)
{
    std::optional<ReadError> result;
    const QFileInfo info(path);
    // No path, or nothing at it, gives Missing with any earlier error cleared. Every other
    // outcome, a failed open included, gives Read, with the error, if any, put into *error when
    // error is non-null.
    if (path.isEmpty() || !info.exists()) {
        if (error)
            *error = std::nullopt;
        return FileStatus::Missing;
    }
    const QString where = QDir::toNativeSeparators(path);
    QFile file(path);
    if (info.isDir()) {
        result = ReadError{QStringLiteral("InputError"),
                           QStringLiteral("Não foi possível abrir o arquivo %1: é uma pasta, não um arquivo.").arg(where),
                           0};
    } else if (!file.open(QIODevice::ReadOnly)) {
        // Qt files a refused open(2) as a plain OpenError, so ask the file system why.
        const QString reason = info.isReadable() ? fileErrorReason(file) : QStringLiteral("sem permissão de leitura");
        result = ReadError{QStringLiteral("InputError"),
                           QStringLiteral("Não foi possível abrir o arquivo %1: %2.").arg(where, reason), 0};
    } else {
        // Value messages name only the file, while open and read failures show the whole native
        // path.
        result = readLines(file, info.fileName(), where);
    }
    if (error)
        *error = std::move(result);
    return FileStatus::Read;
}

// The colour comes back as decimal text whatever form the file used, so '$FF' reads as '255'.
QString SuiteConfig::value(int index) const
{
    if (index == ScreenColour)
        return QString::number(m_screenColour);
    return m_values[static_cast<size_t>(index)];
}

// One line per set setting, in table order rather than file order: the label with its padding and
// colon, a space, then the value as value() gives it.
QStringList SuiteConfig::describeSetValues() const
{
    QStringList lines;
    for (int i = 0; i < LabelCount; ++i) {
        if (isSet(i))
            lines.append(QString::fromLatin1(label(i)) + QLatin1Char(' ') + value(i));
    }
    return lines;
}

} // namespace cadv
