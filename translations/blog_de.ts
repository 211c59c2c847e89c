<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Tfrm_article</name>
    <message>
        <source>Blog Tool</source>
        <translation>Blog-Werkzeug</translation>
    </message>
    <message>
        <source>Blog data</source>
        <translation>Blog-Daten</translation>
    </message>
    <message>
        <source>Repair blogging database</source>
        <translation>Blog-Datenbank reparieren</translation>
    </message>
    <message>
        <source>Delete selected entry</source>
        <translation>Ausgewählten Eintrag löschen</translation>
    </message>
    <message>
        <source>Publish Blog to your server</source>
        <translation>Blog auf Ihrem Server veröffentlichen</translation>
    </message>
    <message>
        <source>Configure blog data</source>
        <translation>Blog-Daten konfigurieren</translation>
    </message>
    <message>
        <source>Double-click a day to give the selected entry that date</source>
        <translation>Doppelklicken Sie auf einen Tag, um dem ausgewählten Eintrag dieses Datum zu geben</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>Author</source>
        <translation>Autor</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Active Items</source>
        <translation>Aktive Einträge</translation>
    </message>
    <message>
        <source>Archived items</source>
        <translation>Archivierte Einträge</translation>
    </message>
    <message>
        <source>&amp;Edit selected entry</source>
        <translation>Ausgewählten Eintrag b&amp;earbeiten</translation>
    </message>
    <message>
        <source>&amp;Delete selected entry</source>
        <translation>Ausgewählten Eintrag &amp;löschen</translation>
    </message>
    <message>
        <source>&amp;Create new entry</source>
        <translation>&amp;Neuen Eintrag anlegen</translation>
    </message>
    <message>
        <source>&amp;Toggle archive status</source>
        <translation>Archivstatus &amp;umschalten</translation>
    </message>
    <message>
        <source>Toggle archive status</source>
        <translation>Archivstatus umschalten</translation>
    </message>
    <message>
        <source>Blog information</source>
        <translation>Blog-Informationen</translation>
    </message>
    <message>
        <source>Retrieve link from internet explorer cache</source>
        <translation>Link aus dem Verlauf des Internet Explorers übernehmen</translation>
    </message>
    <message>
        <source>Category</source>
        <translation>Kategorie</translation>
    </message>
    <message>
        <source>Article link</source>
        <translation>Artikel-Link</translation>
    </message>
    <message>
        <source>Link description</source>
        <translation>Linkbeschreibung</translation>
    </message>
    <message>
        <source>Save blog entry</source>
        <translation>Blog-Eintrag speichern</translation>
    </message>
    <message>
        <source>Add blog information to current article</source>
        <translation>Blog-Informationen zum aktuellen Artikel hinzufügen</translation>
    </message>
    <message>
        <source>Save edited blog entry</source>
        <translation>Bearbeiteten Blog-Eintrag speichern</translation>
    </message>
    <message>
        <source>Save changes to blog database</source>
        <translation>Änderungen in der Blog-Datenbank speichern</translation>
    </message>
    <message>
        <source>Blogger</source>
        <translation>Blogger</translation>
    </message>
    <message>
        <source>Publish your blog to Blogger</source>
        <translation>Ihr Blog bei Blogger veröffentlichen</translation>
    </message>
    <message>
        <source>Blog Editor</source>
        <translation>Blog-Editor</translation>
    </message>
    <message>
        <source>Bold</source>
        <translation>Fett</translation>
    </message>
    <message>
        <source>Italics</source>
        <translation>Kursiv</translation>
    </message>
    <message>
        <source>Underline</source>
        <translation>Unterstrichen</translation>
    </message>
    <message>
        <source>Strikethru</source>
        <translation>Durchgestrichen</translation>
    </message>
    <message>
        <source>Align left</source>
        <translation>Linksbündig</translation>
    </message>
    <message>
        <source>Align center</source>
        <translation>Zentriert</translation>
    </message>
    <message>
        <source>Align right</source>
        <translation>Rechtsbündig</translation>
    </message>
    <message>
        <source>Insert image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Insert link</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Change font</source>
        <translation>Schriftart ändern</translation>
    </message>
    <message>
        <source>Change fontsize</source>
        <translation>Schriftgröße ändern</translation>
    </message>
    <message>
        <source>Change text color</source>
        <translation>Textfarbe ändern</translation>
    </message>
    <message>
        <source>Black</source>
        <translation>Schwarz</translation>
    </message>
    <message>
        <source>Maroon</source>
        <translation>Kastanienbraun</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>Olive</source>
        <translation>Oliv</translation>
    </message>
    <message>
        <source>Navy</source>
        <translation>Marineblau</translation>
    </message>
    <message>
        <source>Purple</source>
        <translation>Violett</translation>
    </message>
    <message>
        <source>Teal</source>
        <translation>Blaugrün</translation>
    </message>
    <message>
        <source>Gray</source>
        <translation>Grau</translation>
    </message>
    <message>
        <source>Silver</source>
        <translation>Silber</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Lime</source>
        <translation>Hellgrün</translation>
    </message>
    <message>
        <source>Yellow</source>
        <translation>Gelb</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Fuchsia</source>
        <translation>Fuchsia</translation>
    </message>
    <message>
        <source>Aqua</source>
        <translation>Cyan</translation>
    </message>
    <message>
        <source>White</source>
        <translation>Weiß</translation>
    </message>
    <message>
        <source>Load a web page into the editor</source>
        <translation>Eine Webseite in den Editor laden</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Datei</translation>
    </message>
    <message>
        <source>Exit Blog tool</source>
        <translation>Blog-Werkzeug beenden</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Copies the selection and puts it on the Clipboard</source>
        <translation>Kopiert die Auswahl in die Zwischenablage</translation>
    </message>
    <message>
        <source>Cu&amp;t</source>
        <translation>&amp;Ausschneiden</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Ausschneiden</translation>
    </message>
    <message>
        <source>Cuts the selection and puts it on the Clipboard</source>
        <translation>Schneidet die Auswahl aus und legt sie in die Zwischenablage</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Einfügen</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Einfügen</translation>
    </message>
    <message>
        <source>Inserts Clipboard contents</source>
        <translation>Fügt den Inhalt der Zwischenablage ein</translation>
    </message>
    <message>
        <source>&amp;Blog Actions</source>
        <translation>&amp;Blog-Aktionen</translation>
    </message>
    <message>
        <source>Compact database</source>
        <translation>Datenbank komprimieren</translation>
    </message>
    <message>
        <source>&amp;Publish Blog</source>
        <translation>Blog &amp;veröffentlichen</translation>
    </message>
    <message>
        <source>Blog database</source>
        <translation>Blog-Datenbank</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Blog database does not exist, please reinstall this program to </source>
        <translation>Die Blog-Datenbank existiert nicht. Bitte installieren Sie dieses Programm neu, um </translation>
    </message>
    <message>
        <source>ensure that it&apos;s in the right location</source>
        <translation>sicherzustellen, dass sie am richtigen Ort liegt</translation>
    </message>
    <message>
        <source>BlogTool - %1 Blog entries in database</source>
        <translation>Blog-Werkzeug – %1 Blog-Einträge in der Datenbank</translation>
    </message>
    <message>
        <source>Enter link description here</source>
        <translation>Linkbeschreibung hier eingeben</translation>
    </message>
    <message>
        <source>Enter title here</source>
        <translation>Titel hier eingeben</translation>
    </message>
    <message>
        <source>This entry is no longer in the blog database; another window has changed it. The lists are reloaded.</source>
        <translation>Dieser Eintrag ist nicht mehr in der Blog-Datenbank; ein anderes Fenster hat ihn geändert. Die Listen werden neu geladen.</translation>
    </message>
    <message>
        <source>The entry you are editing has been deleted or archived in the meantime.
Do you want to save your text as a new entry?</source>
        <translation>Der Eintrag, den Sie bearbeiten, wurde inzwischen gelöscht oder archiviert.
Möchten Sie Ihren Text als neuen Eintrag speichern?</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this entry?</source>
        <translation>Möchten Sie diesen Eintrag wirklich löschen?</translation>
    </message>
    <message>
        <source>Compacting database..</source>
        <translation>Datenbank wird komprimiert..</translation>
    </message>
    <message>
        <source>Enter url</source>
        <translation>URL eingeben</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>„%1“ ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>Modified</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Unmodified</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>UnModified</source>
        <translation>Unverändert</translation>
    </message>
    <message>
        <source>From address...</source>
        <translation>Von Adresse...</translation>
    </message>
    <message>
        <source>From file...</source>
        <translation>Aus Datei...</translation>
    </message>
    <message>
        <source>The blog entry has changes that have not been saved.</source>
        <translation>Der Blog-Eintrag hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>The blog entry &quot;%1&quot; has changes that have not been saved.</source>
        <translation>Der Blog-Eintrag &quot;%1&quot; hat ungespeicherte Änderungen.</translation>
    </message>
    <message>
        <source>Do you want to save them?</source>
        <translation>Möchten Sie sie speichern?</translation>
    </message>
    <message>
        <source>Pictures (*.png *.jpg *.jpeg *.gif *.webp *.svg *.bmp *.ico *.avif)</source>
        <translation>Bilder (*.png *.jpg *.jpeg *.gif *.webp *.svg *.bmp *.ico *.avif)</translation>
    </message>
</context>
<context>
    <name>Tfrm_blogconfig</name>
    <message>
        <source>Blog Configuration</source>
        <translation>Blog-Konfiguration</translation>
    </message>
    <message>
        <source>&amp;Change data</source>
        <translation>Daten ä&amp;ndern</translation>
    </message>
    <message>
        <source>C&amp;ancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Blogname</source>
        <translation>Blog-Name</translation>
    </message>
    <message>
        <source>Name of blog owner</source>
        <translation>Name des Blog-Inhabers</translation>
    </message>
    <message>
        <source>Email Address</source>
        <translation>E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Blog database does not exist, please reinstall this program to </source>
        <translation>Die Blog-Datenbank existiert nicht. Bitte installieren Sie dieses Programm neu, um </translation>
    </message>
    <message>
        <source>ensure that it&apos;s in the right location</source>
        <translation>sicherzustellen, dass sie am richtigen Ort liegt</translation>
    </message>
    <message>
        <source>The blog information was removed from the blog database in the meantime.</source>
        <translation>Die Blog-Informationen wurden inzwischen aus der Blog-Datenbank entfernt.</translation>
    </message>
</context>
<context>
    <name>Tfrm_publishblog</name>
    <message>
        <source>HTML5: complete pages for browsers, feed readers and search engines</source>
        <translation>HTML5: vollständige Seiten für Browser, Feedreader und Suchmaschinen</translation>
    </message>
    <message>
        <source>Classic: the pages of earlier versions</source>
        <translation>Klassisch: die Seiten früherer Versionen</translation>
    </message>
    <message>
        <source>The language the pages are written in, as a language tag: en, en-GB, de, fr-CA</source>
        <translation>Die Sprache der Seiten als Sprachkennung: en, en-GB, de, fr-CA</translation>
    </message>
    <message>
        <source>How many entries the start page and each older page show</source>
        <translation>Wie viele Einträge die Startseite und jede ältere Seite zeigen</translation>
    </message>
    <message>
        <source>Page &amp;layout</source>
        <translation>Seiten&amp;layout</translation>
    </message>
    <message>
        <source>La&amp;nguage</source>
        <translation>Spr&amp;ache</translation>
    </message>
    <message>
        <source>&amp;Entries per page</source>
        <translation>&amp;Einträge pro Seite</translation>
    </message>
    <message>
        <source>This blog was published in the classic layout. The HTML5 layout makes complete pages that browsers, feed readers and search engines fully accept, with pages of entries on the start page and archives per year and month.</source>
        <translation>Dieses Blog wurde im klassischen Layout veröffentlicht. Das HTML5-Layout erzeugt vollständige Seiten, die Browser, Feedreader und Suchmaschinen ganz annehmen, mit Seiten von Einträgen auf der Startseite und Archiven nach Jahr und Monat.</translation>
    </message>
    <message>
        <source>&amp;Use HTML5</source>
        <translation>HTML5 &amp;verwenden</translation>
    </message>
    <message>
        <source>Whole entries in the feed</source>
        <translation>Ganze Einträge im Feed</translation>
    </message>
    <message>
        <source>An Atom feed (atom.xml) beside the RSS feed</source>
        <translation>Ein Atom-Feed (atom.xml) neben dem RSS-Feed</translation>
    </message>
    <message>
        <source>The page layout could not be remembered.</source>
        <translation>Das Seitenlayout konnte nicht gespeichert werden.</translation>
    </message>
    <message>
        <source>Publish Blog</source>
        <translation>Blog veröffentlichen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>Select template</source>
        <translation>Vorlage auswählen</translation>
    </message>
    <message>
        <source>Generator options</source>
        <translation>Erzeugungsoptionen</translation>
    </message>
    <message>
        <source>Publish blog</source>
        <translation>Blog veröffentlichen</translation>
    </message>
    <message>
        <source>Next &gt;</source>
        <translation>Weiter &gt;</translation>
    </message>
    <message>
        <source>Next step in process</source>
        <translation>Nächster Schritt</translation>
    </message>
    <message>
        <source>&lt; Back</source>
        <translation>&lt; Zurück</translation>
    </message>
    <message>
        <source>Go one step back</source>
        <translation>Einen Schritt zurück</translation>
    </message>
    <message>
        <source>Standard Blue</source>
        <translation>Standard-Blau</translation>
    </message>
    <message>
        <source>Selected template</source>
        <translation>Ausgewählte Vorlage</translation>
    </message>
    <message>
        <source>Generate RSS feed from blogs</source>
        <translation>RSS-Feed aus dem Blog erzeugen</translation>
    </message>
    <message>
        <source>Channel title</source>
        <translation>Kanaltitel</translation>
    </message>
    <message>
        <source>Channel Description</source>
        <translation>Kanalbeschreibung</translation>
    </message>
    <message>
        <source>Remote path to blog</source>
        <translation>Webadresse des Blogs</translation>
    </message>
    <message>
        <source>Preview blog after publishing</source>
        <translation>Blog nach dem Veröffentlichen anzeigen</translation>
    </message>
    <message>
        <source>Upload blog after publishing</source>
        <translation>Blog nach dem Veröffentlichen hochladen</translation>
    </message>
    <message>
        <source>&amp;Publish blog</source>
        <translation>Blog &amp;veröffentlichen</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>You did not define a remote path to your blog, please enter the complete path now (eg. https://www.example.com/blog/ </source>
        <translation>Sie haben keine Webadresse Ihres Blogs angegeben. Bitte geben Sie jetzt die vollständige Adresse ein (z. B. https://www.example.com/blog/ </translation>
    </message>
    <message>
        <source>Nothing to publish, please enter data first.</source>
        <translation>Nichts zu veröffentlichen, bitte geben Sie zuerst Daten ein.</translation>
    </message>
    <message>
        <source>The blog&apos;s name, owner or e-mail address still holds the example value, and the published pages will show it.</source>
        <translation>Name, Inhaber oder E-Mail-Adresse des Blogs enthalten noch den Beispielwert, und die veröffentlichten Seiten werden ihn zeigen.</translation>
    </message>
    <message>
        <source>&amp;Fill in...</source>
        <translation>&amp;Ausfüllen...</translation>
    </message>
    <message>
        <source>The feed&apos;s title and description could not be remembered.</source>
        <translation>Titel und Beschreibung des Feeds konnten nicht gemerkt werden.</translation>
    </message>
    <message>
        <source>Rebuild everything</source>
        <translation>Alles neu erstellen</translation>
    </message>
    <message>
        <source>The choices of this run could not be remembered.</source>
        <translation>Die Auswahl dieses Laufs konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>Tfrm_rss2blog</name>
    <message>
        <source>Export feed to blog</source>
        <translation>Feed in Blog exportieren</translation>
    </message>
    <message>
        <source>#</source>
        <translation>#</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>Select all articles</source>
        <translation>Alle Artikel auswählen</translation>
    </message>
    <message>
        <source>Deselect all articles</source>
        <translation>Auswahl aller Artikel aufheben</translation>
    </message>
    <message>
        <source>Selected files</source>
        <translation>Ausgewählte Dateien</translation>
    </message>
    <message>
        <source>&amp;Export</source>
        <translation>&amp;Exportieren</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Meldung</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Zeit</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Current article</source>
        <translation>Aktueller Artikel</translation>
    </message>
    <message>
        <source>All articles</source>
        <translation>Alle Artikel</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>You did not select any articles to export, please correct this.</source>
        <translation>Sie haben keine Artikel zum Exportieren ausgewählt, bitte korrigieren Sie das.</translation>
    </message>
    <message>
        <source>Processing : </source>
        <translation>Verarbeitung: </translation>
    </message>
    <message>
        <source>Incomplete entry has been discarded</source>
        <translation>Unvollständiger Eintrag wurde verworfen</translation>
    </message>
</context>
<context>
    <name>Tfrm_uploadblog</name>
    <message>
        <source>&amp;Connect</source>
        <translation>&amp;Verbinden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Upload files</source>
        <translation>Dateien hochladen</translation>
    </message>
    <message>
        <source>File 0 of 0</source>
        <translation>Datei 0 von 0</translation>
    </message>
    <message>
        <source>0 Bytes</source>
        <translation>0 Bytes</translation>
    </message>
    <message>
        <source>Upload blog</source>
        <translation>Blog hochladen</translation>
    </message>
    <message>
        <source>Server directory</source>
        <translation>Serververzeichnis</translation>
    </message>
    <message>
        <source>Files to transfer</source>
        <translation>Zu übertragende Dateien</translation>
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
        <source>Remote path</source>
        <translation>Pfad auf dem Server</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>The settings could not be written to %1.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden.</translation>
    </message>
    <message>
        <source>File %1 of %2</source>
        <translation>Datei %1 von %2</translation>
    </message>
    <message>
        <source> bytes</source>
        <translation> Bytes</translation>
    </message>
    <message>
        <source>Added %1 to transferlist</source>
        <translation>%1 zur Übertragungsliste hinzugefügt</translation>
    </message>
    <message>
        <source>Error : </source>
        <translation>Fehler: </translation>
    </message>
    <message>
        <source>Upload all files</source>
        <translation>Alle Dateien hochladen</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Store every file, not only the new and changed ones</source>
        <translation>Jede Datei speichern, nicht nur die neuen und geänderten</translation>
    </message>
    <message>
        <source>Show the FTP library&apos;s own notes in the log</source>
        <translation>Die eigenen Meldungen der FTP-Bibliothek im Protokoll zeigen</translation>
    </message>
    <message>
        <source>The upload to %1 did not complete.</source>
        <translation>Das Hochladen nach %1 wurde nicht abgeschlossen.</translation>
    </message>
</context>
</TS>
