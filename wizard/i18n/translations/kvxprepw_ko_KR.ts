<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ko_KR" sourcelanguage="en_US">
<context>
    <name></name>
    <message id="351">
        <source>Prepare SSL Certificate Stores for Migration Wizard</source>
        <translation>SSL 인증서 저장소 마이그레이션 준비 마법사</translation>
    </message>
    <message id="352">
        <source>Certificate store</source>
        <translation>인증서 저장소</translation>
    </message>
    <message id="353">
        <source>Status</source>
        <translation>상태</translation>
    </message>
    <message id="354">
        <source>Used By</source>
        <translation>사용 주체</translation>
    </message>
    <message id="355">
        <source>Queue Manager</source>
        <translation>큐 관리자</translation>
    </message>
    <message id="356">
        <source>Ready for migration</source>
        <translation>마이그레이션 준비 완료</translation>
    </message>
    <message id="357">
        <source>Command error</source>
        <translation>명령 오류</translation>
    </message>
    <message id="358">
        <source>Not authorized</source>
        <translation>권한 없음</translation>
    </message>
    <message id="359">
        <source>File not found</source>
        <translation>파일을 찾을 수 없음</translation>
    </message>
    <message id="360">
        <source>File empty</source>
        <translation>빈 파일</translation>
    </message>
    <message id="361">
        <source>File open error</source>
        <translation>파일 열기 오류</translation>
    </message>
    <message id="362">
        <source>No memory available</source>
        <translation>메모리 부족</translation>
    </message>
    <message id="363">
        <source>Chain incomplete</source>
        <translation>체인 불완전</translation>
    </message>
    <message id="364">
        <source>Windows error</source>
        <translation>Windows 오류</translation>
    </message>
    <message id="365">
        <source>Untested</source>
        <translation>검사 안 됨</translation>
    </message>
    <message id="366">
        <source>Certificate Store Files</source>
        <translation>인증서 저장소 파일</translation>
    </message>
    <message id="368">
        <source>Tessel Client</source>
        <translation>Tessel 클라이언트</translation>
    </message>
    <message id="369">
        <source>[Not used]</source>
        <translation>[사용 안 함]</translation>
    </message>
    <message id="370">
        <source>Duplicate Certificate store file selected</source>
        <translation>인증서 저장소 파일 중복 선택</translation>
    </message>
    <message id="371">
        <source>Certificate store file already selected

Certificate store files cannot be migrated for use with more than one queue manager or client</source>
        <translation>이미 선택된 인증서 저장소 파일입니다.

하나의 인증서 저장소 파일을 여러 큐 관리자나 클라이언트에서 사용하도록 마이그레이션할 수는 없습니다.</translation>
    </message>
    <message id="372">
        <source>Help Topic not found</source>
        <translation>도움말 항목을 찾을 수 없음</translation>
    </message>
    <message id="373">
        <source>The requested help topic could not be located.
For further assistance, please refer to the Corvane Tessel manuals.</source>
        <translation>요청한 도움말 항목을 찾을 수 없습니다.
자세한 도움말은 Corvane Tessel 설명서를 참조하십시오.</translation>
    </message>
    <message id="374">
        <source>Certificate store file not accepted</source>
        <translation>인증서 저장소 파일을 사용할 수 없음</translation>
    </message>
    <message id="375">
        <source>The certificate store file &apos;%1&apos; cannot be recorded in the list of store files: %2.

Please choose a store file whose path holds no comma and no line break.</source>
        <translation>인증서 저장소 파일 &apos;%1&apos;을(를) 저장소 파일 목록에 기록할 수 없습니다: %2.

경로에 쉼표나 줄 바꿈이 없는 저장소 파일을 선택하십시오.</translation>
    </message>
    <message id="376">
        <source>List of store files not saved</source>
        <translation>저장소 파일 목록을 저장하지 못함</translation>
    </message>
    <message id="377">
        <source>The list of certificate store files could not be saved to &apos;%1&apos;: %2.

The states shown have not been recorded for the migration.</source>
        <translation>인증서 저장소 파일 목록을 &apos;%1&apos;에 저장할 수 없습니다: %2.

화면에 표시된 상태는 마이그레이션용으로 기록되지 않았습니다.</translation>
    </message>
    <message id="378">
        <source>Checking certificate store %1 of %2:
%3</source>
        <translation>인증서 저장소 검사 중(%1/%2):
%3</translation>
    </message>
    <message id="379">
        <source>it is empty</source>
        <translation>경로가 비어 있습니다</translation>
    </message>
    <message id="380">
        <source>it contains a comma</source>
        <translation>경로에 쉼표가 포함되어 있습니다</translation>
    </message>
    <message id="381">
        <source>it contains a line break</source>
        <translation>경로에 줄 바꿈이 포함되어 있습니다</translation>
    </message>
    <message id="382">
        <source>it contains a NUL character</source>
        <translation>경로에 NUL 문자가 포함되어 있습니다</translation>
    </message>
    <message id="383">
        <source>it contains a character beyond U+00FF, which the list file cannot hold</source>
        <translation>경로에 코드가 U+00FF보다 큰 문자가 포함되어 있으며, 이러한 문자는 목록 파일에 저장할 수 없습니다</translation>
    </message>
    <message id="384">
        <source>it is a symbolic link</source>
        <translation>해당 파일은 심볼릭 링크입니다</translation>
    </message>
    <message id="385">
        <source>it is not a regular file</source>
        <translation>해당 파일은 일반 파일이 아닙니다</translation>
    </message>
    <message id="386">
        <source>its earlier content could not be restored</source>
        <translation>파일의 이전 내용을 복원하지 못했습니다</translation>
    </message>
    <message id="387">
        <source>Entries left out of the list of store files</source>
        <translation>저장소 파일 목록에서 제외된 항목</translation>
    </message>
    <message id="388">
        <source>The list of certificate store files cannot record the following entries, so they will not be migrated:

%1

A queue manager name that contains a comma, a line break or a character beyond U+00FF cannot be recorded.</source>
        <translation>인증서 저장소 파일 목록에 다음 항목을 기록할 수 없으므로 이 항목은 마이그레이션되지 않습니다:

%1

쉼표, 줄 바꿈 또는 코드가 U+00FF보다 큰 문자가 포함된 큐 관리자 이름은 기록할 수 없습니다.</translation>
    </message>
    <message id="389">
        <source>Back</source>
        <translation>뒤로</translation>
    </message>
    <message id="390">
        <source>Forward</source>
        <translation>앞으로</translation>
    </message>
    <message id="391">
        <source>Home</source>
        <translation>홈</translation>
    </message>
    <message id="392">
        <source>Close</source>
        <translation>닫기</translation>
    </message>
    <message id="393">
        <source>Help</source>
        <translation>도움말</translation>
    </message>
    <message id="2200">
        <source>Introduction</source>
        <translation>소개</translation>
    </message>
    <message id="2201">
        <source>This page introduces the task to be performed by this wizard</source>
        <translation>이 페이지에서는 이 마법사가 수행할 작업을 소개합니다.</translation>
    </message>
    <message id="2202">
        <source>Identify Queue Manager Certificate Stores</source>
        <translation>큐 관리자 인증서 저장소 지정</translation>
    </message>
    <message id="2203">
        <source>Identify the certificate stores used by each queue manager on this computer</source>
        <translation>이 컴퓨터에 있는 각 큐 관리자가 사용하는 인증서 저장소를 지정합니다.</translation>
    </message>
    <message id="2204">
        <source>Identify Corvane Tessel Client Certificate Stores</source>
        <translation>Corvane Tessel 클라이언트 인증서 저장소 지정</translation>
    </message>
    <message id="2205">
        <source>Identify the certificate stores used by each Corvane Tessel client on this computer</source>
        <translation>이 컴퓨터에 있는 각 Corvane Tessel 클라이언트가 사용하는 인증서 저장소를 지정합니다.</translation>
    </message>
    <message id="2206">
        <source>Check Certificate Stores</source>
        <translation>인증서 저장소 검사</translation>
    </message>
    <message id="2207">
        <source>Check that the certificate stores identified are ready for migration.</source>
        <translation>지정한 인증서 저장소가 마이그레이션할 준비가 되었는지 검사합니다.</translation>
    </message>
    <message id="110.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사</translation>
    </message>
    <message id="110.197">
        <source>Welcome to the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사 시작</translation>
    </message>
    <message id="110.t1">
        <source>This wizard helps you check that SSL Certificate Stores used by Corvane Tessel for Windows version 5.3 are ready for migration when version 7.0 is installed.</source>
        <translation>이 마법사를 사용하면 Windows용 Corvane Tessel 버전 5.3에서 사용하는 SSL 인증서 저장소가 버전 7.0을 설치할 때 마이그레이션할 준비가 되어 있는지 검사할 수 있습니다.</translation>
    </message>
    <message id="110.t2">
        <source>These stores hold certificates used by queue managers and clients when making SSL connections.</source>
        <translation>이 저장소에는 큐 관리자와 클라이언트가 SSL 연결을 설정할 때 사용하는 인증서가 들어 있습니다.</translation>
    </message>
    <message id="110.t3">
        <source>If SSL connections are not used by any queue manager or client on this computer, or you do not intend to migrate your SSL certificate stores, click Cancel.</source>
        <translation>이 컴퓨터에서 SSL 연결을 사용하는 큐 관리자나 클라이언트가 없거나 SSL 인증서 저장소를 마이그레이션하지 않으려면 [취소]를 클릭하십시오.</translation>
    </message>
    <message id="110.t4">
        <source>To continue, click Next.</source>
        <translation>계속하려면 [다음]을 클릭하십시오.</translation>
    </message>
    <message id="111.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사</translation>
    </message>
    <message id="111.t1">
        <source>Corvane Tessel for Windows version 7.0 uses Keystrand key repository files to hold SSL certificates.</source>
        <translation>Windows용 Corvane Tessel 버전 7.0에서는 SSL 인증서를 Keystrand 키 리포지토리 파일에 보관합니다.</translation>
    </message>
    <message id="111.t2">
        <source>These files can be populated by transferring existing SSL certificates from the Microsoft certificate store (.sto) files in which they were stored at version 5.3.</source>
        <translation>이 파일은 버전 5.3에서 SSL 인증서를 보관하던 Microsoft 인증서 저장소(.sto) 파일에서 기존 인증서를 옮겨 와서 채울 수 있습니다.</translation>
    </message>
    <message id="111.t3">
        <source>This transfer process requires that the certificate store files contain full issuer certificate chains (for further details click &apos;More Information&apos;).</source>
        <translation>인증서를 옮기려면 인증서 저장소 파일에 발급자 인증서 체인이 빠짐없이 들어 있어야 합니다(자세한 내용을 보려면 [추가 정보]를 클릭하십시오).</translation>
    </message>
    <message id="111.t4">
        <source>The following pages enable you to check that your existing Microsoft certificate store files are suitable for transfer.</source>
        <translation>다음 페이지에서는 기존 Microsoft 인증서 저장소 파일이 인증서를 옮기기에 적합한지 검사할 수 있습니다.</translation>
    </message>
    <message id="111.207">
        <source>&amp;More Information...</source>
        <translation>추가 정보(&amp;M)...</translation>
    </message>
    <message id="112.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사</translation>
    </message>
    <message id="112.197">
        <source>Completing the Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사 완료</translation>
    </message>
    <message id="112.t1">
        <source>You have completed the Prepare SSL Certificate Store Files for Migration Wizard. </source>
        <translation>SSL 인증서 저장소 파일 마이그레이션 준비 마법사를 완료했습니다.</translation>
    </message>
    <message id="112.t2">
        <source>All of the SSL Certificate Store Files that you identified are ready to migrate when Corvane Tessel version 7.0 is installed.</source>
        <translation>지정한 SSL 인증서 저장소 파일은 모두 Corvane Tessel 버전 7.0을 설치할 때 마이그레이션할 준비가 되었습니다.</translation>
    </message>
    <message id="113.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사</translation>
    </message>
    <message id="113.206">
        <source>Queue managers and their certificate stores</source>
        <translation>큐 관리자 및 인증서 저장소</translation>
    </message>
    <message id="113.199">
        <source>Locate Store...</source>
        <translation>저장소 찾기...</translation>
    </message>
    <message id="113.213">
        <source>Queue manager does not use SSL</source>
        <translation>큐 관리자가 SSL을 사용하지 않음</translation>
    </message>
    <message id="113.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Corvane Tessel에서 사용하는 인증서 저장소를 찾는 방법을 알아보려면 [추가 정보]를 클릭하십시오.</translation>
    </message>
    <message id="113.207">
        <source>&amp;More Information...</source>
        <translation>추가 정보(&amp;M)...</translation>
    </message>
    <message id="114.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사</translation>
    </message>
    <message id="114.198">
        <source>Client certificate stores</source>
        <translation>클라이언트 인증서 저장소</translation>
    </message>
    <message id="114.199">
        <source>&amp;Add...</source>
        <translation>추가(&amp;A)...</translation>
    </message>
    <message id="114.200">
        <source>&amp;Remove</source>
        <translation>제거(&amp;R)</translation>
    </message>
    <message id="114.t1">
        <source>For advice on how to locate certificate stores used by Corvane Tessel, click &apos;More Information&apos;</source>
        <translation>Corvane Tessel에서 사용하는 인증서 저장소를 찾는 방법을 알아보려면 [추가 정보]를 클릭하십시오.</translation>
    </message>
    <message id="114.207">
        <source>&amp;More Information...</source>
        <translation>추가 정보(&amp;M)...</translation>
    </message>
    <message id="115.caption">
        <source>Check Corvane Tessel Certificate Stores Wizard</source>
        <translation>Corvane Tessel 인증서 저장소 검사 마법사</translation>
    </message>
    <message id="115.201">
        <source>Certificate stores and their status</source>
        <translation>인증서 저장소 및 상태</translation>
    </message>
    <message id="115.209">
        <source>&amp;Details...</source>
        <translation>자세히(&amp;D)...</translation>
    </message>
    <message id="115.208">
        <source>&amp;Retest</source>
        <translation>다시 검사(&amp;R)</translation>
    </message>
    <message id="115.t1">
        <source>If the status of any certificate store is not &apos;Ready for Migration&apos;, you will need to take corrective action before installing Corvane Tessel version 7.0.</source>
        <translation>상태가 &apos;마이그레이션 준비 완료&apos;가 아닌 인증서 저장소가 있으면 Corvane Tessel 버전 7.0을 설치하기 전에 문제를 해결해야 합니다.</translation>
    </message>
    <message id="115.t2">
        <source>For further advice click on &apos;More Information&apos;</source>
        <translation>자세한 도움말을 보려면 [추가 정보]를 클릭하십시오.</translation>
    </message>
    <message id="115.207">
        <source>&amp;More Information...</source>
        <translation>추가 정보(&amp;M)...</translation>
    </message>
    <message id="104.caption">
        <source>File Details</source>
        <translation>파일 세부 정보</translation>
    </message>
    <message id="104.t1">
        <source>Details for file:</source>
        <translation>세부 정보를 표시할 파일:</translation>
    </message>
    <message id="104.214">
        <source>Output of the check</source>
        <translation>검사 출력</translation>
    </message>
    <message id="104.1">
        <source>OK</source>
        <translation>확인</translation>
    </message>
</context>
</TS>
