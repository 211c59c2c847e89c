<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PodcastPublishWindow</name>
    <message>
        <source>These files are already on the server and were not uploaded by this program:</source>
        <translation>Diese Dateien liegen bereits auf dem Server und wurden nicht von diesem Programm hochgeladen:</translation>
    </message>
    <message>
        <source>Replace them with the episodes&apos; files?</source>
        <translation>Durch die Dateien der Episoden ersetzen?</translation>
    </message>
    <message>
        <source>Publish podcast</source>
        <translation>Podcast veröffentlichen</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Anhalten</translation>
    </message>
    <message>
        <source>Stop after the piece being sent; the next run continues there</source>
        <translation>Nach dem gerade gesendeten Stück anhalten; der nächste Lauf setzt dort fort</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>The podcast cannot be published:</source>
        <translation>Der Podcast kann nicht veröffentlicht werden:</translation>
    </message>
    <message>
        <source>The checks found errors:</source>
        <translation>Die Prüfungen haben Fehler gefunden:</translation>
    </message>
    <message>
        <source>Listeners&apos; apps would see these changes since the last upload:</source>
        <translation>Die Apps der Hörer würden diese Änderungen seit dem letzten Hochladen sehen:</translation>
    </message>
    <message>
        <source>Publish all the same?</source>
        <translation>Trotzdem veröffentlichen?</translation>
    </message>
    <message>
        <source>Warning: %1</source>
        <translation>Warnung: %1</translation>
    </message>
    <message>
        <source>Preparing…</source>
        <translation>Vorbereitung …</translation>
    </message>
    <message>
        <source>%1 (%2 of %3): %4 of %5 MB</source>
        <translation>%1 (%2 von %3): %4 von %5 MB</translation>
    </message>
    <message>
        <source>%1 MB/s</source>
        <translation>%1 MB/s</translation>
    </message>
    <message>
        <source>— MB/s</source>
        <translation>— MB/s</translation>
    </message>
    <message>
        <source>%1 left</source>
        <translation>noch %1</translation>
    </message>
    <message>
        <source>time left unknown</source>
        <translation>Restzeit unbekannt</translation>
    </message>
    <message>
        <source>Run: %1 of %2 MB</source>
        <translation>Lauf: %1 von %2 MB</translation>
    </message>
    <message>
        <source>Run: %1 of %2 MB, %3, %4</source>
        <translation>Lauf: %1 von %2 MB, %3, %4</translation>
    </message>
    <message>
        <source>Published.</source>
        <translation>Veröffentlicht.</translation>
    </message>
    <message>
        <source>Stopped.</source>
        <translation>Angehalten.</translation>
    </message>
    <message>
        <source>Not published.</source>
        <translation>Nicht veröffentlicht.</translation>
    </message>
    <message>
        <source>Stopping after the piece being sent…</source>
        <translation>Anhalten nach dem gerade gesendeten Stück …</translation>
    </message>
    <message>
        <source>There is no server to publish to: enter the feed upload&apos;s server in the Configuration window first.</source>
        <translation>Es gibt keinen Server zum Veröffentlichen: Tragen Sie zuerst den Server für das Hochladen des Feeds im Konfigurationsfenster ein.</translation>
    </message>
</context>
</TS>
