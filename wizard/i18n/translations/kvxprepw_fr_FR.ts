<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Assistant de préparation des magasins de certificats SSL pour la migration</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Magasin de certificats</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Utilisé par</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Gestionnaire de files d&apos;attente</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Prêt pour la migration</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Erreur de commande</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Non autorisé</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Fichier introuvable</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Fichier vide</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Erreur d&apos;ouverture du fichier</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Mémoire insuffisante</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Chaîne incomplète</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Erreur Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Non vérifié</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Fichiers de magasin de certificats</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Client Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Non utilisé]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Fichier de magasin de certificats en double</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Ce fichier de magasin de certificats est déjà sélectionné.

Un fichier de magasin de certificats ne peut pas être migré pour plusieurs gestionnaires de files d&apos;attente ou clients.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Rubrique d&apos;aide introuvable</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>La rubrique d&apos;aide demandée est introuvable.
Pour plus d&apos;assistance, consultez les manuels de Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Fichier de magasin de certificats refusé</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>Le fichier de magasin de certificats « %1 » ne peut pas être enregistré dans la liste des fichiers de magasin : %2.

Choisissez un fichier de magasin dont le chemin ne contient ni virgule ni saut de ligne.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Liste des fichiers de magasin non enregistrée</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>La liste des fichiers de magasin de certificats n&apos;a pas pu être enregistrée dans « %1 » : %2.

Les états affichés n&apos;ont pas été enregistrés pour la migration.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Vérification du magasin de certificats %1 sur %2 :
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>le chemin est vide</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>le chemin contient une virgule</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>le chemin contient un saut de ligne</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>le chemin contient un caractère NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>le chemin contient un caractère au-delà de U+00FF, que le fichier de liste ne peut pas stocker</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>il s&apos;agit d&apos;un lien symbolique</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>il ne s&apos;agit pas d&apos;un fichier ordinaire</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>son contenu précédent n&apos;a pas pu être restauré</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Entrées exclues de la liste des fichiers de magasin</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>La liste des fichiers de magasin de certificats ne peut pas enregistrer les entrées suivantes ; elles ne seront donc pas migrées :

%1

Le nom d&apos;un gestionnaire de files d&apos;attente qui contient une virgule, un saut de ligne ou un caractère au-delà de U+00FF ne peut pas être enregistré.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Précédent</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Suivant</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Accueil</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Aide</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Introduction</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>Cette page présente la tâche effectuée par cet assistant</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Identifier les magasins de certificats des gestionnaires de files d&apos;attente</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Identifiez les magasins de certificats utilisés par chaque gestionnaire de files d&apos;attente de cet ordinateur</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Identifier les magasins de certificats des clients Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Identifiez les magasins de certificats utilisés par chaque client Corvane Tessel de cet ordinateur</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Vérifier les magasins de certificats</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Vérifiez que les magasins de certificats identifiés sont prêts pour la migration.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Bienvenue dans l&apos;Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Cet assistant vous aide à vérifier que les magasins de certificats SSL utilisés par Corvane Tessel pour Windows version 5.3 sont prêts pour la migration lors de l&apos;installation de la version 7.0.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Ces magasins contiennent les certificats utilisés par les gestionnaires de files d&apos;attente et les clients pour établir des connexions SSL.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Si aucun gestionnaire de files d&apos;attente ni aucun client de cet ordinateur n&apos;utilise de connexions SSL, ou si vous ne comptez pas migrer vos magasins de certificats SSL, cliquez sur « Annuler ».</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Pour continuer, cliquez sur « Suivant ».</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel pour Windows version 7.0 conserve les certificats SSL dans des fichiers de référentiel de clés Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Ces fichiers peuvent être alimentés en transférant les certificats SSL existants depuis les fichiers de magasin de certificats Microsoft (.sto) dans lesquels ils étaient stockés en version 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Ce transfert exige que les fichiers de magasin de certificats contiennent les chaînes complètes des certificats des émetteurs (pour plus de détails, cliquez sur « Plus d&apos;informations »).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>Les pages suivantes vous permettent de vérifier que vos fichiers de magasin de certificats Microsoft existants conviennent au transfert.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>Plus d&apos;&amp;informations...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Fin de l&apos;Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Vous avez terminé l&apos;Assistant de préparation des fichiers de magasin de certificats SSL pour la migration. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Tous les fichiers de magasin de certificats SSL que vous avez identifiés sont prêts pour la migration lors de l&apos;installation de Corvane Tessel version 7.0.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Gestionnaires de files d&apos;attente et leurs magasins de certificats</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Localiser le magasin...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>Le gestionnaire de files d&apos;attente n&apos;utilise pas SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Pour savoir comment localiser les magasins de certificats utilisés par Corvane Tessel, cliquez sur « Plus d&apos;informations »</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>Plus d&apos;&amp;informations...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Magasins de certificats des clients</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>&amp;Ajouter...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Retirer</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Pour savoir comment localiser les magasins de certificats utilisés par Corvane Tessel, cliquez sur « Plus d&apos;informations »</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>Plus d&apos;&amp;informations...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Assistant de vérification des magasins de certificats Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Magasins de certificats et leur état</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Détails...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>&amp;Vérifier à nouveau</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Si l&apos;état d&apos;un magasin de certificats n&apos;est pas « Prêt pour la migration », vous devrez prendre des mesures correctives avant d&apos;installer Corvane Tessel version 7.0.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Pour plus de conseils, cliquez sur « Plus d&apos;informations »</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>Plus d&apos;&amp;informations...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Détails du fichier</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Détails du fichier :</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Résultat de la vérification</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
