<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>Мастер подготовки хранилищ сертификатов SSL к миграции</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>Хранилище сертификатов</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>Состояние</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>Кем используется</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>Менеджер очередей</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>Готово к миграции</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>Ошибка команды</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>Нет прав доступа</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>Файл не найден</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>Файл пуст</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>Ошибка открытия файла</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>Недостаточно памяти</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>Неполная цепочка</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Ошибка Windows</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>Не проверено</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>Файлы хранилищ сертификатов</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Клиент Tessel</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[Не используется]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>Файл хранилища сертификатов выбран повторно</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>Этот файл хранилища сертификатов уже выбран.

Файл хранилища сертификатов можно перенести только для одного менеджера очередей или клиента.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>Раздел справки не найден</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>Не удалось найти запрошенный раздел справки.
За дополнительной помощью обратитесь к руководствам по Corvane Tessel.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>Файл хранилища сертификатов не принят</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>Файл хранилища сертификатов «%1» невозможно внести в список файлов хранилищ: %2.

Выберите файл хранилища, путь к которому не содержит ни запятых, ни разрывов строк.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>Список файлов хранилищ не сохранён</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>Не удалось сохранить список файлов хранилищ сертификатов в файл «%1»: %2.

Показанные состояния не зафиксированы для миграции.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>Проверка хранилища сертификатов %1 из %2:
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>путь пуст</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>путь содержит запятую</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>путь содержит разрыв строки</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>путь содержит символ NUL</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>путь содержит символ с кодом выше U+00FF, который невозможно записать в файл списка</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>это символическая ссылка</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>не удалось восстановить его прежнее содержимое</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>Записи, не включённые в список файлов хранилищ</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>Следующие записи невозможно зафиксировать в списке файлов хранилищ сертификатов, поэтому они не будут перенесены при миграции:

%1

Имя менеджера очередей, содержащее запятую, разрыв строки или символ с кодом выше U+00FF, зафиксировать невозможно.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>В начало</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>Справка</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>Введение</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>На этой странице описана задача, которую выполняет мастер</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>Определение хранилищ сертификатов менеджеров очередей</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>Укажите хранилища сертификатов, которые использует каждый менеджер очередей на этом компьютере</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Определение хранилищ сертификатов клиентов Corvane Tessel</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>Укажите хранилища сертификатов, которые использует каждый клиент Corvane Tessel на этом компьютере</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>Проверка хранилищ сертификатов</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>Проверьте, готовы ли указанные хранилища сертификатов к миграции.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Вас приветствует мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>Мастер проверит, готовы ли хранилища сертификатов SSL из Corvane Tessel 5.3 для Windows к миграции при установке версии 7.0.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>В этих хранилищах находятся сертификаты SSL-соединений менеджеров очередей и клиентов.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>Если ни менеджеры очередей, ни клиенты на этом компьютере не используют SSL или вы не планируете переносить хранилища сертификатов SSL, нажмите кнопку «Отмена».</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>Чтобы продолжить, нажмите кнопку «Далее».</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Corvane Tessel для Windows версии 7.0 хранит сертификаты SSL в файлах хранилищ ключей Keystrand.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>Эти файлы можно заполнить, перенеся в них имеющиеся сертификаты SSL из файлов хранилищ сертификатов Microsoft (.sto), в которых они хранились в версии 5.3.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>Для такого переноса файлы хранилищ сертификатов должны содержать полные цепочки сертификатов издателей (подробности можно узнать, нажав кнопку «Дополнительная информация»).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>На следующих страницах можно проверить, подходят ли имеющиеся файлы хранилищ сертификатов Microsoft для переноса.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>Дополнительная &amp;информация...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Завершение работы мастера проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>Работа мастера подготовки файлов хранилищ сертификатов SSL к миграции завершена. </translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>Все указанные файлы хранилищ сертификатов SSL готовы к миграции при установке Corvane Tessel версии 7.0.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>Менеджеры очередей и их хранилища сертификатов</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>Найти хранилище...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>Менеджер очередей не использует SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Чтобы узнать, как найти хранилища сертификатов, используемые Corvane Tessel, нажмите кнопку «Дополнительная информация»</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>Дополнительная &amp;информация...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>Хранилища сертификатов клиентов</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>Доб&amp;авить...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>&amp;Удалить</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Чтобы узнать, как найти хранилища сертификатов, используемые Corvane Tessel, нажмите кнопку «Дополнительная информация»</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>Дополнительная &amp;информация...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Мастер проверки хранилищ сертификатов Corvane Tessel</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>Хранилища сертификатов и их состояние</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>&amp;Сведения...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>Пр&amp;оверить снова</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>Если состояние какого-либо хранилища сертификатов отличается от «Готово к миграции», перед установкой Corvane Tessel версии 7.0 необходимо устранить проблему.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>Дополнительные рекомендации можно получить, нажав кнопку «Дополнительная информация»</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>Дополнительная &amp;информация...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>Сведения о файле</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>Сведения о файле:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>Результат проверки</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
