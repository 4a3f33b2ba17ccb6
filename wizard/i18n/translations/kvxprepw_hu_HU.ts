<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hu_HU" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Az SSL-tanúsítványtárolók migrálását előkészítő varázsló</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Tanúsítványtároló</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Állapot</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Használja</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Sorkezelő</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Migrálásra kész</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Parancshiba</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Nincs jogosultság</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>A fájl nem található</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>A fájl üres</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Fájlmegnyitási hiba</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Nincs elég memória</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Hiányos lánc</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Windows-hiba</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Nincs ellenőrizve</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Tanúsítványtároló-fájlok</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Tessel-ügyfél</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Nincs használatban]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Ismétlődő tanúsítványtároló-fájl</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Ez a tanúsítványtároló-fájl már ki van választva.

Egy tanúsítványtároló-fájl csak egyetlen sorkezelő vagy ügyfél számára migrálható.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>A súgótémakör nem található</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>A kért súgótémakör nem található.
További segítséget a Corvane Tessel kézikönyveiben talál.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>A tanúsítványtároló-fájl nem fogadható el</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>A(z) „%1” tanúsítványtároló-fájl nem vehető fel a tárolófájlok listájára: %2.

Válasszon olyan tárolófájlt, amelynek elérési útja nem tartalmaz sem vesszőt, sem sortörést.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Nem sikerült menteni a tárolófájlok listáját</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>A tanúsítványtároló-fájlok listáját nem sikerült a(z) „%1” fájlba menteni: %2.

A megjelenített állapotok nem lettek rögzítve a migráláshoz.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Tanúsítványtároló ellenőrzése (%1/%2):
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>az elérési út üres</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>az elérési út vesszőt tartalmaz</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>az elérési út sortörést tartalmaz</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>az elérési út NUL-karaktert tartalmaz</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>az elérési út U+00FF feletti karaktert tartalmaz, amelyet a listafájl nem tud tárolni</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>ez egy szimbolikus link</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>ez nem szabályos fájl</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>a korábbi tartalmát nem sikerült visszaállítani</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>A tárolófájlok listájából kimaradt bejegyzések</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>A tanúsítványtároló-fájlok listája nem tudja rögzíteni az alábbi bejegyzéseket, ezért ezek nem lesznek migrálva:

%1

Nem rögzíthető az a sorkezelőnév, amely vesszőt, sortörést vagy U+00FF feletti karaktert tartalmaz.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Vissza</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Előre</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Kezdőlap</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Bezárás</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Súgó</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Bevezetés</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Ez az oldal bemutatja a varázsló által elvégzendő feladatot</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>A sorkezelők tanúsítványtárolóinak azonosítása</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Azonosítsa a számítógép egyes sorkezelői által használt tanúsítványtárolókat</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>A Corvane Tessel-ügyfelek tanúsítványtárolóinak azonosítása</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Azonosítsa a számítógép egyes Corvane Tessel-ügyfelei által használt tanúsítványtárolókat</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Tanúsítványtárolók ellenőrzése</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Ellenőrizze, hogy az azonosított tanúsítványtárolók készen állnak-e a migrálásra.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Üdvözli a Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Ezzel a varázslóval ellenőrizheti, hogy a Corvane Tessel 5.3-as Windows-verziójának SSL-tanúsítványtárolói készen állnak-e a migrálásra a 7.0-s verzió telepítésekor.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Ezekben a tárolókban vannak a sorkezelők és az ügyfelek SSL-kapcsolataihoz használt tanúsítványok.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Ha a számítógépen egyetlen sorkezelő vagy ügyfél sem használ SSL-kapcsolatot, vagy nem kívánja migrálni az SSL-tanúsítványtárolókat, kattintson a „Mégse” gombra.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>A folytatáshoz kattintson a „Következő” gombra.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>A Windows rendszerre készült Corvane Tessel 7.0-s verziója Keystrand-kulcstárfájlokban tárolja az SSL-tanúsítványokat.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Ezekbe a fájlokba átvihetők a meglévő SSL-tanúsítványok azokból a Microsoft-tanúsítványtároló-fájlokból (.sto), amelyekben az 5.3-as verzió tárolta őket.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Az átvitelhez a tanúsítványtároló-fájloknak tartalmazniuk kell a kibocsátói tanúsítványok teljes láncát (a részletekért kattintson a „További információ” gombra).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>A következő oldalakon ellenőrizheti, hogy a meglévő Microsoft-tanúsítványtároló-fájlok alkalmasak-e az átvitelre.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>&amp;További információ...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló befejezése</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Befejezte az SSL-tanúsítványtároló-fájlok migrálását előkészítő varázsló használatát. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Az összes azonosított SSL-tanúsítványtároló-fájl készen áll a migrálásra a Corvane Tessel 7.0-s verziójának telepítésekor.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Sorkezelők és tanúsítványtárolóik</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Tároló keresése...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>A sorkezelő nem használ SSL-t</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>A Corvane Tessel által használt tanúsítványtárolók megkereséséről a „További információ” gombra kattintva olvashat tanácsokat</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>&amp;További információ...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Az ügyfelek tanúsítványtárolói</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>&amp;Hozzáadás...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Eltávolítás</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>A Corvane Tessel által használt tanúsítványtárolók megkereséséről a „További információ” gombra kattintva olvashat tanácsokat</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>&amp;További információ...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>A Corvane Tessel tanúsítványtárolóit ellenőrző varázsló</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Tanúsítványtárolók és állapotuk</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Részletek...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>Újra&amp;ellenőrzés</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Ha valamelyik tanúsítványtároló állapota nem „Migrálásra kész”, a Corvane Tessel 7.0-s verziójának telepítése előtt el kell hárítania a hibát.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>További tanácsokért kattintson a „További információ” gombra</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>&amp;További információ...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Fájl részletei</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>A fájl részletei:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Az ellenőrzés kimenete</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
