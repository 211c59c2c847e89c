<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>PasswordNotice</name>
    <message>
        <source>Saved passwords</source>
        <translation>Gespeicherte Passwörter</translation>
    </message>
    <message>
        <source>The saved passwords could not be read, so they are shown empty.
Please enter your passwords again in the Configuration window.</source>
        <translation>Die gespeicherten Passwörter konnten nicht gelesen werden und werden daher leer angezeigt.
Bitte geben Sie Ihre Passwörter im Fenster „Konfiguration“ erneut ein.</translation>
    </message>
</context>
<context>
    <name>Tfrm_config</name>
    <message>
        <source>Configuration</source>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Global &amp;&amp; feed configuration</source>
        <translation>Allgemein &amp;&amp; Feed-Konfiguration</translation>
    </message>
    <message>
        <source>Internal Blogtool</source>
        <translation>Internes Blog-Werkzeug</translation>
    </message>
    <message>
        <source>External blog tools</source>
        <translation>Externe Blog-Werkzeuge</translation>
    </message>
    <message>
        <source>Your name</source>
        <translation>Ihr Name</translation>
    </message>
    <message>
        <source>Your name will be used in the managing editor entries, leave blank for manual input</source>
        <translation>Ihr Name wird in den Einträgen des verantwortlichen Redakteurs verwendet; leer lassen für manuelle Eingabe</translation>
    </message>
    <message>
        <source>Your emailaddress</source>
        <translation>Ihre E-Mail-Adresse</translation>
    </message>
    <message>
        <source>Link to your website / rss feed</source>
        <translation>Link zu Ihrer Website / Ihrem RSS-Feed</translation>
    </message>
    <message>
        <source>Load item article on selection</source>
        <translation>Artikel des Eintrags bei Auswahl laden</translation>
    </message>
    <message>
        <source>Feed upload information</source>
        <translation>Angaben zum Hochladen des Feeds</translation>
    </message>
    <message>
        <source>Server address</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>The address of the server you  plan to upload to</source>
        <translation>Die Adresse des Servers, auf den Sie hochladen möchten</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Your username on this server</source>
        <translation>Ihr Benutzername auf diesem Server</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Your password on this server</source>
        <translation>Ihr Passwort auf diesem Server</translation>
    </message>
    <message>
        <source>Servername</source>
        <translation>Servername</translation>
    </message>
    <message>
        <source>The server you plan to upload the blog to</source>
        <translation>Der Server, auf den Sie das Blog hochladen möchten</translation>
    </message>
    <message>
        <source>Youre username on this server</source>
        <translation>Ihr Benutzername auf diesem Server</translation>
    </message>
    <message>
        <source>Remote file path</source>
        <translation>Pfad auf dem Server</translation>
    </message>
    <message>
        <source>The directory on the server you want your blog uploaded to</source>
        <translation>Das Verzeichnis auf dem Server, in das Ihr Blog hochgeladen werden soll</translation>
    </message>
    <message>
        <source>Default Settings</source>
        <translation>Standardeinstellungen</translation>
    </message>
    <message>
        <source>Export blog to rss feed when publishing</source>
        <translation>Blog beim Veröffentlichen als RSS-Feed exportieren</translation>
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
        <source> Blogger (Google) </source>
        <translation> Blogger (Google) </translation>
    </message>
    <message>
        <source>Serveraddress</source>
        <translation>Serveradresse</translation>
    </message>
    <message>
        <source>Visit the Blogger website to create an account</source>
        <translation>Besuchen Sie die Blogger-Website, um ein Konto anzulegen</translation>
    </message>
    <message>
        <source>Run editor in Blog mode</source>
        <translation>Editor im Blog-Modus ausführen</translation>
    </message>
    <message>
        <source>Check this option if you want the article editor to run in Blog mode</source>
        <translation>Wählen Sie diese Option, wenn der Artikel-Editor im Blog-Modus laufen soll</translation>
    </message>
    <message>
        <source>Jump one page backward</source>
        <translation>Eine Seite zurück</translation>
    </message>
    <message>
        <source>Jump one page forward</source>
        <translation>Eine Seite weiter</translation>
    </message>
    <message>
        <source>&amp;Save details</source>
        <translation>Angaben &amp;speichern</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; is not a text and could not be read.</source>
        <translation>Die Einstellung „%1“ ist kein Text und konnte nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The setting &quot;%1&quot; could not be saved in %2.</source>
        <translation>Die Einstellung „%1“ konnte nicht in %2 gespeichert werden.</translation>
    </message>
</context>
</TS>
