<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Asistente para preparar los almacenes de certificados SSL para la migración</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Almacén de certificados</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Estado</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Utilizado por</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Gestor de colas</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Listo para la migración</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Error de comando</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>No autorizado</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Archivo no encontrado</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Archivo vacío</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Error al abrir el archivo</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Memoria insuficiente</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Cadena incompleta</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Error de Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Sin comprobar</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Archivos de almacén de certificados</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Cliente de Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[No se utiliza]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Archivo de almacén de certificados duplicado</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>El archivo de almacén de certificados ya está seleccionado.

Un archivo de almacén de certificados no se puede migrar para que lo utilice más de un gestor de colas o cliente.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Tema de ayuda no encontrado</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>No se ha encontrado el tema de ayuda solicitado.
Para obtener más ayuda, consulte los manuales de Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Archivo de almacén de certificados no aceptado</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>El archivo de almacén de certificados «%1» no se puede registrar en la lista de archivos de almacén: %2.

Elija un archivo de almacén cuya ruta no contenga comas ni saltos de línea.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Lista de archivos de almacén no guardada</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>No se ha podido guardar la lista de archivos de almacén de certificados en «%1»: %2.

Los estados mostrados no han quedado registrados para la migración.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Comprobando el almacén de certificados %1 de %2:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>la ruta está vacía</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>la ruta contiene una coma</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>la ruta contiene un salto de línea</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>la ruta contiene un carácter NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>la ruta contiene un carácter por encima de U+00FF, que el archivo de la lista no puede almacenar</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>es un enlace simbólico</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>no es un archivo regular</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>no se ha podido restaurar su contenido anterior</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Entradas excluidas de la lista de archivos de almacén</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>La lista de archivos de almacén de certificados no puede registrar las entradas siguientes, por lo que no se migrarán:

%1

No se puede registrar el nombre de un gestor de colas que contenga una coma, un salto de línea o un carácter por encima de U+00FF.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Atrás</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Adelante</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>Inicio</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Cerrar</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Ayuda</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Introducción</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>En esta página se presenta la tarea que realiza este asistente</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Identificar los almacenes de certificados de los gestores de colas</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Identifique los almacenes de certificados que utiliza cada gestor de colas de este equipo</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Identificar los almacenes de certificados de los clientes de Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Identifique los almacenes de certificados que utiliza cada cliente de Corvane Tessel de este equipo</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Comprobar los almacenes de certificados</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Compruebe que los almacenes de certificados identificados están listos para la migración.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Bienvenido al Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Este asistente le ayuda a comprobar que los almacenes de certificados SSL que utiliza Corvane Tessel para Windows versión 5.3 están listos para la migración cuando se instale la versión 7.0.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>Estos almacenes contienen los certificados que utilizan los gestores de colas y los clientes para establecer conexiones SSL.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Si ningún gestor de colas ni cliente de este equipo utiliza conexiones SSL, o si no tiene previsto migrar sus almacenes de certificados SSL, haga clic en «Cancelar».</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Para continuar, haga clic en «Siguiente».</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel para Windows versión 7.0 guarda los certificados SSL en archivos de repositorio de claves de Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Estos archivos se pueden rellenar transfiriendo los certificados SSL existentes desde los archivos de almacén de certificados de Microsoft (.sto) en los que se guardaban en la versión 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Para esta transferencia, los archivos de almacén de certificados deben contener las cadenas completas de certificados de los emisores (para obtener más información, haga clic en «Más información»).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>En las páginas siguientes puede comprobar si sus archivos de almacén de certificados de Microsoft son adecuados para la transferencia.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Más información...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Finalización del Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Ha completado el Asistente para preparar los archivos de almacén de certificados SSL para la migración. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Todos los archivos de almacén de certificados SSL que ha identificado están listos para la migración cuando se instale Corvane Tessel versión 7.0.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Gestores de colas y sus almacenes de certificados</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Localizar almacén...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>El gestor de colas no utiliza SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Para obtener información sobre cómo localizar los almacenes de certificados que utiliza Corvane Tessel, haga clic en «Más información»</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Más información...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Almacenes de certificados de los clientes</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>Aña&amp;dir...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Quitar</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Para obtener información sobre cómo localizar los almacenes de certificados que utiliza Corvane Tessel, haga clic en «Más información»</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Más información...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Asistente para comprobar los almacenes de certificados de Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Almacenes de certificados y su estado</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Detalles...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>&amp;Volver a comprobar</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Si el estado de algún almacén de certificados no es «Listo para la migración», deberá tomar medidas correctivas antes de instalar Corvane Tessel versión 7.0.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Para obtener más información, haga clic en «Más información»</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>&amp;Más información...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Detalles del archivo</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Detalles del archivo:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Resultado de la comprobación</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>Aceptar</translation>
    </message>
</context>
</TS>
