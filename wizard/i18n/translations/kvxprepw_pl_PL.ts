<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="pl_PL" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Kreator przygotowania magazynów certyfikatów SSL do migracji</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Magazyn certyfikatów</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Stan</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Używany przez</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Menedżer kolejek</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Gotowy do migracji</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Błąd polecenia</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Brak uprawnień</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Nie znaleziono pliku</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Plik jest pusty</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Błąd otwierania pliku</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Za mało pamięci</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Niekompletny łańcuch</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Błąd systemu Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Niesprawdzony</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Pliki magazynów certyfikatów</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Klient Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Nieużywany]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Plik magazynu certyfikatów wybrany dwukrotnie</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Ten plik magazynu certyfikatów jest już wybrany.

Plik magazynu certyfikatów można migrować tylko dla jednego menedżera kolejek lub klienta.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Nie znaleziono tematu pomocy</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>Nie można odnaleźć żądanego tematu pomocy.
Aby uzyskać dalszą pomoc, zapoznaj się z podręcznikami Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Plik magazynu certyfikatów nie został przyjęty</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>Nie można umieścić pliku magazynu certyfikatów „%1” na liście plików magazynów: %2.

Wybierz plik magazynu, którego ścieżka nie zawiera przecinka ani podziału wiersza.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Nie zapisano listy plików magazynów</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>Nie można zapisać listy plików magazynów certyfikatów w pliku „%1”: %2.

Wyświetlone stany nie zostały zarejestrowane na potrzeby migracji.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Sprawdzanie magazynu certyfikatów %1 z %2:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>ścieżka jest pusta</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>ścieżka zawiera przecinek</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>ścieżka zawiera podział wiersza</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>ścieżka zawiera znak NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>ścieżka zawiera znak o kodzie powyżej U+00FF, którego nie można zapisać w pliku listy</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>jest to dowiązanie symboliczne</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>nie jest to zwykły plik</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>nie udało się przywrócić jego poprzedniej zawartości</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Pozycje pominięte na liście plików magazynów</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>Na liście plików magazynów certyfikatów nie można zarejestrować następujących pozycji, dlatego nie zostaną one poddane migracji:

%1

Nie można zarejestrować nazwy menedżera kolejek zawierającej przecinek, podział wiersza lub znak o kodzie powyżej U+00FF.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Wstecz</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Dalej</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Strona główna</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Zamknij</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Pomoc</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Wprowadzenie</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Na tej stronie przedstawiono zadanie, które wykona ten kreator</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Wskazanie magazynów certyfikatów menedżerów kolejek</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Wskaż magazyny certyfikatów używane przez poszczególne menedżery kolejek na tym komputerze</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Wskazanie magazynów certyfikatów klientów Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Wskaż magazyny certyfikatów używane przez poszczególnych klientów Corvane Tessel na tym komputerze</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Sprawdzanie magazynów certyfikatów</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Sprawdź, czy wskazane magazyny certyfikatów są gotowe do migracji.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kreator sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Witamy w kreatorze sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Kreator sprawdzi, czy magazyny certyfikatów SSL używane przez Corvane Tessel 5.3 dla systemu Windows są gotowe do migracji podczas instalacji wersji 7.0.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Magazyny te zawierają certyfikaty, których menedżery kolejek i klienci używają do nawiązywania połączeń SSL.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Jeśli żaden menedżer kolejek ani klient na tym komputerze nie używa połączeń SSL lub nie zamierzasz migrować magazynów certyfikatów SSL, kliknij przycisk „Anuluj”.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Aby kontynuować, kliknij przycisk „Dalej”.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kreator sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel dla systemu Windows w wersji 7.0 przechowuje certyfikaty SSL w plikach repozytorium kluczy Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Pliki te można wypełnić, przenosząc do nich istniejące certyfikaty SSL z plików magazynów certyfikatów Microsoft (.sto), w których były przechowywane w wersji 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Takie przeniesienie wymaga, aby pliki magazynów certyfikatów zawierały pełne łańcuchy certyfikatów wystawców (szczegóły można uzyskać, klikając przycisk „Więcej informacji”).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>Na kolejnych stronach można sprawdzić, czy istniejące pliki magazynów certyfikatów Microsoft nadają się do przeniesienia.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>Więcej &amp;informacji...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kreator sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kończenie pracy kreatora sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Kreator przygotowania plików magazynów certyfikatów SSL do migracji zakończył pracę. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Wszystkie wskazane pliki magazynów certyfikatów SSL są gotowe do migracji podczas instalacji Corvane Tessel w wersji 7.0.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kreator sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Menedżery kolejek i ich magazyny certyfikatów</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Znajdź magazyn...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>Menedżer kolejek nie używa SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Aby dowiedzieć się, jak odnaleźć magazyny certyfikatów używane przez Corvane Tessel, kliknij przycisk „Więcej informacji”</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>Więcej &amp;informacji...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kreator sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Magazyny certyfikatów klientów</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>Dod&amp;aj...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Usuń</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Aby dowiedzieć się, jak odnaleźć magazyny certyfikatów używane przez Corvane Tessel, kliknij przycisk „Więcej informacji”</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>Więcej &amp;informacji...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Kreator sprawdzania magazynów certyfikatów Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Magazyny certyfikatów i ich stan</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Szczegóły...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>Sprawdź &amp;ponownie</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Jeśli stan któregokolwiek magazynu certyfikatów jest inny niż „Gotowy do migracji”, przed zainstalowaniem Corvane Tessel w wersji 7.0 należy podjąć działania naprawcze.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Aby uzyskać więcej wskazówek, kliknij przycisk „Więcej informacji”</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>Więcej &amp;informacji...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Szczegóły pliku</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Szczegóły pliku:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Wynik sprawdzania</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
