<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>SSL 憑證儲存庫移轉準備精靈</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>憑證儲存庫</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>狀態</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>使用方</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>佇列管理程式</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>已可移轉</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>命令錯誤</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>未獲授權</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>找不到檔案</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>檔案為空</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>檔案開啟錯誤</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>記憶體不足</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>憑證鏈不完整</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Windows 錯誤</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>未檢查</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>憑證儲存庫檔案</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Tessel 用戶端</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[未使用]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>選取了重複的憑證儲存庫檔案</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>已選取此憑證儲存庫檔案。

憑證儲存庫檔案移轉後只能供一個佇列管理程式或用戶端使用，無法由多個佇列管理程式或用戶端共用。</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>找不到說明主題</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>找不到所要求的說明主題。
如需進一步協助，請參閱 Corvane Tessel 手冊。</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>不接受此憑證儲存庫檔案</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>無法將憑證儲存庫檔案「%1」記錄到儲存庫檔案清單中：%2。

請選擇路徑中不含逗號和換行字元的儲存庫檔案。</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>未能將儲存庫檔案清單存檔</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>無法將憑證儲存庫檔案清單儲存至「%1」：%2。

所顯示的狀態尚未記錄，無法供移轉使用。</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>正在檢查第 %1 個憑證儲存庫（共 %2 個）：
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>路徑為空</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>路徑中含有逗號</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>路徑中含有換行字元</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>路徑中含有 NUL 字元</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>路徑中含有超出 U+00FF 的字元，清單檔案無法儲存此類字元</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>該檔案是符號連結</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>該檔案不是一般檔案</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>未能還原該檔案原有的內容</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>未列入儲存庫檔案清單的項目</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>憑證儲存庫檔案清單無法記錄下列項目，因此這些項目將不會移轉：

%1

含有逗號、換行字元或超出 U+00FF 字元的佇列管理程式名稱無法記錄。</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>上一頁</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>下一頁</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>首頁</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>說明</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>簡介</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>本頁介紹此精靈要執行的工作。</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>識別佇列管理程式的憑證儲存庫</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>識別這部電腦上每個佇列管理程式所使用的憑證儲存庫。</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>識別 Corvane Tessel 用戶端的憑證儲存庫</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>識別這部電腦上每個 Corvane Tessel 用戶端所使用的憑證儲存庫。</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>檢查憑證儲存庫</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>檢查所識別的憑證儲存庫是否已可移轉。</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>歡迎使用 Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>此精靈可協助您檢查 Windows 平台上 Corvane Tessel 5.3 版所使用的 SSL 憑證儲存庫，在安裝 7.0 版時是否已可移轉。</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>這些儲存庫保存了佇列管理程式和用戶端在建立 SSL 連線時所使用的憑證。</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>如果這部電腦上沒有任何佇列管理程式或用戶端使用 SSL 連線，或是您不打算移轉 SSL 憑證儲存庫，請按一下「取消」。</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>若要繼續，請按一下「下一個」。</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Windows 平台上的 Corvane Tessel 7.0 版使用 Keystrand 金鑰庫檔案來保存 SSL 憑證。</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>您可以將 5.3 版保存在 Microsoft 憑證儲存庫 (.sto) 檔案中的現有 SSL 憑證轉移到這些檔案。</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>此轉移程序要求憑證儲存庫檔案包含完整的簽發者憑證鏈（如需詳細資訊，請按一下「更多資訊」）。</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>您可以在接下來的頁面中，檢查現有的 Microsoft 憑證儲存庫檔案是否適合轉移。</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>更多資訊(&amp;M)...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>完成 Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>您已完成 SSL 憑證儲存庫檔案移轉準備精靈。</translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>您所識別的所有 SSL 憑證儲存庫檔案，皆已可在安裝 Corvane Tessel 7.0 版時移轉。</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>佇列管理程式及其憑證儲存庫</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>尋找儲存庫...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>佇列管理程式不使用 SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>如需尋找 Corvane Tessel 所用憑證儲存庫的相關建議，請按一下「更多資訊」。</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>更多資訊(&amp;M)...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>用戶端憑證儲存庫</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>新增(&amp;A)...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>移除(&amp;R)</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>如需尋找 Corvane Tessel 所用憑證儲存庫的相關建議，請按一下「更多資訊」。</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>更多資訊(&amp;M)...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 憑證儲存庫檢查精靈</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>憑證儲存庫及其狀態</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>詳細資料(&amp;D)...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>重新檢查(&amp;R)</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>如有憑證儲存庫的狀態不是「已可移轉」，必須先採取更正措施，再安裝 Corvane Tessel 7.0 版。</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>如需進一步建議，請按一下「更多資訊」。</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>更多資訊(&amp;M)...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>檔案詳細資料</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>下列檔案的詳細資料：</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>檢查輸出</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>確定</translation>
    </message>
</context>
</TS>
