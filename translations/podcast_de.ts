<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ArtworkProbe</name>
    <message>
        <source>Cannot read %1 as a picture: %2</source>
        <translation>%1 kann nicht als Bild gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>EpisodeFieldsWidget</name>
    <message>
        <source>Season name</source>
        <translation>Name der Staffel</translation>
    </message>
    <message>
        <source>Episode shown as</source>
        <translation>Episode angezeigt als</translation>
    </message>
    <message>
        <source>The season&apos;s name (podcast:season name)</source>
        <translation>Der Name der Staffel (podcast:season name)</translation>
    </message>
    <message>
        <source>The episode&apos;s number as apps show it, e.g. &quot;1a&quot; (podcast:episode display)</source>
        <translation>Die Nummer der Episode, wie Apps sie zeigen, z. B. „1a“ (podcast:episode display)</translation>
    </message>
    <message>
        <source>Chapters…</source>
        <translation>Kapitel…</translation>
    </message>
    <message>
        <source>Edit the episode&apos;s chapters, kept beside its media file</source>
        <translation>Die Kapitel der Episode bearbeiten, neben ihrer Mediendatei abgelegt</translation>
    </message>
    <message>
        <source>Attach…</source>
        <translation>Anhängen…</translation>
    </message>
    <message>
        <source>Attach a transcript (SubRip, WebVTT, JSON or HTML), kept beside the media file</source>
        <translation>Ein Transkript anhängen (SubRip, WebVTT, JSON oder HTML), neben der Mediendatei abgelegt</translation>
    </message>
    <message>
        <source>Chapters, transcripts</source>
        <translation>Kapitel, Transkripte</translation>
    </message>
    <message>
        <source>Episode</source>
        <translation>Episode</translation>
    </message>
    <message>
        <source>Address of the episode&apos;s media file</source>
        <translation>Adresse der Mediendatei der Episode</translation>
    </message>
    <message>
        <source>Size of the media file in bytes</source>
        <translation>Größe der Mediendatei in Bytes</translation>
    </message>
    <message>
        <source>Media type, for example audio/mpeg</source>
        <translation>Medientyp, zum Beispiel audio/mpeg</translation>
    </message>
    <message>
        <source>Playing time, HH:MM:SS</source>
        <translation>Spieldauer, HH:MM:SS</translation>
    </message>
    <message>
        <source>Episode number</source>
        <translation>Nummer der Episode</translation>
    </message>
    <message>
        <source>Season number</source>
        <translation>Nummer der Staffel</translation>
    </message>
    <message>
        <source>Address of the episode&apos;s own artwork</source>
        <translation>Adresse des eigenen Bildes der Episode</translation>
    </message>
    <message>
        <source>From file…</source>
        <translation>Aus Datei…</translation>
    </message>
    <message>
        <source>Fill address, length, type and duration from a local media file</source>
        <translation>Adresse, Länge, Typ und Dauer aus einer lokalen Mediendatei übernehmen</translation>
    </message>
    <message>
        <source>Check</source>
        <translation>Prüfen</translation>
    </message>
    <message>
        <source>Ask the server for the file&apos;s length and type</source>
        <translation>Den Server nach Länge und Typ der Datei fragen</translation>
    </message>
    <message>
        <source>Media file address</source>
        <translation>Adresse der Mediendatei</translation>
    </message>
    <message>
        <source>Length (bytes)</source>
        <translation>Länge (Bytes)</translation>
    </message>
    <message>
        <source>Media type</source>
        <translation>Medientyp</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message>
        <source>Season</source>
        <translation>Staffel</translation>
    </message>
    <message>
        <source>Episode type</source>
        <translation>Episodentyp</translation>
    </message>
    <message>
        <source>Explicit</source>
        <translation>Explizit</translation>
    </message>
    <message>
        <source>Episode image</source>
        <translation>Bild der Episode</translation>
    </message>
    <message>
        <source>Episode media file</source>
        <translation>Mediendatei der Episode</translation>
    </message>
    <message>
        <source>Media files (*.mp3 *.m4a *.mp4 *.m4v *.aac *.ogg *.oga *.opus *.flac *.wav *.mov);;All files (*)</source>
        <translation>Mediendateien (*.mp3 *.m4a *.mp4 *.m4v *.aac *.ogg *.oga *.opus *.flac *.wav *.mov);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The file&apos;s playing time could not be read.</source>
        <translation>Die Spieldauer der Datei konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>There is no media file address to check.</source>
        <translation>Es gibt keine Adresse einer Mediendatei zu prüfen.</translation>
    </message>
    <message>
        <source>Asking %1 …</source>
        <translation>%1 wird gefragt …</translation>
    </message>
    <message>
        <source>The server&apos;s file matches: %1 bytes, %2.</source>
        <translation>Die Datei auf dem Server passt: %1 Bytes, %2.</translation>
    </message>
</context>
<context>
    <name>PodcastPage</name>
    <message>
        <source>The show&apos;s author as directories show it</source>
        <translation>Der Autor der Sendung, wie Verzeichnisse ihn zeigen</translation>
    </message>
    <message>
        <source>The owner&apos;s name (not shown to listeners)</source>
        <translation>Der Name des Inhabers (Hörern nicht gezeigt)</translation>
    </message>
    <message>
        <source>The owner&apos;s e-mail: directories write to it to confirm the show</source>
        <translation>Die E-Mail-Adresse des Inhabers: Verzeichnisse schreiben an sie, um die Sendung zu bestätigen</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>E-mail</source>
        <translation>E-Mail</translation>
    </message>
    <message>
        <source>Address of the show&apos;s artwork: JPEG or PNG, square, 1400 to 3000 pixels</source>
        <translation>Adresse des Titelbildes der Sendung: JPEG oder PNG, quadratisch, 1400 bis 3000 Pixel</translation>
    </message>
    <message>
        <source>The address the feed is published at</source>
        <translation>Die Adresse, unter der der Feed veröffentlicht wird</translation>
    </message>
    <message>
        <source>The show&apos;s lasting identifier, made from the feed address</source>
        <translation>Die dauerhafte Kennung der Sendung, aus der Feed-Adresse gebildet</translation>
    </message>
    <message>
        <source>Language code, for example en-us</source>
        <translation>Sprachcode, zum Beispiel de-de</translation>
    </message>
    <message>
        <source>The web folder the episodes&apos; files are published in, for example https://example.org/episodes/</source>
        <translation>Der Webordner, in dem die Dateien der Episoden veröffentlicht werden, zum Beispiel https://example.org/episodes/</translation>
    </message>
    <message>
        <source>Locked: other hosts may not import the show</source>
        <translation>Gesperrt: andere Anbieter dürfen die Sendung nicht übernehmen</translation>
    </message>
    <message>
        <source>Choose…</source>
        <translation>Wählen…</translation>
    </message>
    <message>
        <source>Check a local picture and fill in its address</source>
        <translation>Ein lokales Bild prüfen und seine Adresse eintragen</translation>
    </message>
    <message>
        <source>Make</source>
        <translation>Bilden</translation>
    </message>
    <message>
        <source>Make the identifier from the feed&apos;s public address</source>
        <translation>Die Kennung aus der öffentlichen Adresse des Feeds bilden</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Owner</source>
        <translation>Inhaber</translation>
    </message>
    <message>
        <source>Artwork</source>
        <translation>Titelbild</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Explicit</source>
        <translation>Explizit</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Typ</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Feed address</source>
        <translation>Feed-Adresse</translation>
    </message>
    <message>
        <source>Podcast GUID</source>
        <translation>Podcast-GUID</translation>
    </message>
    <message>
        <source>Media address</source>
        <translation>Medienadresse</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>Podcast</translation>
    </message>
    <message>
        <source>Show artwork</source>
        <translation>Titelbild der Sendung</translation>
    </message>
    <message>
        <source>Pictures (*.jpg *.jpeg *.png);;All files (*)</source>
        <translation>Bilder (*.jpg *.jpeg *.png);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>The picture will do.</source>
        <translation>Das Bild ist geeignet.</translation>
    </message>
    <message>
        <source>Type the feed&apos;s public address first.</source>
        <translation>Geben Sie zuerst die öffentliche Adresse des Feeds ein.</translation>
    </message>
    <message>
        <source>The local picture that &quot;Publish podcast&quot; uploads as the artwork</source>
        <translation>Das lokale Bild, das „Podcast veröffentlichen“ als Artwork hochlädt</translation>
    </message>
    <message>
        <source>The folder on the feed&apos;s server that the media address serves, for example /public_html/episodes</source>
        <translation>Der Ordner auf dem Server des Feeds, den die Medienadresse bereitstellt, zum Beispiel /public_html/episodes</translation>
    </message>
    <message>
        <source>The folder on the feed&apos;s server the feed goes in, for example /public_html</source>
        <translation>Der Ordner auf dem Server des Feeds, in den der Feed kommt, zum Beispiel /public_html</translation>
    </message>
    <message>
        <source>Publish podcast</source>
        <translation>Podcast veröffentlichen</translation>
    </message>
    <message>
        <source>Save, then upload the new and changed media files, the artwork and the feed last</source>
        <translation>Speichern, dann die neuen und geänderten Mediendateien, das Artwork und zuletzt den Feed hochladen</translation>
    </message>
    <message>
        <source>Artwork file</source>
        <translation>Artwork-Datei</translation>
    </message>
    <message>
        <source>Media folder</source>
        <translation>Medienordner</translation>
    </message>
    <message>
        <source>Feed folder</source>
        <translation>Feed-Ordner</translation>
    </message>
</context>
<context>
    <name>PodcastPublishWindow</name>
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
<context>
    <name>ChaptersEditor</name>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Beginn</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>In contents</source>
        <translation>Im Inhalt</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Nach oben</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Nach unten</translation>
    </message>
    <message>
        <source>Import…</source>
        <translation>Importieren…</translation>
    </message>
    <message>
        <source>Read the chapters of a chapters file, Audacity labels or an MP3 file</source>
        <translation>Die Kapitel aus einer Kapiteldatei, Audacity-Textmarken oder einer MP3-Datei lesen</translation>
    </message>
    <message>
        <source>Start as HH:MM:SS or seconds; the episode plays %1.</source>
        <translation>Beginn als HH:MM:SS oder in Sekunden; die Episode dauert %1.</translation>
    </message>
    <message>
        <source>Start as HH:MM:SS or seconds.</source>
        <translation>Beginn als HH:MM:SS oder in Sekunden.</translation>
    </message>
    <message>
        <source>Row %1: &quot;%2&quot; is not a start time (HH:MM:SS or seconds).</source>
        <translation>Zeile %1: „%2“ ist keine Anfangszeit (HH:MM:SS oder Sekunden).</translation>
    </message>
    <message>
        <source>Import chapters</source>
        <translation>Kapitel importieren</translation>
    </message>
    <message>
        <source>Chapters (*.json *.txt *.mp3);;All files (*)</source>
        <translation>Kapitel (*.json *.txt *.mp3);;Alle Dateien (*)</translation>
    </message>
</context>
<context>
    <name>PodcastNamespaceFields</name>
    <message>
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Rolle</translation>
    </message>
    <message>
        <source>Group</source>
        <translation>Gruppe</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Bild</translation>
    </message>
    <message>
        <source>Name or identifier, e.g. cc-by-4.0</source>
        <translation>Name oder Kennung, z. B. cc-by-4.0</translation>
    </message>
    <message>
        <source>Address of the license</source>
        <translation>Adresse der Lizenz</translation>
    </message>
    <message>
        <source>Place name</source>
        <translation>Ortsname</translation>
    </message>
    <message>
        <source>geo:52.5,13.4</source>
        <translation>geo:52.5,13.4</translation>
    </message>
    <message>
        <source>OpenStreetMap id, e.g. R62422</source>
        <translation>OpenStreetMap-Kennung, z. B. R62422</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Address of the trailer&apos;s media file</source>
        <translation>Adresse der Mediendatei des Trailers</translation>
    </message>
    <message>
        <source>Date, RFC 822</source>
        <translation>Datum, RFC 822</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>License</source>
        <translation>Lizenz</translation>
    </message>
    <message>
        <source>Location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>Trailer</source>
        <translation>Trailer</translation>
    </message>
    <message>
        <source>Funding</source>
        <translation>Unterstützung</translation>
    </message>
    <message>
        <source>Persons</source>
        <translation>Personen</translation>
    </message>
</context>
</TS>
