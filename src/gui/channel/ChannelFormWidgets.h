#pragma once

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QString;
class QToolButton;
class QWidget;
class TranslatedTexts;

// The controls the channel window's pages are made of. Every text is kept as its source and
// translated in the channel window's context through `texts`, so that it follows the interface
// language while the window is open.
namespace ChannelFormWidgets {

// Holds the length of the description an edited item came with: such a value is never cut.
inline constexpr char kLoadedLengthProperty[] = "loadedLength";

QString translated(const char *source);
void followLanguage(TranslatedTexts &texts, QWidget *widget, const char *hint);
QLabel *fieldLabel(TranslatedTexts &texts, const char *text, const char *hint, QWidget *parent);
QLabel *pageHeading(TranslatedTexts &texts, const char *text, QWidget *parent);
QLineEdit *lineEdit(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent);
QToolButton *speedButton(TranslatedTexts &texts, const char *name, const char *text, const char *hint, QWidget *parent);
QComboBox *categoryBox(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent);
// A description box that never holds more than the feed's item descriptions may.
QPlainTextEdit *descriptionBox(TranslatedTexts &texts, const char *name, const char *hint, QWidget *parent);

} // namespace ChannelFormWidgets
