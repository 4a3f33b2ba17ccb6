<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>SSL 证书存储迁移准备向导</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>证书存储</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>使用方</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>队列管理器</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>迁移就绪</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>命令错误</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>未授权</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>找不到文件</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>文件为空</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>文件打开错误</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>内存不足</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>证书链不完整</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Windows 错误</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>未检查</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>证书存储文件</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Tessel 客户端</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[未使用]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>选择了重复的证书存储文件</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>已选择此证书存储文件。

证书存储文件迁移后只能供一个队列管理器或客户端使用，不能供多个队列管理器或客户端共用。</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>找不到帮助主题</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>找不到所请求的帮助主题。
如需更多帮助，请参阅 Corvane Tessel 手册。</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>不接受该证书存储文件</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>无法将证书存储文件“%1”记录到存储文件列表中：%2。

请选择路径中不含逗号和换行符的存储文件。</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>未能保存存储文件列表</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>无法将证书存储文件列表保存到“%1”：%2。

所显示的状态尚未记录，无法供迁移使用。</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>正在检查第 %1 个证书存储（共 %2 个）：
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>路径为空</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>路径中包含逗号</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>路径中包含换行符</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>路径中包含 NUL 字符</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>路径中包含超出 U+00FF 的字符，列表文件无法保存此类字符</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>该文件是符号链接</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>该文件不是普通文件</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>未能恢复该文件原有的内容</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>未列入存储文件列表的条目</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>证书存储文件列表无法记录以下条目，因此这些条目将不会被迁移：

%1

包含逗号、换行符或超出 U+00FF 的字符的队列管理器名称无法记录。</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>后退</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>前进</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>主页</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>关闭</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>简介</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>本页介绍此向导要执行的任务。</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>识别队列管理器的证书存储</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>识别此计算机上每个队列管理器所使用的证书存储。</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>识别 Corvane Tessel 客户端的证书存储</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>识别此计算机上每个 Corvane Tessel 客户端所使用的证书存储。</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>检查证书存储</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>检查所识别的证书存储是否已做好迁移准备。</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>欢迎使用 Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>此向导帮助您检查 Windows 平台上的 Corvane Tessel 5.3 版所使用的 SSL 证书存储，在安装 7.0 版时是否已做好迁移准备。</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>这些存储中保存着队列管理器和客户端在建立 SSL 连接时使用的证书。</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>如果此计算机上没有任何队列管理器或客户端使用 SSL 连接，或者您不打算迁移 SSL 证书存储，请单击“取消”。</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>要继续，请单击“下一步”。</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Windows 平台上的 Corvane Tessel 7.0 版使用 Keystrand 密钥库文件来保存 SSL 证书。</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>可以将现有的 SSL 证书从 5.3 版保存它们的 Microsoft 证书存储 (.sto) 文件转移到这些文件中。</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>此转移过程要求证书存储文件包含完整的颁发者证书链（有关详细信息，请单击“更多信息”）。</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>在接下来的页面中，您可以检查现有的 Microsoft 证书存储文件是否适合转移。</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>更多信息(&amp;M)...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>正在完成 Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>您已完成 SSL 证书存储文件迁移准备向导。</translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>您所识别的全部 SSL 证书存储文件均已做好准备，可在安装 Corvane Tessel 7.0 版时迁移。</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>队列管理器及其证书存储</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>查找存储...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>队列管理器不使用 SSL</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>有关如何查找 Corvane Tessel 所用证书存储的建议，请单击“更多信息”。</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>更多信息(&amp;M)...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>客户端证书存储</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>添加(&amp;A)...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>移除(&amp;R)</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>有关如何查找 Corvane Tessel 所用证书存储的建议，请单击“更多信息”。</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>更多信息(&amp;M)...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 证书存储检查向导</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>证书存储及其状态</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>详细信息(&amp;D)...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>重新检查(&amp;R)</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>如果有证书存储的状态不是“迁移就绪”，则必须在安装 Corvane Tessel 7.0 版之前采取纠正措施。</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>有关更多建议，请单击“更多信息”。</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>更多信息(&amp;M)...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>文件详细信息</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>以下文件的详细信息：</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>检查输出</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
</TS>
