// SPDX-License-Identifier: Apache-2.0
// The checker's message catalogue, ids 100..117 in fourteen languages, stored as UTF-8.
// The labels of 113..117 are padded so that the opening quote stands in display column 30
// (East Asian wide characters take two columns).
#include "kvx/chain/catalogue.h"

namespace kvx::chain {

namespace {

using Table = std::array<std::string_view, kMessageCount>;

// clang-format off
constexpr Table kEnglish{
    /* 100 */ "Usage: KVXCHAIN [Filename]",
    /* 101 */ "The Check Certificate Chains (KVXCHAIN) command has completed.",
    /* 102 */ "You are not authorized to perform the requested operation.",
    /* 103 */ "File '%1' not found.",
    /* 104 */ "File '%1' is empty.",
    /* 105 */ "The Microsoft Certificate Store '%1' could not be opened - return code '%2'.",
    /* 106 */ "The number of certificates in the Microsoft Certificate Store '%1' is '%2'.",
    /* 107 */ "There is insufficient memory to check the certificate chains.",
    /* 108 */ "The signer certificate '%1' is missing for the following certificate.",
    /* 109 */ "Certificate chain checking has completed with no failures.",
    /* 110 */ "Certificate chain checking has completed with some failures.",
    /* 111 */ "The Windows operation '%1' failed - return code '%2'.",
    /* 112 */ "A certificate has an invalid date.",
    /* 113 */ "Microsoft Certificate Store: '%1'.",
    /* 114 */ "Certificate Subject:         '%1'.",
    /* 115 */ "Certificate Issuer:          '%1'.",
    /* 116 */ "Certificate Serial Number:   '%1'.",
    /* 117 */ "Certificate Valid From:      '%1' to '%2'.",
};

constexpr Table kGerman{
    /* 100 */ "Syntax: KVXCHAIN [Dateiname]",
    /* 101 */ "Der Befehl zum Prüfen der Zertifikatsketten (KVXCHAIN) ist beendet.",
    /* 102 */ "Sie sind nicht berechtigt, die angeforderte Operation auszuführen.",
    /* 103 */ "Die Datei '%1' wurde nicht gefunden.",
    /* 104 */ "Die Datei '%1' ist leer.",
    /* 105 */ "Der Microsoft-Zertifikatsspeicher '%1' konnte nicht geöffnet werden - Rückkehrcode '%2'.",
    /* 106 */ "Die Anzahl der Zertifikate im Microsoft-Zertifikatsspeicher '%1' ist '%2'.",
    /* 107 */ "Für die Prüfung der Zertifikatsketten ist nicht genügend Arbeitsspeicher vorhanden.",
    /* 108 */ "Das Unterzeichnerzertifikat '%1' fehlt für das folgende Zertifikat.",
    /* 109 */ "Die Prüfung der Zertifikatsketten ist ohne Fehler beendet.",
    /* 110 */ "Die Prüfung der Zertifikatsketten ist mit Fehlern beendet.",
    /* 111 */ "Die Windows-Operation '%1' ist fehlgeschlagen - Rückkehrcode '%2'.",
    /* 112 */ "Ein Zertifikat hat ein ungültiges Datum.",
    /* 113 */ "Zertifikatsspeicher:         '%1'.",
    /* 114 */ "Zertifikatsinhaber:          '%1'.",
    /* 115 */ "Zertifikatsaussteller:       '%1'.",
    /* 116 */ "Seriennummer:                '%1'.",
    /* 117 */ "Gültig von:                  '%1' bis '%2'.",
};

// The French labels put a space before the colon, and that space counts toward the label's width.
// "Magasin de certificats :" is 24 columns, so five spaces bring it to 29 and the opening quote
// lands in column 30. The label of 117, "Valide du :", is 11 columns and needs 18 spaces.
constexpr Table kFrench{
    /* 100 */ "Syntaxe : KVXCHAIN [Nom_fichier]",
    /* 101 */ "La commande Vérification des chaînes de certificats (KVXCHAIN) est terminée.",
    /* 102 */ "Vous n'êtes pas autorisé à effectuer l'opération demandée.",
    /* 103 */ "Fichier '%1' introuvable.",
    /* 104 */ "Le fichier '%1' est vide.",
    /* 105 */ "Le magasin de certificats Microsoft '%1' n'a pas pu être ouvert - code retour '%2'.",
    /* 106 */ "Le nombre de certificats dans le magasin de certificats Microsoft '%1' est '%2'.",
    /* 107 */ "La mémoire est insuffisante pour vérifier les chaînes de certificats.",
    /* 108 */ "Il manque le certificat du signataire '%1' pour le certificat suivant.",
    /* 109 */ "La vérification des chaînes de certificats s'est terminée sans erreur.",
    /* 110 */ "La vérification des chaînes de certificats s'est terminée avec des erreurs.",
    /* 111 */ "L'opération Windows '%1' a échoué - code retour '%2'.",
    /* 112 */ "Un certificat a une date non valide.",
    /* 113 */ "Magasin de certificats :     '%1'.",
    /* 114 */ "Sujet du certificat :        '%1'.",
    /* 115 */ "Émetteur du certificat :     '%1'.",
    /* 116 */ "Numéro de série :            '%1'.",
    /* 117 */ "Valide du :                  '%1' au '%2'.",
};

// Each translation keeps the same %1 and %2 placeholders as the English text of its id. This lets
// one set of inserts, built once by the caller, serve every language. Texts that the callers in
// chains.cpp pass with no inserts, such as 107 and 112, carry no placeholder in any table.
constexpr Table kItalian{
    /* 100 */ "Sintassi: KVXCHAIN [Nomefile]",
    /* 101 */ "Il comando Verifica catene di certificati (KVXCHAIN) è stato completato.",
    /* 102 */ "Non si dispone dell'autorizzazione per eseguire l'operazione richiesta.",
    /* 103 */ "File '%1' non trovato.",
    /* 104 */ "Il file '%1' è vuoto.",
    /* 105 */ "Impossibile aprire l'archivio certificati Microsoft '%1' - codice di ritorno '%2'.",
    /* 106 */ "Il numero di certificati nell'archivio certificati Microsoft '%1' è '%2'.",
    /* 107 */ "Memoria insufficiente per verificare le catene di certificati.",
    /* 108 */ "Manca il certificato del firmatario '%1' per il seguente certificato.",
    /* 109 */ "La verifica delle catene di certificati è stata completata senza errori.",
    /* 110 */ "La verifica delle catene di certificati è stata completata con alcuni errori.",
    /* 111 */ "Operazione Windows '%1' non riuscita - codice di ritorno '%2'.",
    /* 112 */ "Un certificato ha una data non valida.",
    /* 113 */ "Archivio certificati:        '%1'.",
    /* 114 */ "Soggetto certificato:        '%1'.",
    /* 115 */ "Emittente certificato:       '%1'.",
    /* 116 */ "Numero di serie:             '%1'.",
    /* 117 */ "Valido dal:                  '%1' al '%2'.",
};

// Padding is counted in display columns, not bytes. "Almacén de certificados:" is 24 columns, so
// it gets five spaces. Yet the label is 25 bytes, because é takes two bytes in UTF-8. Padding
// worked out from the byte length would shift the quote one column left in this label.
constexpr Table kSpanish{
    /* 100 */ "Uso: KVXCHAIN [Nombre_archivo]",
    /* 101 */ "El comando Comprobar cadenas de certificados (KVXCHAIN) ha finalizado.",
    /* 102 */ "No tiene autorización para realizar la operación solicitada.",
    /* 103 */ "No se ha encontrado el archivo '%1'.",
    /* 104 */ "El archivo '%1' está vacío.",
    /* 105 */ "No se ha podido abrir el almacén de certificados de Microsoft '%1' - código de retorno '%2'.",
    /* 106 */ "El número de certificados del almacén de certificados de Microsoft '%1' es '%2'.",
    /* 107 */ "No hay memoria suficiente para comprobar las cadenas de certificados.",
    /* 108 */ "Falta el certificado del firmante '%1' para el certificado siguiente.",
    /* 109 */ "La comprobación de las cadenas de certificados ha finalizado sin errores.",
    /* 110 */ "La comprobación de las cadenas de certificados ha finalizado con algunos errores.",
    /* 111 */ "La operación de Windows '%1' ha fallado - código de retorno '%2'.",
    /* 112 */ "Un certificado tiene una fecha no válida.",
    /* 113 */ "Almacén de certificados:     '%1'.",
    /* 114 */ "Sujeto del certificado:      '%1'.",
    /* 115 */ "Emisor del certificado:      '%1'.",
    /* 116 */ "Número de serie:             '%1'.",
    /* 117 */ "Válido desde:                '%1' hasta '%2'.",
};

// "Repositório de certificados:" is 28 columns, the same width as the English label of 113, and
// leaves a single space before the quote. A longer label here cannot keep column 30 unless every
// table's padding is recomputed.
constexpr Table kPortugueseBrazil{
    /* 100 */ "Uso: KVXCHAIN [Nome_do_arquivo]",
    /* 101 */ "O comando Verificar Cadeias de Certificados (KVXCHAIN) foi concluído.",
    /* 102 */ "Você não está autorizado a executar a operação solicitada.",
    /* 103 */ "Arquivo '%1' não encontrado.",
    /* 104 */ "O arquivo '%1' está vazio.",
    /* 105 */ "Não foi possível abrir o repositório de certificados Microsoft '%1' - código de retorno '%2'.",
    /* 106 */ "O número de certificados no repositório de certificados Microsoft '%1' é '%2'.",
    /* 107 */ "Não há memória suficiente para verificar as cadeias de certificados.",
    /* 108 */ "Falta o certificado do assinante '%1' do certificado a seguir.",
    /* 109 */ "A verificação das cadeias de certificados foi concluída sem falhas.",
    /* 110 */ "A verificação das cadeias de certificados foi concluída com algumas falhas.",
    /* 111 */ "A operação do Windows '%1' falhou - código de retorno '%2'.",
    /* 112 */ "Um certificado tem uma data inválida.",
    /* 113 */ "Repositório de certificados: '%1'.",
    /* 114 */ "Requerente do certificado:   '%1'.",
    /* 115 */ "Emissor do certificado:      '%1'.",
    /* 116 */ "Número de série:             '%1'.",
    /* 117 */ "Válido de:                   '%1' até '%2'.",
};

// The Japanese labels of 113..117 use an ASCII colon, and the texts end in the ideographic full
// stop after the closing quote. "証明書ストア" is six wide characters, 12 columns. With the colon that
// makes 13, so 16 spaces follow. Each of those characters takes three bytes in UTF-8, so neither
// byte length nor character count gives the padding.
constexpr Table kJapanese{
    /* 100 */ "使用法: KVXCHAIN [ファイル名]",
    /* 101 */ "証明書チェーンの検査 (KVXCHAIN) コマンドが完了しました。",
    /* 102 */ "要求された操作を実行する権限がありません。",
    /* 103 */ "ファイル '%1' が見つかりません。",
    /* 104 */ "ファイル '%1' は空です。",
    /* 105 */ "Microsoft 証明書ストア '%1' をオープンできませんでした - 戻りコード '%2'。",
    /* 106 */ "Microsoft 証明書ストア '%1' 内の証明書の数は '%2' です。",
    /* 107 */ "証明書チェーンを検査するためのメモリーが不足しています。",
    /* 108 */ "次の証明書の署名者証明書 '%1' がありません。",
    /* 109 */ "証明書チェーンの検査は障害なしで完了しました。",
    /* 110 */ "証明書チェーンの検査は完了しましたが、一部で障害が見つかりました。",
    /* 111 */ "Windows 操作 '%1' が失敗しました - 戻りコード '%2'。",
    /* 112 */ "証明書の日付が無効です。",
    /* 113 */ "証明書ストア:                '%1'。",
    /* 114 */ "証明書のサブジェクト:        '%1'。",
    /* 115 */ "証明書の発行者:              '%1'。",
    /* 116 */ "証明書のシリアル番号:        '%1'。",
    /* 117 */ "証明書の有効期間:            '%1' から '%2'。",
};

// Korean 103 and 104 start with '%1', ahead of the word for file. A translation may move a
// placeholder anywhere in its sentence as long as it keeps the number the English text uses. The
// Korean labels mix wide Hangul with ASCII spaces and colons. "인증서 저장소:" is 6 + 1 + 6 + 1 = 14
// columns, so 15 spaces follow.
constexpr Table kKorean{
    /* 100 */ "사용법: KVXCHAIN [파일 이름]",
    /* 101 */ "인증서 체인 검사(KVXCHAIN) 명령이 완료되었습니다.",
    /* 102 */ "요청한 조작을 수행할 권한이 없습니다.",
    /* 103 */ "'%1' 파일을 찾을 수 없습니다.",
    /* 104 */ "'%1' 파일이 비어 있습니다.",
    /* 105 */ "Microsoft 인증서 저장소 '%1'을(를) 열 수 없습니다 - 리턴 코드 '%2'.",
    /* 106 */ "Microsoft 인증서 저장소 '%1'의 인증서 수는 '%2'입니다.",
    /* 107 */ "인증서 체인을 검사하기 위한 메모리가 부족합니다.",
    /* 108 */ "다음 인증서에 대한 서명자 인증서 '%1'이(가) 없습니다.",
    /* 109 */ "인증서 체인 검사가 실패 없이 완료되었습니다.",
    /* 110 */ "인증서 체인 검사가 완료되었으나 일부 실패가 있습니다.",
    /* 111 */ "Windows 조작 '%1'이(가) 실패했습니다 - 리턴 코드 '%2'.",
    /* 112 */ "인증서의 날짜가 올바르지 않습니다.",
    /* 113 */ "인증서 저장소:               '%1'.",
    /* 114 */ "인증서 주체:                 '%1'.",
    /* 115 */ "인증서 발급자:               '%1'.",
    /* 116 */ "인증서 일련 번호:            '%1'.",
    /* 117 */ "인증서 유효 기간:            '%1' ~ '%2'.",
};

// The Chinese tables use the full-width colon and, in 101, full-width parentheses. Both count as
// two columns. "证书存储：" is five wide characters, 10 columns, so 19 spaces place the quote in column
// 30.
constexpr Table kChineseSimplified{
    /* 100 */ "用法：KVXCHAIN [文件名]",
    /* 101 */ "检查证书链（KVXCHAIN）命令已完成。",
    /* 102 */ "您无权执行所请求的操作。",
    /* 103 */ "找不到文件 '%1'。",
    /* 104 */ "文件 '%1' 为空。",
    /* 105 */ "无法打开 Microsoft 证书存储 '%1' - 返回码 '%2'。",
    /* 106 */ "Microsoft 证书存储 '%1' 中的证书数为 '%2'。",
    /* 107 */ "内存不足，无法检查证书链。",
    /* 108 */ "以下证书缺少签名者证书 '%1'。",
    /* 109 */ "证书链检查已完成，没有失败。",
    /* 110 */ "证书链检查已完成，但有一些失败。",
    /* 111 */ "Windows 操作 '%1' 失败 - 返回码 '%2'。",
    /* 112 */ "证书的日期无效。",
    /* 113 */ "证书存储：                   '%1'。",
    /* 114 */ "证书使用者：                 '%1'。",
    /* 115 */ "证书颁发者：                 '%1'。",
    /* 116 */ "证书序列号：                 '%1'。",
    /* 117 */ "证书有效期：                 '%1' 至 '%2'。",
};

// "憑證有效期間：" in 117 is seven wide characters, 14 columns, and needs 15 spaces. This is the widest
// label of the Traditional Chinese table.
constexpr Table kChineseTraditional{
    /* 100 */ "用法：KVXCHAIN [檔名]",
    /* 101 */ "檢查憑證鏈（KVXCHAIN）命令已完成。",
    /* 102 */ "您未獲授權執行所要求的作業。",
    /* 103 */ "找不到檔案 '%1'。",
    /* 104 */ "檔案 '%1' 是空的。",
    /* 105 */ "無法開啟 Microsoft 憑證儲存庫 '%1' - 回覆碼 '%2'。",
    /* 106 */ "Microsoft 憑證儲存庫 '%1' 中的憑證數目為 '%2'。",
    /* 107 */ "記憶體不足，無法檢查憑證鏈。",
    /* 108 */ "下列憑證缺少簽署者憑證 '%1'。",
    /* 109 */ "憑證鏈檢查已完成，沒有失敗。",
    /* 110 */ "憑證鏈檢查已完成，但有部分失敗。",
    /* 111 */ "Windows 作業 '%1' 失敗 - 回覆碼 '%2'。",
    /* 112 */ "憑證的日期無效。",
    /* 113 */ "憑證儲存庫：                 '%1'。",
    /* 114 */ "憑證主體：                   '%1'。",
    /* 115 */ "憑證簽發者：                 '%1'。",
    /* 116 */ "憑證序號：                   '%1'。",
    /* 117 */ "憑證有效期間：               '%1' 至 '%2'。",
};

// The command name KVXCHAIN stays untranslated in 100 and 101 of every table. Only the bracketed
// file-name word of the usage line changes with the language.
constexpr Table kCzech{
    /* 100 */ "Syntaxe: KVXCHAIN [NázevSouboru]",
    /* 101 */ "Příkaz Kontrola řetězů certifikátů (KVXCHAIN) byl dokončen.",
    /* 102 */ "Nemáte oprávnění k provedení požadované operace.",
    /* 103 */ "Soubor '%1' nebyl nalezen.",
    /* 104 */ "Soubor '%1' je prázdný.",
    /* 105 */ "Úložiště certifikátů Microsoft '%1' nelze otevřít - návratový kód '%2'.",
    /* 106 */ "Počet certifikátů v úložišti certifikátů Microsoft '%1' je '%2'.",
    /* 107 */ "Pro kontrolu řetězů certifikátů není dostatek paměti.",
    /* 108 */ "Pro následující certifikát chybí certifikát podepisující autority '%1'.",
    /* 109 */ "Kontrola řetězů certifikátů byla dokončena bez chyb.",
    /* 110 */ "Kontrola řetězů certifikátů byla dokončena s chybami.",
    /* 111 */ "Operace systému Windows '%1' se nezdařila - návratový kód '%2'.",
    /* 112 */ "Certifikát má neplatné datum.",
    /* 113 */ "Úložiště certifikátů:        '%1'.",
    /* 114 */ "Subjekt certifikátu:         '%1'.",
    /* 115 */ "Vystavitel certifikátu:      '%1'.",
    /* 116 */ "Sériové číslo certifikátu:   '%1'.",
    /* 117 */ "Platnost od:                 '%1' do '%2'.",
};

// Hungarian 108 moves '%1' to the end of the sentence, after a colon. In 117, the word that closes
// the sentence comes after '%2'. Callers therefore cannot assume an insert is followed by the same
// text in every language.
constexpr Table kHungarian{
    /* 100 */ "Használat: KVXCHAIN [Fájlnév]",
    /* 101 */ "A tanúsítványláncok ellenőrzése (KVXCHAIN) parancs befejeződött.",
    /* 102 */ "Nincs jogosultsága a kért művelet végrehajtására.",
    /* 103 */ "A(z) '%1' fájl nem található.",
    /* 104 */ "A(z) '%1' fájl üres.",
    /* 105 */ "A(z) '%1' Microsoft-tanúsítványtárolót nem sikerült megnyitni - visszatérési kód '%2'.",
    /* 106 */ "A(z) '%1' Microsoft-tanúsítványtárolóban lévő tanúsítványok száma '%2'.",
    /* 107 */ "Nincs elég memória a tanúsítványláncok ellenőrzéséhez.",
    /* 108 */ "Hiányzik a következő tanúsítvány aláírói tanúsítványa: '%1'.",
    /* 109 */ "A tanúsítványláncok ellenőrzése hiba nélkül befejeződött.",
    /* 110 */ "A tanúsítványláncok ellenőrzése befejeződött, de hibákat talált.",
    /* 111 */ "A(z) '%1' Windows-művelet sikertelen - visszatérési kód '%2'.",
    /* 112 */ "Egy tanúsítvány dátuma érvénytelen.",
    /* 113 */ "Tanúsítványtároló:           '%1'.",
    /* 114 */ "Tanúsítvány tulajdonosa:     '%1'.",
    /* 115 */ "Tanúsítvány kibocsátója:     '%1'.",
    /* 116 */ "Tanúsítvány sorozatszáma:    '%1'.",
    /* 117 */ "Érvényes:                    '%1' és '%2' között.",
};

// Polish letters with diacritics, such as ż and ł, take one column each. "Ważny od:" is 9 columns
// and gets 20 spaces, even though it is 10 bytes long.
constexpr Table kPolish{
    /* 100 */ "Składnia: KVXCHAIN [NazwaPliku]",
    /* 101 */ "Polecenie Sprawdzanie łańcuchów certyfikatów (KVXCHAIN) zostało zakończone.",
    /* 102 */ "Nie masz uprawnień do wykonania żądanej operacji.",
    /* 103 */ "Nie znaleziono pliku '%1'.",
    /* 104 */ "Plik '%1' jest pusty.",
    /* 105 */ "Nie można otworzyć magazynu certyfikatów Microsoft '%1' - kod powrotu '%2'.",
    /* 106 */ "Liczba certyfikatów w magazynie certyfikatów Microsoft '%1' wynosi '%2'.",
    /* 107 */ "Za mało pamięci, aby sprawdzić łańcuchy certyfikatów.",
    /* 108 */ "Brak certyfikatu podpisującego '%1' dla następującego certyfikatu.",
    /* 109 */ "Sprawdzanie łańcuchów certyfikatów zakończyło się bez błędów.",
    /* 110 */ "Sprawdzanie łańcuchów certyfikatów zakończyło się z błędami.",
    /* 111 */ "Operacja systemu Windows '%1' nie powiodła się - kod powrotu '%2'.",
    /* 112 */ "Certyfikat ma nieprawidłową datę.",
    /* 113 */ "Magazyn certyfikatów:        '%1'.",
    /* 114 */ "Podmiot certyfikatu:         '%1'.",
    /* 115 */ "Wystawca certyfikatu:        '%1'.",
    /* 116 */ "Numer seryjny certyfikatu:   '%1'.",
    /* 117 */ "Ważny od:                    '%1' do '%2'.",
};

// Cyrillic letters are one column but two bytes in UTF-8. "Серийный номер сертификата:" is 27
// columns, so it gets two spaces, but it is 51 bytes long.
constexpr Table kRussian{
    /* 100 */ "Синтаксис: KVXCHAIN [ИмяФайла]",
    /* 101 */ "Команда проверки цепочек сертификатов (KVXCHAIN) завершена.",
    /* 102 */ "У вас нет прав на выполнение запрошенной операции.",
    /* 103 */ "Файл '%1' не найден.",
    /* 104 */ "Файл '%1' пуст.",
    /* 105 */ "Не удалось открыть хранилище сертификатов Microsoft '%1' - код возврата '%2'.",
    /* 106 */ "Число сертификатов в хранилище сертификатов Microsoft '%1' равно '%2'.",
    /* 107 */ "Недостаточно памяти для проверки цепочек сертификатов.",
    /* 108 */ "Для следующего сертификата отсутствует сертификат подписавшего '%1'.",
    /* 109 */ "Проверка цепочек сертификатов завершена без ошибок.",
    /* 110 */ "Проверка цепочек сертификатов завершена с ошибками.",
    /* 111 */ "Операция Windows '%1' не выполнена - код возврата '%2'.",
    /* 112 */ "У сертификата недопустимая дата.",
    /* 113 */ "Хранилище сертификатов:      '%1'.",
    /* 114 */ "Субъект сертификата:         '%1'.",
    /* 115 */ "Издатель сертификата:        '%1'.",
    /* 116 */ "Серийный номер сертификата:  '%1'.",
    /* 117 */ "Действителен с:              '%1' по '%2'.",
};

// clang-format on

} // namespace

// Returns a view of the catalogue text for one language and message id, with its %1 and %2
// placeholders left as they are. The view points into a constexpr array of string literals, so it
// stays valid for the whole run and the caller never frees it.
std::string_view messageText(Language language, std::uint32_t id) {
    // Because id is unsigned, a single comparison with kFirstMessageId rejects every smaller id.
    // The upper test excludes the id one past the last. With the ids 100..117 named in the header,
    // 99 and 118 fail and 117 passes.
    if (id < kFirstMessageId || id >= kFirstMessageId + kMessageCount) {
        // A default-constructed view has size zero and a null data(). A caller must check for it
        // before handing the text on as a C string.
        return {};
    }
    // For example, id 105 gives index 5, the sixth entry of whichever table the switch picks.
    const std::size_t index = id - kFirstMessageId;
    // The switch has no default case, so a compiler's switch warnings can flag a Language
    // enumerator that has no table here.
    switch (language) {
    case Language::English:
        return kEnglish[index];
    case Language::German:
        return kGerman[index];
    case Language::French:
        return kFrench[index];
    case Language::Italian:
        return kItalian[index];
    case Language::Spanish:
        return kSpanish[index];
    case Language::PortugueseBrazil:
        return kPortugueseBrazil[index];
    case Language::Japanese:
        return kJapanese[index];
    case Language::Korean:
        return kKorean[index];
    case Language::ChineseSimplified:
        return kChineseSimplified[index];
    case Language::ChineseTraditional:
        return kChineseTraditional[index];
    case Language::Czech:
        return kCzech[index];
    case Language::Hungarian:
        return kHungarian[index];
    case Language::Polish:
        return kPolish[index];
    case Language::Russian:
        return kRussian[index];
    }
    // Reached only when the language matches none of the cases, for example an integer cast to
    // Language. Such a language still gets the English text, while an unknown id always gets the
    // empty view.
    return kEnglish[index];
}

} // namespace kvx::chain
