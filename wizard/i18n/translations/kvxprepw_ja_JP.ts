<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>SSL 証明書ストア移行準備ウィザード</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>証明書ストア</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>状態</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>使用元</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>キュー・マネージャー</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>移行準備完了</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>コマンド・エラー</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>権限なし</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>ファイルが見つかりません</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>ファイルが空です</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>ファイル・オープン・エラー</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>メモリー不足</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>チェーン不完全</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Windows エラー</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>未検査</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>証明書ストア・ファイル</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Tessel クライアント</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[未使用]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>証明書ストア・ファイルの重複選択</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>この証明書ストア・ファイルは既に選択されています。

1 つの証明書ストア・ファイルを、複数のキュー・マネージャーやクライアントで使用するように移行することはできません。</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>ヘルプ・トピックが見つかりません</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>要求されたヘルプ・トピックが見つかりませんでした。
詳しくは、Corvane Tessel のマニュアルを参照してください。</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>証明書ストア・ファイルを受け付けられません</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>証明書ストア・ファイル「%1」をストア・ファイルのリストに記録できません：%2。

パスにコンマも改行も含まれていないストア・ファイルを選択してください。</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>ストア・ファイルのリストを保存できませんでした</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>証明書ストア・ファイルのリストを「%1」に保存できませんでした：%2。

表示されている状態は、移行用に記録されていません。</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>証明書ストアを検査しています (%1/%2)：
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>パスが空です</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>パスにコンマが含まれています</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>パスに改行が含まれています</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>パスに NUL 文字が含まれています</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>パスに含まれている U+00FF を超える文字は、リスト・ファイルに保存できません</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>保存先がシンボリック・リンクです</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>保存先が通常のファイルではありません</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>ファイルの元の内容を復元できませんでした</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>ストア・ファイルのリストから除外された項目</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>証明書ストア・ファイルのリストに次の項目を記録できないため、これらは移行されません：

%1

コンマ、改行、または U+00FF を超える文字を含むキュー・マネージャー名は記録できません。</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>戻る</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>進む</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>ヘルプ</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>はじめに</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>このページでは、このウィザードで行う作業について説明します。</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>キュー・マネージャーの証明書ストアの特定</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>このコンピューター上の各キュー・マネージャーが使用する証明書ストアを特定します。</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Corvane Tessel クライアントの証明書ストアの特定</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>このコンピューター上の各 Corvane Tessel クライアントが使用する証明書ストアを特定します。</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>証明書ストアの検査</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>特定した証明書ストアが移行できる状態かどうかを検査します。</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザード</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザードへようこそ</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>このウィザードでは、Windows 版 Corvane Tessel バージョン 5.3 が使用している SSL 証明書ストアが、バージョン 7.0 のインストール時に移行できる状態かどうかを検査します。</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>これらのストアには、キュー・マネージャーとクライアントが SSL 接続を確立するときに使用する証明書が格納されています。</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>このコンピューター上のどのキュー・マネージャーもクライアントも SSL 接続を使用していない場合、または SSL 証明書ストアを移行しない場合は、「キャンセル」をクリックしてください。</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>続行するには、「次へ」をクリックしてください。</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザード</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Windows 版 Corvane Tessel バージョン 7.0 では、SSL 証明書を Keystrand 鍵リポジトリー・ファイルに格納します。</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>これらのファイルには、バージョン 5.3 で SSL 証明書を格納していた Microsoft 証明書ストア (.sto) ファイルから、既存の証明書を転送して取り込むことができます。</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>この転送を行うには、証明書ストア・ファイルに発行者の証明書チェーンがすべて含まれている必要があります (詳しくは、「詳細情報」をクリックしてください)。</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>以降のページで、既存の Microsoft 証明書ストア・ファイルが転送に適しているかどうかを検査できます。</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>詳細情報(&amp;M)...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザード</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザードの完了</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>SSL 証明書ストア・ファイル移行準備ウィザードが完了しました。</translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>特定した SSL 証明書ストア・ファイルはすべて、Corvane Tessel バージョン 7.0 のインストール時に移行できる状態です。</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザード</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>キュー・マネージャーとその証明書ストア</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>ストアを参照...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>キュー・マネージャーで SSL を使用しない</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Corvane Tessel が使用する証明書ストアの見つけ方については、「詳細情報」をクリックしてください。</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>詳細情報(&amp;M)...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザード</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>クライアントの証明書ストア</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>追加(&amp;A)...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>削除(&amp;R)</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Corvane Tessel が使用する証明書ストアの見つけ方については、「詳細情報」をクリックしてください。</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>詳細情報(&amp;M)...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 証明書ストア検査ウィザード</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>証明書ストアとその状態</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>詳細(&amp;D)...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>再検査(&amp;R)</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>いずれかの証明書ストアの状態が「移行準備完了」でない場合は、Corvane Tessel バージョン 7.0 をインストールする前に修正処置を行う必要があります。</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>詳しくは、「詳細情報」をクリックしてください。</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>詳細情報(&amp;M)...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>ファイルの詳細</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>詳細を表示するファイル:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>検査の出力</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
</TS>
