<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Tfrm_import</name>
    <message>
        <source>Import RSS resource</source>
        <translation>RSS-Quelle importieren</translation>
    </message>
    <message>
        <source>Local resource</source>
        <translation>Lokale Quelle</translation>
    </message>
    <message>
        <source>Click here to load local resource</source>
        <translation>Klicken Sie hier, um eine lokale Quelle zu laden</translation>
    </message>
    <message>
        <source>Remote resource</source>
        <translation>Entfernte Quelle</translation>
    </message>
    <message>
        <source>Fill in complete url &amp; filename to retrieve</source>
        <translation>Vollständige URL und Dateinamen zum Abrufen eingeben</translation>
    </message>
    <message>
        <source>http://www.example.com/news/feed.rss</source>
        <translation>http://www.example.com/news/feed.rss</translation>
    </message>
    <message>
        <source>Get</source>
        <translation>Abrufen</translation>
    </message>
    <message>
        <source>Click here to retrieve and process remote resource</source>
        <translation>Klicken Sie hier, um die entfernte Quelle abzurufen und zu verarbeiten</translation>
    </message>
    <message>
        <source>Process file</source>
        <translation>Datei verarbeiten</translation>
    </message>
    <message>
        <source>Connecting to server..</source>
        <translation>Verbindung zum Server wird hergestellt..</translation>
    </message>
    <message>
        <source>Site is redirecting us.. hold on Ruz..</source>
        <translation>Die Website leitet uns um.. Moment, Ruz..</translation>
    </message>
    <message>
        <source>Connection has failed, try again..</source>
        <translation>Die Verbindung ist fehlgeschlagen, bitte erneut versuchen..</translation>
    </message>
    <message>
        <source>Invalid host name, make sure name is correct.</source>
        <translation>Ungültiger Hostname, prüfen Sie, ob der Name stimmt.</translation>
    </message>
    <message>
        <source>cannot retrieve requested file, check url for accuracy</source>
        <translation>Die angeforderte Datei kann nicht abgerufen werden, prüfen Sie die URL</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>RSS files (*.rss);;Xml files (*.xml);;RDF files (*.rdf);;All channel files (*.xml *.rss *.rdf);;All files (*)</source>
        <translation>RSS-Dateien (*.rss);;XML-Dateien (*.xml);;RDF-Dateien (*.rdf);;Alle Kanaldateien (*.xml *.rss *.rdf);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>File succesfully retrieved, commence parsing..</source>
        <translation>Datei erfolgreich abgerufen, Auswertung beginnt..</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Stop retrieving the remote resource</source>
        <translation>Abruf der entfernten Quelle anhalten</translation>
    </message>
    <message>
        <source>Retrieval stopped..</source>
        <translation>Abruf angehalten..</translation>
    </message>
    <message>
        <source>The channel document %1 already exists.
Replace it? (No keeps it and imports into a new document beside it.)</source>
        <translation>Das Kanaldokument %1 existiert bereits.
Ersetzen? (Nein behält es und importiert in ein neues Dokument daneben.)</translation>
    </message>
</context>
<context>
    <name>Tfrm_importopml</name>
    <message>
        <source>Importing OPML Files</source>
        <translation>OPML-Dateien importieren</translation>
    </message>
    <message>
        <source>Click here to load local resource</source>
        <translation>Klicken Sie hier, um eine lokale Quelle zu laden</translation>
    </message>
    <message>
        <source>Remote resource</source>
        <translation>Entfernte Quelle</translation>
    </message>
    <message>
        <source>Fill in complete url &amp; filename to retrieve</source>
        <translation>Vollständige URL und Dateinamen zum Abrufen eingeben</translation>
    </message>
    <message>
        <source>http://www.example.com/lists/subscriptions.opml</source>
        <translation>http://www.example.com/lists/subscriptions.opml</translation>
    </message>
    <message>
        <source>Process file</source>
        <translation>Datei verarbeiten</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>URL / Filename </source>
        <translation>URL / Dateiname </translation>
    </message>
    <message>
        <source>Handled</source>
        <translation>Erledigt</translation>
    </message>
    <message>
        <source>Files</source>
        <translation>Dateien</translation>
    </message>
    <message>
        <source>Local resource</source>
        <translation>Lokale Quelle</translation>
    </message>
    <message>
        <source>Output Directory</source>
        <translation>Zielordner</translation>
    </message>
    <message>
        <source>Progress current file</source>
        <translation>Fortschritt aktuelle Datei</translation>
    </message>
    <message>
        <source>Progress all files</source>
        <translation>Fortschritt alle Dateien</translation>
    </message>
    <message>
        <source>Connecting to server..</source>
        <translation>Verbindung zum Server wird hergestellt..</translation>
    </message>
    <message>
        <source>Connection failed..</source>
        <translation>Verbindung fehlgeschlagen..</translation>
    </message>
    <message>
        <source>Error..</source>
        <translation>Fehler..</translation>
    </message>
    <message>
        <source>Invalid hostname!..</source>
        <translation>Ungültiger Hostname!..</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Öffnen</translation>
    </message>
    <message>
        <source>OPML Files (*.opml)</source>
        <translation>OPML-Dateien (*.opml)</translation>
    </message>
    <message>
        <source>Parsing file..</source>
        <translation>Datei wird ausgewertet..</translation>
    </message>
    <message>
        <source>Parsing RSS links..</source>
        <translation>RSS-Links werden ausgewertet..</translation>
    </message>
    <message>
        <source>Starting retrieval of RSS urls..</source>
        <translation>Abruf der RSS-URLs beginnt..</translation>
    </message>
    <message>
        <source>Queue</source>
        <translation>Wartet</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Http</source>
        <translation>HTTP</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>&amp;Stop</source>
        <translation>&amp;Anhalten</translation>
    </message>
    <message>
        <source>Stop the download after breaking off the current feed</source>
        <translation>Den Download anhalten und den aktuellen Feed abbrechen</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>The download of the list was stopped.</source>
        <translation>Der Download der Liste wurde angehalten.</translation>
    </message>
    <message>
        <source>The feeds this run downloaded; tick the ones to open as channels</source>
        <translation>Die bei diesem Lauf heruntergeladenen Feeds; haken Sie die an, die als Kanäle geöffnet werden sollen</translation>
    </message>
    <message>
        <source>Open selected</source>
        <translation>Ausgewählte öffnen</translation>
    </message>
    <message>
        <source>Downloaded feeds</source>
        <translation>Heruntergeladene Feeds</translation>
    </message>
</context>
</TS>
