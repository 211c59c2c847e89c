<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Tmain</name>
    <message>
        <source>Save as...</source>
        <translation>Speichern unter...</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>B&amp;earbeiten</translation>
    </message>
    <message>
        <source>Undo %1</source>
        <translation>Rückgängig: %1</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Redo %1</source>
        <translation>Wiederholen: %1</translation>
    </message>
    <message>
        <source>Redo</source>
        <translation>Wiederholen</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>&amp;New file</source>
        <translation>&amp;Neue Datei</translation>
    </message>
    <message>
        <source>&amp;Open file</source>
        <translation>Datei ö&amp;ffnen</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>Sch&amp;ließen</translation>
    </message>
    <message>
        <source>Close all files</source>
        <translation>Alle Dateien schließen</translation>
    </message>
    <message>
        <source>Import from</source>
        <translation>Importieren aus</translation>
    </message>
    <message>
        <source>From RSS file (local or remote)</source>
        <translation>Aus RSS-Datei (lokal oder entfernt)</translation>
    </message>
    <message>
        <source>OPML file</source>
        <translation>OPML-Datei</translation>
    </message>
    <message>
        <source>From Database</source>
        <translation>Aus Datenbank</translation>
    </message>
    <message>
        <source>Export to</source>
        <translation>Exportieren nach</translation>
    </message>
    <message>
        <source>MS Access database</source>
        <translation>MS-Access-Datenbank</translation>
    </message>
    <message>
        <source>Upload feed</source>
        <translation>Feed hochladen</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>&amp;Blog editor</source>
        <translation>&amp;Blog-Editor</translation>
    </message>
    <message>
        <source>&amp;Start Blog tool</source>
        <translation>Blog-Werkzeug &amp;starten</translation>
    </message>
    <message>
        <source>Tools</source>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Feed Validator</source>
        <translation>Feed-Prüfung</translation>
    </message>
    <message>
        <source>Languages</source>
        <translation>Sprachen</translation>
    </message>
    <message>
        <source>Window</source>
        <translation>Fenster</translation>
    </message>
    <message>
        <source>&amp;Arrange</source>
        <translation>&amp;Anordnen</translation>
    </message>
    <message>
        <source>&amp;Cascade</source>
        <translation>Ü&amp;berlappend</translation>
    </message>
    <message>
        <source>&amp;Minimize All</source>
        <translation>Alle &amp;minimieren</translation>
    </message>
    <message>
        <source>Tile &amp;Horizontally</source>
        <translation>&amp;Untereinander</translation>
    </message>
    <message>
        <source>&amp;Tile Vertically</source>
        <translation>&amp;Nebeneinander</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>Tallowmere forums</source>
        <translation>Tallowmere-Forum</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>Ü&amp;ber</translation>
    </message>
    <message>
        <source>Translations by the Qt Linguist tools</source>
        <translation>Übersetzungen mit den Werkzeugen von Qt Linguist</translation>
    </message>
    <message>
        <source>Toolbar</source>
        <translation>Werkzeugleiste</translation>
    </message>
    <message>
        <source>Creates a new rss channel</source>
        <translation>Legt einen neuen RSS-Kanal an</translation>
    </message>
    <message>
        <source>Opens an existing channel (local)</source>
        <translation>Öffnet einen vorhandenen Kanal (lokal)</translation>
    </message>
    <message>
        <source>Start blog tool</source>
        <translation>Blog-Werkzeug starten</translation>
    </message>
    <message>
        <source>Close current active screen</source>
        <translation>Schließt das aktive Fenster</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Feedwright files (*.rds)</source>
        <translation>Feedwright-Dateien (*.rds)</translation>
    </message>
    <message>
        <source>Make sure the current feed is up to date and saved.</source>
        <translation>Stellen Sie sicher, dass der aktuelle Feed auf dem neuesten Stand und gespeichert ist.</translation>
    </message>
    <message>
        <source>Do you want to upload this feed now?</source>
        <translation>Möchten Sie diesen Feed jetzt hochladen?</translation>
    </message>
    <message>
        <source>The help file %1 could not be opened.</source>
        <translation>Die Hilfedatei %1 konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Some channels have changes that have not been saved:
%1
Do you want to save them before closing?</source>
        <translation>Einige Kanäle enthalten Änderungen, die nicht gespeichert wurden:
%1
Möchten Sie sie vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Publish podcast</source>
        <translation>Podcast veröffentlichen</translation>
    </message>
    <message>
        <source>Open the podcast&apos;s channel first.</source>
        <translation>Öffnen Sie zuerst den Kanal des Podcasts.</translation>
    </message>
</context>
</TS>
