<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>BacklogView</name>
    <message>
        <source>このページに戻る</source>
        <translation>Go back to this page</translation>
    </message>
</context>
<context>
    <name>ChoiceWindow</name>
    <message>
        <source>選択肢</source>
        <translation>Choices</translation>
    </message>
    <message>
        <source>選 択 肢</source>
        <translation>Choices</translation>
    </message>
    <message>
        <source>決定</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>Comforts</name>
    <message>
        <source>オート ON</source>
        <translation>Auto ON</translation>
    </message>
    <message>
        <source>オート OFF</source>
        <translation>Auto OFF</translation>
    </message>
    <message>
        <source>スクリーンショットを保存しました</source>
        <translation>Screenshot saved</translation>
    </message>
    <message>
        <source>スクリーンショットを保存できません</source>
        <translation>Cannot save the screenshot</translation>
    </message>
    <message>
        <source>音量 %1%</source>
        <translation>Volume %1%</translation>
    </message>
    <message>
        <source>ミュート</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>ミュート解除</source>
        <translation>Unmuted</translation>
    </message>
    <message>
        <source>操作一覧</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>設定を保存できません（%1）</source>
        <translation>Cannot save the settings (%1)</translation>
    </message>
    <message>
        <source>音楽の音量 %1%</source>
        <translation>Music volume %1%</translation>
    </message>
    <message>
        <source>効果音の音量 %1%</source>
        <translation>Sound volume %1%</translation>
    </message>
    <message>
        <source>これより前には戻れません</source>
        <translation>Nothing to go back to</translation>
    </message>
    <message>
        <source>このページには戻れません</source>
        <translation>Cannot go back to this page</translation>
    </message>
    <message>
        <source>続きから</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>前回の続きから始めますか？</source>
        <translation>Continue from where you left off?</translation>
    </message>
    <message>
        <source>はじめから</source>
        <translation>From the beginning</translation>
    </message>
</context>
<context>
    <name>KeyMap</name>
    <message>
        <source>Space / Enter / クリック / ホイール下</source>
        <translation>Space / Enter / click / wheel down</translation>
    </message>
    <message>
        <source>次のページ</source>
        <translation>Next page</translation>
    </message>
    <message>
        <source>ページを進める</source>
        <translation>Turns the page</translation>
    </message>
    <message>
        <source>Page Up / ホイール上</source>
        <translation>Page Up / wheel up</translation>
    </message>
    <message>
        <source>バックログ</source>
        <translation>Backlog</translation>
    </message>
    <message>
        <source>読んだページを見返す</source>
        <translation>Shows the pages read so far</translation>
    </message>
    <message>
        <source>Ctrl（単独で押し続ける）</source>
        <translation>Ctrl (held down alone)</translation>
    </message>
    <message>
        <source>スキップ</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Ctrl を単独で押し続けると既読のページを飛ばす（設定で未読も）</source>
        <translation>Ctrl held down alone skips the pages already read (unread ones too, by the setting)</translation>
    </message>
    <message>
        <source>オート</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>ページを自動で進める</source>
        <translation>Turns the pages by itself</translation>
    </message>
    <message>
        <source>拡大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>窓を大きくする</source>
        <translation>Makes the windows larger</translation>
    </message>
    <message>
        <source>縮小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>窓を小さくする</source>
        <translation>Makes the windows smaller</translation>
    </message>
    <message>
        <source>等倍</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>窓を等倍に戻す</source>
        <translation>Brings the windows back to their actual size</translation>
    </message>
    <message>
        <source>全画面</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>全画面と窓を切り替える</source>
        <translation>Switches between full screen and windows</translation>
    </message>
    <message>
        <source>クイックセーブ</source>
        <translation>Quick save</translation>
    </message>
    <message>
        <source>今の状態を保存する</source>
        <translation>Saves where the story is now</translation>
    </message>
    <message>
        <source>クイックロード</source>
        <translation>Quick load</translation>
    </message>
    <message>
        <source>クイックセーブした状態に戻る</source>
        <translation>Goes back to the quick save</translation>
    </message>
    <message>
        <source>スクリーンショット</source>
        <translation>Screenshot</translation>
    </message>
    <message>
        <source>画面を画像で保存する</source>
        <translation>Saves the window as a picture</translation>
    </message>
    <message>
        <source>音量を下げる</source>
        <translation>Volume down</translation>
    </message>
    <message>
        <source>音楽と効果音をともに下げる</source>
        <translation>Lowers music and sound together</translation>
    </message>
    <message>
        <source>音量を上げる</source>
        <translation>Volume up</translation>
    </message>
    <message>
        <source>音楽と効果音をともに上げる</source>
        <translation>Raises music and sound together</translation>
    </message>
    <message>
        <source>音楽の音量を下げる</source>
        <translation>Music volume down</translation>
    </message>
    <message>
        <source>音楽（MIDI）だけを下げる</source>
        <translation>Lowers the (MIDI) music only</translation>
    </message>
    <message>
        <source>音楽の音量を上げる</source>
        <translation>Music volume up</translation>
    </message>
    <message>
        <source>音楽（MIDI）だけを上げる</source>
        <translation>Raises the (MIDI) music only</translation>
    </message>
    <message>
        <source>効果音の音量を下げる</source>
        <translation>Sound volume down</translation>
    </message>
    <message>
        <source>効果音（WAV）だけを下げる</source>
        <translation>Lowers the (WAV) sound only</translation>
    </message>
    <message>
        <source>効果音の音量を上げる</source>
        <translation>Sound volume up</translation>
    </message>
    <message>
        <source>効果音（WAV）だけを上げる</source>
        <translation>Raises the (WAV) sound only</translation>
    </message>
    <message>
        <source>ミュート</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>音を消す・戻す</source>
        <translation>Silences the player, or brings its sound back</translation>
    </message>
    <message>
        <source>物語を開く</source>
        <translation>Open a story</translation>
    </message>
    <message>
        <source>別の物語を開く</source>
        <translation>Opens another story</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>拡大率・オート・音量・スキップ</source>
        <translation>Zoom, auto, volumes, skip</translation>
    </message>
    <message>
        <source>操作一覧</source>
        <translation>Controls</translation>
    </message>
    <message>
        <source>この一覧を出す</source>
        <translation>Shows this list</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>どの状態からでもすぐ終わる</source>
        <translation>Ends the player at once, whatever is on the screen</translation>
    </message>
    <message>
        <source>セーブ・ロード</source>
        <translation>Save / Load</translation>
    </message>
    <message>
        <source>前のページに戻る</source>
        <translation>Back one page</translation>
    </message>
    <message>
        <source>Backspace / マウスの戻るボタン</source>
        <translation>Backspace / mouse back button</translation>
    </message>
    <message>
        <source>一つ前のページに戻る（選択肢の前なら選び直せる）</source>
        <translation>Go back one page (before a choice, choose again)</translation>
    </message>
    <message>
        <source>スロットにセーブする・スロットからロードする</source>
        <translation>Save to a slot, or load from one</translation>
    </message>
</context>
<context>
    <name>LivePreview</name>
    <message>
        <source>保存されたストーリーにエラーがあります。前のストーリーのまま続けます。</source>
        <translation>The saved story has errors. The story goes on as it was.</translation>
    </message>
    <message>
        <source>保存されたストーリーを読み込みました。警告が %1 件あります。</source>
        <translation>The saved story is read again. It has %1 warnings.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>次のページ</source>
        <translation>Next page</translation>
    </message>
</context>
<context>
    <name>OwnFile</name>
    <message>
        <source>ディスクに空きがありません</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>ディスクの割り当てを使い切りました</source>
        <translation>the disk quota is used up</translation>
    </message>
    <message>
        <source>書き込みが許されていません</source>
        <translation>writing is not permitted</translation>
    </message>
    <message>
        <source>読み出し専用の場所です</source>
        <translation>the place is read-only</translation>
    </message>
    <message>
        <source>ディスクの読み書きに失敗しました</source>
        <translation>the disk failed to read or write</translation>
    </message>
    <message>
        <source>保存先のフォルダがありません</source>
        <translation>the folder to save in does not exist</translation>
    </message>
    <message>
        <source>同じ名前のフォルダがあります</source>
        <translation>a folder of the same name is there</translation>
    </message>
    <message>
        <source>ファイル名が長すぎます</source>
        <translation>the file name is too long</translation>
    </message>
    <message>
        <source>開いているファイルが多すぎます</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>メモリが足りません</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>ファイルがありません</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>シンボリックリンクは開きません</source>
        <translation>a symbolic link is not opened</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>大きすぎます（上限 %1 バイト）</source>
        <translation>too large (at most %1 bytes)</translation>
    </message>
    <message>
        <source>書いた内容を読み返せませんでした</source>
        <translation>what was written could not be read back</translation>
    </message>
    <message>
        <source>システムのエラー：%1</source>
        <translation>system error: %1</translation>
    </message>
</context>
<context>
    <name>PageNote</name>
    <message>
        <source>MIDI の音楽は鳴りません（%1）。timgm6mb-soundfont を入れるか、--soundfont でファイルを指定して起動してください。</source>
        <translation>No MIDI music (%1). Install timgm6mb-soundfont or start with --soundfont FILE.</translation>
    </message>
</context>
<context>
    <name>QuickSave</name>
    <message>
        <source>物語のファイルを調べられません</source>
        <translation>the story file cannot be examined</translation>
    </message>
    <message>
        <source>保存先のフォルダを作れません</source>
        <translation>the folder to save in cannot be made</translation>
    </message>
    <message>
        <source>クイックセーブしました</source>
        <translation>Quick saved</translation>
    </message>
    <message>
        <source>クイックロードしました</source>
        <translation>Quick loaded</translation>
    </message>
    <message>
        <source>ページの途中ではセーブ・ロードできません</source>
        <translation>Cannot save or load in the middle of a page</translation>
    </message>
    <message>
        <source>この物語のセーブはまだありません</source>
        <translation>This story has no save yet</translation>
    </message>
    <message>
        <source>セーブファイルが壊れています</source>
        <translation>The save file is damaged</translation>
    </message>
    <message>
        <source>セーブファイルを読めません</source>
        <translation>Cannot read the save file</translation>
    </message>
    <message>
        <source>別の物語のセーブです</source>
        <translation>The save belongs to another story</translation>
    </message>
    <message>
        <source>物語のファイルが変わったため、このセーブは使えません</source>
        <translation>The story file has changed, so this save cannot be used</translation>
    </message>
    <message>
        <source>この物語ではありえない状態のセーブです</source>
        <translation>The save holds a state this story cannot reach</translation>
    </message>
    <message>
        <source>セーブできませんでした</source>
        <translation>Could not save</translation>
    </message>
    <message>
        <source>（%1）</source>
        <translation> (%1)</translation>
    </message>
    <message>
        <source>スロット %1 にセーブしました</source>
        <translation>Saved to slot %1</translation>
    </message>
    <message>
        <source>スロット %1 をロードしました</source>
        <translation>Loaded slot %1</translation>
    </message>
    <message>
        <source>オートセーブから続けます</source>
        <translation>Continuing from the autosave</translation>
    </message>
</context>
<context>
    <name>SaveCheck</name>
    <message>
        <source>画像の名前が物語のどこにもありません</source>
        <translation>the picture&apos;s name is nowhere in the story</translation>
    </message>
    <message>
        <source>音楽の名前が物語のどこにもありません</source>
        <translation>the music&apos;s name is nowhere in the story</translation>
    </message>
    <message>
        <source>音のチャンネルの名前が物語のどこにもありません</source>
        <translation>the sound channels&apos; names are nowhere in the story</translation>
    </message>
    <message>
        <source>レコード %1 はこの物語にありません</source>
        <translation>record %1 is not in this story</translation>
    </message>
    <message>
        <source>続きのテキストが物語のどのレコードにもありません</source>
        <translation>the text to go on with is in no record of the story</translation>
    </message>
    <message>
        <source>選択肢が物語のどこにもありません</source>
        <translation>the choice is nowhere in the story</translation>
    </message>
</context>
<context>
    <name>SaveSlots</name>
    <message>
        <source>セーブが大きすぎます</source>
        <translation>the save is too large</translation>
    </message>
</context>
<context>
    <name>SettingsDialog</name>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>拡大率</source>
        <translation>Zoom</translation>
    </message>
    <message>
        <source>オート: 待ち時間</source>
        <translation>Auto: delay</translation>
    </message>
    <message>
        <source>オート: 1文字ごと</source>
        <translation>Auto: per character</translation>
    </message>
    <message>
        <source>音量</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>ミュート</source>
        <translation>Mute</translation>
    </message>
    <message>
        <source>未読のページも飛ばす</source>
        <translation>Skip unread pages too</translation>
    </message>
    <message>
        <source>音楽の音量</source>
        <translation>Music volume</translation>
    </message>
    <message>
        <source>効果音の音量</source>
        <translation>Sound volume</translation>
    </message>
    <message>
        <source>スキップ</source>
        <translation>Skip</translation>
    </message>
</context>
<context>
    <name>SlotScreen</name>
    <message>
        <source>クイック</source>
        <translation>Quick</translation>
    </message>
    <message>
        <source>オート</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>スロット %1</source>
        <translation>Slot %1</translation>
    </message>
    <message>
        <source>セーブ・ロード</source>
        <translation>Save / Load</translation>
    </message>
    <message>
        <source>セーブ (&amp;S)</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>ロード (&amp;L)</source>
        <translation>&amp;Load</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>（空き）</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>（読めません）</source>
        <translation>(unreadable)</translation>
    </message>
</context>
<context>
    <name>WatchWindow</name>
    <message>
        <source>デバッグ</source>
        <translation>Debug</translation>
    </message>
</context>
<context>
    <name>tsuzuri</name>
    <message>
        <source>最近の物語</source>
        <translation>Recent stories</translation>
    </message>
    <message>
        <source>インストールされた物語</source>
        <translation>Installed stories</translation>
    </message>
    <message>
        <source>ほかの物語を開く…</source>
        <translation>Open another story…</translation>
    </message>
    <message>
        <source>物語を開く</source>
        <translation>Open a story</translation>
    </message>
    <message>
        <source>物語 (msg.txt *.src)</source>
        <translation>Stories (msg.txt *.src)</translation>
    </message>
    <message>
        <source>すべてのファイル (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>物語を開けません</source>
        <translation>Cannot open the story</translation>
    </message>
</context>
</TS>
