// The system's Japanese texts as Shift-JIS byte strings; made from texts.txt by scripts/sjis-texts.
#pragma once

namespace tavrin::text {

// Tavrin ～Kelvory～
inline constexpr char kProductTitle[] = "Tavrin \x81`Kelvory\x81`";
// ＭＳ ゴシック
inline constexpr char kFaceGothic[] = "\x82l\x82r \x83S\x83V\x83" "b\x83N";
// 終了します。システムデータを保存しますか？
inline constexpr char kAskClose[] = "\x8fI\x97\xb9\x82\xb5\x82\xdc\x82\xb7\x81" "B\x83V\x83X\x83" "e\x83\x80\x83" "f\x81[\x83^\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// タイトルに戻ります。システムデータを保存しますか？
inline constexpr char kAskReturnToTitle[] = "\x83^\x83" "C\x83g\x83\x8b\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x81" "B\x83V\x83X\x83" "e\x83\x80\x83" "f\x81[\x83^\x82\xf0\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// システムファイルを新規作成します。
inline constexpr char kSystemFileCreated[] = "\x83V\x83X\x83" "e\x83\x80\x83t\x83@\x83" "C\x83\x8b\x82\xf0\x90V\x8bK\x8d\xec\x90\xac\x82\xb5\x82\xdc\x82\xb7\x81" "B";
// システムファイルの保存に失敗しました。
inline constexpr char kSystemFileSaveFailed[] = "\x83V\x83X\x83" "e\x83\x80\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x95\xdb\x91\xb6\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
// ゲームファイルの保存に失敗しました。
inline constexpr char kGameFileSaveFailed[] = "\x83Q\x81[\x83\x80\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x95\xdb\x91\xb6\x82\xc9\x8e\xb8\x94s\x82\xb5\x82\xdc\x82\xb5\x82\xbd\x81" "B";
// 既読文章を選択肢までジャンプします。よろしいですか？
inline constexpr char kAskJumpToChoice[] = "\x8a\xf9\x93\xc7\x95\xb6\x8f\xcd\x82\xf0\x91I\x91\xf0\x8e\x88\x82\xdc\x82\xc5\x83W\x83\x83\x83\x93\x83v\x82\xb5\x82\xdc\x82\xb7\x81" "B\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81H";
// このデータに上書き保存しますか？
inline constexpr char kAskOverwrite[] = "\x82\xb1\x82\xcc\x83" "f\x81[\x83^\x82\xc9\x8f\xe3\x8f\x91\x82\xab\x95\xdb\x91\xb6\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// このデータを読み込みますか？
inline constexpr char kAskLoad[] = "\x82\xb1\x82\xcc\x83" "f\x81[\x83^\x82\xf0\x93\xc7\x82\xdd\x8d\x9e\x82\xdd\x82\xdc\x82\xb7\x82\xa9\x81H";
// 前回の続きから再開しますか？
inline constexpr char kAskResume[] = "\x91O\x89\xf1\x82\xcc\x91\xb1\x82\xab\x82\xa9\x82\xe7\x8d\xc4\x8aJ\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81H";
// この場面に戻りますか？
inline constexpr char kAskRollBack[] = "\x82\xb1\x82\xcc\x8f\xea\x96\xca\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x82\xa9\x81H";
// この場面には戻れません。
inline constexpr char kCannotRollBack[] = "\x82\xb1\x82\xcc\x8f\xea\x96\xca\x82\xc9\x82\xcd\x96\xdf\x82\xea\x82\xdc\x82\xb9\x82\xf1\x81" "B";
// このセーブデータは壊れているため、ロードできません。
inline constexpr char kSaveWillNotLoad[] = "\x82\xb1\x82\xcc\x83Z\x81[\x83u\x83" "f\x81[\x83^\x82\xcd\x89\xf3\x82\xea\x82\xc4\x82\xa2\x82\xe9\x82\xbd\x82\xdf\x81" "A\x83\x8d\x81[\x83h\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81" "B";
// このプログラムの動作環境は、Windows NTベースです
inline constexpr char kWindowClassFailed[] = "\x82\xb1\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xcc\x93\xae\x8d\xec\x8a\xc2\x8b\xab\x82\xcd\x81" "AWindows NT\x83x\x81[\x83X\x82\xc5\x82\xb7";
// %02d.%2d月%2d日
inline constexpr char kSlotLabelFormat[] = "%02d.%2d\x8c\x8e%2d\x93\xfa";
// はい
inline constexpr char kDialogYes[] = "\x82\xcd\x82\xa2";
// いいえ
inline constexpr char kDialogNo[] = "\x82\xa2\x82\xa2\x82\xa6";
// キャンセル
inline constexpr char kDialogCancel[] = "\x83L\x83\x83\x83\x93\x83Z\x83\x8b";
// OK
inline constexpr char kDialogOk[] = "OK";
// ファイル(&F)
inline constexpr char kMenuFile[] = "\x83t\x83@\x83" "C\x83\x8b(&F)";
// タイトル(&R)\tF6
inline constexpr char kMenuTitle[] = "\x83^\x83" "C\x83g\x83\x8b(&R)\x09" "F6";
// セーブ(&S)\tShift+F5
inline constexpr char kMenuSave[] = "\x83Z\x81[\x83u(&S)\x09Shift+F5";
// ロード(&L)\tShift+F7
inline constexpr char kMenuLoad[] = "\x83\x8d\x81[\x83h(&L)\x09Shift+F7";
// ｸｲｯｸｾｰﾌﾞ(&Q)\tF5
inline constexpr char kMenuQuickSave[] = "\xb8\xb2\xaf\xb8\xbe\xb0\xcc\xde(&Q)\x09" "F5";
// ｸｲｯｸﾛｰﾄﾞ(&U)\tF7
inline constexpr char kMenuQuickLoad[] = "\xb8\xb2\xaf\xb8\xdb\xb0\xc4\xde(&U)\x09" "F7";
// 終了(&X)\tAlt+F4
inline constexpr char kMenuExit[] = "\x8fI\x97\xb9(&X)\x09" "Alt+F4";
// 表示(&V)
inline constexpr char kMenuView[] = "\x95\x5c\x8e\xa6(&V)";
// ウィンドウ(&W)\tAlt+Enter
inline constexpr char kMenuWindow[] = "\x83" "E\x83" "B\x83\x93\x83h\x83" "E(&W)\x09" "Alt+Enter";
// ﾌﾙｽｸﾘｰﾝ(&F)\tAlt+Enter
inline constexpr char kMenuFullScreen[] = "\xcc\xd9\xbd\xb8\xd8\xb0\xdd(&F)\x09" "Alt+Enter";
// モード(&M)
inline constexpr char kMenuMode[] = "\x83\x82\x81[\x83h(&M)";
// オート(&A)\tF2
inline constexpr char kMenuAuto[] = "\x83I\x81[\x83g(&A)\x09" "F2";
// スキップ(&S)\tF3
inline constexpr char kMenuSkip[] = "\x83X\x83L\x83" "b\x83v(&S)\x09" "F3";
// ジャンプ(&J)\tShift+F3
inline constexpr char kMenuJump[] = "\x83W\x83\x83\x83\x93\x83v(&J)\x09Shift+F3";
// バックログ(&B)\tPageUp
inline constexpr char kMenuBacklog[] = "\x83o\x83" "b\x83N\x83\x8d\x83O(&B)\x09PageUp";
// オプション(&O)\tF8
inline constexpr char kMenuOption[] = "\x83I\x83v\x83V\x83\x87\x83\x93(&O)\x09" "F8";
// %s にゲームが見つかりません（Dat/Scr/000.dat がありません）。
inline constexpr char kNoGameFound[] = "%s \x82\xc9\x83Q\x81[\x83\x80\x82\xaa\x8c\xa9\x82\xc2\x82\xa9\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81iDat/Scr/000.dat \x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81j\x81" "B";
// ディスクの空き容量が足りません。
inline constexpr char kFailureDiskFull[] = "\x83" "f\x83" "B\x83X\x83N\x82\xcc\x8b\xf3\x82\xab\x97" "e\x97\xca\x82\xaa\x91\xab\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";
// 保存先に書き込む権限がありません。
inline constexpr char kFailureNoPermission[] = "\x95\xdb\x91\xb6\x90\xe6\x82\xc9\x8f\x91\x82\xab\x8d\x9e\x82\xde\x8c\xa0\x8c\xc0\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";
// 保存先のフォルダがありません。
inline constexpr char kFailureNoFolder[] = "\x95\xdb\x91\xb6\x90\xe6\x82\xcc\x83t\x83H\x83\x8b\x83_\x82\xaa\x82\xa0\x82\xe8\x82\xdc\x82\xb9\x82\xf1\x81" "B";
// ファイルの大きさの上限を超えます。
inline constexpr char kFailureTooLarge[] = "\x83t\x83@\x83" "C\x83\x8b\x82\xcc\x91\xe5\x82\xab\x82\xb3\x82\xcc\x8f\xe3\x8c\xc0\x82\xf0\x92\xb4\x82\xa6\x82\xdc\x82\xb7\x81" "B";
// 保存先：%s
inline constexpr char kFailureFolder[] = "\x95\xdb\x91\xb6\x90\xe6\x81" "F%s";
// 保存先 %s は、起動中の別のプログラムが使っています。
inline constexpr char kSaveFolderInUse[] = "\x95\xdb\x91\xb6\x90\xe6 %s \x82\xcd\x81" "A\x8bN\x93\xae\x92\x86\x82\xcc\x95\xca\x82\xcc\x83v\x83\x8d\x83O\x83\x89\x83\x80\x82\xaa\x8eg\x82\xc1\x82\xc4\x82\xa2\x82\xdc\x82\xb7\x81" "B";
// クイックセーブ
inline constexpr char kLabelQuickSave[] = "\x83N\x83" "C\x83" "b\x83N\x83Z\x81[\x83u";
// クイックロード
inline constexpr char kLabelQuickLoad[] = "\x83N\x83" "C\x83" "b\x83N\x83\x8d\x81[\x83h";
// バックログ
inline constexpr char kLabelBacklog[] = "\x83o\x83" "b\x83N\x83\x8d\x83O";
// オート
inline constexpr char kLabelAuto[] = "\x83I\x81[\x83g";
// スキップ
inline constexpr char kLabelSkip[] = "\x83X\x83L\x83" "b\x83v";
// ハイドテキスト
inline constexpr char kLabelHide[] = "\x83n\x83" "C\x83h\x83" "e\x83L\x83X\x83g";
// オプション
inline constexpr char kLabelOption[] = "\x83I\x83v\x83V\x83\x87\x83\x93";
// ショートカット
inline constexpr char kLabelShortcut[] = "\x83V\x83\x87\x81[\x83g\x83J\x83" "b\x83g";
// ×
inline constexpr char kGlyphClose[] = "\x81~";
// ▲
inline constexpr char kGlyphUp[] = "\x81\xa3";
// ▼
inline constexpr char kGlyphDown[] = "\x81\xa5";
// 先頭タスク
inline constexpr char kTaskHead[] = "\x90\xe6\x93\xaa\x83^\x83X\x83N";
// 終端タスク
inline constexpr char kTaskTail[] = "\x8fI\x92[\x83^\x83X\x83N";
// 表示系API
inline constexpr char kTaskDisplay[] = "\x95\x5c\x8e\xa6\x8cnAPI";
// 入力系API
inline constexpr char kTaskInput[] = "\x93\xfc\x97\xcd\x8cnAPI";
// DXAudio
inline constexpr char kTaskAudio[] = "DXAudio";
// バックバッファ
inline constexpr char kTaskBackBuffer[] = "\x83o\x83" "b\x83N\x83o\x83" "b\x83t\x83@";
// タイトル
inline constexpr char kTaskTitle[] = "\x83^\x83" "C\x83g\x83\x8b";
// タイトル文字
inline constexpr char kTaskTitleMenu[] = "\x83^\x83" "C\x83g\x83\x8b\x95\xb6\x8e\x9a";
// タイトル背景DIB
inline constexpr char kTaskTitleImage[] = "\x83^\x83" "C\x83g\x83\x8b\x94w\x8ciDIB";
// スタート文字DIB
inline constexpr char kTaskStartText[] = "\x83X\x83^\x81[\x83g\x95\xb6\x8e\x9a" "DIB";
// スタート選択DIB
inline constexpr char kTaskStartSelected[] = "\x83X\x83^\x81[\x83g\x91I\x91\xf0" "DIB";
// ロード文字DIB
inline constexpr char kTaskLoadText[] = "\x83\x8d\x81[\x83h\x95\xb6\x8e\x9a" "DIB";
// ロード選択DIB
inline constexpr char kTaskLoadSelected[] = "\x83\x8d\x81[\x83h\x91I\x91\xf0" "DIB";
// 終了文字DIB
inline constexpr char kTaskExitText[] = "\x8fI\x97\xb9\x95\xb6\x8e\x9a" "DIB";
// 終了選択DIB
inline constexpr char kTaskExitSelected[] = "\x8fI\x97\xb9\x91I\x91\xf0" "DIB";
// ホーム文字DIB
inline constexpr char kTaskHomeText[] = "\x83z\x81[\x83\x80\x95\xb6\x8e\x9a" "DIB";
// ホーム選択DIB
inline constexpr char kTaskHomeSelected[] = "\x83z\x81[\x83\x80\x91I\x91\xf0" "DIB";
// スクリプト
inline constexpr char kTaskGameScene[] = "\x83X\x83N\x83\x8a\x83v\x83g";
// エフェクト用DIB
inline constexpr char kTaskEffectSurface[] = "\x83G\x83t\x83" "F\x83N\x83g\x97pDIB";
// バック用DIB
inline constexpr char kTaskBackSurface[] = "\x83o\x83" "b\x83N\x97pDIB";
// SEバッファ
inline constexpr char kTaskSeBuffer[] = "SE\x83o\x83" "b\x83t\x83@";
// ボイスバッファ
inline constexpr char kTaskVoiceBuffer[] = "\x83{\x83" "C\x83X\x83o\x83" "b\x83t\x83@";
// セーブSE
inline constexpr char kTaskSaveSound[] = "\x83Z\x81[\x83uSE";
// ロードSE
inline constexpr char kTaskLoadSound[] = "\x83\x8d\x81[\x83hSE";
// ウィンドウ消去SE
inline constexpr char kTaskHideSound[] = "\x83" "E\x83" "B\x83\x93\x83h\x83" "E\x8f\xc1\x8b\x8eSE";
// バックログSE
inline constexpr char kTaskBacklogSound[] = "\x83o\x83" "b\x83N\x83\x8d\x83OSE";
// 背景
inline constexpr char kTaskBackground[] = "\x94w\x8ci";
// 背景DIB
inline constexpr char kTaskBackgroundImage[] = "\x94w\x8ciDIB";
// 雪DIB00
inline constexpr char kTaskSnowImage0[] = "\x90\xe1" "DIB00";
// 雪DIB01
inline constexpr char kTaskSnowImage1[] = "\x90\xe1" "DIB01";
// 雪DIB02
inline constexpr char kTaskSnowImage2[] = "\x90\xe1" "DIB02";
// 雪DIB03
inline constexpr char kTaskSnowImage3[] = "\x90\xe1" "DIB03";
// 雪
inline constexpr char kTaskSnowflake[] = "\x90\xe1";
// キャラ
inline constexpr char kTaskCharacter[] = "\x83L\x83\x83\x83\x89";
// キャラDIB
inline constexpr char kTaskCharacterImage[] = "\x83L\x83\x83\x83\x89" "DIB";
// キャラバックDIB
inline constexpr char kTaskCharacterBack[] = "\x83L\x83\x83\x83\x89\x83o\x83" "b\x83NDIB";
// 文字窓
inline constexpr char kTaskTextWindow[] = "\x95\xb6\x8e\x9a\x91\x8b";
// ウィンドウDIB
inline constexpr char kTaskWindowImage[] = "\x83" "E\x83" "B\x83\x93\x83h\x83" "EDIB";
// クリック待ちDIB
inline constexpr char kTaskMarkImage[] = "\x83N\x83\x8a\x83" "b\x83N\x91\xd2\x82\xbf" "DIB";
// 待ち背景DIB
inline constexpr char kTaskMarkBackground[] = "\x91\xd2\x82\xbf\x94w\x8ciDIB";
// アイコン00のDIB
inline constexpr char kTaskIcon0[] = "\x83" "A\x83" "C\x83R\x83\x93" "00\x82\xcc" "DIB";
// アイコン01のDIB
inline constexpr char kTaskIcon1[] = "\x83" "A\x83" "C\x83R\x83\x93" "01\x82\xcc" "DIB";
// アイコン02のDIB
inline constexpr char kTaskIcon2[] = "\x83" "A\x83" "C\x83R\x83\x93" "02\x82\xcc" "DIB";
// アイコン03のDIB
inline constexpr char kTaskIcon3[] = "\x83" "A\x83" "C\x83R\x83\x93" "03\x82\xcc" "DIB";
// アイコン04のDIB
inline constexpr char kTaskIcon4[] = "\x83" "A\x83" "C\x83R\x83\x93" "04\x82\xcc" "DIB";
// アイコン05のDIB
inline constexpr char kTaskIcon5[] = "\x83" "A\x83" "C\x83R\x83\x93" "05\x82\xcc" "DIB";
// アイコン06のDIB
inline constexpr char kTaskIcon6[] = "\x83" "A\x83" "C\x83R\x83\x93" "06\x82\xcc" "DIB";
// アイコン背景DIB
inline constexpr char kTaskIconBarBackground[] = "\x83" "A\x83" "C\x83R\x83\x93\x94w\x8ciDIB";
// 選択窓DIB
inline constexpr char kTaskChoiceSurface[] = "\x91I\x91\xf0\x91\x8b" "DIB";
// サムネイルDIB
inline constexpr char kTaskThumbnail[] = "\x83T\x83\x80\x83l\x83" "C\x83\x8b" "DIB";
// バックログ
inline constexpr char kTaskBacklog[] = "\x83o\x83" "b\x83N\x83\x8d\x83O";
// オプション
inline constexpr char kTaskOption[] = "\x83I\x83v\x83V\x83\x87\x83\x93";
// セーブ画面
inline constexpr char kTaskSaveScreen[] = "\x83Z\x81[\x83u\x89\xe6\x96\xca";
// ロード画面
inline constexpr char kTaskLoadScreen[] = "\x83\x8d\x81[\x83h\x89\xe6\x96\xca";
// セーブ背景DIB
inline constexpr char kTaskSaveBackground[] = "\x83Z\x81[\x83u\x94w\x8ciDIB";
// セーブ選択
inline constexpr char kTaskSlotHighlight[] = "\x83Z\x81[\x83u\x91I\x91\xf0";
// ページDIB
inline constexpr char kTaskPageImage[] = "\x83y\x81[\x83WDIB";
// ページ選択
inline constexpr char kTaskPageHover[] = "\x83y\x81[\x83W\x91I\x91\xf0";
// オプションDIB
inline constexpr char kTaskOptionImage[] = "\x83I\x83v\x83V\x83\x87\x83\x93" "DIB";
// カレンダーDIB
inline constexpr char kTaskCalendar[] = "\x83J\x83\x8c\x83\x93\x83_\x81[DIB";
// 選択用DIB
inline constexpr char kTaskSelectMark[] = "\x91I\x91\xf0\x97pDIB";
// セーブDIB
inline constexpr char kTaskSaveButton[] = "\x83Z\x81[\x83uDIB";
// オプ終了DIB
inline constexpr char kTaskCloseButton[] = "\x83I\x83v\x8fI\x97\xb9" "DIB";
// タイトル戻るDIB
inline constexpr char kTaskTitleButton[] = "\x83^\x83" "C\x83g\x83\x8b\x96\xdf\x82\xe9" "DIB";
// ゲーム終了DIB
inline constexpr char kTaskQuitButton[] = "\x83Q\x81[\x83\x80\x8fI\x97\xb9" "DIB";
// ファイル監視
inline constexpr char kTaskSceneWatcher[] = "\x83t\x83@\x83" "C\x83\x8b\x8a\xc4\x8e\x8b";

// The program's own texts, which the catalogues translate.
inline constexpr const char* kProgramTexts[] = {
    kAskClose,
    kAskReturnToTitle,
    kSystemFileCreated,
    kSystemFileSaveFailed,
    kGameFileSaveFailed,
    kAskJumpToChoice,
    kAskOverwrite,
    kAskLoad,
    kAskResume,
    kAskRollBack,
    kCannotRollBack,
    kSaveWillNotLoad,
    kDialogYes,
    kDialogNo,
    kDialogCancel,
    kDialogOk,
    kMenuFile,
    kMenuTitle,
    kMenuSave,
    kMenuLoad,
    kMenuQuickSave,
    kMenuQuickLoad,
    kMenuExit,
    kMenuView,
    kMenuWindow,
    kMenuFullScreen,
    kMenuMode,
    kMenuAuto,
    kMenuSkip,
    kMenuJump,
    kMenuBacklog,
    kMenuOption,
    kNoGameFound,
    kFailureDiskFull,
    kFailureNoPermission,
    kFailureNoFolder,
    kFailureTooLarge,
    kFailureFolder,
    kSaveFolderInUse,
};

}  // namespace tavrin::text
