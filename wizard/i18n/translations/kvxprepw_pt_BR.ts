<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pt_BR" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Assistente para preparar os repositórios de certificados SSL para a migração</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Repositório de certificados</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Usado por</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Gerenciador de filas</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Pronto para migração</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Erro de comando</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Não autorizado</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Arquivo não encontrado</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Arquivo vazio</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Erro ao abrir o arquivo</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Memória insuficiente</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Cadeia incompleta</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Erro do Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Não testado</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Arquivos de repositório de certificados</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Cliente Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Não usado]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Arquivo de repositório de certificados duplicado</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>O arquivo de repositório de certificados já está selecionado.

Um arquivo de repositório de certificados não pode ser migrado para uso por mais de um gerenciador de filas ou cliente.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Tópico da Ajuda não encontrado</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>Não foi possível localizar o tópico da Ajuda solicitado.
Para obter mais assistência, consulte os manuais do Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Arquivo de repositório de certificados não aceito</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>O arquivo de repositório de certificados “%1” não pode ser registrado na lista de arquivos de repositório: %2.

Escolha um arquivo de repositório cujo caminho não contenha vírgulas nem quebras de linha.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Lista de arquivos de repositório não salva</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>Não foi possível salvar a lista de arquivos de repositório de certificados em “%1”: %2.

Os status exibidos não foram registrados para a migração.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Verificando o repositório de certificados %1 de %2:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>o caminho está vazio</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>o caminho contém uma vírgula</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>o caminho contém uma quebra de linha</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>o caminho contém um caractere NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>o caminho contém um caractere acima de U+00FF, que o arquivo da lista não pode armazenar</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>é um link simbólico</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>não é um arquivo comum</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>não foi possível restaurar seu conteúdo anterior</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Entradas excluídas da lista de arquivos de repositório</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>A lista de arquivos de repositório de certificados não pode registrar as entradas a seguir; por isso, elas não serão migradas:

%1

Não é possível registrar o nome de um gerenciador de filas que contenha uma vírgula, uma quebra de linha ou um caractere acima de U+00FF.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Voltar</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Avançar</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Início</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Fechar</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Ajuda</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Introdução</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Esta página apresenta a tarefa realizada por este assistente</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Identificar os repositórios de certificados dos gerenciadores de filas</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Identifique os repositórios de certificados usados por cada gerenciador de filas deste computador</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Identificar os repositórios de certificados dos clientes do Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Identifique os repositórios de certificados usados por cada cliente do Corvane Tessel deste computador</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Verificar os repositórios de certificados</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Verifique se os repositórios de certificados identificados estão prontos para migração.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Bem-vindo ao Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Este assistente ajuda você a verificar se os repositórios de certificados SSL usados pelo Corvane Tessel para Windows versão 5.3 estão prontos para migração quando a versão 7.0 for instalada.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Esses repositórios contêm os certificados usados pelos gerenciadores de filas e pelos clientes ao estabelecer conexões SSL.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Se nenhum gerenciador de filas ou cliente deste computador usar conexões SSL, ou se você não pretende migrar seus repositórios de certificados SSL, clique em “Cancelar”.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Para continuar, clique em “Próximo”.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>O Corvane Tessel para Windows versão 7.0 armazena os certificados SSL em arquivos de repositório de chaves do Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Esses arquivos podem ser preenchidos com a transferência dos certificados SSL existentes dos arquivos de repositório de certificados da Microsoft (.sto) nos quais eles eram armazenados na versão 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Essa transferência exige que os arquivos de repositório de certificados contenham as cadeias completas de certificados dos emissores (para obter mais detalhes, clique em “Mais informações”).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>As próximas páginas permitem verificar se os seus arquivos de repositório de certificados da Microsoft são adequados para a transferência.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Mais informações...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Concluindo o Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Você concluiu o Assistente para preparar os arquivos de repositório de certificados SSL para a migração. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Todos os arquivos de repositório de certificados SSL identificados estão prontos para migração quando o Corvane Tessel versão 7.0 for instalado.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Gerenciadores de filas e seus repositórios de certificados</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Localizar repositório...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>O gerenciador de filas não usa SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Para obter orientações sobre como localizar os repositórios de certificados usados pelo Corvane Tessel, clique em “Mais informações”</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Mais informações...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Repositórios de certificados dos clientes</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>&amp;Adicionar...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Remover</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Para obter orientações sobre como localizar os repositórios de certificados usados pelo Corvane Tessel, clique em “Mais informações”</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Mais informações...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistente para verificar os repositórios de certificados do Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Repositórios de certificados e seus status</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Detalhes...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>&amp;Testar novamente</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Se o status de algum repositório de certificados não for “Pronto para migração”, você precisará tomar medidas corretivas antes de instalar o Corvane Tessel versão 7.0.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Para obter mais orientações, clique em “Mais informações”</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Mais informações...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Detalhes do arquivo</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Detalhes do arquivo:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Resultado da verificação</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
