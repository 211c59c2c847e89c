#pragma once

#include <QColor>
#include <QString>
#include <QUrl>
#include <QWidget>

class QPlainTextEdit;
class QStackedWidget;
class QTabBar;
class QTextCharFormat;
class QTextEdit;

// The HTML editing surface of the blog tool and the article panes: a rich-text view of an HTML
// body and, behind the "HTML source" tab, the body's HTML as plain text, edited losslessly.
//
// The body is stored as clean HTML (HtmlSerializer). A body loaded with setBodyHtml() and not
// changed since comes back from bodyHtml() byte for byte, even where the rich-text view cannot
// show all of it (classes, divs, scripts).
class HtmlEditSurface : public QWidget
{
    Q_OBJECT

public:
    explicit HtmlEditSurface(QWidget *parent = nullptr);

    // Loads a stored body; the surface is then unmodified.
    void setBodyHtml(const QString &html);
    // An empty, unmodified body.
    void clear();
    // Replaces the body by a whole HTML page (for example one fetched from the web); counts as a
    // change. Relative image and link addresses are made absolute against `pageUrl` when given.
    void loadPageHtml(const QString &html, const QUrl &pageUrl = QUrl());

    // The body as HTML with CR LF after every line; the stored text itself while unchanged.
    QString bodyHtml() const;
    // The body's plain text, without the object marks that stand for pictures.
    QString plainText() const;
    bool isModified() const { return m_modified; }
    // The unsaved-changes flag, for example cleared once the body has been written to a file.
    void setModified(bool modified);

    // Where relative picture addresses of the body are found for showing them (a folder URL
    // ending in "/"); the stored HTML keeps them relative.
    void setResourceBase(const QUrl &folder);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    bool isSourceMode() const;
    void setSourceMode(bool source);

    QTextEdit *richTextEdit() const { return m_rich; }
    QPlainTextEdit *sourceEdit() const { return m_source; }

    // Formatting at the selection or the insertion point of the rich-text view; in the source
    // view they do nothing.
    void toggleBold();
    void toggleItalic();
    void toggleUnderline();
    void toggleStrikeOut();
    void setParagraphAlignment(Qt::Alignment alignment);
    void insertImage(const QString &address, const QString &altText = QString());
    void insertLink(const QString &address, const QString &text);
    void setFontFamily(const QString &family);
    void setFontPointSize(qreal points);
    void setTextColor(const QColor &color);
    // Asks for an image address / a link address and text, then inserts it.
    void insertImageDialog();
    void insertLinkDialog();

Q_SIGNALS:
    void modificationChanged(bool modified);

protected:
    // Ctrl+B, Ctrl+I and Ctrl+U format the rich-text view even where a window has the same
    // keys for a command of its own.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void retranslateUi();
    void mergeFormat(const QTextCharFormat &format);
    void loadRich(const QString &html);
    void resolveAddresses(const QUrl &pageUrl);
    void onRichChanged();
    void onSourceChanged();
    QString sourceText() const;

    QStackedWidget *m_stack;
    QTextEdit *m_rich;
    QPlainTextEdit *m_source;
    QTabBar *m_views;
    // The exact HTML of the body while it still matches the rich-text view.
    QString m_exactHtml;
    bool m_exactValid = true;
    bool m_sourceEdited = false;
    bool m_loading = false;
    bool m_modified = false;
    QUrl m_resourceBase;
};
