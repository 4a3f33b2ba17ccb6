<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Assistent zur Vorbereitung der SSL-Zertifikatsspeicher für die Migration</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Zertifikatsspeicher</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Verwendet von</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Warteschlangenmanager</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Bereit zur Migration</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Befehlsfehler</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Nicht berechtigt</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Datei nicht gefunden</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Datei leer</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Fehler beim Öffnen der Datei</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Nicht genügend Arbeitsspeicher</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Kette unvollständig</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Windows-Fehler</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Nicht geprüft</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Zertifikatsspeicherdateien</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Tessel-Client</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Nicht verwendet]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Doppelte Zertifikatsspeicherdatei ausgewählt</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Die Zertifikatsspeicherdatei ist bereits ausgewählt.

Eine Zertifikatsspeicherdatei kann nicht für mehr als einen Warteschlangenmanager oder Client migriert werden.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Hilfethema nicht gefunden</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>Das angeforderte Hilfethema wurde nicht gefunden.
Weitere Unterstützung finden Sie in den Handbüchern zu Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Zertifikatsspeicherdatei nicht angenommen</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>Die Zertifikatsspeicherdatei „%1“ kann nicht in die Liste der Speicherdateien aufgenommen werden: %2.

Bitte wählen Sie eine Speicherdatei, deren Pfad weder ein Komma noch einen Zeilenumbruch enthält.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Liste der Speicherdateien nicht gespeichert</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>Die Liste der Zertifikatsspeicherdateien konnte nicht unter „%1“ gespeichert werden: %2.

Die angezeigten Status wurden für die Migration nicht festgehalten.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Zertifikatsspeicher %1 von %2 wird geprüft:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>der Pfad ist leer</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>der Pfad enthält ein Komma</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>der Pfad enthält einen Zeilenumbruch</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>der Pfad enthält ein NUL-Zeichen</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>der Pfad enthält ein Zeichen jenseits von U+00FF, das die Listendatei nicht aufnehmen kann</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>es handelt sich um einen symbolischen Link</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>es handelt sich nicht um eine reguläre Datei</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>der bisherige Inhalt der Datei konnte nicht wiederhergestellt werden</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Einträge nicht in der Liste der Speicherdateien</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>Die Liste der Zertifikatsspeicherdateien kann die folgenden Einträge nicht festhalten; sie werden daher nicht migriert:

%1

Der Name eines Warteschlangenmanagers, der ein Komma, einen Zeilenumbruch oder ein Zeichen jenseits von U+00FF enthält, kann nicht festgehalten werden.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Zurück</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Vorwärts</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Startseite</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Einführung</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Auf dieser Seite wird die Aufgabe dieses Assistenten vorgestellt</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Zertifikatsspeicher der Warteschlangenmanager angeben</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Geben Sie die Zertifikatsspeicher an, die die einzelnen Warteschlangenmanager auf diesem Computer verwenden</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Zertifikatsspeicher der Corvane Tessel-Clients angeben</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Geben Sie die Zertifikatsspeicher an, die die einzelnen Corvane Tessel-Clients auf diesem Computer verwenden</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Zertifikatsspeicher prüfen</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Prüfen Sie, ob die angegebenen Zertifikatsspeicher für die Migration bereit sind.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistent zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Willkommen beim Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Mit diesem Assistenten prüfen Sie, ob die SSL-Zertifikatsspeicher von Corvane Tessel für Windows Version 5.3 für die Migration bereit sind, wenn Version 7.0 installiert wird.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Diese Speicher enthalten die Zertifikate, die Warteschlangenmanager und Clients für SSL-Verbindungen verwenden.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Wenn auf diesem Computer weder ein Warteschlangenmanager noch ein Client SSL-Verbindungen verwendet oder wenn Sie Ihre SSL-Zertifikatsspeicher nicht migrieren möchten, klicken Sie auf „Abbrechen“.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Klicken Sie auf „Weiter“, um fortzufahren.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistent zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel für Windows Version 7.0 speichert SSL-Zertifikate in Keystrand-Schlüsselrepository-Dateien.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Diese Dateien können gefüllt werden, indem die vorhandenen SSL-Zertifikate aus den Microsoft-Zertifikatsspeicherdateien (.sto) übertragen werden, in denen sie in Version 5.3 gespeichert waren.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Für diese Übertragung müssen die Zertifikatsspeicherdateien vollständige Ketten der Ausstellerzertifikate enthalten (weitere Einzelheiten erhalten Sie über „Weitere Informationen“).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>Auf den folgenden Seiten können Sie prüfen, ob Ihre vorhandenen Microsoft-Zertifikatsspeicherdateien für die Übertragung geeignet sind.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>Weitere &amp;Informationen...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistent zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Fertigstellen des Assistenten zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Sie haben den Assistenten zur Vorbereitung der SSL-Zertifikatsspeicherdateien für die Migration abgeschlossen. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Alle angegebenen SSL-Zertifikatsspeicherdateien sind für die Migration bereit, wenn Corvane Tessel Version 7.0 installiert wird.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistent zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Warteschlangenmanager und ihre Zertifikatsspeicher</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Speicher suchen...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>Warteschlangenmanager verwendet kein SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Hinweise zum Auffinden der von Corvane Tessel verwendeten Zertifikatsspeicher erhalten Sie über „Weitere Informationen“</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>Weitere &amp;Informationen...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistent zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Zertifikatsspeicher der Clients</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Entfernen</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Hinweise zum Auffinden der von Corvane Tessel verwendeten Zertifikatsspeicher erhalten Sie über „Weitere Informationen“</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>Weitere &amp;Informationen...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistent zum Prüfen der Corvane Tessel-Zertifikatsspeicher</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Zertifikatsspeicher und ihr Status</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Details...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>&amp;Erneut prüfen</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Wenn der Status eines Zertifikatsspeichers nicht „Bereit zur Migration“ lautet, müssen Sie Korrekturmaßnahmen ergreifen, bevor Sie Corvane Tessel Version 7.0 installieren.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Weitere Hinweise erhalten Sie über „Weitere Informationen“</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>Weitere &amp;Informationen...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Dateidetails</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Details zur Datei:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Ausgabe der Prüfung</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
