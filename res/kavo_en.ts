<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_GB" sourcelanguage="ja_JP">
<context>
    <name>str</name>
    <message>
        <source>%1 が見つかりません。</source>
        <translation>%1 was not found.</translation>
    </message>
    <message>
        <source>ﾄﾞｷｭﾒﾝﾄのｵｰﾌﾟﾝに失敗しました。</source>
        <translation>Failed to open the document.</translation>
    </message>
    <message>
        <source>ファイルオープンエラー</source>
        <translation>The file could not be opened.</translation>
    </message>
    <message>
        <source>LZSファイルではありません</source>
        <translation>This is not an LZS file.</translation>
    </message>
    <message>
        <source>わーお！LZS例外処理だぁ
危険です！</source>
        <translation>Whoa! LZS exception handling!
This is dangerous!</translation>
    </message>
    <message>
        <source>メモリが不足しているため、ファイルを展開できません。</source>
        <translation>There is not enough memory to expand the file.</translation>
    </message>
    <message>
        <source>ファイルのパスが深すぎるため、テンポラリを作成できません。</source>
        <translation>The path is too deep to create a temporary file.</translation>
    </message>
    <message>
        <source>ファイル名が長すぎるかホストドライブの容量が
不足しているため、テンポラリを作成できません。</source>
        <translation>The file name is too long or the host drive is short of space,
so a temporary file cannot be created.</translation>
    </message>
    <message>
        <source>パレットオーバー</source>
        <translation>Palette overflow</translation>
    </message>
    <message>
        <source>あり</source>
        <translation>Present</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>None</translation>
    </message>
    <message>
        <source>環境設定</source>
        <translation>Preferences</translation>
    </message>
    <message>
        <source>ﾌﾗｯﾄ</source>
        <translation>Flat</translation>
    </message>
    <message>
        <source>ﾘﾆｱ補間</source>
        <translation>Linear</translation>
    </message>
    <message>
        <source>慣性</source>
        <translation>Inertia</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>ｷｬﾝｾﾙ</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>ﾄﾗｯｸﾎﾞｰﾙ</source>
        <translation>Trackball</translation>
    </message>
    <message>
        <source>ﾚﾝﾀﾞﾘﾝｸﾞﾓｰﾄﾞ</source>
        <translation>Render mode</translation>
    </message>
    <message>
        <source>背景色</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>背景色の設定</source>
        <translation>Set Colour...</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ情報</source>
        <translation>Data Information</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>ｵﾌﾞｼﾞｪｸﾄ数</source>
        <translation>Objects</translation>
    </message>
    <message>
        <source>総ﾎﾟﾘｺﾞﾝ数</source>
        <translation>Total polygons</translation>
    </message>
    <message>
        <source>現在のﾎﾟﾘｺﾞﾝ数</source>
        <translation>Polygons shown</translation>
    </message>
    <message>
        <source>ﾃｸｽﾁｬﾃﾞｰﾀ</source>
        <translation>Texture data</translation>
    </message>
    <message>
        <source>前のモデル
前のﾓﾃﾞﾙ</source>
        <translation>Previous model
Previous Model</translation>
    </message>
    <message>
        <source>次のモデル
次のﾓﾃﾞﾙ</source>
        <translation>Next model
Next Model</translation>
    </message>
    <message>
        <source>慣性
慣性</source>
        <translation>Inertia
Inertia</translation>
    </message>
    <message>
        <source>ﾚﾝﾀﾞﾘﾝｸﾞ切り替え
ﾚﾝﾀﾞﾘﾝｸﾞ切り替え</source>
        <translation>Switch rendering
Switch Rendering</translation>
    </message>
    <message>
        <source>直接ﾌｧｲﾙを開く
開く</source>
        <translation>Open a file directly
Open</translation>
    </message>
    <message>
        <source>ﾌﾟﾛｸﾞﾗﾑの情報、ﾊﾞｰｼﾞｮﾝそして著作権を表示
ﾊﾞｰｼﾞｮﾝ情報</source>
        <translation>Show the program&apos;s information, version and copyright
About</translation>
    </message>
    <message>
        <source>KAVOを終了します</source>
        <translation>Quit KAVO</translation>
    </message>
    <message>
        <source>ﾌｧｲﾙ(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>開く(&amp;O)...	Ctrl+O</source>
        <translation>&amp;Open...	Ctrl+O</translation>
    </message>
    <message>
        <source>次のﾌｧｲﾙ(&amp;N)	Page Down</source>
        <translation>&amp;Next File	Page Down</translation>
    </message>
    <message>
        <source>前のﾌｧｲﾙ(&amp;P)	Page Up</source>
        <translation>&amp;Previous File	Page Up</translation>
    </message>
    <message>
        <source>終了(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>ﾚﾝﾀﾞﾘﾝｸﾞ(&amp;R)</source>
        <translation>&amp;Rendering</translation>
    </message>
    <message>
        <source>ﾜｲﾔｰﾌｰﾚﾑ</source>
        <translation>&amp;Wireframe</translation>
    </message>
    <message>
        <source>ｼｪｰﾃﾞｨﾝｸﾞ</source>
        <translation>&amp;Shading</translation>
    </message>
    <message>
        <source>ｵﾌﾟｼｮﾝ(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>環境設定(&amp;P)</source>
        <translation>&amp;Preferences...</translation>
    </message>
    <message>
        <source>ｳｨﾝﾄﾞｳｻｲｽﾞ</source>
        <translation>&amp;Window Size</translation>
    </message>
    <message>
        <source>ﾃﾞｰﾀ情報(&amp;D)</source>
        <translation>&amp;Data Information</translation>
    </message>
    <message>
        <source>ﾍﾙﾌﾟ(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>ﾊﾞｰｼﾞｮﾝ情報(&amp;A)...</source>
        <translation>&amp;About KAVO...</translation>
    </message>
    <message>
        <source>開く</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>すべてのﾌｧｲﾙ (*.*)</source>
        <translation>All Files (*.*)</translation>
    </message>
    <message>
        <source>空のﾄﾞｷｭﾒﾝﾄの作成に失敗しました。</source>
        <translation>Failed to create an empty document.</translation>
    </message>
    <message>
        <source>About KAVO</source>
        <translation>About KAVO</translation>
    </message>
    <message>
        <source>Programmed by the KAVO team</source>
        <translation>Programmed by the KAVO team</translation>
    </message>
    <message>
        <source>ｴｸｽﾎﾟｰﾄ(&amp;E)...	Ctrl+E</source>
        <translation>&amp;Export...	Ctrl+E</translation>
    </message>
    <message>
        <source>ｴｸｽﾎﾟｰﾄ</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>ｴｸｽﾎﾟｰﾄに失敗しました。
%1</source>
        <translation>Failed to export the model.
%1</translation>
    </message>
    <message>
        <source>開いているﾌｧｲﾙと同じです</source>
        <translation>it is the file that is open</translation>
    </message>
</context>
</TS>
