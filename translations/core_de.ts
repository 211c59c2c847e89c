<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Soundbites</name>
    <message>
        <source>%1 (&quot;%2&quot;)</source>
        <translation>%1 („%2“)</translation>
    </message>
    <message>
        <source>Soundbite %1: the start &quot;%2&quot; is not a number of seconds, e.g. 73.5.</source>
        <translation>Hörprobe %1: Der Beginn „%2“ ist keine Zahl von Sekunden, z. B. 73.5.</translation>
    </message>
    <message>
        <source>Soundbite %1: the duration &quot;%2&quot; is not a number of seconds above 0, e.g. 42.25.</source>
        <translation>Hörprobe %1: Die Dauer „%2“ ist keine Zahl von Sekunden über 0, z. B. 42.25.</translation>
    </message>
    <message>
        <source>Soundbite %1 ends at %2 s, after the end of the episode (%3 s).</source>
        <translation>Hörprobe %1 endet bei %2 s, nach dem Ende der Episode (%3 s).</translation>
    </message>
</context>
<context>
    <name>ChannelTreeCheck</name>
    <message>
        <source>The channel cannot be saved: %1</source>
        <translation>Der Kanal kann nicht gespeichert werden: %1</translation>
    </message>
    <message>
        <source>the text of %1</source>
        <translation>der Text von %1</translation>
    </message>
    <message>
        <source>%1 is nested more than %2 levels deep, more than a channel document holds.</source>
        <translation>%1 ist mehr als %2 Ebenen tief verschachtelt, tiefer, als ein Kanaldokument fasst.</translation>
    </message>
    <message>
        <source>%1 is too large for a channel document.</source>
        <translation>%1 ist zu groß für ein Kanaldokument.</translation>
    </message>
    <message>
        <source>the attributes of %1 are damaged.</source>
        <translation>die Attribute von %1 sind beschädigt.</translation>
    </message>
    <message>
        <source>%1 holds %2, which a feed cannot carry.</source>
        <translation>%1 enthält %2, was ein Feed nicht tragen kann.</translation>
    </message>
</context>
<context>
    <name>XmlNames</name>
    <message>
        <source>bytes that are not UTF-8</source>
        <translation>Bytes, die kein UTF-8 sind</translation>
    </message>
</context>
<context>
    <name>AppFolderSetup</name>
    <message>
        <source>The folder %1 with the program&apos;s files is missing.</source>
        <translation>Der Ordner %1 mit den Dateien des Programms fehlt.</translation>
    </message>
    <message>
        <source>The folder %1 could not be created.</source>
        <translation>Der Ordner %1 konnte nicht angelegt werden.</translation>
    </message>
    <message>
        <source>The file %1 could not be copied to %2.</source>
        <translation>Die Datei %1 konnte nicht nach %2 kopiert werden.</translation>
    </message>
</context>
<context>
    <name>ArtworkRules</name>
    <message>
        <source>The picture is %1, not JPEG or PNG.</source>
        <translation>Das Bild ist %1, nicht JPEG oder PNG.</translation>
    </message>
    <message>
        <source>of an unknown kind</source>
        <translation>von unbekannter Art</translation>
    </message>
    <message>
        <source>The picture is %1 × %2 pixels, not square.</source>
        <translation>Das Bild hat %1 × %2 Pixel und ist nicht quadratisch.</translation>
    </message>
    <message>
        <source>The picture is smaller than %1 pixels a side.</source>
        <translation>Das Bild ist kleiner als %1 Pixel je Seite.</translation>
    </message>
    <message>
        <source>The picture is larger than %1 pixels a side.</source>
        <translation>Das Bild ist größer als %1 Pixel je Seite.</translation>
    </message>
</context>
<context>
    <name>AvMediaFile</name>
    <message>
        <source>%1 cannot be read: FFmpeg's libraries could not be loaded (%2).</source>
        <translation>%1 kann nicht gelesen werden: Die Bibliotheken von FFmpeg konnten nicht geladen werden (%2).</translation>
    </message>
    <message>
        <source>%1 cannot be read: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 has no sound.</source>
        <translation>%1 enthält keinen Ton.</translation>
    </message>
    <message>
        <source>%1 cannot be decoded: %2.</source>
        <translation>%1 kann nicht dekodiert werden: %2.</translation>
    </message>
    <message>
        <source>FFmpeg has no decoder for its sound</source>
        <translation>FFmpeg hat keinen Decoder für seinen Ton</translation>
    </message>
    <message>
        <source>%1 cannot be decoded: its sound has no channels.</source>
        <translation>%1 kann nicht dekodiert werden: Sein Ton hat keine Kanäle.</translation>
    </message>
</context>
<context>
    <name>BlogPictures</name>
    <message>
        <source>%1 is not a picture (PNG, JPEG, GIF, WebP, SVG, BMP, ICO or AVIF).</source>
        <translation>%1 ist kein Bild (PNG, JPEG, GIF, WebP, SVG, BMP, ICO oder AVIF).</translation>
    </message>
    <message>
        <source>The picture %1 cannot be read: it is not a file.</source>
        <translation>Das Bild %1 kann nicht gelesen werden: Es ist keine Datei.</translation>
    </message>
    <message>
        <source>The picture %1 is larger than %2 MB.</source>
        <translation>Das Bild %1 ist größer als %2 MB.</translation>
    </message>
    <message>
        <source>The template folder %1 does not exist.</source>
        <translation>Der Vorlagenordner %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The picture %1 cannot be copied to %2: %3</source>
        <translation>Das Bild %1 kann nicht nach %2 kopiert werden: %3</translation>
    </message>
    <message>
        <source>The folder %1 holds too many pictures named %2.</source>
        <translation>Der Ordner %1 enthält zu viele Bilder namens %2.</translation>
    </message>
</context>
<context>
    <name>BlogPublisher</name>
    <message>
        <source>the shipped template could not be copied</source>
        <translation>die mitgelieferte Vorlage konnte nicht kopiert werden</translation>
    </message>
    <message>
        <source>The blog %1</source>
        <translation>Das Blog %1</translation>
    </message>
    <message>
        <source>%1: older entries, page %2</source>
        <translation>%1: ältere Einträge, Seite %2</translation>
    </message>
    <message>
        <source>Page not found</source>
        <translation>Seite nicht gefunden</translation>
    </message>
    <message>
        <source>There is no page at this address. It may have moved; the start page and the archive lead to every entry.</source>
        <translation>Unter dieser Adresse gibt es keine Seite. Vielleicht ist sie umgezogen; die Startseite und das Archiv führen zu jedem Eintrag.</translation>
    </message>
    <message>
        <source>The latest entries</source>
        <translation>Die neuesten Einträge</translation>
    </message>
    <message>
        <source>The archive</source>
        <translation>Das Archiv</translation>
    </message>
    <message>
        <source>Archive</source>
        <translation>Archiv</translation>
    </message>
    <message>
        <source>No entries yet.</source>
        <translation>Noch keine Einträge.</translation>
    </message>
    <message>
        <source>1 entry</source>
        <translation>1 Eintrag</translation>
    </message>
    <message>
        <source>%1 entries</source>
        <translation>%1 Einträge</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>All of %1</source>
        <translation>Alles aus %1</translation>
    </message>
    <message>
        <source>All years</source>
        <translation>Alle Jahre</translation>
    </message>
    <message>
        <source>The entries of %1 %2 in %3.</source>
        <translation>Die Einträge von %1 %2 in %3.</translation>
    </message>
    <message>
        <source>The entries of %1 in %2.</source>
        <translation>Die Einträge von %1 in %2.</translation>
    </message>
    <message>
        <source>Every entry of %1, year by year and month by month.</source>
        <translation>Jeder Eintrag von %1, nach Jahr und Monat.</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
    <message>
        <source>The entry &quot;%1&quot; has the date &quot;%2&quot;, which is not a valid date.</source>
        <translation>Der Eintrag „%1“ hat das Datum „%2“, das kein gültiges Datum ist.</translation>
    </message>
    <message>
        <source>is not a plain file name</source>
        <translation>ist kein einfacher Dateiname</translation>
    </message>
    <message>
        <source>names a page the blog is made of</source>
        <translation>benennt eine Seite, aus der das Blog besteht</translation>
    </message>
    <message>
        <source>is too long for a file name</source>
        <translation>ist zu lang für einen Dateinamen</translation>
    </message>
    <message>
        <source>Record # %1 gets no page: its guid &quot;%2&quot; %3.</source>
        <translation>Datensatz Nr. %1 erhält keine Seite: seine guid „%2“ %3.</translation>
    </message>
    <message>
        <source>Archived record # %1 gets no page: its guid &quot;%2&quot; %3.</source>
        <translation>Archivierter Datensatz Nr. %1 erhält keine Seite: seine guid „%2“ %3.</translation>
    </message>
    <message>
        <source>it leads outside the template folder</source>
        <translation>sie führt aus dem Vorlagenordner hinaus</translation>
    </message>
    <message>
        <source>A publish of this blog</source>
        <translation>Ein Veröffentlichen dieses Blogs</translation>
    </message>
    <message>
        <source>This run will remove %1 from the site; readers subscribed to it will stop getting entries. Remove it?</source>
        <translation>Dieser Lauf entfernt %1 von der Site; wer ihn abonniert hat, bekommt keine Einträge mehr. Entfernen?</translation>
    </message>
    <message>
        <source>This run will remove %1 from the site; readers subscribed to it will stop getting entries.</source>
        <translation>Dieser Lauf entfernt %1 von der Site; wer ihn abonniert hat, bekommt keine Einträge mehr.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
</context>
<context>
    <name>ChannelDocumentFile</name>
    <message>
        <source>%1 is not a channel document or is damaged.</source>
        <translation>%1 ist kein Kanaldokument oder ist beschädigt.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot open file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden:
%2.</translation>
    </message>
</context>
<context>
    <name>DatabaseExporter</name>
    <message>
        <source>Database created..</source>
        <translation>Datenbank angelegt..</translation>
    </message>
    <message>
        <source>Channel table created..</source>
        <translation>Kanaltabelle angelegt..</translation>
    </message>
    <message>
        <source>Item table created..</source>
        <translation>Eintragstabelle angelegt..</translation>
    </message>
    <message>
        <source>Parsing &amp;&amp; adding channel data..</source>
        <translation>Kanaldaten werden ausgewertet &amp;&amp; hinzugefügt..</translation>
    </message>
    <message>
        <source>Parsing &amp;&amp; adding item data..</source>
        <translation>Eintragsdaten werden ausgewertet &amp;&amp; hinzugefügt..</translation>
    </message>
    <message>
        <source>The table %1 would need %2 columns, more than a database table can have; the export stopped.</source>
        <translation>Die Tabelle %1 bräuchte %2 Spalten, mehr als eine Datenbanktabelle haben kann; der Export wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Enter a name for the item table.</source>
        <translation>Geben Sie einen Namen für die Eintragstabelle ein.</translation>
    </message>
    <message>
        <source>The item table cannot be named &quot;%1&quot;: the database has a table of that name already.</source>
        <translation>Die Eintragstabelle kann nicht „%1“ heißen: Die Datenbank enthält bereits eine Tabelle dieses Namens.</translation>
    </message>
    <message>
        <source>The item table cannot be named &quot;%1&quot;: names beginning with &quot;sqlite_&quot; are reserved.</source>
        <translation>Die Eintragstabelle kann nicht „%1“ heißen: Namen, die mit „sqlite_“ beginnen, sind reserviert.</translation>
    </message>
    <message>
        <source>The item table&apos;s name cannot contain control characters.</source>
        <translation>Der Name der Eintragstabelle darf keine Steuerzeichen enthalten.</translation>
    </message>
    <message>
        <source>Cannot create the database %1: a file of that name exists already.</source>
        <translation>Die Datenbank %1 kann nicht angelegt werden: Eine Datei dieses Namens existiert bereits.</translation>
    </message>
    <message>
        <source>Cannot create the database %1:
%2.</source>
        <translation>Die Datenbank %1 kann nicht angelegt werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot write the database %1:
%2.</source>
        <translation>Die Datenbank %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>There is nothing to export at this time</source>
        <translation>Zurzeit gibt es nichts zu exportieren</translation>
    </message>
    <message>
        <source>Serious error: data file not found, please reinstall program</source>
        <translation>Schwerer Fehler: Datendatei nicht gefunden, bitte installieren Sie das Programm neu</translation>
    </message>
    <message>
        <source>Done.. data exported..</source>
        <translation>Fertig.. Daten exportiert..</translation>
    </message>
</context>
<context>
    <name>EpisodeDraft</name>
    <message>
        <source>Person %1 has no name: podcast apps show a person by the name.</source>
        <translation>Person %1 hat keinen Namen: Podcast-Apps zeigen eine Person mit ihrem Namen.</translation>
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
        <source>&quot;%1&quot; names the wrong day of the week: it should start &quot;%2,&quot;.</source>
        <translation>&quot;%1&quot; nennt den falschen Wochentag: Es müsste mit &quot;%2,&quot; beginnen.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an RFC 822 date, as in &quot;Sat, 07 Sep 2002 09:42:31 GMT&quot;.</source>
        <translation>&quot;%1&quot; ist kein Datum nach RFC 822 wie &quot;Sat, 07 Sep 2002 09:42:31 GMT&quot;.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not an episode number: a whole number from 1 to %2.</source>
        <translation>&quot;%1&quot; ist keine Folgennummer: eine ganze Zahl von 1 bis %2.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a season number: a whole number from 1 to %2.</source>
        <translation>&quot;%1&quot; ist keine Staffelnummer: eine ganze Zahl von 1 bis %2.</translation>
    </message>
</context>
<context>
    <name>FeedFiles</name>
    <message>
        <source>The address %1 does not end in a file name under which it can be saved.</source>
        <translation>Die Adresse %1 endet nicht mit einem Dateinamen, unter dem sie gespeichert werden kann.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot open file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geöffnet werden:
%2.</translation>
    </message>
    <message>
        <source>The file %1 is larger than %2 MiB.</source>
        <translation>Die Datei %1 ist größer als %2 MiB.</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
</context>
<context>
    <name>FeedToBlog</name>
    <message>
        <source>Ok</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Succesfully added to blog database</source>
        <translation>Erfolgreich zur Blog-Datenbank hinzugefügt</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Entry could be missing in feed.</source>
        <translation>Der Eintrag fehlt möglicherweise im Feed.</translation>
    </message>
    <message>
        <source>Not added to blog database</source>
        <translation>Nicht zur Blog-Datenbank hinzugefügt</translation>
    </message>
</context>
<context>
    <name>FeedUploadCheck</name>
    <message>
        <source>line %1, column %2: %3</source>
        <translation>Zeile %1, Spalte %2: %3</translation>
    </message>
    <message>
        <source>The feed has 1 problem:</source>
        <translation>Der Feed hat 1 Problem:</translation>
    </message>
    <message>
        <source>The feed has %1 problems:</source>
        <translation>Der Feed hat %1 Probleme:</translation>
    </message>
</context>
<context>
    <name>FeedValidator</name>
    <message>
        <source>Missing XML tag (&lt;?xml version=1.0&quot;?&gt;)</source>
        <translation>XML-Tag fehlt (&lt;?xml version=1.0&quot;?&gt;)</translation>
    </message>
    <message>
        <source>Missing &lt;rss version=&quot;&quot;&gt; field</source>
        <translation>Feld &lt;rss version=&quot;&quot;&gt; fehlt</translation>
    </message>
    <message>
        <source>Missing RSS end marker (&lt;/rss&gt;)</source>
        <translation>RSS-Endmarke fehlt (&lt;/rss&gt;)</translation>
    </message>
    <message>
        <source>Missing channel tag (&lt;channel&gt;)</source>
        <translation>Channel-Tag fehlt (&lt;channel&gt;)</translation>
    </message>
    <message>
        <source>Missing channel end marker (&lt;/channel&gt;)</source>
        <translation>Channel-Endmarke fehlt (&lt;/channel&gt;)</translation>
    </message>
    <message>
        <source>Difference in item start and end markers (%1 &lt;item&gt; and %2 &lt;/item&gt;)</source>
        <translation>Anzahl der Start- und Endmarken von Einträgen weicht ab (%1 &lt;item&gt; und %2 &lt;/item&gt;)</translation>
    </message>
    <message>
        <source>Channel end marker (&lt;/channel&gt;) found before the first &lt;item&gt;, items checked to the end of the file</source>
        <translation>Channel-Endmarke (&lt;/channel&gt;) vor dem ersten &lt;item&gt; gefunden, Einträge bis zum Dateiende geprüft</translation>
    </message>
    <message>
        <source>error in %1 marker </source>
        <translation>Fehler in der Marke %1 </translation>
    </message>
    <message>
        <source>Cannot load datafile, reinstall program please!</source>
        <translation>Die Datendatei kann nicht geladen werden, bitte installieren Sie das Programm neu!</translation>
    </message>
    <message>
        <source>Starting validation</source>
        <translation>Prüfung beginnt</translation>
    </message>
    <message>
        <source>Important markers are missing, validation cannot be continued.</source>
        <translation>Wichtige Marken fehlen, die Prüfung kann nicht fortgesetzt werden.</translation>
    </message>
    <message>
        <source>Congratulations, this file seems to checks out ok</source>
        <translation>Glückwunsch, diese Datei scheint in Ordnung zu sein</translation>
    </message>
    <message>
        <source>Errors in file, details are in the error display</source>
        <translation>Fehler in der Datei, Einzelheiten stehen in der Fehleranzeige</translation>
    </message>
    <message>
        <source>Conformance problems: %1 (see the RSS 2.0 conformance list).</source>
        <translation>Konformitätsprobleme: %1 (siehe die Liste zur RSS-2.0-Konformität).</translation>
    </message>
    <message>
        <source>Error : Nothing to validate, select a file first</source>
        <translation>Fehler: Nichts zu prüfen, wählen Sie zuerst eine Datei aus</translation>
    </message>
    <message>
        <source>Error : File does not exist!</source>
        <translation>Fehler: Die Datei existiert nicht!</translation>
    </message>
    <message>
        <source>The feed</source>
        <translation>Der Feed</translation>
    </message>
</context>
<context>
    <name>FtpClient</name>
    <message>
        <source>The FTP client is busy.</source>
        <translation>Der FTP-Client ist beschäftigt.</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
    <message>
        <source>The folder name contains control characters.</source>
        <translation>Der Ordnername enthält Steuerzeichen.</translation>
    </message>
    <message>
        <source>The local file %1 does not exist.</source>
        <translation>Die lokale Datei %1 existiert nicht.</translation>
    </message>
    <message>
        <source>The remote name &quot;%1&quot; cannot be used.</source>
        <translation>Der Name „%1“ kann auf dem Server nicht verwendet werden.</translation>
    </message>
    <message>
        <source>%1 bytes sent</source>
        <translation>%1 Bytes gesendet</translation>
    </message>
    <message>
        <source>the file shrank from %1 to %2 bytes while it was sent</source>
        <translation>die Datei ist während des Sendens von %1 auf %2 Bytes geschrumpft</translation>
    </message>
</context>
<context>
    <name>FtpClientPaths</name>
    <message>
        <source>No server address given.</source>
        <translation>Keine Serveradresse angegeben.</translation>
    </message>
    <message>
        <source>The server address %1 names an unknown protocol; use ftp://, ftps://, ftps-implicit:// or sftp://.</source>
        <translation>Die Serveradresse %1 nennt ein unbekanntes Protokoll; verwenden Sie ftp://, ftps://, ftps-implicit:// oder sftp://.</translation>
    </message>
    <message>
        <source>The server address %1 is not valid.</source>
        <translation>Die Serveradresse %1 ist ungültig.</translation>
    </message>
</context>
<context>
    <name>FtpPeerIdentity</name>
    <message>
        <source>Subject: %1</source>
        <translation>Inhaber: %1</translation>
    </message>
    <message>
        <source>Issuer: %1</source>
        <translation>Aussteller: %1</translation>
    </message>
    <message>
        <source>Valid from: %1</source>
        <translation>Gültig ab: %1</translation>
    </message>
    <message>
        <source>Valid until: %1</source>
        <translation>Gültig bis: %1</translation>
    </message>
    <message>
        <source>SHA-256 fingerprint: %1</source>
        <translation>SHA-256-Fingerabdruck: %1</translation>
    </message>
    <message>
        <source>Key type: %1</source>
        <translation>Schlüsseltyp: %1</translation>
    </message>
    <message>
        <source>Trust this host key for %1?</source>
        <translation>Diesem Host-Schlüssel für %1 vertrauen?</translation>
    </message>
    <message>
        <source>Trust this certificate for %1?</source>
        <translation>Diesem Zertifikat für %1 vertrauen?</translation>
    </message>
</context>
<context>
    <name>FtpClientWorker</name>
    <message>
        <source>WARNING: the host key of %1 has changed since you trusted it: another server may be posing as it. Nothing was sent.</source>
        <translation>WARNUNG: Der Host-Schlüssel von %1 hat sich geändert, seit Sie ihm vertraut haben: Ein anderer Server könnte sich als dieser ausgeben. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The host key of %1 is not known yet.</source>
        <translation>Der Host-Schlüssel von %1 ist noch nicht bekannt.</translation>
    </message>
    <message>
        <source>WARNING: the certificate of %1 has changed since you trusted it: another server may be posing as it. Nothing was sent.</source>
        <translation>WARNUNG: Das Zertifikat von %1 hat sich geändert, seit Sie ihm vertraut haben: Ein anderer Server könnte sich als dieser ausgeben. Es wurde nichts gesendet.</translation>
    </message>
    <message>
        <source>The certificate of %1 is not trusted: %2</source>
        <translation>Dem Zertifikat von %1 wird nicht vertraut: %2</translation>
    </message>
    <message>
        <source>%1 refused the login of %2: %3</source>
        <translation>%1 hat die Anmeldung von %2 abgelehnt: %3</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2</source>
        <translation>Keine Verbindung zu %1: %2</translation>
    </message>
    <message>
        <source>The login to %1 failed: %2</source>
        <translation>Die Anmeldung bei %1 ist fehlgeschlagen: %2</translation>
    </message>
    <message>
        <source>The connection to %1 was lost and could not be made again (%2 tries): %3</source>
        <translation>Die Verbindung zu %1 ist abgebrochen und konnte nicht wiederhergestellt werden (%2 Versuche): %3</translation>
    </message>
    <message>
        <source>This system&apos;s libcurl cannot speak SFTP; use ftp:// or ftps:// instead.</source>
        <translation>Die libcurl dieses Systems beherrscht kein SFTP; verwenden Sie stattdessen ftp:// oder ftps://.</translation>
    </message>
    <message>
        <source>The FTP library could not be started.</source>
        <translation>Die FTP-Bibliothek konnte nicht gestartet werden.</translation>
    </message>
    <message>
        <source>Not connected.</source>
        <translation>Nicht verbunden.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>The folder listing is too large.</source>
        <translation>Die Ordnerliste ist zu groß.</translation>
    </message>
    <message>
        <source>Cancelled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message>
        <source>%1 was not stored as %2 on %3: %4</source>
        <translation>%1 wurde nicht als %2 auf %3 gespeichert: %4</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MiB, the most that is read of a remote file.</source>
        <translation>%1 ist größer als %2 MiB, mehr als von einer entfernten Datei gelesen wird.</translation>
    </message>
    <message>
        <source>The listing of %1 is larger than %2 MiB, the most that is read of a listing.</source>
        <translation>Die Auflistung von %1 ist größer als %2 MiB, mehr als von einer Auflistung gelesen wird.</translation>
    </message>
</context>
<context>
    <name>FtpLogIn</name>
    <message>
        <source>The settings could not be written to %1.</source>
        <translation>Die Einstellungen konnten nicht in %1 gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>FtpUploadRun</name>
    <message>
        <source>Stored: %1, deleted: %2, unchanged: %3, failed: %4</source>
        <translation>Gespeichert: %1, gelöscht: %2, unverändert: %3, fehlgeschlagen: %4</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The upload was stopped before its end.</source>
        <translation>Das Hochladen wurde vor dem Ende abgebrochen.</translation>
    </message>
    <message>
        <source>Making the remote folder %1</source>
        <translation>Der entfernte Ordner %1 wird angelegt</translation>
    </message>
    <message>
        <source>The remote folder %1 could not be made: %2</source>
        <translation>Der entfernte Ordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>The upload record %1 could not be read: %2</source>
        <translation>Das Upload-Protokoll %1 konnte nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>Deleting %1</source>
        <translation>%1 wird gelöscht</translation>
    </message>
    <message>
        <source>Skipped %1: %2</source>
        <translation>Übersprungen %1: %2</translation>
    </message>
    <message>
        <source>it is a symbolic link, and an upload never follows one</source>
        <translation>es ist eine symbolische Verknüpfung, und das Hochladen folgt keiner</translation>
    </message>
    <message>
        <source>An upload of this blog</source>
        <translation>Ein Hochladen dieses Blogs</translation>
    </message>
    <message>
        <source>%1 Every file is stored and nothing is deleted.</source>
        <translation>%1 Jede Datei wird gespeichert, und nichts wird gelöscht.</translation>
    </message>
    <message>
        <source>The upload record %1 is larger than %2 MiB and was not read.</source>
        <translation>Der Hochlade-Eintrag %1 ist größer als %2 MiB und wurde nicht gelesen.</translation>
    </message>
    <message>
        <source>The upload record %1 was not left by this computer&apos;s last upload to this folder%2.</source>
        <translation>Der Hochlade-Eintrag %1 stammt nicht vom letzten Hochladen dieses Computers in diesen Ordner%2.</translation>
    </message>
    <message>
        <source> (it belongs to another site)</source>
        <translation> (er gehört zu einer anderen Site)</translation>
    </message>
    <message>
        <source>The upload record %1 is not an upload record.</source>
        <translation>Der Hochlade-Eintrag %1 ist kein Hochlade-Eintrag.</translation>
    </message>
    <message>
        <source>its name is not UTF-8 text, so it cannot be sent under its own name; rename it</source>
        <translation>ihr Name ist kein UTF-8-Text, daher kann sie nicht unter ihrem eigenen Namen gesendet werden; benennen Sie sie um</translation>
    </message>
</context>
<context>
    <name>HttpClient</name>
    <message>
        <source>%1 is not an http or https address.</source>
        <translation>%1 ist keine http- oder https-Adresse.</translation>
    </message>
    <message>
        <source>Request sent, waiting for the answer</source>
        <translation>Anfrage gesendet, Antwort wird erwartet</translation>
    </message>
    <message>
        <source>Redirected to %1</source>
        <translation>Umgeleitet nach %1</translation>
    </message>
    <message>
        <source>Server answered %1 %2</source>
        <translation>Server antwortete %1 %2</translation>
    </message>
    <message>
        <source>The answer of %1 is larger than %2; it was not retrieved.</source>
        <translation>Die Antwort von %1 ist größer als %2; sie wurde nicht abgerufen.</translation>
    </message>
    <message>
        <source>The retrieval of %1 was stopped.</source>
        <translation>Der Abruf von %1 wurde abgebrochen.</translation>
    </message>
    <message>
        <source>%1 did not answer for %2 seconds.</source>
        <translation>%1 hat %2 Sekunden lang nicht geantwortet.</translation>
    </message>
    <message>
        <source>%1 answered %2.</source>
        <translation>%1 antwortete %2.</translation>
    </message>
    <message>
        <source>The host of %1 was not found.</source>
        <translation>Der Host von %1 wurde nicht gefunden.</translation>
    </message>
    <message>
        <source>%1 redirects more than %2 times.</source>
        <translation>%1 leitet mehr als %2-mal um.</translation>
    </message>
    <message>
        <source>Cannot retrieve %1: %2</source>
        <translation>%1 kann nicht abgerufen werden: %2</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2</source>
        <translation>Keine Verbindung zu %1 möglich: %2</translation>
    </message>
    <message>
        <source>Done: %1 bytes received</source>
        <translation>Fertig: %1 Bytes empfangen</translation>
    </message>
    <message>
        <source>%1 sent less than %2 bytes in %3 seconds; the transfer was given up.</source>
        <translation>%1 hat in %3 Sekunden weniger als %2 Bytes gesendet; die Übertragung wurde aufgegeben.</translation>
    </message>
    <message>
        <source>The answer of %1 has more headers than a web server sends; it was not retrieved.</source>
        <translation>Die Antwort von %1 hat mehr Kopfzeilen, als ein Webserver sendet; sie wurde nicht abgerufen.</translation>
    </message>
    <message>
        <source>Protocol &quot;%1&quot; is unknown</source>
        <translation>Protokoll &quot;%1&quot; ist unbekannt</translation>
    </message>
    <message>
        <source>Insecure redirect</source>
        <translation>Unsichere Umleitung</translation>
    </message>
</context>
<context>
    <name>ItemCategories</name>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
</context>
<context>
    <name>ItemEdits</name>
    <message>
        <source>There is no item number %1; the channel has %2 items.</source>
        <translation>Es gibt keinen Eintrag Nummer %1; der Kanal hat %2 Einträge.</translation>
    </message>
    <message>
        <source>There is no item with the guid &quot;%1&quot;.</source>
        <translation>Es gibt keinen Eintrag mit der guid &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>%1 items have the guid &quot;%2&quot;; name the item by its number.</source>
        <translation>%1 Einträge haben die guid &quot;%2&quot;; geben Sie den Eintrag mit seiner Nummer an.</translation>
    </message>
    <message>
        <source>An item can only move to a number from 1 to %1.</source>
        <translation>Ein Eintrag kann nur an eine Nummer von 1 bis %1 rücken.</translation>
    </message>
</context>
<context>
    <name>MediaFile</name>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
</context>
<context>
    <name>OpmlImporter</name>
    <message>
        <source>%1 is not a well-formed OPML file: %2 (line %3, column %4).</source>
        <translation>%1 ist keine wohlgeformte OPML-Datei: %2 (Zeile %3, Spalte %4).</translation>
    </message>
    <message>
        <source>The import was stopped.</source>
        <translation>Der Import wurde abgebrochen.</translation>
    </message>
    <message>
        <source>Saving file to disk..</source>
        <translation>Datei wird gespeichert..</translation>
    </message>
    <message>
        <source>%1 of %2 feeds imported, %3 failed</source>
        <translation>%1 von %2 Feeds importiert, %3 fehlgeschlagen</translation>
    </message>
    <message>
        <source>Import stopped: %1, %2 not fetched</source>
        <translation>Import angehalten: %1, %2 nicht abgerufen</translation>
    </message>
    <message>
        <source>Cannot make the folder %1.</source>
        <translation>Der Ordner %1 kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>PodcastAddresses</name>
    <message>
        <source>The media address &quot;%1&quot; holds a user name or password; every episode's address in the public feed would show it. Give the address without them.</source>
        <translation>Die Medienadresse „%1“ enthält einen Benutzernamen oder ein Passwort; die Adresse jeder Episode im öffentlichen Feed würde sie zeigen. Geben Sie die Adresse ohne sie an.</translation>
    </message>
    <message>
        <source>The channel has no media address (the web folder its episodes are in).</source>
        <translation>Der Kanal hat keine Medienadresse (den Webordner, in dem seine Episoden liegen).</translation>
    </message>
    <message>
        <source>The media address &quot;%1&quot; is not an http or https folder address.</source>
        <translation>Die Medienadresse „%1“ ist keine http- oder https-Ordneradresse.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; has no file name.</source>
        <translation>„%1“ hat keinen Dateinamen.</translation>
    </message>
</context>
<context>
    <name>PodcastCategories</name>
    <message>
        <source>Cannot read the podcast category list %1: %2</source>
        <translation>Die Podcast-Kategorienliste %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>the file is too large</source>
        <translation>die Datei ist zu groß</translation>
    </message>
    <message>
        <source>line %1 is a subcategory without a category</source>
        <translation>Zeile %1 ist eine Unterkategorie ohne Kategorie</translation>
    </message>
</context>
<context>
    <name>PodcastConformance</name>
    <message>
        <source>The feed is not well-formed XML, so the podcast checks stop here: %1</source>
        <translation>Der Feed ist kein wohlgeformtes XML, daher enden die Podcast-Prüfungen hier: %1</translation>
    </message>
    <message>
        <source>nested too deeply</source>
        <translation>zu tief verschachtelt</translation>
    </message>
    <message>
        <source>The feed is %1 KB; podcast directories may refuse feeds of 512 KB or more</source>
        <translation>Der Feed ist %1 KB groß; Podcast-Verzeichnisse lehnen Feeds ab 512 KB womöglich ab</translation>
    </message>
    <message>
        <source>Episode %1</source>
        <translation>Episode %1</translation>
    </message>
    <message>
        <source>Episode &quot;%1&quot;</source>
        <translation>Episode „%1“</translation>
    </message>
    <message>
        <source>The show</source>
        <translation>Die Sendung</translation>
    </message>
    <message>
        <source>The show&apos;s itunes:category &quot;%1&quot; is not in the podcast category list</source>
        <translation>Die itunes:category „%1“ der Sendung steht nicht in der Podcast-Kategorienliste</translation>
    </message>
    <message>
        <source>The show&apos;s subcategory &quot;%1&quot; is not one of &quot;%2&quot;</source>
        <translation>Die Unterkategorie „%1“ der Sendung gehört nicht zu „%2“</translation>
    </message>
    <message>
        <source>%1: pubDate &quot;%2&quot; is not a date</source>
        <translation>%1: pubDate „%2“ ist kein Datum</translation>
    </message>
    <message>
        <source>%1: pubDate &quot;%2&quot; is in the future</source>
        <translation>%1: pubDate „%2“ liegt in der Zukunft</translation>
    </message>
    <message>
        <source>%1: itunes:image href &quot;%2&quot; is not an http or https address</source>
        <translation>%1: itunes:image href „%2“ ist keine http- oder https-Adresse</translation>
    </message>
    <message>
        <source>%1: itunes:image href &quot;%2&quot; does not use https</source>
        <translation>%1: itunes:image href „%2“ verwendet kein https</translation>
    </message>
    <message>
        <source>%1 has no enclosure</source>
        <translation>%1 hat kein enclosure</translation>
    </message>
    <message>
        <source>%1: enclosure url &quot;%2&quot; is not an absolute http or https address</source>
        <translation>%1: enclosure url „%2“ ist keine absolute http- oder https-Adresse</translation>
    </message>
    <message>
        <source>%1: enclosure url &quot;%2&quot; does not use https</source>
        <translation>%1: enclosure url „%2“ verwendet kein https</translation>
    </message>
    <message>
        <source>%1: enclosure length &quot;%2&quot; is not a number of bytes above 0</source>
        <translation>%1: enclosure length „%2“ ist keine Byte-Anzahl über 0</translation>
    </message>
    <message>
        <source>%1: enclosure type &quot;%2&quot; is not an audio or video type</source>
        <translation>%1: enclosure type „%2“ ist kein Audio- oder Videotyp</translation>
    </message>
    <message>
        <source>%1 has no guid</source>
        <translation>%1 hat keine guid</translation>
    </message>
    <message>
        <source>%1: guid &quot;%2&quot; is also the guid of %3</source>
        <translation>%1: guid „%2“ ist auch die guid von %3</translation>
    </message>
    <message>
        <source>%1: itunes:duration &quot;%2&quot; is not a duration (seconds, MM:SS or HH:MM:SS)</source>
        <translation>%1: itunes:duration „%2“ ist keine Dauer (Sekunden, MM:SS oder HH:MM:SS)</translation>
    </message>
    <message>
        <source>The show has no %1</source>
        <translation>Die Sendung hat kein(e) %1</translation>
    </message>
    <message>
        <source>artwork (itunes:image)</source>
        <translation>Titelbild (itunes:image)</translation>
    </message>
    <message>
        <source>explicit flag (itunes:explicit)</source>
        <translation>Kennzeichen für anstößige Inhalte (itunes:explicit)</translation>
    </message>
    <message>
        <source>owner e-mail (itunes:owner, itunes:email)</source>
        <translation>E-Mail-Adresse des Inhabers (itunes:owner, itunes:email)</translation>
    </message>
    <message>
        <source>The show&apos;s itunes:explicit is &quot;%1&quot;, not true or false</source>
        <translation>itunes:explicit der Sendung ist „%1“, nicht true oder false</translation>
    </message>
    <message>
        <source>%1 has no pubDate: podcast apps cannot tell when it came out</source>
        <translation>%1 hat kein pubDate: Podcast-Apps können nicht erkennen, wann sie erschienen ist</translation>
    </message>
</context>
<context>
    <name>PublishedFolder</name>
    <message>
        <source>Cannot delete file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelöscht werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Cannot read file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht gelesen werden:
%2.</translation>
    </message>
</context>
<context>
    <name>QIODevice</name>
    <message>
        <source>Unknown error</source>
        <translation>Unbekannter Fehler</translation>
    </message>
</context>
<context>
    <name>RemoteMediaCheck</name>
    <message>
        <source>The server does not say how long the file is.</source>
        <translation>Der Server nennt die Länge der Datei nicht.</translation>
    </message>
    <message>
        <source>Length: the server has %1 bytes, the enclosure says %2.</source>
        <translation>Länge: Der Server hat %1 Bytes, das Enclosure nennt %2.</translation>
    </message>
    <message>
        <source>The server does not say what type the file is.</source>
        <translation>Der Server nennt den Typ der Datei nicht.</translation>
    </message>
    <message>
        <source>Type: the server sends %1, the enclosure says %2.</source>
        <translation>Typ: Der Server sendet %1, das Enclosure nennt %2.</translation>
    </message>
</context>
<context>
    <name>RssConformance</name>
    <message>
        <source>Elements are nested more than %1 levels deep; the rest is not checked</source>
        <translation>Elemente sind mehr als %1 Ebenen tief verschachtelt; der Rest wird nicht geprüft</translation>
    </message>
    <message>
        <source>The XML is not well-formed: %1</source>
        <translation>Das XML ist nicht wohlgeformt: %1</translation>
    </message>
    <message>
        <source>The rss element is in the namespace %1; RSS 2.0 elements have none</source>
        <translation>Das rss-Element liegt im Namensraum %1; RSS-2.0-Elemente haben keinen</translation>
    </message>
    <message>
        <source>The document element is &lt;%1&gt;, not &lt;rss&gt;</source>
        <translation>Das Dokumentelement ist &lt;%1&gt;, nicht &lt;rss&gt;</translation>
    </message>
    <message>
        <source>The rss element has no version attribute</source>
        <translation>Das rss-Element hat kein version-Attribut</translation>
    </message>
    <message>
        <source>The rss version is &quot;%1&quot;, not &quot;2.0&quot;</source>
        <translation>Die RSS-Version ist „%1“, nicht „2.0“</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not an absolute address</source>
        <translation>%1 „%2“ ist keine absolute Adresse</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not an RFC 822 date</source>
        <translation>%1 „%2“ ist kein Datum nach RFC 822</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; has the wrong day of the week (the date is a %3)</source>
        <translation>%1 „%2“ hat den falschen Wochentag (das Datum fällt auf %3)</translation>
    </message>
    <message>
        <source>guid &quot;%1&quot; is not a URL; mark it isPermaLink=&quot;false&quot; if it is not meant as one</source>
        <translation>guid „%1“ ist keine URL; kennzeichnen Sie sie mit isPermaLink=&quot;false&quot;, wenn sie keine sein soll</translation>
    </message>
    <message>
        <source>guid &quot;%1&quot; was already used at line %2</source>
        <translation>guid „%1“ wurde bereits in Zeile %2 verwendet</translation>
    </message>
    <message>
        <source>enclosure has no %1 attribute</source>
        <translation>enclosure hat kein Attribut %1</translation>
    </message>
    <message>
        <source>ttl &quot;%1&quot; is not a positive whole number</source>
        <translation>ttl „%1“ ist keine positive ganze Zahl</translation>
    </message>
    <message>
        <source>language &quot;%1&quot; is not a known language code</source>
        <translation>language „%1“ ist kein bekannter Sprachcode</translation>
    </message>
    <message>
        <source>The rss element has no channel</source>
        <translation>Das rss-Element hat keinen channel</translation>
    </message>
    <message>
        <source>The channel has no %1</source>
        <translation>Im channel fehlt das Element %1</translation>
    </message>
    <message>
        <source>The item has neither a title nor a description</source>
        <translation>Der Eintrag hat weder title noch description</translation>
    </message>
    <message>
        <source>The text is UTF-16 but declares the encoding %1</source>
        <translation>Der Text ist UTF-16, erklärt aber die Kodierung %1</translation>
    </message>
    <message>
        <source>The text starts with a UTF-8 byte order mark but declares the encoding %1</source>
        <translation>Der Text beginnt mit einer UTF-8-Bytereihenfolgemarke, erklärt aber die Kodierung %1</translation>
    </message>
    <message>
        <source>No encoding is declared, so the text must be UTF-8, but byte %1 is not UTF-8</source>
        <translation>Es ist keine Kodierung erklärt, daher muss der Text UTF-8 sein, aber Byte %1 ist kein UTF-8</translation>
    </message>
    <message>
        <source>The encoding is declared as %1, but byte %2 is not UTF-8</source>
        <translation>Die Kodierung ist als %1 erklärt, aber Byte %2 ist kein UTF-8</translation>
    </message>
    <message>
        <source>The encoding is declared as %1, but byte %2 is not ASCII</source>
        <translation>Die Kodierung ist als %1 erklärt, aber Byte %2 ist kein ASCII</translation>
    </message>
    <message>
        <source>The encoding is declared as %1, but the text is UTF-8</source>
        <translation>Die Kodierung ist als %1 erklärt, der Text ist aber UTF-8</translation>
    </message>
    <message>
        <source>The feed</source>
        <translation>Der Feed</translation>
    </message>
</context>
<context>
    <name>RssImporter</name>
    <message>
        <source>This does not seem to be a valid RSS file</source>
        <translation>Dies scheint keine gültige RSS-Datei zu sein</translation>
    </message>
    <message>
        <source>%1 is nested more than %2 levels deep and cannot be imported.</source>
        <translation>%1 ist mehr als %2 Ebenen tief verschachtelt und kann nicht importiert werden.</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML: %2 (line %3, column %4).</source>
        <translation>%1 ist kein wohlgeformtes XML: %2 (Zeile %3, Spalte %4).</translation>
    </message>
    <message>
        <source>Parsing done, cleaning up</source>
        <translation>Auswertung fertig, es wird aufgeräumt</translation>
    </message>
    <message>
        <source>Parsing RSS file</source>
        <translation>RSS-Datei wird ausgewertet</translation>
    </message>
    <message>
        <source>Saving resulting file to disk...</source>
        <translation>Ergebnisdatei wird gespeichert...</translation>
    </message>
    <message>
        <source>%1 retrieved and parsed succesfully</source>
        <translation>%1 erfolgreich abgerufen und ausgewertet</translation>
    </message>
    <message>
        <source>Please fill in complete url of file to be retrieved</source>
        <translation>Bitte geben Sie die vollständige URL der abzurufenden Datei ein</translation>
    </message>
    <message>
        <source>Feeds from this service are not supported at this time.</source>
        <translation>Feeds von diesem Dienst werden derzeit nicht unterstützt.</translation>
    </message>
    <message>
        <source>Converted from %1 into an RSS 2.0 channel.</source>
        <translation>Aus %1 in einen RSS-2.0-Kanal umgewandelt.</translation>
    </message>
    <message>
        <source>%1 is not well-formed XML: %2.</source>
        <translation>%1 ist kein wohlgeformtes XML: %2.</translation>
    </message>
</context>
<context>
    <name>RssWriter</name>
    <message>
        <source>%1 already exists and was not written by this program. Replace it?</source>
        <translation>%1 ist schon vorhanden und wurde nicht von diesem Programm geschrieben. Ersetzen?</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>Exporting and saving RSS file</source>
        <translation>RSS-Datei wird exportiert und gespeichert</translation>
    </message>
    <message>
        <source>File %1 succesfully exported to RSS format, Data has been saved.</source>
        <translation>Datei %1 erfolgreich ins RSS-Format exportiert, die Daten wurden gespeichert.</translation>
    </message>
    <message>
        <source>The feed uses the prefixes %1 without a namespace; readers may refuse it.</source>
        <translation>Der Feed verwendet die Präfixe %1 ohne Namensraum; Leseprogramme lehnen ihn womöglich ab.</translation>
    </message>
</context>
<context>
    <name>SettingsStore</name>
    <message>
        <source>The key file %1 is a link and was not used.</source>
        <translation>Die Schlüsseldatei %1 ist ein Link und wurde nicht verwendet.</translation>
    </message>
    <message>
        <source>The key file %1 is not a plain file and was not used.</source>
        <translation>Die Schlüsseldatei %1 ist keine gewöhnliche Datei und wurde nicht verwendet.</translation>
    </message>
    <message>
        <source>The key file %1 belongs to another user and was not used.</source>
        <translation>Die Schlüsseldatei %1 gehört einem anderen Benutzer und wurde nicht verwendet.</translation>
    </message>
    <message>
        <source>The key file %1 could be read by other users; now only you can read it.</source>
        <translation>Die Schlüsseldatei %1 war für andere Benutzer lesbar; jetzt können nur Sie sie lesen.</translation>
    </message>
    <message>
        <source>The key file %1 can be read by other users: %2.</source>
        <translation>Die Schlüsseldatei %1 ist für andere Benutzer lesbar: %2.</translation>
    </message>
</context>
<context>
    <name>TBlogDatabase</name>
    <message>
        <source>The blog database %1 is in use by another window or program and stays locked. Nothing was changed; please try again.</source>
        <translation>Die Blog-Datenbank %1 wird von einem anderen Fenster oder Programm verwendet und bleibt gesperrt. Es wurde nichts geändert; bitte versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Blog database %1: %2</source>
        <translation>Blog-Datenbank %1: %2</translation>
    </message>
    <message>
        <source>The blog database %1 does not exist.</source>
        <translation>Die Blog-Datenbank %1 existiert nicht.</translation>
    </message>
    <message>
        <source>Cannot open the blog database %1: %2</source>
        <translation>Die Blog-Datenbank %1 kann nicht geöffnet werden: %2</translation>
    </message>
    <message>
        <source>%1 is not a blog database: %2</source>
        <translation>%1 ist keine Blog-Datenbank: %2</translation>
    </message>
    <message>
        <source>The blog database %1 was made by a newer version of this program.</source>
        <translation>Die Blog-Datenbank %1 wurde von einer neueren Version dieses Programms angelegt.</translation>
    </message>
    <message>
        <source>%1 is not a blog database.</source>
        <translation>%1 ist keine Blog-Datenbank.</translation>
    </message>
    <message>
        <source>%1 is not a blog database: its tables are missing.</source>
        <translation>%1 ist keine Blog-Datenbank: Ihre Tabellen fehlen.</translation>
    </message>
    <message>
        <source>The blog database is not connected.</source>
        <translation>Die Blog-Datenbank ist nicht verbunden.</translation>
    </message>
    <message>
        <source>The date is not valid.</source>
        <translation>Das Datum ist ungültig.</translation>
    </message>
    <message>
        <source>No blog database to compact.</source>
        <translation>Keine Blog-Datenbank zum Komprimieren.</translation>
    </message>
    <message>
        <source>The blog database %1 is damaged: %2</source>
        <translation>Die Blog-Datenbank %1 ist beschädigt: %2</translation>
    </message>
    <message>
        <source>Blog database %1: a batch is already open.</source>
        <translation>Blog-Datenbank %1: Ein Stapel ist bereits offen.</translation>
    </message>
    <message>
        <source>Blog database %1: no batch is open.</source>
        <translation>Blog-Datenbank %1: Es ist kein Stapel offen.</translation>
    </message>
</context>
<context>
    <name>WebPageFetch</name>
    <message>
        <source>%1 is not a web address (http or https).</source>
        <translation>%1 ist keine Webadresse (http oder https).</translation>
    </message>
</context>
<context>
    <name>XmlInputLimits</name>
    <message>
        <source>%1 cannot be read: its document type declaration uses parameter entities or entities in attribute defaults.</source>
        <translation>%1 kann nicht gelesen werden: Seine Dokumenttyp-Deklaration verwendet Parameter-Entitäten oder Entitäten in Attribut-Vorgaben.</translation>
    </message>
    <message>
        <source>%1 cannot be read: its entities would expand to %2 characters, more than %3.</source>
        <translation>%1 kann nicht gelesen werden: Seine Entitäten würden sich auf %2 Zeichen ausdehnen, mehr als %3.</translation>
    </message>
    <message>
        <source>%1 cannot be read: an element has %2 attributes (at most %3 are read).</source>
        <translation>%1 kann nicht gelesen werden: Ein Element hat %2 Attribute (höchstens %3 werden gelesen).</translation>
    </message>
</context>
<context>
    <name>RunLock</name>
    <message>
        <source>%1 is running already (process %2, lock file %3). Try again when it has finished.</source>
        <translation>%1 läuft bereits (Prozess %2, Sperrdatei %3). Versuchen Sie es erneut, wenn es beendet ist.</translation>
    </message>
    <message>
        <source>Cannot create the lock file %1:
%2.</source>
        <translation>Die Sperrdatei %1 kann nicht angelegt werden:
%2.</translation>
    </message>
    <message>
        <source>Permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>Cannot create the lock file %1.</source>
        <translation>Die Sperrdatei %1 kann nicht angelegt werden.</translation>
    </message>
</context>
<context>
    <name>ReferencedFileCopier</name>
    <message>
        <source>%1 is not published: it leads outside the template folder, to %2.</source>
        <translation>%1 wird nicht veröffentlicht: sie führt aus dem Vorlagenordner hinaus, nach %2.</translation>
    </message>
</context>
<context>
    <name>FileNames</name>
    <message>
        <source>it is not a plain file</source>
        <translation>es ist keine gewöhnliche Datei</translation>
    </message>
    <message>
        <source>the name was given in bytes that are not UTF-8 text, and the program reads file names as UTF-8; rename the file</source>
        <translation>der Name wurde in Bytes angegeben, die kein UTF-8-Text sind, und das Programm liest Dateinamen als UTF-8; benennen Sie die Datei um</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>es ist ein Ordner</translation>
    </message>
</context>
<context>
    <name>Html5Pages</name>
    <message>
        <source>Read all of “%1”</source>
        <translation>„%1“ ganz lesen</translation>
    </message>
    <message>
        <source>Entry pages</source>
        <translation>Seiten der Einträge</translation>
    </message>
    <message>
        <source>Newer entries</source>
        <translation>Neuere Einträge</translation>
    </message>
    <message>
        <source>Page %1 of %2</source>
        <translation>Seite %1 von %2</translation>
    </message>
    <message>
        <source>Older entries</source>
        <translation>Ältere Einträge</translation>
    </message>
</context>
<context>
    <name>ArtworkFile</name>
    <message>
        <source>Cannot read the artwork %1: %2</source>
        <translation>Das Titelbild %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>there is no such file</source>
        <translation>diese Datei gibt es nicht</translation>
    </message>
    <message>
        <source>The picture has an alpha channel (transparency); directories ask for RGB without one.</source>
        <translation>Das Bild hat einen Alphakanal (Transparenz); Verzeichnisse verlangen RGB ohne Alphakanal.</translation>
    </message>
    <message>
        <source>The picture is not in RGB colours (grey or CMYK); directories ask for RGB.</source>
        <translation>Das Bild ist nicht in RGB-Farben (Graustufen oder CMYK); Verzeichnisse verlangen RGB.</translation>
    </message>
    <message>
        <source>The picture is %1 KB; directories ask for at most %2 KB.</source>
        <translation>Das Bild ist %1 KB groß; Verzeichnisse verlangen höchstens %2 KB.</translation>
    </message>
</context>
<context>
    <name>Chapters</name>
    <message>
        <source>Cannot read %1: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB: not a chapter list.</source>
        <translation>%1 ist größer als %2 MB: keine Kapitelliste.</translation>
    </message>
    <message>
        <source>Chapter %1 starts before the episode.</source>
        <translation>Kapitel %1 beginnt vor der Episode.</translation>
    </message>
    <message>
        <source>Chapter %1 starts after the end of the episode (%2).</source>
        <translation>Kapitel %1 beginnt nach dem Ende der Episode (%2).</translation>
    </message>
    <message>
        <source>Chapter at %1 has no title.</source>
        <translation>Das Kapitel bei %1 hat keinen Titel.</translation>
    </message>
    <message>
        <source>Chapter %1: its link &quot;%2&quot; is not an absolute http or https address.</source>
        <translation>Kapitel %1: Sein Link „%2“ ist keine absolute http- oder https-Adresse.</translation>
    </message>
    <message>
        <source>Chapter %1: its image &quot;%2&quot; is not an absolute http or https address.</source>
        <translation>Kapitel %1: Sein Bild „%2“ ist keine absolute http- oder https-Adresse.</translation>
    </message>
    <message>
        <source>Line %1: %2.</source>
        <translation>Zeile %1: %2.</translation>
    </message>
    <message>
        <source>Not a chapters file: the document is not a JSON object.</source>
        <translation>Keine Kapiteldatei: Das Dokument ist kein JSON-Objekt.</translation>
    </message>
    <message>
        <source>Not a chapters file: it has no &quot;version&quot; text.</source>
        <translation>Keine Kapiteldatei: Sie hat keinen Text „version“.</translation>
    </message>
    <message>
        <source>Not a chapters file: it has no &quot;chapters&quot; list.</source>
        <translation>Keine Kapiteldatei: Sie hat keine Liste „chapters“.</translation>
    </message>
    <message>
        <source>Chapter %1</source>
        <translation>Kapitel %1</translation>
    </message>
    <message>
        <source>%1 is not a JSON object.</source>
        <translation>%1 ist kein JSON-Objekt.</translation>
    </message>
    <message>
        <source>%1 has no &quot;startTime&quot; number.</source>
        <translation>%1 hat keine Zahl „startTime“.</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a text.</source>
        <translation>%1: „%2“ ist kein Text.</translation>
    </message>
    <message>
        <source>%1: &quot;toc&quot; is not true or false.</source>
        <translation>%1: „toc“ ist nicht true oder false.</translation>
    </message>
    <message>
        <source>The labels are not UTF-8 text.</source>
        <translation>Die Marken sind kein UTF-8-Text.</translation>
    </message>
    <message>
        <source>Line %1: not a label (start, end and title separated by tabs).</source>
        <translation>Zeile %1: keine Marke (Anfang, Ende und Titel durch Tabulatoren getrennt).</translation>
    </message>
    <message>
        <source>Line %1: the label has no title.</source>
        <translation>Zeile %1: Die Marke hat keinen Titel.</translation>
    </message>
    <message>
        <source>Cannot read %1 as an MP3 file.</source>
        <translation>%1 kann nicht als MP3-Datei gelesen werden.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
</context>
<context>
    <name>PodcastNamespaceCheck</name>
    <message>
        <source>The show</source>
        <translation>Die Sendung</translation>
    </message>
    <message>
        <source>Episode %1</source>
        <translation>Episode %1</translation>
    </message>
    <message>
        <source>Episode &quot;%1&quot;</source>
        <translation>Episode „%1“</translation>
    </message>
    <message>
        <source>has no %1 attribute</source>
        <translation>hat kein Attribut %1</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not an absolute http or https address</source>
        <translation>%1 „%2“ ist keine absolute http- oder https-Adresse</translation>
    </message>
    <message>
        <source>has no %1</source>
        <translation>hat keinen %1</translation>
    </message>
    <message>
        <source>appears more than once; the channel has at most one</source>
        <translation>kommt mehr als einmal vor; der Kanal hat höchstens eines</translation>
    </message>
    <message>
        <source>is &quot;%1&quot;, not yes or no</source>
        <translation>ist „%1“, nicht yes oder no</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a UUID</source>
        <translation>„%1“ ist keine UUID</translation>
    </message>
    <message>
        <source>text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>name</source>
        <translation>Namen</translation>
    </message>
    <message>
        <source>geo &quot;%1&quot; is not a geo: address</source>
        <translation>geo „%1“ ist keine geo:-Adresse</translation>
    </message>
    <message>
        <source>osm &quot;%1&quot; is not N, W or R and a number</source>
        <translation>osm „%1“ ist nicht N, W oder R mit einer Zahl</translation>
    </message>
    <message>
        <source>license name</source>
        <translation>Lizenznamen</translation>
    </message>
    <message>
        <source>pubdate &quot;%1&quot; is not a date</source>
        <translation>pubdate „%1“ ist kein Datum</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not one of the medium values (podcast, music, video, film, audiobook, newsletter, blog, ...)</source>
        <translation>„%1“ ist keiner der medium-Werte (podcast, music, video, film, audiobook, newsletter, blog, ...)</translation>
    </message>
    <message>
        <source>type &quot;%1&quot; is not application/json+chapters</source>
        <translation>type „%1“ ist nicht application/json+chapters</translation>
    </message>
    <message>
        <source>type &quot;%1&quot; is not a transcript type (text/vtt, application/x-subrip, application/json, text/html, text/plain)</source>
        <translation>type „%1“ ist kein Transkripttyp (text/vtt, application/x-subrip, application/json, text/html, text/plain)</translation>
    </message>
    <message>
        <source>rel &quot;%1&quot; is not captions</source>
        <translation>rel „%1“ ist nicht captions</translation>
    </message>
    <message>
        <source>startTime &quot;%1&quot; is not a number of seconds</source>
        <translation>startTime „%1“ ist keine Sekundenzahl</translation>
    </message>
    <message>
        <source>duration &quot;%1&quot; is not a number of seconds above 0</source>
        <translation>duration „%1“ ist keine Sekundenzahl über 0</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a whole number</source>
        <translation>„%1“ ist keine ganze Zahl</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a number</source>
        <translation>„%1“ ist keine Zahl</translation>
    </message>
    <message>
        <source>role &quot;%1&quot; is not a role of the namespace&apos;s list</source>
        <translation>role „%1“ ist keine Rolle aus der Liste des Namensraums</translation>
    </message>
    <message>
        <source>group &quot;%1&quot; is not a group of the namespace&apos;s list</source>
        <translation>group „%1“ ist keine Gruppe aus der Liste des Namensraums</translation>
    </message>
    <message>
        <source>ends after the end of the episode (%1 s)</source>
        <translation>endet nach dem Ende der Episode (%1 s)</translation>
    </message>
</context>
<context>
    <name>EpisodeCompanions</name>
    <message>
        <source>The episode has no local media file; its files are kept beside it.</source>
        <translation>Die Episode hat keine lokale Mediendatei; ihre Dateien werden neben dieser abgelegt.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a language tag (such as en or pt-BR).</source>
        <translation>„%1“ ist kein Sprachkürzel (etwa en oder pt-BR).</translation>
    </message>
    <message>
        <source>Cannot read %1: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is already beside the media file and is another file; rename one of them.</source>
        <translation>%1 liegt bereits neben der Mediendatei und ist eine andere Datei; benennen Sie eine der beiden um.</translation>
    </message>
    <message>
        <source>Cannot write file %1:
%2.</source>
        <translation>Die Datei %1 kann nicht geschrieben werden:
%2.</translation>
    </message>
    <message>
        <source>The episode has no transcript &quot;%1&quot;.</source>
        <translation>Die Episode hat kein Transkript „%1“.</translation>
    </message>
    <message>
        <source>Episode %1</source>
        <translation>Episode %1</translation>
    </message>
    <message>
        <source>Episode &quot;%1&quot;</source>
        <translation>Episode „%1“</translation>
    </message>
    <message>
        <source>%1: podcast:chapters: %2</source>
        <translation>%1: podcast:chapters: %2</translation>
    </message>
    <message>
        <source>%1: podcast:chapters: %2 is not the episode&apos;s chapters as the document keeps them; set them again.</source>
        <translation>%1: podcast:chapters: %2 enthält nicht die Kapitel der Episode, wie das Dokument sie führt; legen Sie sie erneut fest.</translation>
    </message>
    <message>
        <source>%1: podcast:transcript: %2</source>
        <translation>%1: podcast:transcript: %2</translation>
    </message>
</context>
<context>
    <name>FeedGuard</name>
    <message>
        <source>The feed&apos;s own address (atom:link rel=&quot;self&quot;) changed from %1 to %2: apps that follow the feed may lose it.</source>
        <translation>Die eigene Adresse des Feeds (atom:link rel=&quot;self&quot;) hat sich von %1 in %2 geändert: Apps, die dem Feed folgen, verlieren ihn womöglich.</translation>
    </message>
    <message>
        <source>nothing</source>
        <translation>nichts</translation>
    </message>
    <message>
        <source>itunes:new-feed-url changed from %1 to %2: apps move their listeners to that address.</source>
        <translation>itunes:new-feed-url hat sich von %1 in %2 geändert: Apps ziehen ihre Hörer an diese Adresse um.</translation>
    </message>
    <message>
        <source>%1: its guid changed from %2 to %3: listeners&apos; apps will show it as a new episode.</source>
        <translation>%1: Die guid hat sich von %2 in %3 geändert: Die Apps der Hörer zeigen die Episode als neue Episode an.</translation>
    </message>
    <message>
        <source>%1 is no longer in the feed: listeners&apos; apps will remove it.</source>
        <translation>%1 ist nicht mehr im Feed: Die Apps der Hörer werden die Episode entfernen.</translation>
    </message>
    <message>
        <source>%1: its enclosure address changed from %2 to %3: apps that downloaded it may download it again or lose it.</source>
        <translation>%1: Die enclosure-Adresse hat sich von %2 in %3 geändert: Apps, die die Episode heruntergeladen haben, laden sie womöglich erneut herunter oder verlieren sie.</translation>
    </message>
    <message>
        <source>%1: its pubDate moved from %2 to %3: apps may sort it elsewhere or show it as new.</source>
        <translation>%1: pubDate wurde von %2 auf %3 verschoben: Apps sortieren die Episode womöglich anders ein oder zeigen sie als neu an.</translation>
    </message>
</context>
<context>
    <name>FtpTrustStore</name>
    <message>
        <source>%1 could not be written: %2</source>
        <translation>%1 konnte nicht geschrieben werden: %2</translation>
    </message>
</context>
<context>
    <name>MediaLoudness</name>
    <message>
        <source>The sound of %1 cannot be read: %2.</source>
        <translation>Der Ton von %1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>The sound of %1 cannot be read: it has no channels.</source>
        <translation>Der Ton von %1 kann nicht gelesen werden: Er hat keine Kanäle.</translation>
    </message>
    <message>
        <source>The loudness of %1 cannot be measured: libebur128 could not start.</source>
        <translation>Die Lautheit von %1 kann nicht gemessen werden: libebur128 konnte nicht starten.</translation>
    </message>
    <message>
        <source>The loudness of %1 cannot be measured: libebur128 failed.</source>
        <translation>Die Lautheit von %1 kann nicht gemessen werden: libebur128 ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The sound of %1 cannot be read: libsndfile cannot (%2) and FFmpeg's libraries could not be loaded (%3).</source>
        <translation>Der Ton von %1 kann nicht gelesen werden: libsndfile kann es nicht (%2), und die Bibliotheken von FFmpeg konnten nicht geladen werden (%3).</translation>
    </message>
</context>
<context>
    <name>MediaUploadRecord</name>
    <message>
        <source>Cannot read the upload record %1: %2</source>
        <translation>Der Hochlade-Eintrag %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>it is too large</source>
        <translation>er ist zu groß</translation>
    </message>
    <message>
        <source>%1 is not an upload record.</source>
        <translation>%1 ist kein Hochlade-Eintrag.</translation>
    </message>
    <message>
        <source>Cannot write the upload record %1: %2</source>
        <translation>Der Hochlade-Eintrag %1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>Cannot read %1: %2</source>
        <translation>%1 kann nicht gelesen werden: %2</translation>
    </message>
</context>
<context>
    <name>PodcastCheck</name>
    <message>
        <source>Episode %1</source>
        <translation>Episode %1</translation>
    </message>
    <message>
        <source>Episode &quot;%1&quot;</source>
        <translation>Episode „%1“</translation>
    </message>
    <message>
        <source>of no known type</source>
        <translation>unbekannter Art</translation>
    </message>
    <message>
        <source>%1 is silent (no measurable loudness).</source>
        <translation>%1 ist stumm (keine messbare Lautheit).</translation>
    </message>
    <message>
        <source>%1: loudness %2 LUFS is outside the %3 ± 1 LUFS asked for %4 episodes.</source>
        <translation>%1: Die Lautheit von %2 LUFS liegt außerhalb der %3 ± 1 LUFS, die für %4-Episoden verlangt werden.</translation>
    </message>
    <message>
        <source>mono</source>
        <translation>Mono</translation>
    </message>
    <message>
        <source>stereo</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>%1: true peak %2 dBTP is above -1 dBTP; players may distort it.</source>
        <translation>%1: Der True Peak von %2 dBTP liegt über -1 dBTP; Player geben den Ton womöglich verzerrt wieder.</translation>
    </message>
    <message>
        <source>%1: sample rate %2 Hz; 44100 or 48000 Hz is recommended.</source>
        <translation>%1: Abtastrate %2 Hz; empfohlen sind 44100 oder 48000 Hz.</translation>
    </message>
    <message>
        <source>%1: bit rate %2 kbps is outside the %3-%4 kbps recommended for %5 MP3.</source>
        <translation>%1: Die Bitrate von %2 kbps liegt außerhalb der für %5-MP3 empfohlenen %3-%4 kbps.</translation>
    </message>
    <message>
        <source>%1: its media file cannot be read: %2</source>
        <translation>%1: Die Mediendatei kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>%1: the enclosure length %2 differs from the size of %3 (%4 bytes).</source>
        <translation>%1: Die enclosure length %2 weicht von der Größe von %3 ab (%4 Bytes).</translation>
    </message>
    <message>
        <source>%1: the enclosure type %2 differs from what %3 holds (%4).</source>
        <translation>%1: Der enclosure type %2 weicht von dem ab, was %3 enthält (%4).</translation>
    </message>
    <message>
        <source>%1: Apple Podcasts does not take %2 media (it takes M4A, MP3, MOV, MP4, M4V, PDF and EPUB).</source>
        <translation>%1: Apple Podcasts nimmt keine Medien im Format %2 an (es nimmt M4A, MP3, MOV, MP4, M4V, PDF und EPUB).</translation>
    </message>
    <message>
        <source>%1: itunes:duration %2 differs from the file&apos;s playing time %3.</source>
        <translation>%1: itunes:duration %2 weicht von der Spieldauer der Datei ab (%3).</translation>
    </message>
    <message>
        <source>The show&apos;s artwork: %1</source>
        <translation>Titelbild der Sendung: %1</translation>
    </message>
    <message>
        <source>The show&apos;s artwork %1: %2</source>
        <translation>Titelbild der Sendung %1: %2</translation>
    </message>
    <message>
        <source>%1: its loudness could not be measured: %2</source>
        <translation>%1: Die Lautheit konnte nicht gemessen werden: %2</translation>
    </message>
</context>
<context>
    <name>PodcastPublish</name>
    <message>
        <source>The document has no media folder (the folder on the server its media address serves).</source>
        <translation>Das Dokument hat keinen Medienordner (den Ordner auf dem Server, den seine Medienadresse bereitstellt).</translation>
    </message>
    <message>
        <source>The document has no feed folder (the folder on the server the feed goes in).</source>
        <translation>Das Dokument hat keinen Feed-Ordner (den Ordner auf dem Server, in den der Feed kommt).</translation>
    </message>
    <message>
        <source>%1: %2 is a link; links are not followed.</source>
        <translation>%1: %2 ist eine symbolische Verknüpfung; Verknüpfungen wird nicht gefolgt.</translation>
    </message>
    <message>
        <source>%1: the file %2 is not there.</source>
        <translation>%1: Die Datei %2 ist nicht vorhanden.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: the feed gives %2, but %3 would be published at %4.</source>
        <translation>%1: Der Feed nennt %2, aber %3 würde unter %4 veröffentlicht.</translation>
    </message>
    <message>
        <source>%1 and %2 would both be published as %3.</source>
        <translation>%1 und %2 würden beide als %3 veröffentlicht.</translation>
    </message>
    <message>
        <source>artwork</source>
        <translation>Titelbild</translation>
    </message>
    <message>
        <source>feed</source>
        <translation>Feed</translation>
    </message>
    <message>
        <source>Nothing was prepared.</source>
        <translation>Es wurde nichts vorbereitet.</translation>
    </message>
    <message>
        <source>Not published: %1</source>
        <translation>Nicht veröffentlicht: %1</translation>
    </message>
    <message numerus="yes">
        <source>Reading %n media file(s)</source>
        <translation>
            <numerusform>%n Mediendatei wird gelesen</numerusform>
            <numerusform>%n Mediendateien werden gelesen</numerusform>
        </translation>
    </message>
    <message>
        <source>Connecting to %1</source>
        <translation>Verbindung zu %1 wird hergestellt</translation>
    </message>
    <message>
        <source>Could not log in to %1.</source>
        <translation>Die Anmeldung bei %1 ist fehlgeschlagen.</translation>
    </message>
    <message>
        <source>The media folder %1 could not be made: %2</source>
        <translation>Der Medienordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Making the remote folder %1</source>
        <translation>Der entfernte Ordner %1 wird angelegt</translation>
    </message>
    <message>
        <source>%1 is already on the server and was not uploaded by this program; it is not replaced.</source>
        <translation>%1 liegt bereits auf dem Server und wurde nicht von diesem Programm hochgeladen; die Datei wird nicht ersetzt.</translation>
    </message>
    <message>
        <source>Nothing is uploaded: a media file may not be replaced.</source>
        <translation>Es wird nichts hochgeladen: Eine Mediendatei darf nicht ersetzt werden.</translation>
    </message>
    <message>
        <source>Continuing %1 at %2 bytes</source>
        <translation>%1 wird ab %2 Bytes fortgesetzt</translation>
    </message>
    <message>
        <source>Uploading %1</source>
        <translation>%1 wird hochgeladen</translation>
    </message>
    <message>
        <source>Checking %1</source>
        <translation>%1 wird geprüft</translation>
    </message>
    <message>
        <source>the server does not say how long the file is</source>
        <translation>der Server nennt die Länge der Datei nicht</translation>
    </message>
    <message>
        <source>it has %1 bytes, %2 were uploaded</source>
        <translation>sie hat %1 Bytes, hochgeladen wurden %2</translation>
    </message>
    <message>
        <source>The server&apos;s folder and the media address do not match: %1 (%2) was uploaded to %3, but %4: %5.</source>
        <translation>Der Ordner auf dem Server und die Medienadresse passen nicht zusammen: %1 (%2) wurde nach %3 hochgeladen, aber %4: %5.</translation>
    </message>
    <message>
        <source>The server&apos;s folder and the feed address do not match: the feed %1 was uploaded to %2, but %3</source>
        <translation>Der Ordner auf dem Server und die Feed-Adresse passen nicht zusammen: der Feed %1 wurde nach %2 hochgeladen, aber %3</translation>
    </message>
    <message>
        <source>The feed folder %1 could not be made: %2</source>
        <translation>Der Feed-Ordner %1 konnte nicht angelegt werden: %2</translation>
    </message>
    <message>
        <source>Uploading the feed %1</source>
        <translation>Der Feed %1 wird hochgeladen</translation>
    </message>
    <message>
        <source>The feed as uploaded could not be kept in %1: %2</source>
        <translation>Der hochgeladene Feed konnte nicht in %1 aufbewahrt werden: %2</translation>
    </message>
    <message>
        <source>Would upload: %1</source>
        <translation>Würde hochladen: %1</translation>
    </message>
    <message>
        <source>Uploaded: %1 (resumed: %2), unchanged: %3, failed: %4</source>
        <translation>Hochgeladen: %1 (fortgesetzt: %2), unverändert: %3, fehlgeschlagen: %4</translation>
    </message>
    <message>
        <source>The upload was stopped; the next run continues where it stopped.</source>
        <translation>Das Hochladen wurde abgebrochen; der nächste Lauf macht dort weiter, wo es aufgehört hat.</translation>
    </message>
    <message>
        <source>The feed was uploaded last.</source>
        <translation>Der Feed wurde als Letztes hochgeladen.</translation>
    </message>
    <message>
        <source>The feed on the server is up to date.</source>
        <translation>Der Feed auf dem Server ist aktuell.</translation>
    </message>
    <message>
        <source>The feed was not uploaded.</source>
        <translation>Der Feed wurde nicht hochgeladen.</translation>
    </message>
</context>
<context>
    <name>Transcripts</name>
    <message>
        <source>Line %1: the text is not UTF-8.</source>
        <translation>Zeile %1: Der Text ist kein UTF-8.</translation>
    </message>
    <message>
        <source>%1: the cue ends (%2) before it starts (%3).</source>
        <translation>%1: Der Abschnitt endet (%2), bevor er beginnt (%3).</translation>
    </message>
    <message>
        <source>%1: the cue starts (%2) before the cue above it (%3).</source>
        <translation>%1: Der Abschnitt beginnt (%2) vor dem Abschnitt darüber (%3).</translation>
    </message>
    <message>
        <source>%1: the cue ends at %2, after the end of the episode (%3).</source>
        <translation>%1: Der Abschnitt endet bei %2, nach dem Ende der Episode (%3).</translation>
    </message>
    <message>
        <source>Line %1</source>
        <translation>Zeile %1</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a cue timing (START --&gt; END).</source>
        <translation>%1: „%2“ ist keine Zeitangabe eines Abschnitts (START --&gt; END).</translation>
    </message>
    <message>
        <source>%1: a cue number was expected, not &quot;%2&quot;.</source>
        <translation>%1: Erwartet war eine Abschnittsnummer, nicht „%2“.</translation>
    </message>
    <message>
        <source>%1: the cue has no timing.</source>
        <translation>%1: Der Abschnitt hat keine Zeitangabe.</translation>
    </message>
    <message>
        <source>The file has no cues.</source>
        <translation>Die Datei hat keine Abschnitte.</translation>
    </message>
    <message>
        <source>Line 1: a WebVTT file starts with &quot;WEBVTT&quot;.</source>
        <translation>Zeile 1: Eine WebVTT-Datei beginnt mit „WEBVTT“.</translation>
    </message>
    <message>
        <source>%1: the cue &quot;%2&quot; has no timing.</source>
        <translation>%1: Der Abschnitt „%2“ hat keine Zeitangabe.</translation>
    </message>
    <message>
        <source>Line %1: %2.</source>
        <translation>Zeile %1: %2.</translation>
    </message>
    <message>
        <source>Not a JSON transcript: it has no &quot;segments&quot; list.</source>
        <translation>Kein JSON-Transkript: Es hat keine Liste „segments“.</translation>
    </message>
    <message>
        <source>Not a JSON transcript: it has no &quot;version&quot; text.</source>
        <translation>Kein JSON-Transkript: Es hat keinen Text „version“.</translation>
    </message>
    <message>
        <source>Segment %1</source>
        <translation>Segment %1</translation>
    </message>
    <message>
        <source>%1 needs &quot;startTime&quot; and &quot;endTime&quot; numbers and a &quot;body&quot; text.</source>
        <translation>%1 braucht die Zahlen „startTime“ und „endTime“ und einen Text „body“.</translation>
    </message>
    <message>
        <source>Not an HTML transcript: it has no markup.</source>
        <translation>Kein HTML-Transkript: Es enthält kein Markup.</translation>
    </message>
    <message>
        <source>Cannot read %1: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB: not a transcript.</source>
        <translation>%1 ist größer als %2 MB: kein Transkript.</translation>
    </message>
    <message>
        <source>%1 is not a transcript: SubRip (.srt), WebVTT (.vtt), a JSON transcript (.json) or HTML (.html).</source>
        <translation>%1 ist kein Transkript: SubRip (.srt), WebVTT (.vtt), ein JSON-Transkript (.json) oder HTML (.html).</translation>
    </message>
</context>
</TS>
