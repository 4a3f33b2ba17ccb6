<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Procedura guidata di preparazione degli archivi certificati SSL per la migrazione</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Archivio certificati</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Stato</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Utilizzato da</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Gestore code</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Pronto per la migrazione</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Errore di comando</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Non autorizzato</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>File non trovato</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>File vuoto</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Errore di apertura del file</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Memoria insufficiente</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Catena incompleta</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Errore di Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Non verificato</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>File di archivio certificati</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Client Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Non utilizzato]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>File di archivio certificati duplicato</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Il file di archivio certificati è già selezionato.

Un file di archivio certificati non può essere migrato per l&apos;uso con più di un gestore code o client.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Argomento della guida non trovato</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>Impossibile trovare l&apos;argomento della guida richiesto.
Per ulteriore assistenza, consultare i manuali di Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>File di archivio certificati non accettato</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>Impossibile registrare il file di archivio certificati “%1” nell&apos;elenco dei file di archivio: %2.

Scegliere un file di archivio il cui percorso non contenga virgole né interruzioni di riga.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Elenco dei file di archivio non salvato</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>Impossibile salvare l&apos;elenco dei file di archivio certificati in “%1”: %2.

Gli stati visualizzati non sono stati registrati per la migrazione.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Verifica dell&apos;archivio certificati %1 di %2 in corso:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>il percorso è vuoto</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>il percorso contiene una virgola</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>il percorso contiene un&apos;interruzione di riga</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>il percorso contiene un carattere NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>il percorso contiene un carattere oltre U+00FF, che il file dell&apos;elenco non può memorizzare</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>è un collegamento simbolico</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>non è un file regolare</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>non è stato possibile ripristinarne il contenuto precedente</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Voci escluse dall&apos;elenco dei file di archivio</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>L&apos;elenco dei file di archivio certificati non può registrare le voci seguenti, che quindi non verranno migrate:

%1

Il nome di un gestore code che contiene una virgola, un&apos;interruzione di riga o un carattere oltre U+00FF non può essere registrato.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Indietro</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Avanti</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Pagina iniziale</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Guida</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Introduzione</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Questa pagina presenta l&apos;attività svolta da questa procedura guidata</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Identificare gli archivi certificati dei gestori code</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Identificare gli archivi certificati utilizzati da ciascun gestore code di questo computer</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Identificare gli archivi certificati dei client Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Identificare gli archivi certificati utilizzati da ciascun client Corvane Tessel di questo computer</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Verificare gli archivi certificati</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Verificare che gli archivi certificati identificati siano pronti per la migrazione.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Benvenuti nella procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Questa procedura guidata consente di verificare che gli archivi certificati SSL utilizzati da Corvane Tessel per Windows versione 5.3 siano pronti per la migrazione quando verrà installata la versione 7.0.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Questi archivi contengono i certificati utilizzati dai gestori code e dai client per stabilire connessioni SSL.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Se nessun gestore code o client di questo computer utilizza connessioni SSL, oppure se non si intende migrare gli archivi certificati SSL, fare clic su “Annulla”.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Per continuare, fare clic su “Successivo”.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel per Windows versione 7.0 conserva i certificati SSL in file di repository delle chiavi Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Questi file possono essere popolati trasferendo i certificati SSL esistenti dai file di archivio certificati Microsoft (.sto) in cui erano memorizzati nella versione 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Questo trasferimento richiede che i file di archivio certificati contengano le catene complete dei certificati delle autorità emittenti (per ulteriori dettagli fare clic su “Altre informazioni”).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>Nelle pagine seguenti è possibile verificare che i file di archivio certificati Microsoft esistenti siano adatti al trasferimento.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>Altre &amp;informazioni...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Completamento della procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>La procedura guidata di preparazione dei file di archivio certificati SSL per la migrazione è stata completata. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Tutti i file di archivio certificati SSL identificati sono pronti per la migrazione quando verrà installato Corvane Tessel versione 7.0.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Gestori code e relativi archivi certificati</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Individua archivio...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>Il gestore code non utilizza SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Per suggerimenti su come individuare gli archivi certificati utilizzati da Corvane Tessel, fare clic su “Altre informazioni”</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>Altre &amp;informazioni...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Archivi certificati dei client</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>&amp;Aggiungi...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Rimuovi</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Per suggerimenti su come individuare gli archivi certificati utilizzati da Corvane Tessel, fare clic su “Altre informazioni”</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>Altre &amp;informazioni...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Procedura guidata di verifica degli archivi certificati di Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Archivi certificati e relativo stato</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Dettagli...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>&amp;Ripeti verifica</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Se lo stato di un archivio certificati non è “Pronto per la migrazione”, sarà necessario intervenire per correggerlo prima di installare Corvane Tessel versione 7.0.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Per ulteriori suggerimenti fare clic su “Altre informazioni”</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>Altre &amp;informazioni...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Dettagli file</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Dettagli del file:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Risultato della verifica</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
