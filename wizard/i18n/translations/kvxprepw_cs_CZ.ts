<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="cs_CZ" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Průvodce přípravou úložišť certifikátů SSL na migraci</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Úložiště certifikátů</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Stav</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Používá</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Správce front</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Připraveno k migraci</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Chyba příkazu</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Nedostatečné oprávnění</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Soubor nebyl nalezen</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Soubor je prázdný</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Chyba při otevírání souboru</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Nedostatek paměti</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Neúplný řetěz</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Chyba systému Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Nezkontrolováno</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Soubory úložišť certifikátů</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Klient Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Nepoužívá se]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Vybrán duplicitní soubor úložiště certifikátů</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Tento soubor úložiště certifikátů je již vybrán.

Soubor úložiště certifikátů lze migrovat pouze pro jednoho správce front nebo klienta.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Téma nápovědy nebylo nalezeno</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>Požadované téma nápovědy nebylo nalezeno.
Další pomoc naleznete v příručkách k produktu Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Soubor úložiště certifikátů nebyl přijat</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>Soubor úložiště certifikátů „%1“ nelze zaznamenat do seznamu souborů úložišť: %2.

Vyberte soubor úložiště, jehož cesta neobsahuje čárku ani zalomení řádku.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Seznam souborů úložišť nebyl uložen</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>Seznam souborů úložišť certifikátů se nepodařilo uložit do souboru „%1“: %2.

Zobrazené stavy nebyly pro migraci zaznamenány.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Kontroluje se úložiště certifikátů %1 z %2:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>cesta je prázdná</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>cesta obsahuje čárku</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>cesta obsahuje zalomení řádku</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>cesta obsahuje znak NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>cesta obsahuje znak s kódem nad U+00FF, který nelze do souboru seznamu uložit</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>jde o symbolický odkaz</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>nejde o běžný soubor</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>jeho předchozí obsah se nepodařilo obnovit</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Položky vynechané ze seznamu souborů úložišť</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>Do seznamu souborů úložišť certifikátů nelze zaznamenat následující položky, a proto nebudou migrovány:

%1

Název správce front, který obsahuje čárku, zalomení řádku nebo znak s kódem nad U+00FF, nelze zaznamenat.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Zpět</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Vpřed</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Domů</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Zavřít</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Nápověda</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Úvod</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Tato stránka představuje úlohu, kterou průvodce provede</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Určení úložišť certifikátů správců front</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Určete úložiště certifikátů, která používají jednotliví správci front v tomto počítači</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Určení úložišť certifikátů klientů Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Určete úložiště certifikátů, která používají jednotliví klienti Corvane Tessel v tomto počítači</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Kontrola úložišť certifikátů</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Zkontrolujte, zda jsou určená úložiště certifikátů připravena k migraci.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Vítá vás Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Průvodce zkontroluje, zda jsou úložiště certifikátů SSL produktu Corvane Tessel pro Windows verze 5.3 připravena k migraci při instalaci verze 7.0.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Tato úložiště obsahují certifikáty, které správci front a klienti používají při navazování připojení SSL.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Pokud v tomto počítači žádný správce front ani klient nepoužívá připojení SSL nebo nechcete úložiště certifikátů SSL migrovat, klikněte na tlačítko „Zrušit“.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Chcete-li pokračovat, klikněte na tlačítko „Další“.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel pro Windows verze 7.0 ukládá certifikáty SSL do souborů úložiště klíčů Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Tyto soubory lze naplnit přenesením stávajících certifikátů SSL ze souborů úložišť certifikátů Microsoft (.sto), ve kterých byly uloženy ve verzi 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Přenos vyžaduje, aby soubory úložišť certifikátů obsahovaly úplné řetězy certifikátů vystavitelů (podrobnosti zobrazíte kliknutím na tlačítko „Další informace“).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>Na následujících stránkách můžete zkontrolovat, zda jsou stávající soubory úložišť certifikátů Microsoft vhodné k přenosu.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>Další &amp;informace...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Dokončení Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Dokončili jste práci s Průvodcem přípravou souborů úložišť certifikátů SSL na migraci. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Všechny určené soubory úložišť certifikátů SSL jsou připraveny k migraci při instalaci produktu Corvane Tessel verze 7.0.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Správci front a jejich úložiště certifikátů</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Najít úložiště...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>Správce front nepoužívá SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Rady, jak najít úložiště certifikátů používaná produktem Corvane Tessel, zobrazíte kliknutím na tlačítko „Další informace“</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>Další &amp;informace...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Úložiště certifikátů klientů</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>&amp;Přidat...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Odebrat</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Rady, jak najít úložiště certifikátů používaná produktem Corvane Tessel, zobrazíte kliknutím na tlačítko „Další informace“</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>Další &amp;informace...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Průvodce kontrolou úložišť certifikátů Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Úložiště certifikátů a jejich stav</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Podrobnosti...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>&amp;Opakovat kontrolu</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Pokud stav některého úložiště certifikátů není „Připraveno k migraci“, musíte před instalací produktu Corvane Tessel verze 7.0 provést nápravná opatření.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Další rady zobrazíte kliknutím na tlačítko „Další informace“</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>Další &amp;informace...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Podrobnosti o souboru</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Podrobnosti o souboru:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Výstup kontroly</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
