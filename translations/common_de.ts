<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>HtmlEditSurface</name>
    <message>
        <source>Design</source>
        <translation>Entwurf</translation>
    </message>
    <message>
        <source>HTML source</source>
        <translation>HTML-Quelltext</translation>
    </message>
    <message>
        <source>Insert image</source>
        <translation>Bild einfügen</translation>
    </message>
    <message>
        <source>Image address:</source>
        <translation>Bildadresse:</translation>
    </message>
    <message>
        <source>Insert link</source>
        <translation>Link einfügen</translation>
    </message>
    <message>
        <source>Link address:</source>
        <translation>Linkadresse:</translation>
    </message>
    <message>
        <source>Link text:</source>
        <translation>Linktext:</translation>
    </message>
</context>
<context>
    <name>Tfrm_busy</name>
    <message>
        <source>Loading document</source>
        <translation>Dokument wird geladen</translation>
    </message>
    <message>
        <source>Loading webdocument, one moment please</source>
        <translation>Webdokument wird geladen, einen Moment bitte</translation>
    </message>
</context>
<context>
    <name>Tfrm_iehistory</name>
    <message>
        <source>Insert link from Internet Explorer cache</source>
        <translation>Link aus dem Verlauf des Internet Explorers einfügen</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message>
        <source>URL</source>
        <translation>URL</translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>No title found</source>
        <translation>Kein Titel gefunden</translation>
    </message>
</context>
</TS>
