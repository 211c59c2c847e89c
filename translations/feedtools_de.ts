<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Tfrm_exportdb</name>
    <message>
        <source>Export to Database</source>
        <translation>In Datenbank exportieren</translation>
    </message>
    <message>
        <source>Output path &amp;&amp; filename</source>
        <translation>Zielpfad &amp;&amp; Dateiname</translation>
    </message>
    <message>
        <source>Output path and filename, this is where the database will be created.</source>
        <translation>Zielpfad und Dateiname: Hier wird die Datenbank angelegt.</translation>
    </message>
    <message>
        <source>The file is a SQLite database, whatever its extension.</source>
        <translation>Die Datei ist eine SQLite-Datenbank, unabhängig von ihrer Endung.</translation>
    </message>
    <message>
        <source>Select output directory</source>
        <translation>Zielordner auswählen</translation>
    </message>
    <message>
        <source>Table name in database</source>
        <translation>Tabellenname in der Datenbank</translation>
    </message>
    <message>
        <source>There will be two tables in the database, the first one is hardcoded and set to ChannelInformation, the second one will hold the feeditem information, you can name this table whatever you want.</source>
        <translation>Die Datenbank erhält zwei Tabellen: Die erste ist fest als ChannelInformation vorgegeben, die zweite nimmt die Feed-Einträge auf; ihren Namen können Sie frei wählen.</translation>
    </message>
    <message>
        <source>Microsoft Access 97 format</source>
        <translation>Microsoft-Access-97-Format</translation>
    </message>
    <message>
        <source>Microsoft Access 2000 format</source>
        <translation>Microsoft-Access-2000-Format</translation>
    </message>
    <message>
        <source>Database version</source>
        <translation>Datenbankversion</translation>
    </message>
    <message>
        <source>Select the version you want this database to be compatible with</source>
        <translation>Wählen Sie die Version, mit der diese Datenbank kompatibel sein soll</translation>
    </message>
    <message>
        <source>The database is written as a SQLite file that records the choice.</source>
        <translation>Die Datenbank wird als SQLite-Datei geschrieben, die die Auswahl vermerkt.</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The database was written to %1.</source>
        <translation>Die Datenbank wurde nach %1 geschrieben.</translation>
    </message>
</context>
<context>
    <name>Tfrm_upload</name>
    <message>
        <source>Upload feed</source>
        <translation>Feed hochladen</translation>
    </message>
    <message>
        <source>Connect to server</source>
        <translation>Mit dem Server verbinden</translation>
    </message>
    <message>
        <source>Disconnect from server</source>
        <translation>Verbindung zum Server trennen</translation>
    </message>
    <message>
        <source>Upload feed to server and disconnect</source>
        <translation>Feed auf den Server hochladen und Verbindung trennen</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Remote file path</source>
        <translation>Pfad auf dem Server</translation>
    </message>
    <message>
        <source>Selected feed</source>
        <translation>Ausgewählter Feed</translation>
    </message>
    <message>
        <source>Connected to server</source>
        <translation>Mit dem Server verbunden</translation>
    </message>
    <message>
        <source>Disconnected from server..</source>
        <translation>Verbindung zum Server getrennt..</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>The settings could not be written to %1.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>You have no feed to upload</source>
        <translation>Es ist kein Feed zum Hochladen vorhanden</translation>
    </message>
    <message>
        <source>Operation completed..</source>
        <translation>Vorgang abgeschlossen..</translation>
    </message>
    <message>
        <source>Error : </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Login error, please check servername and user details, then try 
again.</source>
        <translation>Anmeldefehler: Bitte prüfen Sie Servername und Benutzerangaben und versuchen Sie es 
erneut.</translation>
    </message>
    <message>
        <source>Info : </source>
        <translation>Info: </translation>
    </message>
    <message>
        <source>%1 was not uploaded.</source>
        <translation>%1 wurde nicht hochgeladen.</translation>
    </message>
    <message numerus="yes">
        <source>… and %n more</source>
        <translation>
            <numerusform>… und %n weiteres</numerusform>
            <numerusform>… und %n weitere</numerusform>
        </translation>
    </message>
    <message>
        <source>Upload it anyway?</source>
        <translation>Trotzdem hochladen?</translation>
    </message>
    <message>
        <source>The feed was not uploaded.</source>
        <translation>Der Feed wurde nicht hochgeladen.</translation>
    </message>
    <message>
        <source>Choose another feed file to upload</source>
        <translation>Eine andere Feed-Datei zum Hochladen wählen</translation>
    </message>
    <message>
        <source>Feed to upload</source>
        <translation>Hochzuladender Feed</translation>
    </message>
    <message>
        <source>Feed files (*.xml *.rss);;All files (*)</source>
        <translation>Feed-Dateien (*.xml *.rss);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>Tfrm_validator</name>
    <message>
        <source>Feed validator</source>
        <translation>Feed-Prüfung</translation>
    </message>
    <message>
        <source>To select a local file click on the open button, if you want to validate a remote file then type in the full address and press enter</source>
        <translation>Um eine lokale Datei auszuwählen, klicken Sie auf „Öffnen“; um eine entfernte Datei zu prüfen, geben Sie die vollständige Adresse ein und drücken die Eingabetaste</translation>
    </message>
    <message>
        <source>Feed path &amp;&amp; name</source>
        <translation>Pfad &amp;&amp; Name des Feeds</translation>
    </message>
    <message>
        <source>&amp;Validate</source>
        <translation>&amp;Prüfen</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Line</source>
        <translation>Zeile</translation>
    </message>
    <message>
        <source>Column</source>
        <translation>Spalte</translation>
    </message>
    <message>
        <source>Finding</source>
        <translation>Befund</translation>
    </message>
    <message>
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>RSS 2.0 conformance</source>
        <translation>RSS-2.0-Konformität</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>Feed files (*.rss &amp; *.xml</source>
        <translation>Feed-Dateien (*.rss &amp; *.xml</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>Podcast</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
</context>
</TS>
