<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>ArticlePane</name>
    <message>
        <source>Article</source>
        <translation>Artikel</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strike-through</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Insert hyperlink</source>
        <translation>Hyperlink einfügen</translation>
    </message>
    <message>
        <source>Insert image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Save article</source>
        <translation>Artikel speichern</translation>
    </message>
    <message>
        <source>Clear article</source>
        <translation>Artikel leeren</translation>
    </message>
    <message>
        <source>Loading article, one moment please...</source>
        <translation>Artikel wird geladen, einen Moment bitte...</translation>
    </message>
    <message>
        <source>Load article</source>
        <translation>Artikel laden</translation>
    </message>
    <message>
        <source>Save feed article</source>
        <translation>Feed-Artikel speichern</translation>
    </message>
    <message>
        <source>Html files (*.htm *.html);;All files (*)</source>
        <translation>HTML-Dateien (*.htm *.html);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to clear the complete feed article?</source>
        <translation>Möchten Sie den gesamten Feed-Artikel wirklich leeren?</translation>
    </message>
</context>
<context>
    <name>AttributeTable</name>
    <message>
        <source>attribute change</source>
        <translation>Attributänderung</translation>
    </message>
    <message>
        <source>Attributes</source>
        <translation>Attribute</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Wert</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Add an attribute to the selected element</source>
        <translation>Dem gewählten Element ein Attribut hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
    <message>
        <source>Remove the selected attribute</source>
        <translation>Das gewählte Attribut entfernen</translation>
    </message>
    <message>
        <source>Undo</source>
        <translation>Rückgängig</translation>
    </message>
    <message>
        <source>Undo the last change of an attribute</source>
        <translation>Die letzte Änderung eines Attributs zurücknehmen</translation>
    </message>
    <message>
        <source>An attribute needs a name that XML allows (letters, digits, &quot;-&quot;, &quot;.&quot;, &quot;_&quot;, at most one &quot;:&quot; as in itunes:name), and each name once.</source>
        <translation>Ein Attribut braucht einen Namen, den XML erlaubt (Buchstaben, Ziffern, „-“, „.“, „_“, höchstens ein „:“ wie in itunes:name), und jeden Namen nur einmal.</translation>
    </message>
</context>
<context>
    <name>Tchannelchild</name>
    <message>
        <source>%1 change</source>
        <translation>Änderung von %1</translation>
    </message>
    <message>
        <source>podcast fields</source>
        <translation>Podcast-Felder</translation>
    </message>
    <message>
        <source>changes made by saving</source>
        <translation>Änderungen beim Speichern</translation>
    </message>
    <message>
        <source>give every item a permanent guid</source>
        <translation>dauerhafte guid für jeden Eintrag</translation>
    </message>
    <message>
        <source>Close %1 and discard the changes?</source>
        <translation>%1 schließen und die Änderungen verwerfen?</translation>
    </message>
    <message>
        <source>image properties</source>
        <translation>Bildeigenschaften</translation>
    </message>
    <message>
        <source>delete &quot;%1&quot;</source>
        <translation>„%1“ löschen</translation>
    </message>
    <message>
        <source>Title of article</source>
        <translation>Titel des Artikels</translation>
    </message>
    <message>
        <source>Direct link to article (usually a http:// address)</source>
        <translation>Direkter Link zum Artikel (meist eine http://-Adresse)</translation>
    </message>
    <message>
        <source>Publishing date of article</source>
        <translation>Veröffentlichungsdatum des Artikels</translation>
    </message>
    <message>
        <source>Link local document</source>
        <translation>Lokales Dokument verlinken</translation>
    </message>
    <message>
        <source>History</source>
        <translation>Verlauf</translation>
    </message>
    <message>
        <source>Retrieve link from internet explorer cache</source>
        <translation>Link aus dem Verlauf des Internet Explorers übernehmen</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message>
        <source>Insert current date &amp; time</source>
        <translation>Aktuelles Datum und Uhrzeit einfügen</translation>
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
        <source>Publishing date</source>
        <translation>Veröffentlichungsdatum</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Channel information</source>
        <translation>Kanalinformationen</translation>
    </message>
    <message>
        <source>Edit feed item</source>
        <translation>Feed-Eintrag bearbeiten</translation>
    </message>
    <message>
        <source>New feed item</source>
        <translation>Neuer Feed-Eintrag</translation>
    </message>
    <message>
        <source>&amp;Delete section</source>
        <translation>Abschnitt &amp;löschen</translation>
    </message>
    <message>
        <source>Edit selected row</source>
        <translation>Ausgewählte Zeile bearbeiten</translation>
    </message>
    <message>
        <source>Validate feed</source>
        <translation>Feed prüfen</translation>
    </message>
    <message>
        <source>Collapse</source>
        <translation>Einklappen</translation>
    </message>
    <message>
        <source>Collapse tree</source>
        <translation>Baum einklappen</translation>
    </message>
    <message>
        <source>Expand</source>
        <translation>Ausklappen</translation>
    </message>
    <message>
        <source>Expand tree</source>
        <translation>Baum ausklappen</translation>
    </message>
    <message>
        <source>Channel tree</source>
        <translation>Kanalbaum</translation>
    </message>
    <message>
        <source>Email address for person responsible for editorial content</source>
        <translation>E-Mail-Adresse der für den redaktionellen Inhalt verantwortlichen Person</translation>
    </message>
    <message>
        <source>Email address for person responsible for technical issues relating to channel</source>
        <translation>E-Mail-Adresse der für technische Fragen zum Kanal verantwortlichen Person</translation>
    </message>
    <message>
        <source>Copyright notice for content in the channel</source>
        <translation>Urheberrechtshinweis für den Inhalt des Kanals</translation>
    </message>
    <message>
        <source>Number of minutes that indicates how long the channel can be cache for before the server refreshes it</source>
        <translation>Anzahl der Minuten, die der Kanal zwischengespeichert werden darf, bevor er vom Server neu abgerufen wird</translation>
    </message>
    <message>
        <source>Channel title</source>
        <translation>Kanaltitel</translation>
    </message>
    <message>
        <source>Link to channel&apos;s website</source>
        <translation>Link zur Website des Kanals</translation>
    </message>
    <message>
        <source>Description of channel</source>
        <translation>Beschreibung des Kanals</translation>
    </message>
    <message>
        <source>Managing editor</source>
        <translation>Verantwortlicher Redakteur</translation>
    </message>
    <message>
        <source>Webmaster</source>
        <translation>Webmaster</translation>
    </message>
    <message>
        <source>Copyright</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>Time to live (TTL)</source>
        <translation>Gültigkeitsdauer (TTL)</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Channel information </source>
        <translation>Kanalinformationen </translation>
    </message>
    <message>
        <source>Short descriptive text of article (500 chars max)</source>
        <translation>Kurze Beschreibung des Artikels (höchstens 500 Zeichen)</translation>
    </message>
    <message>
        <source>Category of article</source>
        <translation>Kategorie des Artikels</translation>
    </message>
    <message>
        <source>The authors name and email address (name (emailaddress))</source>
        <translation>Name und E-Mail-Adresse des Autors (Name (E-Mail-Adresse))</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Leeren</translation>
    </message>
    <message>
        <source>Clear entries in edit boxes</source>
        <translation>Eingabefelder leeren</translation>
    </message>
    <message>
        <source>Add item to feed</source>
        <translation>Eintrag zum Feed hinzufügen</translation>
    </message>
    <message>
        <source>Edit selected feed item data</source>
        <translation>Daten des ausgewählten Feed-Eintrags bearbeiten</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Cancel without making changes</source>
        <translation>Ohne Änderungen abbrechen</translation>
    </message>
    <message>
        <source>Update feed items</source>
        <translation>Feed-Einträge aktualisieren</translation>
    </message>
    <message>
        <source>&amp;Save feed</source>
        <translation>Feed &amp;speichern</translation>
    </message>
    <message>
        <source>Process, export,  &amp; save feed information</source>
        <translation>Feed-Daten verarbeiten, exportieren und speichern</translation>
    </message>
    <message>
        <source>Save feed as</source>
        <translation>Feed speichern unter</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Speichern unter</translation>
    </message>
    <message>
        <source>Close without saving</source>
        <translation>Ohne Speichern schließen</translation>
    </message>
    <message>
        <source>Close file without saving</source>
        <translation>Datei ohne Speichern schließen</translation>
    </message>
    <message>
        <source>Export to Blog</source>
        <translation>In Blog exportieren</translation>
    </message>
    <message>
        <source>Exports this feed to your blog</source>
        <translation>Exportiert diesen Feed in Ihr Blog</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Datei öffnen</translation>
    </message>
    <message>
        <source>Save feed</source>
        <translation>Feed speichern</translation>
    </message>
    <message>
        <source>RSS files (*.rss);;XML file (*.xml)</source>
        <translation>RSS-Dateien (*.rss);;XML-Datei (*.xml)</translation>
    </message>
    <message>
        <source>File does not exist, or has not been saved yet!</source>
        <translation>Die Datei existiert nicht oder wurde noch nicht gespeichert!</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>No link title entered!, please correct.</source>
        <translation>Kein Linktitel eingegeben! Bitte korrigieren.</translation>
    </message>
    <message>
        <source>No link entered!, please correct.</source>
        <translation>Kein Link eingegeben! Bitte korrigieren.</translation>
    </message>
    <message>
        <source>Cannot remove channel information, you can only delete channel items.</source>
        <translation>Die Kanalinformationen können nicht entfernt werden; Sie können nur Einträge des Kanals löschen.</translation>
    </message>
    <message>
        <source>Web files (*.htm? *.asp *.php?)</source>
        <translation>Webdateien (*.htm? *.asp *.php?)</translation>
    </message>
    <message>
        <source>The local filename has been linked to the main channel link.</source>
        <translation>Der lokale Dateiname wurde mit dem Hauptlink des Kanals verknüpft.</translation>
    </message>
    <message>
        <source>Make sure you upload this file to that exact location!</source>
        <translation>Laden Sie diese Datei unbedingt genau an diesen Ort hoch!</translation>
    </message>
    <message>
        <source>The channel %1 has changes that have not been saved.
Do you want to save them before closing?</source>
        <translation>Der Kanal %1 hat ungespeicherte Änderungen.
Möchten Sie sie vor dem Schließen speichern?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this section?</source>
        <translation>Möchten Sie diesen Abschnitt wirklich löschen?</translation>
    </message>
    <message>
        <source>Podcast</source>
        <translation>Podcast</translation>
    </message>
    <message>
        <source>Items without a guid: %1.
Podcast apps tell episodes apart by their guids; without one, a changed title or address makes an old episode look new.

Give every item a permanent guid?</source>
        <translation>Einträge ohne guid: %1.
Podcast-Apps unterscheiden Episoden an ihrer guid; ohne sie lässt ein geänderter Titel oder eine geänderte Adresse eine alte Episode neu erscheinen.

Jedem Eintrag eine dauerhafte guid geben?</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
</context>
<context>
    <name>Tfrm_imageedit</name>
    <message>
        <source>Image Properties</source>
        <translation>Bildeigenschaften</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Link (link to website)</source>
        <translation>Link (Link zur Website)</translation>
    </message>
    <message>
        <source>Url (url link to image)</source>
        <translation>URL (Adresse des Bildes)</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Height</source>
        <translation>Höhe</translation>
    </message>
    <message>
        <source>Width</source>
        <translation>Breite</translation>
    </message>
    <message>
        <source>&amp;Ok</source>
        <translation>&amp;OK</translation>
    </message>
</context>
<context>
    <name>ChannelUndo</name>
    <message>
        <source>change</source>
        <translation>Änderung</translation>
    </message>
</context>
<context>
    <name>EpisodeCompanionsUi</name>
    <message>
        <source>No chapters</source>
        <translation>Keine Kapitel</translation>
    </message>
    <message>
        <source>1 chapter</source>
        <translation>1 Kapitel</translation>
    </message>
    <message>
        <source>%1 chapters</source>
        <translation>%1 Kapitel</translation>
    </message>
    <message>
        <source>Chapters</source>
        <translation>Kapitel</translation>
    </message>
    <message>
        <source>chapters of &quot;%1&quot;</source>
        <translation>Kapitel von „%1“</translation>
    </message>
    <message>
        <source>Attach transcript</source>
        <translation>Transkript anhängen</translation>
    </message>
    <message>
        <source>Transcripts (*.srt *.vtt *.json *.html *.htm);;All files (*)</source>
        <translation>Transkripte (*.srt *.vtt *.json *.html *.htm);;Alle Dateien (*)</translation>
    </message>
    <message>
        <source>Language of the transcript (such as en or de; empty for none):</source>
        <translation>Sprache des Transkripts (etwa en oder de; leer für keine):</translation>
    </message>
    <message>
        <source>Are these captions, timed to be shown while the episode plays?</source>
        <translation>Sind das Untertitel, die zeitgleich mit der Episode gezeigt werden?</translation>
    </message>
    <message>
        <source>transcript of &quot;%1&quot;</source>
        <translation>Transkript von „%1“</translation>
    </message>
</context>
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
    <message>
        <source>Persons</source>
        <translation>Personen</translation>
    </message>
    <message>
        <source>Soundbites</source>
        <translation>Hörproben</translation>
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
        <source>Address</source>
        <translation>Adresse</translation>
    </message>
    <message>
        <source>Start (seconds)</source>
        <translation>Beginn (Sekunden)</translation>
    </message>
    <message>
        <source>Duration (seconds)</source>
        <translation>Dauer (Sekunden)</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>The episode&apos;s persons; when there are any, apps show them instead of the show&apos;s</source>
        <translation>Die Personen der Episode; gibt es welche, zeigen Apps sie statt der Personen des Podcasts</translation>
    </message>
    <message>
        <source>Parts of the episode apps may play as a preview: start and duration in seconds (e.g. 73.5)</source>
        <translation>Abschnitte der Episode, die Apps als Vorschau abspielen können: Beginn und Dauer in Sekunden (z. B. 73.5)</translation>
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
        <translation>Das lokale Bild, das „Podcast veröffentlichen“ als Titelbild hochlädt</translation>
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
        <translation>Speichern, dann die neuen und geänderten Mediendateien, das Titelbild und zuletzt den Feed hochladen</translation>
    </message>
    <message>
        <source>Artwork file</source>
        <translation>Titelbild-Datei</translation>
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
        <source>Chapters (*.json *.txt *.mp3 *.m4a *.m4b *.mp4 *.m4v *.mov);;All files (*)</source>
        <translation>Kapitel (*.json *.txt *.mp3 *.m4a *.m4b *.mp4 *.m4v *.mov);;Alle Dateien (*)</translation>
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
        <translation>OSM-Kennung, z. B. R62422</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Address of the trailer&apos;s media file</source>
        <translation>Adresse der Trailer-Datei</translation>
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
<context>
    <name>ChannelItemPages</name>
    <message>
        <source>add item &quot;%1&quot;</source>
        <translation>Eintrag „%1“ hinzufügen</translation>
    </message>
    <message>
        <source>update item &quot;%1&quot;</source>
        <translation>Eintrag „%1“ aktualisieren</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>The item you were editing has been deleted from the channel, so there is nothing to update. Use &quot;New feed item&quot; to add it again.</source>
        <translation>Der Eintrag, den Sie bearbeitet haben, wurde aus dem Kanal gelöscht; es gibt nichts zu aktualisieren. Mit „Neuer Feed-Eintrag“ können Sie ihn erneut hinzufügen.</translation>
    </message>
</context>
<context>
    <name>RowsTable</name>
    <message>
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
</TS>
